// The instruction area of the title screens: its frames made, filled,
// read back and laid out.

#include "titles/base/quadroinstrucoes.h"

#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "shell/twips.h"
#include "titles/base/controlestitulo.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/fototela.h"
#include "titles/base/modelotitulo.h"
#include "titles/base/titulolido.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace fx::titles {

// --- the frames ------------------------------------------------------------------------------

namespace {

using P = ParteInstrucao;

// Indexed by instruction code, with [0] unused. Each entry lists a frame's labels and fields from
// left to right: the widget's object name, a label's text, and a field's maximum length (17 for
// values, 6 or 4 for percentages, 2 for days). Instruction 17 is a single label.
const QList<ParteInstrucao> Partes[QuadroInstrucoes::NumeroInstrucoes + 1] = {
    {},
    {{P::Rotulo, "lblMsg1", "No pagamento, abater R$ "}, {P::Valor, "txtValor_instr01", nullptr, 17}},
    {{P::Rotulo, "LblMsg021", "Pagto até"},
     {P::Data, "mskData_instr02"},
     {P::Rotulo, "LblMsg022", ", desconto R$"},
     {P::Valor, "txtValor_instr02", nullptr, 17}},
    {{P::Rotulo, "lblMsg031", "Se pago até"},
     {P::Data, "MSKDATA_INSTR_03"},
     {P::Rotulo, "lblMsg032", "desconto de"},
     {P::Percentual, "txtPerc_Instr03", nullptr, 6},
     {P::Rotulo, "lblMsg033", "%  sobre  R$"},
     {P::Valor, "txtValor_instr03", nullptr, 17}},
    {{P::Rotulo, "lblMsg041", "Para pagamento antecipado, desconto ao dia de R$"}, {P::Valor, "txtValor_instr04", nullptr, 17}},
    {{P::Rotulo, "lblMsg051", "Se pago à vista, conceder desconto de R$"}, {P::Valor, "txtValor_instr05", nullptr, 17}},
    {{P::Rotulo, "lblMsg061", "Se pago na apresentação, conceder desconto de R$"}, {P::Valor, "txtValor_instr06", nullptr, 17}},
    {{P::Rotulo, "LblMsg071", "Se pago na apresentação, conceder desconto de"},
     {P::Percentual, "txtPerc_instr07", nullptr, 6},
     {P::Rotulo, "LblMsg072", "% sobre  R$"},
     {P::Valor, "txtValor_instr07", nullptr, 17}},
    {{P::Rotulo, "LblMsg081", "Após vencimento, cobrar R$"},
     {P::Valor, "txtValor_instr08", nullptr, 17},
     {P::Rotulo, "LblMsg082", "ao dia"}},
    {{P::Rotulo, "LblMsg091", "Após"},
     {P::Data, "mskData_instr09"},
     {P::Rotulo, "LblMsg092", "cobrar juros ao dia de R$"},
     {P::Valor, "txtValor_instr09", nullptr, 17}},
    {{P::Rotulo, "LblMsg101", "Após o vencimento, cobrar comissão de permanência de"},
     {P::Percentual, "txtperc_instr10", nullptr, 6},
     {P::Rotulo, "LblMsg102", "% ao mês"}},
    {{P::Rotulo, "LblMsg111", "Cobrar juros após"},
     {P::Prazo, "txtPrazo_instr11", nullptr, 2},
     {P::Rotulo, "LblMsg112", "dias do vencimento"}},
    {{P::Rotulo, "LblMsg121", "Após"},
     {P::Prazo, "txtPrazo_instr12", nullptr, 2},
     {P::Rotulo, "LblMsg122", "dias do vencimento, cobrar multa de "},
     {P::Percentual, "txtPerc_instr12", nullptr, 4},
     {P::Rotulo, "LblMsg123", "%"}},
    {{P::Rotulo, "LblMsg131", "Após"},
     {P::Prazo, "txtPrazo_instr13", nullptr, 2},
     {P::Rotulo, "LblMsg132", "dias do vencimento, cobrar multa de "},
     {P::Percentual, "txtPerc_instr13", nullptr, 4},
     {P::Rotulo, "LblMsg133", "%  ao mês"}},
    {{P::Rotulo, "lblMsg141", "Após"},
     {P::Data, "mskdata_instr14"},
     {P::Rotulo, "lblMsg142", "cobrar multa de R$"},
     {P::Valor, "txtValor_instr_14", nullptr, 17}},
    {{P::Rotulo, "lblMsg151", "Devolver após"},
     {P::Prazo, "txtPrazo_instr15", nullptr, 2},
     {P::Rotulo, "lblMsg152", "dias após o vencimento"}},
    {{P::Rotulo, "LblMsg161", "Protestar caso impago"},
     {P::Prazo, "txtPrazo_instr16", nullptr, 2},
     {P::Rotulo, "LblMsg162", "dias do vencimento"}},
    {{P::Rotulo, "lblMsg17", "Não protestar"}},
    {{P::Rotulo, "LblMsg18", "Taxa de desconto:"}, {P::Percentual, "txtperc_instr_18", nullptr, 6}, {P::Rotulo, "Label3", "%"}},
};

// The trailing "%" of frame 18 is never switched by its box.
constexpr const char *RotuloFixo = "Label3";

// The box captions the screen is designed with: the type of each code in
// the shipped tables; the pickers and the model layout write them again.
constexpr const char *LegendaInicial[QuadroInstrucoes::NumeroInstrucoes + 1] = {
    "",      "Abatimento", "Desconto", "Desconto", "Desconto", "Desconto", "Desconto", "Desconto", "Juros",         "Juros",
    "Juros", "Juros",      "Multa",    "Multa",    "Multa",    "Baixa",    "Protesto", "Protesto", "Taxa Desconto",
};

// Widths of the fields, in twips.
int larguraCampo(ParteInstrucao::Tipo tipo)
{
    // Labels get 0 here; montarQuadro measures their text instead.
    switch (tipo) {
    case P::Valor:
        return 1500;
    case P::Percentual:
        return 720;
    case P::Prazo:
        return 420;
    case P::Data:
        return 1080;
    default:
        return 0;
    }
}

// The trailing "%" of frame 18 is never switched by its box.
bool segueACaixa(const ParteInstrucao &p) { return qstrcmp(p.nome, RotuloFixo) != 0; }

// The area of the frames: they are placed by coordinates and take the
// area's width from their left edge on.
class AreaInstrucoes : public QWidget {
public:
    explicit AreaInstrucoes(QWidget *pai)
        : QWidget(pai)
    { }

protected:
    // Each frame is stretched to the area's right edge less 4 pixels, at least 10 pixels wide,
    // keeping its height.
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        // Every QFrame child is stretched, the placeholder picespacoInstrucao included; the button
        // is not a QFrame and keeps its size.
        for (QObject *o : children())
            if (auto *f = qobject_cast<QFrame *>(o))
                f->resize(qMax(10, width() - f->x() - 4), f->height());
    }
};

} // namespace

const QList<ParteInstrucao> &partesInstrucao(int nn)
{
    static const QList<ParteInstrucao> vazio;
    // Codes outside 1 to 18 get the empty list instead of reading past the table.
    return nn >= 1 && nn <= QuadroInstrucoes::NumeroInstrucoes ? Partes[nn] : vazio;
}

const QStringList &camposInstrucoes()
{
    // Built once, on the first call: every field name of every frame in code order, labels left
    // out. limpar walks this list to clear the fields.
    static const QStringList campos = [] {
        QStringList l;
        for (int nn = 1; nn <= QuadroInstrucoes::NumeroInstrucoes; ++nn)
            for (const ParteInstrucao &p : Partes[nn])
                if (p.tipo != P::Rotulo)
                    l << QString::fromLatin1(p.nome);
        return l;
    }();
    return campos;
}

// Zero-padded to two digits, so 3 gives "03", the suffix of the frame and box names.
QString numeroInstrucao(int nn) { return QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0')); }

// Reads an instruction from a FotoTela snapshot by the same object names the widgets carry, in the
// same way instrucao() reads the live widgets.
InstrucaoNaTela instrucaoNaFoto(const FotoTela &t, int nn)
{
    InstrucaoNaTela i;
    const QString dd = numeroInstrucao(nn);
    i.marcada = t.marcado(QStringLiteral("chkInstrucao_") + dd);
    for (const ParteInstrucao &p : partesInstrucao(nn)) {
        const QString nome = QString::fromLatin1(p.nome);
        switch (p.tipo) {
        case P::Data:
            // An empty clip text gives an empty date, not the mask's text.
            i.data = t.clip(nome).isEmpty() ? QString() : t.texto(nome);
            break;
        case P::Prazo:
            i.prazo = t.texto(nome);
            break;
        case P::Percentual:
            i.percentual = t.texto(nome);
            break;
        case P::Valor:
            i.valor = t.texto(nome);
            break;
        case P::Rotulo:
            break;
        }
    }
    return i;
}

// --- the area --------------------------------------------------------------------------------

QuadroInstrucoes::QuadroInstrucoes(const std::function<QList<ParteInstrucao>(int)> &partes, QWidget *pai)
    : QGroupBox(QStringLiteral("Instruções"), pai)
{
    setObjectName(QStringLiteral("frainstrucoes_cobranca"));
    // Slot 0 stays empty. The callback decides each frame's parts, so a screen may lay out frames
    // other than Partes does.
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn)
        m_partes.at(size_t(nn)) = partes(nn);

    // The area holds the button, the placeholder and every frame, and each is placed by
    // coordinates inside it.
    areaInstrucoes = nomeado(new AreaInstrucoes(this), "areaInstrucoes");
    // Room for five stacked frames.
    areaInstrucoes->setMinimumHeight(twips::paraPixels(120 + 360 * 5 + 60));

    cmdInstrucoes = nomeado(new QPushButton(QStringLiteral("Selecionar"), areaInstrucoes), "cmdInstrucoes");
    cmdInstrucoes->setAutoDefault(false);
    cmdInstrucoes->setGeometry(twips::retangulo(60, 120, 1140, 345));

    // The placeholder is shown while no instruction frame is visible.
    picespacoInstrucao = nomeado(new QFrame(areaInstrucoes), "picespacoInstrucao");
    picespacoInstrucao->setFrameShape(QFrame::StyledPanel);
    picespacoInstrucao->setGeometry(twips::retangulo(1305, 120, 9400, 1560));
    Label60 = novoRotulo(QStringLiteral("Espaço reservado para visualização das instruções"), picespacoInstrucao, "Label60");
    Label60->setAlignment(Qt::AlignCenter);
    auto *centro = new QVBoxLayout(picespacoInstrucao);
    centro->addWidget(Label60);

    // The frames are built before the named pointers below are looked up, because those lookups
    // search the widgets made here.
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn)
        montarQuadro(nn);

    // The fields the screens reach by name.
    const auto texto = [this](const char *nome) {
        // A name missing from the callback's parts leaves its pointer null.
        return qobject_cast<QLineEdit *>(controleInstrucao(QString::fromLatin1(nome)));
    };
    const auto data = [this](const char *nome) {
        return qobject_cast<fx::MaskField *>(controleInstrucao(QString::fromLatin1(nome)));
    };
    txtValor_instr01 = texto("txtValor_instr01");
    mskData_instr02 = data("mskData_instr02");
    txtValor_instr02 = texto("txtValor_instr02");
    MSKDATA_INSTR_03 = data("MSKDATA_INSTR_03");
    txtPerc_Instr03 = texto("txtPerc_Instr03");
    txtValor_instr03 = texto("txtValor_instr03");
    txtValor_instr04 = texto("txtValor_instr04");
    txtValor_instr05 = texto("txtValor_instr05");
    txtValor_instr06 = texto("txtValor_instr06");
    txtPerc_instr07 = texto("txtPerc_instr07");
    txtValor_instr07 = texto("txtValor_instr07");
    txtValor_instr08 = texto("txtValor_instr08");
    mskData_instr09 = data("mskData_instr09");
    txtValor_instr09 = texto("txtValor_instr09");
    txtperc_instr10 = texto("txtperc_instr10");
    txtPrazo_instr11 = texto("txtPrazo_instr11");
    txtPrazo_instr12 = texto("txtPrazo_instr12");
    txtPerc_instr12 = texto("txtPerc_instr12");
    txtPrazo_instr13 = texto("txtPrazo_instr13");
    txtPerc_instr13 = texto("txtPerc_instr13");
    mskdata_instr14 = data("mskdata_instr14");
    txtValor_instr_14 = texto("txtValor_instr_14");
    txtPrazo_instr15 = texto("txtPrazo_instr15");
    txtPrazo_instr16 = texto("txtPrazo_instr16");
    txtperc_instr_18 = texto("txtperc_instr_18");

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 0, 2, 2);
    v->addWidget(areaInstrucoes);
}

QuadroInstrucoes::~QuadroInstrucoes() = default;

void QuadroInstrucoes::montarQuadro(int nn)
{
    const QString dd = numeroInstrucao(nn);
    auto *fra = nomeado(new QFrame(areaInstrucoes), QStringLiteral("Fra_instrucao_") + dd);
    fra->setFrameShape(QFrame::NoFrame);
    // Every frame starts at the same place and hidden; preencher, mostrarMarcada and
    // dispoeDoTitulo move it down when they show it.
    fra->setGeometry(twips::paraPixels(1305), twips::paraPixels(600), twips::paraPixels(9600), twips::paraPixels(360));
    auto *chk = nomeado(new QCheckBox(QString::fromUtf8(LegendaInicial[nn]), fra), QStringLiteral("chkInstrucao_") + dd);
    chk->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    // Box 17 sits 10 twips higher than the others, and box 18 is wider for its longer caption.
    chk->setGeometry(twips::paraPixels(75), twips::paraPixels(nn == 17 ? 35 : 45), twips::paraPixels(nn == 18 ? 1800 : 1500),
                     twips::paraPixels(255));
    chk->setVisible(false);

    // x is in twips: the parts start at 2280, each followed by a 60-twip gap.
    int x = 2280;
    for (const ParteInstrucao &p : partes(nn)) {
        QWidget *w = nullptr;
        int largura = 0;
        if (p.tipo == P::Rotulo) {
            auto *l = new QLabel(QString::fromUtf8(p.texto), fra);
            // A label's width is its text's pixel advance plus 4, converted to twips with 1 added,
            // so the next part starts just past the text.
            largura = int(twips::dePixels(l->fontMetrics().horizontalAdvance(l->text()) + 4)) + 1;
            l->setGeometry(twips::paraPixels(x), twips::paraPixels(75), twips::paraPixels(largura), twips::paraPixels(240));
            w = l;
        } else if (p.tipo == P::Data) {
            auto *m = new fx::MaskField(fra);
            m->setMask(MascarasPadrao::Data);
            largura = larguraCampo(p.tipo);
            m->setGeometry(twips::paraPixels(x), twips::paraPixels(15), twips::paraPixels(largura), twips::paraPixels(315));
            w = m;
        } else {
            auto *t = new QLineEdit(fra);
            t->setMaxLength(p.tamanho);
            largura = larguraCampo(p.tipo);
            t->setGeometry(twips::paraPixels(x), twips::paraPixels(15), twips::paraPixels(largura), twips::paraPixels(315));
            w = t;
        }
        w->setObjectName(QString::fromLatin1(p.nome));
        // Labels and fields follow the box.
        if (segueACaixa(p))
            w->setEnabled(false);
        x += largura + 60;
    }
    fra->setVisible(false);
    m_fra[nn] = fra;
    m_chk[nn] = chk;
    // Emitted whenever the box toggles, whether by the user or by code; definirInstrucao blocks it
    // while filling.
    connect(chk, &QCheckBox::toggled, this, [this, nn] { emit caixaAlterada(nn); });
}

// Searches the whole area recursively, so the first widget with the name is returned; names must
// differ across frames.
QWidget *QuadroInstrucoes::controleInstrucao(const QString &nome) const { return areaInstrucoes->findChild<QWidget *>(nome); }

QList<std::pair<int, QWidget *>> QuadroInstrucoes::camposDoTipo(ParteInstrucao::Tipo tipo) const
{
    QList<std::pair<int, QWidget *>> r;
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn)
        for (const ParteInstrucao &p : partes(nn))
            if (p.tipo == tipo)
                if (QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome)))
                    r.append({nn, w});
    return r;
}

// --- what it holds ---------------------------------------------------------------------------

InstrucaoNaTela QuadroInstrucoes::instrucao(int nn) const
{
    InstrucaoNaTela i;
    // Codes outside 1 to 18 give an empty, unticked instruction.
    if (nn < 1 || nn > NumeroInstrucoes)
        return i;
    i.marcada = m_chk[nn]->isChecked();
    for (const ParteInstrucao &p : partes(nn)) {
        // A part with no widget, one the callback left out, is skipped.
        QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome));
        if (!w)
            continue;
        switch (p.tipo) {
        case P::Data: {
            // The cast relies on the part's type matching the widget montarQuadro made for it.
            auto *m = static_cast<fx::MaskField *>(w);
            i.data = m->ClipText().isEmpty() ? QString() : m->Text();
            break;
        }
        case P::Prazo:
            i.prazo = static_cast<QLineEdit *>(w)->text();
            break;
        case P::Percentual:
            i.percentual = static_cast<QLineEdit *>(w)->text();
            break;
        case P::Valor:
            i.valor = static_cast<QLineEdit *>(w)->text();
            break;
        case P::Rotulo:
            break;
        }
    }
    return i;
}

void QuadroInstrucoes::ler(std::array<InstrucaoTitulo, NumeroInstrucoes> &instrucoes) const
{
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        const InstrucaoNaTela i = instrucao(nn);
        // Array element nn - 1 holds instruction nn.
        InstrucaoTitulo &t = instrucoes.at(size_t(nn - 1));
        t.marcada = i.marcada;
        t.data = i.data;
        t.prazo = lerPrazo(i.prazo);
        // How many decimals a percentage allows depends on the code, through casasPercentual.
        t.percentual = lerPercentual(i.percentual, casasPercentual(nn));
        t.valor = lerValor(i.valor);
    }
}

// --- filling -----------------------------------------------------------------------------------

void QuadroInstrucoes::definirInstrucao(int nn, const InstrucaoNaTela &valores)
{
    if (nn < 1 || nn > NumeroInstrucoes)
        return;
    QCheckBox *chk = m_chk[nn];
    {
        // Blocking the box keeps caixaAlterada from being emitted while the screen is filled.
        const QSignalBlocker bloqueio(chk);
        chk->setChecked(valores.marcada);
    }
    for (const ParteInstrucao &p : partes(nn)) {
        QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome));
        if (!w)
            continue;
        // Also keeps each field's own change signals quiet while it is written.
        const QSignalBlocker bloqueio(w);
        // The box's own handler without its refusals: labels and fields
        // follow the box (the "%" of 18 stays as it is).
        if (segueACaixa(p))
            w->setEnabled(valores.marcada);
        const auto escrever = [&](const QString &texto) {
            // An unticked instruction empties its text fields, whatever values are given.
            if (auto *l = qobject_cast<QLineEdit *>(w))
                escreverTextoInteiro(l, valores.marcada ? texto : QString());
        };
        switch (p.tipo) {
        case ParteInstrucao::Data: {
            auto *m = static_cast<fx::MaskField *>(w);
            // A blank date, or an unticked box, clears the masked field through its clip text.
            if (valores.marcada && !valores.data.trimmed().isEmpty())
                m->setText(valores.data.trimmed());
            else
                m->setClipText(QString());
            break;
        }
        case ParteInstrucao::Prazo:
            escrever(valores.prazo);
            break;
        case ParteInstrucao::Percentual:
            escrever(valores.percentual);
            break;
        case ParteInstrucao::Valor:
            escrever(valores.valor);
            break;
        case ParteInstrucao::Rotulo:
            break;
        }
    }
}

void QuadroInstrucoes::preencher(const QList<InstrucaoLida> &lidas, CodigoSemQuadro semQuadro)
{
    // topo is in twips; each slot takes 350 of them, starting at 120.
    int topo = 120;
    int mostradas = 0;
    QSet<int> vistas;
    for (const InstrucaoLida &i : lidas) {
        const int nn = i.codigo;
        // Codes outside 1 to 18, and repeats of a code already shown, get no frame; with
        // OcupaLugar they still take a slot, so later frames keep their places.
        if (nn < 1 || nn > NumeroInstrucoes || vistas.contains(nn)) {
            if (semQuadro == CodigoSemQuadro::OcupaLugar) {
                ++mostradas;
                topo += 350;
            }
            continue;
        }
        vistas.insert(nn);
        InstrucaoNaTela n;
        n.marcada = true;
        // A stored date of "0" stands for no date.
        n.data = i.data == QLatin1String("0") ? QString() : i.data;
        n.prazo = i.prazo;
        // The percentage shows one decimal for 12 and 13, two for every other code.
        const char *padraoPercentual = (nn == 12 || nn == 13) ? "#,##0.0" : "#,##0.00";
        n.percentual = i.percentual ? i.percentual->formatar(QString::fromLatin1(padraoPercentual)) : QString();
        n.valor = i.valor ? i.valor->formatar(u"#,##0.00") : QString();
        definirInstrucao(nn, n);
        QFrame *fra = m_fra[nn];
        fra->setVisible(true);
        fra->move(fra->x(), twips::paraPixels(topo));
        QCheckBox *chk = m_chk[nn];
        chk->setVisible(true);
        chk->resize(twips::paraPixels(nn == 18 ? 2000 : 1500), chk->height());
        QFont f = chk->font();
        f.setBold(true);
        chk->setFont(f);
        // The caption comes from the instruction read, not from LegendaInicial.
        chk->setText(i.tipo);
        ++mostradas;
        topo += 350;
    }
    // The placeholder shows only when no slot was used; empty slots kept by OcupaLugar count as
    // used.
    picespacoInstrucao->setVisible(mostradas == 0);
}

// --- the area's own procedures -------------------------------------------------------------

void QuadroInstrucoes::limpar()
{
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        // The boxes are not blocked here, so each box that goes from ticked to unticked emits
        // caixaAlterada.
        m_chk[nn]->setChecked(false);
        m_chk[nn]->setVisible(false);
    }
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn)
        m_fra[nn]->setVisible(false);
    // Date fields are cleared through their clip text and plain text fields through clear();
    // labels are not in the list.
    for (const QString &nome : camposInstrucoes()) {
        QWidget *w = controleInstrucao(nome);
        if (auto *m = qobject_cast<fx::MaskField *>(w))
            m->setClipText(QString());
        else if (auto *t = qobject_cast<QLineEdit *>(w))
            t->clear();
    }
    picespacoInstrucao->setVisible(true);
    // Restores box 18's width, which preencher sets to 2000.
    m_chk[18]->resize(twips::paraPixels(1800), m_chk[18]->height());
}

void QuadroInstrucoes::bloquear()
{
    // Disables every box and every part that follows a box, leaving the "%" of 18 as it was;
    // nothing is unticked or hidden.
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        m_chk[nn]->setEnabled(false);
        for (const ParteInstrucao &p : partes(nn))
            if (segueACaixa(p))
                if (QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome)))
                    w->setEnabled(false);
    }
}

void QuadroInstrucoes::seguirCaixa(int nn)
{
    // A frame's parts are enabled when its box is ticked and disabled when it is not; the "%" of
    // 18 is left as it was.
    const bool marcada = m_chk[nn]->isChecked();
    for (const ParteInstrucao &p : partes(nn))
        if (segueACaixa(p))
            if (QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome)))
                w->setEnabled(marcada);
}

void QuadroInstrucoes::dispoeMarcadas()
{
    int topo = 120;
    // Ticked frames stack in code order, 360 twips apart starting at 120; unticked ones are
    // neither hidden nor moved.
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        if (!m_chk[nn]->isChecked())
            continue;
        mostrarMarcada(nn, topo, 1500);
        topo += 360;
    }
}

void QuadroInstrucoes::mostrarMarcada(int nn, int topo, int largura)
{
    QCheckBox *chk = m_chk[nn];
    QFrame *fra = m_fra[nn];
    fra->setVisible(true);
    fra->move(fra->x(), twips::paraPixels(topo));
    chk->setVisible(true);
    chk->resize(twips::paraPixels(largura), chk->height());
    QFont f = chk->font();
    f.setBold(true);
    chk->setFont(f);
    // A code with no model caption (05, 06, 07, 11) keeps its current text.
    const QString legenda = legendaInstrucaoModelo(nn);
    if (!legenda.isEmpty())
        chk->setText(legenda);
}

void QuadroInstrucoes::dispoeDoTitulo(const QHash<int, QString> &tipos)
{
    int topo = 120;
    int quantidade = 0;
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *chk = m_chk[nn];
        QFrame *fra = m_fra[nn];
        // An unticked frame is hidden, but its box's visibility is left as it was.
        if (!chk->isChecked()) {
            fra->setVisible(false);
            continue;
        }
        ++quantidade;
        fra->setVisible(true);
        fra->move(fra->x(), twips::paraPixels(topo));
        chk->setVisible(true);
        chk->resize(twips::paraPixels(nn == 18 ? 1800 : 1500), chk->height());
        // A code missing from tipos gets an empty caption.
        chk->setText(tipos.value(nn));
        topo += 360;
    }
    picespacoInstrucao->setVisible(quantidade == 0);
}

void QuadroInstrucoes::travarJuros(bool travada)
{
    // Locking disables boxes 8, 9 and 10 and unticks them, emitting caixaAlterada for each one
    // that changes. Unlocking only enables them again and leaves their ticks as they are.
    for (int nn : {8, 9, 10}) {
        m_chk[nn]->setEnabled(!travada);
        if (travada)
            m_chk[nn]->setChecked(false);
    }
}

} // namespace fx::titles
