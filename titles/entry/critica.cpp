/*
 * Checks the title entry screen from a FotoTela snapshot, section by section, and returns the
 * first FalhaCritica found (message, caption, icon and the control to focus), or nothing when
 * every check passes. criticarTitulo chains the title data, then payer and drawer, then discounts,
 * then interest, fines and the closing checks; each section runs its helpers in a fixed order and
 * stops at the first failure. Conexao lookups check that seu número and nosso número are free for
 * the beneficiary and that the beneficiary exists. AcoesCritica lets the caller answer a prompt
 * and rerun the payer's CEP lookup. Some conditions throw Erro instead of returning a failure.
 */
#include "titles/entry/critica.h"

#include "titles/base/campostitulo.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/procedimentos/utilitarios.h"
#include "core/procedimentos/validacoes.h"
#include "core/valores/datas.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/numerostitulo.h"

namespace fx::titles {
namespace {

using plataforma::Icone;
using plataforma::TituloAplicacao;

// Due-date kinds are matched against the CmbVCTO text after trimming and upper-casing; each kind
// names its own date field in campoVencimentoEfetivo.
const QString VencimentoData = QStringLiteral("DATA");
const QString VencimentoAVista = QStringLiteral("À VISTA");
const QString VencimentoApresentacao = QStringLiteral("APRESENTAÇÃO");

// Builds a failure with the application caption and the information icon unless these are
// overridden; an empty focus name leaves the focus where it is.
FalhaCritica falha(const QString &mensagem, const QString &foco, const QString &titulo = TituloAplicacao,
                   Icone icone = Icone::Informacao)
{
    return FalhaCritica{mensagem, titulo, icone, foco};
}

// The same failure under the warning caption, still with the information icon.
FalhaCritica falhaAviso(const QString &mensagem, const QString &foco) { return falha(mensagem, foco, TituloAviso); }

// A check of the field's own text that cannot be made (a value that is no
// number where the rule has no numeric test of its own): told, naming the
// field, instead of ending the check without a word.
FalhaCritica falhaExecucao(const QString &mensagem, const QString &foco)
{
    return falha(QStringLiteral("Erro ao verificar o título: ") + mensagem, foco, TituloAplicacao, Icone::Critico);
}

// Takes the text by value, so BprSomenteZeros receives a local copy.
bool somenteZeros(QString s) { return BprSomenteZeros(s); }

// The date of a shown text "dd/mm/yyyy"; nothing when it is not one.
std::optional<Data> dataDoTexto(const QString &texto) { return Data::lerDdMmAaaa(texto.trimmed()); }

// Validity as the bank date routine judges it, applied to a field's clip rather than its shown
// text.
bool dataValidaBanco(const QString &clip) { return Bancos::dataValida(clip); }

// A field whose text is a number but not the field's own (days with a
// comma, an amount with a third decimal): refused naming the field.
std::optional<FalhaCritica> recusaLeitura(const NumeroDigitado &n, const QString &nome, int casas, const QString &campo)
{
    // Only the two refusals that name the field are made here; a text that is no number at all
    // passes through, so each caller can word its own message.
    if (n.estado == NumeroDigitado::Estado::NaoInteiro)
        return falha(mensagemDiasInteiros(nome), campo);
    if (n.estado == NumeroDigitado::Estado::CasasDemais)
        return falha(mensagemCasasDecimais(nome, casas), campo);
    return std::nullopt;
}

// The name of the control that takes the focus when it is enabled; ""
// (the focus stays) otherwise.
QString seHabilitado(const FotoTela &t, const QString &nome) { return t.habilitado(nome) ? nome : QString(); }

} // namespace

// Keeps the first 15 characters of a beneficiary list row and drops the hyphens, e.g. a row
// "123-4" gives "1234"; the result is the Cod_cedente used in every lookup.
QString codigoCedenteDoTexto(const QString &texto) { return texto.left(15).remove(u'-'); }

// Maps the due-date kind to the control that holds its date; any other kind, including none, gives
// an empty name.
QString campoVencimentoEfetivo(const FotoTela &t)
{
    const QString tipo = t.texto(QStringLiteral("CmbVCTO")).trimmed().toUpper();
    if (tipo == VencimentoData)
        return QStringLiteral("mskVencimento");
    if (tipo == VencimentoApresentacao)
        return QStringLiteral("mskVencimento_APRESENTACAO");
    if (tipo == VencimentoAVista)
        return QStringLiteral("mskVencimento_AVISTA");
    return QString();
}

// Empty when there is no kind or its field's clip is empty; otherwise the shown text, which the
// date comparisons and messages use.
QString vencimentoEfetivo(const FotoTela &t)
{
    const QString campo = campoVencimentoEfetivo(t);
    if (campo.isEmpty() || t.clip(campo).isEmpty())
        return QString();
    return t.texto(campo);
}

// Both sides are compared trimmed and upper-cased, so " ab1 " matches a stored "AB1"; excluidos
// picks the table of removed titles instead of the live one.
bool seuNumeroExiste(Conexao &conexao, const QString &codCedente, const QString &seuNumero, bool excluidos)
{
    const QString tabela = excluidos ? QStringLiteral("TBTITULO_EXCLUIDO") : QStringLiteral("TBTITULO");
    return conexao.existe(QStringLiteral("SELECT 1 FROM %1 WHERE trim(ucase(Seu_Numero)) = ? AND Cod_cedente = ?").arg(tabela),
                          {seuNumero.trimmed().toUpper(), codCedente});
}

// The stored Nosso_Numero is cast to integer, so leading zeros don't matter: "000123" matches 123.
bool nossoNumeroDoCedenteExiste(Conexao &conexao, const QString &codCedente, long long nossoNumero)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE CAST(Nosso_Numero AS INTEGER) = ? AND Cod_cedente = ?"),
                          {qint64(nossoNumero), codCedente});
}

// The same lookup without the beneficiary filter.
bool nossoNumeroEmQualquerCedente(Conexao &conexao, long long nossoNumero)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE CAST(Nosso_Numero AS INTEGER) = ?"),
                          {qint64(nossoNumero)});
}

// --- the title's own data ------------------------------------------------------------------------------

namespace {

// Control names shared by several checks; the focus values returned in failures are these names.
const QString ListaCedente = QStringLiteral("CmbCedente");
const QString ListaBloqueto = QStringLiteral("CmbBloqueto");
const QString ListaCarteira = QStringLiteral("cmbCarteira");
const QString ListaDocumento = QStringLiteral("cmbDocumento");
const QString CampoEmissao = QStringLiteral("mskdataEmissao");

// The four lists, each holding one of its rows.
std::optional<FalhaCritica> criticarListas(const FotoTela &t)
{
    const QString &cedente = ListaCedente;
    const QString &bloqueto = ListaBloqueto;
    const QString &carteira = ListaCarteira;
    const QString &documento = ListaDocumento;
    if (vazio(t.texto(cedente)))
        return falha(QStringLiteral("Informe o beneficiário"), cedente);
    if (!t.escolhido(cedente))
        return falhaAviso(MensagemOpcaoValida, cedente);
    // A disabled bloqueto list means none exists for the chosen options; the failure carries no
    // focus, since that list can't take it.
    if (!t.habilitado(bloqueto))
        return falha(QStringLiteral("Não existem bloquetos para a Modalidade de Cobrança e Responsável pela "
                                    "impressão informados "),
                     QString());
    if (vazio(t.texto(bloqueto)))
        return falha(QStringLiteral("Informe o Bloqueto"), bloqueto);
    if (!t.escolhido(bloqueto))
        return falhaAviso(MensagemOpcaoValida, QString());
    // An empty carteira passes while its list is disabled; a typed carteira must still be a row of
    // the list.
    if (vazio(t.texto(carteira)) && t.habilitado(carteira))
        return falha(QStringLiteral("Informe a carteira"), carteira);
    if (!vazio(t.texto(carteira)) && !t.escolhido(carteira))
        return falhaAviso(MensagemOpcaoValida, QString());
    // Unlike the carteira, the document is tested for a chosen row whether or not its list is
    // enabled.
    if (t.habilitado(documento) && vazio(t.texto(documento)))
        return falha(QStringLiteral("Informe o documento"), documento);
    if (!t.escolhido(documento))
        return falhaAviso(MensagemOpcaoValida, QString());
    return std::nullopt;
}

// A series: its number of parcels and the term or the day of its due dates.
std::optional<FalhaCritica> criticarParcelas(const FotoTela &t)
{
    const QString qtd = t.texto(QStringLiteral("TxtQtdParc"));
    if (vazio(qtd))
        return falha(QStringLiteral("Informe a quantidade de parcelas"), QStringLiteral("TxtQtdParc"));
    // Read as the save reads them: whole numbers above zero.
    const NumeroDigitado quantidade = lerDias(qtd);
    // A comma value such as "2,5" gets its own message before the general unreadable one.
    if (quantidade.estado == NumeroDigitado::Estado::NaoInteiro)
        return falha(MensagemQtdParcelasInteira, QStringLiteral("TxtQtdParc"));
    if (!quantidade.lido())
        return falha(QStringLiteral("Quantidade de parcelas inválida"), QStringLiteral("TxtQtdParc"));
    // Zero is rejected separately: "0" reads but fails here.
    if (quantidade.valor.zero())
        return falha(QStringLiteral("Quantidade de parcelas deve ser maior que zero"), QStringLiteral("TxtQtdParc"));
    // Only the selected due-date rule is checked; with neither option marked the series passes,
    // and criticarPrazoRegistro then treats it as a single parcel.
    if (t.marcado(QStringLiteral("optPrazo"))) {
        const QString prazo = t.texto(QStringLiteral("TxtPrazo"));
        if (vazio(prazo))
            return falha(QStringLiteral("Informe o prazo das parcelas"), QStringLiteral("TxtPrazo"));
        const NumeroDigitado dias = lerDias(prazo);
        if (dias.estado == NumeroDigitado::Estado::NaoInteiro)
            return falha(MensagemPrazoParcelasInteiro, QStringLiteral("TxtPrazo"));
        if (!dias.lido())
            return falha(QStringLiteral("Prazo inválido"), QStringLiteral("TxtPrazo"));
        if (dias.valor.zero())
            return falha(QStringLiteral("O prazo deve ser maior que zero"), QStringLiteral("TxtPrazo"));
    } else if (t.marcado(QStringLiteral("optDia"))) {
        const QString dia = t.texto(QStringLiteral("cmbDia"));
        if (vazio(dia))
            return falha(QStringLiteral("Informe o dia"), QStringLiteral("cmbDia"));
        // The day only has to be numeric here; criticarPrazoRegistro uses it for series dates only
        // when it falls within 1 to 31.
        if (!numerico(dia))
            return falha(QStringLiteral("Dia inválido"), QStringLiteral("cmbDia"));
    }
    return std::nullopt;
}

// The issue date: typed, valid, not after today.
std::optional<FalhaCritica> criticarEmissao(const FotoTela &t, Data hoje)
{
    const QString &emissao = CampoEmissao;
    if (t.clip(emissao).isEmpty())
        return falha(QStringLiteral("Informe a data de emissão"), emissao);
    // Presence and validity are judged on the clip, then the text is compared with today in
    // year-month-day form; tomorrow is refused and today is accepted.
    if (!dataValidaBanco(t.clip(emissao)))
        return falha(QStringLiteral("Data de emissão inválida"), emissao);
    if (aaaammdd(t.texto(emissao)) > hoje.aaaaMmDd())
        return falha(QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), emissao);
    return std::nullopt;
}

// The seu número: typed, not zeros only, 6 characters at most for a series,
// used by no other title of the beneficiary, live or cleaned up.
std::optional<FalhaCritica> criticarSeuNumero(const FotoTela &t, Conexao &conexao, const QString &codCedente, bool parcelado)
{
    const QString seu = QStringLiteral("txtseuNumero");
    const QString seuNumero = t.texto(seu);
    if (vazio(seuNumero))
        return falha(QStringLiteral("Informe o seu número"), seu);
    if (somenteZeros(seuNumero))
        return falha(QStringLiteral("Seu número não pode ser somente zeros"), seu);
    // The 6-character limit applies only to a series; a single title is not length-limited here.
    if (parcelado && seuNumero.size() > 6)
        return falha(QStringLiteral("Seu número deve ter no máximo 6 dígitos quando cobrança for 'parcelada'"), seu);
    // The live table is queried first, and the table of removed titles only when the first query
    // finds nothing.
    if (seuNumeroExiste(conexao, codCedente, seuNumero, false) || seuNumeroExiste(conexao, codCedente, seuNumero, true))
        return falhaAviso(QStringLiteral("O seu número já existe para o Beneficiário informado."), seu);
    return std::nullopt;
}

// The title value: a number above zero, 11 whole digits and 2 decimals.
std::optional<FalhaCritica> criticarValor(const FotoTela &t)
{
    const QString valor = QStringLiteral("txtValorTitulo");
    const QString textoValor = t.texto(valor);
    if (vazio(textoValor))
        return falha(QStringLiteral("Informe o valor do título"), valor);
    const std::optional<NumeroTexto> valorTitulo = lerNumero(textoValor);
    if (!valorTitulo)
        return falha(QStringLiteral("O valor do título deve ser numérico"), valor);
    // The sign is tested before the length, so "-1" and "0,00" fail here.
    if (!valorTitulo->positivo())
        return falha(QStringLiteral("O valor do título deve ser maior do que zero"), valor);
    if (QString(textoValor).remove(u',').remove(u'.').size() > 13)
        return falha(QStringLiteral("O valor do título deve ter até 11 dígitos para a parte inteira e 2 dígitos depois "
                                    "da vírgula"),
                     valor);
    // Only a comma marks decimals: "10,555" has 3 digits after the comma and is refused, and a
    // value with no comma at all is refused by the next test.
    const qsizetype virgula = textoValor.indexOf(u',');
    if (virgula >= 0 && textoValor.size() - virgula - 1 > 2)
        return falha(QStringLiteral("O valor do título deve ter somente 2 casas decimais"), valor);
    if (virgula < 0)
        return falha(QStringLiteral("O valor do título deve ter 2 casas depois da vírgula"), valor);
    return std::nullopt;
}

// The due-date kind, and a typed due date: valid, not before the issue
// date, at most 59 days past.
std::optional<FalhaCritica> criticarVencimento(const FotoTela &t, Data hoje)
{
    // Only the DATA kind has its date checked here; the À VISTA and APRESENTAÇÃO dates meet
    // criticarPrazoRegistro, which fails when none exists.
    const QString tipo = t.texto(QStringLiteral("CmbVCTO")).trimmed().toUpper();
    if (tipo.isEmpty())
        return falha(QStringLiteral("Informe tipo de vencimento"), QStringLiteral("CmbVCTO"));
    if (tipo == VencimentoData) {
        const QString venc = QStringLiteral("mskVencimento");
        if (t.clip(venc).isEmpty())
            return falha(QStringLiteral("Informe a data de vencimento"), venc);
        if (!dataValidaBanco(t.clip(venc)))
            return falha(QStringLiteral("Data de vencimento inválida"), venc);
        // Compared with the issue date, which criticarEmissao has already validated earlier in the
        // chain.
        if (aaaammdd(t.texto(CampoEmissao)) > aaaammdd(t.texto(venc)))
            return falha(QStringLiteral("Data de vencimento deve ser igual ou maior data de emissão"), venc);
        const std::optional<Data> dv = dataDoTexto(t.texto(venc));
        // Past due dates are limited to 59 days: a date 59 days before today passes and 60 days
        // before is refused; a date dataDoTexto can't read skips this test.
        if (dv && hoje > *dv && dv->diasAte(hoje) > 59)
            return falha(QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), venc);
    }
    return std::nullopt;
}

// A nosso número typed by the beneficiary: not zeros only, not the
// beneficiary's already.
std::optional<FalhaCritica> criticarNossoNumero(const FotoTela &t, Conexao &conexao, const QString &codCedente)
{
    // An automatic nosso número is not checked here; criticarJurosEFechamento repeats the
    // free-number test whenever OptAutomatico isn't marked.
    if (!t.marcado(QStringLiteral("OptManual")))
        return std::nullopt;
    const QString nosso = QStringLiteral("txtNosso_numero");
    const QString numero = t.texto(nosso);
    if (vazio(numero))
        return falha(QStringLiteral("Informe o Nosso Número"), nosso);
    if (somenteZeros(numero))
        return falha(QStringLiteral("Nosso Número não pode ser somente zeros"), nosso);
    // Only the integer part of valorInicial's reading is looked up, matching the integer cast in
    // the query.
    if (nossoNumeroDoCedenteExiste(conexao, codCedente, valorInicial(numero).parteInteira()))
        return falha(QStringLiteral("O Nosso número informado já existe."), nosso, TituloAviso, Icone::Critico);
    return std::nullopt;
}

std::optional<FalhaCritica> criticarAceite(const FotoTela &t)
{
    const QString aceite = QStringLiteral("cmbAceite");
    // Trimmed and upper-cased, so " s " is accepted as S.
    const QString textoAceite = t.texto(aceite).trimmed().toUpper();
    if (textoAceite.isEmpty())
        return falha(QStringLiteral("Informe o aceite"), aceite);
    if (textoAceite != QLatin1String("S") && textoAceite != QLatin1String("N"))
        return falha(QStringLiteral("Aceite deve ser 'S' ou 'N'"), aceite);
    return std::nullopt;
}

// The registration term of the chosen carteira, counted from the issue date
// to the last parcel's due date: beyond it the user is asked whether to go
// on.
std::optional<FalhaCritica> criticarPrazoRegistro(const FotoTela &t, const AcoesCritica &acoes, bool parcelado)
{
    // The end of the series, not the first due date, is what is measured against the carteira's
    // term.
    const QString efetivo = vencimentoEfetivo(t);
    std::optional<Data> d = dataDoTexto(efetivo);
    if (!d) {
        // The hidden due date of "À Vista" or "Apresentação" is computed once
        // an issue date exists; a kind chosen before it left none.
        return FalhaCritica{MensagemSemVencimento.arg(t.texto(QStringLiteral("CmbVCTO")).trimmed()), TituloAplicacao,
                            Icone::Critico, seHabilitado(t, CampoEmissao)};
    }
    if (parcelado) {
        // The count and the term as the save reads them.
        const std::optional<qint64> quantidade = lerPrazo(t.texto(QStringLiteral("TxtQtdParc")));
        // A count that doesn't read, or more than 99 parcels, throws instead of returning a
        // failure, so it leaves criticarTitulo as an exception.
        if (!quantidade || *quantidade > 99)
            throw Erro(Erro::Estouro, QStringLiteral("Quantidade de parcelas fora do limite"));
        SerieParcelas s;
        s.quantidade = int(*quantidade);
        if (t.marcado(QStringLiteral("optDia"))) {
            s.regra = RegraVencimento::Dia;
            s.dia = int(lerNumero(t.texto(QStringLiteral("cmbDia")))->parteInteira());
        } else if (t.marcado(QStringLiteral("optPrazo"))) {
            s.regra = RegraVencimento::Prazo;
            s.prazo = int(lerPrazo(t.texto(QStringLiteral("TxtPrazo"))).value_or(0));
        } else {
            // With neither rule marked the title counts as one parcel, so no series dates are
            // built.
            s.quantidade = 1;
        }
        // Dates are built only for a real series with a usable rule; otherwise, or when the list
        // comes back empty, d stays the effective due date.
        if (s.quantidade > 1 && (s.regra == RegraVencimento::Prazo || (s.dia >= 1 && s.dia <= 31))) {
            const QList<Data> datas = vencimentosParcelas(*d, s);
            if (!datas.isEmpty())
                d = datas.last();
        }
    }
    const std::optional<Data> dEmissao = dataDoTexto(t.texto(CampoEmissao));
    // The focus goes to the carteira list if it is enabled, else to the bloqueto list if that is
    // enabled, else nowhere.
    if (!t.carteiraEscolhida) {
        // A carteira list that is disabled and empty passed the checks
        // above, but without a carteira there is no term to compare with.
        return FalhaCritica{MensagemSemCarteira, TituloAplicacao, Icone::Critico,
                            t.habilitado(ListaCarteira) ? ListaCarteira : seHabilitado(t, ListaBloqueto)};
    }
    // Days from the issue date to the last due date, e.g. an issue on the 1st and a last parcel on
    // the 31st of the same month give 30; with no readable issue date the count is 0.
    const qint64 dias = dEmissao ? dEmissao->diasAte(*d) : 0;
    // A carteira with no term never prompts; without a perguntar action the answer is taken as
    // yes.
    if (t.prazoRegistro && dias > *t.prazoRegistro) {
        const bool continuar = acoes.perguntar ? acoes.perguntar(MensagemPrazoRegistro) : true;
        if (!continuar)
            return FalhaCritica{QString(), TituloAplicacao, Icone::Informacao, ListaCarteira};
    }
    return std::nullopt;
}

} // namespace

std::optional<FalhaCritica> criticarDadosTitulo(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes)
{
    // Order matters: the lists come first so the beneficiary code comes from a chosen row, the
    // series before the dates that read it, the issue date before the due date compared with it,
    // and the term prompt last so the user is asked only once everything else has passed.
    if (auto f = criticarListas(t))
        return f;
    const bool parcelado = t.marcado(QStringLiteral("OptCobParcelada"));
    if (parcelado)
        if (auto f = criticarParcelas(t))
            return f;
    const Data hoje = Data::hoje();
    if (auto f = criticarEmissao(t, hoje))
        return f;
    const QString codCedente = codigoCedenteDoTexto(t.texto(ListaCedente));
    if (auto f = criticarSeuNumero(t, conexao, codCedente, parcelado))
        return f;
    if (auto f = criticarValor(t))
        return f;
    if (auto f = criticarVencimento(t, hoje))
        return f;
    if (auto f = criticarNossoNumero(t, conexao, codCedente))
        return f;
    if (auto f = criticarAceite(t))
        return f;
    return criticarPrazoRegistro(t, acoes, parcelado);
}

// --- payer and drawer ---------------------------------------------------------------------------------

std::optional<FalhaCritica> criticarPagadorSacador(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes)
{
    // Payer inscription is a CPF when OptCPFSAC is marked and a CNPJ otherwise; the length is
    // checked before the check digits.
    const QString insc = QStringLiteral("mskInscricao_sac");
    const bool cpf = t.marcado(QStringLiteral("OptCPFSAC"));
    const QString clip = t.clip(insc);
    if (vazio(clip))
        return falha(QStringLiteral("Informe a inscrição do pagador"), insc);
    // A wrong CNPJ length carries no focus, unlike the CPF case.
    if (!cpf && clip.size() != DigitosCnpj)
        return falha(QStringLiteral("CNPJ deve ter 14 dígitos"), QString());
    if (cpf && clip.size() != DigitosCpf)
        return falha(QStringLiteral("CPF deve ter 11 dígitos"), insc);
    {
        // The validators receive a copy of the clip, plus dv, a two-space string passed to
        // BprValidaCpf; a nonzero result means invalid.
        QString copia = clip;
        QString dv = QStringLiteral("  ");
        if (!cpf && BprValidaCnpj(copia) != 0)
            return falhaAviso(QStringLiteral("CNPJ Inválido"), insc);
        if (cpf && BprValidaCpf(copia, dv) != 0)
            return falhaAviso(QStringLiteral("CPF Inválido"), insc);
    }
    const QString nome = QStringLiteral("txtnomesacado");
    if (vazio(t.texto(nome)))
        return falha(QStringLiteral("Informe o nome do pagador"), t.habilitado(nome) ? nome : insc);
    if (vazio(t.texto(QStringLiteral("txtEnderecoSacado"))))
        return falha(QStringLiteral("Informe o endereço do pagador"), QStringLiteral("txtEnderecoSacado"));
    const QString cep = QStringLiteral("MskCEPSacado");
    const QString cepSacado = t.clip(cep);
    if (cepSacado.isEmpty())
        return falha(QStringLiteral("Informe o CEP do pagador"), seHabilitado(t, cep));
    if (cepSacado.size() != DigitosCep)
        return falha(QStringLiteral("CEP deve ter 8 dígitos"), seHabilitado(t, cep));
    // The UF from the list is replaced by what validarCepSacado returns when that action is set;
    // its empty test comes only after the carteira and CEP rule.
    QString uf = t.texto(QStringLiteral("cmbEstadoSacado"));
    if (acoes.validarCepSacado)
        uf = acoes.validarCepSacado();
    // The first four characters of the carteira row, together with the CEP, select a rule; a
    // nonempty result is the refusal message.
    const QString regra = regraEspecieCep(conexao, t.texto(QStringLiteral("cmbCarteira")).left(4), cepSacado);
    if (!regra.isEmpty())
        return falha(regra, seHabilitado(t, cep));
    if (vazio(uf))
        return falha(QStringLiteral("Informe o estado (UF) do pagador"), QStringLiteral("cmbEstadoSacado"));

    const QString inscSacador = QStringLiteral("mskInscricao_sacador");
    const QString nomeSacador = QStringLiteral("txtsacador");
    const bool cpfSacador = t.marcado(QStringLiteral("optCPFSacador"));
    const QString clipSacador = t.clip(inscSacador);
    // The full drawer block is demanded only when exigeSacador begins with S in either case and
    // the drawer inscription is enabled.
    if (t.exigeSacador.left(1).toUpper() == QLatin1String("S") && t.habilitado(inscSacador)) {
        if (vazio(clipSacador))
            return falha(QStringLiteral("Informe a inscrição do sacador"), inscSacador);
        QString copia = clipSacador;
        QString dv = QStringLiteral("  ");
        if (!cpfSacador && BprValidaCnpj(copia) != 0)
            return falhaAviso(QStringLiteral("CNPJ Inválido"), inscSacador);
        if (cpfSacador && BprValidaCpf(copia, dv) != 0)
            return falhaAviso(QStringLiteral("CPF Inválido"), inscSacador);
        if (vazio(t.texto(nomeSacador)))
            return falha(QStringLiteral("Informe o nome do sacador"), nomeSacador);
        if (vazio(t.texto(QStringLiteral("txtEnderecoSacador"))))
            return falha(QStringLiteral("Informe o endereço do sacador"), QStringLiteral("txtEnderecoSacador"));
        if (t.clip(QStringLiteral("MskCEPSacador")).isEmpty())
            return falha(QStringLiteral("Informe o CEP do sacador"), QStringLiteral("MskCEPSacador"));
        if (vazio(t.texto(QStringLiteral("cmbEstadoSacador"))))
            return falha(QStringLiteral("Informe a UF do sacador"), QStringLiteral("cmbEstadoSacador"));
    }
    // Outside that block the name and the inscription must come together: either one alone is
    // refused.
    if (!vazio(clipSacador) && vazio(t.texto(nomeSacador)))
        return falha(QStringLiteral("Informe o nome do sacador"), nomeSacador);
    if (!vazio(t.texto(nomeSacador))) {
        if (vazio(clipSacador))
            return falha(QStringLiteral("Informe a inscrição do sacador"), inscSacador);
        const qsizetype tamanho = t.texto(nomeSacador).size();
        // Name limits depend on the drawer type, 17 characters for CNPJ and 20 for CPF; an
        // 18-character name passes for CPF and fails for CNPJ.
        if (!cpfSacador && tamanho > 17)
            return falha(QStringLiteral("O nome do sacador deve ter mo máximo 17 dígitos quando for pessoa jurídica."),
                         nomeSacador);
        if (cpfSacador && tamanho > 20)
            return falha(QStringLiteral("O nome do sacador deve ter mo máximo 20 dígitos quando for pessoa física."),
                         nomeSacador);
    }
    // The payer and drawer clips are compared as typed; the same inscription for both is refused.
    if (!vazio(clip) && !vazio(clipSacador) && clip == clipSacador)
        return falhaAviso(QStringLiteral("Pagador e Sacador não podem ser iguais."), QString());

    const QString codCedente = codigoCedenteDoTexto(t.texto(QStringLiteral("CmbCedente")));
    Registros rs = conexao.consultar(QStringLiteral("SELECT cod_inscricao FROM TBCEDENTE WHERE Cod_cedente = ?"), {codCedente});
    // A beneficiary missing from TBCEDENTE throws rather than returning a failure.
    if (rs.fim())
        throw Erro(0, QStringLiteral("O beneficiário %1 não está cadastrado.").arg(codCedente));
    const QString inscCedente = rs.texto(QStringLiteral("cod_inscricao"));
    // An empty registered inscription skips both comparisons.
    if (!vazio(clip) && !inscCedente.isEmpty() && inscCedente == clip)
        return falhaAviso(QStringLiteral("Beneficiário e Pagador não podem ser iguais."), QString());
    if (!vazio(clipSacador) && !inscCedente.isEmpty() && inscCedente == clipSacador)
        return falhaAviso(QStringLiteral("Beneficiário e Sacador não podem ser iguais."), QString());
    return std::nullopt;
}

// --- instructions 01 to 07 ----------------------------------------------------------------------------

namespace {

// Formats the instruction number with two digits: 1 gives chkInstrucao_01 and 16 gives
// chkInstrucao_16.
bool marcada(const FotoTela &t, int nn) { return t.marcado(QStringLiteral("chkInstrucao_%1").arg(nn, 2, 10, QLatin1Char('0'))); }

// The title value, already accepted by the title-data section.
NumeroTexto valorDoTitulo(const FotoTela &t)
{
    // Falls back to a default NumeroTexto when the text doesn't read; through criticarTitulo this
    // is reached only after criticarValor has accepted the value.
    return lerNumero(t.texto(QStringLiteral("txtValorTitulo"))).value_or(NumeroTexto{});
}

// The date rule of a discount: the date not later than the effective due date.
std::optional<FalhaCritica> dataDesconto(const FotoTela &t, const QString &campo)
{
    // The clip decides presence and validity; the shown text is what is compared with the
    // effective due date.
    const QString clip = t.clip(campo);
    if (vazio(clip))
        return falha(QStringLiteral("Informe a data do desconto"), campo);
    if (!dataValidaBanco(clip))
        return falha(QStringLiteral("Data do desconto inválida"), campo);
    if (aaaammdd(t.texto(campo)) > aaaammdd(vencimentoEfetivo(t)))
        return falha(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"), campo);
    return std::nullopt;
}

// A discount amount: present, numeric, at most 99 % of the title value.
std::optional<FalhaCritica> valorDesconto(const FotoTela &t, const QString &campo, const QString &naoNumerico)
{
    const QString texto = t.texto(campo);
    if (vazio(texto))
        return falha(QStringLiteral("Informe o valor do desconto"), campo);
    // Read with 2 decimals; a third decimal, or a value that isn't the field's kind of number, is
    // refused by recusaLeitura naming the field.
    const NumeroDigitado leitura = lerDecimal(texto, 2);
    if (auto f = recusaLeitura(leitura, nomeCampoValor(2), 2, campo))
        return f;
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v)
        return falha(naoNumerico, campo);
    const NumeroTexto titulo = valorDoTitulo(t);
    // The same 99/100 pair goes to acimaDoLimite and to textoLimite, so the message shows the very
    // limit that was tested.
    if (acimaDoLimite(*v, titulo, 99, 100))
        return falha(QStringLiteral("Valor do desconto não pode ser maior do que R$ ") + textoLimite(titulo, 99, 100), campo);
    return std::nullopt;
}

std::optional<FalhaCritica> percentualDesconto(const FotoTela &t, const QString &campo, const QString &informe)
{
    const QString texto = t.texto(campo);
    if (vazio(texto))
        return falha(informe, campo);
    // Read with the decimals casasPercentual gives for instruction 3, whichever field this is
    // called for.
    const NumeroDigitado leitura = lerDecimal(texto, casasPercentual(3));
    if (auto f = recusaLeitura(leitura, nomeCampoPercentual(3), casasPercentual(3), campo))
        return f;
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v)
        return falha(QStringLiteral("O percentual do desconto deve ser numérico"), campo);
    // Compared with the whole number 99: "99" passes and "99,5" is refused.
    if (NumeroTexto::comparar(*v, NumeroTexto::inteiro(99)) > 0)
        return falha(QStringLiteral("O percentual do desconto deve ser de até 99%"), campo);
    return std::nullopt;
}

} // namespace

std::optional<FalhaCritica> criticarDescontos(const FotoTela &t)
{
    const QString numericoMaiusculo = QStringLiteral("O Valor do desconto deve ser numérico");
    const QString numericoMinusculo = QStringLiteral("O valor do desconto deve ser numérico");
    // Instructions are checked in number order, and the first one that fails ends the check.
    if (marcada(t, 1)) {
        const QString campo = QStringLiteral("txtValor_instr01");
        const QString texto = t.texto(campo);
        if (vazio(texto))
            return falha(QStringLiteral("Informe o valor do Abatimento"), campo);
        const NumeroDigitado leitura = lerDecimal(texto, 2);
        if (auto f = recusaLeitura(leitura, nomeCampoValor(1), 2, campo))
            return f;
        const std::optional<NumeroTexto> v = leitura.numero();
        if (!v)
            return falha(QStringLiteral("O valor do abatimento deve ser numérico"), campo);
        // The abatimento must be strictly below the title value, so an equal value is refused too.
        if (NumeroTexto::comparar(*v, valorDoTitulo(t)) >= 0)
            return falha(QStringLiteral("O valor do abatimento deve ser menor que o valor do Título"), campo);
    }
    if (marcada(t, 2)) {
        if (auto f = dataDesconto(t, QStringLiteral("mskData_instr02")))
            return f;
        if (auto f = valorDesconto(t, QStringLiteral("txtValor_instr02"), numericoMinusculo))
            return f;
    }
    if (marcada(t, 3)) {
        if (auto f = dataDesconto(t, QStringLiteral("MSKDATA_INSTR_03")))
            return f;
        if (auto f = percentualDesconto(t, QStringLiteral("txtPerc_Instr03"), QStringLiteral("Informe o percentual de desconto")))
            return f;
        if (auto f = valorDesconto(t, QStringLiteral("txtValor_instr03"), numericoMaiusculo))
            return f;
    }
    // Instructions 4 to 6 have only a value field, named txtValor_instr04 to txtValor_instr06.
    for (int nn : {4, 5, 6}) {
        if (marcada(t, nn))
            if (auto f = valorDesconto(t, QStringLiteral("txtValor_instr0%1").arg(nn), numericoMaiusculo))
                return f;
    }
    if (marcada(t, 7)) {
        if (auto f = percentualDesconto(t, QStringLiteral("txtPerc_instr07"), QStringLiteral("Informe o percentual do desconto")))
            return f;
        if (auto f = valorDesconto(t, QStringLiteral("txtValor_instr07"), numericoMinusculo))
            return f;
    }
    return std::nullopt;
}

// --- instructions 08 to 18 and the closing checks -----------------------------------------------------

namespace {

// Like valorDesconto, but with the 17/3000 pair and the field named as instruction 8's, for both
// instruction 8 and instruction 9.
std::optional<FalhaCritica> valorJuro(const FotoTela &t, const QString &campo, const QString &informe)
{
    const QString texto = t.texto(campo);
    if (vazio(texto))
        return falha(informe, campo);
    const NumeroDigitado leitura = lerDecimal(texto, 2);
    if (auto f = recusaLeitura(leitura, nomeCampoValor(8), 2, campo))
        return f;
    const std::optional<NumeroTexto> v = leitura.numero();
    if (!v)
        return falha(QStringLiteral("O valor do juro deve ser numérico"), campo);
    const NumeroTexto titulo = valorDoTitulo(t);
    if (acimaDoLimite(*v, titulo, 17, 3000))
        return falha(QStringLiteral("Valor do Juro não pode ser maior do que R$ ") + textoLimite(titulo, 17, 3000), campo);
    return std::nullopt;
}

// A date not earlier than the effective due date.
std::optional<FalhaCritica> dataAposVencimento(const FotoTela &t, const QString &campo, const QString &informe,
                                               const QString &invalida, const QString &anterior)
{
    const QString clip = t.clip(campo);
    if (vazio(clip))
        return falha(informe, campo);
    if (!dataValidaBanco(clip))
        return falha(invalida, campo);
    const QString vencimento = vencimentoEfetivo(t);
    // Compared in year-month-day form; the message ends with the due date and a closing
    // parenthesis, completing the caller's text, which opens one.
    if (aaaammdd(t.texto(campo)) < aaaammdd(vencimento))
        return falha(anterior + vencimento + u')', campo);
    return std::nullopt;
}

// How a days or percentage field of instruction `nn` reads.
struct LeituraInstrucao {
    int instrucao;
    bool dias; // days; otherwise a percentage
};

// Empty, not numeric (or not the field's number), above a whole-number
// limit; any message left empty skips its test.
std::optional<FalhaCritica> campoLimitado(const FotoTela &t, const QString &campo, LeituraInstrucao tipo, const QString &informe,
                                          const QString &naoNumerico, std::optional<int> limite, const QString &acima)
{
    const QString texto = t.texto(campo);
    if (vazio(texto))
        return falha(informe, campo);
    // Days are whole numbers read by lerDias with 0 decimals; percentages take the decimals
    // casasPercentual gives for the instruction.
    const int casas = tipo.dias ? 0 : casasPercentual(tipo.instrucao);
    const NumeroDigitado leitura = tipo.dias ? lerDias(texto) : lerDecimal(texto, casas);
    if (auto f = recusaLeitura(leitura, tipo.dias ? nomeCampoPrazo(tipo.instrucao) : nomeCampoPercentual(tipo.instrucao), casas,
                               campo))
        return f;
    const std::optional<NumeroTexto> v = leitura.numero();
    // An empty naoNumerico message does not skip the test: it gives the execution failure quoting
    // the typed text.
    if (!v) {
        if (!naoNumerico.isEmpty())
            return falha(naoNumerico, campo);
        return falhaExecucao(QStringLiteral("o texto \"%1\" não é um número.").arg(texto), campo);
    }
    // The limit is a whole number compared exactly: with 20, "20" passes and "20,01" is refused;
    // no limit skips this test, and acima is then unused.
    if (limite && NumeroTexto::comparar(*v, NumeroTexto::inteiro(*limite)) > 0)
        return falha(acima, campo);
    return std::nullopt;
}

} // namespace

std::optional<FalhaCritica> criticarJurosEMultas(const FotoTela &t)
{
    // Instruction 8 is a value only; instruction 9 is a date on or after the due date plus a
    // value.
    if (marcada(t, 8))
        if (auto f = valorJuro(t, QStringLiteral("txtValor_instr08"), QStringLiteral("Informe o valor do Juro")))
            return f;
    if (marcada(t, 9)) {
        if (auto f = dataAposVencimento(t, QStringLiteral("mskData_instr09"), QStringLiteral("Informe a data do Juro"),
                                        QStringLiteral("Data do juro inválida"),
                                        QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (")))
            return f;
        if (auto f = valorJuro(t, QStringLiteral("txtValor_instr09"), QStringLiteral("Informe o valor do juro")))
            return f;
    }
    if (marcada(t, 10))
        if (auto f = campoLimitado(t, QStringLiteral("txtperc_instr10"), {10, false},
                                   QStringLiteral("Informe o percentual do juro"),
                                   QStringLiteral("O percentual do juro deve ser numérico"), 17,
                                   QStringLiteral("O percentual do juro deve ser de até 17%")))
            return f;
    if (marcada(t, 11))
        if (auto f = campoLimitado(t, QStringLiteral("txtPrazo_instr11"), {11, true}, QStringLiteral("Informe o prazo do juro"),
                                   QStringLiteral("O prazo do juro deve ser numérico"), std::nullopt, QString()))
            return f;
    // Instructions 12 and 13 share the term check and the 20% limit; 13 gives no non-numeric
    // message, so a non-number reaches the execution failure.
    const QString multaAcima = QStringLiteral("O percentual da multa deve ser de até 20%");
    if (marcada(t, 12)) {
        if (auto f = campoLimitado(t, QStringLiteral("txtPrazo_instr12"), {12, true}, QStringLiteral("Informe o prazo da Multa"),
                                   QStringLiteral("O prazo da multa deve ser numérico"), std::nullopt, QString()))
            return f;
        if (auto f = campoLimitado(t, QStringLiteral("txtPerc_instr12"), {12, false},
                                   QStringLiteral("Informe o percentual da multa"),
                                   QStringLiteral("O percentual da multa deve ser numérico"), 20, multaAcima))
            return f;
    }
    if (marcada(t, 13)) {
        if (auto f = campoLimitado(t, QStringLiteral("txtPrazo_instr13"), {13, true}, QStringLiteral("Informe o prazo da multa"),
                                   QStringLiteral("O prazo da multa deve ser numérico"), std::nullopt, QString()))
            return f;
        if (auto f = campoLimitado(t, QStringLiteral("txtPerc_instr13"), {13, false},
                                   QStringLiteral("Informe o percentual da multa"), QString(), 20, multaAcima))
            return f;
    }
    if (marcada(t, 14)) {
        if (auto f = dataAposVencimento(t, QStringLiteral("mskdata_instr14"), QStringLiteral("Informe a data da multa"),
                                        QStringLiteral("Data da multa inválida"),
                                        QStringLiteral("Data da multa deve ser maior ou igual a data de vencimento (")))
            return f;
        const QString campo = QStringLiteral("txtValor_instr_14");
        const QString texto = t.texto(campo);
        if (vazio(texto))
            return falha(QStringLiteral("Informe o valor da multa"), campo);
        const NumeroDigitado leitura = lerDecimal(texto, 2);
        if (auto f = recusaLeitura(leitura, nomeCampoValor(14), 2, campo))
            return f;
        const std::optional<NumeroTexto> v = leitura.numero();
        if (!v)
            return falhaExecucao(QStringLiteral("o texto \"%1\" não é um número.").arg(texto), campo);
        const NumeroTexto titulo = valorDoTitulo(t);
        // The fine is limited by the 2/10 pair of the title value, the same pair shown in the
        // message.
        if (acimaDoLimite(*v, titulo, 2, 10))
            return falha(QStringLiteral("Valor da Multa não pode ser maior do que R$ ") + textoLimite(titulo, 2, 10), campo);
    }
    // Instruction 15 is the only term with a limit: up to 60 days.
    if (marcada(t, 15))
        if (auto f = campoLimitado(t, QStringLiteral("txtPrazo_instr15"), {15, true}, QStringLiteral("Informe o prazo da baixa"),
                                   QStringLiteral("O prazo da baixa deve ser numérico"), 60,
                                   QStringLiteral("O prazo para baixa deve ser até 60 dias")))
            return f;
    return std::nullopt;
}

std::optional<FalhaCritica> criticarTaxaDesconto(const FotoTela &t)
{
    // No non-numeric message is given, so a non-number is reported through falhaExecucao; the
    // limit is 99.
    if (marcada(t, 18))
        if (auto f = campoLimitado(t, QStringLiteral("txtperc_instr_18"), {18, false},
                                   QStringLiteral("Informe a taxa de desconto"), QString(), 99,
                                   QStringLiteral("A taxa de desconto deve ser de até 99%")))
            return f;
    return std::nullopt;
}

std::optional<FalhaCritica> criticarJurosEFechamento(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes)
{
    if (auto f = criticarJurosEMultas(t))
        return f;
    // The protest term is read as whole days, and its accepted range is judged by
    // prazoProtestoAceito.
    if (marcada(t, 16)) {
        const QString campo = QStringLiteral("txtPrazo_instr16");
        const QString texto = t.texto(campo);
        if (vazio(texto))
            return falha(QStringLiteral("Informe o prazo de protesto"), campo);
        const NumeroDigitado prazo = lerDias(texto);
        if (auto f = recusaLeitura(prazo, nomeCampoPrazo(16), 0, campo))
            return f;
        if (!prazo.lido())
            return falha(QStringLiteral("O prazo de protesto deve ser numérico"), campo);
        if (!prazoProtestoAceito(prazo.valor))
            return falha(QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), campo);
    }
    if (auto f = criticarTaxaDesconto(t))
        return f;

    // The typed nosso número free for the beneficiary. An automatic number
    // is taken by the save itself, the first one no title of the beneficiary
    // holds: the one shown may have been taken meanwhile by another
    // workstation, and the save then takes the next free one.
    if (!t.marcado(QStringLiteral("OptAutomatico"))) {
        const long long n = valorInicial(t.texto(QStringLiteral("txtNosso_numero"))).parteInteira();
        const QString codCedente = codigoCedenteDoTexto(t.texto(QStringLiteral("CmbCedente")));
        // The message names the number and the text of txtNC_nossonumero; the failure carries no
        // focus.
        if (nossoNumeroDoCedenteExiste(conexao, codCedente, n))
            return falha(mensagemTituloNossoNumeroExistente(n, t.texto(QStringLiteral("txtNC_nossonumero"))), QString(),
                         TituloAplicacao, Icone::Critico);
    }

    // A protested title: the payer's CEP looked up once more.
    if (marcada(t, 16) && acoes.validarCepSacado)
        acoes.validarCepSacado();
    return std::nullopt;
}

std::optional<FalhaCritica> criticarTitulo(const FotoTela &t, Conexao &conexao, const AcoesCritica &acoes)
{
    // Sections run in order and the first failure is returned; exceptions thrown by the checks are
    // not caught here.
    if (auto f = criticarDadosTitulo(t, conexao, acoes))
        return f;
    if (auto f = criticarPagadorSacador(t, conexao, acoes))
        return f;
    if (auto f = criticarDescontos(t))
        return f;
    return criticarJurosEFechamento(t, conexao, acoes);
}

} // namespace fx::titles
