#pragma once

// The field rules shared by the register screens (beneficiaries, payers,
// message models) and the stamp check that keeps one workstation from
// writing over another's change.
//
// Key filters: plug them into a box with
//   fx::instalarFiltroTecla(txtNome, fx::registers::filtroComEnter(FiltroTeclaTexto));
// They get the typed character's ANSI code by reference and set 0 to drop it.
//
// Every message of these screens is an information box titled "Aviso"
// (TituloAviso) unless the screen says otherwise.

#include "core/dados/conexao.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace fx {
class MaskField;
}

namespace fx::registers {

inline const QString TituloAviso = QStringLiteral("Aviso");

// --- key filters --------------------------------------------------------------

// Upper-cases the key (ANSI upper-casing: "a" -> "A", "ç" -> "Ç"); keeps
// blank, A-Z, 0-9 and Backspace; drops everything else (accented letters,
// punctuation, Ctrl+C/V/X).
void FiltroTeclaTexto(int &KeyAscii);
// As FiltroTeclaTexto, and also keeps "," "-" "." "/".
void FiltroTeclaEndereco(int &KeyAscii);
// As FiltroTeclaTexto without the blank.
void FiltroTeclaUF(int &KeyAscii);
// Keeps 0-9 and Backspace, no case change.
void FiltroTeclaDigitos(int &KeyAscii);

// The filters drop Enter (13) like any other code they do not list; but on a
// register screen Enter belongs to the window's default button ("Salvar", the
// list's search), whatever box holds the focus. The wrapped filter lets Enter
// through untouched, so the window gets it and presses that button.
std::function<void(int &)> filtroComEnter(void (*filtro)(int &));

// --- UF list ------------------------------------------------------------------

// The federative units, sorted: AC, AL, AM, ... TO.
const QStringList &listaUF();
// Fills a drop-down list with them (emptied first, nothing chosen).
void preencherListaUF(QComboBox *cmb);

// --- inscription ----------------------------------------------------------------

enum class TipoInscricao { Cnpj, Cpf };

inline constexpr int DigitosCnpj = 14;
inline constexpr int DigitosCpf = 11;
inline constexpr int DigitosCep = 8;
inline constexpr int DigitosCodigoCedente = 13;

int digitosNecessarios(TipoInscricao tipo);
const QString &mascaraInscricao(TipoInscricao tipo);

// The mask switch of an inscription field after a click on its CNPJ/CPF
// option: sets the mask; with manterDigitos the digits typed so far are put
// back (as far as the new mask takes them; a refusal leaves the field
// empty). Returns the needed digit count (14 or 11). The focus is the
// caller's.
int trocarMascaraInscricao(fx::MaskField *campo, TipoInscricao tipo, bool manterDigitos);

enum class ResultadoInscricao {
    Valida,
    Invalida,         // the check library answered "not valid"
    FalhaBiblioteca,  // the library could not be run: a refusal as well
};

// CNPJ (14 digits) or CPF (11 digits) through the bank's check libraries.
// On FalhaBiblioteca, *mensagemFalha gets the loader's message.
ResultadoInscricao validarInscricao(const QString &digitos, TipoInscricao tipo,
                                    QString *mensagemFalha = nullptr);
// "CNPJ Inválido" or "CPF Inválido".
QString mensagemInscricaoInvalida(TipoInscricao tipo);

// The inscription rule of a validate or focus-lost handler:
//  - empty: the field is marked with mensagemVazia, true (accepted: the save
//    refuses it later);
//  - invalid: "CNPJ Inválido"/"CPF Inválido" ("Aviso"), focus back, Cancel,
//    false;
//  - library failure: its message in a plain box, focus back, Cancel, false;
//  - valid: the mark cleared, true.
bool RegraInscricao(fx::MaskField *campo, TipoInscricao tipo, const QString &mensagemVazia,
                    bool &Cancel);

// --- CEP ---------------------------------------------------------------------

// The CEP rule of a validate or focus-lost handler:
//  - empty: the field is marked with mensagemVazia, true;
//  - BprValidaCep refuses (not 8 digits; it showed its own box): focus back,
//    Cancel, false;
//  - accepted (a place not served included; UF and city filled or opened for
//    typing): the mark cleared, true.
bool RegraCep(fx::MaskField *campo, QComboBox *uf, QLineEdit *cidade, const QString &mensagemVazia,
              bool &Cancel);

// --- required fields and focus ---------------------------------------------------

// Required-field mark for a plain text box or a masked field: marks it when
// its trimmed value is empty, clears the mark otherwise. True when filled.
bool marcarSeVazio(QWidget *campo, const QString &mensagem);

// The trimmed value a check reads: ClipText of a masked field, the text of a
// text box, the shown text of a combo.
QString valorCampo(const QWidget *campo);

// Moves the focus to the control; a control that cannot take it (disabled,
// hidden, the window not shown yet) is left alone. False when it could not.
bool tentarFoco(QWidget *controle);

// Enables or disables each of the controls (an edition screen's BprHabilita).
void habilitarControles(std::initializer_list<QWidget *> controles, bool habilitado);

// The register dialogs have no cancel button ("Voltar" is not one): Escape
// is taken and does nothing, so it never closes a dialog and loses what was
// typed. Call it first in the dialog's keyPressEvent; true when the key was
// Escape (nothing more to do).
bool ignorarEscape(QKeyEvent *evento);

// One of the hidden text boxes of an edition screen (the operation letter the
// caller writes, the stamp kept at load), named so that callers find it.
QLineEdit *caixaOculta(QWidget *pai, const QString &nome);

// The boxes of the register screens, titled "Aviso": information (refusals
// and successes) and critical (a row gone at load, a deletion refused for
// what still depends on the row).
void avisoInformacao(const QString &mensagem);
void avisoCritico(const QString &mensagem);

// A refusal box of a register screen ("Aviso", information icon) and the
// focus back to the field (failure ignored).
void avisoCampo(QWidget *campo, const QString &mensagem);
// A plain box (OK, no icon, the application's title): a check library failure.
void caixaSimples(const QString &mensagem);

// --- stamps ------------------------------------------------------------------------

inline const QString MensagemRegistroExcluido = QStringLiteral("Registro excluído por outro usuário");
inline const QString MensagemAlteracaoNaoPermitida =
    QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida");
inline const QString MensagemExclusaoNaoPermitida =
    QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida");

// The stamp every INSERT and UPDATE of a register row writes:
// "dd/mm/yyyy hh:nn:ss" from the program's clock.
QString carimboRegistro();

enum class ResultadoConcorrencia {
    Gravado,          // the statement changed the row(s)
    AlteradoPorOutro, // the row is there with another stamp: nothing written
    Excluido,         // the row is gone
};

struct EscritaConcorrente {
    ResultadoConcorrencia resultado = ResultadoConcorrencia::Gravado;
    qint64 linhas = 0;
};

// ConcorrenciaUltAtualizacao: runs `comando`, an UPDATE or DELETE whose WHERE
// ends in "AND ult_atualizacao = ?" (the stamp kept at load being the last of
// `valores`), on `conexao` - inside the caller's transaction. When it
// touches no row, `consultaExiste` with `chave` tells whether the row is
// still there (changed by someone else) or gone. Database failures raise
// fx::Erro.
EscritaConcorrente ConcorrenciaUltAtualizacao(fx::Conexao &conexao, const QString &comando,
                                              const QVariantList &valores,
                                              const QString &consultaExiste,
                                              const QVariantList &chave);

// A stamp-checked write's outcome in a register's own result type, whose
// Gravado, AlteradoPorOutro and Excluido mean the same as here.
template <class Resultado>
Resultado resultadoConcorrencia(ResultadoConcorrencia r)
{
    switch (r) {
    case ResultadoConcorrencia::Gravado:
        return Resultado::Gravado;
    case ResultadoConcorrencia::AlteradoPorOutro:
        return Resultado::AlteradoPorOutro;
    case ResultadoConcorrencia::Excluido:
        break;
    }
    return Resultado::Excluido;
}

// The message of a refusal: alteration or deletion.
inline const QString &mensagemConcorrencia(bool exclusao)
{
    return exclusao ? MensagemExclusaoNaoPermitida : MensagemAlteracaoNaoPermitida;
}

} // namespace fx::registers
