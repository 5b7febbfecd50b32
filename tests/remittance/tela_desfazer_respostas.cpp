// The undo judges what the bank answered by the answers kept and the item
// each was paired with: an answer keeps only a request of a kind its code
// answers; two answers of one code and one day from two files are two
// answers, and one file applied twice is one; a title stays registered only
// for an answer applied after the remittance was made; and a request the
// bank may only have answered is told with what to do.

#include "tests/remittance/tela_desfazer_apoio.h"

#include "maskfield/maskfield.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frmremessa_desfazer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_DESFAZER;
using D = FrmRemessa_DESFAZER;

QString nossoDe(qint64 cod) { return QString::number(cod).rightJustified(8, u'0'); }

// An answer as the list names it, with the motives a return gives a refusal
// ("0": none described) and its date.
QString resposta(qint64 codigo, const QString &data)
{
    return gCnnBanco
               .valorUnico(QStringLiteral("SELECT descricao_ocorrencia FROM TBOCORRENCIA WHERE cod_ocorrencia = ?"), {codigo})
               .toString()
           + (codigo == 16 || codigo == 18 ? QStringLiteral(" - Motivo:") : QString()) + QStringLiteral(" em ") + data;
}

const QString Respondido = QStringLiteral(" - Não será desfeito: o banco já respondeu a este pedido");
const QString Talvez = QStringLiteral(" - Não será desfeito: o pedido pode ter sido respondido pelo banco; se o arquivo desta"
                                      " remessa não chegou ao banco, inclua o pedido de novo");
const QString Anterior = QStringLiteral(" - Será desfeito: a resposta é a um pedido anterior a esta remessa");

class DesfazerPelasRespostas : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
    }

    FrmRemessa_DESFAZER *abrir()
    {
        auto *t = registro->obter<FrmRemessa_DESFAZER>(FrmRemessa_DESFAZER::Nome);
        EXPECT_TRUE(t);
        return t;
    }

    // The remittance of day `data` ("dd/mm/yyyy") and number `numero`,
    // typed and searched.
    static void pesquisar(FrmRemessa_DESFAZER &t, const QString &data, qint64 numero)
    {
        t.MskDataRemessa->setClipText(QString(data).remove(u'/'));
        t.TxtNumRemessa->setText(QString::number(numero));
        QTest::mouseClick(t.CmdPesquisa, Qt::LeftButton);
    }

    // Each row as "nosso número situation | occurrence".
    static QStringList linhas(const FrmRemessa_DESFAZER &t)
    {
        QStringList r;
        for (int l = 0; l < t.lvwRelaciona->quantidade(); ++l)
            r << t.lvwRelaciona->celula(l, D::NossoNumero) + u' ' + t.lvwRelaciona->celula(l, D::Situacao) + QStringLiteral(" | ")
                     + t.lvwRelaciona->celula(l, D::Ocorrencia);
        return r;
    }

    static qint64 numRemessa(qint64 cod)
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"), {cod})
            .toLongLong();
    }

    // A request of the title `titulo` carried by the day's remittance
    // `numero`, with the remittance's record.
    static void enviarPedido(qint64 cod, const char *tipo, qint64 titulo, qint64 numero, const QString &dia)
    {
        inserirAlteracao(cod, QString::fromLatin1(tipo), nossoDe(titulo), numero, dia);
        registrarComItens(numero, dia);
    }
};

// Three remittances of one day: the morning's carried a request of a title,
// the afternoon's, refused at upload, one of the other kind of the same
// title. The bank's answer to the morning's request, applied only after the
// afternoon's remittance was made, answers a request of its kind: the undo
// of the afternoon's remittance takes its request back, and the morning's
// stays answered. A refusal (16), which may be to either, leaves both as
// requests the bank may have answered.
TEST_F(DesfazerPelasRespostas, UmaRespostaSoGuardaUmPedidoDoTipoQueElaResponde)
{
    const struct {
        qint64 codigo;
        const char *manha; // the kind of the morning's request
        const char *tarde; // the kind of the afternoon's
        bool desfeito;     // the afternoon's request taken back
    } casos[] = {
        {21, "A", "B", true},
        {10, "B", "A", true},
        {16, "A", "B", false},
    };
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    for (qsizetype k = 0; k < std::ssize(casos); ++k) {
        const auto &c = casos[k];
        SCOPED_TRACE(c.codigo);
        const QString dia = QStringLiteral("%1/03/2024").arg(15 + k);
        const qint64 titulo = 10 * (k + 1) + 1;
        const qint64 manha = 100 * (k + 1) + 1;
        const qint64 tarde = manha + 2;
        const auto situacao = [](const char *tipo) {
            return QLatin1String(tipo) == QLatin1String("A") ? QStringLiteral(" Alterado | ") : QStringLiteral(" Baixado | ");
        };
        for (const qint64 cod : {titulo, titulo + 1})
            inserirTitulo({.cod = cod, .nosso = nossoDe(cod), .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 9});
        enviarPedido(manha, c.manha, titulo, 1, dia);
        enviarPedido(manha + 1, "A", titulo + 1, 2, dia);
        enviarPedido(tarde, c.tarde, titulo, 3, dia);
        // The morning's file, applied now.
        responderPeloBanco(nossoDe(titulo), c.codigo, dia);

        amb.roteiro().limpar();
        pesquisar(*t, dia, 3);
        EXPECT_EQ(linhas(*t), QStringList{nossoDe(titulo) + QStringLiteral("-37") + situacao(c.tarde) + resposta(c.codigo, dia)
                                          + (c.desfeito ? Anterior : Talvez)});
        EXPECT_EQ(t->CmdDesfazer->isEnabled(), c.desfeito);
        if (c.desfeito) {
            EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foi encontrado 1 registro para ser desfeito"));
            amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
            t->CmdDesfazer->click();
            EXPECT_EQ(textos(), (QStringList{D::Pergunta, D::Sucesso}));
        } else {
            EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum registro pode ser desfeito: o banco respondeu ou pode ter"
                                                         " respondido a todos os registros listados; se o arquivo não chegou ao"
                                                         " banco, inclua os pedidos de novo"));
        }
        EXPECT_EQ(numRemessa(tarde), c.desfeito ? 0 : 3);
        EXPECT_EQ(numRemessa(manha), 1);

        // The morning's request the bank answered, or may have.
        pesquisar(*t, dia, 1);
        EXPECT_EQ(linhas(*t), QStringList{nossoDe(titulo) + QStringLiteral("-37") + situacao(c.manha) + resposta(c.codigo, dia)
                                          + (c.desfeito ? Respondido : Talvez)});
        EXPECT_FALSE(t->CmdDesfazer->isEnabled());
    }
}

// Requests of one title sent in remittances of one day, and answers of one
// code and one day: two files are two answers, each paired with its own
// request, so that the undo of the later remittance, transmitted and
// answered, keeps its request as answered; one file applied twice is one
// answer, which a request of a remittance made after it was first applied
// cannot have; and two answers for three requests leave each of them one
// the bank may have answered.
TEST_F(DesfazerPelasRespostas, DuasRespostasDoMesmoCodigoEDiaSaoDuasRespostas)
{
    enum Momento { DepoisDaPrimeira, DepoisDeTodas };
    const struct {
        const char *nome;
        int remessas;             // of the day, each with an alteration of the title
        QList<Momento> respostas; // the answers (21), each from a file of its own, and when applied
        bool mesmoArquivo;        // the answers are one file applied again
        QList<QString> fim;       // how each remittance's request is listed, the first one's first
    } casos[] = {
        {"cada arquivo depois da sua remessa", 2, {DepoisDaPrimeira, DepoisDeTodas}, false, {Respondido, Respondido}},
        {"o mesmo arquivo duas vezes", 2, {DepoisDaPrimeira, DepoisDeTodas}, true, {Respondido, Anterior}},
        {"duas respostas a três pedidos", 3, {DepoisDeTodas, DepoisDeTodas}, false, {Talvez, Talvez, Talvez}},
    };
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    for (qsizetype k = 0; k < std::ssize(casos); ++k) {
        const auto &c = casos[k];
        SCOPED_TRACE(c.nome);
        const QString dia = QStringLiteral("%1/03/2024").arg(20 + k);
        const qint64 titulo = 40 + k;
        const QString arquivo = QStringLiteral("sha256:%1:retorno").arg(k);
        inserirTitulo({.cod = titulo, .nosso = nossoDe(titulo), .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 9});
        const auto responder = [&](Momento m) {
            for (const Momento r : c.respostas)
                if (r == m)
                    responderPeloBanco(nossoDe(titulo), 21, dia, Cedente, c.mesmoArquivo ? arquivo : QString());
        };
        for (int n = 1; n <= c.remessas; ++n) {
            enviarPedido(400 + 10 * k + n, "A", titulo, n, dia);
            if (n == 1)
                responder(DepoisDaPrimeira);
        }
        responder(DepoisDeTodas);
        ASSERT_EQ(contar(QStringLiteral("TBTITULO_RESPOSTA"), QStringLiteral("Nosso_Numero = ?"), {titulo}),
                  c.mesmoArquivo ? 1 : c.respostas.size());

        for (int n = c.remessas; n >= 1; --n) {
            SCOPED_TRACE(n);
            amb.roteiro().limpar();
            pesquisar(*t, dia, n);
            const QString fim = c.fim.at(n - 1);
            EXPECT_EQ(linhas(*t), QStringList{nossoDe(titulo) + QStringLiteral("-37 Alterado | ") + resposta(21, dia) + fim});
            if (fim == Anterior) {
                amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
                t->CmdDesfazer->click();
                EXPECT_EQ(textos(), (QStringList{D::Pergunta, D::Sucesso}));
                EXPECT_EQ(numRemessa(400 + 10 * k + n), 0);
            } else {
                EXPECT_FALSE(t->CmdDesfazer->isEnabled());
                EXPECT_EQ(numRemessa(400 + 10 * k + n), n);
            }
        }
    }
}

// A title is kept registered by the undo only for an answer of the bank
// applied after the remittance was made. A title collected without
// registration (carteira 12), paid while it was held as not sent and then
// sent, is taken back keeping its payment, its date and motives: the bank
// answered before the remittance. An answer after it keeps the title; the
// refusal of its entry does not.
TEST_F(DesfazerPelasRespostas, UmTituloSoFicaRegistradoPorUmaRespostaDepoisDaRemessa)
{
    const QString dia = QStringLiteral("20/03/2024");
    const QString antes = QStringLiteral("18/03/2024");
    const QString depois = QStringLiteral("21/03/2024");
    const struct {
        qint64 cod;
        qint64 antes;  // the answer applied before the remittance (0: none)
        qint64 depois; // the answer applied after it (0: none)
        bool desfeito;
        const char *ocorrencia; // as the list shows it
    } casos[] = {
        {61, 6, 0, true, "LIQUIDAÇÃO - Será desfeito: o banco respondeu antes desta remessa"},
        {62, 0, 6, false, "LIQUIDAÇÃO - Não será desfeito: o banco já respondeu a este título"},
        {63, 0, 2, false, "ENTRADA CONFIRMADA - Não será desfeito: o banco já respondeu a este título"},
        {64, 0, 3, true, "ENTRADA REJEITADA - Motivo:"},
        {65, 0, 0, true, ""},
        {66, 6, 2, false, "ENTRADA CONFIRMADA - Não será desfeito: o banco já respondeu a este título"},
    };
    for (const auto &c : casos) {
        inserirTitulo({.cod = c.cod, .nosso = nossoDe(c.cod), .vencimento = QStringLiteral("10/04/2024")});
        if (c.antes) {
            gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = 12 WHERE Cod_Titulo = ?"), {c.cod});
            responderPeloBanco(nossoDe(c.cod), c.antes, antes);
        }
        // Sent by remittance 4 of the day.
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 4, data_registro = ? WHERE Cod_Titulo = ?"),
                           {dia, c.cod});
        inserirAlteracao(c.cod, QStringLiteral("G"), QString::number(c.cod), 4, dia);
    }
    registrarComItens(4, dia);
    for (const auto &c : casos)
        if (c.depois)
            responderPeloBanco(nossoDe(c.cod), c.depois, depois);

    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    pesquisar(*t, dia, 4);
    QStringList esperadas;
    QStringList ficam;
    for (const auto &c : casos) {
        esperadas.prepend(QString::fromUtf8(c.ocorrencia));
        if (!c.desfeito)
            ficam.prepend(nossoDe(c.cod) + QStringLiteral("-37"));
    }
    QStringList ocorrencias;
    for (int l = 0; l < t->lvwRelaciona->quantidade(); ++l)
        ocorrencias << t->lvwRelaciona->celula(l, D::Ocorrencia);
    EXPECT_EQ(ocorrencias, esperadas);
    EXPECT_EQ(t->LblRegs->text(),
              QStringLiteral("Foram encontrados 3 registros para serem desfeitos; 3 títulos listados ficam registrados"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{D::Pergunta, QStringLiteral("A remessa foi desfeita em parte: 3 títulos foram desfeitos.\n"
                                                                 "Ficaram registrados os títulos %1, %2 e %3, que o banco já"
                                                                 " respondeu.")
                                                      .arg(ficam.at(0), ficam.at(1), ficam.at(2))}));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cod);
        const QString estado =
            gCnnBanco
                .valorUnico(QStringLiteral("SELECT numero_registro || '|' || data_registro || '|' || cod_ocorrencia || '|'"
                                           " || data_ocorrencia || '|' || cod_ocorrencia_rejeitada || '|' || Cod_Carteira"
                                           " FROM TBTITULO WHERE Cod_Titulo = ?"),
                            {c.cod})
                .toString();
        const qint64 ocorrencia = c.depois ? c.depois : c.antes;
        const QString data = c.depois ? depois : c.antes ? antes : QString();
        const QString carteira = c.antes ? QStringLiteral("12") : QStringLiteral("1");
        if (!c.desfeito)
            EXPECT_EQ(estado, QStringLiteral("4|%1|%2|%3|0|%4").arg(dia).arg(ocorrencia).arg(data, carteira));
        else if (ocorrencia == 0 || ocorrencia == 3)
            EXPECT_EQ(estado, QStringLiteral("0||0||0|%1").arg(carteira));
        else
            EXPECT_EQ(estado, QStringLiteral("0||%1|%2|0|%3").arg(ocorrencia).arg(data, carteira));
        EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("cod_alteracao = ?"), {c.cod}), c.desfeito ? 0 : 1);
    }
}

// The words of a request the bank may only have answered say what to do:
// a return applied after the list was shown refuses one of a title's two
// requests (16, which could be to either): the undo leaves both, told as
// requests that return may have answered, to be given again if the
// remittance's file never reached the bank; the list says so of each, and
// its count of all.
TEST_F(DesfazerPelasRespostas, UmPedidoQueOBancoPodeTerRespondidoDizOQueFazer)
{
    const QString dia = QStringLiteral("22/03/2024");
    for (const qint64 cod : {71, 72, 73})
        inserirTitulo({.cod = cod, .nosso = nossoDe(cod), .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 9});
    inserirAlteracao(501, QStringLiteral("A"), nossoDe(71), 5, dia);
    inserirAlteracao(502, QStringLiteral("B"), nossoDe(71), 5, dia);
    inserirAlteracao(503, QStringLiteral("A"), nossoDe(72), 5, dia);
    inserirAlteracao(504, QStringLiteral("B"), nossoDe(73), 5, dia);
    registrarComItens(5, dia);
    responderPeloBanco(nossoDe(72), 21, dia);

    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    pesquisar(*t, dia, 5);
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 4);
    EXPECT_EQ(t->LblRegs->text(),
              QStringLiteral("Foram encontrados 3 registros para serem desfeitos; 1 pedido listado fica enviado"));
    responderPeloBanco(nossoDe(71), 16, dia);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{D::Pergunta,
                                     QStringLiteral("A remessa foi desfeita em parte: 1 pedido foi desfeito.\n"
                                                    "Ficou enviado o pedido 00000072-37 (alteração), que o banco já respondeu.\n"
                                                    "Ficaram enviados os pedidos 00000071-37 (baixa) e 00000071-37 (alteração),"
                                                    " que podem ter sido respondidos por um retorno apropriado depois da"
                                                    " pesquisa; se o arquivo desta remessa não chegou ao banco, inclua os"
                                                    " pedidos de novo.")}));
    EXPECT_EQ(numRemessa(504), 0);
    for (const qint64 pedido : {501, 502, 503})
        EXPECT_EQ(numRemessa(pedido), 5) << pedido;

    pesquisar(*t, dia, 5);
    EXPECT_EQ(linhas(*t), (QStringList{nossoDe(72) + QStringLiteral("-37 Alterado | ") + resposta(21, dia) + Respondido,
                                       nossoDe(71) + QStringLiteral("-37 Baixado | ") + resposta(16, dia) + Talvez,
                                       nossoDe(71) + QStringLiteral("-37 Alterado | ") + resposta(16, dia) + Talvez}));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum registro pode ser desfeito: o banco respondeu ou pode ter respondido a"
                                                 " todos os registros listados; se o arquivo não chegou ao banco, inclua os"
                                                 " pedidos de novo"));
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
}

} // namespace
} // namespace fx::teste::remessa
