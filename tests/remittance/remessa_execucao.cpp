// The run's bookkeeping: the day's number, the four marks it leaves, the
// branch workstation's test file, a failure that leaves neither a file nor a
// mark, and the file read back by boleto printing's reader.

#include "tests/remittance/remessa_apoio.h"

#include "core/arquivos/cp1252.h"
#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/ocorrencias.h"
#include "printing/remessa.h"
#include "remittance/arquivoremessa.h"
#include "remittance/desfazer_dados.h"
#include "remittance/gravadas.h"
#include "remittance/resumo.h"
#include "remittance/telas_dados.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/gerador.h"
#include "tests/support/limitesarquivo.h"
#include "tests/support/modos.h"
#include "tests/support/qtgtest.h"

#include <QDir>

#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include <sys/stat.h>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::CandidatoRemessa;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

// Two beneficiaries, three titles of the first, its alteration and write-off
// requests, a request of the other and one without changed fields.
void montarFixture()
{
    inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
    inserirCedente(QStringLiteral("0002765432109"), QStringLiteral("EMPRESA DOIS"), QStringLiteral("11222333000181"));
    inserirTitulo(1, {{QStringLiteral("Nosso_Numero"), QStringLiteral("00001234")},
                      {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("56")},
                      {QStringLiteral("Valor_Titulo"), 1234.56}});
    inserirTitulo(2, {{QStringLiteral("Valor_Titulo"), 10.0}});
    inserirTitulo(3, {{QStringLiteral("Valor_Titulo"), 7.0}});
    inserirPedido(10, QStringLiteral("A"), QStringLiteral("00000777"), QStringLiteral("11"), {{9, QString()}});
    inserirPedido(11, QStringLiteral("B"), QStringLiteral("00000888"), QStringLiteral("22"));
    // A request of the other beneficiary and one without changed fields.
    inserirPedido(12, QStringLiteral("B"), QStringLiteral("00000999"), QStringLiteral("33"), {}, QStringLiteral("0002765432109"));
    inserirPedido(13, QStringLiteral("A"), QStringLiteral("00000555"), QStringLiteral("44"));
}

// A request and its changed fields deleted, as the request screen does.
void apagarPedido(qint64 cod)
{
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBCAMPOS_ALTERADOS WHERE cod_alteracao = ?"), {cod});
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"), {cod});
}

// Another workstation deletes title 3, the newest, and at once saves a new
// title, to which the numbering gives the freed code.
void novoTituloSobOCodigo3()
{
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 3"));
    inserirTitulo(3, {{QStringLiteral("Nosso_Numero"), QStringLiteral("00000004")},
                      {QStringLiteral("Seu_Numero"), QStringLiteral("NOVO")}});
}

// Another workstation deletes write-off request 11 and asks the write-off
// of another title, which takes the freed code (as the numbering gives it
// when the deleted request was the newest).
void novaBaixaSobOCodigo11()
{
    apagarPedido(11);
    inserirPedido(11, QStringLiteral("B"), QStringLiteral("00000002"), QStringLiteral("00"));
}

class ExecucaoRemessa : public ::testing::Test {
protected:
    void SetUp() override { montarFixture(); }

    OpcoesRemessa opcoes(const QList<CandidatoRemessa> &itens, const QString &nome = QStringLiteral("r.txt"))
    {
        OpcoesRemessa o;
        o.caminho = pasta() + QLatin1Char('/') + nome;
        o.codCedente = Cedente;
        o.itens = itens;
        return o;
    }
    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }

    Ambiente amb;
};

TEST_F(ExecucaoRemessa, MarcasDoEnvioNoBanco)
{
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes({titulo(1), alteracao(10), titulo(2), baixa(11)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.numeroRemessa, 1);
    EXPECT_EQ(r.dataRemessa, QStringLiteral("15/03/2024"));
    EXPECT_EQ(r.total, Dinheiro::deUnidades(124456));
    EXPECT_EQ(r.mensagemSucesso, QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o"
                                                " arquivo.")
                                     .arg(r.arquivo));
    EXPECT_EQ(r.textoStatus, QStringLiteral("Arquivo '%1' gerado com sucesso").arg(r.arquivo));
    EXPECT_EQ(marcas(), (QStringList{
                            QStringLiteral("1:15/03/2024:1:15/03/2024 10:00:00"),
                            QStringLiteral("2:15/03/2024:1:15/03/2024 10:00:00"),
                            QStringLiteral("3::0:01/03/2024 09:00:00"),
                            QStringLiteral("10:0001123456701:00000777:11:A:15/03/2024:15/03/2024 00:00:00:15/03/2024:1"),
                            QStringLiteral("11:0001123456701:00000888:22:B:15/03/2024:15/03/2024 00:00:00:15/03/2024:1"),
                            QStringLiteral("12:0002765432109:00000999:33:B:14/03/2024:14/03/2024 08:00:00::0"),
                            QStringLiteral("13:0001123456701:00000555:44:A:14/03/2024:14/03/2024 08:00:00::0"),
                            // The log rows of the titles, the nosso número without its leading zeros.
                            QStringLiteral("14:0001123456701:1234:56:G:15/03/2024:15/03/2024 00:00:00:15/03/2024:1"),
                            QStringLiteral("15:0001123456701:2:00:G:15/03/2024:15/03/2024 00:00:00:15/03/2024:1"),
                            QStringLiteral("0001123456701:15/03/2024:1:15/03/2024 10:00:00"),
                            QStringLiteral("0002765432109::0:"),
                        }));
    // What it carried, kept for the bank's answers (by the value of each
    // nosso número), and where its file went.
    QStringList levados;
    gCnnBanco.ler(QStringLiteral("SELECT Cod_remessa || ':' || Tipo || ':' || Cod_item || ':' || Cod_cedente || ':' ||"
                                 " Nosso_Numero || ':' || data_remessa || ':' || num_remessa FROM TBREMESSA_ITEM"
                                 " ORDER BY Tipo, Cod_item"),
                  {}, [&levados](const Linha &l) { levados << l.texto(0); });
    EXPECT_EQ(levados, (QStringList{QStringLiteral("1:A:10:0001123456701:777:15/03/2024:1"),
                                    QStringLiteral("1:B:11:0001123456701:888:15/03/2024:1"),
                                    QStringLiteral("1:G:1:0001123456701:1234:15/03/2024:1"),
                                    QStringLiteral("1:G:2:0001123456701:2:15/03/2024:1")}));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Pasta || '|' || Nome_arquivo || '|' || (Id_pasta <> '')"
                                                  " FROM TBREMESSA WHERE Cod_remessa = 1")),
              QVariant(QFileInfo(pasta()).canonicalFilePath() + QStringLiteral("|r.txt|1")));
}

// The row of the run's file at each moment: committed as being written
// ('G', with its owner and nothing else) before the run's transaction, which
// makes it 'R' with the remittance's date and number and the file's digest;
// gone once the file has its name. Its owner is the folder's id (made by the
// first run there), the database's own text (made by the first run) and the
// database file's path as it is, whatever link the path the database was
// opened by goes through.
TEST_F(ExecucaoRemessa, ORegistroDoArquivoEmCadaMomento)
{
    const QString atalho = amb.raiz() + QStringLiteral("/atalho");
    ASSERT_TRUE(QFile::link(amb.pastaDados(), atalho));
    gCnnBanco.fechar();
    gCnnBanco.abrir(atalho + QStringLiteral("/fxdata.mdb"));
    const auto linha = [](Conexao &c) {
        return c
            .valorUnico(QStringLiteral("SELECT Situacao || '|' || Pasta || '|' || Nome_temporario || '|' || Nome_arquivo || '|'"
                                       " || data_remessa || '|' || num_remessa || '|' || Resumo_arquivo || '|' || Id_pasta"
                                       " || '|' || Texto_banco || '|' || Caminho_banco FROM TBREMESSA_GRAVADA"))
            .toString();
    };
    Conexao outra(QStringLiteral("outra"));
    outra.abrir(amb.caminhoBanco());
    QString gravando, registrada, temporario;
    QByteArray conteudo;
    remittance::definirParadaDeTeste([&](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::ArquivoNoDisco) {
            // What the others see while the run's transaction is open.
            gravando = linha(outra);
            const QStringList deixados = arquivosDaPasta(pasta());
            temporario = deixados.value(0);
            conteudo = lerArquivo(pasta() + QLatin1Char('/') + temporario);
        }
        if (m == remittance::MomentoRemessa::Confirmada)
            registrada = linha(outra);
    });
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes({titulo(1), baixa(11)}));
    remittance::definirParadaDeTeste({});
    ASSERT_TRUE(r.ok) << r.falha.toStdString();

    const QString texto = gCnnBanco.valorUnico(QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA")).toString();
    EXPECT_EQ(texto.size(), 20);
    ASSERT_TRUE(temporario.startsWith(QStringLiteral("r.txt."))) << temporario.toStdString();
    // The folder's id, made by the first run there, and the folder's inode
    // number.
    const std::optional<QString> idPasta = arquivos::lerIdentidadeDaPasta(pasta());
    ASSERT_TRUE(idPasta);
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(pasta()).constData(), &st), 0);
    const QString dono =
        QStringLiteral("%1|%2|%3").arg(remittance::pastaDaExecucao(*idPasta, st.st_ino), texto, amb.caminhoBanco());
    EXPECT_EQ(gravando, QStringLiteral("G|%1|%2|r.txt||0||").arg(pasta(), temporario) + dono);
    EXPECT_EQ(
        registrada,
        QStringLiteral("R|%1|%2|r.txt|15/03/2024|1|%3|").arg(pasta(), temporario, remittance::resumoArquivoRemessa(conteudo))
            + dono);
    EXPECT_TRUE(lerArquivo(r.arquivo) == conteudo);
    EXPECT_EQ(linha(outra), QString());
    outra.fechar();
}

// The log row keeps the check digits as the title holds them, whatever
// characters they are.
TEST_F(ExecucaoRemessa, OsDigitosDoNossoNumeroVaoAoRegistroDoEnvioComoEstao)
{
    const QString nc = QStringLiteral("é\"\\");
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET NC_Nosso_Numero = ? WHERE Cod_Titulo = 2"), {nc});
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes({titulo(1), titulo(2)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT nc_nosso_numero FROM TBALTERACAO_TITULO"
                                                  " WHERE situacao_titulo = 'G' AND nosso_numero = '2'")),
              QVariant(nc));
}

TEST_F(ExecucaoRemessa, NumeroDoDiaSegueEntreCedentes)
{
    ASSERT_TRUE(BprGeraRemessaCobranca(gCnnBanco, opcoes({titulo(1)}, QStringLiteral("a.txt"))).ok);
    OpcoesRemessa o = opcoes({baixa(12)}, QStringLiteral("b.txt"));
    o.codCedente = QStringLiteral("0002765432109");
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.numeroRemessa, 2);
    EXPECT_EQ(marcas().mid(marcas().size() - 2), (QStringList{QStringLiteral("0001123456701:15/03/2024:1:15/03/2024 10:00:00"),
                                                              QStringLiteral("0002765432109:15/03/2024:2:15/03/2024 10:00:00")}));
    // The next day starts again at 1.
    amb.definirAgora(QDateTime(QDate(2024, 3, 16), QTime(8, 0)));
    EXPECT_EQ(BprGeraRemessaCobranca(gCnnBanco, opcoes({titulo(2)}, QStringLiteral("c.txt"))).numeroRemessa, 1);
}

// A request edited in the second the remittance runs: the day's midnight,
// which the remittance writes into a request it sends, would take its stamp
// back, and once the undo restamps it at the clock a screen that loaded it
// before the run would hold the current stamp again. Its stamp only moves
// forward, through the run and through the undo.
TEST_F(ExecucaoRemessa, OCarimboDeUmPedidoSoAvancaNaRemessaENoDesfazer)
{
    const QString carregado = QStringLiteral("15/03/2024 10:00:00");
    gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET ult_atualizacao = ? WHERE cod_alteracao = 10"), {carregado});
    const auto carimbo = [] {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT ult_atualizacao FROM TBALTERACAO_TITULO WHERE cod_alteracao = 10"))
            .toString();
    };
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes({alteracao(10), baixa(11)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(carimbo(), QStringLiteral("15/03/2024 10:00:01"));
    // A request stamped before the day keeps the day's midnight.
    EXPECT_TRUE(marcas().contains(QStringLiteral("11:0001123456701:00000888:22:B:15/03/2024:15/03/2024 00:00:00:15/03/2024:1")));

    // The requests' titles, registered earlier: the undo takes back only
    // requests of a title.
    for (const qint64 nosso : {777, 888})
        inserirTitulo(nosso, {{QStringLiteral("numero_registro"), 1}});
    const remittance::ChaveRemessa chave{Cedente, r.dataRemessa, r.numeroRemessa};
    const remittance::ResultadoDesfazer d = remittance::desfazerRemessa(gCnnBanco, chave,
                                                                        remittance::itensDaRemessa(gCnnBanco, chave));
    ASSERT_EQ(d.pedidosDesfeitos, 2);
    EXPECT_EQ(carimbo(), QStringLiteral("15/03/2024 10:00:02"));
}

// The run takes the title and the request as listed, and as they stand
// when it reads them: an edit made since the list was read goes as edited.
TEST_F(ExecucaoRemessa, OQueFoiEditadoDepoisDaListaVaiComoEditado)
{
    const QList<CandidatoRemessa> marcados{titulo(2), alteracao(10)};
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET Valor_Titulo = 20.0, Ult_atualizacao = '15/03/2024 09:59:00' WHERE Cod_Titulo = 2"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBCAMPOS_ALTERADOS SET conteudo_campo = 'X' WHERE cod_alteracao = 10"));
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes(marcados));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.total, Dinheiro::deUnidades(2000));
    EXPECT_EQ(r.titulos, 1);
    EXPECT_EQ(r.alteracoes, 1);
}

TEST(FalhaRemessa, NaoDeixaArquivoNemMarca)
{
    struct Caso {
        const char *nome;
        // The rows ticked, listed once the fixture is there.
        std::function<QList<CandidatoRemessa>()> itens;
        std::function<void()> preparar;
        // A part of the failure told, or, with `inteiro`, the whole of it
        // ("%1" the remittance folder).
        const char *trecho;
        remittance::TipoEstacao estacao = remittance::TipoEstacao::Cliente;
        bool inteiro = false;
        // The bytes a file may reach while the run runs (a disk that fills
        // up); no limit when 0.
        rlim_t limite = 0;
    };
    const QList<Caso> casos{
        {"título cujo registro sumiu",
         [] {
             return QList{titulo(1), titulo(2), titulo(99)};
         },
         {},
         "Título de código 99 alterado ou excluído por outro usuário: a remessa não foi gerada."},
        {"título apagado antes da gravação",
         [] {
             return QList{titulo(1), titulo(3)};
         },
         [] { gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 3")); },
         "Título de código 3, Nosso Número 00000003-00, alterado ou excluído por outro usuário: a remessa não foi gerada."},
        // Title 3, the newest, deleted after it was listed; the next title
        // saved takes its code. That title was never listed nor ticked.
        {"título apagado e o seu código dado a um novo título",
         [] {
             return QList{titulo(1), titulo(3)};
         },
         novoTituloSobOCodigo3,
         "Título de código 3, Nosso Número 00000003-00, alterado ou excluído por outro usuário: a remessa não foi gerada."},
        {"título apagado e o seu código dado a um novo título, na estação de agência",
         [] {
             return QList{titulo(1), titulo(3)};
         },
         novoTituloSobOCodigo3,
         "Título de código 3, Nosso Número 00000003-00, alterado ou excluído por outro usuário: a remessa não foi gerada.",
         remittance::TipoEstacao::Agencia},
        {"título de outro cedente", [] { return QList{titulo(1)}; },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_cedente = '0002765432109' WHERE Cod_Titulo = 1")); },
         "Título de código 1, Nosso Número 00001234-56, alterado ou excluído por outro usuário"},
        {"pedido de outro cedente",
         [] {
             return QList{titulo(1), baixa(12)};
         },
         {},
         "Pedido de baixa 12"},
        {"pedido sem campos alterados",
         [] {
             return QList{titulo(1), alteracao(13)};
         },
         {},
         "Pedido de alteração 13 sem campos alterados"},
        {"baixa pedida como alteração",
         [] { return QList{alteracao(11)}; },
         {},
         "Pedido de alteração 11, Nosso Número 00000888-22, alterado ou excluído por outro usuário"},
        // Deleted on the request screen after the remittance screen listed it.
        {"pedido de alteração apagado antes da gravação",
         [] {
             return QList{titulo(1), alteracao(10)};
         },
         [] {
             gCnnBanco.executar(QStringLiteral("DELETE FROM TBCAMPOS_ALTERADOS WHERE cod_alteracao = 10"));
             gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = 10"));
         },
         "Pedido de alteração 10, Nosso Número 00000777-11, alterado ou excluído por outro usuário: a remessa não foi"
         " gerada."},
        {"pedido de baixa apagado antes da gravação",
         [] {
             return QList{titulo(1), baixa(11)};
         },
         [] { gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = 11")); },
         "Pedido de baixa 11, Nosso Número 00000888-22, alterado ou excluído por outro usuário: a remessa não foi gerada."},
        // A request deleted after it was listed, its code taken by the next
        // request made: a write-off of another title, an alteration turned
        // into a write-off of the same title.
        {"pedido de baixa apagado e o seu código dado a outra baixa",
         [] {
             return QList{titulo(1), baixa(11)};
         },
         novaBaixaSobOCodigo11,
         "Pedido de baixa 11, Nosso Número 00000888-22, alterado ou excluído por outro usuário: a remessa não foi gerada."},
        {"pedido de baixa apagado e o seu código dado a outra baixa, na estação de agência",
         [] {
             return QList{titulo(1), baixa(11)};
         },
         novaBaixaSobOCodigo11,
         "Pedido de baixa 11, Nosso Número 00000888-22, alterado ou excluído por outro usuário: a remessa não foi gerada.",
         remittance::TipoEstacao::Agencia},
        {"pedido de alteração apagado e o seu código dado a uma baixa do mesmo título", [] { return QList{alteracao(10)}; },
         [] {
             apagarPedido(10);
             inserirPedido(10, QStringLiteral("B"), QStringLiteral("00000777"), QStringLiteral("11"));
         },
         "Pedido de alteração 10, Nosso Número 00000777-11, alterado ou excluído por outro usuário: a remessa não foi"
         " gerada."},
        {"pedido já enviado",
         [] {
             return QList{titulo(1), baixa(11)};
         },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET num_remessa = 3 WHERE cod_alteracao = 11")); },
         "Pedido de baixa 11, Nosso Número 00000888-22, alterado ou excluído por outro usuário: a remessa não foi gerada."},
        {"pedido de alteração já enviado", [] { return QList{alteracao(10)}; },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET num_remessa = 3 WHERE cod_alteracao = 10")); },
         "Pedido de alteração 10, Nosso Número 00000777-11, alterado ou excluído por outro usuário: a remessa não foi"
         " gerada."},
        // The second row finds its title sent, as another run would have.
        {"título marcado duas vezes",
         [] {
             return QList{titulo(1), titulo(2), titulo(1)};
         },
         {},
         "Título de código 1, Nosso Número 00001234-56, alterado ou excluído por outro usuário: a remessa não foi gerada."},
        {"título já enviado por outra estação",
         [] {
             return QList{titulo(2), titulo(1)};
         },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 4 WHERE Cod_Titulo = 1")); },
         "Título de código 1, Nosso Número 00001234-56, alterado ou excluído por outro usuário: a remessa não foi gerada."},
        {"título já enviado por outra estação, na estação de agência",
         [] {
             return QList{titulo(2), titulo(1)};
         },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 4 WHERE Cod_Titulo = 1")); },
         "Título de código 1, Nosso Número 00001234-56, alterado ou excluído por outro usuário: a remessa não foi gerada.",
         remittance::TipoEstacao::Agencia},
        {"valor que não cabe no campo",
         [] {
             return QList{titulo(2), titulo(1)};
         },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Valor_Titulo = 100000000000.0 WHERE Cod_Titulo = 1")); },
         "não cabe no campo valor do título"},
        // Told by the row, as the list shows it: its file is gone.
        {"caractere que o banco não aceita",
         [] {
             return QList{titulo(2), titulo(1)};
         },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Nome_Sacado = 'ANA 😀' WHERE Cod_Titulo = 1")); },
         "Título de código 1, Nosso Número 00001234-56, tem um caractere que o banco não aceita ('😀'): a remessa não foi"
         " gerada.",
         remittance::TipoEstacao::Cliente, true},
        {"caractere que o banco não aceita num pedido de alteração",
         [] {
             return QList{titulo(1), alteracao(10)};
         },
         [] {
             // The payer's name, which its record carries.
             gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                               " ult_atualizacao) VALUES (10, 18, 'ç€ŸΩ', '14/03/2024 08:00:00')"));
         },
         "Pedido de alteração 10, Nosso Número 00000777-11, tem um caractere que o banco não aceita ('Ω'): a remessa não foi"
         " gerada.",
         remittance::TipoEstacao::Cliente, true},
        {"caractere que o banco não aceita no nome do cedente", [] { return QList{titulo(1)}; },
         [] {
             gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Nome_cedente = 'EMPRESA Ω' WHERE Cod_cedente = ?"),
                                {Cedente});
         },
         "Cedente 0001123456701 tem um caractere que o banco não aceita ('Ω'): a remessa não foi gerada.",
         remittance::TipoEstacao::Cliente, true},
        // The records are written while the next rows are read: the first
        // failure in the list's order is the one told.
        {"caractere que o banco não aceita, antes de um título que sumiu",
         [] {
             return QList{titulo(1), titulo(2), titulo(99)};
         },
         [] { gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Nome_Sacado = 'ANA 😀' WHERE Cod_Titulo = 1")); },
         "Título de código 1, Nosso Número 00001234-56, tem um caractere que o banco não aceita ('😀'): a remessa não foi"
         " gerada.",
         remittance::TipoEstacao::Cliente, true},
        // Title 1's records fill more than a block (a message of thousands
        // of lines), which the disk refuses; title 2's records would be
        // refused for a character. The disk's failure came first.
        {"disco cheio antes de um caractere que o banco não aceita",
         [] {
             return QList{titulo(1), titulo(2)};
         },
         [] {
             inserirMensagem(1, QStringLiteral("F"), QStringLiteral("linha\r\n").repeated(8000));
             gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Nome_Sacado = 'ANA 😀' WHERE Cod_Titulo = 2"));
             // Made before the limit: its first run commits it.
             (void)remittance::bancoDasRemessas(gCnnBanco, true);
         },
         "Erro ao gravar o arquivo de remessa na pasta '%1': O arquivo ficou maior do que o limite permitido para ele. A"
         " remessa não foi gerada.",
         remittance::TipoEstacao::Cliente, true, 512 * 1024},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Ambiente local;
        montarFixture();
        const QList<CandidatoRemessa> itens = caso.itens();
        if (caso.preparar)
            caso.preparar();
        const QStringList antes = marcas();
        const QString pasta = local.raiz() + QStringLiteral("/remessas");
        OpcoesRemessa o;
        o.caminho = pasta + QStringLiteral("/r.txt");
        o.codCedente = Cedente;
        o.itens = itens;
        o.estacao = caso.estacao;
        ResultadoRemessa r;
        if (caso.limite != 0) {
            LimiteDeTamanho limite(caso.limite);
            ASSERT_TRUE(limite.posto());
            r = BprGeraRemessaCobranca(gCnnBanco, o);
        } else {
            r = BprGeraRemessaCobranca(gCnnBanco, o);
        }
        EXPECT_FALSE(r.ok);
        QString esperado = QString::fromUtf8(caso.trecho);
        if (esperado.contains(QLatin1String("%1")))
            esperado = esperado.arg(pasta);
        if (caso.inteiro)
            EXPECT_EQ(r.falha, esperado) << r.falha.toStdString();
        else
            EXPECT_TRUE(r.falha.contains(esperado)) << r.falha.toStdString();
        EXPECT_EQ(marcas(), antes);
        EXPECT_EQ(arquivosDaPasta(pasta), QStringList());
        // The row that recorded the file as being written went with it.
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
        EXPECT_TRUE(local.roteiro().textos().isEmpty());
    }
}

TEST_F(ExecucaoRemessa, FalhasAntesDoArquivo)
{
    const QStringList antes = marcas();
    OpcoesRemessa o = opcoes({titulo(1)});
    o.codCedente = QStringLiteral("0009999999999");
    ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.falha.contains(QStringLiteral("não cadastrado"))) << r.falha.toStdString();

    o = opcoes({titulo(1)});
    o.caminho = amb.raiz() + QStringLiteral("/nao_existe/r.txt");
    r = BprGeraRemessaCobranca(gCnnBanco, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.falha.contains(QStringLiteral("Não foi possível criar o arquivo"))) << r.falha.toStdString();
    EXPECT_EQ(marcas(), antes);
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList());
}

TEST_F(ExecucaoRemessa, ArquivoExistenteSubstituido)
{
    QFile velho(pasta() + QStringLiteral("/r.txt"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write(QByteArray(5000, 'x'));
    velho.close();
    // A failed run leaves the old file as it was.
    EXPECT_FALSE(BprGeraRemessaCobranca(gCnnBanco, opcoes({titulo(99)})).ok);
    EXPECT_EQ(lerArquivo(pasta() + QStringLiteral("/r.txt")), QByteArray(5000, 'x'));
    // The user agreed in the save dialog to replace it.
    OpcoesRemessa o = opcoes({titulo(1)});
    o.substituivel = remittance::identidadeDoArquivo(o.caminho);
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(lerArquivo(r.arquivo).size(), 3 * 402);
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QStringLiteral("r.txt")});
}

// A run asked to write under one of the program's own names (the folder's
// id, the lock file of its turn, a temporary name), even with the file
// there agreed to be replaced, is refused before anything is written or
// marked: the folder keeps its id, and later runs go on there.
TEST_F(ExecucaoRemessa, NomeDoProgramaNaoRecebeRemessa)
{
    ASSERT_TRUE(BprGeraRemessaCobranca(gCnnBanco, opcoes({titulo(1)})).ok);
    const std::optional<QString> id = arquivos::lerIdentidadeDaPasta(pasta());
    ASSERT_TRUE(id);
    const QStringList antes = marcas();
    for (const QString &nome : {QStringLiteral(".fxpasta.id"), QStringLiteral(".fxnomes.vez"),
                                QStringLiteral("r.txt.a1B2c3.gravando"), QStringLiteral(".fxpasta.id.a1B2c3.novo")}) {
        SCOPED_TRACE(nome.toStdString());
        OpcoesRemessa o = opcoes({titulo(2)});
        o.caminho = pasta() + QLatin1Char('/') + nome;
        o.substituivel = remittance::identidadeDoArquivo(o.caminho);
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.falha, QStringLiteral("O nome '%1' é de um arquivo que o programa usa nesta pasta: a remessa não foi gerada."
                                          " Escolha outro nome.")
                               .arg(nome));
        EXPECT_EQ(marcas(), antes);
    }
    EXPECT_EQ(arquivos::lerIdentidadeDaPasta(pasta()), id);
    OpcoesRemessa o = opcoes({titulo(2)});
    o.caminho = pasta() + QStringLiteral("/s.txt");
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    EXPECT_TRUE(r.ok) << r.falha.toStdString();
}

TEST_F(ExecucaoRemessa, EstacaoDeAgenciaGravaOTexto)
{
    OpcoesRemessa o = opcoes({titulo(1), baixa(11)});
    o.estacao = remittance::TipoEstacao::Agencia;
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    const QString frase = remittance::fraseTesteAgencia();
    EXPECT_EQ(frase.size(), 247);
    EXPECT_TRUE(frase.endsWith(QStringLiteral("TESTE !ISSO É UM TESTE !")));
    QByteArray esperado;
    for (int i = 0; i < 101; ++i)
        esperado += *Cp1252::codificar(frase) + "\r\n";
    esperado += "\r\n";
    EXPECT_EQ(lerArquivo(r.arquivo), esperado);
    EXPECT_EQ(r.mensagemSucesso, QStringLiteral("Arquivo '%1' gerado com sucesso").arg(r.arquivo));
    const QStringList m = marcas();
    EXPECT_TRUE(m.contains(QStringLiteral("1:15/03/2024:1:15/03/2024 10:00:00")));
    EXPECT_TRUE(m.contains(QStringLiteral("11:0001123456701:00000888:22:B:15/03/2024:15/03/2024 00:00:00:15/03/2024:1")));
    EXPECT_TRUE(m.contains(QStringLiteral("0001123456701:15/03/2024:1:15/03/2024 10:00:00")));
}

// The file carries payers' names, inscriptions and amounts: it gets the
// database's mode (0660) whatever the umask, also when it replaces a file
// that other accounts could read.
TEST_F(ExecucaoRemessa, ArquivoComOModoDoBancoQualquerQueSejaAUmask)
{
    UmaskDoTeste umask(0);
    const QString velho = pasta() + QStringLiteral("/velho.txt");
    QFile existente(velho);
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    ASSERT_EQ(::chmod(QFile::encodeName(velho).constData(), 0644), 0);
    const struct {
        mode_t umask;
        const char *nome;
    } casos[] = {{0, "a.txt"}, {022, "b.txt"}, {077, "c.txt"}, {022, "velho.txt"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        umask.definir(caso.umask);
        OpcoesRemessa o = opcoes({}, QString::fromLatin1(caso.nome));
        o.itens = {titulo(1)};
        // An existing file is one the user agreed to replace.
        o.substituivel = remittance::identidadeDoArquivo(o.caminho);
        // Every run sends the same title again.
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 0 WHERE Cod_Titulo = 1"));
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        const unsigned modo = modoDe(r.arquivo);
        ASSERT_NE(modo, ModoAusente);
        EXPECT_EQ(modo, 0660u);
    }
}

TEST(NomeProposto, ModalidadeNumeroEMomento)
{
    const DataHora momento(*Data::lerDdMmAaaa(u"05/03/2026"), 14, 7, 9);
    EXPECT_EQ(remittance::nomeArquivoProposto(remittance::Modalidade::Cobranca, 3, momento),
              QStringLiteral("COBR400_3_05032026140709.txt"));
    EXPECT_EQ(remittance::nomeArquivoProposto(remittance::Modalidade::Desconto, 12, momento),
              QStringLiteral("DESC400_12_05032026140709.txt"));
}

// Titles the beneficiary prints: the file the run wrote is what printing
// from a remittance file reads, with no refusal.
TEST(LeituraPelaImpressao, ArquivoDoCedenteQueImprimeELidoSemRecusa)
{
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc"), QStringLiteral("datecheck")}));
    const QString cedente = codigoCedenteCompleto(QStringLiteral("0001"), QStringLiteral("1234567"));
    inserirCedente(cedente, QStringLiteral("EMPRESA EXEMPLO LTDA"), QStringLiteral("11222333000181"));
    for (qint64 cod : {1, 2}) {
        inserirTitulo(cod, {{QStringLiteral("Cod_cedente"), cedente},
                            {QStringLiteral("resp_impressao"), QStringLiteral("C")},
                            {QStringLiteral("Nosso_Numero"), QStringLiteral("0000012%1").arg(cod)},
                            {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("0%1").arg(cod)},
                            {QStringLiteral("Valor_Titulo"), 50.0 * double(cod)},
                            {QStringLiteral("Nome_Sacado"), QStringLiteral("PAGADOR %1").arg(cod)}});
        inserirMensagem(cod, QStringLiteral("F"), QStringLiteral("Mensagem da frente"));
    }
    OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/imprimir.txt");
    o.codCedente = cedente;
    o.itens = {titulo(1), titulo(2)};
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();

    const impressao::LeituraRemessa l = impressao::BprMontaEstruturas(gCnnBanco, r.arquivo, {});
    EXPECT_TRUE(amb.roteiro().textos().isEmpty()) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_EQ(l.fim, impressao::FimLeitura::Concluida);
    ASSERT_EQ(l.titulos.size(), 2);
    EXPECT_EQ(l.titulos[0].nossoNumero, QStringLiteral("0000012101"));
    EXPECT_EQ(l.titulos[1].nossoNumero, QStringLiteral("0000012202"));
    EXPECT_EQ(l.total, Dinheiro::deUnidades(15000));
}

} // namespace
} // namespace fx::teste::remessa400

namespace fx::teste::remessa400 {
namespace {

// What a remittance carried (TBREMESSA_ITEM), of the remittance `cod` made
// (TBREMESSA) or taken back by a restore (TBREMESSA_RETOMADA).
struct RemessaDoCaso {
    qint64 cod = 0;
    QString data;
    qint64 numero = 0;
    bool retomada = false;
    // The items it carried: kind, key, nosso número's value.
    QList<std::tuple<QString, qint64, qint64>> itens;
};

// A row marked in "Atenção" recorded as the bank's: it takes the marks of
// the remittance that carried what the bank has (the item its answer is
// paired with, else the latest that carried it; when only a restore marks
// it, the latest the restore took back), or is refused with why, and then
// nothing is written.
TEST(BancoJaTem, FicaEnviadoPelaRemessaQueLevouOQueOBancoTem)
{
    const QString dia13 = QStringLiteral("13/03/2024");
    const QString dia14 = QStringLiteral("14/03/2024");
    const struct Caso {
        const char *nome;
        CandidatoRemessa candidato; // key, kind and nosso número
        QString resposta;           // the answer that marks it (a title's occurrence, a request's Resposta_sem_envio)
        QList<RemessaDoCaso> remessas;
        // The answer kept (code, date), paired with the item of the
        // remittance of this key (0: none).
        std::optional<std::tuple<qint64, QString, qint64>> pareada;
        std::optional<std::pair<QString, qint64>> enviado; // the marks taken; none when refused
        QString recusa;
    } casos[] = {
        {"título: a remessa da entrada pareada com o 02, não a última",
         {remittance::TipoCandidato::Titulo, 1, QStringLiteral("00001234-56")},
         QStringLiteral("02 14/03/2024"),
         {{1, dia14, 1, false, {{"G", 1, 1234}}}, {2, dia14, 2, false, {{"G", 1, 1234}}}},
         std::tuple{qint64(2), dia14, qint64(1)},
         std::pair{dia14, qint64(1)},
         {}},
        {"título: sem par, a última remessa que o levou",
         {remittance::TipoCandidato::Titulo, 1, QStringLiteral("00001234-56")},
         QStringLiteral("06 14/03/2024"),
         {{1, dia14, 1, false, {{"G", 1, 1234}}}, {2, dia14, 2, true, {{"G", 1, 1234}}}},
         std::nullopt,
         std::pair{dia14, qint64(2)},
         {}},
        {"título que só um restore marca: a última remessa que o restore desfez",
         {remittance::TipoCandidato::Titulo, 1, QStringLiteral("00001234-56")},
         QString(),
         {{1, dia13, 5, false, {{"G", 1, 1234}}}, {2, dia14, 3, true, {{"G", 1, 1234}}}, {4, dia14, 9, false, {{"G", 1, 1234}}}},
         std::nullopt,
         std::pair{dia14, qint64(3)},
         {}},
        {"título de um restore cujo número foi dado de novo: o número com que o banco o recebeu",
         {remittance::TipoCandidato::Titulo, 1, QStringLiteral("00001234-56")},
         QString(),
         {{2, dia14, 1, true, {{"G", 1, 1234}}}, {3, dia14, 1, false, {{"G", 2, 2}}}},
         std::nullopt,
         std::pair{dia14, qint64(1)},
         {}},
        {"título pago sem registro, que nenhuma remessa levou",
         {remittance::TipoCandidato::Titulo, 1, QStringLiteral("00001234-56")},
         QStringLiteral("06 14/03/2024"),
         {{1, dia14, 1, false, {{"G", 2, 2}}}},
         std::nullopt,
         std::nullopt,
         QStringLiteral("00001234-56 (título): nenhuma remessa o levou, e por nenhuma o banco pode tê-lo recebido")},
        {"pedido: a remessa do item pareado com a resposta, não a última",
         {remittance::TipoCandidato::Baixa, 11, QStringLiteral("00000888-22")},
         QStringLiteral("10 14/03/2024"),
         {{1, dia14, 1, false, {{"B", 11, 888}}}, {2, dia14, 2, false, {{"B", 11, 888}}}},
         std::tuple{qint64(10), dia14, qint64(1)},
         std::pair{dia14, qint64(1)},
         {}},
        {"pedido levado só como outro tipo de pedido",
         {remittance::TipoCandidato::Baixa, 11, QStringLiteral("00000888-22")},
         QStringLiteral("10 14/03/2024"),
         {{1, dia14, 1, false, {{"A", 11, 888}}}},
         std::nullopt,
         std::nullopt,
         QStringLiteral("00000888-22 (baixa): nenhuma remessa o levou, e por nenhuma o banco pode tê-lo recebido")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Ambiente local;
        montarFixture();
        const bool titulo = caso.candidato.tipo == remittance::TipoCandidato::Titulo;
        if (titulo)
            gCnnBanco.executar(
                QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, data_ocorrencia = ? WHERE Cod_Titulo = ?"),
                {caso.resposta.section(u' ', 0, 0).toLongLong(), caso.resposta.section(u' ', 1), caso.candidato.chave});
        else
            gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET Resposta_sem_envio = ? WHERE cod_alteracao = ?"),
                               {caso.resposta, caso.candidato.chave});
        for (const RemessaDoCaso &r : caso.remessas) {
            gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                              " VALUES (?, ?, ?, ?)")
                                   .arg(r.retomada ? QStringLiteral("TBREMESSA_RETOMADA") : QStringLiteral("TBREMESSA")),
                               {r.cod, Cedente, r.data, r.numero});
            for (const auto &[tipo, item, nosso] : r.itens)
                gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                                  " Nosso_Numero, data_remessa, num_remessa) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                   {r.cod, tipo, item, Cedente, nosso, r.data, r.numero});
        }
        const qint64 nosso = caso.candidato.nossoNumero.left(8).toLongLong();
        if (caso.pareada) {
            const auto &[codigo, data, remessa] = *caso.pareada;
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                              " data_ocorrencia, Ultima_remessa, Remessa_par, Tipo_par, Item_par)"
                                              " VALUES (?, ?, ?, ?, 9, ?, ?, ?)"),
                               {Cedente, nosso, codigo, data, remessa, titulo ? QStringLiteral("G") : QStringLiteral("B"),
                                caso.candidato.chave});
        }
        // The row as the list shows it.
        const QList<ItemOcorrencia> descricoes = listarOcorrencias(gCnnBanco);
        remittance::CandidatoRemessa c = caso.candidato;
        remittance::MarcaAtencao marca{caso.resposta, {}};
        for (const RemessaDoCaso &r : caso.remessas)
            for (const auto &[tipo, item, n] : r.itens)
                if (r.retomada && n == nosso && item == c.chave)
                    marca.retomadas << remittance::RemessaRetomada{r.cod, r.data, r.numero, QString()};
        c.atencao = remittance::textoAtencao(c.tipo, marca, descricoes);
        c.marca = marca;
        ASSERT_FALSE(c.atencao.isEmpty());
        const QString carimbo =
            gCnnBanco
                .valorUnico(titulo ? QStringLiteral("SELECT Ult_atualizacao FROM TBTITULO WHERE Cod_Titulo = ?")
                                   : QStringLiteral("SELECT ult_atualizacao FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"),
                            {c.chave})
                .toString();
        const QStringList antes = marcas();
        const qint64 proximoLog =
            gCnnBanco.valorUnico(QStringLiteral("SELECT max(cod_alteracao) + 1 FROM TBALTERACAO_TITULO")).toLongLong();

        const remittance::ResultadoBancoJaTem r = remittance::registrarQueOBancoTem(gCnnBanco, Cedente, {{c, carimbo}},
                                                                                    descricoes);
        if (!caso.enviado) {
            EXPECT_TRUE(r.registrados.isEmpty());
            ASSERT_EQ(r.recusados.size(), 1);
            EXPECT_EQ(remittance::nomeDoCandidato(r.recusados.first().candidato) + QStringLiteral(": ")
                          + r.recusados.first().motivo,
                      caso.recusa);
            EXPECT_EQ(marcas(), antes);
            continue;
        }
        EXPECT_TRUE(r.recusados.isEmpty());
        ASSERT_EQ(r.registrados.size(), 1);
        EXPECT_EQ(r.registrados.first().data, caso.enviado->first);
        EXPECT_EQ(r.registrados.first().numero, caso.enviado->second);
        if (titulo) {
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || ':' || numero_registro || ':' ||"
                                                          " (Ult_atualizacao <> ?) FROM TBTITULO WHERE Cod_Titulo = ?"),
                                           {carimbo, c.chave}),
                      QVariant(QStringLiteral("%1:%2:1").arg(caso.enviado->first).arg(caso.enviado->second)));
            EXPECT_EQ(
                gCnnBanco.valorUnico(QStringLiteral("SELECT cod_alteracao || ':' || cod_cedente || ':' || nosso_numero"
                                                    " || ':' || nc_nosso_numero || ':' || data_remessa || ':' || num_remessa"
                                                    " FROM TBALTERACAO_TITULO WHERE situacao_titulo = 'G'")),
                QVariant(QStringLiteral("%1:%2:1234:56:%3:%4")
                             .arg(proximoLog)
                             .arg(Cedente, caso.enviado->first)
                             .arg(caso.enviado->second)));
        } else {
            EXPECT_EQ(
                gCnnBanco.valorUnico(QStringLiteral("SELECT data_remessa || ':' || num_remessa || ':' || Resposta_sem_envio"
                                                    " || ':' || (ult_atualizacao <> ?) FROM TBALTERACAO_TITULO"
                                                    " WHERE cod_alteracao = ?"),
                                     {carimbo, c.chave}),
                QVariant(QStringLiteral("%1:%2:%3:1").arg(caso.enviado->first).arg(caso.enviado->second).arg(caso.resposta)));
        }
    }
}

// Rows sent on the user's word that remittances a restore took back carried
// too: remittance 1 of 14/03/2024 (F1.txt) carried titles 1 and 2, and
// remittance 2, whose file's name is not known, title 3 and write-off
// request 11. The result begins with what to do with the two files, then
// tells that the file was made and names the rows. Where the run carries
// only such rows, it is not to be transmitted once the earlier file was,
// and nothing is to be generated again without them, which would leave
// nothing. No line after the first sends the user to transmit the file
// whatever the earlier one came to.
TEST(LevadosAntes, OResultadoComecaPeloQueFazerComOsDoisArquivos)
{
    const QString f1 = QStringLiteral("levado também na remessa 1 de 14/03/2024 (arquivo 'F1.txt')");
    const QString r2 = QStringLiteral("levado também na remessa 2 de 14/03/2024");
    const QString acaoDeTodosDeF1 = QStringLiteral(
        "Transmita ao banco só um dos dois arquivos, este ou o arquivo 'F1.txt', que também levou tudo o que esta remessa"
        " leva: se o arquivo 'F1.txt' já foi transmitido, não transmita este e desfaça esta remessa; se não foi, não o"
        " transmita mais.");
    const struct {
        const char *nome;
        // The rows ticked, listed once the titles and requests are there.
        std::function<QList<CandidatoRemessa>()> itens;
        QString acao;
        QStringList levados; // the rows named after the file
    } casos[] = {
        {"só itens de uma remessa desfeita",
         [] {
             return QList{aceito(titulo(1)), aceito(titulo(2))};
         },
         acaoDeTodosDeF1,
         {"00001234-56 (título): " + f1, "00000002-00 (título): " + f1}},
        {"só um item, de uma remessa desfeita",
         [] { return QList{aceito(titulo(2))}; },
         acaoDeTodosDeF1,
         {"00000002-00 (título): " + f1}},
        {"um item de uma remessa desfeita, com outro",
         [] {
             return QList{aceito(titulo(1)), alteracao(10)};
         },
         QStringLiteral("Transmita ao banco só um dos dois arquivos, este ou o arquivo 'F1.txt', que também levou um item"
                        " desta remessa: se o arquivo 'F1.txt' já foi transmitido, não transmita este, mas desfaça esta"
                        " remessa e gere-a de novo sem esse item; se não foi, não o transmita mais."),
         {"00001234-56 (título): " + f1}},
        {"só itens de uma remessa desfeita cujo arquivo não se sabe",
         [] {
             return QList{aceito(titulo(3)), aceito(baixa(11))};
         },
         QStringLiteral("Transmita ao banco só um dos dois arquivos, este ou o arquivo da remessa 2 de 14/03/2024, que"
                        " também levou tudo o que esta remessa leva: se o arquivo da remessa 2 de 14/03/2024 já foi"
                        " transmitido, não transmita este e desfaça esta remessa; se não foi, não o transmita mais."),
         {"00000003-00 (título): " + r2, "00000888-22 (baixa): " + r2}},
        {"só itens de duas remessas desfeitas",
         [] {
             return QList{aceito(titulo(1)), aceito(titulo(3))};
         },
         QStringLiteral("Transmita ao banco só um arquivo de cada item, este ou o da remessa desfeita por um restore que"
                        " também o levou (essas remessas levaram tudo o que esta leva): se o arquivo de uma delas já foi"
                        " transmitido, não transmita este e desfaça esta remessa; se nenhum foi, não os transmita mais."),
         {"00001234-56 (título): " + f1, "00000003-00 (título): " + r2}},
        {"itens de duas remessas desfeitas, com outro",
         [] {
             return QList{aceito(titulo(2)), alteracao(10), aceito(baixa(11))};
         },
         QStringLiteral("Transmita ao banco só um arquivo de cada item que remessas desfeitas por um restore também"
                        " levaram, este ou o de uma delas: se o arquivo de uma delas já foi transmitido, não transmita"
                        " este, mas desfaça esta remessa e gere-a de novo sem esses itens; se nenhum foi, não os transmita"
                        " mais."),
         {"00000002-00 (título): " + f1, "00000888-22 (baixa): " + r2}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Ambiente amb;
        montarFixture();
        const auto retomada = [](qint64 cod, qint64 numero, const QString &arquivo,
                                 const QList<std::tuple<QString, qint64, qint64>> &itens) {
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa,"
                                              " num_remessa, Nome_arquivo) VALUES (?, ?, '14/03/2024', ?, ?)"),
                               {cod, Cedente, numero, arquivo});
            for (const auto &[tipo, item, nosso] : itens)
                gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                                  " Nosso_Numero, data_remessa, num_remessa) VALUES (?, ?, ?, ?, ?,"
                                                  " '14/03/2024', ?)"),
                                   {cod, tipo, item, Cedente, nosso, numero});
        };
        retomada(1, 1, QStringLiteral("F1.txt"), {{"G", 1, 1234}, {"G", 2, 2}});
        retomada(2, 2, QString(), {{"G", 3, 3}, {"B", 11, 888}});
        OpcoesRemessa o;
        o.caminho = amb.raiz() + QStringLiteral("/remessas/r.txt");
        o.codCedente = Cedente;
        o.itens = caso.itens();
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        ASSERT_TRUE(r.pronto);
        const bool um = caso.levados.size() == 1;
        EXPECT_EQ(r.mensagemSucesso,
                  QStringLiteral("%1\r\n\r\nArquivo '%2' gerado com sucesso.\r\n\r\n%3, como pedido, %4 que uma remessa"
                                 " desfeita por um restore também levou:\r\n%5")
                      .arg(caso.acao, QDir::toNativeSeparators(o.caminho),
                           um ? QStringLiteral("Foi nesta remessa") : QStringLiteral("Foram nesta remessa"),
                           um ? QStringLiteral("um item") : QStringLiteral("%1 itens").arg(caso.levados.size()),
                           caso.levados.join(QStringLiteral("\r\n"))));
        EXPECT_FALSE(r.mensagemSucesso.contains(QStringLiteral("Lorvex"))) << r.mensagemSucesso.toStdString();
        EXPECT_EQ(r.titulos + r.alteracoes + r.baixas, o.itens.size());
    }
}

} // namespace
} // namespace fx::teste::remessa400
