// The complete check, payer and drawer: inscription, name, address, CEP and
// its carteira rules, UF, the drawer a document demands or that is typed,
// and payer, drawer and beneficiary being different persons.

#include "tests/titles/entry/critica_apoio.h"

namespace fx::teste::titulos {
namespace {

using titles::FotoTela;

// Focus targets for the payer inscription and CEP, used by several cases.
const QString Insc = QStringLiteral("mskInscricao_sac");
const QString Cep = QStringLiteral("MskCEPSacado");

// Switches the payer to CPF before setting the digits, since the length rule follows the chosen
// kind: 10 digits fail with the CPF message, not the CNPJ one.
void cpfPagador(FotoTela &t, const char *digitos)
{
    t["OptCNPJSAC"].marcado = false;
    t["OptCPFSAC"].marcado = true;
    t["mskInscricao_sac"].clip = QString::fromLatin1(digitos);
}

// A drawer of the kind given, in a frame that is open.
void sacador(FotoTela &t, bool cpf, const char *digitos, const char *nome)
{
    // The drawer frame counts as open when its inscription field is enabled; the case that
    // disables it expects the drawer rules to be skipped.
    t["mskInscricao_sacador"].habilitado = true;
    // The two options are set opposite each other, so exactly one kind is chosen.
    t["optCnpjSacador"].marcado = !cpf;
    t["optCPFSacador"].marcado = cpf;
    t["mskInscricao_sacador"].clip = QString::fromLatin1(digitos);
    t["txtsacador"].texto = QString::fromUtf8(nome);
}

// Sets the carteira label, whose leading code the cases are named by, together with the payer CEP
// digits.
void carteira(FotoTela &t, const char *texto, const char *cep)
{
    t["cmbCarteira"].texto = QString::fromUtf8(texto);
    t["MskCEPSacado"].clip = QString::fromLatin1(cep);
}

// Payer fields. A 13-digit CNPJ is refused with no focus, and check-digit failures carry the Aviso
// icon. An empty name in a disabled box sends focus to the inscription, an empty CEP in a disabled
// field sends no focus, and an empty city passes.
TEST_F(CriticaTeste, PagadorInscricaoNomeEnderecoCepEUF)
{
    conferirCasos({
        {"inscrição vazia", [](FotoTela &t) { t["mskInscricao_sac"].clip = QStringLiteral(" "); },
         QStringLiteral("Informe a inscrição do pagador"), Insc},
        {"CNPJ de 13 dígitos: o foco fica", [](FotoTela &t) { t["mskInscricao_sac"].clip = QStringLiteral("1234567800019"); },
         QStringLiteral("CNPJ deve ter 14 dígitos"), QString()},
        {"CPF de 10 dígitos", [](FotoTela &t) { cpfPagador(t, "5299822472"); }, QStringLiteral("CPF deve ter 11 dígitos"), Insc},
        {"CNPJ de zeros", [](FotoTela &t) { t["mskInscricao_sac"].clip = QStringLiteral("00000000000000"); },
         QStringLiteral("CNPJ Inválido"), Insc, Aviso},
        {"CNPJ com dígito errado", [](FotoTela &t) { t["mskInscricao_sac"].clip = QStringLiteral("12345678000196"); },
         QStringLiteral("CNPJ Inválido"), Insc, Aviso},
        {"CPF de onze iguais", [](FotoTela &t) { cpfPagador(t, "11111111111"); }, QStringLiteral("CPF Inválido"), Insc, Aviso},
        {"CPF válido", [](FotoTela &t) { cpfPagador(t, "52998224725"); }, QString(), QString()},
        {"nome vazio, caixa travada",
         [](FotoTela &t) {
             t["txtnomesacado"].texto = QString();
             t["txtnomesacado"].habilitado = false;
         },
         QStringLiteral("Informe o nome do pagador"), Insc},
        {"nome vazio, caixa aberta", [](FotoTela &t) { t["txtnomesacado"].texto = QStringLiteral("  "); },
         QStringLiteral("Informe o nome do pagador"), QStringLiteral("txtnomesacado")},
        {"endereço vazio", [](FotoTela &t) { t["txtEnderecoSacado"].texto = QString(); },
         QStringLiteral("Informe o endereço do pagador"), QStringLiteral("txtEnderecoSacado")},
        {"CEP vazio", [](FotoTela &t) { t["MskCEPSacado"].clip = QString(); }, QStringLiteral("Informe o CEP do pagador"), Cep},
        {"CEP vazio com o campo travado",
         [](FotoTela &t) {
             t["MskCEPSacado"].clip = QString();
             t["MskCEPSacado"].habilitado = false;
         },
         QStringLiteral("Informe o CEP do pagador"), QString()},
        {"CEP de 7 dígitos", [](FotoTela &t) { t["MskCEPSacado"].clip = QStringLiteral("0131010"); },
         QStringLiteral("CEP deve ter 8 dígitos"), Cep},
        {"UF vazia", [](FotoTela &t) { t["cmbEstadoSacado"].texto = QString(); },
         QStringLiteral("Informe o estado (UF) do pagador"), QStringLiteral("cmbEstadoSacado")},
        {"cidade vazia não impede", [](FotoTela &t) { t["txtCidade"].texto = QString(); }, QString(), QString()},
    });
}

// CEP rules by carteira. 8057 needs a CEP from 90000000 to 99999999, both ends included. 8153
// fails for a CEP in another bank's range, and 8156 passes inside the bank's own range. 8450
// passes outside every range, and other kinds are not checked.
TEST_F(CriticaTeste, PagadorCepPelaEspecieDaCarteira)
{
    const QString faixa = QStringLiteral("CEP deve estar entre 90000000 a 99999999 para a carteira informada");
    const QString portadora = QStringLiteral(
        "O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada.");
    // A later range of the bank's own agencies holding the same CEP changes
    // nothing: the first range imported decides.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                      " Cod_Banco, Cod_Agencia, Tipo_Portadora)"
                                      " VALUES ('01300000', '01399999', '0001SAO PAULO    SP', '907', '0001', 'B')"));
    // 01310100 lies inside the 907 range inserted above and, by the case name, also inside another
    // bank's range, which is the one that decides.
    conferirCasos({
        {"8057 um abaixo", [](FotoTela &t) { carteira(t, "8057.23 - COBRANÇA REGIONAL", "89999999"); }, faixa, Cep},
        {"8057 no limite de baixo", [](FotoTela &t) { carteira(t, "8057.23 - COBRANÇA REGIONAL", "90000000"); }, QString(),
         QString()},
        {"8057 no limite de cima", [](FotoTela &t) { carteira(t, "8057.23 - COBRANÇA REGIONAL", "99999999"); }, QString(),
         QString()},
        {"8153 em faixa de outro banco, com faixa 907 depois",
         [](FotoTela &t) { carteira(t, "8153.35 - COBRANÇA VINCULADA", "01310100"); }, portadora, Cep},
        {"8156 em faixa do banco", [](FotoTela &t) { carteira(t, "8156.47 - COBRANÇA CAUCIONADA", "90010000"); }, QString(),
         QString()},
        {"8450 fora de qualquer faixa", [](FotoTela &t) { carteira(t, "8450.61 - DESCONTO ESPECIAL", "50000000"); }, QString(),
         QString()},
        {"outra espécie", [](FotoTela &t) { carteira(t, "8050.11 - COBRANÇA SIMPLES", "50000000"); }, QString(), QString()},
    });
}

// A stub look-up that returns an empty UF must make the check report the missing UF. Without
// protest, the look-up runs exactly once.
TEST_F(CriticaTeste, PagadorACepLookupRewritesTheUF)
{
    // The look-up runs during the check and its UF is the one tested.
    titles::AcoesCritica acoes;
    int consultas = 0;
    acoes.validarCepSacado = [&] {
        ++consultas;
        return QString();
    };
    conferirCasos({{"UF apagada pela consulta", nullptr, QStringLiteral("Informe o estado (UF) do pagador"),
                    QStringLiteral("cmbEstadoSacado")}},
                  acoes);
    EXPECT_EQ(consultas, 1);
}

// Drawer rules. When the document demands a drawer, the inscription, address, CEP and UF are
// required; outside that, a name still needs an inscription and an inscription needs a name. Names
// allow 17 characters for CNPJ and 20 for CPF, with trailing blanks counted: 18 letters plus two
// blanks pass, while 20 letters plus one blank fail. Payer, drawer and beneficiary must all
// differ, each clash reported with Aviso and no focus.
TEST_F(CriticaTeste, SacadorExigidoDigitadoEPessoasDiferentes)
{
    const QString nomeSacador = QStringLiteral("txtsacador");
    const QString inscSacador = QStringLiteral("mskInscricao_sacador");
    // Builds a complete demanded drawer with a lowercase s; the other demanded cases start from it
    // and clear one field each.
    const auto exigido = [](FotoTela &t) {
        t.exigeSacador = QStringLiteral("s");
        sacador(t, false, "11222333000181", "SACADOR");
        t["txtEnderecoSacador"].texto = QStringLiteral("RUA B");
        t["MskCEPSacador"].clip = QStringLiteral("01310000");
        t["cmbEstadoSacador"].texto = QStringLiteral("SP");
    };
    conferirCasos({
        {"exigido e completo", exigido, QString(), QString()},
        {"exigido sem inscrição",
         [&](FotoTela &t) {
             exigido(t);
             t["mskInscricao_sacador"].clip = QString();
         },
         QStringLiteral("Informe a inscrição do sacador"), inscSacador},
        {"exigido com CNPJ inválido",
         [&](FotoTela &t) {
             exigido(t);
             t["mskInscricao_sacador"].clip = QStringLiteral("11222333000182");
         },
         QStringLiteral("CNPJ Inválido"), inscSacador, Aviso},
        {"exigido sem endereço",
         [&](FotoTela &t) {
             exigido(t);
             t["txtEnderecoSacador"].texto = QString();
         },
         QStringLiteral("Informe o endereço do sacador"), QStringLiteral("txtEnderecoSacador")},
        {"exigido sem CEP",
         [&](FotoTela &t) {
             exigido(t);
             t["MskCEPSacador"].clip = QString();
         },
         QStringLiteral("Informe o CEP do sacador"), QStringLiteral("MskCEPSacador")},
        {"exigido sem UF",
         [&](FotoTela &t) {
             exigido(t);
             t["cmbEstadoSacador"].texto = QString();
         },
         QStringLiteral("Informe a UF do sacador"), QStringLiteral("cmbEstadoSacador")},
        {"exigido com o quadro fechado: só a regra do nome",
         [&](FotoTela &t) {
             // With the inscription field disabled the frame is closed, and setting the demand
             // alone does not fail the default screen.
             t.exigeSacador = QStringLiteral("S");
             t["mskInscricao_sacador"].habilitado = false;
         },
         QString(), QString()},
        {"nome sem inscrição, sem exigência", [](FotoTela &t) { t["txtsacador"].texto = QStringLiteral("FULANO"); },
         QStringLiteral("Informe a inscrição do sacador"), inscSacador},
        {"inscrição sem nome", [](FotoTela &t) { sacador(t, false, "11222333000181", ""); },
         QStringLiteral("Informe o nome do sacador"), nomeSacador},
        {"CNPJ com nome de 17", [](FotoTela &t) { sacador(t, false, "11222333000181", "ABCDEFGHIJKLMNOPQ"); }, QString(),
         QString()},
        {"CNPJ com nome de 18", [](FotoTela &t) { sacador(t, false, "11222333000181", "ABCDEFGHIJKLMNOPQR"); },
         QStringLiteral("O nome do sacador deve ter mo máximo 17 dígitos quando for pessoa jurídica."), nomeSacador},
        {"CPF com nome de 20, brancos no fim contam",
         [](FotoTela &t) { sacador(t, true, "52998224725", "ABCDEFGHIJKLMNOPQR  "); }, QString(), QString()},
        {"CPF com nome de 21", [](FotoTela &t) { sacador(t, true, "52998224725", "ABCDEFGHIJKLMNOPQRST "); },
         QStringLiteral("O nome do sacador deve ter mo máximo 20 dígitos quando for pessoa física."), nomeSacador},
        {"pagador e sacador com o mesmo CPF",
         [](FotoTela &t) {
             // The same CPF for payer and drawer; the clash is reported with no focus.
             cpfPagador(t, "52998224725");
             sacador(t, true, "52998224725", "MESMO");
         },
         QStringLiteral("Pagador e Sacador não podem ser iguais."), QString(), Aviso},
        {"beneficiário como pagador", [](FotoTela &t) { t["mskInscricao_sac"].clip = QStringLiteral("11444777000161"); },
         QStringLiteral("Beneficiário e Pagador não podem ser iguais."), QString(), Aviso},
        {"beneficiário como sacador", [](FotoTela &t) { sacador(t, false, "11444777000161", "BENEF"); },
         QStringLiteral("Beneficiário e Sacador não podem ser iguais."), QString(), Aviso},
    });
}

// With no beneficiary inscription there is nothing to compare, so the valid screen passes.
TEST_F(CriticaTeste, BeneficiarioSemInscricaoNuncaEhIgual)
{
    // Clears the inscription of every stored beneficiary.
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET cod_inscricao = ''"));
    conferirCasos({{"nada a comparar", nullptr, QString(), QString()}});
}

} // namespace
} // namespace fx::teste::titulos
