// A database of the version before the remittances made and the bank's
// answers to instructions were kept: the upgrade derives both from what it
// holds (a remittance for each file its record holds with a digest, and the
// answer each title holds, live or cleaned up), carries its record of the
// remittance files, and the program opens it with its answers and records:
// the start tells ready the file a run left under its temporary name.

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

    // The database as the version before had it: without the two tables,
    // the answer a request not sent may have, and the tellings and removal
    // mark of a recorded file (kept in Id_pasta then).
    void comoAVersaoAnterior()
    {
        fx::gCnnBanco.fechar();
        alterar(banco(), {QStringLiteral("DROP TABLE TBREMESSA"), QStringLiteral("DROP TABLE TBTITULO_RESPOSTA")});
        for (const char *tabela : {"TBALTERACAO_TITULO", "TBALTERACAO_TITULO_EXCLUIDO"})
            semColuna(banco(), QLatin1String(tabela), QStringLiteral("Resposta_sem_envio"));
        for (const char *coluna : {"Avisos", "Marca_remocao"})
            semColuna(banco(), QStringLiteral("TBREMESSA_GRAVADA"), QLatin1String(coluna));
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
        // The remittances by date and number, of the beneficiary their
        // marks name; the other run's file of the same number is none.
        EXPECT_EQ(despejo(n, QStringLiteral("TBREMESSA")),
                  (QStringList{QStringLiteral("1|'%1'|'12/03/2024'|12|'sha256:9:dois'|''|''|''").arg(cedente),
                               QStringLiteral("2|'%1'|'13/03/2024'|11|'%2'|''|''|''").arg(cedente, resumo)}));
        // Each answer to an instruction, applied after both, uncertain.
        EXPECT_EQ(
            despejo(n, QStringLiteral("TBTITULO_RESPOSTA")),
            (QStringList{
                QStringLiteral("1|'%1'|%2|14|'12/03/2024'|2|1|''|0|0|''|0|0")
                    .arg(vivos[3].cedente)
                    .arg(vivos[3].nosso.toLongLong()),
                QStringLiteral("2|'%1'|%2|10|''|2|1|''|0|0|''|0|0").arg(limpos[0].cedente).arg(limpos[0].nosso.toLongLong())}));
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

} // namespace
