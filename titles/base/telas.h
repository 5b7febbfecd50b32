#pragma once

// The screens of other folders the title screens reach by name through the
// screen registry:
//  - the title list FrmTitulos_relaciona: refreshed after every save, opened
//    when it is closed, with the saved title selected; refreshed when a
//    title screen closes, only while it is open, its first row selected.
//    Its folder registers it with its refresh (atualizacaoDeLista());
//  - the title entry screen FrmTitulos_inclusao, whose typed title the
//    defaults editor copies (through its picture, TelaTitulo::fotoTela) and
//    tells when it wrote the model file (TelaTitulo::modeloAlterado);
//  - the defaults editor, which the entry screen's "Cria/Atualiza Dados do
//    Modelo" opens on the title typed there; the defaults folder installs it
//    (definirEditorDadosPadrao);
//  - the one-title print dialog FrmImpressao_IMP: a title screen's "Salvar
//    e Imprimir" loads it fresh, writes the print kind ("CCB" or "CSB") into its hidden
//    text box txt_CCB_CSB and the title's code into txt_cod_titulo, sets its
//    dynamic property "paisagem" (a CSB page prints across the sheet) and
//    shows it modally. It writes what names the title it shows or just
//    saved too (txt_cod_cedente, txt_nosso_numero, txt_ult_atualizacao,
//    and the summary of its boleto as loaded, txt_resumo_impresso), and the
//    dialog prints it only while it is under its code printing what it
//    printed as loaded, refusing as a deletion does otherwise (and writing
//    "S" into txt_recusado); the stamp the print's mark gives the title
//    comes back in txt_ult_atualizacao.
// Until those folders register them, the list is not refreshed and the
// print dialog is reported unavailable.

#include <QString>

#include <functional>

namespace fx {
class Erro;
struct TituloCarregado;
} // namespace fx

namespace fx::titles {

struct FotoTela;

inline const QString NomeInclusaoTitulos = QStringLiteral("FrmTitulos_inclusao");
inline const QString NomeListaTitulos = QStringLiteral("FrmTitulos_relaciona");
inline const QString NomeImpressaoTitulo = QStringLiteral("FrmImpressao_IMP");

// After a save: the title list searched again, opened when it is closed,
// and the title selected. Errors of the list go on to the caller.
void atualizarListaTitulos(const QString &codTitulo);
// When a title screen closes: the title list searched again when it is
// open, and its first row selected when it has one.
void atualizarListaTitulosAoFechar();

// The defaults editor over a title screen's picture: shown modally, true
// when it wrote the model file. Until the defaults folder installs it,
// abrirEditorDadosPadrao opens nothing and answers false.
void definirEditorDadosPadrao(std::function<bool(const FotoTela &)> abrir);
bool abrirEditorDadosPadrao(const FotoTela &titulo);

// The one-title print dialog for the title a screen shows (or just saved),
// as the screen loaded (or saved) it, with the summary of what its boleto
// printed then (the print's resumoImpresso; empty when the screen has none,
// and then the title is held to its stamp): the dialog prints that title
// and no other (another title made under its freed code, or the title
// changed since in what its boleto prints, is refused). When the dialog
// marked it printed, `titulo` takes the stamp the mark gave it, so that the
// screen goes on naming the title it shows. Returns when the dialog is
// closed: true when it refused the title (a screen that goes on showing it
// then shows it again as it is now, so that the next print prints what is
// shown). fx::Erro when the dialog cannot be had.
bool imprimirTitulo(TituloCarregado &titulo, const QString &tipo, const QString &resumoImpresso = QString());
// The box of a failed imprimirTitulo: a missing printer in its own words,
// any other failure by its text.
void mostrarFalhaDeImpressao(const Erro &e);

} // namespace fx::titles
