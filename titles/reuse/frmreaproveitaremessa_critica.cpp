// The whole-screen check of the screen that makes titles from a remittance
// file, run by "Gravar Títulos" before its question: the fields in one
// fixed order, the first fault told with the focus on its field.

#include "titles/reuse/frmreaproveitaremessa.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/valores/dinheiro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/reuse/titulosremessa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles::reaproveita {
namespace {

// A fault: its message and the control that takes the focus (none: the
// focus stays where it is).
struct Falha {
    // An empty message shows nothing, e.g. after a No to the registration-term question.
    QString mensagem;
    // Without a focus control, the whole check only reports the fault and leaves the focus where
    // it is.
    QWidget *foco = nullptr;
    QString titulo = plataforma::TituloAplicacao;
};

using Resultado = std::optional<Falha>;

Resultado falha(const QString &mensagem, QWidget *foco, const QString &titulo = plataforma::TituloAplicacao)
{
    return Falha{mensagem, foco, titulo};
}

// Asked as Yes/No by perguntarPrazoRegistro; the "\r" breaks the warning from the question.
const QString PerguntaPrazoRegistro = QStringLiteral(
    "Para registrar títulos com o vencimento superior ao prazo da espécie da carteira, o beneficiário deverá "
    "contatar com a sua agência para a autorização. Caso não exista a autorização os títulos serão retidos em "
    "consistência.\rDeseja continuar a inclusão ?");

// A field of an instruction frame and its messages in the whole check.
struct RegraInstrucao {
    // Data: a date must not be after the due date. Valor: within 99/100 of each title value.
    // Abatimento: strictly below each title value. Percentual and Prazo: up to maximo. Protesto:
    // by the protest rule.
    enum Tipo { Data, Valor, Abatimento, Percentual, Prazo, Protesto };
    // The instruction number: the rule runs only while that instruction's box is ticked.
    int nn;
    Tipo tipo;
    // The control's name inside the instruction frames, looked up through controleInstrucao.
    const char *campo;
    QString falta;
    // The message for a text that cannot be read as a number; for a Data rule, the message for an
    // invalid date.
    QString numerico;
    QString limite; // the limit's message (a value's: followed by the limit)
    // Zero means no upper limit is checked, as for the terms of instructions 11 and 12.
    int maximo = 0; // percentages and days: the most allowed
};

// The list is built once, on the first call; its order is the order of the checks, so instruction
// 3's date is checked before its percentage, and its percentage before its value.
const QList<RegraInstrucao> &regrasInstrucoes()
{
    using R = RegraInstrucao;
    const QString dataFalta = QStringLiteral("Informe a data do desconto");
    const QString dataInvalida = QStringLiteral("Data do desconto inválida");
    const QString dataLimite = QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento");
    const QString valorFalta = QStringLiteral("Informe o valor do desconto");
    const QString valorNumerico = QStringLiteral("O valor do desconto deve ser numérico");
    const QString valorNumericoM = QStringLiteral("O Valor do desconto deve ser numérico");
    const QString valorLimite = QStringLiteral("Valor do desconto não pode ser maior do que R$ ");
    const QString percFalta = QStringLiteral("Informe o percentual do desconto");
    const QString percNumerico = QStringLiteral("O percentual do desconto deve ser numérico");
    const QString percLimite = QStringLiteral("O percentual do desconto deve ser de até 99%");
    static const QList<RegraInstrucao> regras{
        {1, R::Abatimento, "txtValor_instr01", QStringLiteral("Informe o valor do Abatimento"),
         QStringLiteral("O valor do abatimento deve ser numérico"),
         QStringLiteral("O valor do abatimento deve ser menor que o valor do Título")},
        {2, R::Data, "mskData_instr02", dataFalta, dataInvalida, dataLimite},
        {2, R::Valor, "txtValor_instr02", valorFalta, valorNumerico, valorLimite},
        {3, R::Data, "MSKDATA_INSTR_03", dataFalta, dataInvalida, dataLimite},
        {3, R::Percentual, "txtPerc_Instr03", QStringLiteral("Informe o percentual de desconto"), percNumerico, percLimite, 99},
        {3, R::Valor, "txtValor_instr03", valorFalta, valorNumericoM, valorLimite},
        {4, R::Valor, "txtValor_instr04", valorFalta, valorNumericoM, valorLimite},
        {5, R::Valor, "txtValor_instr05", valorFalta, valorNumericoM, valorLimite},
        {6, R::Valor, "txtValor_instr06", valorFalta, valorNumericoM, valorLimite},
        {7, R::Percentual, "txtPerc_instr07", percFalta, percNumerico, percLimite, 99},
        {7, R::Valor, "txtValor_instr07", valorFalta, valorNumerico, valorLimite},
        {10, R::Percentual, "txtperc_instr10", QStringLiteral("Informe o percentual do juro"),
         QStringLiteral("O percentual do juro deve ser numérico"), QStringLiteral("O percentual do juro deve ser de até 17%"),
         17},
        {11, R::Prazo, "txtPrazo_instr11", QStringLiteral("Informe o prazo do juro"),
         QStringLiteral("O prazo do juro deve ser numérico"), QString()},
        {12, R::Prazo, "txtPrazo_instr12", QStringLiteral("Informe o prazo da Multa"),
         QStringLiteral("O prazo da multa deve ser numérico"), QString()},
        {12, R::Percentual, "txtPerc_instr12", QStringLiteral("Informe o percentual da multa"),
         QStringLiteral("O percentual da multa deve ser numérico"), QStringLiteral("O percentual da multa deve ser de até 20%"),
         20},
        {15, R::Prazo, "txtPrazo_instr15", QStringLiteral("Informe o prazo da baixa"),
         QStringLiteral("O prazo da baixa deve ser numérico"), QStringLiteral("O prazo para baixa deve ser até 60 dias"), 60},
        {16, R::Protesto, "txtPrazo_instr16", QStringLiteral("Informe o prazo de protesto"),
         QStringLiteral("O prazo de protesto deve ser numérico"),
         QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99")},
    };
    return regras;
}

// Turns money into a number with two decimals for the limit comparisons.
NumeroTexto numeroDeDinheiro(const Dinheiro &d) { return NumeroTexto{d.unidades(), 2}; }

// The title values the instruction limits are measured against: the value
// typed for every title, or else each title record's own value; nothing
// when the typed value is no number.
std::optional<QList<NumeroTexto>> valoresTitulos(const FrmReaproveitaRemessa &tela)
{
    // A typed value stands for every title, so it is the only base; text that cannot be read gives
    // no list at all, and the caller blames the value field.
    if (!vazio(tela.txtValor->text())) {
        const std::optional<NumeroTexto> v = lerNumero(tela.txtValor->text().trimmed());
        if (!v)
            return std::nullopt;
        return QList<NumeroTexto>{*v};
    }
    // Otherwise each title record with a readable value adds its own; unreadable values are
    // skipped, and a file with none gives an empty list, so no value limit applies.
    QList<NumeroTexto> valores;
    for (const QString &r : tela.RegistrosRemessa)
        if (reuso::registroTitulo(r))
            if (const std::optional<Dinheiro> d = reuso::valorRegistro(r))
                valores << numeroDeDinheiro(*d);
    return valores;
}

// The file, the seu número positions ticked and the three lists.
Resultado checarArquivoEListas(const FrmReaproveitaRemessa &tela)
{
    // The order is fixed: file, ticked seu número positions, bloqueto, carteira, document; the
    // first gap found is the one reported.
    if (vazio(tela.txtremessa->text()))
        return falha(QStringLiteral("Informe o arquivo remessa."), tela.CmdPesquisa);
    for (int n = 1; n <= FrmReaproveitaRemessa::Posicoes; ++n)
        if (tela.chkNN[n]->isChecked() && tela.TxtNN[n]->text().isEmpty())
            return falha(QStringLiteral("Informe a %1ª posição do Seu Número.").arg(n), tela.TxtNN[n]);
    if (vazio(tela.CmbBloqueto->currentText()))
        return falha(QStringLiteral("Informe o tipo de bloqueto"), tela.CmbBloqueto);
    if (vazio(tela.cmbCarteira->currentText()))
        return falha(QStringLiteral("Informe a carteira"), tela.cmbCarteira);
    if (vazio(tela.cmbDocumento->currentText()))
        return falha(QStringLiteral("Informe o documento"), tela.cmbDocumento);
    return std::nullopt;
}

// The issue and due dates; `vencimento` gets the due date typed (none for
// another kind than "Data").
Resultado checarDatas(const FrmReaproveitaRemessa &tela, QString &vencimento)
{
    const Data hoje = Data::hoje();
    const QString clipEmissao = tela.mskdataEmissao->ClipText();
    if (vazio(clipEmissao))
        return falha(QStringLiteral("Informe a data de emissão"), tela.mskdataEmissao);
    if (!Bancos::dataValida(clipEmissao))
        return falha(QStringLiteral("Data de emissão inválida"), tela.mskdataEmissao);
    // Dates are compared as aaaammdd strings, whose digit order matches date order because every
    // string has the same width.
    const QString emissao = aaaammdd(tela.mskdataEmissao->Text());
    if (emissao > hoje.aaaaMmDd())
        return falha(QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), tela.mskdataEmissao);
    if (vazio(tela.CmbVCTO->currentText()))
        return falha(QStringLiteral("Informe tipo de vencimento"), tela.CmbVCTO);
    const bool porData = tela.CmbVCTO->currentText().trimmed().toUpper() == QLatin1String("DATA");
    // A kind other than "Data" leaves the due date empty; the question and the instruction checks
    // then receive that empty text.
    const QString vencimentoTexto = porData ? tela.mskVencimento->Text() : QString();
    vencimento = vencimentoTexto;
    if (porData) {
        const QString clip = tela.mskVencimento->ClipText();
        if (vazio(clip))
            return falha(QStringLiteral("Informe a data de vencimento"), tela.mskVencimento);
        if (!Bancos::dataValida(clip))
            return falha(QStringLiteral("Data de vencimento inválida"), tela.mskVencimento);
        if (emissao > aaaammdd(vencimentoTexto))
            return falha(QStringLiteral("Data de vencimento deve ser igual ou maior data de emissão"), tela.mskVencimento);
        const std::optional<Data> venc = Data::lerDdMmAaaa(vencimentoTexto);
        // Only a past date counts here: a due date 60 days before today is refused, one 59 days
        // before is accepted.
        if (venc && *venc < hoje && venc->diasAte(hoje) > 59)
            return falha(QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), tela.mskVencimento);
    }
    return std::nullopt;
}

// The registration term of the file's carteira letter: a due date beyond it
// is asked about; No stops the save without a message.
Resultado perguntarPrazoRegistro(const FrmReaproveitaRemessa &tela, const QString &vencimentoTexto)
{
    // The term comes from the database for the carteira letter read from the file, not from the
    // carteira chosen on screen.
    const std::optional<qint64> prazo = reuso::prazoRegistroCarteira(gCnnBanco, tela.mstrCarteiraArquivo);
    const std::optional<Data> de = Data::lerDdMmAaaa(tela.mskdataEmissao->Text());
    const std::optional<Data> ate = Data::lerDdMmAaaa(vencimentoTexto);
    // A carteira without a term (NULL) has no due date beyond it.
    if (prazo && de && ate && de->diasAte(*ate) > *prazo) {
        if (plataforma::mensagem(PerguntaPrazoRegistro, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, TituloAviso)
            != plataforma::Resposta::Sim)
            return falha(QString(), nullptr);
    }
    return std::nullopt;
}

// The drawer: demanded by the document while its frame is open, and a name
// and an inscription that go together, the name within its type's length.
Resultado checarSacador(const FrmReaproveitaRemessa &tela)
{
    const RegistroDocumento *doc = tela.documentoEscolhido();
    // A drawer is required only when the document's first indicator letter is "S", in either case,
    // and the drawer's inscription field is open.
    const bool exige = doc && doc->indExigeSacador.left(1).toUpper() == QLatin1String("S")
                       && tela.sacador->inscricao->isEnabled();
    const QString clipSacador = tela.sacador->inscricao->ClipText();
    if (exige) {
        if (vazio(clipSacador))
            return falha(QStringLiteral("Informe a inscrição do sacador"), tela.sacador->inscricao);
        QString digitos = clipSacador;
        QString dv = QStringLiteral("  ");
        // A company inscription is validated as a CNPJ; a person's only as a CPF when that option
        // is ticked.
        if (tela.sacador->cnpj->isChecked()) {
            if (BprValidaCnpj(digitos) != 0)
                return falha(QStringLiteral("CNPJ Inválido"), tela.sacador->inscricao, TituloAviso);
        } else if (tela.sacador->cpf->isChecked() && BprValidaCpf(digitos, dv) != 0) {
            return falha(QStringLiteral("CPF Inválido"), tela.sacador->inscricao, TituloAviso);
        }
        if (vazio(tela.sacador->nome->text()))
            return falha(QStringLiteral("Informe o nome do sacador"), tela.sacador->nome);
    }
    // Whether or not it is required, a drawer needs both a name and an inscription, and the name
    // must fit its type: 17 characters for a company, 20 for a person.
    if (!vazio(clipSacador) && vazio(tela.sacador->nome->text()))
        return falha(QStringLiteral("Informe o nome do sacador"), tela.sacador->nome);
    if (!vazio(tela.sacador->nome->text())) {
        if (vazio(clipSacador))
            return falha(QStringLiteral("Informe a inscrição do sacador"), tela.sacador->inscricao);
        if (tela.sacador->cnpj->isChecked() && tela.sacador->nome->text().size() > 17)
            return falha(QStringLiteral("O nome do sacador deve ter mo máximo 17 dígitos quando for pessoa jurídica."),
                         tela.sacador->nome);
        if (tela.sacador->cpf->isChecked() && tela.sacador->nome->text().size() > 20)
            return falha(QStringLiteral("O nome do sacador deve ter mo máximo 20 dígitos quando for pessoa física."),
                         tela.sacador->nome);
    }
    return std::nullopt;
}

// The ticked instructions, in code order, each field by its rule.
Resultado checarInstrucoes(const FrmReaproveitaRemessa &tela, const QString &vencimentoTexto)
{
    // Unticked instructions are skipped; the list order decides which fault among the ticked ones
    // is reported first.
    for (const RegraInstrucao &regra : regrasInstrucoes()) {
        if (!tela.instrucoes->chkInstrucao(regra.nn)->isChecked())
            continue;
        // The cast below relies on the rule's type: Data rules name mask fields, and all other
        // rules name line edits.
        QWidget *campo = tela.instrucoes->controleInstrucao(QString::fromLatin1(regra.campo));
        if (regra.tipo == RegraInstrucao::Data) {
            auto *m = static_cast<MaskField *>(campo);
            if (vazio(m->ClipText()))
                return falha(regra.falta, m);
            if (!Bancos::dataValida(m->ClipText()))
                return falha(regra.numerico, m);
            // An instruction date after the due date is refused, with the due date compared in the
            // same aaaammdd form.
            if (aaaammdd(m->Text()) > aaaammdd(vencimentoTexto))
                return falha(regra.limite, m);
            continue;
        }
        const QString texto = static_cast<QLineEdit *>(campo)->text();
        if (vazio(texto))
            return falha(regra.falta, campo);
        // Read as the save reads it: days whole, amounts to the cent,
        // percentages to the decimals their instruction keeps.
        const bool dias = regra.tipo == RegraInstrucao::Prazo || regra.tipo == RegraInstrucao::Protesto;
        const bool percentual = regra.tipo == RegraInstrucao::Percentual;
        // Days are read as whole numbers, percentages with their instruction's decimal places, and
        // all other values with two decimals.
        const int casas = dias ? 0 : percentual ? casasPercentual(regra.nn) : 2;
        const NumeroDigitado leitura = dias ? lerDias(texto) : lerDecimal(texto, casas);
        // A fractional term and a number with too many decimals get their own messages; any other
        // reading failure gets the rule's numeric message.
        if (leitura.estado == NumeroDigitado::Estado::NaoInteiro)
            return falha(mensagemDiasInteiros(nomeCampoPrazo(regra.nn)), campo);
        if (leitura.estado == NumeroDigitado::Estado::CasasDemais)
            return falha(mensagemCasasDecimais(percentual ? nomeCampoPercentual(regra.nn) : nomeCampoValor(regra.nn), casas),
                         campo);
        if (!leitura.lido())
            return falha(regra.numerico, campo);
        const std::optional<NumeroTexto> n = leitura.valor;
        switch (regra.tipo) {
        case RegraInstrucao::Abatimento:
        case RegraInstrucao::Valor: {
            // The base values are read again for each rule; if the typed title value cannot be
            // read, the fault is placed on the value field, not on the instruction.
            const std::optional<QList<NumeroTexto>> valores = valoresTitulos(tela);
            if (!valores)
                return falha(QStringLiteral("O valor do título deve ser numérico"), tela.txtValor);
            // Each base must be met: an abatimento equal to a title's value is already refused,
            // and a value above 99/100 of a base, e.g. 198,00 of a title of 200,00, is refused
            // with that limit added to the message.
            for (const NumeroTexto &base : *valores) {
                if (regra.tipo == RegraInstrucao::Abatimento) {
                    if (NumeroTexto::comparar(*n, base) >= 0)
                        return falha(regra.limite, campo);
                } else if (acimaDoLimite(*n, base, 99, 100)) {
                    return falha(regra.limite + textoLimite(base, 99, 100), campo);
                }
            }
            break;
        }
        case RegraInstrucao::Percentual:
        case RegraInstrucao::Prazo:
            // The limit itself is accepted, e.g. a multa of 20 passes and 20,01 is refused.
            if (regra.maximo > 0 && acimaDoLimite(*n, NumeroTexto::inteiro(regra.maximo), 1, 1))
                return falha(regra.limite, campo);
            break;
        case RegraInstrucao::Protesto:
            // The protest rule is decided by prazoProtestoAceito; its message asks for at least 3
            // and at most 99 days.
            if (!prazoProtestoAceito(*n))
                return falha(regra.limite, campo);
            break;
        case RegraInstrucao::Data:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

// The steps run in order and stop at the first fault; a false return means the screen passed every
// check and the save may go on.
bool FrmReaproveitaRemessa::BprCritica_TELA()
{
    const auto checar = [this]() -> Resultado {
        if (Resultado f = checarArquivoEListas(*this))
            return f;
        // Filled by the date check and then used by the registration question and the instruction
        // dates.
        QString vencimento;
        if (Resultado f = checarDatas(*this, vencimento))
            return f;
        if (Resultado f = perguntarPrazoRegistro(*this, vencimento))
            return f;
        if (Resultado f = checarSacador(*this))
            return f;
        return checarInstrucoes(*this, vencimento);
    };

    try {
        const Resultado f = checar();
        if (!f)
            return false;
        // The message is shown with its own title, then the focus is moved, so the cursor lands on
        // the field after the box is dismissed.
        if (!f->mensagem.isEmpty())
            plataforma::mensagem(f->mensagem, plataforma::Botoes::Ok, plataforma::Icone::Informacao, f->titulo);
        if (f->foco)
            TentaFoco(f->foco);
        return true;
    } catch (const std::exception &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar os títulos."), e);
    }
    return true;
}

} // namespace fx::titles::reaproveita
