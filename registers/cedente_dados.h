#pragma once

// The beneficiary register (TBCEDENTE) as the beneficiary screens read and
// write it.
//
// A beneficiary's key is its 13-digit code, stored trimmed. Every statement
// compares the column as stored with the code trimmed on our side, so each
// look-up is one probe of the table's key (and the title check one probe of
// the titles' index on the code), never a scan; a code typed with blanks
// finds and writes the same row as without them.

#include "core/dados/conexao.h"

#include <QString>

#include <optional>

namespace fx::registers::cedentes {

// The code as stored: without surrounding blanks.
QString chave(const QString &codigo);

// Type letters of the inscription.
inline const QString LetraCnpj = QStringLiteral("J");
inline const QString LetraCpf = QStringLiteral("F");

struct Cedente {
    QString codigo; // the 13 digits
    QString nome;
    QString tipo;      // "J" or "F"
    QString inscricao; // digits, without mask literals
    QString endereco;
    QString cidade;
    QString cep;
    QString uf;
    QString ultAtualizacao; // the stamp as stored
};

// True when a beneficiary of that code exists.
bool existe(Conexao &conexao, const QString &codigo);
// True when at least one beneficiary is registered.
bool algumCadastrado(Conexao &conexao);
// True when TBTITULO holds a title of that beneficiary (cleaned-up titles
// and alteration requests do not count).
bool temTitulos(Conexao &conexao, const QString &codigo);

// The beneficiary of that code, when there is one.
std::optional<Cedente> carregar(Conexao &conexao, const QString &codigo);

// Inserts the beneficiary with the current stamp and no nosso número issued
// yet, in one transaction. A duplicate code raises fx::Erro (FalhaProvedor)
// from the table's key, as does an insert that wrote no row.
void incluir(Conexao &conexao, const Cedente &c);

enum class Resultado {
    Gravado,          // written and committed
    AlteradoPorOutro, // changed by someone else since it was loaded: nothing written
    Excluido,         // gone: nothing written
    TemTitulos,       // a deletion refused: titles name the beneficiary
};

// The writes over a beneficiary as the edition screen loaded it
// (`carregado`, as carregar() returned it). The code is typed by users and
// so handed out again: a beneficiary deleted and entered anew under the same
// code within the same second carries the deleted one's stamp. So a write
// reaches the row only while every column loaded is still as loaded, the
// stamp included; a row under the code that differs in any of them is
// AlteradoPorOutro (nothing written).
//
// Alters name, inscription, address, city, CEP and UF to those of `novo`,
// writing a new stamp. The nosso número and remittance columns are left
// alone.
Resultado alterar(Conexao &conexao, const Cedente &carregado, const Cedente &novo);

// Deletes the beneficiary loaded, unless titles name it; the title check and
// the deletion in one transaction.
Resultado excluir(Conexao &conexao, const Cedente &carregado);

// The statement of the beneficiary list: every beneficiary whose name begins
// with `inicioNome` (upper-cased, not trimmed; blank: every beneficiary), by
// code.
Registros listar(Conexao &conexao, const QString &inicioNome);

// The statements that find a beneficiary by its code, as they are run: the
// values bound are the trimmed code (and, for the writes, the columns loaded,
// the stamp last). For the tests that read their query plans.
namespace comandos {
QString carregar();
QString temTitulos();
QString alterar();
QString excluir();
} // namespace comandos

} // namespace fx::registers::cedentes
