// Reading back a file of the remittance run to create new titles from it:
// every line kept as a 400-column record whatever its line ends, the count,
// modality and printing party read from the records; each refusal with its
// box and nothing written; an empty file changes nothing.

#include "tests/titles/reuse/reuso_apoio.h"

#include "titles/reuse/leiturareuso.h"

namespace fx::teste::reuso {
namespace {

using plataforma::Icone;
using titles::reuso::FimLeituraReuso;
using titles::reuso::LeituraReuso;
using titles::reuso::lerRemessaReuso;

// Tests for reading back a remittance file before new titles are made from it. Each test builds a
// file with gerar, gravarLinhas or gravarBytes, passes it through lerRemessaReuso by way of the
// fixture's ler, and checks the LeituraReuso it gets: the end reached, the boxes raised, the
// header and records kept, and the counts and letters read from them. ler also compares every
// table before and after each read, so each case checks that nothing is written. textos flattens
// the boxes to their texts, for comparisons and for failure output. LeituraReusoBiblioteca skips
// the usual SetUp so that each of its tests installs, or leaves out, its own nnumcalc substitute.
QStringList textos(const LeituraReuso &r)
{
    QStringList t;
    for (const auto &c : r.mensagens)
        t << c.texto;
    return t;
}

class LeituraReusoTeste : public ReusoTeste {
protected:
    // Every read in these tests goes through here, so each case also checks that the database is
    // untouched. EXPECT_EQ rather than ASSERT_EQ lets the result still be returned and checked
    // when something was written.
    LeituraReuso ler(const QString &caminho)
    {
        const QStringList antes = tabelas();
        LeituraReuso r = lerRemessaReuso(gCnnBanco, caminho);
        EXPECT_EQ(tabelas(), antes) << "a leitura escreveu no banco";
        return r;
    }

    // Two titles, the first with a front message and a drawer: header,
    // title, message, drawer, title, trailer.
    QString arquivoDeDois()
    {
        TituloFixture a{1, QStringLiteral("00000030")};
        a.mensagem = a.sacador = true;
        // The accented name with an apostrophe must come back at its own columns after the
        // Windows-1252 round trip; the first test checks it at index 234.
        a.nomeSacado = QStringLiteral("JOSÉ D'ÁVILA");
        TituloFixture b{2, QStringLiteral("00000031")};
        b.seuNumero = QStringLiteral("1234");
        return gerar({a, b});
    }
};

TEST_F(LeituraReusoTeste, ArquivoDaRemessaGuardaTodasAsLinhasEContaOsTitulos)
{
    const QString caminho = arquivoDeDois();
    const QStringList l = linhas(caminho);
    // Later indexes such as l.mid(1) and l.first() depend on this layout, so the test stops here
    // if the generator gives a different line count.
    ASSERT_EQ(l.size(), 6);
    const LeituraReuso r = ler(caminho);
    // On failure, the unexpected box texts are printed joined by '|'.
    EXPECT_TRUE(r.mensagens.isEmpty()) << textos(r).join(u'|').toStdString();
    EXPECT_EQ(r.fim, FimLeituraReuso::Lida);
    EXPECT_FALSE(r.recusada());
    EXPECT_EQ(r.cabecalho, l.first());
    // registros keeps every line after the header, including the message, drawer and trailer
    // records: five entries, while quantidadeTitulos counts only the two title records.
    EXPECT_EQ(r.registros, l.mid(1));
    EXPECT_EQ(r.cedente, cedente);
    EXPECT_EQ(r.quantidadeTitulos, 2);
    EXPECT_EQ(r.tipoCobranca, QStringLiteral("C"));
    EXPECT_EQ(r.respImpressao, QStringLiteral("B"));
    EXPECT_EQ(r.carteiraArquivo, QStringLiteral("K"));
    // comandos is optional. Here it is set to true; the empty-file case leaves it unset, so the
    // screen keeps its state.
    EXPECT_EQ(r.comandos, std::optional<bool>(true));
    EXPECT_TRUE(r.instrucoes);
    // With two titles the total takes the plural form; the one-title cases below expect the
    // singular and the header-only case expects "0 Títulos".
    EXPECT_EQ(r.textoTotal, std::optional<QString>(QStringLiteral("Foram encontrados 2 Títulos no arquivo remessa informado.")));
    // Windows-1252: the payer's name with its accents, at its columns.
    EXPECT_EQ(r.registros.at(0).mid(234, 12), QStringLiteral("JOSÉ D'ÁVILA"));
}

TEST_F(LeituraReusoTeste, ModalidadeEImpressaoDoArquivo)
{
    // Carteira 1 with the bank printing reads as "C" and "B"; carteira 5 with the beneficiary
    // printing reads as "D" and "C". Each case has exactly one title, so the total is singular.
    const struct {
        const char *caso;
        qint64 carteira;
        QString resp;
        QString tipoCobranca;
        QString respImpressao;
        QString total;
    } casos[] = {
        {"cobrança, o banco imprime", 1, "B", "C", "B", "Foi encontrado 1 Título no arquivo remessa informado."},
        {"desconto, o beneficiário imprime (espécie 08)", 5, "C", "D", "C",
         "Foi encontrado 1 Título no arquivo remessa informado."},
    };
    qint64 cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Incrementing cod gives each case its own title code and nosso número, "00000001" then
        // "00000002". It also gives its own file name, f1.txt then f2.txt, so the second file does
        // not overwrite the first.
        TituloFixture t{++cod, QStringLiteral("%1").arg(cod, 8, 10, QLatin1Char('0'))};
        t.carteira = c.carteira;
        t.respImpressao = c.resp;
        // Written as a client-station file; an agency-station file is refused (see Recusas).
        const LeituraReuso r = ler(gerar({t}, remittance::TipoEstacao::Cliente, QStringLiteral("f%1.txt").arg(cod)));
        EXPECT_EQ(r.fim, FimLeituraReuso::Lida);
        EXPECT_EQ(r.tipoCobranca, c.tipoCobranca);
        EXPECT_EQ(r.respImpressao, c.respImpressao);
        EXPECT_EQ(r.textoTotal, std::optional<QString>(c.total));
    }
}

TEST_F(LeituraReusoTeste, SoOCabecalho)
{
    // A file holding only the header line of the two-title file.
    const QString caminho = gravarLinhas({linhas(arquivoDeDois()).first()});
    const LeituraReuso r = ler(caminho);
    EXPECT_EQ(r.fim, FimLeituraReuso::Lida);
    EXPECT_TRUE(r.registros.isEmpty());
    EXPECT_EQ(r.quantidadeTitulos, 0);
    EXPECT_EQ(r.tipoCobranca, QStringLiteral("C"));
    // With no title record there is nothing to read the printing party from, so it stays empty,
    // while tipoCobranca still reads "C".
    EXPECT_EQ(r.respImpressao, QString());
    // Left enabled by the code check; "Selecionar" stays as it was.
    EXPECT_EQ(r.comandos, std::optional<bool>(true));
    // Instructions stay off when there is no title to carry them.
    EXPECT_FALSE(r.instrucoes);
    EXPECT_EQ(r.textoTotal, std::optional<QString>(QStringLiteral("Foram encontrados 0 Títulos no arquivo remessa informado.")));
}

TEST_F(LeituraReusoTeste, FinsDeLinhaELinhasCurtasOuLongas)
{
    const QStringList l = linhas(arquivoDeDois());
    QStringList curtas;
    QStringList longas;
    for (const QString &x : l) {
        QString c = x;
        // Trailing blanks are stripped, so these lines end before column 400. The reader must pad
        // them back, which is why the expectation below is still the untouched l.
        while (c.endsWith(u' '))
            c.chop(1);
        curtas << c;
        // Text past column 400 must be dropped, again leaving records equal to l.
        longas << x + QStringLiteral("EXCESSO DEPOIS DA COLUNA 400");
    }
    const struct {
        const char *caso;
        QStringList linhas;
        QByteArray fim;
        bool ultimoFim;
    } casos[] = {
        {"CR LF", l, "\r\n", true},
        {"CR sozinho", l, "\r", true},
        {"sem fim na última linha", l, "\r\n", false},
        {"linhas curtas: brancos até a coluna 400", curtas, "\r\n", true},
        {"linhas longas: só as 400 primeiras colunas", longas, "\r", true},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each line is encoded to Windows-1252 and followed by the case's terminator. The last
        // line gets none when ultimoFim is false.
        QByteArray b;
        for (int i = 0; i < c.linhas.size(); ++i) {
            b += *Cp1252::codificar(c.linhas.at(i));
            if (c.ultimoFim || i + 1 < c.linhas.size())
                b += c.fim;
        }
        const LeituraReuso r = ler(gravarBytes(b, QStringLiteral("fins%1.txt").arg(++n)));
        EXPECT_EQ(r.fim, FimLeituraReuso::Lida) << textos(r).join(u'|').toStdString();
        // Whatever the line ends or lengths, the header and records must match the original lines
        // exactly.
        EXPECT_EQ(r.cabecalho, l.first());
        EXPECT_EQ(r.registros, l.mid(1));
        // Padding must use blanks: no NUL may end up inside a record.
        for (const QString &reg : r.registros)
            EXPECT_FALSE(reg.contains(QChar(u'\0')));
    }
}

TEST_F(LeituraReusoTeste, ArquivoVazioNaoMudaNada)
{
    // A zero-byte file ends as Vazio without a refusal. No box is raised, and comandos and
    // textoTotal stay unset rather than being set to a value.
    const LeituraReuso r = ler(gravarBytes(QByteArray()));
    EXPECT_EQ(r.fim, FimLeituraReuso::Vazio);
    EXPECT_FALSE(r.recusada());
    EXPECT_TRUE(r.mensagens.isEmpty());
    EXPECT_FALSE(r.comandos.has_value());
    EXPECT_FALSE(r.textoTotal.has_value());
    EXPECT_TRUE(r.registros.isEmpty());
}

// A file that is not read at all: the box names it and says why in
// Portuguese.
TEST_F(LeituraReusoTeste, ArquivoQueNaoSeAbre)
{
    // This path is never created.
    const QString ausente = amb.raiz() + QStringLiteral("/remessas/nao-existe.txt");
    const QString grande = amb.raiz() + QStringLiteral("/remessas/grande.txt");
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the size matters: the reader must refuse the file from its size before reading its
        // content.
        ASSERT_TRUE(f.resize(titles::reuso::LimiteBytesReuso + 1)); // sparse: nothing written to the disk
    }
    const struct {
        const char *caso;
        QString caminho;
        QString causa;
    } casos[] = {
        {"inexistente", ausente, "O arquivo ou a pasta não existe."},
        {"um byte além do limite", grande,
         "O arquivo é grande demais: tem 268.435.457 bytes, e o limite é de 268.435.456 bytes."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const LeituraReuso r = ler(c.caminho);
        EXPECT_EQ(r.fim, FimLeituraReuso::Erro);
        EXPECT_TRUE(r.recusada());
        // The box names the path, then, after a blank line, the cause.
        EXPECT_EQ(textos(r), QStringList{QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2").arg(c.caminho, c.causa)});
        EXPECT_TRUE(r.registros.isEmpty());
    }
}

// Each refusal: its end, its one box (text, icon, title), the commands it
// leaves, and nothing written.
TEST_F(LeituraReusoTeste, Recusas)
{
    const QStringList l = linhas(arquivoDeDois());
    // A second beneficiary that is registered, so a detail record carrying its code is refused as
    // OutroCedente and not as not registered.
    const QString outro = codigoCedenteCompleto(QStringLiteral("0002"), QStringLiteral("7654321"));
    inserirCedente(outro);
    // The header's code with wrong check digits; the check tries it once
    // more shifted one place to the right, and tells that.
    const int dv = cedente.right(2).toInt();
    // errado keeps the first 11 digits and adds one to the two check digits, wrapping at 100: 47
    // gives 48, 99 gives 00.
    const QString errado = cedente.left(11) + QStringLiteral("%1").arg((dv + 1) % 100, 2, 10, QLatin1Char('0'));
    // erradoDeslocado is errado shifted one place right: a leading zero, then errado's first 12
    // characters. The message names this shifted form, the one tried last.
    const QString erradoDeslocado = QStringLiteral("0") + errado.left(12);
    // Never inserted, so the header carrying it fails the registration lookup.
    const QString naoCadastrado = codigoCedenteCompleto(QStringLiteral("0003"), QStringLiteral("1111111"));

    // trocar counts columns from 1: a code written at column 27 is read back with mid(26, 13), as
    // in CodigoCurtoVoltaATerTrezeDigitos.
    const QString cabecalhoRuim = trocar(l[0], 1, QStringLiteral("01REMESSX"));
    const QString cabecalhoErrado = trocar(l[0], 27, errado);
    const QString detalheErrado = trocar(l[1], 18, errado);
    const QString detalheOutro = trocar(l[1], 18, outro);
    const QString cabecalhoNaoCadastrado = trocar(l[0], 27, naoCadastrado);
    const QString semCadastro = QStringLiteral("O Beneficiário de Número '") + naoCadastrado
                                + QStringLiteral("' não está cadastrado no sistema. Efetue o cadastro dele para poder efetuar a"
                                                 " inclusão dos Títulos.");

    // Bytes that are not remittance text: a fixed 16-byte prefix, then 3000 bytes from i * 37 %
    // 256, which runs through every byte value, NUL and control bytes included.
    QByteArray binario("\x7f"
                       "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                       16);
    for (int i = 0; i < 3000; ++i)
        binario += char(i * 37 % 256);
    // A good header, then a 200-column record followed by five NUL bytes.
    QByteArray comNul = *Cp1252::codificar(l[0]) + "\r\n" + *Cp1252::codificar(l[1].left(200)) + QByteArray(5, '\0') + "\r\n";

    // comandos is nullopt where the refusal comes before the header is accepted, so the commands
    // are left as they were. It is false once the header has passed, as with the NUL line and the
    // code checks.
    const struct {
        const char *caso;
        QString caminho;
        FimLeituraReuso fim;
        QString texto;
        Icone icone;
        QString titulo;
        std::optional<bool> comandos;
    } casos[] = {
        {"cabeçalho que não é 01REMESSA", gravarLinhas({cabecalhoRuim, l[1]}, "\r\n", QStringLiteral("c1.txt")),
         FimLeituraReuso::ArquivoInvalido, "Arquivo inválido. Importação não permitida.", Icone::Critico, "Faturix",
         std::nullopt},
        {"arquivo de teste de uma estação de agência",
         gerar({TituloFixture{9, QStringLiteral("00000039")}}, remittance::TipoEstacao::Agencia, QStringLiteral("agencia.txt")),
         FimLeituraReuso::ArquivoInvalido, "Arquivo inválido. Importação não permitida.", Icone::Critico, "Faturix",
         std::nullopt},
        {"linhas terminadas só por LF: um LF sozinho não termina a linha",
         gravarLinhas({l[0], l[1]}, "\n", QStringLiteral("c2.txt")), FimLeituraReuso::ArquivoInvalido,
         "Arquivo inválido. Importação não permitida.", Icone::Critico, "Faturix", std::nullopt},
        {"arquivo binário", gravarBytes(binario, QStringLiteral("c3.bin")), FimLeituraReuso::ArquivoInvalido,
         "Arquivo inválido. Importação não permitida.", Icone::Critico, "Faturix", std::nullopt},
        {"linha com NUL depois de um cabeçalho bom", gravarBytes(comNul, QStringLiteral("c4.txt")),
         FimLeituraReuso::ArquivoInvalido, "Arquivo inválido. Importação não permitida.", Icone::Critico, "Faturix", false},
        {"dígitos errados no cabeçalho", gravarLinhas({cabecalhoErrado, l[1]}, "\r\n", QStringLiteral("c5.txt")),
         FimLeituraReuso::CodigoCedente,
         QStringLiteral("O arquivo possui o seguinte Código do Beneficiário inválido: ") + erradoDeslocado
             + QStringLiteral("\nInclusão não permitida."),
         Icone::Critico, "Aviso", false},
        {"dígitos errados num título", gravarLinhas({l[0], detalheErrado}, "\r\n", QStringLiteral("c6.txt")),
         FimLeituraReuso::CodigoCedente,
         QStringLiteral("O arquivo possui o seguinte Código do Beneficiário inválido: ") + erradoDeslocado
             + QStringLiteral("\nInclusão não permitida."),
         Icone::Critico, "Aviso", false},
        {"beneficiário não cadastrado", gravarLinhas({cabecalhoNaoCadastrado, l[1]}, "\r\n", QStringLiteral("c7.txt")),
         FimLeituraReuso::CedenteNaoCadastrado, semCadastro, Icone::Critico, "AVISO", false},
        {"título de outro beneficiário, cadastrado", gravarLinhas({l[0], l[1], detalheOutro}, "\r\n", QStringLiteral("c8.txt")),
         FimLeituraReuso::OutroCedente,
         QStringLiteral("O arquivo possui registros do Beneficiário '") + outro + QStringLiteral("', diferente do Beneficiário '")
             + cedente + QStringLiteral("' do cabeçalho. Inclusão não permitida."),
         Icone::Critico, "Aviso", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const LeituraReuso r = ler(c.caminho);
        EXPECT_EQ(r.fim, c.fim);
        EXPECT_TRUE(r.recusada());
        // ASSERT so that the [0] indexing below cannot run on an empty list.
        ASSERT_EQ(r.mensagens.size(), 1) << textos(r).join(u'|').toStdString();
        EXPECT_EQ(r.mensagens[0].texto, c.texto);
        EXPECT_EQ(r.mensagens[0].icone, c.icone);
        EXPECT_EQ(r.mensagens[0].titulo, c.titulo);
        EXPECT_EQ(r.mensagens[0].botoes, plataforma::Botoes::Ok);
        EXPECT_EQ(r.comandos, c.comandos);
        // A refused read reports no total and no collection type.
        EXPECT_FALSE(r.textoTotal.has_value());
        EXPECT_TRUE(r.tipoCobranca.isEmpty());
    }
}

// The digits a new title stores and the next remittance sends, checked
// while the file is read: a record that breaks one refuses the file, naming
// its line and the field; a payer kind other than CPF, CNPJ or "other" too.
TEST_F(LeituraReusoTeste, CamposNumericosDoTituloRecusamOArquivoComALinhaEOCampo)
{
    // Header, title, message, drawer, title (line 5), trailer.
    const QStringList l = linhas(arquivoDeDois());
    ASSERT_EQ(l[4].mid(108, 2), QStringLiteral("01"));
    const struct {
        const char *caso;
        int coluna;
        QString texto;
        QString defeito;
    } casos[] = {
        {"letra na inscrição do pagador", 221, "0005299822472X",
         "a inscrição do pagador \"0005299822472X\", que não tem 14 dígitos"},
        {"inscrição em branco", 221, QString(14, u' '), "a inscrição do pagador \"              \", que não tem 14 dígitos"},
        {"letra no CEP do pagador", 327, "0131A100", "o CEP do pagador \"0131A100\", que não tem 8 dígitos"},
        {"tipo de inscrição 03", 219, "03",
         "o tipo de inscrição do pagador \"03\", que não é 01 (CPF), 02 (CNPJ) nem 99 (outros)"},
        {"tipo de inscrição em branco", 219, "  ",
         "o tipo de inscrição do pagador \"  \", que não é 01 (CPF), 02 (CNPJ) nem 99 (outros)"},
        {"letra no valor", 127, "00000000250O0", "o valor do título \"00000000250O0\", que não tem 13 dígitos"},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList ruins = l;
        ruins[4] = trocar(ruins[4], c.coluna, c.texto);
        const LeituraReuso r = ler(gravarLinhas(ruins, "\r\n", QStringLiteral("campos%1.txt").arg(++n)));
        EXPECT_EQ(r.fim, FimLeituraReuso::ArquivoInvalido);
        EXPECT_TRUE(r.recusada());
        EXPECT_EQ(textos(r), QStringList{QStringLiteral("Arquivo inválido. A linha 5 do arquivo tem ") + c.defeito
                                         + QStringLiteral(". Importação não permitida.")});
        EXPECT_EQ(r.mensagens.value(0).icone, Icone::Critico);
        // These refusals come after the header has been accepted, so comandos is set to false and
        // not left unset.
        EXPECT_EQ(r.comandos, std::optional<bool>(false));
        EXPECT_FALSE(r.textoTotal.has_value());
    }
    // The drawer record (line 4) carries the drawer's inscription in the
    // same columns; it is no title and is not held to them.
    QStringList sacador = l;
    // "  ABC" covers the drawer record's kind and the start of its inscription. The read still
    // ends as Lida.
    sacador[3] = trocar(sacador[3], 219, QStringLiteral("  ABC"));
    EXPECT_EQ(ler(gravarLinhas(sacador, "\r\n", QStringLiteral("sacador.txt"))).fim, FimLeituraReuso::Lida);
}

// The carteira letter the screen asks the registration term of is the last
// title record's: a drawer record after it leaves column 108 blank.
TEST_F(LeituraReusoTeste, CarteiraDoUltimoTituloMesmoComSacadorNoFim)
{
    const struct {
        const char *caso;
        qint64 carteira;
        QString letra;
    } casos[] = {{"cobrança", 1, "K"}, {"desconto", 5, "D"}};
    qint64 cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TituloFixture t{++cod, QStringLiteral("%1").arg(cod, 8, 10, QLatin1Char('0'))};
        t.carteira = c.carteira;
        t.sacador = true;
        const QString caminho = gerar({t}, remittance::TipoEstacao::Cliente, QStringLiteral("sacador%1.txt").arg(cod));
        const QStringList l = linhas(caminho);
        // Header, title, drawer (its column 108 blank), trailer.
        ASSERT_EQ(l.size(), 4);
        // The drawer record follows the title, with "14" at index 108 and a blank at index 107.
        // The reader must take the letter from the title before it.
        ASSERT_EQ(l[2].mid(108, 2), QStringLiteral("14"));
        ASSERT_EQ(l[2].mid(107, 1), QStringLiteral(" "));
        const LeituraReuso r = ler(caminho);
        EXPECT_EQ(r.fim, FimLeituraReuso::Lida) << textos(r).join(u'|').toStdString();
        EXPECT_EQ(r.carteiraArquivo, c.letra);
    }
}

// More lines than any remittance holds: the box says the file is too large
// and what the limit is; at the limit the file is read.
TEST_F(LeituraReusoTeste, LinhasAlemDoLimiteDizemQueOArquivoEGrandeDemais)
{
    const QByteArray cabecalho = *Cp1252::codificar(linhas(arquivoDeDois()).first()) + "\r\n";
    // The header plus one more empty line than the limit. Empty lines count toward the limit.
    const LeituraReuso r = ler(
        gravarBytes(cabecalho + QByteArray("\r\n").repeated(titles::reuso::LimiteRegistrosReuso + 1), QStringLiteral("l1.txt")));
    EXPECT_EQ(r.fim, FimLeituraReuso::ArquivoGrande);
    EXPECT_EQ(textos(r), QStringList{QStringLiteral("Arquivo grande demais: um arquivo remessa tem no máximo 200.000 linhas "
                                                    "depois do HEADER. Importação não permitida.")});
    EXPECT_EQ(r.mensagens.value(0).icone, Icone::Critico);
    EXPECT_EQ(r.comandos, std::optional<bool>(false));

    const LeituraReuso limite = ler(
        gravarBytes(cabecalho + QByteArray("\r\n").repeated(titles::reuso::LimiteRegistrosReuso), QStringLiteral("l0.txt")));
    EXPECT_EQ(limite.fim, FimLeituraReuso::Lida) << textos(limite).join(u'|').toStdString();
    EXPECT_EQ(limite.registros.size(), titles::reuso::LimiteRegistrosReuso);
}

TEST_F(LeituraReusoTeste, CobrancaEDescontoMisturadosNasDuasOrdens)
{
    TituloFixture cobranca{1, QStringLiteral("00000030")};
    TituloFixture desconto{2, QStringLiteral("00000031")};
    desconto.carteira = 5;
    TituloFixture desconto2{3, QStringLiteral("00000032")};
    desconto2.carteira = 5;
    TituloFixture cobranca2{4, QStringLiteral("00000033")};
    // Both orders are tried, so the refusal cannot depend on which kind comes first. Each file has
    // its own name and its own title codes.
    const QString primeiro = gerar({cobranca, desconto}, remittance::TipoEstacao::Cliente, QStringLiteral("m1.txt"));
    const QString segundo = gerar({desconto2, cobranca2}, remittance::TipoEstacao::Cliente, QStringLiteral("m2.txt"));
    for (const QString &caminho : {primeiro, segundo}) {
        const LeituraReuso r = ler(caminho);
        EXPECT_EQ(r.fim, FimLeituraReuso::CobrancaEDesconto);
        ASSERT_EQ(r.mensagens.size(), 1);
        EXPECT_EQ(r.mensagens[0].texto,
                  QStringLiteral("O arquivo possui títulos de Cobrança e Desconto misturados. Inclusão não permitida."));
        EXPECT_EQ(r.mensagens[0].icone, Icone::Critico);
        EXPECT_EQ(r.comandos, std::optional<bool>(false));
    }
}

TEST_F(LeituraReusoTeste, CodigoCurtoVoltaATerTrezeDigitos)
{
    // A code written one place to the left, with a blank at its end: the
    // check writes it back as 13 digits.
    const QStringList l = linhas(arquivoDeDois());
    // The code moved one place left: its first character dropped and a blank added at its end.
    // Once the check accepts it, the reader rewrites the header so the full code is back at index
    // 26.
    const QString esquerda = cedente.mid(1) + QStringLiteral(" ");
    const LeituraReuso r = ler(gravarLinhas({trocar(l[0], 27, esquerda), l[1]}));
    EXPECT_EQ(r.fim, FimLeituraReuso::Lida) << textos(r).join(u'|').toStdString();
    EXPECT_EQ(r.cedente, cedente);
    EXPECT_EQ(r.cabecalho.mid(26, 13), cedente);
}

// A fixture that registers the beneficiary but installs no nnumcalc substitute; each test installs
// its own or none.
class LeituraReusoBiblioteca : public LeituraReusoTeste {
protected:
    void SetUp() override
    {
        // Not LeituraReusoTeste::SetUp: this world's nnumcalc is chosen by the test.
        inserirCedente(cedente);
    }
};

TEST_F(LeituraReusoBiblioteca, BibliotecaQueFalhaRecusaOArquivo)
{
    // The substitute's only answer is return code -7.
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{-7, ""}}));
    // A header-only file: a blank 400-column line with 01REMESSA at column 1 and the code at
    // column 27.
    const QString caminho = gravarLinhas({trocar(trocar(QString(400, u' '), 1, QStringLiteral("01REMESSA")), 27, cedente)});
    const LeituraReuso r = ler(caminho);
    EXPECT_EQ(r.fim, FimLeituraReuso::FalhaBiblioteca);
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Execucao Invalida da NNUMCALC, codigo = -7"));
    // A library failure raises its box with no icon, unlike the critical refusals.
    EXPECT_EQ(r.mensagens[0].icone, Icone::Nenhum);
    EXPECT_EQ(r.comandos, std::optional<bool>(false));
    // One recorded call carrying the code's first 11 digits: the failure stops the check before
    // any shifted retry.
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")), QStringList{cedente.left(11) + QStringLiteral("|11|  ")});
}

TEST_F(LeituraReusoBiblioteca, FalhaDaBibliotecaNaSegundaTentativaTambemRecusa)
{
    // The digits do not match, the code is tried once more shifted, and the
    // library fails then: the file is refused all the same.
    const QString outros = cedente.right(2) == QLatin1String("00") ? QStringLiteral("01") : QStringLiteral("00");
    // Answers are given in call order: 0 with the wrong digits first, then -5.
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, outros.toLatin1()}, {-5, ""}}));
    const QString caminho = gravarLinhas({trocar(trocar(QString(400, u' '), 1, QStringLiteral("01REMESSA")), 27, cedente)});
    const LeituraReuso r = ler(caminho);
    EXPECT_EQ(r.fim, FimLeituraReuso::FalhaBiblioteca);
    EXPECT_EQ(textos(r), QStringList{QStringLiteral("Execucao Invalida da NNUMCALC, codigo = -5")});
    EXPECT_EQ(r.comandos, std::optional<bool>(false));
    // No code was confirmed, so no beneficiary is reported.
    EXPECT_TRUE(r.cedente.isEmpty());
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")),
              (QStringList{cedente.left(11) + QStringLiteral("|11|  "),
                           (QStringLiteral("0") + cedente).left(11) + QStringLiteral("|11|  ")}));
}

TEST_F(LeituraReusoBiblioteca, BibliotecaQueNaoCarregaRecusaOArquivo)
{
    // This test installs no substitute, so the library cannot be found and the file is refused.
    const QString caminho = gravarLinhas({trocar(trocar(QString(400, u' '), 1, QStringLiteral("01REMESSA")), 27, cedente)});
    const LeituraReuso r = ler(caminho);
    EXPECT_EQ(r.fim, FimLeituraReuso::FalhaBiblioteca);
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Biblioteca nnumcalc não encontrada."));
    EXPECT_EQ(r.comandos, std::optional<bool>(false));
}

} // namespace
} // namespace fx::teste::reuso
