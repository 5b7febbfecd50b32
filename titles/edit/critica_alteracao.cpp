/*
 * Checks an edited title from a picture of its screen (FotoTela) in three stages and answers with
 * the first broken rule as a FalhaCritica carrying message, title, icon and the control to focus,
 * or nothing. criticarAlteracao runs the data, payer and instruction stages in that order and
 * stops at the first answer. The data stage asks the database whether a changed seu número is
 * taken and may put the registration-term question through acoes.perguntar. The payer stage runs
 * the CEP look-up through acoes.validarCepSacado and regraEspecieCep. The instruction stage passes
 * most instructions to the entry screen's checks and judges only the protest term of instruction
 * 16 itself.
 */
#include "titles/edit/critica_alteracao.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "titles/base/campostitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/edit/camposalteracao.h"

namespace fx::titles {
namespace {

using plataforma::Icone;
using plataforma::TituloAplicacao;

// The plain refusal, with the information icon; an empty `foco` names no control, so the focus
// stays where it is.
FalhaCritica falhaAlt(const QString &mensagem, const QString &foco, const QString &titulo = TituloAplicacao)
{
    return FalhaCritica{mensagem, titulo, Icone::Informacao, foco};
}

// The same refusal under TituloAviso; used for a taken seu número and for CNPJ or CPF check digits
// that fail.
FalhaCritica avisoAlt(const QString &mensagem, const QString &foco) { return falhaAlt(mensagem, foco, TituloAviso); }

// A rule that cannot be applied to what the field holds, told naming the
// field instead of ending the check without a word.
FalhaCritica falhaExecucaoAlt(const QString &mensagem, const QString &foco)
{
    // The critical icon sets these apart from a broken rule: the check itself cannot go on with
    // what the screen holds.
    return FalhaCritica{mensagem, TituloAplicacao, Icone::Critico, foco};
}

// Works on its own copy of the text, so whatever BprSomenteZeros does with its argument leaves the
// caller's string as it was.
bool somenteZerosAlt(QString s) { return BprSomenteZeros(s); }

bool marcadaAlt(const FotoTela &t, int nn)
{
    // The box name carries the instruction number in two digits: 16 gives "chkInstrucao_16", 3
    // gives "chkInstrucao_03".
    return t.marcado(QStringLiteral("chkInstrucao_%1").arg(nn, 2, 10, QLatin1Char('0')));
}

// The control, when it can take the focus; "" (the focus stays) otherwise.
QString seHabilitadoAlt(const FotoTela &t, const QString &nome) { return t.habilitado(nome) ? nome : QString(); }

// Compared with the due-date kind after it is trimmed and upper-cased, so the list's "Data"
// matches.
const QString TipoData = QStringLiteral("DATA");

} // namespace

bool seuNumeroAlteradoExiste(Conexao &conexao, const QString &codTitulo, const QString &seuNumero)
{
    // Trimmed and upper-cased like both stored values it is compared with below.
    const QString digitado = seuNumero.trimmed().toUpper();
    bool ok = false;
    // The key is sent as a number when it parses as one; otherwise it is sent as the text it is.
    const qint64 cod = codTitulo.trimmed().toLongLong(&ok);
    Registros rs = conexao.consultar(QStringLiteral("SELECT Seu_Numero FROM TBTITULO WHERE Cod_Titulo = ?"),
                                     {ok ? QVariant(cod) : QVariant(codTitulo)});
    if (rs.fim())
        return false;
    // Without this, an unchanged seu número would find the title's own row below and always be
    // refused.
    if (rs.texto(QStringLiteral("Seu_Numero")).trimmed().toUpper() == digitado)
        return false;
    // The stored values are trimmed and upper-cased in SQL, so " ab1 " matches a typed "AB1". The
    // edited row cannot match, because its stored value was just shown to differ.
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE trim(ucase(Seu_Numero)) = ?"), {digitado});
}

// --- stage 1: the title's classification and data ---------------------------------------------------

std::optional<FalhaCritica> criticarDadosAlteracao(const FotoTela &t, Conexao &conexao, const AcoesCriticaAlteracao &acoes)
{
    // The control names as the picture knows them; each also names the control that a failure
    // focuses.
    const QString cedente = QStringLiteral("CmbCedente");
    const QString bloqueto = QStringLiteral("CmbBloqueto");
    const QString carteira = QStringLiteral("cmbCarteira");
    const QString documento = QStringLiteral("cmbDocumento");

    if (vazio(t.texto(cedente)))
        return falhaAlt(QStringLiteral("Informe o beneficiário"), cedente);
    // A disabled bloqueto list means none exists for the chosen modality and printer, so no
    // control is named for the focus.
    if (!t.habilitado(bloqueto))
        return falhaAlt(QStringLiteral("Não existem bloquetos para a Modalidade de Cobrança e Responsável pela "
                                       "impressão informados "),
                        QString());
    if (vazio(t.texto(bloqueto)))
        return falhaAlt(QStringLiteral("Informe o Bloqueto"), bloqueto);
    // The carteira is required only while its list is enabled.
    if (t.habilitado(carteira) && vazio(t.texto(carteira)))
        return falhaAlt(QStringLiteral("Informe a carteira"), carteira);
    // Required even while the list is closed.
    if (vazio(t.texto(documento)))
        return falhaAlt(QStringLiteral("Informe o documento"), documento);

    const QString emissao = QStringLiteral("mskdataEmissao");
    if (vazio(t.clip(emissao)))
        return falhaAlt(QStringLiteral("Informe a data de emissão"), emissao);
    // The masked digits are what the bank library judges; the comparison below reads the shown
    // text.
    if (!Bancos::dataValida(t.clip(emissao)))
        return falhaAlt(QStringLiteral("Data de emissão inválida"), emissao);
    const Data hoje = Data::hoje();
    // Both dates are compared in year-month-day form, so a later date is always the greater one;
    // today's date passes.
    if (aaaammdd(t.texto(emissao)) > hoje.aaaaMmDd())
        return falhaAlt(QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), emissao);

    const QString seu = QStringLiteral("txtseuNumero");
    const QString seuNumero = t.texto(seu);
    if (vazio(seuNumero))
        return falhaAlt(QStringLiteral("Informe o seu número"), seu);
    if (somenteZerosAlt(seuNumero))
        return falhaAlt(QStringLiteral("Seu número não pode ser somente zeros"), seu);
    // A parcel of a series keeps the sequence at the end of its seu número.
    const QString original = t.texto(QStringLiteral("txt_seu_numero_original"));
    // Only the last four characters are compared: with an original "XYZ0001", "ABC0001" passes and
    // "ABC0002" is refused.
    if (t.marcado(QStringLiteral("OptCobParcelada")) && seuNumero.right(4) != original.right(4))
        return falhaAlt(QStringLiteral("Não é permitido alterar as últimas 4 posições do seu número. (Seu número "
                                       "original era: ")
                            + original + u')',
                        seu);
    // Runs only after the cheaper checks passed, so the database is asked only about a seu número
    // that could be saved.
    if (seuNumeroAlteradoExiste(conexao, t.texto(QStringLiteral("Txt_Cod_Titulo")), seuNumero))
        return avisoAlt(QStringLiteral("O seu número informado já existe."), seu);

    const QString valor = QStringLiteral("txtValorTitulo");
    const QString textoValor = t.texto(valor);
    if (vazio(textoValor))
        return falhaAlt(QStringLiteral("Informe o valor do título"), valor);
    // A negative amount (its sign pasted) is a number not greater than zero.
    if (valorTituloNegativo(textoValor))
        return falhaAlt(MensagemValorTituloPositivo, valor);
    const std::optional<NumeroTexto> valorTitulo = lerNumero(textoValor);
    if (!valorTitulo)
        return falhaAlt(QStringLiteral("O valor do título deve ser numérico"), valor);
    if (!valorTitulo->positivo())
        return falhaAlt(MensagemValorTituloPositivo, valor);
    if (QString(textoValor).remove(u',').remove(u'.').size() > 13)
        return falhaAlt(QStringLiteral("O valor do título deve ter 11 dígitos para a parte inteira e 2 dígitos depois "
                                       "da vírgula"),
                        valor);
    // The comma's position counted from 1 (0 without one), plus 2, reaches
    // the end of the text: "10,5" and "50" pass, "10,555" and "100" do not.
    if (textoValor.indexOf(u',') + 1 + 2 < textoValor.size())
        return falhaAlt(QStringLiteral("O valor do título deve ter 2 casas depois da vírgula"), valor);

    const QString tipoTexto = t.texto(QStringLiteral("CmbVCTO"));
    const QString tipo = tipoTexto.trimmed().toUpper();
    // An empty kind names no control for the focus.
    if (tipo.isEmpty())
        return falhaAlt(QStringLiteral("Informe tipo de vencimento"), QString());
    // Only the "Data" kind has its typed date checked here; the other kinds go straight to the
    // registration term.
    if (tipo == TipoData) {
        const QString venc = QStringLiteral("mskVencimento");
        if (vazio(t.clip(venc)))
            return falhaAlt(QStringLiteral("Informe a data de vencimento"), venc);
        if (!Bancos::dataValida(t.clip(venc)))
            return falhaAlt(QStringLiteral("Data de vencimento inválida"), venc);
        // An issue date equal to the due date passes.
        if (aaaammdd(t.texto(emissao)) > aaaammdd(t.texto(venc)))
            return falhaAlt(QStringLiteral("Data de vencimento deve ser igual ou maior que a data de emissão"), venc);
        const std::optional<Data> dv = Data::lerDdMmAaaa(t.texto(venc).trimmed());
        // A due date that does not parse skips this rule. Overdue by 60 days is refused, by 59
        // passes.
        if (dv && hoje > *dv && dv->diasAte(hoje) > 59)
            return falhaAlt(QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), venc);
    }

    // The registration term of the chosen carteira, counted from the issue
    // date to the due date of the chosen kind.
    if (!t.carteiraEscolhida)
        return falhaExecucaoAlt(MensagemAlteracaoSemCarteira, t.habilitado(carteira) ? carteira : seHabilitadoAlt(t, bloqueto));
    // The due date of whichever kind is chosen, so an "À Vista" or "Apresentação" title without
    // its date also ends here, naming the kind.
    const std::optional<Data> dEmissao = Data::lerDdMmAaaa(t.texto(emissao).trimmed());
    const std::optional<Data> dVencimento = Data::lerDdMmAaaa(vencimentoEfetivo(t).trimmed());
    if (!dEmissao || !dVencimento)
        return falhaExecucaoAlt(MensagemAlteracaoSemVencimento.arg(tipoTexto.trimmed()), seHabilitadoAlt(t, emissao));
    // With no term set for the carteira, nothing is asked. With a term of 30 days, an issue date
    // 31 days before the due date asks the question.
    if (t.prazoRegistro && dEmissao->diasAte(*dVencimento) > *t.prazoRegistro) {
        const bool continuar = acoes.perguntar ? acoes.perguntar(MensagemPrazoRegistro) : true;
        if (!continuar)
            return FalhaCritica{QString(), TituloAplicacao, Icone::Informacao, carteira};
    }

    const QString aceite = QStringLiteral("cmbAceite");
    const QString textoAceite = t.texto(aceite).trimmed().toUpper();
    if (textoAceite.isEmpty())
        return falhaAlt(QStringLiteral("Informe o aceite"), aceite);
    // Compared trimmed and upper-cased, so a typed "s" is accepted.
    if (textoAceite != QLatin1String("S") && textoAceite != QLatin1String("N"))
        return falhaAlt(QStringLiteral("Aceite deve ser 'S' ou 'N'"), aceite);
    return std::nullopt;
}

// --- stage 2: the payer and the drawer ------------------------------------------------------------------

std::optional<FalhaCritica> criticarPagadorAlteracao(const FotoTela &t, Conexao &conexao, const AcoesCriticaAlteracao &acoes)
{
    const bool cnpj = t.marcado(QStringLiteral("OptCNPJSAC"));
    const bool cpf = t.marcado(QStringLiteral("OptCPFSAC"));
    const bool outros = t.marcado(QStringLiteral("OptOutros"));
    // With no type ticked, the focus goes to the save button.
    if (!cnpj && !cpf && !outros)
        return falhaAlt(QStringLiteral("Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)"),
                        QStringLiteral("cmdSalvar"));
    const QString insc = QStringLiteral("mskInscricao_sac");
    const QString clip = t.clip(insc);
    if (vazio(clip))
        return falhaAlt(QStringLiteral("Informe a inscrição do pagador"), insc);
    if (cnpj && clip.size() != DigitosCnpj)
        return falhaAlt(QStringLiteral("CNPJ deve ter 14 dígitos"), QString());
    if (cpf && clip.size() != DigitosCpf)
        return falhaAlt(QStringLiteral("CPF deve ter 11 dígitos"), insc);
    // Outros has only an upper length; any shorter inscription passes, and its digits are not
    // judged below.
    if (outros && clip.size() > 14)
        return falhaAlt(QStringLiteral("Inscrição deve ter 14 dígitos"), insc);
    {
        // The libraries get copies, so the clip used by later checks is untouched; a nonzero
        // answer from either library is a refusal.
        QString copia = clip;
        QString dv = QStringLiteral("  ");
        if (cnpj && BprValidaCnpj(copia) != 0)
            return avisoAlt(QStringLiteral("CNPJ Inválido"), insc);
        if (cpf && BprValidaCpf(copia, dv) != 0)
            return avisoAlt(QStringLiteral("CPF Inválido"), insc);
    }
    // The focus goes to the inscription, then to the name when it can take it.
    const QString nome = QStringLiteral("txtnomesacado");
    if (vazio(t.texto(nome)))
        return falhaAlt(QStringLiteral("Informe o nome do pagador"), t.habilitado(nome) ? nome : insc);
    if (vazio(t.texto(QStringLiteral("txtEnderecoSacado"))))
        return falhaAlt(QStringLiteral("Informe o endereço do pagador"), QStringLiteral("txtEnderecoSacado"));
    const QString cep = QStringLiteral("MskCEPSacado");
    const QString cepSacado = t.clip(cep);
    if (cepSacado.isEmpty())
        return falhaAlt(QStringLiteral("Informe o CEP do pagador"), cep);
    if (cepSacado.size() != DigitosCep)
        return falhaAlt(QStringLiteral("CEP deve ter 8 dígitos"), cep);
    // Looked up once; a place no range serves is refused only for a
    // protested title (the look-up has shown why).
    QString uf = t.texto(QStringLiteral("cmbEstadoSacado"));
    // Ticked protest (16) makes a CEP no range serves a refusal. A refusal returns no message,
    // because the look-up has already spoken, and otherwise the look-up's UF replaces the
    // picture's.
    if (acoes.validarCepSacado) {
        const CepSacadoConferido c = acoes.validarCepSacado(marcadaAlt(t, 16));
        if (c.recusado)
            return falhaAlt(QString(), cep);
        uf = c.uf;
    }
    // The carteira's first four characters pick the rule; a non-empty answer is the refusal's
    // message.
    const QString regra = regraEspecieCep(conexao, t.texto(QStringLiteral("cmbCarteira")).left(4), cepSacado);
    if (!regra.isEmpty())
        return falhaAlt(regra, cep);
    // Checked after the look-up, so a UF it filled in satisfies this.
    if (vazio(uf))
        return falhaAlt(QStringLiteral("Informe o estado (UF) do pagador"), QStringLiteral("cmbEstadoSacado"));

    const QString inscSacador = QStringLiteral("mskInscricao_sacador");
    const QString nomeSacador = QStringLiteral("txtsacador");
    const bool cnpjSacador = t.marcado(QStringLiteral("optCnpjSacador"));
    const bool cpfSacador = t.marcado(QStringLiteral("optCPFSacador"));
    const QString clipSacador = t.clip(inscSacador);
    const QString textoNomeSacador = t.texto(nomeSacador);
    // Required only when the drawer is demanded (first character "S" in any case) and its
    // inscription box is enabled.
    if (t.exigeSacador.left(1).toUpper() == QLatin1String("S") && t.habilitado(inscSacador)) {
        if (vazio(clipSacador))
            return falhaAlt(QStringLiteral("Informe a inscrição do sacador"), inscSacador);
        QString copia = clipSacador;
        QString dv = QStringLiteral("  ");
        if (cnpjSacador && BprValidaCnpj(copia) != 0)
            return avisoAlt(QStringLiteral("CNPJ Inválido"), inscSacador);
        if (cpfSacador && BprValidaCpf(copia, dv) != 0)
            return avisoAlt(QStringLiteral("CPF Inválido"), inscSacador);
        if (vazio(textoNomeSacador))
            return falhaAlt(QStringLiteral("Informe o nome do sacador"), nomeSacador);
    }
    // Outside that demand, a drawer is all or nothing: an inscription needs a name and a name
    // needs an inscription.
    if (!vazio(clipSacador) && vazio(textoNomeSacador))
        return falhaAlt(QStringLiteral("Informe o nome do sacador"), nomeSacador);
    if (!vazio(textoNomeSacador)) {
        if (vazio(clipSacador))
            return falhaAlt(QStringLiteral("Informe a inscrição do sacador"), inscSacador);
        // An 18-character name is refused for a CNPJ drawer and accepted for a CPF one; with no
        // type ticked, no length applies.
        if (cnpjSacador && textoNomeSacador.size() > 17)
            return falhaAlt(QStringLiteral("O nome do sacador deve ter mo máximo 17 dígitos quando for pessoa jurídica."),
                            nomeSacador);
        if (cpfSacador && textoNomeSacador.size() > 20)
            return falhaAlt(QStringLiteral("O nome do sacador deve ter mo máximo 20 dígitos quando for pessoa física."),
                            nomeSacador);
    }
    return std::nullopt;
}

// --- stage 3: the instructions ---------------------------------------------------------------------------

std::optional<FalhaCritica> criticarInstrucoesAlteracao(const FotoTela &t)
{
    // Abatement and discounts (01 to 07): the entry's rules and words.
    if (auto f = criticarDescontos(t))
        return f;

    // Interest, fine and write-off (08 to 15): the entry's rules and words.
    if (auto f = criticarJurosEMultas(t))
        return f;
    if (marcadaAlt(t, 16)) {
        const QString campo = QStringLiteral("txtPrazo_instr16");
        const QString texto = t.texto(campo);
        if (vazio(texto))
            return falhaAlt(QStringLiteral("Informe o prazo de protesto"), campo);
        // Protest is refused for an "Outros" payer even when the term is valid, and the focus goes
        // to that option.
        if (t.marcado(QStringLiteral("OptOutros")))
            return falhaAlt(QStringLiteral("O tipo de inscrição do pagador não pode ser 'Outros' quando existir "
                                           "instrução de 'protesto'"),
                            QStringLiteral("OptOutros"));
        const NumeroDigitado prazo = lerDias(texto);
        // A reading that is not an integer gets the entry screen's integer-days wording; any other
        // unread text gets the numeric message.
        if (prazo.estado == NumeroDigitado::Estado::NaoInteiro)
            return falhaAlt(mensagemDiasInteiros(nomeCampoPrazo(16)), campo);
        if (!prazo.lido())
            return falhaAlt(QStringLiteral("O prazo de protesto deve ser numérico"), campo);
        // Any term outside what prazoProtestoAceito allows is refused, with the 3-to-99 wording.
        if (!prazoProtestoAceito(prazo.valor))
            return falhaAlt(QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), campo);
    }
    // The discount rate (18): the entry's rule and words.
    return criticarTaxaDesconto(t);
}

std::optional<FalhaCritica> criticarAlteracao(const FotoTela &t, Conexao &conexao, const AcoesCriticaAlteracao &acoes)
{
    // The first failure ends the check, so the payer stage's CEP look-up and database query run
    // only once the title data has passed.
    if (auto f = criticarDadosAlteracao(t, conexao, acoes))
        return f;
    if (auto f = criticarPagadorAlteracao(t, conexao, acoes))
        return f;
    return criticarInstrucoesAlteracao(t);
}

} // namespace fx::titles
