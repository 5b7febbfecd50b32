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
    QString mensagem;
    QWidget *foco = nullptr;
    QString titulo = plataforma::TituloAplicacao;
};

using Resultado = std::optional<Falha>;

Resultado falha(const QString &mensagem, QWidget *foco, const QString &titulo = plataforma::TituloAplicacao)
{
    return Falha{mensagem, foco, titulo};
}

const QString PerguntaPrazoRegistro = QStringLiteral(
    "Para registrar títulos com o vencimento superior ao prazo da espécie da carteira, o beneficiário deverá "
    "contatar com a sua agência para a autorização. Caso não exista a autorização os títulos serão retidos em "
    "consistência.\rDeseja continuar a inclusão ?");

// A field of an instruction frame and its messages in the whole check.
struct RegraInstrucao {
    enum Tipo { Data, Valor, Abatimento, Percentual, Prazo, Protesto };
    int nn;
    Tipo tipo;
    const char *campo;
    QString falta;
    QString numerico;
    QString limite; // the limit's message (a value's: followed by the limit)
    int maximo = 0; // percentages and days: the most allowed
};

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

NumeroTexto numeroDeDinheiro(const Dinheiro &d) { return NumeroTexto{d.unidades(), 2}; }

} // namespace

bool FrmReaproveitaRemessa::BprCritica_TELA()
{
    // The title values the instruction limits are measured against: the
    // value typed for every title, or else each title record's own value.
    const auto valoresTitulos = [this]() -> std::optional<QList<NumeroTexto>> {
        if (!vazio(txtValor->text())) {
            const std::optional<NumeroTexto> v = lerNumero(txtValor->text().trimmed());
            if (!v)
                return std::nullopt;
            return QList<NumeroTexto>{*v};
        }
        QList<NumeroTexto> valores;
        for (const QString &r : RegistrosRemessa)
            if (reuso::registroTitulo(r))
                if (const std::optional<Dinheiro> d = reuso::valorRegistro(r))
                    valores << numeroDeDinheiro(*d);
        return valores;
    };

    const auto checar = [&]() -> Resultado {
        if (vazio(txtremessa->text()))
            return falha(QStringLiteral("Informe o arquivo remessa."), CmdPesquisa);
        for (int n = 1; n <= Posicoes; ++n)
            if (chkNN[n]->isChecked() && TxtNN[n]->text().isEmpty())
                return falha(QStringLiteral("Informe a %1ª posição do Seu Número.").arg(n), TxtNN[n]);
        if (vazio(CmbBloqueto->currentText()))
            return falha(QStringLiteral("Informe o tipo de bloqueto"), CmbBloqueto);
        if (vazio(cmbCarteira->currentText()))
            return falha(QStringLiteral("Informe a carteira"), cmbCarteira);
        if (vazio(cmbDocumento->currentText()))
            return falha(QStringLiteral("Informe o documento"), cmbDocumento);

        const Data hoje = Data::hoje();
        const QString clipEmissao = mskdataEmissao->ClipText();
        if (vazio(clipEmissao))
            return falha(QStringLiteral("Informe a data de emissão"), mskdataEmissao);
        if (!Bancos::dataValida(clipEmissao))
            return falha(QStringLiteral("Data de emissão inválida"), mskdataEmissao);
        const QString emissao = aaaammdd(mskdataEmissao->Text());
        if (emissao > hoje.aaaaMmDd())
            return falha(QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), mskdataEmissao);
        if (vazio(CmbVCTO->currentText()))
            return falha(QStringLiteral("Informe tipo de vencimento"), CmbVCTO);
        const bool porData = CmbVCTO->currentText().trimmed().toUpper() == QLatin1String("DATA");
        const QString vencimentoTexto = porData ? mskVencimento->Text() : QString();
        if (porData) {
            const QString clip = mskVencimento->ClipText();
            if (vazio(clip))
                return falha(QStringLiteral("Informe a data de vencimento"), mskVencimento);
            if (!Bancos::dataValida(clip))
                return falha(QStringLiteral("Data de vencimento inválida"), mskVencimento);
            if (emissao > aaaammdd(vencimentoTexto))
                return falha(QStringLiteral("Data de vencimento deve ser igual ou maior data de emissão"), mskVencimento);
            const std::optional<Data> venc = Data::lerDdMmAaaa(vencimentoTexto);
            if (venc && *venc < hoje && venc->diasAte(hoje) > 59)
                return falha(QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), mskVencimento);
        }

        // The registration term of the file's carteira letter.
        {
            const Registros rs = gCnnBanco.consultar(
                QStringLiteral("SELECT Prazo_Registro FROM TBCARTEIRA WHERE upper(Cod_Remessa) = upper(?)"),
                {mstrCarteiraArquivo});
            std::optional<qint64> prazo = qint64(0);
            if (!rs.fim())
                prazo = rs.nulo(QStringLiteral("Prazo_Registro"))
                            ? std::nullopt
                            : std::optional<qint64>(rs.inteiro(QStringLiteral("Prazo_Registro")));
            const std::optional<Data> de = Data::lerDdMmAaaa(mskdataEmissao->Text());
            const std::optional<Data> ate = Data::lerDdMmAaaa(vencimentoTexto);
            // A carteira without a term (NULL) has no due date beyond it.
            if (prazo && de && ate && de->diasAte(*ate) > *prazo) {
                if (plataforma::mensagem(PerguntaPrazoRegistro, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta,
                                         TituloAviso)
                    != plataforma::Resposta::Sim)
                    return falha(QString(), nullptr);
            }
        }

        const RegistroDocumento *doc = documentoEscolhido();
        const bool exige = doc && doc->indExigeSacador.left(1).toUpper() == QLatin1String("S") && sacador->inscricao->isEnabled();
        const QString clipSacador = sacador->inscricao->ClipText();
        if (exige) {
            if (vazio(clipSacador))
                return falha(QStringLiteral("Informe a inscrição do sacador"), sacador->inscricao);
            QString digitos = clipSacador;
            QString dv = QStringLiteral("  ");
            if (sacador->cnpj->isChecked()) {
                if (BprValidaCnpj(digitos) != 0)
                    return falha(QStringLiteral("CNPJ Inválido"), sacador->inscricao, TituloAviso);
            } else if (sacador->cpf->isChecked() && BprValidaCpf(digitos, dv) != 0) {
                return falha(QStringLiteral("CPF Inválido"), sacador->inscricao, TituloAviso);
            }
            if (vazio(sacador->nome->text()))
                return falha(QStringLiteral("Informe o nome do sacador"), sacador->nome);
        }
        if (!vazio(clipSacador) && vazio(sacador->nome->text()))
            return falha(QStringLiteral("Informe o nome do sacador"), sacador->nome);
        if (!vazio(sacador->nome->text())) {
            if (vazio(clipSacador))
                return falha(QStringLiteral("Informe a inscrição do sacador"), sacador->inscricao);
            if (sacador->cnpj->isChecked() && sacador->nome->text().size() > 17)
                return falha(QStringLiteral("O nome do sacador deve ter mo máximo 17 dígitos quando for pessoa jurídica."),
                             sacador->nome);
            if (sacador->cpf->isChecked() && sacador->nome->text().size() > 20)
                return falha(QStringLiteral("O nome do sacador deve ter mo máximo 20 dígitos quando for pessoa física."),
                             sacador->nome);
        }

        // The ticked instructions, in code order.
        for (const RegraInstrucao &regra : regrasInstrucoes()) {
            if (!instrucoes->chkInstrucao(regra.nn)->isChecked())
                continue;
            QWidget *campo = instrucoes->controleInstrucao(QString::fromLatin1(regra.campo));
            if (regra.tipo == RegraInstrucao::Data) {
                auto *m = static_cast<MaskField *>(campo);
                if (vazio(m->ClipText()))
                    return falha(regra.falta, m);
                if (!Bancos::dataValida(m->ClipText()))
                    return falha(regra.numerico, m);
                if (aaaammdd(m->Text()) > aaaammdd(vencimentoTexto))
                    return falha(regra.limite, m);
                continue;
            }
            const QString texto = static_cast<QLineEdit *>(campo)->text();
            if (vazio(texto))
                return falha(regra.falta, campo);
            const std::optional<NumeroTexto> n = lerNumero(texto.trimmed());
            if (!n)
                return falha(regra.numerico, campo);
            switch (regra.tipo) {
            case RegraInstrucao::Abatimento:
            case RegraInstrucao::Valor: {
                const std::optional<QList<NumeroTexto>> valores = valoresTitulos();
                if (!valores)
                    return falha(QStringLiteral("O valor do título deve ser numérico"), txtValor);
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
                if (regra.maximo > 0 && acimaDoLimite(*n, NumeroTexto::inteiro(regra.maximo), 1, 1))
                    return falha(regra.limite, campo);
                break;
            case RegraInstrucao::Protesto: {
                const long long dias = valorInicial(texto).parteInteira();
                if (dias < 3 || dias > 99)
                    return falha(regra.limite, campo);
                break;
            }
            case RegraInstrucao::Data:
                break;
            }
        }
        return std::nullopt;
    };

    try {
        const Resultado f = checar();
        if (!f)
            return false;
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
