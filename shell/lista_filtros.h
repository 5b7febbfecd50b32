#pragma once

// The filter frame the title lists share: the beneficiary, a due-date range,
// a nosso-número range, the situation and the payer's name, each a caption
// and its field(s) placed in the list's fraFiltros. Each list takes the rows
// it filters by, in the order of its design (the order of the calls is the
// order the Tab key follows), with its own names, captions and places, in
// twips inside the frame:
//
//   fx::PainelFiltroTitulos filtros(fraFiltros);
//   CmbCedente = filtros.cedente({"Label1", "Beneficiário:", {120, 300, 1000, 255}}, {1200, 255, 5000, 315});
//   std::tie(dtVencIni, dtVencFim) = filtros.datas({"Label3", "Vencimento:", {120, 860, 1000, 255}},
//                                                  {"dtVencIni", {1200, 810, 1100, 315}},
//                                                  {"Label4", " à", {2340, 860, 250, 255}},
//                                                  {"dtVencFim", {2600, 810, 1100, 315}});
//
// The panel only builds: what a list reads into its lists (the
// beneficiaries of the database, by its own folder), how it checks a field
// and when it searches stay with the list.

#include <QRect>
#include <QStringList>

#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace fx {

class MaskField;

// A caption of the panel: its objectName (nullptr: none), its text and its place.
struct RotuloFiltro {
    const char *nome;
    const char *texto;
    QRect lugar;
};

// A field of the panel: its objectName and its place.
struct CampoFiltro {
    const char *nome;
    QRect lugar;
};

class PainelFiltroTitulos {
public:
    // The rows are built inside that frame.
    explicit PainelFiltroTitulos(QWidget *quadro);

    // The beneficiaries' drop-down list CmbCedente, empty.
    QComboBox *cedente(const RotuloFiltro &rotulo, const QRect &lista);
    // The situations' drop-down list CmbSituacao with those items, none chosen.
    QComboBox *situacao(const RotuloFiltro &rotulo, const QRect &lista, const QStringList &itens);
    // A range of dates: two fields masked dd/mm/yyyy, the caption between them.
    std::pair<MaskField *, MaskField *> datas(const RotuloFiltro &rotulo, const CampoFiltro &inicial, const RotuloFiltro &entre,
                                              const CampoFiltro &final);
    // A range of nosso números: two fields masked for eight digits.
    std::pair<MaskField *, MaskField *> nossoNumero(const RotuloFiltro &rotulo, const CampoFiltro &inicial,
                                                    const RotuloFiltro &entre, const CampoFiltro &final);
    // The same range in plain boxes of eight characters that take digits
    // only (and Enter).
    std::pair<QLineEdit *, QLineEdit *> nossoNumeroDigitos(const RotuloFiltro &rotulo, const CampoFiltro &inicial,
                                                           const RotuloFiltro &entre, const CampoFiltro &final);
    // The payer's name (or its beginning), up to `maximo` characters (0:
    // the box's own limit).
    QLineEdit *pagador(const RotuloFiltro &rotulo, const CampoFiltro &campo, int maximo = 0);

    // A caption alone, for the rows a list adds of its own.
    QLabel *rotulo(const RotuloFiltro &rotulo);

private:
    MaskField *campoMascarado(const CampoFiltro &campo, const QString &mascara, int tamanho);
    QLineEdit *caixa(const CampoFiltro &campo, int maximo);

    QWidget *m_quadro;
};

} // namespace fx
