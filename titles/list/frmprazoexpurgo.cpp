/*
 * Dialog for the automatic purge period in days: it shows the stored period, checks the field as
 * plain digits, asks again before saving zero, and writes the period through
 * limpeza::gravarPrazoExpurgo. The field's Validate check runs when it is left and again through
 * validarControles at the save; Voltar is set not to cause that check and simply rejects. The
 * dialog accepts only after a write that succeeds.
 */
#include "titles/list/frmprazoexpurgo.h"

#include "core/dados/conexao.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "platform/plataforma.h"
#include "shell/twips.h"
#include "titles/list/limpeza.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fx::titles::lista {
namespace {

void posicionar(QWidget *w, int x, int y, int largura, int altura)
{
    // Layout figures are in twips and are converted to pixels here.
    w->setGeometry(twips::paraPixels(x), twips::paraPixels(y), twips::paraPixels(largura), twips::paraPixels(altura));
}

// The field's number; nothing when it is not made of digits (only a pasted
// text can be) or does not fit.
std::optional<qint64> numeroDe(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass, so signs, spaces inside or other digits give nothing.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

FrmPrazoExpurgo::FrmPrazoExpurgo(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Definir Prazo para Expurgo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::paraPixels(5265), twips::paraPixels(2595));

    auto *titulo = new QLabel(QStringLiteral("Prazo para Limpeza Automática"), this);
    titulo->setObjectName(QStringLiteral("Label1"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(13.5);
    titulo->setFont(f);
    posicionar(titulo, 240, 120, 4800, 400);
    auto *moldura = new QGroupBox(QStringLiteral("Prazo"), this);
    moldura->setObjectName(QStringLiteral("Frame1"));
    posicionar(moldura, 240, 600, 4800, 900);
    auto *rotulo = new QLabel(QStringLiteral("Prazo"), moldura);
    rotulo->setObjectName(QStringLiteral("Label3"));
    posicionar(rotulo, 240, 390, 700, 255);
    txtdias = new QLineEdit(moldura);
    txtdias->setObjectName(QStringLiteral("txtdias"));
    // Four characters cap the period at 9999 days.
    txtdias->setMaxLength(4);
    posicionar(txtdias, 1000, 330, 800, 315);
    auto *dias = new QLabel(QStringLiteral("dias"), moldura);
    dias->setObjectName(QStringLiteral("Label2"));
    posicionar(dias, 1900, 390, 500, 255);

    QFont negrito = font();
    negrito.setBold(true);
    cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdSalvar->setFont(negrito);
    cmdSalvar->setToolTip(QStringLiteral("Grava prazo para expurgo"));
    cmdSalvar->setDefault(true);
    posicionar(cmdSalvar, 2550, 1680, 1170, 390);
    CmdCancel = new QPushButton(QStringLiteral("Voltar"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setFont(negrito);
    CmdCancel->setToolTip(QStringLiteral("Retorna à tela anterior"));
    posicionar(CmdCancel, 3840, 1680, 1170, 390);
    definirCausaValidacao(CmdCancel, false);

    instalarFiltroTecla(txtdias, filtroComEnter(FiltroTeclaDigitos));
    connect(eventos(txtdias), &EventosCampo::Validate, this, [this](bool &Cancel) { txtdias_Validate(Cancel); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // No stored period shows an empty field: "0" would read as a period that
    // purges everything.
    if (const std::optional<qint64> prazo = limpeza::lerPrazoExpurgo(gCnnBanco))
        txtdias->setText(QString::number(*prazo));
}

void FrmPrazoExpurgo::txtdias_Validate(bool &Cancel)
{
    // An empty field passes this check; the save reports it instead.
    if (!txtdias->text().trimmed().isEmpty() && !numeroDe(txtdias->text()))
        AvisoValidacao(txtdias, QStringLiteral("A quantidade de dias deve ser um valor numérico."), Cancel);
}

void FrmPrazoExpurgo::cmdSalvar_Click()
{
    // The dialog's control checks run first; a failure stops the save.
    if (!validarControles(this))
        return;
    if (txtdias->text().trimmed().isEmpty()) {
        AvisoValidacao(txtdias, QStringLiteral("Informe a quantidade de dias para "));
        return;
    }
    const std::optional<qint64> dias = numeroDe(txtdias->text());
    if (!dias) {
        AvisoValidacao(txtdias, QStringLiteral("A quantidade de dias deve ser um valor numérico."));
        return;
    }
    // Zero needs an explicit yes, with No as the default button; declining returns the focus to
    // the field and nothing is saved.
    if (*dias == 0) {
        plataforma::Caixa c;
        c.texto = PerguntaZero;
        c.icone = plataforma::Icone::Pergunta;
        c.botoes = plataforma::Botoes::SimNao;
        c.padrao = plataforma::Resposta::Nao;
        if (plataforma::mensagem(c) != plataforma::Resposta::Sim) {
            TentaFoco(txtdias);
            return;
        }
    }
    // When the write fails, protegido returns false and the dialog stays open; the success notice
    // and accept come only after the write.
    if (!protegido(QStringLiteral("Erro ao gravar o prazo para expurgo."),
                   [&] { limpeza::gravarPrazoExpurgo(gCnnBanco, *dias); }))
        return;
    plataforma::aviso(QStringLiteral("Prazo para expurgo definido com sucesso."));
    accept();
}

} // namespace fx::titles::lista
