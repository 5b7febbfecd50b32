// Reading a remittance file back for printing: a file made by hand from the
// writer's columns lists its titles and keeps every line; the filters; the
// line ends; the refusals of a bad header, a bad or unregistered
// beneficiary code and a document kind other than "08", each with its
// message; empty, binary, over-long and missing files; nothing is written to
// the database.

#include "tests/printing/remessa_apoio.h"

#include "bankfiles/layout_remessa.h"
#include "core/erro.h"
#include "printing/remessa.h"

namespace fx::teste::remessa {
namespace {

using fx::impressao::BprMontaEstruturas;
using fx::impressao::FiltrosRemessa;
using fx::impressao::FimLeitura;
using fx::impressao::LeituraRemessa;
using plataforma::Icone;

// The texts of the boxes the reading left for its screen, in order.
QStringList textosCaixas(const LeituraRemessa &r)
{
    // Collects the text of each box in the order the reading queued them, so comparing against a
    // one-item list also fails when an extra box appears.
    QStringList t;
    for (const auto &c : r.mensagens)
        t << c.texto;
    return t;
}

// Fixture whose reads all go through ler, so each test also checks that reading a remittance
// leaves the title, beneficiary and payer tables as they were.
class LeituraArquivo : public RemessaTeste {
protected:
    // Takes a snapshot of the tables before and after the read. The check is EXPECT, not ASSERT,
    // so the reading is still returned and the test's own checks still run when the database
    // changed. Default filters are all empty, which lists every title.
    LeituraRemessa ler(const QString &caminho, const FiltrosRemessa &f = {})
    {
        const QStringList antes = tabelas();
        // The snapshot must be taken before this call; taking it afterwards would compare the
        // changed tables with themselves.
        LeituraRemessa r = BprMontaEstruturas(gCnnBanco, caminho, f);
        EXPECT_EQ(tabelas(), antes) << "a leitura escreveu no banco";
        return r;
    }
    static QStringList tabelas()
    {
        QStringList r;
        // Each table gives "count:highest rowid", so an added or removed row changes the string.
        // The coalesce makes an empty table read "0:0" instead of a null result.
        for (const char *t : {"TBTITULO", "TBCEDENTE", "TBSACADO"})
            r << gCnnBanco
                     .valorUnico(
                         QStringLiteral("SELECT count(*) || ':' || coalesce(max(rowid), 0) FROM %1").arg(QString::fromLatin1(t)))
                     .toString();
        return r;
    }
    static QStringList nossos(const LeituraRemessa &r)
    {
        // Nosso numbers of the listed titles in list order, so comparisons check both which titles
        // were listed and their order.
        QStringList n;
        for (const auto &t : r.titulos)
            n << t.nossoNumero;
        return n;
    }
    // A file of three titles with messages, a drawer record and a trailer.
    QStringList arquivoCompleto()
    {
        // Keeps the defaults, which the first test shows as nosso 0000012305, payer MARIA DA
        // SILVA, due 15/04/2024 and value 1.234,56.
        DetalheArquivo a{cedente};
        DetalheArquivo b{cedente};
        b.nosso = QStringLiteral("0000012412");
        // A due-date field holding "AVISTA" instead of a date; the date filters below treat it
        // differently from a real date.
        b.vencimento = QStringLiteral("AVISTA");
        // 16777217 is 2^24 + 1, the first integer a single-precision float cannot hold. Any float
        // step in the parsing would turn it into 16777216.
        b.valor = QStringLiteral("0000016777217");
        b.pagador = QStringLiteral("JOSE PEREIRA");
        DetalheArquivo c{cedente};
        c.nosso = QStringLiteral("0000012519");
        // DDMMYY, read as 01/05/2024. This is the only title on that day, which the "um dia só"
        // filter relies on.
        c.vencimento = QStringLiteral("010524");
        c.valor = QStringLiteral("0000000001000");
        // Eight lines: a header, then seven lines of mixed kinds. Only the three detail records
        // become titles, but every line after the header is kept in registros.
        return {cabecalho(cedente),
                detalhe(a),
                mensagem(a.nosso, QStringLiteral("94"), {QStringLiteral("Linha um")}),
                linha({{1, QStringLiteral("1")}, {63, a.nosso}, {109, QStringLiteral("14")}}),
                detalhe(b),
                detalhe(c),
                mensagem(c.nosso, QStringLiteral("98"), {QStringLiteral("Verso")}),
                trailer()};
    }
};

TEST_F(LeituraArquivo, ArquivoFeitoAMaoListaOsTitulosEGuardaTodasAsLinhas)
{
    const QStringList linhas = arquivoCompleto();
    const LeituraRemessa r = ler(gravar(amb, linhas));
    EXPECT_TRUE(r.mensagens.isEmpty()) << textosCaixas(r).join(u'|').toStdString();
    EXPECT_EQ(r.fim, FimLeitura::Concluida);
    EXPECT_EQ(r.imprimir, std::optional<bool>(true));
    EXPECT_EQ(r.banco, QStringLiteral("907QUORVELA"));
    EXPECT_EQ(r.cedente, cedente);
    EXPECT_EQ(r.dataArquivo, QStringLiteral("15/03/2024"));
    EXPECT_EQ(r.cabecalho, linhas.first());
    // Every line after the header, whatever its kind, then one blank record.
    ASSERT_EQ(r.registros.size(), linhas.size());
    EXPECT_EQ(r.registros.mid(0, linhas.size() - 1), linhas.mid(1));
    EXPECT_EQ(r.registros.last(), QString(400, u' '));

    ASSERT_EQ(nossos(r), (QStringList{QStringLiteral("0000012305"), QStringLiteral("0000012412"), QStringLiteral("0000012519")}));
    EXPECT_EQ(r.titulos[0].pagador, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(r.titulos[0].vencimento, QStringLiteral("15/04/2024"));
    // Dinheiro units are hundredths: 0000000123456 becomes 1.234,56.
    EXPECT_EQ(r.titulos[0].valor, Dinheiro::deUnidades(123456));
    EXPECT_EQ(r.titulos[1].vencimento, QStringLiteral("AVISTA"));
    EXPECT_EQ(r.titulos[1].valor, Dinheiro::deUnidades(16777217)); // exact, no single precision
    // 123456 + 16777217 + 1000 = 16901673 hundredths. The next check shows this as 169.016,73.
    EXPECT_EQ(r.total, Dinheiro::deUnidades(123456 + 16777217 + 1000));
    EXPECT_EQ(r.textoTotal,
              std::optional<QString>(QStringLiteral("Foram listado(s) 3 Título(s) para impressão no total de 169.016,73")));
}

TEST_F(LeituraArquivo, Filtros)
{
    // One file is written once and read again under each filter set.
    const QString caminho = gravar(amb, arquivoCompleto());
    const struct {
        const char *caso;
        FiltrosRemessa filtros;
        QStringList listados;
    } casos[] = {
        {"só a data final: à vista entra", {QString(), QStringLiteral("30042024")}, {"0000012305", "0000012412"}},
        {"data inicial: à vista fica de fora", {QStringLiteral("01042024"), QString()}, {"0000012305", "0000012519"}},
        {"um dia só", {QStringLiteral("01052024"), QStringLiteral("01052024")}, {"0000012519"}},
        {"nosso número exato, sem os dígitos", {{}, {}, QStringLiteral("00000124"), QStringLiteral("00000124")}, {"0000012412"}},
        {"nosso número a partir de", {{}, {}, QStringLiteral("125"), {}}, {"0000012519"}},
        {"nome inteiro", {{}, {}, {}, {}, QStringLiteral(" JOSE PEREIRA ")}, {"0000012412"}},
        {"parte do nome", {{}, {}, {}, {}, QStringLiteral("JOSE")}, {}},
        {"outra caixa", {{}, {}, {}, {}, QStringLiteral("Jose Pereira")}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const LeituraRemessa r = ler(caminho, c.filtros);
        EXPECT_EQ(r.fim, FimLeitura::Concluida);
        EXPECT_EQ(nossos(r), c.listados);
        // Filters only change which titles are listed; the stored lines are the same 8 in every
        // case.
        EXPECT_EQ(r.registros.size(), 8); // every line kept all the same
        EXPECT_TRUE(r.mensagens.isEmpty());
    }
}

TEST_F(LeituraArquivo, FiltrosRecusadosNaoAbremOArquivo)
{
    const struct {
        FiltrosRemessa filtros;
        const char *mensagem;
        fx::impressao::FocoFiltro foco;
    } casos[] = {
        {{QStringLiteral("31022024"), {}}, "Data inicial inválida", fx::impressao::FocoFiltro::DataInicial},
        {{{}, QStringLiteral("00002024")}, "Data final inválida", fx::impressao::FocoFiltro::DataFinal},
        {{QStringLiteral("02042024"), QStringLiteral("01042024")},
         "A data final deve ser maior ou igual a data inicial",
         fx::impressao::FocoFiltro::DataFinal},
        {{{}, {}, QStringLiteral("20"), QStringLiteral("19")},
         "O nosso número final deve ser maior ou igual ao nosso número final",
         fx::impressao::FocoFiltro::Nenhum},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // A file that does not exist: it is never opened.
        const LeituraRemessa r = ler(amb.raiz() + QStringLiteral("/nao_existe.txt"), c.filtros);
        EXPECT_EQ(r.fim, FimLeitura::FiltroRecusado);
        // The focus tells the screen which field to return to. A bad nosso range names no field.
        EXPECT_EQ(r.foco, c.foco);
        EXPECT_EQ(textosCaixas(r), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(r.mensagens.last().icone, Icone::Informacao);
        // A refused filter leaves imprimir unset, not false.
        EXPECT_FALSE(r.imprimir.has_value());
    }
}

TEST_F(LeituraArquivo, CabecalhoRecusado)
{
    const QString bom = cabecalho(cedente);
    const struct {
        const char *caso;
        QString primeira;
    } casos[] = {
        {"outro registro", QStringLiteral("02RETORNO01COBRANCA") + bom.mid(19)},
        {"minúsculas", QStringLiteral("01remessa") + bom.mid(9)},
        {"501 caracteres", bom + QString(101, u' ')},
        {"linha vazia", QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const LeituraRemessa r = ler(gravar(amb, {c.primeira, detalhe({cedente})}));
        EXPECT_EQ(r.fim, FimLeitura::ArquivoInvalido);
        EXPECT_EQ(textosCaixas(r), QStringList{QStringLiteral("Arquivo inválido. Impressão não permitida.")});
        EXPECT_EQ(r.mensagens.last().icone, Icone::Critico);
        EXPECT_TRUE(r.titulos.isEmpty());
        // cabecalhoLido stays false when the first line is refused; the later code tests contrast
        // this with a refusal after the header was accepted.
        EXPECT_FALSE(r.cabecalhoLido);
        EXPECT_FALSE(r.imprimir.has_value());
    }
    // 450 characters starting right: accepted, only 400 kept.
    const LeituraRemessa r = ler(gravar(amb, {bom + QString(50, u'X'), detalhe({cedente})}));
    EXPECT_EQ(r.fim, FimLeitura::Concluida);
    EXPECT_EQ(r.cabecalho, bom);
    EXPECT_EQ(r.titulos.size(), 1);
}

// The lines of a remittance file end at CR LF or at a lone CR, as the
// reading for new titles and the return file's reading take them; an LF
// alone is part of its line, so a file of LF-only ends is one line, too long
// for a header.
TEST_F(LeituraArquivo, FinsDeLinha)
{
    const QStringList linhas = arquivoCompleto();
    const struct {
        const char *caso;
        QByteArray fim;
        bool ultimoFim;
        FimLeitura esperado;
    } casos[] = {
        {"CR LF", "\r\n", true, FimLeitura::Concluida},
        {"CR sozinho", "\r", true, FimLeitura::Concluida},
        {"sem fim na última linha", "\r\n", false, FimLeitura::Concluida},
        {"só LF: uma linha só", "\n", true, FimLeitura::ArquivoInvalido},
    };
    // Numbers the file names so each case writes and reads its own file.
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QByteArray bytes;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            bytes += linhas.at(i).toLatin1();
            // When ultimoFim is false, the last line gets no end. This checks that a final line
            // without CR LF is still read.
            if (c.ultimoFim || i + 1 < linhas.size())
                bytes += c.fim;
        }
        const LeituraRemessa r = ler(gravarBytes(amb, bytes, QStringLiteral("fins%1.txt").arg(++n)));
        EXPECT_EQ(r.fim, c.esperado) << textosCaixas(r).join(u'|').toStdString();
        // Only the "só LF" case expects a refusal. The whole file becomes one line longer than any
        // header, so nothing is listed.
        if (c.esperado == FimLeitura::Concluida) {
            EXPECT_TRUE(r.mensagens.isEmpty());
            EXPECT_EQ(r.cabecalho, linhas.first());
            EXPECT_EQ(r.registros.mid(0, linhas.size() - 1), linhas.mid(1));
            EXPECT_EQ(r.titulos.size(), 3);
        } else {
            EXPECT_EQ(textosCaixas(r), QStringList{QStringLiteral("Arquivo inválido. Impressão não permitida.")});
            EXPECT_FALSE(r.cabecalhoLido);
            EXPECT_TRUE(r.titulos.isEmpty());
        }
    }
}

TEST_F(LeituraArquivo, CodigoDoBeneficiarioConferidoPeloBanco)
{
    // Not a number: refused without asking the library.
    LeituraRemessa r0 = ler(gravar(amb, {cabecalho(QStringLiteral("ABC")), detalhe({cedente})}));
    EXPECT_EQ(r0.fim, FimLeitura::CedenteInvalido);
    EXPECT_EQ(r0.imprimir, std::optional<bool>(false));

    // Wrong check digits in the header: refused, printing disabled.
    QString errado = cedente;
    // Index 12 is the last character of the 13-character code. A 9 becomes 0 and any other digit
    // goes up by one, so the character always changes and is still a digit.
    errado[12] = errado[12] == u'9' ? u'0' : QChar(errado[12].unicode() + 1);
    LeituraRemessa r = ler(gravar(amb, {cabecalho(errado), detalhe({cedente})}));
    EXPECT_EQ(r.fim, FimLeitura::CedenteInvalido);
    EXPECT_EQ(r.imprimir, std::optional<bool>(false));
    EXPECT_FALSE(r.cabecalhoLido);
    ASSERT_EQ(r.mensagens.size(), 1);
    // The message quotes the refused code, which here starts with a "0".
    EXPECT_TRUE(
        r.mensagens.last().texto.startsWith(QStringLiteral("O arquivo possui o seguinte Código do Beneficiário inválido: 0")));
    EXPECT_TRUE(r.mensagens.last().texto.endsWith(QStringLiteral("\nImpressão não permitida.")));
    EXPECT_EQ(r.mensagens.last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(r.mensagens.last().icone, Icone::Critico);

    // A title record with wrong digits: the rows before it stay.
    DetalheArquivo segundo{errado};
    segundo.nosso = QStringLiteral("0000099901");
    r = ler(gravar(amb, {cabecalho(cedente), detalhe({cedente}), detalhe(segundo), detalhe({cedente})}));
    EXPECT_EQ(r.fim, FimLeitura::TituloCedenteInvalido);
    EXPECT_EQ(r.imprimir, std::optional<bool>(false));
    EXPECT_EQ(nossos(r), QStringList{QStringLiteral("0000012305")});
    // After this refusal the total text is unset, while the document-kind refusal sets it to an
    // empty string.
    EXPECT_FALSE(r.textoTotal.has_value());
    EXPECT_EQ(r.mensagens.size(), 1);
    // The header had a valid code, so it counts as read even though a later record was refused.
    EXPECT_TRUE(r.cabecalhoLido);
}

TEST_F(LeituraArquivo, CodigoCurtoOuDeslocadoECorrigidoNoRegistro)
{
    // Agency 0003: a code that starts with "0", so it can be shifted.
    const QString valido = codigoCedenteCompleto(QStringLiteral("0003"), QStringLiteral("7654321"));
    // Registers the corrected code so the read reaches Concluida; otherwise it would end as
    // CedenteNaoCadastrado. This runs before ler takes its snapshot, so it does not count as a
    // write by the reading.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, 'OUTRA')"), {valido});
    // Written one place to the left, with a digit after it that does not
    // make it valid as it stands.
    QString deslocado;
    // Tries end digits 0 to 9 and keeps the first one whose last two characters differ from the
    // check digits computed for the shifted agency (left 4) and account (next 7). This way the
    // shifted field is not accepted as it stands and must be corrected.
    for (QChar fim : QStringLiteral("0123456789")) {
        deslocado = valido.mid(1) + fim;
        if (deslocado.right(2) != codigoCedenteCompleto(deslocado.left(4), deslocado.mid(4, 7)).right(2))
            break;
    }
    // 12 digits and a blank: padded with a zero in front.
    const QString curto = valido.mid(1) + u' ';
    for (const QString &campo : {deslocado, curto}) {
        SCOPED_TRACE(campo.toStdString());
        DetalheArquivo d{campo};
        const LeituraRemessa r = ler(gravar(amb, {cabecalho(campo), detalhe(d)}));
        EXPECT_TRUE(r.mensagens.isEmpty()) << textosCaixas(r).join(u'|').toStdString();
        EXPECT_EQ(r.fim, FimLeitura::Concluida);
        EXPECT_EQ(r.cedente, valido);
        // The corrected code is written back at the layout columns of both the stored header and
        // the first record. The stored lines therefore carry the valid code, not the one in the
        // file.
        EXPECT_EQ(bankfiles::campo(r.cabecalho, bankfiles::remessa::header::CodigoCedente), valido);
        EXPECT_EQ(bankfiles::campo(r.registros.first(), bankfiles::remessa::detalhe::CodigoCedente), valido);
        EXPECT_EQ(r.titulos.size(), 1);
    }
}

TEST_F(LeituraArquivo, BeneficiarioNaoCadastrado)
{
    const QString outro = codigoCedenteCompleto(QStringLiteral("0002"), QStringLiteral("1111111"));
    // The code's digits are valid, but it was never inserted into TBCEDENTE.
    const LeituraRemessa r = ler(gravar(amb, {cabecalho(outro), detalhe({outro})}));
    EXPECT_EQ(r.fim, FimLeitura::CedenteNaoCadastrado);
    EXPECT_TRUE(r.cabecalhoLido);
    EXPECT_EQ(r.cedente, outro);
    // Unlike an invalid code, an unregistered beneficiary leaves imprimir true while listing
    // nothing.
    EXPECT_EQ(r.imprimir, std::optional<bool>(true));
    EXPECT_TRUE(r.titulos.isEmpty());
    EXPECT_EQ(textosCaixas(r),
              QStringList{QStringLiteral("O Beneficiário de Número '") + outro
                          + QStringLiteral("' não está cadastrado no sistema. Efetue o cadastro dele para poder imprimir"
                                           " os Títulos do arquivo informado.")});
    // This box's title is "AVISO" in capitals, unlike the "Aviso" of the invalid-code box.
    EXPECT_EQ(r.mensagens.last().titulo, QStringLiteral("AVISO"));
}

TEST_F(LeituraArquivo, TipoDeDocumentoDiferenteDe08EsvaziaALista)
{
    DetalheArquivo segundo{cedente};
    segundo.nosso = QStringLiteral("0000077701");
    segundo.documento = QStringLiteral("01");
    // The first detail is a valid kind-08 title, yet the list ends up empty: one title of another
    // kind removes them all.
    const LeituraRemessa r = ler(gravar(amb, {cabecalho(cedente), detalhe({cedente}), detalhe(segundo)}));
    EXPECT_EQ(r.fim, FimLeitura::TipoDocumento);
    EXPECT_TRUE(r.titulos.isEmpty());
    // The total text is set but empty, which is different from an unset total.
    EXPECT_EQ(r.textoTotal, std::optional<QString>(QString()));
    EXPECT_EQ(r.imprimir, std::optional<bool>(true));
    EXPECT_EQ(textosCaixas(r), QStringList{QStringLiteral("O arquivo possui títulos com tipo de documento diferente"
                                                          " de '08'. Impressão não permitida.")});
}

TEST_F(LeituraArquivo, RegistroDeTituloMalFormadoERecusado)
{
    const struct {
        const char *caso;
        int coluna;
        const char *texto;
    } casos[] = {{"valor com letras", 127, "00000001234X5"},
                 {"vencimento impossível", 121, "310224"},
                 {"nosso número com brancos", 63, "00001 2305"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        DetalheArquivo d{cedente};
        // extras overwrites text at a column of the second detail: the value at 127, the due date
        // at 121, the nosso number at 63. "310224" would be 31/02/24, which does not exist.
        d.extras << qMakePair(c.coluna, QString::fromLatin1(c.texto));
        const LeituraRemessa r = ler(gravar(amb, {cabecalho(cedente), detalhe({cedente}), detalhe(d)}));
        EXPECT_EQ(r.fim, FimLeitura::ArquivoInvalido);
        EXPECT_TRUE(r.titulos.isEmpty());
        // A malformed title empties the whole list, including the well-formed first title, and
        // turns printing off.
        EXPECT_EQ(r.imprimir, std::optional<bool>(false));
        EXPECT_EQ(textosCaixas(r), QStringList{QStringLiteral("Arquivo inválido. Impressão não permitida.")});
    }
}

TEST_F(LeituraArquivo, ArquivosVaziosBinariosEInexistentes)
{
    // Empty: nothing to refuse, the count of nothing.
    LeituraRemessa r = ler(gravarBytes(amb, QByteArray()));
    EXPECT_EQ(r.fim, FimLeitura::Concluida);
    EXPECT_TRUE(r.mensagens.isEmpty());
    EXPECT_EQ(r.imprimir, std::optional<bool>(true));
    // An empty file has no header to refuse. It ends Concluida, with only the trailing blank
    // record and a total of 0,00.
    EXPECT_EQ(r.registros, QStringList{QString(400, u' ')});
    EXPECT_EQ(r.textoTotal,
              std::optional<QString>(QStringLiteral("Foram listado(s) 0 Título(s) para impressão no total de 0,00")));

    // Binary content, with and without line ends, and 5 MB on one line.
    QByteArray binario;
    // 7919 is odd, so (i * 7919) % 256 passes through all 256 byte values every 256 steps. The
    // 70000 bytes therefore contain both CR and LF.
    for (int i = 0; i < 70000; ++i)
        binario.append(char((i * 7919) % 256));
    // 5 MiB of zero bytes with no CR or LF, read as a single line.
    QByteArray semFim(5 * 1024 * 1024, '\0');
    for (const QByteArray &bytes : {binario, semFim}) {
        r = ler(gravarBytes(amb, bytes));
        EXPECT_EQ(r.fim, FimLeitura::ArquivoInvalido);
        EXPECT_EQ(textosCaixas(r), QStringList{QStringLiteral("Arquivo inválido. Impressão não permitida.")});
    }
    // A valid header followed by binary lines: kept cut to 400, none listed.
    QByteArray misto = cabecalho(cedente).toLatin1() + "\r\n" + binario;
    r = ler(gravarBytes(amb, misto));
    EXPECT_EQ(r.fim, FimLeitura::Concluida) << textosCaixas(r).join(u'|').toStdString();
    for (const QString &reg : std::as_const(r.registros))
        EXPECT_EQ(reg.size(), 400);

    // More lines than any remittance holds: refused as too large, with the
    // limit, and not kept; at the limit, read.
    const QByteArray inicio = cabecalho(cedente).toLatin1() + "\r\n";
    // The header, then LimiteRegistros + 1 empty lines: one over the limit is refused, while
    // exactly LimiteRegistros lines (checked below) are read.
    r = ler(gravarBytes(amb, inicio + QByteArray("\r\n").repeated(fx::impressao::LimiteRegistros + 1)));
    EXPECT_EQ(r.fim, FimLeitura::ArquivoGrande);
    EXPECT_EQ(textosCaixas(r), QStringList{QStringLiteral("Arquivo grande demais: um arquivo remessa tem no máximo 200.000 "
                                                          "linhas depois do HEADER. Impressão não permitida.")});
    EXPECT_EQ(r.imprimir, std::optional<bool>(false));
    EXPECT_TRUE(r.titulos.isEmpty());
    r = ler(gravarBytes(amb, inicio + QByteArray("\r\n").repeated(fx::impressao::LimiteRegistros)));
    EXPECT_EQ(r.fim, FimLeitura::Concluida) << textosCaixas(r).join(u'|').toStdString();

    // A missing file is not reported in a box; the reading throws Erro.
    EXPECT_THROW(ler(amb.raiz() + QStringLiteral("/remessas/nao_existe.txt")), Erro);
}

// No fixture here, so there is no database snapshot. A library substitute that returns -7 replaces
// the real nnumcalc, and datecheck stays real.
TEST(LeituraArquivoBiblioteca, FalhaDoNnumcalcERecusaComSeuCodigo)
{
    Ambiente amb;
    // The scripted result -7 is what the message below quotes.
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{-7, ""}}));
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
    const QString cedente = codigoCedenteCompleto(QStringLiteral("0001"), QStringLiteral("1234567"));
    const LeituraRemessa r = BprMontaEstruturas(gCnnBanco, gravar(amb, {cabecalho(cedente), detalhe({cedente})}), {});
    EXPECT_EQ(r.fim, FimLeitura::CedenteInvalido);
    EXPECT_EQ(r.imprimir, std::optional<bool>(false));
    EXPECT_EQ(textosCaixas(r), QStringList{QStringLiteral("Execucao Invalida da NNUMCALC, codigo = -7")});
    EXPECT_EQ(r.mensagens.last().icone, Icone::Nenhum);
    // The substitute is called once, with its arguments joined by "|": the code's first 11
    // characters, "11", and two spaces.
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")), QStringList{cedente.left(11) + QStringLiteral("|11|  ")});
}

} // namespace
} // namespace fx::teste::remessa
