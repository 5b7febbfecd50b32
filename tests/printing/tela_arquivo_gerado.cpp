// Printing the remittance files the program writes itself: titles of every
// carteira, with and without each instruction, with messages and a drawer,
// sent by the real remittance run, chosen on the print-from-file screen and
// printed; every boleto read back from the PDF carries the bar code the
// title has in the database and the instructions its file could carry.

#include "tests/printing/tela_apoio.h"

#include "printing/frmimpressao_arquivo_externo.h"
#include "remittance/remessa.h"
#include "tests/support/linhas.h"

#include <QPushButton>
#include <QVariantMap>

namespace fx::teste::telas {
namespace {

using fx::impressao::FrmImpressao_Arquivo_Externo;
using plataforma::Resposta;

// One instruction row as handed to impressao::inserirInstrucao: code, date, days, percentage and
// amount. Each case fills only the fields its sentence uses and leaves the rest zero or empty. For
// example, {12, "", 5, 2.0, 0} is expected to print "Após 5 dias do vencimento, cobrar multa de
// 2,00%".
struct InstrucaoGerada {
    int codigo;
    QString data;
    int prazo;
    double percentual;
    double valor;
};

// One test case. Its position in its list fixes its Cod_Titulo and its page in the PDF. The
// sentences in esperadas must appear on its page and on no other page of either file. The texts in
// frente only have to be present, and the texts in verso are checked only on its back page in the
// duplex pass.
struct TituloGerado {
    const char *caso;
    int carteira;           // Cod_Carteira of the shipped table
    QString tipoVencimento; // D, 1 (à vista), 9 (on presentation)
    double valor;
    QList<InstrucaoGerada> instrucoes;
    QList<QPair<QString, QString>> mensagens; // place (F, V, C) and text
    // When true, inserir adds the seven Sacador columns; otherwise the row has none.
    bool sacador = false;
    // What the boleto printed from the file shows: its instruction
    // sentences, its front-side texts and its back-side texts.
    QStringList esperadas{};
    QStringList frente{};
    QStringList verso{};
};

// Fixture with three helpers, used in order: inserir writes each title, gerar runs the remittance
// over them, and imprimir drives the print-from-file screen. imprimir dereferences tela, so the
// test must set tela first.
class RemessaGeradaImpressa : public TelaImpressaoTeste {
protected:
    // A title as the entry screen stores it, printed by the beneficiary (so
    // its record carries "08"), with its instructions, messages and drawer.
    void inserir(qint64 cod, const TituloGerado &t)
    {
        // The nosso número is 500 plus the code, zero-padded to eight digits, so code 7 gives
        // "00000507". The test recomputes it with the same formula, so the two must change
        // together.
        const QString nosso = QStringLiteral("%1").arg(500 + cod, 8, 10, QChar(u'0'));
        // Tipo_cobranca is D for carteiras 5 and 6, which go in the discount file, and C for the
        // rest. Data_Vencimento is left empty unless tipo_vencimento is D.
        QVariantMap c{
            {QStringLiteral("Cod_Titulo"), cod},
            {QStringLiteral("Cod_cedente"), cedente},
            {QStringLiteral("Nosso_Numero"), nosso},
            {QStringLiteral("NC_Nosso_Numero"), digitosNossoNumero(nosso)},
            {QStringLiteral("Cod_Carteira"), t.carteira},
            {QStringLiteral("Cod_Bloqueto"), 5},
            {QStringLiteral("Num_Documento"), 1},
            {QStringLiteral("Tipo_cobranca"), t.carteira == 5 || t.carteira == 6 ? QStringLiteral("D") : QStringLiteral("C")},
            {QStringLiteral("resp_impressao"), QStringLiteral("C")},
            {QStringLiteral("tipo_vencimento"), t.tipoVencimento},
            {QStringLiteral("Data_Emissao"), QStringLiteral("15/03/2024")},
            {QStringLiteral("Data_Vencimento"),
             t.tipoVencimento == QLatin1String("D") ? QStringLiteral("10/04/2024") : QString()},
            {QStringLiteral("Valor_Titulo"), t.valor},
            {QStringLiteral("Seu_Numero"), QStringLiteral("NF-%1").arg(cod)},
            {QStringLiteral("Ind_Aceite"), QStringLiteral("N")},
            {QStringLiteral("Tipo_Sacado"), QStringLiteral("F")},
            {QStringLiteral("Cod_Sacado"), QStringLiteral("52998224725")},
            {QStringLiteral("Nome_Sacado"), QStringLiteral("PAGADOR %1").arg(cod)},
            {QStringLiteral("Endereco_Sacado"), QStringLiteral("RUA DAS FLORES, 10")},
            {QStringLiteral("cep_sacado"), QStringLiteral("13015000")},
            {QStringLiteral("Cidade_Sacado"), QStringLiteral("Campinas")},
            {QStringLiteral("UF_Sacado"), QStringLiteral("sp")},
            {QStringLiteral("Ult_atualizacao"), QStringLiteral("01/03/2024 09:00:00")}};
        if (t.sacador) {
            c.insert(QStringLiteral("Tipo_Sacador"), QStringLiteral("J"));
            c.insert(QStringLiteral("Cod_Sacador"), QStringLiteral("11222333000181"));
            c.insert(QStringLiteral("Nome_Sacador"), QStringLiteral("SACADOR LTDA"));
            c.insert(QStringLiteral("Endereco_Sacador"), QStringLiteral("AV BRASIL, 100"));
            c.insert(QStringLiteral("cep_sacador"), QStringLiteral("20040002"));
            c.insert(QStringLiteral("Cidade_Sacador"), QStringLiteral("Rio de Janeiro"));
            c.insert(QStringLiteral("UF_Sacador"), QStringLiteral("RJ"));
        }
        // The title row goes in first because the instructions and messages that follow are keyed
        // by its code.
        inserirLinha(QStringLiteral("TBTITULO"), c);
        for (const InstrucaoGerada &i : t.instrucoes)
            impressao::inserirInstrucao(cod, i.codigo, i.data, i.prazo, i.percentual, i.valor);
        // Each pair is a place (F, V or C) and its text; a text may hold CRLF to split it into
        // lines.
        for (const auto &[local, texto] : t.mensagens)
            impressao::inserirMensagem(cod, local, texto);
    }

    // The remittance of the titles, written by the program's run.
    QString gerar(const QString &nome, remittance::Modalidade modalidade, const QList<qint64> &codigos)
    {
        remittance::OpcoesRemessa o;
        // The file is written under the environment's root, in remessas, under the given name.
        o.caminho = amb.raiz() + QStringLiteral("/remessas/") + nome;
        o.codCedente = cedente;
        o.modalidade = modalidade;
        // Each title ticked as the remittance screen lists it.
        for (qint64 c : codigos)
            o.itens << remittance::CandidatoRemessa{
                remittance::TipoCandidato::Titulo, c,
                gCnnBanco
                    .valorUnico(
                        QStringLiteral("SELECT Nosso_Numero || '-' || NC_Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = ?"), {c})
                    .toString()};
        // The remittance run itself, over the candidates built above. It must accept every one:
        // the count of titles it reports has to equal the number of codes passed.
        const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        // These are EXPECT checks, so the path is returned even after a failure. The caller
        // asserts that it is not empty.
        EXPECT_TRUE(r.ok) << r.falha.toStdString();
        EXPECT_EQ(r.titulos, codigos.size());
        return r.arquivo;
    }

    // The file chosen on the screen and every listed title printed in the
    // layout the options give; the PDF of the job.
    QString imprimir(const QString &arquivo, qsizetype titulos)
    {
        // The script is cleared so that textos() holds only what choosing the file shows. The
        // queued path is the answer the file chooser receives.
        amb.roteiro().limpar();
        amb.roteiro().arquivo(arquivo);
        clicar(tela->CmdEscolhe);
        EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
        // The list must show every title of the file, all of them ticked, so the print covers the
        // whole file.
        EXPECT_EQ(tela->lvwTitulos->quantidade(), titulos);
        EXPECT_EQ(tela->lvwTitulos->quantidadeMarcada(), titulos);
        amb.roteiro().limpar();
        // Answers are consumed in order: Sim for the confirmation, then Ok for the success message
        // that follows.
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        clicar(tela->CmdImp);
        EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma impressão do(s) Título(s) selecionados ?"),
                                         QStringLiteral("Título(s) impresso(s) com sucesso")}));
        return amb.roteiro().ultimoPdf();
    }

    // Null until the test fetches the screen from the registry; it must be set before imprimir is
    // called.
    FrmImpressao_Arquivo_Externo *tela = nullptr;
};

TEST_F(RemessaGeradaImpressa, CadaBoletoDoArquivoTemOCodigoDeBarrasDoTitulo)
{
    // A missing tool fails the test rather than skipping it, so absent tools cannot pass
    // unnoticed.
    if (!impressao::temFerramenta(QStringLiteral("pdftoppm")) || !impressao::temFerramenta(QStringLiteral("zbarimg"))
        || !temPdftotext())
        FAIL() << "poppler-utils and zbar-tools are needed: scripts/install-deps.sh installs them";

    // Carteiras of the shipped table: 1 K, 2 R, 3 S, 4 A, 12 E, 13 F
    // (collection), 5 D and 6 H (discount).
    const QList<TituloGerado> cobranca = {
        {"K sem instrução", 1, "D", 1234.56, {}, {}, false},
        {"R sem instrução, à vista", 2, "1", 10.0, {}, {}, false},
        {"S sem instrução, na apresentação", 3, "9", 20.0, {}, {}, false},
        {"A sem instrução", 4, "D", 30.0, {}, {}, false},
        {"E com mensagens de frente e verso",
         12,
         "D",
         40.0,
         {},
         {{"F", "PAGUE ATÉ O VENCIMENTO\r\nEVITE JUROS E MULTA"}, {"V", "MENSAGEM DO VERSO"}},
         false,
         {},
         {"PAGUE ATÉ O VENCIMENTO", "EVITE JUROS E MULTA"},
         {"MENSAGEM DO VERSO"}},
        {"F com sacador", 13, "D", 50.0, {}, {}, true, {}, {"***** MENSAGEM DO BENEFICIÁRIO *****", "11222333000181 SACADOR LTDA"}},
        {"K com abatimento, desconto datado e juros datados",
         1,
         "D",
         3000.0,
         {{1, "", 0, 0, 10.0}, {2, "05/04/2024", 0, 0, 5.0}, {9, "20/04/2024", 0, 0, 1.5}},
         {},
         false,
         {"No pagamento, abater R$ 10,00", "Pagto até 05/04/2024 desconto de R$ 5,00",
          "Após 20/04/2024 juros ao dia de R$ 1,50"}},
        {"K com desconto ao dia, juros ao dia, multa e protesto",
         1,
         "D",
         3000.0,
         {{4, "", 0, 0, 7.0}, {8, "", 0, 0, 2.0}, {12, "", 5, 2.0, 0}, {16, "", 10, 0, 0}},
         {},
         false,
         {"Pagamento antecipado, desconto ao dia de R$ 7,00", "Após vencimento, cobrar juro de R$ 2,00 ao dia",
          "Após 5 dias do vencimento, cobrar multa de 2,00%", "Protestar caso impago 10 dias do vencimento"}},
        {"K com comissão de permanência, multa ao mês e devolução",
         1,
         "D",
         3000.0,
         {{10, "", 0, 3.0, 0}, {13, "", 0, 2.5, 0}, {15, "", 30, 0, 0}},
         {},
         false,
         {"Após vencimento, cobrar juro de R$ 3,00 ao dia", "Após vencimento, cobrar multa de 2,50% ao mês",
          "Devolver após 30 dias do vencimento"}},
        // 3, 5, 6, 7, 11 and 18 have no place in the file.
        {"K com multa por valor, não protestar, mensagens e instruções sem coluna",
         1,
         "D",
         3000.0,
         {{14, "25/04/2024", 0, 0, 50.0},
          {17, "", 0, 0, 0},
          {3, "01/04/2024", 0, 1.0, 100.0},
          {5, "", 0, 0, 1.0},
          {6, "", 0, 0, 1.0},
          {7, "", 0, 1.0, 100.0},
          {11, "", 3, 0, 0},
          {18, "", 0, 1.5, 0}},
         {{"C", "NAO RECEBER APOS 30 DIAS"}, {"F", "FRENTE DO TITULO DEZ"}},
         false,
         {"Após 25/04/2024 cobrar multa de R$ 50,00", "Não protestar"},
         {"***** MENSAGEM DO BENEFICIÁRIO *****", "NAO RECEBER APOS 30 DIAS", "FRENTE DO TITULO DEZ"}},
        // R blanks the interest and the days and gives the fine no code.
        {"R com abatimento, multa, protesto e juros",
         2,
         "D",
         3000.0,
         {{1, "", 0, 0, 10.0}, {12, "", 5, 2.0, 0}, {16, "", 10, 0, 0}, {8, "", 0, 0, 2.0}},
         {},
         false,
         {"No pagamento, abater R$ 10,00"}},
        {"S com desconto datado, multa ao mês e não protestar",
         3,
         "D",
         3000.0,
         {{2, "05/04/2024", 0, 0, 5.0}, {13, "", 0, 2.5, 0}, {17, "", 0, 0, 0}},
         {},
         false,
         {"Pagto até 05/04/2024 desconto de R$ 5,00", "Não protestar"}},
        {"A com juros ao dia", 4, "D", 3000.0, {{8, "", 0, 0, 2.0}}, {}, false, {"Após vencimento, cobrar juro de R$ 2,00 ao dia"}},
    };
    // The discount carteiras, 5 and 6, which go in a file of their own.
    const QList<TituloGerado> desconto = {
        {"D sem instrução", 5, "D", 60.0, {}, {}, false},
        {"H com juros ao dia e abatimento",
         6,
         "D",
         3000.0,
         {{8, "", 0, 0, 1.0}, {1, "", 0, 0, 4.0}},
         {},
         false,
         {"No pagamento, abater R$ 4,00", "Após vencimento, cobrar juro de R$ 1,00 ao dia"}},
    };
    // Every sentence some boleto shows: each page shows its own and none of
    // the others.
    QStringList todas;
    // The pool of sentences that no page may show unless that page's own case expects it.
    for (const auto *lista : {&cobranca, &desconto})
        for (const TituloGerado &t : *lista)
            todas += t.esperadas;
    todas.removeDuplicates();

    // Codes are given from 1 in list order. The thirteen collection titles get 1 to 13 and the two
    // discount titles get 14 and 15. Page i is then compared with list entry i, which relies on
    // the file and the print keeping that order.
    QList<qint64> codCobranca, codDesconto;
    qint64 cod = 0;
    for (const TituloGerado &t : cobranca) {
        inserir(++cod, t);
        codCobranca << cod;
    }
    for (const TituloGerado &t : desconto) {
        inserir(++cod, t);
        codDesconto << cod;
    }
    // The boletos as printed from the database: the file must give the same codes.
    QMap<qint64, fx::impressao::CodigosBoleto> codigos;
    // The expected codes are built from the database title by title, before any file exists. The
    // file's boletos are later measured against them.
    for (qint64 c = 1; c <= cod; ++c)
        codigos.insert(c, fx::impressao::BprMontaCodigoBarras(fx::impressao::BprMontaDadosTitulo(gCnnBanco, c)));

    const QString arquivoCobranca = gerar(QStringLiteral("COBR400_1.txt"), remittance::Modalidade::Cobranca, codCobranca);
    const QString arquivoDesconto = gerar(QStringLiteral("DESC400_2.txt"), remittance::Modalidade::Desconto, codDesconto);
    ASSERT_FALSE(arquivoCobranca.isEmpty());
    ASSERT_FALSE(arquivoDesconto.isEmpty());

    // The screen is fetched only after both files exist; ativar must succeed before any click.
    tela = registro->obter<FrmImpressao_Arquivo_Externo>(FrmImpressao_Arquivo_Externo::Nome);
    ASSERT_NE(tela, nullptr);
    ASSERT_TRUE(ativar(*tela));
    // One boleto a page, with the front message box.
    clicar(tela->chkSemMensagem);

    // It holds references to the lists, not copies. They outlive the loop, since both lists live
    // to the end of the test.
    const struct {
        QString arquivo;
        const QList<TituloGerado> &titulos;
        const QList<qint64> &cods;
    } arquivos[] = {{arquivoCobranca, cobranca, codCobranca}, {arquivoDesconto, desconto, codDesconto}};
    for (const auto &a : arquivos) {
        SCOPED_TRACE(a.arquivo.toStdString());
        const QString pdf = imprimir(a.arquivo, a.titulos.size());
        const QStringList paginas = paginasDoPdf(pdf);
        const QList<QStringList> barras = impressao::codigosDoPdf(pdf);
        // There is one page per boleto, and bar codes are read per page.
        ASSERT_EQ(paginas.size(), a.titulos.size());
        ASSERT_EQ(barras.size(), a.titulos.size());
        for (qsizetype i = 0; i < a.titulos.size(); ++i) {
            const TituloGerado &t = a.titulos[i];
            const qint64 c = a.cods[i];
            SCOPED_TRACE(t.caso);
            const QString &pagina = paginas[i];
            // Each page must decode to exactly one bar code, equal to the one built from the
            // database for that title.
            EXPECT_EQ(barras[i], QStringList{codigos[c].codigoBarras});
            // The same formula as in inserir, so code 3 gives "00000503".
            const QString nosso = QStringLiteral("%1").arg(500 + c, 8, 10, QChar(u'0'));
            // Always present: the formatted digitable line, the nosso número with its check digits
            // after a dot, and the payer's name.
            QStringList presentes{codigos[c].linhaFormatada, nosso + u'.' + digitosNossoNumero(nosso),
                                  QStringLiteral("PAGADOR %1").arg(c)};
            presentes += t.esperadas;
            presentes += t.frente;
            for (const QString &texto : std::as_const(presentes))
                EXPECT_TRUE(pagina.contains(texto)) << texto.toStdString() << "\n" << pagina.toStdString();
            // Every sentence from the pool that is not this case's own must be absent. For
            // example, the "R com abatimento" page must not show "Após vencimento, cobrar juro de
            // R$ 2,00 ao dia", even though its title carries instruction 8.
            for (const QString &texto : std::as_const(todas)) {
                if (t.esperadas.contains(texto))
                    continue;
                EXPECT_FALSE(pagina.contains(texto)) << texto.toStdString() << "\n" << pagina.toStdString();
            }
        }
    }

    // Front and back: the back messages of the file on the back pages.
    clicar(tela->OptDuplexTRUE);
    // In duplex each title takes two pages, front then back, so the back of entry i is page 2i +
    // 1.
    const QStringList paginas = paginasDoPdf(imprimir(arquivoCobranca, cobranca.size()));
    ASSERT_EQ(paginas.size(), 2 * cobranca.size());
    for (qsizetype i = 0; i < cobranca.size(); ++i) {
        SCOPED_TRACE(cobranca[i].caso);
        const QString &verso = paginas[2 * i + 1];
        EXPECT_TRUE(verso.contains(QStringLiteral("PAGADOR %1").arg(codCobranca[i]))) << verso.toStdString();
        for (const QString &texto : cobranca[i].verso)
            EXPECT_TRUE(verso.contains(texto)) << texto.toStdString() << "\n" << verso.toStdString();
        // Titles without back messages must not show the back message written for title E.
        if (cobranca[i].verso.isEmpty()) {
            EXPECT_FALSE(verso.contains(QStringLiteral("MENSAGEM DO VERSO"))) << verso.toStdString();
        }
    }
    // After every print from a file, no title in the database is marked as printed.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE Ind_Impressao = 'S'")).toLongLong(), 0);
}

} // namespace
} // namespace fx::teste::telas
