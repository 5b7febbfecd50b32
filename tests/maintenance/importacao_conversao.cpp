// The conversion of the previous version's payers from its dBase table: the
// rows converted with their inscriptions, the rows left out and logged with
// their reason, the empty table, the files refused before anything is
// written, the folder tried again at the user's word, and the hidden
// command of the main window.

#include "maintenance/conversao.h"
#include "maintenance/conversao_dbf.h"

#include "core/arquivos/cp1252.h"
#include "core/arquivos/log.h"
#include "core/erro.h"
#include "registers/sacado_relaciona.h"
#include "tests/maintenance/importacao_apoio.h"
#include "tests/support/vigia.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <shapefil.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

using namespace importacaoapoio;
using fx::maintenance::InscricaoConvertida;

// One field of a test table. A 'N' field is written as FTDouble with no decimals, and any other
// type as FTString.
struct CampoDbf {
    const char *nome;
    char tipo; // 'C' or 'N'
    int largura;
};

// One record of a test table. An empty optional is written as a NULL attribute, and excluido sets
// the dBase deletion mark.
struct RegistroDbf {
    QList<std::optional<QString>> valores; // nullopt: an empty field
    bool excluido = false;
};

// The seven fields the conversion reads. The inscription is numeric, 14 wide, so a number loses
// any leading zeros it was written with.
const QList<CampoDbf> CamposSacados = {{"S_CPFCGC", 'N', 14}, {"S_NOMSAC", 'C', 40}, {"S_ENDSAC", 'C', 40}, {"S_CIDSAC", 'C', 20},
                                       {"S_CODCEP", 'C', 8},  {"S_UFSAC", 'C', 2},   {"S_FONE", 'C', 12}};

// A dBase table written by shapelib's writer; returns the file's path.
QString gravarDbf(const QString &caminho, const QList<CampoDbf> &campos, const QList<RegistroDbf> &registros)
{
    // The path is passed in the file system's encoding. On failure the test is marked and the path
    // is still returned.
    DBFHandle h = DBFCreate(QFile::encodeName(caminho).constData());
    if (!h) {
        ADD_FAILURE() << "DBFCreate " << caminho.toStdString();
        return caminho;
    }
    for (const CampoDbf &c : campos)
        EXPECT_GE(DBFAddField(h, c.nome, c.tipo == 'N' ? FTDouble : FTString, c.largura, 0), 0);
    for (int i = 0; i < registros.size(); ++i) {
        const RegistroDbf &r = registros.at(i);
        // A record with more values than fields would write past the last field, so writing stops
        // here.
        if (r.valores.size() > campos.size()) {
            ADD_FAILURE() << "registro com mais valores do que campos";
            break;
        }
        for (int j = 0; j < r.valores.size(); ++j) {
            const std::optional<QString> &v = r.valores.at(j);
            if (!v)
                DBFWriteNULLAttribute(h, i, j);
            else if (campos.at(j).tipo == 'N')
                DBFWriteDoubleAttribute(h, i, j, v->toDouble());
            else
                DBFWriteStringAttribute(h, i, j, fx::Cp1252::codificar(*v).value_or(QByteArray()).constData());
        }
        if (r.excluido)
            DBFMarkRecordDeleted(h, i, 1);
    }
    DBFClose(h);
    return caminho;
}

// A payer record with fixed address, city, CEP, UF and phone. Only the inscription, the name and
// the deletion mark vary.
RegistroDbf sacado(std::optional<QString> inscricao, const QString &nome, bool excluido = false)
{
    return {{std::move(inscricao), nome, QStringLiteral("RUA A, 10"), QStringLiteral("SÃO PAULO"), QStringLiteral("01310100"),
             QStringLiteral("SP"), QStringLiteral("11 5555-0000")},
            excluido};
}

// rowid order keeps the existing payer first, then the converted ones in the table's order.
const QString SelecaoSacados = QStringLiteral(
    "SELECT Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado, Cidade_sacado, CEP_sacado, "
    "UF_sacado, Ult_atualizacao, cod_grupo_sacado FROM TBSACADO ORDER BY rowid");

// The expected row of a converted payer. It has the fixed data of `sacado`, the update time these
// tests expect, and group "0".
QStringList linhaSacado(const QString &inscricao, const QString &tipo, const QString &nome,
                        const QString &endereco = QStringLiteral("RUA A, 10"))
{
    return {inscricao,
            tipo,
            nome,
            endereco,
            QStringLiteral("SÃO PAULO"),
            QStringLiteral("01310100"),
            QStringLiteral("SP"),
            QStringLiteral("15/03/2024 10:00:00"),
            QStringLiteral("0")};
}

// Each test gets an "antigo" folder for the old table, and a register that already holds the payer
// with CNPJ 11222333000181.
class Conversao : public Teste {
protected:
    void SetUp() override
    {
        Teste::SetUp();
        pasta = amb.raiz() + QStringLiteral("/antigo");
        ASSERT_TRUE(QDir().mkpath(pasta));
        // A payer the register already has.
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, "
                                              "Nome_sacado, Ult_atualizacao) VALUES ('11222333000181', 'J', "
                                              "'EMPRESA EXISTENTE', '01/03/2024 09:00:00')"));
    }

    // The lowercase name; one test uses an uppercase name to show the lookup ignores case.
    QString tabela() const { return pasta + QStringLiteral("/fxpayers.dbf"); }

    // The item is hidden and disabled in the menu: the command is run as
    // the main window runs it when the item is chosen.
    void converterPeloMenu()
    {
        // The scripted folder dialog will return `pasta` when the command asks for a folder.
        amb.roteiro().arquivo(pasta);
        principal->executar(QStringLiteral("MnuApropSac"));
    }

    // The log's raw bytes, or nothing when no log file exists, so an empty result means nothing
    // was logged.
    QByteArray log() const
    {
        QFile f(fx::arquivoLog());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString pasta;
};

// The size of the number chooses the type. Up to 11 digits is a CPF ("F"), padded to 11; 12 to 14
// digits is a CNPJ ("J"), padded to 14. A number counts by its value, so 00000000000123 is 123, a
// CPF. A text counts by its digits, masks dropped, so "00012345678901" stays a CNPJ. Fractions,
// negatives, letters and more than 14 digits are refused, while blank or empty gives an empty
// inscription with no refusal.
TEST(InscricaoConvertida, TipoEDigitosPeloTamanho)
{
    const struct {
        const char *valor;
        bool numerico;
        const char *inscricao;
        const char *tipo;
        bool recusada;
    } casos[] = {
        {"52998224725", true, "52998224725", "F", false},
        {"1234567000195", true, "01234567000195", "J", false},
        {"123", true, "00000000123", "F", false},
        {"00000000000123", true, "00000000123", "F", false}, // a number's value counts, not its zeros
        {"12345678901.000", true, "12345678901", "F", false},
        {"12345678901.5", true, "", "", true},
        {"-5", true, "", "", true},
        {"", true, "", "", false},
        {"000123", false, "00000000123", "F", false},
        {"00012345678901", false, "00012345678901", "J", false}, // a text's characters count
        {"529.982.247-25", false, "52998224725", "F", false},
        {"12.345.678/0001-95", false, "12345678000195", "J", false},
        {"   ", false, "", "", false},
        {"ABC", false, "", "", true},
        {"123456789012345", false, "", "", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        const InscricaoConvertida r = fx::maintenance::converterInscricao(QString::fromLatin1(c.valor), c.numerico);
        EXPECT_EQ(r.inscricao, QString::fromLatin1(c.inscricao));
        EXPECT_EQ(r.tipo, QString::fromLatin1(c.tipo));
        EXPECT_EQ(!r.recusa.isEmpty(), c.recusada) << r.recusa.toStdString();
    }
}

// Seven records end as four new rows. The deleted record is skipped and isn't counted. The one
// without an inscription is kept empty. The existing CNPJ and the 36-character name (over 35) are
// refused and logged, hence "2 Sacados".
TEST_F(Conversao, PagadoresConvertidosEOsRecusadosNoLogComOMotivo)
{
    gravarDbf(tabela(), CamposSacados,
              {sacado(QStringLiteral("52998224725"), QStringLiteral("MARIA DA SILVA")),
               sacado(QStringLiteral("1234567000195"), QStringLiteral("EMPRESA ZERO LTDA")),
               sacado(QStringLiteral("11144477735"), QStringLiteral("JOSE D'AVILA")),
               sacado(QStringLiteral("39053344705"), QStringLiteral("APAGADO"), true),
               sacado(std::nullopt, QStringLiteral("SEM INSCRICAO")),
               sacado(QStringLiteral("11222333000181"), QStringLiteral("EMPRESA EXISTENTE")),
               sacado(QStringLiteral("12345678909"), QString(36, u'N'))});
    amb.roteiro().responder(Resposta::Ok);
    converterPeloMenu();

    // The folder was chosen in a folder dialog.
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    EXPECT_EQ(amb.roteiro().dialogosMostrados().first().tipo, fx::plataforma::TipoDialogo::Pasta);

    const QList<QStringList> sacados = linhas(SelecaoSacados);
    ASSERT_EQ(sacados.size(), 5);
    // mid(1) leaves out the payer the fixture inserted.
    EXPECT_EQ(sacados.mid(1),
              (QList<QStringList>{linhaSacado("52998224725", "F", "MARIA DA SILVA"),
                                  linhaSacado("01234567000195", "J", "EMPRESA ZERO LTDA"),
                                  linhaSacado("11144477735", "F", "JOSE D'AVILA"), linhaSacado("", "", "SEM INSCRICAO")}));

    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("O sistema não conseguiu importar os dados para 2 Sacados pois encontrou problemas em seus "
                             "dados ou eles já existiam na base atual. (para mais detalhes verifique o arquivo "
                             "fxmain.log)\n\nOs demais Sacados foram importados com sucesso."));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);

    // Each log entry is the message padded to 120 characters, then the fixed time and CR LF,
    // encoded in CP1252.
    const QString fim = QStringLiteral(" - 15/03/2024 10:00:00\r\n");
    const QString esperado =
        QStringLiteral("Erro ao importar - Sacado já existe no sistema - CNPJ/CPF: 11222333000181 - EMPRESA EXISTENTE")
            .leftJustified(120)
        + fim
        + (QStringLiteral("Erro ao importar - Nome com mais de 35 caracteres - CNPJ/CPF: 12345678909 - ") + QString(36, u'N'))
              .leftJustified(120)
        + fim;
    EXPECT_EQ(log(), fx::Cp1252::codificar(esperado).value());

    EXPECT_TRUE(fx::gbImportacaoConcluida);
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
}

// The inscription sits in an 18-character text field, so masks survive into the data. The table
// found is FXPAYERS.Dbf, in mixed case. Direct calls get their boxes back in `mensagens`.
TEST_F(Conversao, InscricaoEmCampoDeTextoComMascaraEArquivoEmMaiusculas)
{
    const QList<CampoDbf> campos = {{"S_CPFCGC", 'C', 18}, {"S_NOMSAC", 'C', 40}, {"S_ENDSAC", 'C', 40}, {"S_CIDSAC", 'C', 20},
                                    {"S_CODCEP", 'C', 8},  {"S_UFSAC", 'C', 2},   {"S_FONE", 'C', 12}};
    gravarDbf(pasta + QStringLiteral("/FXPAYERS.dbf"), campos,
              {sacado(QStringLiteral("529.982.247-25"), QStringLiteral("CPF COM MASCARA")),
               sacado(QStringLiteral("12.345.678/0001-95"), QStringLiteral("CNPJ COM MASCARA")),
               sacado(QStringLiteral("ABC"), QStringLiteral("LETRAS")),
               sacado(QStringLiteral("123456789012345"), QStringLiteral("LONGO DEMAIS"))});
    ASSERT_TRUE(QFile::rename(pasta + QStringLiteral("/FXPAYERS.dbf"), pasta + QStringLiteral("/FXPAYERS.Dbf")));
    fx::maintenance::ProgressoNulo progresso;
    const auto r = fx::maintenance::BprConverteSacados(fx::gCnnBanco, pasta, progresso);
    // `convertido` is true even though two records were refused: refusals are reported, not fatal.
    EXPECT_TRUE(r.convertido);

    EXPECT_EQ(linhas(SelecaoSacados).mid(1), (QList<QStringList>{linhaSacado("52998224725", "F", "CPF COM MASCARA"),
                                                                 linhaSacado("12345678000195", "J", "CNPJ COM MASCARA")}));
    const QString textoLog = fx::Cp1252::decodificar(log());
    EXPECT_TRUE(textoLog.contains(QStringLiteral("Erro ao importar - Inscrição \"ABC\" não é um número de CPF ou CNPJ - "
                                                 "CNPJ/CPF: ABC - LETRAS")))
        << textoLog.toStdString();
    EXPECT_TRUE(textoLog.contains(QStringLiteral("Erro ao importar - Inscrição \"123456789012345\" com mais de 14 dígitos")))
        << textoLog.toStdString();
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens.last().texto,
              QStringLiteral("O sistema não conseguiu importar os dados para 2 Sacados pois encontrou problemas em seus "
                             "dados ou eles já existiam na base atual. (para mais detalhes verifique o arquivo "
                             "fxmain.log)\n\nOs demais Sacados foram importados com sucesso."));
    EXPECT_EQ(r.mensagens.last().icone, Icone::Critico);
}

// The open list showed the one existing payer before and shows three after, so the command
// refreshed it.
TEST_F(Conversao, TodosConvertidosDizSucessoEAListaAbertaMostraOsNovos)
{
    // The payer list is open: the command refreshes it.
    auto *lista = registro.obter<fx::registers::FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
    ASSERT_NE(lista, nullptr);
    lista->CmdPesquisa_Click();
    ASSERT_EQ(lista->lvwRelaciona->quantidade(), 1);

    gravarDbf(tabela(), CamposSacados,
              {sacado(QStringLiteral("52998224725"), QStringLiteral("MARIA DA SILVA")),
               sacado(QStringLiteral("11144477735"), QStringLiteral("JOSE D'AVILA"))});
    amb.roteiro().responder(Resposta::Ok);
    converterPeloMenu();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Dados dos Sacados importados com sucesso")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_EQ(linhas(SelecaoSacados).size(), 3);
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 3);
    // With no refusal nothing is written to the log.
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
}

// A table with no records and a table with only deleted ones both count as having no data.
TEST_F(Conversao, TabelaVaziaNaoContemDadosENadaMuda)
{
    const struct {
        const char *caso;
        QList<RegistroDbf> registros;
    } casos[] = {
        {"sem registros", {}},
        {"só registros excluídos",
         {sacado(QStringLiteral("52998224725"), QStringLiteral("APAGADO"), true),
          sacado(QStringLiteral("11144477735"), QStringLiteral("APAGADO TAMBEM"), true)}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        // Reset so that the check below proves this pass set the flag.
        fx::gbImportacaoConcluida = false;
        // Each case writes its table from a fresh file.
        QFile::remove(tabela());
        gravarDbf(tabela(), CamposSacados, c.registros);
        const QList<QStringList> antes = linhas(SelecaoSacados);
        amb.roteiro().responder(Resposta::Ok);
        converterPeloMenu();

        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto,
                  QStringLiteral("O arquivo fxpayers indicado para a conversão de sacados não contém dados. Verifique "
                                 "se é o arquivo correto."));
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_EQ(linhas(SelecaoSacados), antes);
        EXPECT_TRUE(fx::gbImportacaoConcluida);
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        EXPECT_TRUE(log().isEmpty());
    }
}

TEST_F(Conversao, ArquivoCortadoOuCabecalhoMentirosoRecusadoSemGravarNada)
{
    gravarDbf(tabela(), CamposSacados,
              {sacado(QStringLiteral("52998224725"), QStringLiteral("MARIA DA SILVA")),
               sacado(QStringLiteral("11144477735"), QStringLiteral("JOSE D'AVILA"))});
    QFile f(tabela());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    f.close();
    // A dBase file written by shapelib ends in 0x1A, which the cut cases rely on.
    ASSERT_EQ(quint8(bom.back()), 0x1A);
    // The header length is stored little-endian in bytes 8 and 9.
    const int cabecalho = quint8(bom[8]) | quint8(bom[9]) << 8;

    // Adds `delta` to one byte of a good copy, so each case breaks one header value.
    const auto alterado = [&](int posicao, int delta) {
        QByteArray b = bom;
        b[posicao] = char(quint8(b[posicao]) + delta);
        return b;
    };
    QByteArray semTerminador = bom;
    // The byte just before the records ends the field list; a blank there leaves the list
    // unterminated.
    semTerminador[cabecalho - 1] = ' ';

    const struct {
        const char *caso;
        QByteArray conteudo;
        const char *causa;
    } casos[] = {
        {"cortado no meio de um registro", bom.left(bom.size() - 20), "o cabeçalho anuncia 2 registros"},
        {"cortado no cabeçalho", bom.left(40), "menos do que um cabeçalho"},
        {"anuncia mais registros do que tem", alterado(4, 1), "o cabeçalho anuncia 3 registros"},
        {"anuncia menos registros do que tem", alterado(4, -1), "o cabeçalho anuncia 1 registros"},
        {"comprimento de registro errado", alterado(10, 1), "os campos somam"},
        {"cabeçalho maior que o arquivo", alterado(9, 8), "o cabeçalho anuncia"},
        {"lista de campos sem terminador", semTerminador, "não termina"},
        {"não é uma tabela dBase", QByteArray(100, 'x'), "não é de uma tabela dBase"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        QFile g(tabela());
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(c.conteudo);
        g.close();
        const QList<QStringList> antes = linhas(SelecaoSacados);
        amb.roteiro().responder(Resposta::Ok);
        converterPeloMenu();

        EXPECT_EQ(linhas(SelecaoSacados), antes);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        const QString texto = amb.roteiro().ultima().texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro ao converter os sacados da tabela fxpayers.\n\nO arquivo ")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.causa))) << texto.toStdString();
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        // The file is refused before any row is read, so nothing is logged.
        EXPECT_TRUE(log().isEmpty());
    }
}

TEST_F(Conversao, TabelaGrandeDemaisRecusadaSemSerLida)
{
    QFile f(tabela());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte over TamanhoMaximo. The box shows 1,073,741,825 against a limit of 1,073,741,824.
    ASSERT_TRUE(f.resize(fx::maintenance::TabelaDbase::TamanhoMaximo + 1)); // sparse: nothing written to disk
    f.close();
    amb.roteiro().responder(Resposta::Ok);
    converterPeloMenu();

    EXPECT_EQ(linhas(SelecaoSacados).size(), 1);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    const QString texto = amb.roteiro().ultima().texto;
    EXPECT_EQ(texto, QStringLiteral("Erro ao converter os sacados da tabela fxpayers.\n\nNão foi possível abrir o arquivo "
                                    "%1.\n\nO arquivo é grande demais: tem 1.073.741.825 bytes, e o limite é de "
                                    "1.073.741.824 bytes.")
                         .arg(tabela()));
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
}

// The fixture's folder starts empty, so the first run finds no table.
TEST_F(Conversao, TabelaSemUmCampoOuPastaSemTabelaRecusadas)
{
    amb.roteiro().responder(Resposta::Ok);
    converterPeloMenu();
    EXPECT_TRUE(amb.roteiro().ultima().texto.contains(QStringLiteral("não tem a tabela fxpayers")))
        << amb.roteiro().ultima().texto.toStdString();

    // Five fields leave out both S_UFSAC and S_FONE; the box names S_UFSAC.
    gravarDbf(tabela(), CamposSacados.mid(0, 5),
              {{{QStringLiteral("52998224725"), QStringLiteral("MARIA"), QStringLiteral("RUA"), QStringLiteral("CIDADE"),
                 QStringLiteral("01310100")}}});
    amb.roteiro().responder(Resposta::Ok);
    converterPeloMenu();
    EXPECT_TRUE(amb.roteiro().ultima().texto.endsWith(QStringLiteral("não tem o campo S_UFSAC.")))
        << amb.roteiro().ultima().texto.toStdString();
    EXPECT_EQ(linhas(SelecaoSacados).size(), 1);
}

// The old table is looked up among the folder's files: a FIFO or a folder
// of its name is no table, and the conversion neither waits on the FIFO
// nor reads anything.
TEST_F(Conversao, FifoOuPastaComONomeDaTabelaNaoSaoTabela)
{
    const struct {
        const char *caso;
        std::function<bool(const QString &)> criar;
    } casos[] = {
        {"FIFO sem quem escreva", [](const QString &c) { return ::mkfifo(QFile::encodeName(c).constData(), 0600) == 0; }},
        {"pasta", [](const QString &c) { return QDir().mkpath(c); }},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A new folder for each case, so the first case's FIFO doesn't stay behind for the second.
        pasta = amb.raiz() + QStringLiteral("/antigo%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_TRUE(c.criar(pasta + QStringLiteral("/FXPAYERS.DBF")));
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        {
            fx::teste::Vigia vigia(c.caso);
            converterPeloMenu();
        }
        EXPECT_EQ(amb.roteiro().textos(),
                  QStringList{QStringLiteral("Erro ao converter os sacados da tabela fxpayers.\n\nA pasta %1 não tem a tabela "
                                             "fxpayers (fxpayers.dbf).")
                                  .arg(pasta)});
        EXPECT_EQ(linhas(SelecaoSacados).size(), 1);
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    }
}

// Direct calls ask through the callback. Returning false gives up without a message, and true
// tries once more. The second failure throws fx::Erro without asking again.
TEST_F(Conversao, PastaInacessivelTentadaDeNovoUmaVezComCancelar)
{
    const QString ausente = amb.raiz() + QStringLiteral("/nao_existe");
    fx::maintenance::ProgressoNulo progresso;

    // The question is the screen's: the engine asks through its callback,
    // with the cause, and Cancel gives up without a box of its own.
    QStringList perguntas;
    const auto r = fx::maintenance::BprConverteSacados(fx::gCnnBanco, ausente, progresso, [&perguntas](const QString &causa) {
        perguntas << causa;
        return false;
    });
    EXPECT_FALSE(r.convertido);
    EXPECT_TRUE(r.mensagens.isEmpty());
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas.first().contains(ausente));

    // OK tries once more; a second failure ends the conversion.
    perguntas.clear();
    EXPECT_THROW(fx::maintenance::BprConverteSacados(fx::gCnnBanco, ausente, progresso,
                                                     [&perguntas](const QString &causa) {
                                                         perguntas << causa;
                                                         return true;
                                                     }),
                 fx::Erro);
    EXPECT_EQ(perguntas.size(), 1);
}

// Through the menu the folder that fails is offered once more in a box with
// OK and Cancel; Cancel ends the command without another box.
TEST_F(Conversao, PastaInacessivelPeloMenuPerguntaComOkECancelar)
{
    // The folder doesn't exist, and Cancel is the scripted answer to the question.
    pasta = amb.raiz() + QStringLiteral("/nao_existe");
    amb.roteiro().responder(Resposta::Cancelar);
    converterPeloMenu();
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().botoes, fx::plataforma::Botoes::OkCancelar);
    // The question carries no icon, unlike the failure boxes.
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Nenhum);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Erro de acesso a caminho/arquivo: ") + pasta);
    EXPECT_TRUE(fx::gbImportacaoConcluida);
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
}

// The command stays hidden and disabled, yet registered, so `executar` still reaches it. The other
// two import commands are enabled.
TEST_F(Conversao, ComandoDoMenuContinuaOcultoEDesabilitado)
{
    QAction *item = principal->acao(QStringLiteral("MnuApropSac"));
    ASSERT_NE(item, nullptr);
    principal->atualizarComandos();
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(registro.comandoRegistrado(QStringLiteral("MnuApropSac")));
    EXPECT_TRUE(principal->acao(QStringLiteral("MnuCargaCEP"))->isEnabled());
    EXPECT_TRUE(principal->acao(QStringLiteral("MnuApropCADBAN"))->isEnabled());

    // A cancelled folder dialog does nothing.
    amb.roteiro().arquivo(std::nullopt);
    principal->executar(QStringLiteral("MnuApropSac"));
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
}

} // namespace
