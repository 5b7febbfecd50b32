/*
 * Builds the about dialog, which stacks the bank logo, a rich-text label and a centred OK button
 * in one vertical layout. The label holds the application title, the program version and a line on
 * what the product does. OK is the default button and accepts the dialog. The window is then
 * locked to the size its layout asks for.
 */
#include "shell/sobre.h"

#include "platform/plataforma.h"
#include "shell/imagens.h"
#include "shell/versao.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

FrmSobre::FrmSobre(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("FrmSobre"));
    setWindowTitle(QStringLiteral("Sobre o ") + plataforma::TituloAplicacao);

    auto *logo = new QLabel(this);
    logo->setPixmap(Imagens::logoBancoPixmap());
    logo->setAlignment(Qt::AlignCenter);
    auto *texto = new QLabel(this);
    texto->setObjectName(QStringLiteral("lblDescricao"));
    texto->setAlignment(Qt::AlignCenter);
    texto->setText(QStringLiteral("<h2>%1</h2><p>Versão %2</p>"
                                  "<p>Gestão da cobrança por boletos para clientes do banco Quorvela:<br>"
                                  "cadastro de títulos, impressão de boletos, arquivos de remessa e retorno.</p>")
                       .arg(plataforma::TituloAplicacao, VersaoPrograma));
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // As the default button, OK also answers the Enter key.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(logo);
    layout->addWidget(texto);
    layout->addWidget(cmdOk, 0, Qt::AlignHCenter);
    // The size is taken after the layout is filled, so the fixed size fits all three widgets.
    setFixedSize(sizeHint());
}

} // namespace fx
