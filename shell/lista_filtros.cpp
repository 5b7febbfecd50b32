/*
 * Builds the caption-and-field rows of the title lists' filter frame. Each builder creates its
 * widgets as children of the frame given to the constructor, names them through nomeado and places
 * them with a rectangle in twips. Each range builder creates four widgets in a fixed order: its
 * caption, the first field, the caption between, then the second field. Its callers get back the
 * fields they read.
 */
#include "shell/lista_filtros.h"

#include "core/widgets/campos.h"
#include "core/widgets/filtros.h"
#include "core/widgets/nomeado.h"
#include "maskfield/maskfield.h"
#include "shell/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace fx {
namespace {

// The rectangle is in twips inside the frame; twips::retangulo turns it into pixels for
// setGeometry.
void posicionar(QWidget *controle, const QRect &t)
{
    controle->setGeometry(twips::retangulo(t.x(), t.y(), t.width(), t.height()));
}

} // namespace

PainelFiltroTitulos::PainelFiltroTitulos(QWidget *quadro)
    : m_quadro(quadro)
{ }

QLabel *PainelFiltroTitulos::rotulo(const RotuloFiltro &r)
{
    // A caption without a name (nullptr) keeps the empty one.
    auto *l = nomeado(new QLabel(QString::fromUtf8(r.texto), m_quadro), r.nome);
    posicionar(l, r.lugar);
    return l;
}

MaskField *PainelFiltroTitulos::campoMascarado(const CampoFiltro &c, const QString &mascara, int tamanho)
{
    auto *m = nomeado(new MaskField(m_quadro), c.nome);
    // The mask is set before the length limit, and both are set before the field is placed.
    m->setMask(mascara);
    m->setMaxLength(tamanho);
    posicionar(m, c.lugar);
    return m;
}

QLineEdit *PainelFiltroTitulos::caixa(const CampoFiltro &c, int maximo)
{
    auto *t = nomeado(new QLineEdit(m_quadro), c.nome);
    // Zero or a negative maximum leaves the box's own limit in place.
    if (maximo > 0)
        t->setMaxLength(maximo);
    posicionar(t, c.lugar);
    return t;
}

QComboBox *PainelFiltroTitulos::cedente(const RotuloFiltro &r, const QRect &lista)
{
    // The caption is created before the list, so it keeps the same order as in the range builders.
    rotulo(r);
    // The objectName is always "CmbCedente", whatever the caption is named.
    auto *c = nomeado(new QComboBox(m_quadro), "CmbCedente");
    posicionar(c, lista);
    return c;
}

QComboBox *PainelFiltroTitulos::situacao(const RotuloFiltro &r, const QRect &lista, const QStringList &itens)
{
    rotulo(r);
    auto *c = nomeado(new QComboBox(m_quadro), "CmbSituacao");
    c->addItems(itens);
    posicionar(c, lista);
    return c;
}

std::pair<MaskField *, MaskField *> PainelFiltroTitulos::datas(const RotuloFiltro &r, const CampoFiltro &inicial,
                                                               const RotuloFiltro &entre, const CampoFiltro &final)
{
    rotulo(r);
    // Both ends take the date mask with ten characters, which is the length of dd/mm/yyyy.
    MaskField *ini = campoMascarado(inicial, MascarasPadrao::Data, 10);
    rotulo(entre);
    return {ini, campoMascarado(final, MascarasPadrao::Data, 10)};
}

std::pair<MaskField *, MaskField *> PainelFiltroTitulos::nossoNumero(const RotuloFiltro &r, const CampoFiltro &inicial,
                                                                     const RotuloFiltro &entre, const CampoFiltro &final)
{
    rotulo(r);
    // Both ends take the nosso-número mask with eight characters.
    MaskField *ini = campoMascarado(inicial, MascarasPadrao::NossoNumero, 8);
    rotulo(entre);
    return {ini, campoMascarado(final, MascarasPadrao::NossoNumero, 8)};
}

std::pair<QLineEdit *, QLineEdit *> PainelFiltroTitulos::nossoNumeroDigitos(const RotuloFiltro &r, const CampoFiltro &inicial,
                                                                            const RotuloFiltro &entre, const CampoFiltro &final)
{
    rotulo(r);
    QLineEdit *ini = caixa(inicial, 8);
    rotulo(entre);
    QLineEdit *fim = caixa(final, 8);
    // The digits-only key filter is wrapped by filtroComEnter, so Enter still reaches the window
    // and can press its default button.
    for (QLineEdit *t : {ini, fim})
        instalarFiltroTecla(t, filtroComEnter(FiltroTeclaDigitos));
    return {ini, fim};
}

QLineEdit *PainelFiltroTitulos::pagador(const RotuloFiltro &r, const CampoFiltro &campo, int maximo)
{
    rotulo(r);
    return caixa(campo, maximo);
}

} // namespace fx
