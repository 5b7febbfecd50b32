// An office's day on two workstations sharing one database: remittances made
// and undone, the bank's return files read and applied as the return screen
// applies them (by the other workstation), a backup restored, and what the
// remittance list, the run and the undo make of it all afterwards.

#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "core/bibliotecas/bancarias.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/remessa.h"
#include "tests/support/bancosubstituto.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_REL;
using R = FrmRemessa_REL;

// One record of a return file: the title's 8 digits, its occurrence and its
// day (ddmmyy).
struct Registro {
    const char *nosso;
    const char *ocorrencia;
    const char *dia;
};

class Escritorio : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc"), QStringLiteral("datecheck")}));
        // A beneficiary whose code the return's reading takes: its check
        // digits as the bank's library gives them.
        cedente = QStringLiteral("00011234567") + Bancos::nnumcalc(QStringLiteral("00011234567"), 11).digitos;
        inserirCedente(cedente, QStringLiteral("EMPRESA MODELO"));
        outra = std::make_unique<Conexao>(QStringLiteral("estacao2"));
        outra->abrir(amb.caminhoBanco());
    }
    void TearDown() override
    {
        outra->fechar();
        AmbienteRemessa::TearDown();
    }

    void titulo(qint64 cod, bool registrado = false)
    {
        inserirTitulo({.cod = cod,
                       .nosso = nosso(cod),
                       .vencimento = QStringLiteral("25/04/2024"),
                       .cedente = cedente,
                       .numeroRegistro = registrado ? 1 : 0});
        if (registrado)
            inserirAlteracao(900 + cod, QStringLiteral("G"), QString::number(cod * 10), 1, DataRemessa, cedente);
    }
    // A request of title `titulo`; an alteration changes field 9.
    void pedido(qint64 cod, const char *situacao, qint64 titulo)
    {
        inserirAlteracao(cod, QString::fromLatin1(situacao), nosso(titulo), 0, DataRemessa, cedente);
        if (qstrcmp(situacao, "A") == 0)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                              " ult_atualizacao) VALUES (?, 9, '', '02/03/2024 08:00:00')"),
                               {cod});
    }
    // An alteration of title `titulo` of two fields, a new due date (6) and
    // a rebate to grant (4): two records of its remittance.
    void alteracaoDeDoisCampos(qint64 cod, qint64 titulo)
    {
        inserirAlteracao(cod, QStringLiteral("A"), nosso(titulo), 0, DataRemessa, cedente);
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                          " ult_atualizacao) VALUES (?, 6, '30/04/2024', '02/03/2024 08:00:00'),"
                                          " (?, 4, '10,00', '02/03/2024 08:00:00')"),
                           {cod, cod});
    }
    static QString nosso(qint64 titulo) { return QStringLiteral("%1").arg(titulo * 10, 8, 10, QLatin1Char('0')); }

    // A run of these rows, as the remittance screen hands them over (the
    // user agreed to whatever the list marks when `aceitos`).
    remittance::ResultadoRemessa gerar(const QString &nome, const QList<std::pair<remittance::TipoCandidato, qint64>> &itens,
                                       bool aceitos = false)
    {
        remittance::OpcoesRemessa o;
        o.caminho = QDir(Caminhos::pastaRemessas()).filePath(nome);
        o.codCedente = cedente;
        for (const auto &[tipo, cod] : itens) {
            const qint64 t = tipo == remittance::TipoCandidato::Titulo
                                 ? cod
                                 : gCnnBanco
                                       .valorUnico(QStringLiteral("SELECT CAST(nosso_numero AS INTEGER) / 10 FROM"
                                                                  " TBALTERACAO_TITULO WHERE cod_alteracao = ?"),
                                                   {cod})
                                       .toLongLong();
            o.itens << remittance::CandidatoRemessa{tipo, cod, nosso(t) + QStringLiteral("-37"), aceitos};
        }
        remittance::criarPastaRemessas(Caminhos::pastaRemessas());
        const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        EXPECT_TRUE(r.ok) << r.falha.toStdString();
        return r;
    }

    // The bank's return file `nome`, written into the data folder.
    QString arquivo(const QString &nome, const QList<Registro> &registros) const
    {
        const auto registro = [](const QList<std::pair<int, QString>> &campos) {
            QString r(400, u' ');
            for (const auto &[coluna, texto] : campos)
                r.replace(coluna - 1, texto.size(), texto);
            return r;
        };
        QStringList linhas{
            registro({{1, QStringLiteral("02RETORNO01COBRANCA")}, {27, cedente}, {395, QStringLiteral("000001")}})};
        for (const Registro &g : registros)
            linhas << registro({{1, QStringLiteral("1")},
                                {30, QStringLiteral("000000")},
                                {63, QString::fromLatin1(g.nosso) + QStringLiteral("37")},
                                {109, QString::fromLatin1(g.ocorrencia)},
                                {111, QString::fromLatin1(g.dia)},
                                {147, QStringLiteral("250424")},
                                {153, QStringLiteral("0000000010000")},
                                {383, QString(10, u' ')},
                                {395, QStringLiteral("%1").arg(linhas.size() + 1, 6, 10, QLatin1Char('0'))}});
        linhas << registro(
            {{1, QStringLiteral("9")}, {395, QStringLiteral("%1").arg(linhas.size() + 1, 6, 10, QLatin1Char('0'))}});
        const QString caminho = QDir(amb.pastaDados()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        return caminho;
    }

    // A file read and applied on `estacao`, as the return screen does it.
    static retorno::ApropriacaoRetorno apropriar(Conexao &estacao, const QString &caminho)
    {
        const retorno::LeituraRetorno leitura = retorno::lerArquivoRetorno(estacao, caminho);
        EXPECT_EQ(leitura.fim, retorno::FimLeitura::Concluida);
        return retorno::apropriarArquivo(estacao, leitura);
    }

    remittance::ResultadoDesfazer desfazer(qint64 numero)
    {
        const remittance::ChaveRemessa chave{cedente, QStringLiteral("15/03/2024"), numero};
        return remittance::desfazerRemessa(gCnnBanco, chave, remittance::itensDaRemessa(gCnnBanco, chave));
    }
    // What the undo of remittance `numero` would do with each item:
    // "<nosso número> <kind>: desfeito / mantido / talvez".
    QStringList juizo(qint64 numero)
    {
        QStringList r;
        for (const remittance::ItemRemessa &i :
             remittance::itensDaRemessa(gCnnBanco, {cedente, QStringLiteral("15/03/2024"), numero}))
            r << QStringLiteral("%1 %2: %3")
                     .arg(i.nossoNumero.toLongLong())
                     .arg(respostas::letraDoTipo(i.tipo), !i.mantido  ? QStringLiteral("desfeito")
                                                          : i.incerto ? QStringLiteral("talvez")
                                                                      : QStringLiteral("mantido"));
        return r;
    }

    // "nosso número tipo|Atenção" of each row the remittance list shows now.
    QStringList lista()
    {
        auto *t = registro->obter<FrmRemessa_REL>(R::Nome);
        EXPECT_TRUE(t);
        if (!t)
            return {};
        t->Form_Activate();
        t->CmbSituacao->setCurrentIndex(3); // "Todos"
        t->CmdPesquisa_Click();
        QStringList r;
        for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
            r << t->lvwRelaciona->celula(i, R::NossoNumero) + u' ' + t->lvwRelaciona->celula(i, R::Tipo) + u'|'
                     + t->lvwRelaciona->celula(i, R::Atencao);
        return r;
    }

    static qint64 numRemessa(qint64 codAlteracao)
    {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"), {codAlteracao})
            .toLongLong();
    }

    static QString resposta(qint64 codAlteracao)
    {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT Resposta_sem_envio FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"),
                        {codAlteracao})
            .toString();
    }

    QString cedente;
    std::unique_ptr<Conexao> outra;
};

// Three alterations of title 1 over a day: two sent in remittances 1 and 2,
// the third typed and never sent; the bank's afternoon file answers two of
// them (14, 21). Nothing is marked or named: the bank has both that were
// sent and never had the third, which the list offers plainly. Either undo
// keeps its alteration, answered. The same file applied again by the other
// workstation is the same two answers.
TEST_F(Escritorio, TresAlteracoesNoDiaEOBancoRespondeDuas)
{
    titulo(1, true);
    pedido(101, "A", 1);
    pedido(102, "A", 1);
    gerar(QStringLiteral("R1.txt"), {{remittance::TipoCandidato::Alteracao, 101}});
    gerar(QStringLiteral("R2.txt"), {{remittance::TipoCandidato::Alteracao, 102}});
    pedido(103, "A", 1);

    const QString tarde = arquivo(QStringLiteral("tarde.ret"), {{"00000010", "14", "150324"}, {"00000010", "21", "150324"}});
    const retorno::ApropriacaoRetorno a = apropriar(*outra, tarde);
    EXPECT_TRUE(a.apropriado);
    EXPECT_TRUE(a.resultado.pedidosNaoEnviados.isEmpty());
    EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("Não os envie"))) << a.mensagem.texto.toStdString();
    EXPECT_EQ(resposta(103), QString());
    EXPECT_EQ(lista(), QStringList{QStringLiteral("00000010-37 A|")});
    EXPECT_EQ(juizo(1), QStringList{QStringLiteral("10 A: mantido")});
    EXPECT_EQ(juizo(2), QStringList{QStringLiteral("10 A: mantido")});

    apropriar(gCnnBanco, tarde);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_RESPOSTA"), QStringLiteral("cod_ocorrencia IN (14, 21)")), 2);
    EXPECT_EQ(juizo(2), QStringList{QStringLiteral("10 A: mantido")});
}

// A write-off of title 2 in remittance 1, an alteration in remittance 2;
// remittance 1 is undone by mistake. The bank had it: its 10 marks the
// write-off, which the apply names and the list shows, and the alteration
// is no business of a 10: the undo of remittance 2 takes it back.
TEST_F(Escritorio, UmaBaixaEUmaAlteracaoEmDuasRemessasASegundaDesfeita)
{
    titulo(2, true);
    pedido(201, "B", 2);
    pedido(202, "A", 2);
    gerar(QStringLiteral("R1.txt"), {{remittance::TipoCandidato::Baixa, 201}});
    gerar(QStringLiteral("R2.txt"), {{remittance::TipoCandidato::Alteracao, 202}});
    desfazer(1);

    const retorno::ApropriacaoRetorno a = apropriar(*outra, arquivo(QStringLiteral("baixa.ret"), {{"00000020", "10", "150324"}}));
    ASSERT_EQ(a.resultado.pedidosNaoEnviados.size(), 1);
    EXPECT_EQ(a.resultado.pedidosNaoEnviados.first().codAlteracao, 201);
    EXPECT_EQ(a.mensagem.icone, plataforma::Icone::Exclamacao);
    EXPECT_EQ(resposta(201), QStringLiteral("10 15/03/2024"));
    EXPECT_EQ(resposta(202), QString());
    EXPECT_EQ(lista(), QStringList{QStringLiteral(
                           "00000020-37 B|O banco pode já ter este pedido: BAIXA CONFORME INSTRUÇÃO em 15/03/2024")});
    EXPECT_EQ(juizo(2), QStringList{QStringLiteral("20 A: desfeito")});
}

// Title 3 refused in the morning (03), its remittance undone, the title
// corrected, sent again and confirmed (02), all on one day. The morning's
// file, read by the other workstation before and applied again there,
// before the afternoon's confirmation and after it, puts nothing back: the
// title stays as the second remittance left it (not answered yet, then
// confirmed), the apply names the record as applied before and never says
// "sucesso", and the undo of the afternoon remittance keeps the title once
// it is confirmed.
TEST_F(Escritorio, RecusaCorrecaoConfirmacaoEOArquivoDaManhaDeNovo)
{
    titulo(3);
    gerar(QStringLiteral("R1.txt"), {{remittance::TipoCandidato::Titulo, 3}});
    const QString manha = arquivo(QStringLiteral("manha.ret"), {{"00000030", "03", "150324"}});
    const retorno::LeituraRetorno lidaCedo = retorno::lerArquivoRetorno(*outra, manha);
    EXPECT_TRUE(retorno::apropriarArquivo(*outra, lidaCedo).apropriado);
    EXPECT_EQ(juizo(1), QStringList{QStringLiteral("30 G: desfeito")});
    desfazer(1);
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Valor_Titulo = 150 WHERE Cod_Titulo = 3"));
    gerar(QStringLiteral("R2.txt"), {{remittance::TipoCandidato::Titulo, 3}});
    const auto titulo3 = [] {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT cod_ocorrencia || ' ' || data_ocorrencia || ' ' || numero_registro"
                                       " FROM TBTITULO WHERE Cod_Titulo = 3"))
            .toString();
    };
    const QString jaApropriado = QStringLiteral("Nada foi apropriado. 1 registro(s) do arquivo já tinham sido apropriados"
                                                " antes (deste arquivo ou de outro) e não foram gravados de novo:\n"
                                                "00000030-37: ocorrência 03 de 15/03/2024");

    // Before the afternoon's confirmation.
    const retorno::ApropriacaoRetorno antes = retorno::apropriarArquivo(*outra, lidaCedo);
    EXPECT_FALSE(antes.apropriado);
    EXPECT_EQ(antes.mensagem.texto, jaApropriado);
    EXPECT_EQ(titulo3(), QStringLiteral("0  2"));

    EXPECT_TRUE(apropriar(gCnnBanco, arquivo(QStringLiteral("tarde.ret"), {{"00000030", "02", "150324"}})).apropriado);
    const retorno::ApropriacaoRetorno denovo = retorno::apropriarArquivo(*outra, lidaCedo);
    EXPECT_FALSE(denovo.apropriado);
    EXPECT_TRUE(denovo.resultado.deixados.isEmpty());
    EXPECT_EQ(denovo.mensagem.texto, jaApropriado);
    EXPECT_EQ(titulo3(), QStringLiteral("2 15/03/2024 2"));
    EXPECT_EQ(juizo(2), QStringList{QStringLiteral("30 G: mantido")});
    EXPECT_EQ(lista(), QStringList());
}

// The day's file applied; a copy saved again by an editor (one more line
// end) applied on the other workstation, with two alterations of one title
// out: the copy is the same file, pairs nothing and writes nothing, and the
// undo of the second alteration's remittance keeps it only as one the bank
// may have answered, never "já respondeu".
TEST_F(Escritorio, OArquivoDoDiaEUmaCopiaSalvaPorUmEditor)
{
    titulo(6, true);
    pedido(61, "A", 6);
    gerar(QStringLiteral("A1.txt"), {{remittance::TipoCandidato::Alteracao, 61}});
    pedido(62, "A", 6);
    gerar(QStringLiteral("A2.txt"), {{remittance::TipoCandidato::Alteracao, 62}});
    const QString dia = arquivo(QStringLiteral("dia.ret"), {{"00000060", "14", "150324"}});
    EXPECT_TRUE(apropriar(gCnnBanco, dia).apropriado);
    QFile f(dia);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\r\n");
    f.close();
    const retorno::ApropriacaoRetorno copia = apropriar(*outra, dia);
    EXPECT_FALSE(copia.apropriado);
    EXPECT_EQ(copia.resultado.jaApropriados.size(), 1);
    EXPECT_FALSE(copia.mensagem.texto.contains(QStringLiteral("sucesso")));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA")).toLongLong(), 1);
    EXPECT_EQ(juizo(numRemessa(62)), QStringList{QStringLiteral("60 A: talvez")});
}

// An alteration done (14), a write-off refused (16) and a second alteration
// refused at upload, whose remittance is undone; the bank's file lists the
// refusal first. The second alteration is named with the uncertain words and
// marked so (the list and the run ask before sending it), never told "Não os
// envie de novo".
TEST_F(Escritorio, AlteracaoFeitaBaixaRecusadaESegundaAlteracaoRecusadaNoEnvio)
{
    titulo(7, true);
    pedido(71, "A", 7);
    gerar(QStringLiteral("P1.txt"), {{remittance::TipoCandidato::Alteracao, 71}});
    pedido(72, "B", 7);
    gerar(QStringLiteral("P2.txt"), {{remittance::TipoCandidato::Baixa, 72}});
    pedido(73, "A", 7);
    gerar(QStringLiteral("P3.txt"), {{remittance::TipoCandidato::Alteracao, 73}});
    const qint64 p3 = numRemessa(73);
    EXPECT_EQ(juizo(p3), QStringList{QStringLiteral("70 A: desfeito")});
    desfazer(p3);
    const retorno::ApropriacaoRetorno a = apropriar(
        *outra, arquivo(QStringLiteral("p.ret"), {{"00000070", "16", "150324"}, {"00000070", "14", "150324"}}));
    EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("Não os envie de novo"))) << a.mensagem.texto.toStdString();
    ASSERT_EQ(a.resultado.pedidosNaoEnviados.size(), 1);
    EXPECT_EQ(a.resultado.pedidosNaoEnviados.first().codAlteracao, 73);
    EXPECT_TRUE(a.resultado.pedidosNaoEnviados.first().incerto);
    const QStringList linhas = lista();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("00000070-37 A|O banco respondeu com ")))
        << linhas.first().toStdString();
    EXPECT_TRUE(linhas.first().endsWith(QStringLiteral(", que pode ser a este pedido ou a outro do título")))
        << linhas.first().toStdString();
}

// Title 3 refused in the morning (03), its remittance undone, the title
// corrected and sent again; then the day's file fetched again from the
// bank's site, where the bank added a record before the refusal, applied on
// the other workstation. The refusal is the same record in another file:
// applied before, it writes nothing, and the title stays as the second
// remittance left it; the new record is applied.
TEST_F(Escritorio, OArquivoDoDiaBuscadoDeNovoComUmRegistroAMais)
{
    titulo(3);
    titulo(4, true);
    gerar(QStringLiteral("R1.txt"), {{remittance::TipoCandidato::Titulo, 3}});
    EXPECT_TRUE(apropriar(gCnnBanco, arquivo(QStringLiteral("manha.ret"), {{"00000030", "03", "150324"}})).apropriado);
    desfazer(1);
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Valor_Titulo = 150 WHERE Cod_Titulo = 3"));
    gerar(QStringLiteral("R2.txt"), {{remittance::TipoCandidato::Titulo, 3}});

    const retorno::ApropriacaoRetorno a = apropriar(
        *outra, arquivo(QStringLiteral("dia.ret"), {{"00000040", "06", "150324"}, {"00000030", "03", "150324"}}));
    EXPECT_TRUE(a.apropriado);
    ASSERT_EQ(a.resultado.jaApropriados.size(), 1);
    EXPECT_EQ(a.resultado.jaApropriados.first().nossoNumero, QStringLiteral("00000030-37"));
    EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("sucesso"))) << a.mensagem.texto.toStdString();
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || numero_registro FROM TBTITULO"
                                             " WHERE Cod_Titulo = 3"))
                  .toString(),
              QStringLiteral("0|2"));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT cod_ocorrencia FROM TBTITULO WHERE Cod_Titulo = 4")).toLongLong(), 6);
    EXPECT_EQ(juizo(2), QStringList{QStringLiteral("30 G: desfeito")});
}

// An alteration of title 8 of a due date and a rebate (two records) sent;
// a write-off of the title, whose remittance's upload failed, undone; the
// bank answers the alteration's two records, 14 and a refusal (16) that
// could be the write-off's. The write-off is named with the uncertain
// words, never told "Não os envie de novo", and marked by that refusal as
// unsure: it may be the alteration's, and the write-off's own answer may
// still come (the list and the run ask before sending it, never calling it
// refused); the alteration stays answered. Another alteration of the title, in a
// remittance refused at upload and undone after the bank's 21 and 30 to the
// first one, is kept only as one the bank may have answered, never "já
// respondeu".
TEST_F(Escritorio, UmaAlteracaoDeDoisCamposRespondeDuasVezes)
{
    titulo(8, true);
    alteracaoDeDoisCampos(81, 8);
    gerar(QStringLiteral("A1.txt"), {{remittance::TipoCandidato::Alteracao, 81}});
    const qint64 a1 = numRemessa(81);
    pedido(82, "B", 8);
    gerar(QStringLiteral("B1.txt"), {{remittance::TipoCandidato::Baixa, 82}});
    desfazer(numRemessa(82));

    const retorno::ApropriacaoRetorno a = apropriar(
        *outra, arquivo(QStringLiteral("a1.ret"), {{"00000080", "14", "150324"}, {"00000080", "16", "150324"}}));
    EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("Não os envie de novo"))) << a.mensagem.texto.toStdString();
    EXPECT_TRUE(a.mensagem.texto.contains(QStringLiteral("A remessa perguntará antes de enviá-los")))
        << a.mensagem.texto.toStdString();
    ASSERT_EQ(a.resultado.pedidosNaoEnviados.size(), 1);
    EXPECT_EQ(a.resultado.pedidosNaoEnviados.first().codAlteracao, 82);
    EXPECT_TRUE(a.resultado.pedidosNaoEnviados.first().incerto);
    EXPECT_EQ(resposta(82), QStringLiteral("?16 15/03/2024"));
    const QStringList linhas = lista();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.first(), QStringLiteral("00000080-37 B|O banco respondeu com INSTRUÇÃO REJEITADA em 15/03/2024, que pode"
                                             " ser a este pedido ou a outro do título"))
        << linhas.first().toStdString();
    EXPECT_EQ(juizo(a1), QStringList{QStringLiteral("80 A: mantido")});

    titulo(9, true);
    alteracaoDeDoisCampos(91, 9);
    gerar(QStringLiteral("A2.txt"), {{remittance::TipoCandidato::Alteracao, 91}});
    pedido(92, "A", 9);
    gerar(QStringLiteral("A3.txt"), {{remittance::TipoCandidato::Alteracao, 92}});
    const qint64 a3 = numRemessa(92);
    apropriar(*outra, arquivo(QStringLiteral("a2.ret"), {{"00000090", "21", "150324"}, {"00000090", "30", "150324"}}));
    EXPECT_EQ(juizo(a3), QStringList{QStringLiteral("90 A: talvez")});
    EXPECT_EQ(juizo(numRemessa(91)), QStringList{QStringLiteral("90 A: mantido")});
}

// A backup; a run of titles 4 and 5 (F1.txt, told made, transmitted); the
// backup restored. The restore's question named F1.txt and its titles; the
// list marks both naming F1.txt, and "Não" to the run's question sends
// neither. The bank's 02 for title 4 (from F1.txt) names it as registered
// while held as not sent; "Banco já tem" holds it as sent by remittance 1,
// and the list offers title 5 alone, still marked.
TEST_F(Escritorio, UmBackupUmaRemessaORestoreEAProximaRemessa)
{
    titulo(4);
    titulo(5);
    const QString backup = QDir(amb.raiz()).filePath(QStringLiteral("manha.mdb"));
    backup::copiarBanco(gCnnBanco, backup);
    const remittance::ResultadoRemessa f1 = gerar(
        QStringLiteral("F1.txt"), {{remittance::TipoCandidato::Titulo, 4}, {remittance::TipoCandidato::Titulo, 5}});
    EXPECT_TRUE(f1.pronto);

    const QString aviso = restauracao::avisoDeRemessasDesfeitas(restauracao::remessasQueORestoreDesfaz(gCnnBanco, backup));
    EXPECT_TRUE(aviso.contains(QStringLiteral("F1.txt"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("00000040")) && aviso.contains(QStringLiteral("00000050"))) << aviso.toStdString();
    restauracao::Opcoes o;
    o.continuar = [](const plataforma::Caixa &, const QString &) { return true; };
    ASSERT_TRUE(restauracao::restaurar(gCnnBanco, backup, o).confirmado());

    const QString marca = QStringLiteral("Levado na remessa 1 de 15/03/2024 (arquivo F1.txt), desfeita por um restore: o banco"
                                         " pode já tê-lo");
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("00000040-37 R|") + marca, QStringLiteral("00000050-37 R|") + marca}));
    auto *t = registro->obter<FrmRemessa_REL>(R::Nome);
    ASSERT_TRUE(t);
    t->chkMarcar->click();
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao).responder(Resposta::Ok);
    t->CmdImp->click();
    const QStringList textos = amb.roteiro().textos();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos.first().contains(QStringLiteral("F1.txt"))) << textos.first().toStdString();
    EXPECT_TRUE(textos.last().startsWith(QStringLiteral("Nenhuma remessa foi gerada"))) << textos.last().toStdString();
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("numero_registro > 0")), 0);

    const retorno::ApropriacaoRetorno a = apropriar(*outra, arquivo(QStringLiteral("f1.ret"), {{"00000040", "02", "150324"}}));
    EXPECT_EQ(a.resultado.naoEnviados, QStringList{QStringLiteral("00000040-37")});
    t->CmdPesquisa_Click();
    for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
        t->lvwRelaciona->definirMarcado(i, t->lvwRelaciona->celula(i, R::NossoNumero) == QLatin1String("00000040-37"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdBancoTem->click();
    ASSERT_EQ(amb.roteiro().textos().size(), 2);
    EXPECT_TRUE(amb.roteiro().textos().last().startsWith(QStringLiteral("Registrado que o banco já tem")))
        << amb.roteiro().textos().last().toStdString();
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || ' ' || numero_registro FROM TBTITULO"
                                                  " WHERE Cod_Titulo = 4")),
              QVariant(QStringLiteral("15/03/2024 1")));
    EXPECT_EQ(lista(), QStringList{QStringLiteral("00000050-37 R|") + marca});
}

} // namespace
} // namespace fx::teste::remessa
