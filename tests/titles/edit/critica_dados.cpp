// The edit screen's complete check, its first two stages: the title's
// classification and data, then the payer and the drawer. Each case is the
// valid title spoiled in one place, with the message, the control that gets
// the focus and the box's title. Today is 15/03/2024; the title is worth
// 3.000,00, issued 01/03/2024, due 15/04/2024.

#include "tests/titles/edit/critica_apoio.h"

namespace fx::teste::edicao {
namespace {

using plataforma::Icone;
using titles::FotoTela;

using T = CriticaEdicaoTeste;

// Each case in the list below spoils the valid title in one way and states the expected outcome.
// The cases run in the order of the check's own stages: lists, issue date, seu número, value, due
// date, aceite, payer, drawer. So a case only reaches its rule if every earlier stage still holds
// for the valid title.
TEST_F(CriticaEdicaoTeste, DadosPagadorESacador)
{
    // These are the names of the controls that should get the focus, shared by several cases. Each
    // must match the control name exactly as the check reports it, including its mixed case
    // (mskdataEmissao, MskCEPSacado).
    const QString emissao = QStringLiteral("mskdataEmissao");
    const QString seu = QStringLiteral("txtseuNumero");
    const QString valor = QStringLiteral("txtValorTitulo");
    const QString venc = QStringLiteral("mskVencimento");
    const QString insc = QStringLiteral("mskInscricao_sac");
    const QString cep = QStringLiteral("MskCEPSacado");
    const QString inscSacador = QStringLiteral("mskInscricao_sacador");
    const QString nomeSacador = QStringLiteral("txtsacador");
    // These messages are repeated across cases. The duplicate seu número message is expected with
    // the Aviso icon, not the default one. The value messages distinguish not numeric, zero or
    // negative, and too many decimals.
    const QString jaExiste = QStringLiteral("O seu número informado já existe.");
    const QString duasCasas = QStringLiteral("O valor do título deve ter 2 casas depois da vírgula");
    const QString numerico = QStringLiteral("O valor do título deve ser numérico");
    const QString maiorQueZero = QStringLiteral("O valor do título deve ser maior do que zero");
    // Switches the title from single collection to instalments and sets both the stored original
    // seu número and the typed one. The rule on the last 4 positions applies only in this mode:
    // the single-title case further down changes the same 4 characters and passes.
    const auto parcela = [](FotoTela &t, const char *original, const char *digitado) {
        T::marcar(t, "OptCobUn", false);
        T::marcar(t, "OptCobParcelada");
        T::texto(t, "txt_seu_numero_original", QString::fromLatin1(original));
        T::texto(t, "txtseuNumero", QString::fromLatin1(digitado));
    };
    // Builds the baseline for the "sacador exigido" cases. It sets the indicator to "S", opens the
    // drawer's inscription control and fills a CNPJ and a name. Opening the control matters: the
    // case that leaves it closed passes with an empty inscription even though "S" is set.
    const auto sacadorExigido = [](FotoTela &t) {
        t.exigeSacador = QStringLiteral("S");
        t["mskInscricao_sacador"].habilitado = true;
        T::clip(t, "mskInscricao_sacador", "11222333000181");
        T::texto(t, "txtsacador", "SACADOR LTDA");
    };
    // Sets the drawer's person type (either, both or neither ticked), a CPF inscription, and a
    // name of exactly `tamanho` 'S' characters. The name limit follows the ticked type: 17 for
    // CNPJ, 20 for CPF. With neither ticked, 30 characters still pass.
    const auto sacadorNome = [](FotoTela &t, bool cpf, bool cnpj, int tamanho) {
        T::marcar(t, "optCnpjSacador", cnpj);
        T::marcar(t, "optCPFSacador", cpf);
        T::clip(t, "mskInscricao_sacador", "52998224725");
        T::texto(t, "txtsacador", QString(tamanho, u'S'));
    };

    // Each entry holds a case name, a function that spoils the title, the expected message, the
    // expected focus control, and optionally the box title and icon. passa(name, f) expects the
    // check to return no failure. With nullptr the valid title is checked untouched, which proves
    // the baseline itself passes.
    conferirCasos({
        passa("título válido", nullptr),
        // The lists: no "opção válida" here; the document needed even closed.
        {"beneficiário vazio", [](FotoTela &t) { T::combo(t, "CmbCedente", "  ", false); },
         QStringLiteral("Informe o beneficiário"), QStringLiteral("CmbCedente")},
        passa("beneficiário que não é linha da lista", [](FotoTela &t) { T::combo(t, "CmbCedente", "0001", false); }),
        {"sem bloquetos", [](FotoTela &t) { t["CmbBloqueto"].habilitado = false; },
         QStringLiteral("Não existem bloquetos para a Modalidade de Cobrança e Responsável pela impressão informados "),
         QString()},
        {"bloqueto vazio", [](FotoTela &t) { T::combo(t, "CmbBloqueto", "", false); }, QStringLiteral("Informe o Bloqueto"),
         QStringLiteral("CmbBloqueto")},
        passa("bloqueto que não é linha da lista", [](FotoTela &t) { T::combo(t, "CmbBloqueto", "EMI", false); }),
        {"carteira aberta vazia", [](FotoTela &t) { T::combo(t, "cmbCarteira", "", false); },
         QStringLiteral("Informe a carteira"), QStringLiteral("cmbCarteira")},
        {"carteira fechada sem escolha",
         [](FotoTela &t) {
             // Empties and disables the carteira, clears carteiraEscolhida and drops the
             // registration term. Together these give a critical error, not "Informe a carteira",
             // and the focus goes to CmbBloqueto. An open, empty carteira (the case above) still
             // gets the plain message with focus on cmbCarteira.
             T::combo(t, "cmbCarteira", "", false);
             t["cmbCarteira"].habilitado = false;
             t.carteiraEscolhida = false;
             t.prazoRegistro.reset();
         },
         QStringLiteral("Erro ao verificar o título: nenhuma carteira está escolhida no campo Carteira, e sem ela o "
                        "prazo de registro não pode ser conferido. Escolha a carteira do título."),
         QStringLiteral("CmbBloqueto"), Faturix, Icone::Critico},
        {"documento vazio", [](FotoTela &t) { T::combo(t, "cmbDocumento", "", false); }, QStringLiteral("Informe o documento"),
         QStringLiteral("cmbDocumento")},
        {"documento fechado vazio",
         [](FotoTela &t) {
             // A disabled document combo is still required, and the focus still goes to
             // cmbDocumento. This differs from the closed carteira, whose failure moves the focus
             // elsewhere.
             T::combo(t, "cmbDocumento", "", false);
             t["cmbDocumento"].habilitado = false;
         },
         QStringLiteral("Informe o documento"), QStringLiteral("cmbDocumento")},
        // Issue date.
        {"emissão vazia", [](FotoTela &t) { T::data(t, "mskdataEmissao", ""); }, QStringLiteral("Informe a data de emissão"),
         emissao},
        {"emissão inválida", [](FotoTela &t) { T::data(t, "mskdataEmissao", "30/02/2024"); },
         QStringLiteral("Data de emissão inválida"), emissao},
        {"emissão amanhã", [](FotoTela &t) { T::data(t, "mskdataEmissao", "16/03/2024"); },
         QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), emissao},
        passa("emissão hoje", [](FotoTela &t) { T::data(t, "mskdataEmissao", "15/03/2024"); }),
        // Seu número.
        {"seu número em branco", [](FotoTela &t) { T::texto(t, "txtseuNumero", "   "); }, QStringLiteral("Informe o seu número"),
         seu},
        {"seu número só zeros", [](FotoTela &t) { T::texto(t, "txtseuNumero", "000"); },
         QStringLiteral("Seu número não pode ser somente zeros"), seu},
        {"parcela: últimas 4 mudadas", [&](FotoTela &t) { parcela(t, "ABC0203", "ABC0204"); },
         QStringLiteral("Não é permitido alterar as últimas 4 posições do seu número. (Seu número original era: ABC0203)"), seu},
        passa("parcela: o começo mudado", [&](FotoTela &t) { parcela(t, "ABC0203", "XY0203"); }),
        passa("título único: últimas 4 mudadas",
              [](FotoTela &t) {
                  // Makes the same change to the last 4 positions as the refused instalment case,
                  // but OptCobUn stays ticked, so the original number is not compared and the
                  // title passes.
                  T::texto(t, "txt_seu_numero_original", "ABC0203");
                  T::texto(t, "txtseuNumero", "ABC0204");
              }),
        {"seu número de outro beneficiário", [](FotoTela &t) { T::texto(t, "txtseuNumero", "OUTRO-3"); }, jaExiste, seu, Aviso},
        {"seu número de outro título, outra caixa", [](FotoTela &t) { T::texto(t, "txtseuNumero", " dup "); }, jaExiste, seu,
         Aviso},
        passa("seu número só de um título limpo", [](FotoTela &t) { T::texto(t, "txtseuNumero", "LIMPO-5"); }),
        // Title 4 holds "NF-1" too: unchanged, it is not looked up.
        passa("seu número inalterado, outra caixa", [](FotoTela &t) { T::texto(t, "txtseuNumero", " nf-1"); }),
        // Value.
        {"valor vazio", [](FotoTela &t) { T::texto(t, "txtValorTitulo", ""); }, QStringLiteral("Informe o valor do título"),
         valor},
        {"valor não numérico", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "1,0,0"); }, numerico, valor},
        // A negative value (its sign pasted) is a number not greater than zero.
        {"valor negativo", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "-1,00"); }, maiorQueZero, valor},
        {"valor negativo com pontos", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "-1.234,5"); }, maiorQueZero, valor},
        {"sinal sem número", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "-"); }, numerico, valor},
        {"sinal no meio", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "1-2,00"); }, numerico, valor},
        {"valor zero", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "0,00"); }, maiorQueZero, valor},
        {"valor zero com sinal", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "-0,00"); }, maiorQueZero, valor},
        passa("valor de 11 + 2 dígitos", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "12.345.678.901,23"); }),
        {"valor de 12 + 2 dígitos", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "123.456.789.012,34"); },
         QStringLiteral("O valor do título deve ter 11 dígitos para a parte inteira e 2 dígitos depois da vírgula"), valor},
        passa("valor com uma casa", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "10,5"); }),
        {"valor com três casas", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "10,555"); }, duasCasas, valor},
        {"valor 100 sem vírgula", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "100"); }, duasCasas, valor},
        passa("valor 50 sem vírgula", [](FotoTela &t) { T::texto(t, "txtValorTitulo", "50"); }),
        // Due date.
        {"tipo de vencimento vazio", [](FotoTela &t) { T::combo(t, "CmbVCTO", "", false); },
         QStringLiteral("Informe tipo de vencimento"), QString()},
        {"vencimento vazio", [](FotoTela &t) { T::data(t, "mskVencimento", ""); }, QStringLiteral("Informe a data de vencimento"),
         venc},
        {"vencimento inválido", [](FotoTela &t) { T::data(t, "mskVencimento", "31/04/2024"); },
         QStringLiteral("Data de vencimento inválida"), venc},
        {"vencimento antes da emissão", [](FotoTela &t) { T::data(t, "mskVencimento", "29/02/2024"); },
         QStringLiteral("Data de vencimento deve ser igual ou maior que a data de emissão"), venc},
        passa("vencimento igual à emissão", [](FotoTela &t) { T::data(t, "mskVencimento", "01/03/2024"); }),
        passa("vencido há 59 dias",
              [](FotoTela &t) {
                  // Tests the overdue boundary against today, 15/03/2024. From 16/01 to 15/02 is
                  // 31 days, and to 15/03 another 28 (2024's February has 29 days, so from 16/02
                  // to 16/03 is 29), giving 59 in total, which is allowed. The issue date moves to
                  // 01/01/2024 so the due date is not earlier than the issue date.
                  T::data(t, "mskdataEmissao", "01/01/2024");
                  T::data(t, "mskVencimento", "16/01/2024");
              }),
        {"vencido há 60 dias",
         [](FotoTela &t) {
             // 15/01/2024 is one day earlier than the passing case, so it is 60 days before
             // 15/03/2024. That is one past the 59 allowed, and the focus goes to the due date
             // field.
             T::data(t, "mskdataEmissao", "01/01/2024");
             T::data(t, "mskVencimento", "15/01/2024");
         },
         QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), venc},
        passa("à vista: a data digitada não é lida",
              [](FotoTela &t) {
                  // With "À Vista" the due date is read from mskVencimento_AVISTA, so emptying the
                  // visible mskVencimento does not raise "Informe a data de vencimento".
                  T::combo(t, "CmbVCTO", "À Vista");
                  T::data(t, "mskVencimento", "");
                  T::data(t, "mskVencimento_AVISTA", "30/03/2024");
              }),
        passa("apresentação: a data do seu campo escondido",
              [](FotoTela &t) {
                  // With "Apresentação" the date comes from its own field,
                  // mskVencimento_APRESENTACAO, and the visible field is again ignored.
                  T::combo(t, "CmbVCTO", "Apresentação");
                  T::data(t, "mskVencimento", "");
                  T::data(t, "mskVencimento_APRESENTACAO", "30/03/2024");
              }),
        {"à vista com a data só no campo de apresentação",
         [](FotoTela &t) {
             // Each kind reads only its own field. A date in the Apresentação field does not serve
             // "À Vista", and the missing date surfaces as a critical error whose focus goes to
             // the issue date, not the due date.
             T::combo(t, "CmbVCTO", "À Vista");
             T::data(t, "mskVencimento", "");
             T::data(t, "mskVencimento_APRESENTACAO", "30/03/2024");
         },
         QStringLiteral("Erro ao verificar o título: o tipo de vencimento 'À Vista' está sem data de vencimento, e "
                        "sem ela o prazo de registro não pode ser conferido. Informe a data de emissão novamente."),
         emissao, Faturix, Icone::Critico},
        {"apresentação sem data",
         [](FotoTela &t) {
             // No field holds a date for this kind. The critical message names the kind chosen,
             // 'Apresentação', and again sends the focus to mskdataEmissao.
             T::combo(t, "CmbVCTO", "Apresentação");
             T::data(t, "mskVencimento", "");
         },
         QStringLiteral("Erro ao verificar o título: o tipo de vencimento 'Apresentação' está sem data de vencimento, e "
                        "sem ela o prazo de registro não pode ser conferido. Informe a data de emissão novamente."),
         emissao, Faturix, Icone::Critico},
        // Aceite.
        {"aceite vazio", [](FotoTela &t) { T::combo(t, "cmbAceite", " ", false); }, QStringLiteral("Informe o aceite"),
         QStringLiteral("cmbAceite")},
        {"aceite X", [](FotoTela &t) { T::combo(t, "cmbAceite", "X", false); }, QStringLiteral("Aceite deve ser 'S' ou 'N'"),
         QStringLiteral("cmbAceite")},
        passa("aceite s minúsculo", [](FotoTela &t) { T::combo(t, "cmbAceite", " s ", false); }),
        // The payer.
        {"sem tipo de inscrição", [](FotoTela &t) { T::marcar(t, "OptCNPJSAC", false); },
         QStringLiteral("Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)"), QStringLiteral("cmdSalvar")},
        {"inscrição vazia", [](FotoTela &t) { T::clip(t, "mskInscricao_sac", ""); },
         QStringLiteral("Informe a inscrição do pagador"), insc},
        {"CNPJ de 13", [](FotoTela &t) { T::clip(t, "mskInscricao_sac", "1144477700016"); },
         QStringLiteral("CNPJ deve ter 14 dígitos"), QString()},
        {"CNPJ inválido", [](FotoTela &t) { T::clip(t, "mskInscricao_sac", "11444777000162"); }, QStringLiteral("CNPJ Inválido"),
         insc, Aviso},
        {"CNPJ de zeros", [](FotoTela &t) { T::clip(t, "mskInscricao_sac", "00000000000000"); }, QStringLiteral("CNPJ Inválido"),
         insc, Aviso},
        {"CPF de 10",
         [](FotoTela &t) {
             // The valid title has OptCNPJSAC ticked (unticking it alone gives the "sem tipo"
             // failure), so it is cleared before CPF is ticked. Ten digits fail the length rule,
             // which comes before the check digits.
             T::marcar(t, "OptCNPJSAC", false);
             T::marcar(t, "OptCPFSAC");
             T::clip(t, "mskInscricao_sac", "5299822472");
         },
         QStringLiteral("CPF deve ter 11 dígitos"), insc},
        {"CPF inválido",
         [](FotoTela &t) {
             // This CPF differs from the valid one in the next case only in its last digit. The
             // failure carries the Aviso icon and focuses the inscription.
             T::marcar(t, "OptCNPJSAC", false);
             T::marcar(t, "OptCPFSAC");
             T::clip(t, "mskInscricao_sac", "52998224724");
         },
         QStringLiteral("CPF Inválido"), insc, Aviso},
        passa("CPF válido",
              [](FotoTela &t) {
                  T::marcar(t, "OptCNPJSAC", false);
                  T::marcar(t, "OptCPFSAC");
                  T::clip(t, "mskInscricao_sac", "52998224725");
              }),
        {"outros de 15",
         [](FotoTela &t) {
             // "Outros" takes any characters but requires exactly 14. Fifteen letters fail on
             // length, and the next case's 14 letters pass because no check digit is computed for
             // this type.
             T::marcar(t, "OptCNPJSAC", false);
             T::marcar(t, "OptOutros");
             T::clip(t, "mskInscricao_sac", "ABCDEFGHIJKLMNO");
         },
         QStringLiteral("Inscrição deve ter 14 dígitos"), insc},
        passa("outros de 14 sem dígito verificador",
              [](FotoTela &t) {
                  T::marcar(t, "OptCNPJSAC", false);
                  T::marcar(t, "OptOutros");
                  T::clip(t, "mskInscricao_sac", "ABCDEFGHIJKLMN");
              }),
        {"nome vazio e fechado", [](FotoTela &t) { T::texto(t, "txtnomesacado", ""); },
         QStringLiteral("Informe o nome do pagador"), insc},
        {"nome vazio e aberto",
         [](FotoTela &t) {
             // A name of one space counts as empty. With the name control enabled the focus goes
             // to txtnomesacado. In the case above the control stays disabled, and the focus falls
             // on the inscription instead.
             T::texto(t, "txtnomesacado", " ");
             t["txtnomesacado"].habilitado = true;
         },
         QStringLiteral("Informe o nome do pagador"), QStringLiteral("txtnomesacado")},
        {"endereço vazio", [](FotoTela &t) { T::texto(t, "txtEnderecoSacado", ""); },
         QStringLiteral("Informe o endereço do pagador"), QStringLiteral("txtEnderecoSacado")},
        {"CEP vazio", [](FotoTela &t) { T::clip(t, "MskCEPSacado", ""); }, QStringLiteral("Informe o CEP do pagador"), cep},
        {"CEP de 7", [](FotoTela &t) { T::clip(t, "MskCEPSacado", "0131010"); }, QStringLiteral("CEP deve ter 8 dígitos"), cep},
        {"8057 com CEP 89999999",
         [](FotoTela &t) {
             // Carteira 8057 accepts only CEPs from 90000000 to 99999999 inclusive. 89999999 is
             // one below the range, and the next two cases pass at both ends.
             T::combo(t, "cmbCarteira", "8057.23 - COBRANÇA REGIONAL");
             T::clip(t, "MskCEPSacado", "89999999");
         },
         QStringLiteral("CEP deve estar entre 90000000 a 99999999 para a carteira informada"), cep},
        passa("8057 com CEP 90000000",
              [](FotoTela &t) {
                  // Tests the lower bound of the 8057 range, which is inclusive.
                  T::combo(t, "cmbCarteira", "8057.23 - COBRANÇA REGIONAL");
                  T::clip(t, "MskCEPSacado", "90000000");
              }),
        passa("8057 com CEP 99999999",
              [](FotoTela &t) {
                  // Tests the upper bound of the 8057 range, also inclusive.
                  T::combo(t, "cmbCarteira", "8057.23 - COBRANÇA REGIONAL");
                  T::clip(t, "MskCEPSacado", "99999999");
              }),
        {"8153 com CEP de outro banco", [](FotoTela &t) { T::combo(t, "cmbCarteira", "8153.35 - COBRANÇA VINCULADA"); },
         QStringLiteral("O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada."), cep},
        passa("8153 com CEP das agências",
              [](FotoTela &t) {
                  // For carteira 8153 the valid title's own CEP is refused. 90010000 passes, as
                  // does 50000000 in the next case, so a CEP matching no range is not refused
                  // here.
                  T::combo(t, "cmbCarteira", "8153.35 - COBRANÇA VINCULADA");
                  T::clip(t, "MskCEPSacado", "90010000");
              }),
        passa("8153 com CEP fora das faixas",
              [](FotoTela &t) {
                  T::combo(t, "cmbCarteira", "8153.35 - COBRANÇA VINCULADA");
                  // This CEP falls outside every range, yet it passes. The
                  // CepDoPagadorConsultadoUmaVez test shows such a CEP is refused only when the
                  // protest instruction is ticked.
                  T::clip(t, "MskCEPSacado", "50000000");
              }),
        {"8257 com CEP de outro banco", [](FotoTela &t) { T::combo(t, "cmbCarteira", "8257.59 - DESCONTO DE TÍTULOS"); },
         QStringLiteral("O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada."), cep},
        {"8450 com CEP de outro banco", [](FotoTela &t) { T::combo(t, "cmbCarteira", "8450.61 - DESCONTO ESPECIAL"); },
         QStringLiteral("O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada."), cep},
        {"8156 com CEP de outro banco", [](FotoTela &t) { T::combo(t, "cmbCarteira", "8156.47 - COBRANÇA CAUCIONADA"); },
         QStringLiteral("O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada."), cep},
        {"UF vazia", [](FotoTela &t) { T::combo(t, "cmbEstadoSacado", "", false); },
         QStringLiteral("Informe o estado (UF) do pagador"), QStringLiteral("cmbEstadoSacado")},
        // The drawer.
        passa("sacador exigido, só inscrição e nome", sacadorExigido),
        {"sacador exigido sem inscrição",
         [&](FotoTela &t) {
             // The drawer is required and its inscription control is open, so emptying the
             // inscription is reported with focus on mskInscricao_sacador.
             sacadorExigido(t);
             T::clip(t, "mskInscricao_sacador", "");
         },
         QStringLiteral("Informe a inscrição do sacador"), inscSacador},
        {"sacador exigido com CNPJ inválido",
         [&](FotoTela &t) {
             // Changes the last check digit of the baseline CNPJ, 11222333000181. The CNPJ rule
             // applies to the drawer too, with the Aviso icon.
             sacadorExigido(t);
             T::clip(t, "mskInscricao_sacador", "11222333000182");
         },
         QStringLiteral("CNPJ Inválido"), inscSacador, Aviso},
        {"sacador exigido com CPF inválido",
         [&](FotoTela &t) {
             // Switches the drawer's type from CNPJ to CPF so the CPF check digits are checked.
             // 52998224724 differs from a passing CPF only in its last digit.
             sacadorExigido(t);
             T::marcar(t, "optCnpjSacador", false);
             T::marcar(t, "optCPFSacador");
             T::clip(t, "mskInscricao_sacador", "52998224724");
         },
         QStringLiteral("CPF Inválido"), inscSacador, Aviso},
        passa("sacador exigido sem tipo: dígitos não conferidos",
              [&](FotoTela &t) {
                  // With neither drawer type ticked, no check digits are computed, so the same
                  // invalid CNPJ that fails above passes here.
                  sacadorExigido(t);
                  T::marcar(t, "optCnpjSacador", false);
                  T::clip(t, "mskInscricao_sacador", "11222333000182");
              }),
        {"sacador exigido sem nome",
         [&](FotoTela &t) {
             // A name of one space is treated as empty once the inscription is filled, with focus
             // on txtsacador.
             sacadorExigido(t);
             T::texto(t, "txtsacador", " ");
         },
         QStringLiteral("Informe o nome do sacador"), nomeSacador},
        passa("sacador exigido com a inscrição do pagador",
              [&](FotoTela &t) {
                  // The drawer may carry the very inscription the payer has in the valid title. No
                  // rule compares the two.
                  sacadorExigido(t);
                  T::clip(t, "mskInscricao_sacador", "11444777000161");
              }),
        // Required only while the drawer's inscription is open.
        passa("sacador exigido com a inscrição fechada",
              [](FotoTela &t) {
                  // Sets "S" without opening mskInscricao_sacador. A closed inscription is not
                  // required, so the empty value passes.
                  t.exigeSacador = QStringLiteral("S");
                  T::clip(t, "mskInscricao_sacador", "");
              }),
        {"sacador exigido, indicador minúsculo",
         [&](FotoTela &t) {
             // The indicator is read in any case: "s" still makes the drawer required. With both
             // fields empty, the inscription is the one reported.
             sacadorExigido(t);
             t.exigeSacador = QStringLiteral("s");
             T::clip(t, "mskInscricao_sacador", "");
             T::texto(t, "txtsacador", "");
         },
         QStringLiteral("Informe a inscrição do sacador"), inscSacador},
        {"sacador não exigido: inscrição sem nome", [](FotoTela &t) { T::clip(t, "mskInscricao_sacador", "11222333000181"); },
         QStringLiteral("Informe o nome do sacador"), nomeSacador},
        {"sacador não exigido: nome sem inscrição", [](FotoTela &t) { T::texto(t, "txtsacador", "SACADOR"); },
         QStringLiteral("Informe a inscrição do sacador"), inscSacador},
        passa("nome do sacador CNPJ com 17", [&](FotoTela &t) { sacadorNome(t, false, true, 17); }),
        {"nome do sacador CNPJ com 18", [&](FotoTela &t) { sacadorNome(t, false, true, 18); },
         QStringLiteral("O nome do sacador deve ter mo máximo 17 dígitos quando for pessoa jurídica."), nomeSacador},
        passa("nome do sacador CPF com 20", [&](FotoTela &t) { sacadorNome(t, true, false, 20); }),
        {"nome do sacador CPF com 21", [&](FotoTela &t) { sacadorNome(t, true, false, 21); },
         QStringLiteral("O nome do sacador deve ter mo máximo 20 dígitos quando for pessoa física."), nomeSacador},
        passa("nome do sacador sem tipo com 30", [&](FotoTela &t) { sacadorNome(t, false, false, 30); }),
        // The first failing rule wins.
        {"beneficiário e valor vazios",
         [](FotoTela &t) {
             // Two faults at once. The beneficiary is checked first, so its message and focus are
             // the ones reported, and the empty value never is.
             T::combo(t, "CmbCedente", "", false);
             T::texto(t, "txtValorTitulo", "");
         },
         QStringLiteral("Informe o beneficiário"), QStringLiteral("CmbCedente")},
    });
}

// The registration term of the carteira, 30 days: counted from the issue
// date to the due date of the kind chosen; the question at every attempt
// that exceeds it; No refuses with nothing more shown, the focus on the
// carteira; Yes goes on to the aceite.
TEST_F(CriticaEdicaoTeste, PrazoDeRegistroPergunta)
{
    // The exact question passed to perguntar, with a "\r" before its last sentence. It is compared
    // whole, so any change to its wording or breaks fails every case that expects it.
    const QString pergunta = QStringLiteral(
        "Para registrar títulos com o vencimento superior ao prazo da espécie da carteira, o beneficiário deverá "
        "contatar com a sua agência para a autorização. Caso não exista a autorização os títulos serão retidos em "
        "consistência.\rDeseja continuar a digitação ?");
    // prazo is the carteira's term in days (nullopt means none), resposta is what perguntar
    // returns, pergunta says whether the question is expected, and recusa whether a failure is
    // expected. With issue on 01/03/2024, 31/03 is 30 days (not asked) and 01/04 is 31 days
    // (asked).
    const struct {
        const char *nome;
        const char *tipo;
        const char *vencimento;
        std::optional<qint64> prazo;
        bool resposta;
        bool pergunta;
        bool recusa;
    } casos[] = {
        {"30 dias", "Data", "31/03/2024", 30, false, false, false},
        {"31 dias, Não", "Data", "01/04/2024", 30, false, true, true},
        {"31 dias, Sim", "Data", "01/04/2024", 30, true, true, false},
        {"sem prazo", "Data", "01/04/2025", std::nullopt, false, false, false},
        {"à vista, 31 dias, Não", "À Vista", "01/04/2024", 30, false, true, true},
    };
    // Every case starts from a fresh valid title, so no state leaks between rows. SCOPED_TRACE
    // tags any failure with the row's name.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        FotoTela t = tituloValido();
        t.prazoRegistro = c.prazo;
        combo(t, QStringLiteral("CmbVCTO"), QString::fromUtf8(c.tipo));
        // Picks the field that holds the due date for the kind: "Data" uses the visible
        // mskVencimento, and the "À Vista" row uses its hidden field, proving the term is counted
        // from that date.
        const QString campo = QString::fromUtf8(c.tipo) == QLatin1String("Data") ? QStringLiteral("mskVencimento")
                                                                                 : QStringLiteral("mskVencimento_AVISTA");
        data(t, campo, QString::fromLatin1(c.vencimento));
        QStringList perguntas;
        titles::AcoesCriticaAlteracao acoes;
        // Records every question asked and answers it with the row's resposta. This lets the test
        // check both how many times the question comes and its exact text.
        acoes.perguntar = [&](const QString &texto) {
            perguntas << texto;
            return c.resposta;
        };
        // gCnnBanco is the test database connection the check uses for its look-ups. The returned
        // optional is empty when the title passes.
        const std::optional<titles::FalhaCritica> f = titles::criticarAlteracao(t, gCnnBanco, acoes);
        // The question is expected exactly once when the term is exceeded, and never otherwise.
        // The "sem prazo" row, due a year later, must not ask at all.
        EXPECT_EQ(perguntas, c.pergunta ? QStringList{pergunta} : QStringList{});
        ASSERT_EQ(f.has_value(), c.recusa);
        // Answering No refuses with an empty message, so nothing more is shown, and puts the focus
        // on cmbCarteira. Answering Yes lets the check go on and pass.
        if (f) {
            EXPECT_TRUE(f->mensagem.isEmpty());
            EXPECT_EQ(f->foco, QStringLiteral("cmbCarteira"));
        }
    }

    // Asked before the aceite is looked at: Yes, then the aceite refused.
    FotoTela t = tituloValido();
    // A 30-day term with due date 01/04/2024 is 31 days after the 01/03/2024 issue, so the
    // question comes. The aceite is emptied so the order of the two steps shows.
    t.prazoRegistro = 30;
    data(t, QStringLiteral("mskVencimento"), QStringLiteral("01/04/2024"));
    combo(t, QStringLiteral("cmbAceite"), QString(), false);
    int perguntas = 0;
    titles::AcoesCriticaAlteracao acoes;
    acoes.perguntar = [&](const QString &) {
        ++perguntas;
        return true;
    };
    const std::optional<titles::FalhaCritica> f = titles::criticarAlteracao(t, gCnnBanco, acoes);
    // One question followed by the aceite failure proves the term is asked before the aceite is
    // looked at, and that Yes does not end the check.
    EXPECT_EQ(perguntas, 1);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensagem, QStringLiteral("Informe o aceite"));
}

// The payer's CEP looked up once: a CEP no range serves is refused only
// when instruction 16 (protest) is ticked, and the look-up has told why; the
// UF rule reads the UF the look-up left.
TEST_F(CriticaEdicaoTeste, CepDoPagadorConsultadoUmaVez)
{
    // recusa and uf are what the look-up returns. mensagem and foco are the expected failure, and
    // passa whether the title is expected to pass.
    const struct {
        const char *nome;
        bool protesto;
        bool recusa; // what the look-up answers
        QString uf;  // the UF it leaves
        QString mensagem;
        QString foco;
        bool passa;
    } casos[] = {
        {"sem protesto, não atendido", false, false, QStringLiteral("SP"), QString(), QString(), true},
        {"com protesto, não atendido", true, true, QStringLiteral("SP"), QString(), QStringLiteral("MskCEPSacado"), false},
        {"a UF que a consulta deixou", false, false, QString(), QStringLiteral("Informe o estado (UF) do pagador"),
         QStringLiteral("cmbEstadoSacado"), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        FotoTela t = tituloValido();
        // Protest ticks instruction 16 with a term of 5, inside the 3 to 99 allowed, so the
        // instruction stage does not fail for its own reasons first.
        if (c.protesto) {
            instrucao(t, 16);
            texto(t, QStringLiteral("txtPrazo_instr16"), QStringLiteral("5"));
        }
        QList<bool> pedidos;
        titles::AcoesCriticaAlteracao acoes;
        // Records the flag of every call. That flag asks the look-up to refuse a CEP no range
        // serves, and the call returns the row's answer and UF.
        acoes.validarCepSacado = [&](bool recusarNaoAtendido) {
            pedidos << recusarNaoAtendido;
            return titles::CepSacadoConferido{c.recusa, c.uf};
        };
        const std::optional<titles::FalhaCritica> f = titles::criticarAlteracao(t, gCnnBanco, acoes);
        // Exactly one call, with the flag true only when protest is ticked. A second call or a
        // missing one fails here.
        EXPECT_EQ(pedidos, QList<bool>{c.protesto});
        ASSERT_EQ(f.has_value(), !c.passa);
        // A refusal from the look-up carries an empty message, because the look-up has already
        // told the user why, and the focus goes to MskCEPSacado. An empty UF left by the look-up
        // gives the UF message.
        if (f) {
            EXPECT_EQ(f->mensagem, c.mensagem);
            EXPECT_EQ(f->foco, c.foco);
        }
    }
}

// The look-up of a changed seu número: the stored one of the edited title
// decides whether it changed; a title gone asks nothing more.
TEST_F(CriticaEdicaoTeste, SeuNumeroAlteradoProcuradoEmTodosOsTitulos)
{
    // Title 1 holds "NF-1". "nf-1 " differs only in case and a trailing space, so it counts as
    // unchanged and is not looked up, giving false.
    EXPECT_FALSE(titles::seuNumeroAlteradoExiste(gCnnBanco, QStringLiteral("1"), QStringLiteral("nf-1 ")));
    // OUTRO-3 belongs to another title, so the changed number already exists.
    EXPECT_TRUE(titles::seuNumeroAlteradoExiste(gCnnBanco, QStringLiteral("1"), QStringLiteral("OUTRO-3")));
    // LIMPO-5 gives false against the fixture data, matching the passing "título limpo" case in
    // DadosPagadorESacador.
    EXPECT_FALSE(titles::seuNumeroAlteradoExiste(gCnnBanco, QStringLiteral("1"), QStringLiteral("LIMPO-5")));
    // No title 99 exists, so there is no stored number to compare, and the function answers false
    // without looking further.
    EXPECT_FALSE(titles::seuNumeroAlteradoExiste(gCnnBanco, QStringLiteral("99"), QStringLiteral("OUTRO-3")));
    // An apostrophe is a character like any other.
    inserirLinha(QStringLiteral("TBTITULO"), 6, Cedente, QStringLiteral("00000006"), QStringLiteral("D'AGUA"));
    // Inserts title 6 with "D'AGUA". A lowercase look-up finds it, so case is ignored and the
    // apostrophe is matched as an ordinary character.
    EXPECT_TRUE(titles::seuNumeroAlteradoExiste(gCnnBanco, QStringLiteral("1"), QStringLiteral("d'agua")));
    // A text made of quotes and OR is taken as a literal seu número and matches nothing.
    EXPECT_FALSE(titles::seuNumeroAlteradoExiste(gCnnBanco, QStringLiteral("1"), QStringLiteral("X' OR '1'='1")));
}

} // namespace
} // namespace fx::teste::edicao
