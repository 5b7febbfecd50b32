#pragma once

// What the title screens read from the database to fill their lists and to
// find a payer: the beneficiaries, the bloquetos of a modality and printing
// party, the carteiras and documents a bloqueto admits, and the payer
// register looked up by inscription. Each list comes back as rows in the
// order the screen shows them, with the text of the item and the values the
// screen keeps beside it (the rows' position in the list is the item's data).
//
// Every value travels as a bound parameter; a NULL read from a code table
// comes back as "" (the rules and flags treat both alike).

#include <QList>
#include <QString>

#include <optional>

namespace fx {

class Conexao;

namespace titles {

// --- beneficiaries ------------------------------------------------------------------

struct ItemCedente {
    QString codigo; // 13 digits
    QString nome;
    QString texto; // "0001-1234567-01 - NAME"
};

// Every beneficiary, by code and name.
QList<ItemCedente> listarCedentes(Conexao &conexao);

// The item text of a beneficiary: four digits, "-", seven, "-", two, " - ", the name.
QString textoItemCedente(const QString &codigo, const QString &nome);
// The code back from an item text: its first 15 characters without the dashes.
QString codigoDoItemCedente(const QString &texto);

// --- bloquetos, carteiras and documents ---------------------------------------------

// How a bloqueto restricts the carteira or document list: the rule's first
// letter (any case) and the codes it names.
struct RegraLista {
    enum class Tipo {
        Livre,   // no restriction (empty, unknown letter, or a rule naming no code)
        Somente, // "S": only the code of characters 2-3
        Exceto,  // "N": every one but the code of characters 2-3
        Dois,    // "X" (documents only): the codes of characters 2-3 and 4-5
    };
    Tipo tipo = Tipo::Livre;
    QList<qint64> codigos;
};
// The carteira rule: only "S" and "N" count.
RegraLista regraCarteira(const QString &regra);
// The document rule: "S", "N" and "X".
RegraLista regraDocumento(const QString &regra);

struct RegistroBloqueto {
    qint64 codBloqueto = 0;
    QString codCarteira;  // the carteira rule
    QString codDocumento; // the document rule
    QString indMsgFrente; // exactly "S" allows the message
    QString indMsgVerso;
    QString indMsgCedente;
    QString texto; // "DESCRIPTION (01)"
};

struct RegistroCarteira {
    qint64 codCarteira = 0;
    qint64 codEspecie = 0;
    qint64 ncEspecie = 0;
    // The most days from issue to due date for registration; nothing when
    // the carteira has none (NULL): no due date is then beyond it.
    std::optional<qint64> prazoRegistro;
    QString codRemessa; // the carteira's letter
    QString texto;      // "8050.11 - COBRANÇA SIMPLES"

    // The species code as the list shows it, four digits: "8050".
    QString especie() const;
};

struct RegistroDocumento {
    qint64 numeroDocumento = 0;
    QString indExigeSacador; // first letter "S" (any case): the title needs a drawer
    QString texto;           // "DM - DUPLICATA MERCANTIL"

    // A document whose number begins with 5 takes a drawer (the drawer
    // frame opens) and no beneficiary message.
    bool comSacador() const;
};

// The bloquetos of a modality ("C" or "D"; those marked "T" serve both) and
// printing party ("B" or "C"), both compared without regard to case, by
// code.
QList<RegistroBloqueto> listarBloquetos(Conexao &conexao, const QString &tipoCobranca, const QString &respImpressao);

// The carteiras of exactly that modality that the bloqueto's carteira rule
// admits, by code.
QList<RegistroCarteira> listarCarteiras(Conexao &conexao, const QString &regraCarteira, const QString &tipoCobranca);

// The documents the bloqueto's document rule admits, by number.
QList<RegistroDocumento> listarDocumentos(Conexao &conexao, const QString &regraDocumento);

// --- payer and drawer look-up ---------------------------------------------------------

// The inscription is complete for its type: "J" exactly 14 characters, "F"
// exactly 11, "O" anything not blank (the type compared without regard to
// case). Only a complete inscription is looked up.
bool inscricaoCompleta(const QString &inscricao, const QString &tipo);

// A person of the payer register as the entry screen copies it.
struct SacadoCadastrado {
    QString nome;
    QString endereco;
    QString cep;
    QString cidade;
    QString uf;
};

// The registered payer of that inscription and type: the inscription read as
// a 15-digit number when it is made of digits (so "123" finds
// "000000000000123"), the type compared without regard to case. Nothing when
// there is none.
std::optional<SacadoCadastrado> pesquisarSacado(Conexao &conexao, const QString &inscricao, const QString &tipo);

// True when the payer register has anyone at all (the picker buttons open
// their dialog only then).
bool existeSacadoCadastrado(Conexao &conexao);

// The payer register's type for a drawer: "J" for a CNPJ, "F" for anything
// else.
QString tipoCadastroSacador(const QString &tipoSacador);

} // namespace titles
} // namespace fx
