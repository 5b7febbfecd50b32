// The restore and the remittances: the remittances made and the bank's
// answers to instructions it brings (derived from a backup of a version that
// kept neither), the record of the remittance files made to agree with the
// restored data by what each file carries, a remittance whose file's record
// a start removed brought back to the user's notice, and the question that
// names a remittance the backup holds another one under the same number for.

#include "tests/maintenance/copia_apoio.h"
#include "tests/maintenance/copia_remessas_apoio.h"

#include "core/procedimentos/respostasbanco.h"
#include "maintenance/restore.h"
#include "remittance/desfazer_dados.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/remessa.h"
#include "shell/principal.h"
#include "tests/support/gravadas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using fx::restauracao::Desfecho;
using namespace copiaremessas;

class RestoreDeRemessas : public copiaapoio::Teste {
protected:
    void SetUp() override
    {
        copiaapoio::povoar();
        entrar(QStringLiteral("GERENTE"));
    }

    // A run of `titulos` into `nome`, at the root, told ready.
    fx::remittance::ResultadoRemessa gerar(const QString &nome, const TitulosParaRemessa &titulos)
    {
        fx::remittance::OpcoesRemessa o;
        o.caminho = amb.raiz() + u'/' + nome;
        o.codCedente = titulos.cedente;
        o.itens = titulos.candidatos;
        const fx::remittance::ResultadoRemessa r = fx::remittance::BprGeraRemessaCobranca(fx::gCnnBanco, o);
        EXPECT_TRUE(r.ok && r.pronto) << r.falha.toStdString();
        return r;
    }

    // The remittances restores took back, each with what it carried: its
    // row (but its key) and the items under its key, by their kind, key and
    // nosso número.
    static QStringList retomadas()
    {
        QStringList r;
        fx::gCnnBanco.ler(
            QStringLiteral(
                "SELECT t.Cod_remessa, t.Cod_cedente || '|' || t.data_remessa || '|' || t.num_remessa || '|'"
                " || t.Resumo_arquivo || '|' || t.Pasta || '|' || t.Nome_arquivo || '|' || t.Id_pasta || '|' || t.Momento_restore"
                " || '|'"
                " || (SELECT group_concat(i.Tipo || i.Cod_item || ':' || i.Nosso_Numero || ' ' || i.data_remessa"
                " || ' ' || i.num_remessa, ',') FROM (SELECT * FROM TBREMESSA_ITEM WHERE Cod_remessa = t.Cod_remessa"
                " ORDER BY Tipo, Cod_item) i) FROM TBREMESSA_RETOMADA t ORDER BY t.Cod_remessa"),
            {}, [&r](const fx::Linha &l) { r << l.texto(0) + u'>' + l.texto(1); });
        return r;
    }

    // A remittance made, as a restore that takes it back keeps it: its row
    // of the runs made, with the restore's moment, and its titles.
    static QString retomada(qint64 codigo, const QString &remessa, const QString &momento, const TitulosParaRemessa &titulos)
    {
        const fx::Registros rs = fx::gCnnBanco.consultar(
            QStringLiteral(
                "SELECT Cod_cedente || '|' || data_remessa || '|' || num_remessa || '|' || Resumo_arquivo || '|'"
                " || Pasta || '|' || Nome_arquivo || '|' || Id_pasta AS linha, data_remessa, num_remessa FROM TBREMESSA"
                " WHERE Cod_remessa = ?"),
            {remessa});
        QStringList itens;
        for (const fx::remittance::CandidatoRemessa &c : titulos.candidatos)
            itens << QStringLiteral("G%1:%2 %3 %4")
                         .arg(c.chave)
                         .arg(c.nossoNumero.left(8).toLongLong())
                         .arg(rs.texto(QStringLiteral("data_remessa")))
                         .arg(rs.inteiro(QStringLiteral("num_remessa")));
        return QStringLiteral("%1>%2|%3|%4").arg(codigo).arg(rs.texto(QStringLiteral("linha")), momento, itens.join(u','));
    }

    // The key of the last remittance made.
    static QString ultimaFeita()
    {
        return fx::gCnnBanco.valorUnico(QStringLiteral("SELECT max(Cod_remessa) FROM TBREMESSA")).toString();
    }

    static Desfecho restaurar(const QString &arquivo)
    {
        fx::restauracao::Opcoes o;
        o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return false; };
        return fx::restauracao::restaurar(fx::gCnnBanco, arquivo, o).desfecho;
    }

    // What the program's start tells of the remittance files.
    static QString iniciar()
    {
        return fx::remittance::recuperarRemessas(fx::gCnnBanco, fx::remittance::remessasGravadas(fx::gCnnBanco)).texto;
    }

    static qint64 registros()
    {
        return fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")).toLongLong();
    }

    // A backup as a version that kept neither the remittances made nor the
    // bank's answers to instructions left it: a copy of `backup` without
    // them.
    QString daVersaoAnterior(const QString &backup, const QString &nome) const
    {
        const QString copia = amb.raiz() + QStringLiteral("/backup/") + nome;
        EXPECT_TRUE(QFile::copy(backup, copia));
        copiaapoio::alterar(copia,
                            {QStringLiteral("DROP TABLE TBREMESSA"), QStringLiteral("DROP TABLE TBREMESSA_ITEM"),
                             QStringLiteral("DROP TABLE TBREMESSA_RETOMADA"), QStringLiteral("DROP TABLE TBTITULO_RESPOSTA")});
        return copia;
    }
};

// A run killed after its commit; the wrong backup (made before it) restored
// and the program started again, which removes the kept file of what is
// now no remittance of the data, or tells not to transmit the file it had
// named; then the right backup (made after the commit) restored. The next
// start tells the remittance's file, never nothing: found under its name,
// once, that it may have been transmitted before the restore took the
// remittance back (its start may have told it ready then, and the user
// transmitted it: only the user knows); gone, with what to do, at every
// start until the user acts, when the start removed it. A file its start
// told ready before the restore, whose remittance the open data held as
// sent, is not told again.
TEST_F(RestoreDeRemessas, OBackupCertoDepoisDoErradoEDeUmInicioDizOArquivoDaRemessa)
{
    enum class Errado {
        Nunca,
        AntesDoInicio,  // restored before the first start
        DepoisDoInicio, // restored after it, and the program started again
    };
    enum class Fim {
        Conferir, // told once: found under its name, to be transmitted unless it was before the restore
        Sumido,   // told gone, with what to do, at every start
        Nada,     // nothing more to tell
    };
    struct Caso {
        const char *nome;
        const char *parada;   // where the run was killed
        Errado errado;        // when the wrong backup is restored
        const char *primeiro; // what that first start tells, in part
        Fim fim;
    };
    const QList<Caso> casos = {
        {"o início apagou o arquivo guardado", "confirmada", Errado::AntesDoInicio, "", Fim::Sumido},
        {"o arquivo já tinha seu nome", "nomeada", Errado::AntesDoInicio, "não o transmita", Fim::Conferir},
        {"o arquivo já foi dito pronto", "confirmada", Errado::Nunca, "Acesse o Lorvex para transmiti-lo.", Fim::Nada},
        {"o arquivo foi dito pronto antes do backup errado", "confirmada", Errado::DepoisDoInicio,
         "Acesse o Lorvex para transmiti-lo.", Fim::Conferir},
    };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString pasta = amb.raiz() + QStringLiteral("/caso%1/remessas").arg(++n);
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString errado = copiaapoio::criarBackup(amb, QStringLiteral("errado%1.mdb").arg(n));
        QString temporario;
        ASSERT_NO_FATAL_FAILURE(remessaMortaEm(amb.caminhoBanco(), pasta + QStringLiteral("/K.txt"), titulosNaoEnviados(),
                                               QLatin1String(caso.parada), temporario));
        const QByteArray doArquivo = conteudo(QFileInfo::exists(temporario) ? temporario : pasta + QStringLiteral("/K.txt"));
        ASSERT_FALSE(doArquivo.isEmpty());
        const QString certo = copiaapoio::criarBackup(amb, QStringLiteral("certo%1.mdb").arg(n));

        if (caso.errado == Errado::AntesDoInicio) {
            ASSERT_EQ(restaurar(errado), Desfecho::Restaurado);
        }
        const QString primeiro = iniciar();
        EXPECT_TRUE(primeiro.contains(QString::fromUtf8(caso.primeiro))) << primeiro.toStdString();
        ASSERT_EQ(registros(), 0);
        EXPECT_FALSE(QFileInfo::exists(temporario));
        if (caso.errado == Errado::DepoisDoInicio) {
            ASSERT_EQ(restaurar(errado), Desfecho::Restaurado);
            EXPECT_EQ(iniciar(), QString());
        }

        ASSERT_EQ(restaurar(certo), Desfecho::Restaurado);
        const QString depois = iniciar();
        const QString outro = iniciar();
        switch (caso.fim) {
        case Fim::Conferir:
            EXPECT_EQ(depois, QStringLiteral("A remessa 1 de 15/03/2024 voltou a constar como enviada com o restore do banco de"
                                             " dados, e seu arquivo está com o nome '%1'. Ele pode ter sido transmitido antes do"
                                             " restore: se foi, não o transmita de novo; se não foi, acesse o Lorvex para"
                                             " transmiti-lo.")
                                  .arg(QDir::toNativeSeparators(pasta + QStringLiteral("/K.txt"))));
            EXPECT_EQ(conteudo(pasta + QStringLiteral("/K.txt")), doArquivo);
            EXPECT_EQ(outro, QString());
            EXPECT_EQ(registros(), 0);
            break;
        case Fim::Sumido:
            EXPECT_TRUE(depois.contains(QStringLiteral("K.txt")) && depois.contains(QStringLiteral("não está nesta pasta"))
                        && depois.contains(QStringLiteral("desfaça a remessa e gere-a novamente")))
                << depois.toStdString();
            EXPECT_EQ(outro, depois);
            EXPECT_EQ(registros(), 1);
            break;
        case Fim::Nada:
            EXPECT_EQ(depois, QString());
            EXPECT_EQ(outro, QString());
            EXPECT_EQ(registros(), 0);
            break;
        }

        // Each case begins where the database was before it.
        ASSERT_EQ(restaurar(errado), Desfecho::Restaurado);
        esquecerRegistros();
    }
}

// The morning's backup restored after a run, and the same titles and one
// more sent again under the same number; the question before a restore
// names that remittance when the backup holds another one under its date
// and number: by the digest of each one's file, or, where the backup does
// not know it (a backup of a version that did not keep it), by their
// titles and requests. The backup made after it, and every remittance both
// hold alike, are not named.
TEST_F(RestoreDeRemessas, APerguntaNomeiaARemessaQueOBackupTemComOutroConteudo)
{
    const auto gerar = [this](const QString &nome, int titulos) {
        const TitulosParaRemessa t = titulosNaoEnviados(0, titulos);
        fx::remittance::OpcoesRemessa o;
        o.caminho = amb.raiz() + u'/' + nome;
        o.codCedente = t.cedente;
        o.itens = t.candidatos;
        return fx::remittance::BprGeraRemessaCobranca(fx::gCnnBanco, o);
    };
    const QString manha = copiaapoio::criarBackup(amb, QStringLiteral("manha.mdb"));
    const fx::remittance::ResultadoRemessa x = gerar(QStringLiteral("X.txt"), 2);
    ASSERT_TRUE(x.ok) << x.falha.toStdString();
    const QString comX = copiaapoio::criarBackup(amb, QStringLiteral("x.mdb"));
    ASSERT_EQ(restaurar(manha), Desfecho::Restaurado);
    // Numbered as a version did that gave the day's numbers again after a
    // restore.
    fx::remittance::ResultadoRemessa y;
    fx::teste::comoNumeracaoAnterior([&] { y = gerar(QStringLiteral("Y.txt"), 3); });
    ASSERT_TRUE(y.ok) << y.falha.toStdString();
    ASSERT_EQ(y.numeroRemessa, x.numeroRemessa);
    ASSERT_EQ(y.dataRemessa, x.dataRemessa);
    const QString comY = copiaapoio::criarBackup(amb, QStringLiteral("y.mdb"));

    const QList<std::pair<QString, qint64>> essa{{y.dataRemessa, y.numeroRemessa}};
    const struct {
        const char *nome;
        QString backup;
        QList<std::pair<QString, qint64>> desfeitas;
    } casos[] = {
        {"o backup com a outra remessa", comX, essa},
        {"o backup com a outra remessa, de uma versão anterior", daVersaoAnterior(comX, QStringLiteral("x0.mdb")), essa},
        {"o backup da manhã", manha, essa},
        {"o backup com essa remessa", comY, {}},
        {"o backup com essa remessa, de uma versão anterior", daVersaoAnterior(comY, QStringLiteral("y0.mdb")), {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QList<std::pair<QString, qint64>> desfeitas;
        for (const fx::restauracao::RemessaDesfeitaPeloRestore &d :
             fx::restauracao::remessasQueORestoreDesfaz(fx::gCnnBanco, caso.backup))
            desfeitas.append({d.data, d.numero});
        EXPECT_EQ(desfeitas, caso.desfeitas);
    }
}

// Each row of the open database's record after a restore, by what its
// file carries and what the backup holds: the restored data's remittances
// (their marks, and their digests in TBREMESSA) and the backup's own record.
TEST_F(RestoreDeRemessas, CadaRegistroFicaComoOQueSeuArquivoCarrega)
{
    fx::Conexao &c = fx::gCnnBanco;
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const fx::teste::DonoDaGravada dono = fx::teste::donoDoBanco(pasta);
    const auto registrar = [&](const QString &nome, qint64 numero, const QString &resumo, const QString &idPasta) {
        fx::teste::Gravada g{pasta, fx::teste::temporarioDe(nome), nome, numero, resumo};
        g.enviada = false;
        fx::teste::inserirGravada(g, {idPasta, dono.textoBanco, dono.caminhoBanco});
    };
    const auto remessaFeita = [&c](qint64 numero, const QString &resumo) {
        c.executar(
            QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                           " SELECT coalesce(max(Cod_remessa), 0) + 1, '0001123456701', '14/03/2024', ?, ? FROM TBREMESSA"),
            {numero, resumo});
    };
    const QString idPasta = dono.idPasta;
    // The backup: remittances 1 to 6 of 14/03 held as sent, with the files
    // its record knows.
    for (qint64 numero = 1; numero <= 6; ++numero)
        fx::teste::pedidoEnviadoNaRemessa(numero);
    remessaFeita(1, QStringLiteral("sha256:1:y1"));
    remessaFeita(2, QStringLiteral("sha256:1:x2"));
    remessaFeita(3, QStringLiteral("sha256:1:x3"));
    remessaFeita(4, QStringLiteral("sha256:1:x4"));
    remessaFeita(5, QStringLiteral("sha256:1:y5"));
    registrar(QStringLiteral("B.txt"), 2, QStringLiteral("sha256:1:x2"), idPasta + QStringLiteral("|avisos:2"));
    registrar(QStringLiteral("C.txt"), 3, QStringLiteral("sha256:1:x3"), idPasta + QStringLiteral("|avisos:1"));
    registrar(QStringLiteral("D.txt"), 4, QStringLiteral("sha256:1:x4"), idPasta);
    registrar(QStringLiteral("E.txt"), 5, QStringLiteral("sha256:1:x5"), idPasta);
    registrar(QStringLiteral("Z.txt"), 6, QString(), idPasta);
    const QString backup = copiaapoio::criarBackup(amb, QStringLiteral("remessas.mdb"));

    // The open database since.
    registrar(QStringLiteral("A.txt"), 1, QStringLiteral("sha256:1:x1"), idPasta);
    c.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'D', Id_pasta = ?, Avisos = 4, Marca_remocao = 't1'"
                              " WHERE Nome_arquivo = 'B.txt'"),
               {idPasta});
    c.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE Nome_arquivo IN ('C.txt', 'D.txt', 'E.txt')"));
    c.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE data_remessa = '14/03/2024' AND num_remessa = 3"));
    registrar(QStringLiteral("W.txt"), 6, QString(), idPasta);

    ASSERT_EQ(restaurar(backup), Desfecho::Restaurado);
    QStringList linhas;
    c.ler(QStringLiteral("SELECT Nome_arquivo || ' ' || Situacao || ' ' || Outro_arquivo || ' ' || Id_pasta || ' ' || Avisos"
                         " || ' ' || Marca_remocao FROM TBREMESSA_GRAVADA ORDER BY Nome_arquivo"),
          {}, [&linhas, &idPasta](const fx::Linha &l) { linhas << l.texto(0).replace(idPasta, QStringLiteral("<pasta>")); });
    EXPECT_EQ(linhas, (QStringList{
                          // Its date and number are held as another file's.
                          QStringLiteral("A.txt D 1 <pasta> 0 "),
                          // The backup's record holds it as its data's: R again, no
                          // longer taken for a removal, its folder as it was.
                          QStringLiteral("B.txt R 0 <pasta> 4 "),
                          // Its remittance was no longer held and its row was gone
                          // (a start removed its file): recorded again.
                          QStringLiteral("C.txt R 0 <pasta> 0 "),
                          // A file without a digest, whose number the backup's
                          // record gives to another file: the one below.
                          QStringLiteral("W.txt D 1 <pasta> 0 "), QStringLiteral("Z.txt R 0 <pasta> 0 "),
                          // D.txt: told ready under the open data, not again; E.txt:
                          // the backup's data hold another file under its number.
                      }));
}

// A backup of a version that kept neither the remittances made nor the
// bank's answers to instructions: both are derived from what it holds, as
// the upgrade derives them. A remittance for each file its record holds
// with a digest, recorded (not undone, nor another run's of the same
// number), of the beneficiary its marks name, numbered by date and number;
// each title's answer (every code but none), live or cleaned up, applied
// after them all, uncertain. The record's file of a remittance so derived
// stays recorded.
TEST_F(RestoreDeRemessas, UmBackupSemAsRemessasNemAsRespostasAsTemDerivadas)
{
    fx::Conexao &c = fx::gCnnBanco;
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    ASSERT_TRUE(QDir().mkpath(pasta));
    fx::teste::pedidoEnviadoNaRemessa(11, QStringLiteral("14/03/2024"));
    fx::teste::pedidoEnviadoNaRemessa(12, QStringLiteral("13/03/2024"));
    using fx::teste::Gravada;
    for (const Gravada &g : {Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("A.txt")), QStringLiteral("A.txt"), 11,
                                     QStringLiteral("sha256:1:a"), QStringLiteral("R"), QStringLiteral("14/03/2024"), false},
                             Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("B.txt")), QStringLiteral("B.txt"), 12,
                                     QStringLiteral("sha256:1:b"), QStringLiteral("D"), QStringLiteral("13/03/2024"), false},
                             Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("C.txt")), QStringLiteral("C.txt"), 11,
                                     QStringLiteral("sha256:1:c"), QStringLiteral("D"), QStringLiteral("14/03/2024"), false},
                             Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("G.txt")), QStringLiteral("G.txt"), 0,
                                     QString(), QStringLiteral("G"), QString(), false}})
        fx::teste::inserirGravadaDoBanco(g);
    c.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Outro_arquivo = 1 WHERE Nome_arquivo = 'C.txt'"));
    // The bank's answers: an alteration answered, a payment, and a cleaned-up
    // title's write-off.
    c.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 14, data_ocorrencia = '12/03/2024' WHERE Cod_Titulo = 9999"));
    c.executar(
        QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6 WHERE Cod_Titulo = (SELECT min(Cod_Titulo) FROM TBTITULO)"));
    c.executar(QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = 10 WHERE Cod_Titulo = (SELECT min(Cod_Titulo)"
                              " FROM TBTITULO_EXCLUIDO)"));
    const QString limpo = c.valorUnico(QStringLiteral("SELECT Cod_cedente || '|' || CAST(Nosso_Numero AS INTEGER) FROM"
                                                      " TBTITULO_EXCLUIDO WHERE cod_ocorrencia = 10"))
                              .toString()
                              .replace(QStringLiteral("|"), QStringLiteral("'|"));
    const QString pago = c.valorUnico(QStringLiteral("SELECT Cod_cedente || '|' || CAST(Nosso_Numero AS INTEGER) FROM"
                                                     " TBTITULO WHERE Cod_Titulo = (SELECT min(Cod_Titulo) FROM TBTITULO)"))
                             .toString()
                             .replace(QStringLiteral("|"), QStringLiteral("'|"));
    const qint64 respondidos = c
                                   .valorUnico(QStringLiteral(
                                       "SELECT (SELECT count(*) FROM TBTITULO WHERE cod_ocorrencia <> 0) + (SELECT count(*)"
                                       " FROM TBTITULO_EXCLUIDO WHERE cod_ocorrencia <> 0)"))
                                   .toLongLong();
    const QString backup = daVersaoAnterior(copiaapoio::criarBackup(amb), QStringLiteral("anterior.mdb"));
    // The open database's own since, which the restore replaces.
    c.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, data_remessa, num_remessa, Resumo_arquivo) VALUES"
                              " (7, '15/03/2024', 1, 'sha256:1:q')"));
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa) VALUES ('0001123456701', 5, 21, '15/03/2024', 7)"));

    ASSERT_EQ(restaurar(backup), Desfecho::Restaurado);
    EXPECT_EQ(copiaapoio::despejo(c, QStringLiteral("TBREMESSA")),
              QStringList{QStringLiteral("1|'0001123456701'|'14/03/2024'|11|'sha256:1:a'|''|''|''")});
    // One row for each title answered, all after remittance 1, uncertain
    // (each without its number, Cod_resposta).
    QStringList respostas;
    for (const QString &r : copiaapoio::despejo(c, QStringLiteral("TBTITULO_RESPOSTA")))
        respostas << r.section(QLatin1Char('|'), 1);
    EXPECT_EQ(respostas.size(), respondidos);
    for (const QString &esperada :
         {QStringLiteral("'0001123456701'|999|14|'12/03/2024'|1|1|''|0|0|''|0|''|0"),
          QStringLiteral("'%1|10|''|1|1|''|0|0|''|0|''|0").arg(limpo), QStringLiteral("'%1|6|''|1|1|''|0|0|''|0|''|0").arg(pago)})
        EXPECT_TRUE(respostas.contains(esperada)) << esperada.toStdString();
    EXPECT_EQ(respostas.filter(QStringLiteral("|1|1|''|0|0|''|0|''|0")).size(), respondidos);
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT Situacao FROM TBREMESSA_GRAVADA WHERE Nome_arquivo = 'A.txt'")),
              QVariant(QStringLiteral("R")));
}

// A backup; a run of two titles (F1.txt, told ready); the backup restored
// through the main window. The question before it named F1's remittance,
// its file and its titles; the restored database keeps that remittance as
// one a restore took back, with its file (digest, folder, name) and the
// restore's moment, and its titles as what it carried, under a key after the
// restored remittances.
TEST_F(RestoreDeRemessas, ORestoreGuardaARemessaQueDesfezEAPerguntaANomeiaComSeusTitulos)
{
    const QString backup = copiaapoio::criarBackup(amb, QStringLiteral("antes.mdb"));
    const TitulosParaRemessa titulos = titulosNaoEnviados();
    const fx::remittance::ResultadoRemessa f1 = gerar(QStringLiteral("F1.txt"), titulos);
    const QString esperada = retomada(3, ultimaFeita(), QStringLiteral("15/03/2024 16:30:00"), titulos);
    amb.definirAgora(QDateTime(QDate(2024, 3, 15), QTime(16, 30)));

    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    amb.roteiro().arquivo(backup).responder(fx::plataforma::Resposta::Sim).responder(fx::plataforma::Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    const QStringList textos = amb.roteiro().textos();
    ASSERT_EQ(textos.size(), 2) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos.first().contains(QStringLiteral("Remessa %1 de %2 - arquivo '%3': títulos %4 e %5\n")
                                            .arg(f1.numeroRemessa)
                                            .arg(f1.dataRemessa, QDir::toNativeSeparators(amb.raiz() + QStringLiteral("/F1.txt")),
                                                 titulos.candidatos.at(0).nossoNumero.left(8),
                                                 titulos.candidatos.at(1).nossoNumero.left(8))))
        << textos.first().toStdString();
    EXPECT_EQ(textos.last(), QStringLiteral("Restore efetuado com sucesso."));
    // The backup's two remittances, then the one taken back.
    EXPECT_EQ(copiaapoio::contar(QStringLiteral("TBREMESSA")), 2);
    EXPECT_EQ(retomadas(), QStringList{esperada});
}

// What a restore took back stays known through the restores after it: kept,
// under new keys after the restored remittances, with its moment and what it
// carried; but for one the restored data hold as sent again (the same file).
// The upgrade carries the backup's record as it is and takes nothing back.
TEST_F(RestoreDeRemessas, ORegistroDoQueOsRestoresDesfizeramSegueAteOBackupTerARemessa)
{
    const QString b0 = copiaapoio::criarBackup(amb, QStringLiteral("b0.mdb"));
    const TitulosParaRemessa deF1 = titulosNaoEnviados();
    gerar(QStringLiteral("F1.txt"), deF1);
    const QString b1 = copiaapoio::criarBackup(amb, QStringLiteral("b1.mdb"));
    const auto restaurarAs = [this](const QString &backup, int hora) {
        amb.definirAgora(QDateTime(QDate(2024, 3, 15), QTime(hora, 0)));
        return restaurar(backup);
    };

    const QString f1 = retomada(3, ultimaFeita(), QStringLiteral("15/03/2024 11:00:00"), deF1);
    ASSERT_EQ(restaurarAs(b0, 11), Desfecho::Restaurado);
    EXPECT_EQ(retomadas(), QStringList{f1});
    // Another run, of other titles, taken back by the same backup: the
    // first one kept as it was, after the backup's remittances.
    const TitulosParaRemessa deF2 = titulosNaoEnviados(2);
    gerar(QStringLiteral("F2.txt"), deF2);
    ASSERT_EQ(restaurarAs(b0, 12), Desfecho::Restaurado);
    ASSERT_EQ(retomadas().size(), 2);
    EXPECT_EQ(retomadas().first(), f1);
    // The backup that holds F1 as sent: F1's record goes, F2's stays, under
    // the key after that backup's remittances.
    const QString f2Guardada = retomadas().last().section(u'>', 1);
    ASSERT_EQ(restaurarAs(b1, 13), Desfecho::Restaurado);
    EXPECT_EQ(retomadas(), QStringList{QStringLiteral("4>") + f2Guardada});
    EXPECT_TRUE(f2Guardada.contains(QStringLiteral("|15/03/2024 12:00:00|")) && f2Guardada.contains(QStringLiteral("F2.txt")))
        << f2Guardada.toStdString();

    // A backup of a version that kept no such record: the open database's
    // is kept all the same, and F1, which that backup does not hold, is
    // taken back.
    const QString anterior = amb.raiz() + QStringLiteral("/backup/b0-anterior.mdb");
    ASSERT_TRUE(QFile::copy(b0, anterior));
    copiaapoio::alterar(anterior, {QStringLiteral("DROP TABLE TBREMESSA_RETOMADA"), QStringLiteral("DROP TABLE TBREMESSA_ITEM")});
    ASSERT_EQ(restaurarAs(anterior, 14), Desfecho::Restaurado);
    QStringList semChaves;
    for (const QString &r : retomadas())
        semChaves << r.section(u'>', 1);
    EXPECT_EQ(semChaves,
              (QStringList{f2Guardada, f1.section(u'>', 1).replace(QStringLiteral("11:00:00"), QStringLiteral("14:00:00"))}));
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_ITEM WHERE Cod_remessa IN (SELECT"
                                                      " Cod_remessa FROM TBREMESSA_RETOMADA)")),
              QVariant(qint64(4)));

    // The upgrade: the backup's record as it is (none), though the open data
    // hold F1 as sent and the backup does not.
    fx::restauracao::Opcoes o;
    o.levarRemessasGravadas = true;
    o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return false; };
    ASSERT_EQ(fx::restauracao::restaurar(fx::gCnnBanco, b0, o).desfecho, Desfecho::Restaurado);
    EXPECT_EQ(retomadas(), QStringList());
}

// A bank-branch run of an alteration of title 1, and a run of a write-off of
// the same title, undone (its upload failed). A backup of this version keeps
// the alteration's records as they would have been; one of the last
// version's shape, which kept no count, leaves it not known: the branch's
// file holds a test text and no record; so does one of a version that
// counted none from that file. Either way, the bank's refusal (16) after
// the restore may be to either request: neither is answered for certain.
TEST_F(RestoreDeRemessas, ARespostaAUmaAlteracaoDaAgenciaNaoRespondeOutroPedidoComCerteza)
{
    fx::Conexao &c = fx::gCnnBanco;
    const QString cedente =
        c.valorUnico(QStringLiteral("SELECT cod_cedente FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")).toString();
    // The write-off, typed after the alteration (alteration 1, of the due
    // date and the drawer: two records).
    c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                              " situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa) VALUES"
                              " (3, ?, '00000001', '12', 'B', '10/03/2024', '10/03/2024 09:30:00', NULL, 0)"),
               {cedente});
    const auto executar = [&](const QString &nome, fx::remittance::TipoCandidato tipo, qint64 chave,
                              fx::remittance::TipoEstacao estacao) {
        fx::remittance::OpcoesRemessa o;
        o.caminho = amb.raiz() + u'/' + nome;
        o.codCedente = cedente;
        o.estacao = estacao;
        o.itens = {{tipo, chave, QStringLiteral("00000001-12")}};
        const fx::remittance::ResultadoRemessa r = fx::remittance::BprGeraRemessaCobranca(c, o);
        EXPECT_TRUE(r.ok) << r.falha.toStdString();
        return r;
    };
    const fx::remittance::ResultadoRemessa agencia = executar(
        QStringLiteral("AGENCIA.txt"), fx::remittance::TipoCandidato::Alteracao, 1, fx::remittance::TipoEstacao::Agencia);
    const fx::remittance::ResultadoRemessa baixa = executar(QStringLiteral("BAIXA.txt"), fx::remittance::TipoCandidato::Baixa, 3,
                                                            fx::remittance::TipoEstacao::Cliente);
    const fx::remittance::ChaveRemessa desfeita{cedente, baixa.dataRemessa, baixa.numeroRemessa};
    ASSERT_EQ(fx::remittance::desfazerRemessa(c, desfeita, fx::remittance::itensDaRemessa(c, desfeita)).pedidosDesfeitos, 1);
    const QString backup = copiaapoio::criarBackup(amb, QStringLiteral("agencia.mdb"));
    const QString daUltimaVersao = amb.raiz() + QStringLiteral("/backup/agencia-ultima.mdb");
    ASSERT_TRUE(QFile::copy(backup, daUltimaVersao));
    copiaapoio::alterar(daUltimaVersao, {QStringLiteral("ALTER TABLE TBREMESSA_ITEM DROP COLUMN Registros")});
    // A backup of a version whose upgrade counted the branch's file as
    // holding none of the alteration's records.
    const QString contadaZero = amb.raiz() + QStringLiteral("/backup/agencia-zero.mdb");
    ASSERT_TRUE(QFile::copy(backup, contadaZero));
    copiaapoio::alterar(contadaZero, {QStringLiteral("UPDATE TBREMESSA_ITEM SET Registros = 0 WHERE Tipo = 'A'")});

    const struct {
        const char *caso;
        QString backup;
        qint64 registros; // the alteration's, after the restore
    } casos[] = {
        {"desta versão", backup, 2},
        {"da última versão", daUltimaVersao, -1},
        {"contada 0", contadaZero, -1},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        ASSERT_EQ(restaurar(caso.backup), Desfecho::Restaurado);
        EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT Registros FROM TBREMESSA_ITEM WHERE Tipo = 'A' AND Cod_item = 1")),
                  QVariant(caso.registros));
        c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                                  " Ultima_remessa) VALUES (?, 1, 16, ?, ?)"),
                   {cedente, baixa.dataRemessa, fx::respostas::ultimaRemessa(c)});
        const fx::respostas::DoTitulo julgado = fx::respostas::julgadosDosTitulos(c, cedente, {1}).value(1);
        QStringList itens;
        for (const fx::respostas::ItemLevado &i : julgado.itens)
            itens << QStringLiteral("%1%2 enviado %3 respondido %4 talvez %5")
                         .arg(fx::respostas::letraDoTipo(i.chave.tipo))
                         .arg(i.chave.codItem)
                         .arg(i.enviado)
                         .arg(i.respondido)
                         .arg(i.talvez);
        EXPECT_EQ(itens, (QStringList{QStringLiteral("A1 enviado 1 respondido 0 talvez 1"),
                                      QStringLiteral("B3 enviado 0 respondido 0 talvez 1")}));
    }
}

// The question before the restore lists so many remittances, and of each so
// many titles and requests, and counts the rest.
TEST(AvisoDoRestore, ListaAlgumasRemessasEAlgunsItensEContaOResto)
{
    QList<fx::restauracao::RemessaDesfeitaPeloRestore> remessas;
    for (qint64 numero = 1; numero <= 12; ++numero) {
        fx::restauracao::RemessaDesfeitaPeloRestore d;
        d.data = QStringLiteral("15/03/2024");
        d.numero = numero;
        d.arquivo = QStringLiteral("R%1.txt").arg(numero);
        for (qint64 nosso = 1; nosso <= 12; ++nosso)
            d.itens.append({0, fx::respostas::TipoItem::Entrada, nosso, QStringLiteral("0001"), nosso});
        d.itens.append({0, fx::respostas::TipoItem::Baixa, 70, QStringLiteral("0001"), 3});
        d.itens.append({0, fx::respostas::TipoItem::Alteracao, 71, QStringLiteral("0001"), 4});
        remessas.append(d);
    }
    const QString aviso = fx::restauracao::avisoDeRemessasDesfeitas(remessas);
    EXPECT_TRUE(aviso.contains(QStringLiteral(
        "\nRemessa 1 de 15/03/2024 - arquivo 'R1.txt': títulos 00000001, 00000002, 00000003, 00000004, 00000005, 00000006,"
        " 00000007, 00000008, 00000009 e 00000010; e mais 2 títulos e 2 pedidos\n")))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("\nRemessa 10 de 15/03/2024")));
    EXPECT_FALSE(aviso.contains(QStringLiteral("\nRemessa 11 de 15/03/2024")));
    EXPECT_TRUE(aviso.contains(QStringLiteral("\n... e mais 2 remessas.\n")));

    remessas = remessas.mid(0, 1);
    remessas.first().itens = remessas.first().itens.mid(11);
    EXPECT_TRUE(fx::restauracao::avisoDeRemessasDesfeitas(remessas).contains(
        QStringLiteral("\nRemessa 1 de 15/03/2024 - arquivo 'R1.txt': título 00000012; pedido de baixa do título 00000003;"
                       " pedido de alteração do título 00000004\n")));
}

} // namespace
