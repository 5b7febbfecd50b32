// A database of the version before the remittances made and the bank's
// answers to instructions were kept: the upgrade derives both from what it
// holds (a remittance for each file its record holds with a digest, as
// recorded, and the answer each title holds, live or cleaned up), carries
// its record of the remittance files, and the program opens it with its
// answers and records: the start tells ready the file a run left under its
// temporary name, and never one that version gave up.

#include "tests/upgrade/atualizacao_apoio.h"

#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/resumo.h"
#include "shell/frmlogin.h"
#include "shell/usobanco.h"
#include "tests/support/gravadas.h"

#include <QDir>
#include <QFile>

namespace {

using namespace atualizacaoapoio;
using fx::frmLogin;

class AtualizacaoDaVersaoAnterior : public Teste {
protected:
    void TearDown() override
    {
        fx::gCnnBanco.fechar();
        fx::UsoDoBanco::liberar();
    }

    // A title of the open database: its beneficiary and nosso número.
    struct Titulo {
        qint64 codigo = 0;
        QString cedente;
        QString nosso;
    };
    static QList<Titulo> titulos(const QString &tabela, int quantos)
    {
        QList<Titulo> r;
        fx::gCnnBanco.ler(
            QStringLiteral("SELECT Cod_Titulo, Cod_cedente, Nosso_Numero FROM %1 ORDER BY Cod_Titulo LIMIT ?").arg(tabela),
            {quantos}, [&r](const fx::Linha &l) {
                r.append({l.inteiro(0), l.texto(1), l.texto(2)});
            });
        return r;
    }

    void comoAVersaoAnterior()
    {
        fx::gCnnBanco.fechar();
        comoAVersaoSemRemessas(banco());
    }

    // Upgrades the folder, then starts the program on it as a user logs in;
    // what the start tells of the recorded files.
    QString atualizarEIniciar()
    {
        colocarBancoNovo();
        EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();
        amb.roteiro().limpar();
        {
            frmLogin login;
            EXPECT_NE(login.Form_Load(), frmLogin::Inicio::Encerrar) << caixas().toStdString();
        }
        fx::Conexao &c = fx::gCnnBanco;
        EXPECT_TRUE(c.aberta());
        return c.aberta() ? fx::remittance::recuperarRemessas(c, fx::remittance::remessasGravadas(c)).texto : QString();
    }
};

TEST_F(AtualizacaoDaVersaoAnterior, OProgramaAbreOBancoComSuasRespostasESeusRegistros)
{
    povoar();
    fx::Conexao &c = fx::gCnnBanco;
    const QList<Titulo> vivos = titulos(QStringLiteral("TBTITULO"), 5);
    const QList<Titulo> limpos = titulos(QStringLiteral("TBTITULO_EXCLUIDO"), 1);
    ASSERT_EQ(vivos.size(), 5);
    ASSERT_EQ(limpos.size(), 1);
    const QString cedente = vivos.first().cedente;

    // Remittance 11 of 13/03: two titles; its run was killed after its
    // commit, its whole file under the temporary name. Remittance 12 of
    // 12/03: a write-off, undone in part (its row D); a file of another
    // run given the same number as remittance 11 after a restore; a row of
    // a run that never committed; one without a digest.
    c.executar(
        QStringLiteral("UPDATE TBTITULO SET data_registro = '13/03/2024', numero_registro = 11 WHERE Cod_Titulo IN (?, ?)"),
        {vivos[0].codigo, vivos[1].codigo});
    c.executar(
        QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo,"
                       " data_situacao, data_remessa, num_remessa) VALUES (50, ?, ?, 'B', '12/03/2024', '12/03/2024', 12)"),
        {cedente, vivos[2].nosso});
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QByteArray conteudo = QByteArrayLiteral("01REMESSA DE 13/03/2024\r\n9\r\n");
    const QString temporario = fx::teste::temporarioDe(QStringLiteral("K.txt"));
    {
        QFile f(pasta + u'/' + temporario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(conteudo), conteudo.size());
    }
    const QString resumo = fx::remittance::resumoArquivoRemessa(conteudo);
    const fx::teste::DonoDaGravada dono = fx::teste::donoDoBanco(pasta);
    using fx::teste::Gravada;
    for (const Gravada &g : {Gravada{pasta, temporario, QStringLiteral("K.txt"), 11, resumo, QStringLiteral("R"),
                                     QStringLiteral("13/03/2024"), false},
                             Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("L.txt")), QStringLiteral("L.txt"), 12,
                                     QStringLiteral("sha256:9:dois"), QStringLiteral("D"), QStringLiteral("12/03/2024"), false},
                             Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("M.txt")), QStringLiteral("M.txt"), 11,
                                     QStringLiteral("sha256:9:outro"), QStringLiteral("D"), QStringLiteral("13/03/2024"), false},
                             Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("N.txt")), QStringLiteral("N.txt"), 0,
                                     QString(), QStringLiteral("G"), QString(), false},
                             Gravada{pasta, fx::teste::temporarioDe(QStringLiteral("P.txt")), QStringLiteral("P.txt"), 14,
                                     QString(), QStringLiteral("R"), QStringLiteral("14/03/2024"), false}})
        fx::teste::inserirGravada(g, dono);
    c.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Outro_arquivo = 1 WHERE Nome_arquivo = 'M.txt'"));
    c.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Id_pasta = Id_pasta || '|avisos:2' WHERE Nome_arquivo = 'L.txt'"));
    // The bank's answers: an alteration answered (14), a payment (06, no
    // instruction's), and a cleaned-up title's write-off (10), undated.
    c.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 14, data_ocorrencia = '12/03/2024' WHERE Cod_Titulo = ?"),
               {vivos[3].codigo});
    c.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6, data_ocorrencia = '12/03/2024' WHERE Cod_Titulo = ?"),
               {vivos[4].codigo});
    c.executar(QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = 10, data_ocorrencia = '' WHERE Cod_Titulo = ?"),
               {limpos[0].codigo});
    const QStringList tituloAntes = despejo(c, QStringLiteral("TBTITULO"));
    comoAVersaoAnterior();

    colocarBancoNovo();
    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();

    {
        fx::Conexao n(QStringLiteral("novo"));
        n.abrir(banco());
        EXPECT_EQ(despejo(n, QStringLiteral("TBTITULO")), tituloAntes);
        // The remittance of the file recorded, of the beneficiary its marks
        // name; neither the file of the remittance undone in part (its row
        // given up) nor the other run's file of the same number is one.
        EXPECT_EQ(despejo(n, QStringLiteral("TBREMESSA")),
                  QStringList{QStringLiteral("1|'%1'|'13/03/2024'|11|'%2'|''|''|''").arg(cedente, resumo)});
        // What the remittances carried: the titles under the one recorded,
        // the write-off left sent under none.
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT group_concat(Cod_remessa || Tipo || Cod_item, ' ') FROM"
                                              " (SELECT * FROM TBREMESSA_ITEM WHERE num_remessa IN (11, 12)"
                                              " ORDER BY Cod_remessa, Tipo, Cod_item)"))
                      .toString(),
                  QStringLiteral("0B50 1G%1 1G%2").arg(vivos[0].codigo).arg(vivos[1].codigo));
        // Each title's answer (a payment too), applied after the remittance,
        // uncertain.
        const auto respostaDe = [&n](const Titulo &t) {
            return n
                .valorUnico(QStringLiteral("SELECT group_concat(cod_ocorrencia || '|' || data_ocorrencia || '|' ||"
                                           " Ultima_remessa || '|' || Incerta, ' ') FROM TBTITULO_RESPOSTA"
                                           " WHERE Cod_cedente = ? AND Nosso_Numero = ?"),
                            {t.cedente, t.nosso.toLongLong()})
                .toString();
        };
        EXPECT_EQ(respostaDe(vivos[3]), QStringLiteral("14|12/03/2024|1|1"));
        EXPECT_EQ(respostaDe(vivos[4]), QStringLiteral("6|12/03/2024|1|1"));
        EXPECT_EQ(respostaDe(limpos[0]), QStringLiteral("10||1|1"));
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA WHERE Incerta = 0 OR Arquivo <> ''")),
                  QVariant(qint64(0)));
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT count(*) FROM TBALTERACAO_TITULO WHERE Resposta_sem_envio <> ''")),
                  QVariant(qint64(0)));
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT Id_pasta || '|' || Avisos || '|' || Marca_remocao FROM TBREMESSA_GRAVADA"
                                              " WHERE Nome_arquivo = 'L.txt'")),
                  QVariant(dono.idPasta + QStringLiteral("|2|")));
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(5)));
        n.fechar();
    }

    // The program opens it, and its start tells the file ready.
    amb.roteiro().limpar();
    {
        frmLogin login;
        ASSERT_NE(login.Form_Load(), frmLogin::Inicio::Encerrar) << caixas().toStdString();
    }
    ASSERT_TRUE(c.aberta());
    const QString inicio = fx::remittance::recuperarRemessas(c, fx::remittance::remessasGravadas(c)).texto;
    EXPECT_TRUE(inicio.contains(QStringLiteral("K.txt")) && inicio.contains(QStringLiteral("Acesse o Lorvex para transmiti-lo.")))
        << inicio.toStdString();
    QFile k(pasta + QStringLiteral("/K.txt"));
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), conteudo);
}

// A run killed after its commit on one workstation (K.txt whole under its
// temporary name, its row recorded); the morning's backup restored on the
// other, which gave the row up (D: the restored data no longer hold its
// remittance as sent); remittance 1 made again there, with other titles, or
// with the same ones (a file of the same bytes), its file told ready and its
// row gone. No remittance comes from the row given up: the start never tells
// K.txt to be transmitted, nor gives it its name, and says the remittance
// held as sent is another file's, as this version says in that state.
class ArquivoDeixadoDeLado : public AtualizacaoDaVersaoAnterior, public ::testing::WithParamInterface<bool> { };

TEST_P(ArquivoDeixadoDeLado, NuncaEDitoProntoDepoisDaAtualizacao)
{
    const bool mesmosTitulos = GetParam();
    povoar();
    fx::Conexao &c = fx::gCnnBanco;
    const QList<Titulo> vivos = titulos(QStringLiteral("TBTITULO"), 4);
    ASSERT_EQ(vivos.size(), 4);
    // The other workstation's remittance 1 of 14/03 holds its titles, with
    // the log row of each, which its undo reads.
    for (const Titulo &t : mesmosTitulos ? vivos.mid(0, 2) : vivos.mid(2, 2)) {
        c.executar(QStringLiteral("UPDATE TBTITULO SET data_registro = '14/03/2024', numero_registro = 1 WHERE Cod_Titulo = ?"),
                   {t.codigo});
        c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                                  " situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa) SELECT"
                                  " 100 + Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, 'G', '14/03/2024',"
                                  " '14/03/2024 11:00:00', '14/03/2024', 1 FROM TBTITULO WHERE Cod_Titulo = ?"),
                   {t.codigo});
    }
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QByteArray conteudo = QByteArrayLiteral("01REMESSA DE 14/03/2024\r\n9\r\n");
    const QString temporario = fx::teste::temporarioDe(QStringLiteral("K.txt"));
    {
        QFile f(pasta + u'/' + temporario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(conteudo), conteudo.size());
    }
    fx::teste::inserirGravada({pasta, temporario, QStringLiteral("K.txt"), 1, fx::remittance::resumoArquivoRemessa(conteudo),
                               QStringLiteral("D"), QStringLiteral("14/03/2024"), false},
                              fx::teste::donoDoBanco(pasta));
    comoAVersaoAnterior();

    const QString inicio = atualizarEIniciar();
    EXPECT_EQ(despejo(c, QStringLiteral("TBREMESSA")), QStringList());
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT group_concat(DISTINCT Cod_remessa) FROM TBREMESSA_ITEM"
                                          " WHERE num_remessa = 1 AND data_remessa = '14/03/2024'")),
              QVariant(QStringLiteral("0")));
    // Told, and kept: never to be transmitted.
    EXPECT_TRUE(inicio.startsWith(QStringLiteral("O arquivo '%1' ficou na pasta").arg(pasta + u'/' + temporario)))
        << inicio.toStdString();
    EXPECT_TRUE(inicio.contains(QStringLiteral("Não o transmita"))) << inicio.toStdString();
    EXPECT_FALSE(inicio.contains(QStringLiteral("transmiti-lo"))) << inicio.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pasta + u'/' + temporario));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/K.txt")));
}

INSTANTIATE_TEST_SUITE_P(Titulos, ArquivoDeixadoDeLado, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "OsMesmos" : "Outros"; });

} // namespace
