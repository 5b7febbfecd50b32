// The complete check, title data: lists, parcels, issue and due dates, seu
// número, value, typed nosso número, aceite and the carteira's registration
// term; each case the valid title spoiled in one place, with the message and
// the control that gets the focus. Today is 15/03/2024.

#include "tests/titles/entry/critica_apoio.h"

namespace fx::teste::titulos {
namespace {

using titles::FotoTela;

// The answer when a list's text was typed rather than picked from a row. It comes with the Aviso
// box title.
const QString Opcao = QStringLiteral("Informe uma opção válida");

// Sets only the shown text of the named control, leaving its clip, marks and enabled state as they
// were.
void texto(FotoTela &t, const char *nome, const QString &v) { t[QString::fromLatin1(nome)].texto = v; }

// An empty list is named and gets the focus. Typed text in the beneficiary list also gets the
// focus, while typed bloqueto, carteira or document text leaves it where it is. A disabled
// bloqueto that still holds text fails with a message and no focus.
TEST_F(CriticaTeste, DadosDoTituloListas)
{
    conferirCasos({
        {"título válido", nullptr, QString(), QString()},
        {"beneficiário vazio", [](FotoTela &t) { combo(t, "CmbCedente", "  ", false); }, QStringLiteral("Informe o beneficiário"),
         QStringLiteral("CmbCedente")},
        {"beneficiário digitado", [](FotoTela &t) { combo(t, "CmbCedente", "0001", false); }, Opcao, QStringLiteral("CmbCedente"),
         Aviso},
        {"bloqueto desabilitado com texto", [](FotoTela &t) { t["CmbBloqueto"].habilitado = false; },
         QStringLiteral("Não existem bloquetos para a Modalidade de Cobrança e Responsável pela impressão informados "),
         QString()},
        {"bloqueto vazio", [](FotoTela &t) { combo(t, "CmbBloqueto", "", false); }, QStringLiteral("Informe o Bloqueto"),
         QStringLiteral("CmbBloqueto")},
        {"bloqueto digitado", [](FotoTela &t) { combo(t, "CmbBloqueto", "EMI", false); }, Opcao, QString(), Aviso},
        {"carteira vazia", [](FotoTela &t) { combo(t, "cmbCarteira", "", false); }, QStringLiteral("Informe a carteira"),
         QStringLiteral("cmbCarteira")},
        {"carteira digitada", [](FotoTela &t) { combo(t, "cmbCarteira", "8050", false); }, Opcao, QString(), Aviso},
        {"documento vazio", [](FotoTela &t) { combo(t, "cmbDocumento", "", false); }, QStringLiteral("Informe o documento"),
         QStringLiteral("cmbDocumento")},
        {"documento desabilitado vazio: sem linha escolhida",
         [](FotoTela &t) {
             // Disabling the document list does not turn off the need for a chosen row: the
             // empty-list rule is skipped, but the typed-text rule still fails it.
             combo(t, "cmbDocumento", "", false);
             t["cmbDocumento"].habilitado = false;
         },
         Opcao, QString(), Aviso},
    });
}

// With the parcelled option the quantity must be a plain whole number. Prazo and day are required
// only when their options are marked.
TEST_F(CriticaTeste, DadosDoTituloParcelas)
{
    // Unmarks single billing before marking parcelled, so the title never has both options set.
    const auto parcelado = [](FotoTela &t, const char *qtd) {
        marcar(t, "OptCobUnica", false);
        marcar(t, "OptCobParcelada");
        texto(t, "TxtQtdParc", QString::fromLatin1(qtd));
    };
    // With neither optPrazo nor optDia marked, 3 parcels pass with no term or day.
    conferirCasos({
        {"quantidade vazia", [&](FotoTela &t) { parcelado(t, ""); }, QStringLiteral("Informe a quantidade de parcelas"),
         QStringLiteral("TxtQtdParc")},
        {"quantidade com sinal", [&](FotoTela &t) { parcelado(t, "-2"); }, QStringLiteral("Quantidade de parcelas inválida"),
         QStringLiteral("TxtQtdParc")},
        {"quantidade com expoente", [&](FotoTela &t) { parcelado(t, "1E1"); }, QStringLiteral("Quantidade de parcelas inválida"),
         QStringLiteral("TxtQtdParc")},
        {"nem prazo nem dia", [&](FotoTela &t) { parcelado(t, "3"); }, QString(), QString()},
        {"prazo vazio",
         [&](FotoTela &t) {
             // Marking optPrazo with TxtPrazo left empty must fail on that field.
             parcelado(t, "3");
             marcar(t, "optPrazo");
         },
         QStringLiteral("Informe o prazo das parcelas"), QStringLiteral("TxtPrazo")},
        {"prazo não numérico",
         [&](FotoTela &t) {
             parcelado(t, "3");
             marcar(t, "optPrazo");
             texto(t, "TxtPrazo", QStringLiteral("3,,"));
         },
         QStringLiteral("Prazo inválido"), QStringLiteral("TxtPrazo")},
        {"dia vazio",
         [&](FotoTela &t) {
             parcelado(t, "3");
             marcar(t, "optDia");
         },
         QStringLiteral("Informe o dia"), QStringLiteral("cmbDia")},
        {"seu número de 7 em parcelas",
         [&](FotoTela &t) {
             // The 6-character limit on seu número applies only when billing is parcelled. The
             // valid title's "NF-1" fits, so this row needs 7 characters to break it.
             parcelado(t, "3");
             texto(t, "txtseuNumero", QStringLiteral("ABCDEFG"));
         },
         QStringLiteral("Seu número deve ter no máximo 6 dígitos quando cobrança for 'parcelada'"),
         QStringLiteral("txtseuNumero")},
        {"seu número de 6 em parcelas",
         [&](FotoTela &t) {
             parcelado(t, "3");
             texto(t, "txtseuNumero", QStringLiteral("ABCDEF"));
         },
         QString(), QString()},
    });
}

// The complete check's date wording differs from the field leave's: here "igual ou maior data de
// emissão", there "igual ou maior do que a data de emissão".
TEST_F(CriticaTeste, DadosDoTituloDatas)
{
    const QString venc = QStringLiteral("mskVencimento");
    const QString emissao = QStringLiteral("mskdataEmissao");
    // A parcelled row is not needed here: single billing with a "Data" due type is enough to reach
    // each date rule.
    conferirCasos({
        {"emissão vazia", [](FotoTela &t) { data(t, "mskdataEmissao", ""); }, QStringLiteral("Informe a data de emissão"),
         emissao},
        {"emissão inválida", [](FotoTela &t) { data(t, "mskdataEmissao", "30/02/2024"); },
         QStringLiteral("Data de emissão inválida"), emissao},
        {"emissão parcial",
         [](FotoTela &t) {
             // Clip and text are set apart to stand for a half-typed mask: four digits, with
             // underscores left in the year.
             t["mskdataEmissao"].clip = QStringLiteral("1503");
             t["mskdataEmissao"].texto = QStringLiteral("15/03/____");
         },
         QStringLiteral("Data de emissão inválida"), emissao},
        {"emissão amanhã", [](FotoTela &t) { data(t, "mskdataEmissao", "16/03/2024"); },
         QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), emissao},
        {"emissão hoje", [](FotoTela &t) { data(t, "mskdataEmissao", "15/03/2024"); }, QString(), QString()},
        {"tipo de vencimento vazio", [](FotoTela &t) { combo(t, "CmbVCTO", "", false); },
         QStringLiteral("Informe tipo de vencimento"), QStringLiteral("CmbVCTO")},
        {"vencimento vazio", [](FotoTela &t) { data(t, "mskVencimento", ""); }, QStringLiteral("Informe a data de vencimento"),
         venc},
        {"vencimento inválido", [](FotoTela &t) { data(t, "mskVencimento", "31/04/2024"); },
         QStringLiteral("Data de vencimento inválida"), venc},
        {"vencimento igual à emissão",
         [](FotoTela &t) {
             // Issue and due on the same day pass.
             data(t, "mskdataEmissao", "10/03/2024");
             data(t, "mskVencimento", "10/03/2024");
         },
         QString(), QString()},
        {"vencimento um dia antes da emissão",
         [](FotoTela &t) {
             data(t, "mskdataEmissao", "10/03/2024");
             data(t, "mskVencimento", "09/03/2024");
         },
         QStringLiteral("Data de vencimento deve ser igual ou maior data de emissão"), venc},
        {"vencido há 59 dias",
         [](FotoTela &t) {
             // Counted from Hoje: 16/01/2024 is 59 days overdue and passes, while 15/01/2024 is 60
             // and fails.
             data(t, "mskdataEmissao", "01/01/2024");
             data(t, "mskVencimento", "16/01/2024");
         },
         QString(), QString()},
        {"vencido há 60 dias",
         [](FotoTela &t) {
             data(t, "mskdataEmissao", "01/01/2024");
             data(t, "mskVencimento", "15/01/2024");
         },
         QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), venc},
        {"à vista não olha o vencimento digitado",
         [](FotoTela &t) {
             // With "À Vista" the due date comes from its own field, so an empty mskVencimento is
             // not looked at.
             combo(t, "CmbVCTO", "À Vista");
             data(t, "mskVencimento", "");
             data(t, "mskVencimento_AVISTA", "30/03/2024");
         },
         QString(), QString()},
        {"apresentação não olha o vencimento digitado",
         [](FotoTela &t) {
             // "01/01/2000" would break both the issue-date and the overdue rules if read, so
             // passing proves the "Apresentação" field is used instead.
             combo(t, "CmbVCTO", "Apresentação");
             data(t, "mskVencimento", "01/01/2000");
             data(t, "mskVencimento_APRESENTACAO", "30/03/2024");
         },
         QString(), QString()},
    });
}

// Seu número must be unique per beneficiary across both the live and the excluded titles.
TEST_F(CriticaTeste, DadosDoTituloSeuNumero)
{
    // Stored with trailing blanks and looked up with "dup-1", so the match ignores case and
    // trailing blanks.
    inserirTitulo(QStringLiteral("TBTITULO"), 1, Cedente, QStringLiteral("00000010"), QStringLiteral("DUP-1  "));
    // Only in the excluded table, yet still reported as existing.
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 2, Cedente, QStringLiteral("00000011"), QStringLiteral("LIMPO"));
    // The same kind of number under another beneficiary is not a clash.
    inserirTitulo(QStringLiteral("TBTITULO"), 3, OutroCedente, QStringLiteral("00000012"), QStringLiteral("OUTRO"));
    const QString seu = QStringLiteral("txtseuNumero");
    const QString existe = QStringLiteral("O seu número já existe para o Beneficiário informado.");
    // "00A0" is not all zeros and passes. The apostrophe case must reach the lookup and come back
    // with no failure.
    conferirCasos({
        {"vazio", [](FotoTela &t) { texto(t, "txtseuNumero", QStringLiteral("   ")); }, QStringLiteral("Informe o seu número"),
         seu},
        {"somente zeros", [](FotoTela &t) { texto(t, "txtseuNumero", QStringLiteral("0000")); },
         QStringLiteral("Seu número não pode ser somente zeros"), seu},
        {"zeros com letra", [](FotoTela &t) { texto(t, "txtseuNumero", QStringLiteral("00A0")); }, QString(), QString()},
        {"duplicado em minúsculas", [](FotoTela &t) { texto(t, "txtseuNumero", QStringLiteral("dup-1")); }, existe, seu, Aviso},
        {"duplicado entre os excluídos", [](FotoTela &t) { texto(t, "txtseuNumero", QStringLiteral("LIMPO")); }, existe, seu,
         Aviso},
        {"de outro beneficiário", [](FotoTela &t) { texto(t, "txtseuNumero", QStringLiteral("OUTRO")); }, QString(), QString()},
        {"com apóstrofo, só como valor", [](FotoTela &t) { texto(t, "txtseuNumero", QStringLiteral("A'B")); }, QString(),
         QString()},
    });
}

// The complete check is stricter than the field leave: "10" without a comma is refused, though
// "10,5" with one decimal passes. A blank inside the value, or a sign, fails as not numeric. 14
// digits get a longer message than the leave gives.
TEST_F(CriticaTeste, DadosDoTituloValor)
{
    const QString valor = QStringLiteral("txtValorTitulo");
    // Returns a spoiler closure that keeps the literal's pointer and writes it into
    // txtValorTitulo.
    const auto com = [](const char *v) { return [v](FotoTela &t) { texto(t, "txtValorTitulo", QString::fromLatin1(v)); }; };
    conferirCasos({
        {"vazio", com(""), QStringLiteral("Informe o valor do título"), valor},
        {"letras", com("1a"), QStringLiteral("O valor do título deve ser numérico"), valor},
        {"sinal", com("-10,00"), QStringLiteral("O valor do título deve ser numérico"), valor},
        {"expoente", com("1E5"), QStringLiteral("O valor do título deve ser numérico"), valor},
        {"brancos", com("10 ,00"), QStringLiteral("O valor do título deve ser numérico"), valor},
        {"duas vírgulas", com("1,0,0"), QStringLiteral("O valor do título deve ser numérico"), valor},
        {"zero", com("0,00"), QStringLiteral("O valor do título deve ser maior do que zero"), valor},
        {"13 dígitos", com("99.999.999.999,99"), QString(), QString()},
        {"14 dígitos", com("999999999999,99"),
         QStringLiteral("O valor do título deve ter até 11 dígitos para a parte inteira e 2 dígitos depois da vírgula"), valor},
        {"três decimais", com("10,555"), QStringLiteral("O valor do título deve ter somente 2 casas decimais"), valor},
        {"sem vírgula", com("10"), QStringLiteral("O valor do título deve ter 2 casas depois da vírgula"), valor},
        {"uma decimal", com("10,5"), QString(), QString()},
    });
}

TEST_F(CriticaTeste, DadosDoTituloNossoNumeroEAceite)
{
    // Stored as "12345" and matched by the typed "00012345", so nosso número is compared as a
    // number.
    inserirTitulo(QStringLiteral("TBTITULO"), 1, Cedente, QStringLiteral("12345"), QStringLiteral("A1"));
    inserirTitulo(QStringLiteral("TBTITULO"), 2, OutroCedente, QStringLiteral("00000777"), QStringLiteral("A2"));
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 3, Cedente, QStringLiteral("00000555"), QStringLiteral("A3"));
    const QString nosso = QStringLiteral("txtNosso_numero");
    // Moves the title from automatic to manual numbering before typing the number, since only the
    // manual option checks the typed value.
    const auto manual = [](const char *n) {
        return [n](FotoTela &t) {
            marcar(t, "OptAutomatico", false);
            marcar(t, "OptManual");
            texto(t, "txtNosso_numero", QString::fromLatin1(n));
        };
    };
    // Aceite is trimmed and read without case, so " s " passes, and anything other than S or N is
    // refused.
    conferirCasos({
        {"número vazio", manual(""), QStringLiteral("Informe o Nosso Número"), nosso},
        {"somente zeros", manual("0000"), QStringLiteral("Nosso Número não pode ser somente zeros"), nosso},
        {"já usado, comparado como número", manual("00012345"), QStringLiteral("O Nosso número informado já existe."), nosso,
         Aviso},
        {"de outro beneficiário", manual("00000777"), QString(), QString()},
        // Among the cleaned-up titles the save refuses it, not this check.
        {"entre os excluídos", manual("00000555"), QString(), QString()},
        {"aceite vazio", [](FotoTela &t) { combo(t, "cmbAceite", "", false); }, QStringLiteral("Informe o aceite"),
         QStringLiteral("cmbAceite")},
        {"aceite s com brancos", [](FotoTela &t) { combo(t, "cmbAceite", " s ", false); }, QString(), QString()},
        {"aceite X", [](FotoTela &t) { combo(t, "cmbAceite", "X", false); }, QStringLiteral("Aceite deve ser 'S' ou 'N'"),
         QStringLiteral("cmbAceite")},
    });
}

TEST_F(CriticaTeste, PrazoDeRegistroPerguntaEContaAteAUltimaParcela)
{
    // perguntas records every question shown, and resposta is what each question answers. Both are
    // captured by reference, so later steps can change the answer between runs.
    QStringList perguntas;
    bool resposta = false;
    titles::AcoesCritica acoes;
    acoes.perguntar = [&](const QString &texto) {
        perguntas << texto;
        return resposta;
    };
    // Term 30 days: a due date 30 days after the issue passes without a question.
    FotoTela t = tituloValido();
    // Issued 15/03/2024: a 30-day term ends on 14/04, since March has 31 days.
    t.prazoRegistro = 30;
    data(t, "mskVencimento", "14/04/2024");
    EXPECT_FALSE(titles::criticarTitulo(t, gCnnBanco, acoes).has_value());
    EXPECT_TRUE(perguntas.isEmpty());

    // 31 days: the question; No keeps the carteira in focus, no message.
    data(t, "mskVencimento", "15/04/2024");
    // 15/04 is 31 days out, past the term, so the check asks and the answer is No.
    std::optional<titles::FalhaCritica> f = titles::criticarTitulo(t, gCnnBanco, acoes);
    ASSERT_TRUE(f.has_value());
    // A No answer is a failure with no message box, only the focus on the carteira.
    EXPECT_TRUE(f->mensagem.isEmpty());
    EXPECT_EQ(f->foco, QStringLiteral("cmbCarteira"));
    EXPECT_EQ(perguntas,
              QStringList{QStringLiteral(
                  "Para registrar títulos com o vencimento superior ao prazo da espécie da carteira, o beneficiário "
                  "deverá contatar com a sua agência para a autorização. Caso não exista a autorização os títulos serão "
                  "retidos em consistência.\rDeseja continuar a digitação ?")});
    // The same title with a Yes answer passes entirely.
    resposta = true;
    EXPECT_FALSE(titles::criticarTitulo(t, gCnnBanco, acoes).has_value());

    // Three monthly parcels on day 10 from 10/04: the last one, 10/06, is
    // counted (87 days), past a term of 80.
    perguntas.clear();
    resposta = false;
    // A fresh title, so the parcelled run starts from a single valid title with a term of 80 days.
    t = tituloValido();
    t.prazoRegistro = 80;
    marcar(t, "OptCobUnica", false);
    marcar(t, "OptCobParcelada");
    marcar(t, "optDia");
    texto(t, "TxtQtdParc", QStringLiteral("3"));
    combo(t, "cmbDia", "10");
    // The valid title's seu número is replaced with a short one before the run.
    texto(t, "txtseuNumero", QStringLiteral("P1"));
    data(t, "mskVencimento", "10/04/2024");
    // Fails here only through the No answer to the single question about the last parcel.
    EXPECT_TRUE(titles::criticarTitulo(t, gCnnBanco, acoes).has_value());
    EXPECT_EQ(perguntas.size(), 1);
    // Two parcels end on 10/05 (56 days): within the term.
    perguntas.clear();
    texto(t, "TxtQtdParc", QStringLiteral("2"));
    EXPECT_FALSE(titles::criticarTitulo(t, gCnnBanco, acoes).has_value());
    EXPECT_TRUE(perguntas.isEmpty());
}

TEST_F(CriticaTeste, CarteiraSemPrazoDeRegistroNaoPergunta)
{
    // Issued 15/03/2024; a carteira without a term (NULL) never asks, one of
    // 0 days asks for any later due date.
    const struct {
        std::optional<qint64> prazo;
        const char *vencimento;
        bool pergunta;
    } casos[] = {
        {std::nullopt, "16/03/2024", false},
        {std::nullopt, "15/03/2034", false},
        {0, "15/03/2024", false},
        {0, "16/03/2024", true},
        {30, "14/04/2024", false},
        {30, "15/04/2024", true},
    };
    // Each case starts from a new title and its own question list, with the answer always No, so a
    // failure happens exactly when the question was asked.
    for (const auto &c : casos) {
        // The trace label shows NULL for a carteira without a term.
        SCOPED_TRACE(std::string(c.prazo ? std::to_string(*c.prazo) : "NULL") + " / " + c.vencimento);
        QStringList perguntas;
        titles::AcoesCritica acoes;
        acoes.perguntar = [&](const QString &texto) {
            perguntas << texto;
            return false;
        };
        FotoTela t = tituloValido();
        t.prazoRegistro = c.prazo;
        data(t, "mskVencimento", c.vencimento);
        const std::optional<titles::FalhaCritica> f = titles::criticarTitulo(t, gCnnBanco, acoes);
        // A term of 0 lets a due date on the issue day pass and asks for the next day, while a
        // NULL term never asks, even ten years out.
        EXPECT_EQ(f.has_value(), c.pergunta);
        EXPECT_EQ(perguntas.size(), c.pergunta ? 1 : 0);
        if (c.pergunta) {
            EXPECT_TRUE(perguntas.first().startsWith(
                QStringLiteral("Para registrar títulos com o vencimento superior ao prazo da espécie da carteira")));
        }
    }
}

// When the check itself cannot go on, it returns a Critico failure whose message names the field
// and whose focus points to where the user can act.
TEST_F(CriticaTeste, FalhasDaPropriaCriticaNomeiamOCampo)
{
    // A carteira list disabled and empty: no term to compare with.
    FotoTela t = tituloValido();
    // The carteira list is disabled, empty, not chosen and has no term, so the registration-term
    // rule has nothing to compare with.
    combo(t, "cmbCarteira", "", false);
    t["cmbCarteira"].habilitado = false;
    t.carteiraEscolhida = false;
    t.prazoRegistro.reset();
    std::optional<titles::FalhaCritica> f = titles::criticarTitulo(t, gCnnBanco);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem,
              QStringLiteral("Erro ao verificar o título: nenhuma carteira está escolhida no campo Carteira, e sem ela o "
                             "prazo de registro não pode ser conferido. Escolha outro bloqueto ou outra modalidade."));
    EXPECT_TRUE(f->mensagem.contains(QStringLiteral("Carteira")));
    EXPECT_EQ(f->icone, plataforma::Icone::Critico);
    // The focus goes to the bloqueto list, not to the disabled carteira.
    EXPECT_EQ(f->foco, QStringLiteral("CmbBloqueto"));

    // "À Vista" chosen before the issue date: its due date was never computed.
    t = tituloValido();
    // The "À Vista" field stays empty, as in the valid title, and the main due date is cleared as
    // well, so no due date exists at all.
    combo(t, "CmbVCTO", "À Vista");
    data(t, "mskVencimento", "");
    f = titles::criticarTitulo(t, gCnnBanco);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem,
              QStringLiteral("Erro ao verificar o título: a data de vencimento do tipo 'À Vista' não foi calculada porque "
                             "o tipo foi escolhido antes da data de emissão. Informe a data de emissão novamente."));
    // The focus goes to the issue date, since entering it again is what fills the "À Vista" date.
    EXPECT_EQ(f->foco, QStringLiteral("mskdataEmissao"));
    EXPECT_EQ(f->icone, plataforma::Icone::Critico);
}

} // namespace
} // namespace fx::teste::titulos

namespace fx::teste::titulos {
namespace {

// A quantity beyond the 16-bit range (40000 > 32767) throws an overflow error out of the check
// rather than returning a failure.
TEST_F(CriticaTeste, QuantidadeDeParcelasForaDoInteiroEhEstouro)
{
    // The quantity read as a 16-bit whole number, as the save counts it.
    titles::FotoTela t = tituloValido();
    // Parcelled with a 30-day prazo and a short seu número, so only the quantity can go wrong.
    t["OptCobUnica"].marcado = false;
    t["OptCobParcelada"].marcado = true;
    t["optPrazo"].marcado = true;
    t["TxtPrazo"].texto = QStringLiteral("30");
    t["txtseuNumero"].texto = QStringLiteral("P1");
    t["TxtQtdParc"].texto = QStringLiteral("40000");
    try {
        (void)titles::criticarTitulo(t, gCnnBanco);
        // Reached only if the check returned instead of throwing.
        ADD_FAILURE() << "sem estouro";
    } catch (const Erro &e) {
        EXPECT_EQ(e.numero(), Erro::Estouro);
    }
    // A count with a comma is no count: refused by name, not rounded.
    t["TxtQtdParc"].texto = QStringLiteral("2,5");
    // "2,5" is numeric but not whole, and comes back as the quantity-must-be-whole message.
    const std::optional<titles::FalhaCritica> f = titles::criticarTitulo(t, gCnnBanco);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem, titles::MensagemQtdParcelasInteira);
    // The same title with a whole quantity of 2 passes.
    t["TxtQtdParc"].texto = QStringLiteral("2");
    EXPECT_FALSE(titles::criticarTitulo(t, gCnnBanco).has_value());
}

} // namespace
} // namespace fx::teste::titulos
