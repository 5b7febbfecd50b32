// The upgrade that succeeds: an old data folder brought to the new
// database with its data, a first installation without a database, and the
// built fxupgrade run as a process in a data folder.

#include "tests/upgrade/atualizacao_apoio.h"

#include "core/arquivos/nomeacao.h"
#include "core/procedimentos/usuariosinternos.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <iterator>
#include <optional>

namespace {

using namespace atualizacaoapoio;

class Atualizacao : public Teste { };

TEST_F(Atualizacao, PastaComBancoAntigoFicaComOsDadosNoBancoNovo)
{
    povoar();
    fx::Conexao &c = fx::gCnnBanco;
    const QStringList cedentes = despejo(c, QStringLiteral("TBCEDENTE"));
    ASSERT_GE(cedentes.size(), 3);
    // Last nossos números of the old database: 500 for the first beneficiary
    // and 300 for the second; the new version's database ships them with
    // 300 and 700 (the upgrade keeps the greater of each).
    const QStringList codigos = {c.valorUnico(QStringLiteral("SELECT min(Cod_cedente) FROM TBCEDENTE")).toString(),
                                 c.valorUnico(QStringLiteral("SELECT max(Cod_cedente) FROM TBCEDENTE")).toString()};
    c.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000500' WHERE Cod_cedente = ?"),
               {codigos[0]});
    c.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000300' WHERE Cod_cedente = ?"),
               {codigos[1]});
    for (const QString &t : kExcluidos) {
        if (t != QLatin1String("TBALTERACAO_TITULO_EXCLUIDO") && t != QLatin1String("TBCAMPOS_ALTERADOS_EXCLUIDO")) {
            ASSERT_GT(c.valorUnico(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toLongLong(), 0) << t.toStdString();
        }
    }
    c.fechar();
    // A database of a version before the cleaned-up titles' index, the
    // record of the remittance files not yet under their names and the mark
    // of its remittance files.
    alterar(banco(), {QStringLiteral("DROP INDEX ix_tbtitulo_excluido_nosso_numero"),
                      QStringLiteral("DROP TABLE TBREMESSA_GRAVADA"), QStringLiteral("DROP TABLE TBREMESSA_MARCA")});
    const auto antigo = despejoCompleto(banco());

    colocarBancoNovo();
    alterar(bancoNovo(), {QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Guarda_ultimo_nosso_numero) VALUES "
                                         "('%1', 'DO BANCO NOVO', '00000300'), ('%2', 'DO BANCO NOVO', '00000700')")
                              .arg(codigos[0], codigos[1]),
                          QStringLiteral("UPDATE TBOCORRENCIA SET descricao_ocorrencia = 'TEXTO DA NOVA VERSAO' WHERE "
                                         "cod_ocorrencia = (SELECT min(cod_ocorrencia) FROM TBOCORRENCIA)")});
    const auto novoAntes = despejoCompleto(bancoNovo());

    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();
    EXPECT_EQ(amb.roteiro().nivelCursor(), 0);

    // The backup copy, in ../backup, is the old database.
    ASSERT_TRUE(QFileInfo(copiaEsperada()).isFile());
    EXPECT_EQ(despejoCompleto(copiaEsperada()), antigo);

    // The new database is in place, holding the old data.
    EXPECT_FALSE(QFileInfo::exists(bancoNovo()));
    EXPECT_FALSE(QFileInfo::exists(anterior()));
    const auto novo = despejoCompleto(banco());
    for (const QString &t : kCopiadas) {
        if (t == QLatin1String("TBCEDENTE") || t == QLatin1String("TBLOGIN"))
            continue;
        EXPECT_EQ(novo.value(t), antigo.value(t)) << t.toStdString();
        EXPECT_FALSE(novo.value(t).isEmpty()) << t.toStdString();
    }
    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBCEDENTE")).toLongLong(), cedentes.size());
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = ?"), {codigos[0]})
                  .toString(),
              QStringLiteral("00000500"));
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = ?"), {codigos[1]})
                  .toString(),
              QStringLiteral("00000700"));
    // The beneficiary's other columns are the old database's.
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBCEDENTE WHERE Nome_cedente = 'DO BANCO NOVO'")).toLongLong(),
              0);
    // The users: the old ones and the three built-in ones, profile "A" and
    // no password of their own (theirs are the site's, in fxopcoes.ini).
    EXPECT_EQ(despejo(n, QStringLiteral("TBLOGIN")),
              (QStringList{QStringLiteral("'ADMIN'|''|''|'A'"), QStringLiteral("'GERENTE'|'hash-gerente'|'dica'|'A'"),
                           QStringLiteral("'OPERADOR'|'hash-operador'|''|'U'"), QStringLiteral("'SUPERV'|''|''|'A'"),
                           QStringLiteral("'TREINA'|''|''|'A'")}));
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT QTDE_DIAS FROM TBEXPURGO")).toLongLong(), 30);
    // The cleaned-up data are empty; the clean-up batches and the new
    // version's code tables stay as the new database has them.
    for (const QString &t : kExcluidos)
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toLongLong(), 0) << t.toStdString();
    EXPECT_EQ(novo.value(QStringLiteral("TBOCORRENCIA")), novoAntes.value(QStringLiteral("TBOCORRENCIA")));
    EXPECT_EQ(novo.value(QStringLiteral("TBLIMPEZA")), novoAntes.value(QStringLiteral("TBLIMPEZA")));
    // The tables and indexes are the new version's.
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBREMESSA_GRAVADA")).toLongLong(), 0);
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index'"
                                          " AND name = 'ix_tbtitulo_excluido_nosso_numero'"))
                  .toString(),
              QStringLiteral("CREATE INDEX ix_tbtitulo_excluido_nosso_numero ON TBTITULO_EXCLUIDO (Cod_cedente, Nosso_Numero)"));
    n.fechar();

    EXPECT_EQ(modoDe(banco()), fx::atualizacao::ModoBanco);
    EXPECT_EQ(modoDe(dados()), fx::atualizacao::ModoPasta);
}

// A remittance recorded whose file a power cut left under its temporary
// name, and then the upgrade: the new database keeps the record, with its
// digest, the workstation and database that wrote it and the tellings of
// it, so the next run of that workstation in that folder names the file
// instead of removing it.
TEST_F(Atualizacao, ORegistroDeUmArquivoDeRemessaSemNomePassaAoBancoNovo)
{
    povoar();
    const QString gravada = QStringLiteral("'COBR400_1_15032024093000.txt.k3J9aQ.gravando'|'/srv/remessas'|"
                                           "'COBR400_1_15032024093000.txt'|'15/03/2024'|1|'ab12'|'R'|"
                                           "'0123456789abcdef0123456789abcdef'|'k3j9aq0b1c2d3e4f5g6h'|'/srv/dados/fxdata.mdb'|1|"
                                           "3|''|0");
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA VALUES ('COBR400_1_15032024093000.txt.k3J9aQ.gravando',"
                                          " '/srv/remessas', 'COBR400_1_15032024093000.txt', '15/03/2024', 1, 'ab12', 'R',"
                                          " '0123456789abcdef0123456789abcdef', 'k3j9aq0b1c2d3e4f5g6h',"
                                          " '/srv/dados/fxdata.mdb', 1, 3, '', 0)"));
    ASSERT_EQ(despejo(fx::gCnnBanco, QStringLiteral("TBREMESSA_GRAVADA")), QStringList{gravada});
    fx::gCnnBanco.fechar();
    colocarBancoNovo();

    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();

    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    EXPECT_EQ(despejo(n, QStringLiteral("TBREMESSA_GRAVADA")), QStringList{gravada});
    n.fechar();
}

// The same from databases of earlier versions: the one before the file's
// digest and the owner, and the one that kept a mark of the workstation and
// database in a column of its own. The row passes with what it has; the
// columns it lacks take their defaults (a recorded remittance, no owner:
// named where its file is seen whole, never judged gone), the old mark
// goes; and the database's own text, when it has one, passes too, so that
// the files its runs left keep being its own.
class AtualizacaoDeRegistroAnterior : public Atualizacao {
protected:
    // The old database's table with the five first columns and `colunas`,
    // holding the rows `linhas` (each the values of a row); the rows as the
    // new database holds them after the upgrade.
    QStringList registrosDepois(const QString &colunas, const QStringList &linhas)
    {
        povoar();
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_MARCA (Chave, Marca) VALUES (1, 'k3j9aq0b1c2d3e4f5g6h')"));
        fx::gCnnBanco.fechar();
        QStringList comandos{
            QStringLiteral("DROP TABLE TBREMESSA_GRAVADA"),
            QStringLiteral("CREATE TABLE TBREMESSA_GRAVADA (Nome_temporario TEXT NOT NULL, Pasta TEXT NOT NULL,"
                           " Nome_arquivo TEXT NOT NULL, data_remessa TEXT NOT NULL, num_remessa INTEGER NOT NULL%1,"
                           " PRIMARY KEY (Nome_temporario, Pasta))")
                .arg(colunas)};
        for (const QString &linha : linhas)
            comandos << QStringLiteral("INSERT INTO TBREMESSA_GRAVADA VALUES (%1)").arg(linha);
        alterar(banco(), comandos);
        colocarBancoNovo();
        EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
        fx::Conexao n(QStringLiteral("novo"));
        n.abrir(banco());
        const QStringList r = despejo(n, QStringLiteral("TBREMESSA_GRAVADA"));
        EXPECT_EQ(despejo(n, QStringLiteral("TBREMESSA_MARCA")), QStringList{QStringLiteral("1|'k3j9aq0b1c2d3e4f5g6h'")});
        n.fechar();
        return r;
    }
    // The same with one row and `valores` after its first five.
    QStringList registroDepois(const QString &colunas, const QString &valores)
    {
        return registrosDepois(colunas, {QStringLiteral("'COBR400_1_15032024093000.txt.k3J9aQ.gravando', '/srv/remessas',"
                                                        " 'COBR400_1_15032024093000.txt', '15/03/2024', 1")
                                         + valores});
    }
};

TEST_F(AtualizacaoDeRegistroAnterior, ORegistroSemResumoNemDonoEOTextoDoBancoPassamAoBancoNovo)
{
    EXPECT_EQ(registroDepois(QString(), QString()),
              QStringList{QStringLiteral("'COBR400_1_15032024093000.txt.k3J9aQ.gravando'|'/srv/remessas'|"
                                         "'COBR400_1_15032024093000.txt'|'15/03/2024'|1|''|'R'|''|''|''|0|0|''|0")});
}

TEST_F(AtualizacaoDeRegistroAnterior, ORegistroComAMarcaAntigaPassaComSeuResumoESemDono)
{
    EXPECT_EQ(registroDepois(QStringLiteral(", Resumo_arquivo TEXT NOT NULL DEFAULT '', Marca TEXT NOT NULL DEFAULT ''"),
                             QStringLiteral(", 'ab12', '0a1b2c3d4e'")),
              QStringList{QStringLiteral("'COBR400_1_15032024093000.txt.k3J9aQ.gravando'|'/srv/remessas'|"
                                         "'COBR400_1_15032024093000.txt'|'15/03/2024'|1|'ab12'|'R'|''|''|''|0|0|''|0")});
}

// The version before kept in Id_pasta, after the folder's id, the tellings
// of a row ("|avisos:n") and the mark of the take that took it for the
// removal of its file ("|removendo:mark"): each comes over in its column,
// and Id_pasta keeps the folder's id alone. A count that is no number is
// none; a mark emptied by hand is still a removal taken.
TEST_F(AtualizacaoDeRegistroAnterior, OsAvisosEAMarcaDeRemocaoDoIdPastaPassamASuasColunas)
{
    const struct {
        const char *idPasta;
        const char *depois; // Id_pasta, Avisos, Marca_remocao (and Do_backup, 0)
    } casos[] = {
        {"p1:11", "'p1:11'|0|''"},
        {"p1:11|avisos:3", "'p1:11'|3|''"},
        {"p1:11|removendo:x1y2z3", "'p1:11'|0|'x1y2z3'"},
        {"p1:11|avisos:7|removendo:x1y2z3", "'p1:11'|7|'x1y2z3'"},
        {"p1:11|avisos:muitos|removendo:", "'p1:11'|0|'?'"},
        {"", "''|0|''"},
    };
    QStringList linhas;
    QStringList esperadas;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const QString temporario = QStringLiteral("COBR400_%1_15032024093000.txt.k3J9aQ.gravando").arg(i + 1);
        linhas << QStringLiteral("'%1', '/srv/remessas', 'COBR400_%2_15032024093000.txt', '15/03/2024', %2, 'ab%2', 'D', '%3',"
                                 " 'k3j9aq0b1c2d3e4f5g6h', '/srv/dados/fxdata.mdb', 0")
                      .arg(temporario)
                      .arg(i + 1)
                      .arg(QLatin1String(casos[i].idPasta));
        esperadas << QStringLiteral("'%1'|'/srv/remessas'|'COBR400_%2_15032024093000.txt'|'15/03/2024'|%2|'ab%2'|'D'|%3|"
                                    "'k3j9aq0b1c2d3e4f5g6h'|'/srv/dados/fxdata.mdb'|0|%4|0")
                         .arg(temporario)
                         .arg(i + 1)
                         .arg(QString::fromLatin1(casos[i].depois).section(u'|', 0, 0),
                              QString::fromLatin1(casos[i].depois).section(u'|', 1));
    }
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(registrosDepois(QStringLiteral(", Resumo_arquivo TEXT NOT NULL DEFAULT '', Situacao TEXT NOT NULL DEFAULT 'R',"
                                             " Id_pasta TEXT NOT NULL DEFAULT '', Texto_banco TEXT NOT NULL DEFAULT '',"
                                             " Caminho_banco TEXT NOT NULL DEFAULT '', Outro_arquivo INTEGER NOT NULL DEFAULT 0"),
                              linhas),
              esperadas);
}

TEST_F(Atualizacao, PastaSemBancoRecebeOBancoNovoSemBackup)
{
    fx::gCnnBanco.fechar();
    ASSERT_TRUE(QFile::remove(banco()));
    colocarBancoNovo();
    const QByteArray novo = resumo(bancoNovo());
    QFile::setPermissions(dados(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_TRUE(arquivos(pastaBackup()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bancoNovo()));
    EXPECT_EQ(resumo(banco()), novo);
    EXPECT_EQ(modoDe(banco()), fx::atualizacao::ModoBanco);
    EXPECT_EQ(modoDe(dados()), fx::atualizacao::ModoPasta);
}

// The new database takes the live one's name in the data folder's turn, as
// every naming of the program there that may replace a file
// (core/arquivos/nomeacao.h): while
// another naming holds it the name stays free, and once it is given up the
// new database takes it.
TEST_F(Atualizacao, OBancoNovoSoRecebeONomeNaVezDaPasta)
{
    fx::gCnnBanco.fechar();
    ASSERT_TRUE(QFile::remove(banco()));
    colocarBancoNovo();
    const QByteArray novo = resumo(bancoNovo());
    std::optional<fx::arquivos::VezDaPasta> outra(std::in_place, QFile::encodeName(dados()));
    ASSERT_TRUE(outra->tida()) << outra->erro();
    bool esperou = false;
    bool nomeadoAntes = false;
    fx::arquivos::ChamadasDeNomeacao c;
    c.vezOcupada = [&] {
        if (esperou)
            return;
        esperou = true;
        nomeadoAntes = QFileInfo::exists(banco());
        outra.reset();
    };
    fx::arquivos::definirChamadasDeTeste(c);
    const bool atualizado = fx::atualizacao::Main(dados());
    fx::arquivos::definirChamadasDeTeste({});
    ASSERT_TRUE(atualizado) << caixas().toStdString();
    EXPECT_TRUE(esperou);
    EXPECT_FALSE(nomeadoAntes);
    EXPECT_EQ(resumo(banco()), novo);
}

// A backup folder that does not exist yet is made beside the data folder,
// it and the copy with the database's modes whatever the umask.
TEST_F(Atualizacao, PastaDeBackupAusenteECriada)
{
    fx::gCnnBanco.fechar();
    ASSERT_TRUE(QDir(pastaBackup()).removeRecursively());
    colocarBancoNovo();
    const bool atualizado = [this] {
        const UmaskDoTeste mascara(0077);
        return fx::atualizacao::Main(dados());
    }();
    ASSERT_TRUE(atualizado) << caixas().toStdString();
    EXPECT_EQ(arquivos(pastaBackup()), QStringList{QFileInfo(copiaEsperada()).fileName()});
    EXPECT_EQ(modoDe(pastaBackup()), 0770u);
    EXPECT_EQ(modoDe(copiaEsperada()), 0660u);
}

// The built program, copied into a data folder and run there as the user
// runs it: no box, its steps on standard error, exit code 0, the data folder
// upgraded.
TEST_F(Atualizacao, ProgramaConstruidoAtualizaAPastaOndeEsta)
{
    povoar(20);
    fx::gCnnBanco.fechar();
    const auto antigo = despejoCompleto(banco());
    colocarBancoNovo();
    const QString programa = dados() + QStringLiteral("/fxupgrade");
    ASSERT_TRUE(QFile::copy(QStringLiteral(FX_PASTA_PROGRAMA_BUILD) + QStringLiteral("/fxupgrade"), programa));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // Run from elsewhere: the program works on its own folder, whatever the
    // current one.
    p.setWorkingDirectory(amb.raiz());
    p.start(programa, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // A box would wait for a click for ever.
    const bool terminou = p.waitForFinished(60000);
    if (!terminou)
        p.kill();
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    ASSERT_TRUE(terminou) << "o programa esperava por uma caixa: " << erros.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
    EXPECT_FALSE(erros.contains(QStringLiteral("fxupgrade:"))) << erros.toStdString();
    // Nobody watches it: standard error says what it does, step by step,
    // as its progress window shows it.
    for (const QString &etapa :
         {fx::atualizacao::LegendaBackup, QStringLiteral("Importando a Tabela TBTITULO..."), fx::atualizacao::LegendaTroca})
        EXPECT_TRUE(erros.contains(QStringLiteral("Faturix: fxupgrade - ") + etapa + u'\n')) << erros.toStdString();

    // The backup copy carries the real clock's stamp.
    const QStringList copias = arquivos(pastaBackup());
    ASSERT_EQ(copias.size(), 1);
    EXPECT_TRUE(copias.first().startsWith(QStringLiteral("fxdata.mdb.20"))) << copias.first().toStdString();
    EXPECT_EQ(despejoCompleto(pastaBackup() + u'/' + copias.first()), antigo);
    EXPECT_FALSE(QFileInfo::exists(bancoNovo()));
    const auto novo = despejoCompleto(banco());
    for (const char *t : {"TBTITULO", "TBSACADO", "TBCEDENTE", "TBMENS_FRENTE"})
        EXPECT_EQ(novo.value(QLatin1String(t)), antigo.value(QLatin1String(t))) << t;
    EXPECT_EQ(modoDe(banco()), fx::atualizacao::ModoBanco);
    EXPECT_EQ(modoDe(dados()), fx::atualizacao::ModoPasta);
}

} // namespace
