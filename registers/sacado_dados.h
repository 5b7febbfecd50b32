#pragma once

// The payer register (TBSACADO) as the payer screens read and write it.
//
// A payer's key is its inscription read as a 15-digit number plus its type
// letter: a stored "123" and a typed "000000000000123" of the same type are
// the same payer, while a CNPJ and a CPF that pad to the same number are two.
// Every statement finds a payer through chaveSql(), the same expression the
// table's unique index is built on, so each look-up is one index probe.

#include "core/dados/comando.h"
#include "core/dados/conexao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fx::registers::sacados {

// The key expression of TBSACADO (the inscription padded to 15 digits when
// it holds digits only, as stored otherwise) and the condition that finds one
// payer by it: two values, chave15(inscription) and the upper-cased type.
QString chaveSql();
QString condicaoChave();

// The typed side of the key: digits-only text shorter than 15 padded with
// zeros, any other text unchanged.
QString chave15(const QString &inscricao);

// Type letters and the words the lists show for them.
inline const QString LetraCnpj = QStringLiteral("J");
inline const QString LetraCpf = QStringLiteral("F");
inline const QString LetraOutros = QStringLiteral("O");
// "CNPJ" for J, "CPF" for F, "OUTROS" for any other letter.
QString nomeTipo(const QString &letra);
// "J" for "CNPJ", "F" for "CPF", "O" for "OUTROS" (any case); "" otherwise.
QString letraTipo(const QString &nome);

// The inscription as the lists show it: a CNPJ padded to 14 digits as
// ########/####-##, a CPF to 11 as #########-##, any other type as stored.
QString inscricaoFormatada(const QString &inscricao, const QString &letra);
// The inscription zero-filled to 14 (J) or 11 (F) digits; as stored for
// any other type or a text that is not digits only.
QString inscricaoDigitos(const QString &inscricao, const QString &letra);
// The CEP zero-filled to 8 digits as #####-###; as stored when it is not
// digits only.
QString cepFormatado(const QString &cep);
// The inscription without the "/" and "-" of its mask.
QString semMascara(const QString &inscricaoMostrada);

struct Sacado {
    QString inscricao; // as typed, without mask literals
    QString tipo;      // "J", "F" or "O"
    QString nome;
    QString endereco;
    QString cidade;
    QString cep;
    QString uf;
    QString ultAtualizacao; // the stamp as stored
    qint64 grupo = 0;       // 0: no group
};

// True when a payer of that key exists.
bool existe(Conexao &conexao, const QString &inscricao, const QString &letra);

// The payer of that key, when there is one.
std::optional<Sacado> carregar(Conexao &conexao, const QString &inscricao, const QString &letra);

// Inserts the payer with the current stamp; the group column only when
// `comGrupo`. The number of rows inserted. A duplicate key raises fx::Erro
// (FalhaProvedor) from the table's unique index.
qint64 incluir(Conexao &conexao, const Sacado &s, bool comGrupo);

// The writes over a payer as the edition screen loaded it (`carregado`, as
// carregar() returned it). The key is typed by users and so handed out
// again: a payer deleted and entered anew under the same inscription within
// the same second carries the deleted one's stamp. So a write reaches the
// row only while every column is still as loaded, the stamp included; a row
// under the key that differs anywhere is AlteradoPorOutro (nothing written).
//
// Alters name, address, city, CEP, UF (and the group when `comGrupo`) to
// those of `novo`, writing a new stamp. The outcome: written, changed by
// someone else (nothing written) or gone.
enum class Resultado { Gravado, AlteradoPorOutro, Excluido };
Resultado alterar(Conexao &conexao, const Sacado &carregado, const Sacado &novo, bool comGrupo);

// Deletes the payer loaded.
Resultado excluir(Conexao &conexao, const Sacado &carregado);

// The columns of a row of lerLista(), by position.
enum ColunaLista {
    ListaNome,
    ListaInscricao,
    ListaTipo,
    ListaEndereco,
    ListaCidade,
    ListaCep,
    ListaUf,
    ListaUltAtualizacao,
    ListaGrupo
};

// Hands each payer whose name holds `filtro` (upper-cased; blank: every
// payer) to porLinha as it is read, by name; the row count.
qint64 lerLista(Conexao &conexao, const QString &filtro, const std::function<void(const Linha &)> &porLinha);

// A row of lerLista() as the payer list and the picker show it: name, type
// word, inscription, address, city, CEP and UF, the inscription and the CEP
// formatted.
struct CelulasLista {
    QString nome;
    QString tipo;
    QString inscricao;
    QString endereco;
    QString cidade;
    QString cep;
    QString uf;

    bool operator==(const CelulasLista &) const = default;
};
CelulasLista celulasLista(const Linha &linha);
// The same cells for a payer loaded.
CelulasLista celulasLista(const Sacado &s);

// Several payers in one transaction, each as its list row showed it: the
// key, the stamp as stored and the row's cells. A payer is deleted only
// while its row, read again inside the transaction, has that stamp and
// shows those cells.
struct ChaveListada {
    QString inscricao; // without the mask's literals
    QString tipo;      // the type letter
    QString ultAtualizacao;
    CelulasLista celulas;
};
struct ResultadoVarios {
    qint64 excluidos = 0;   // rows deleted (committed)
    qint64 jaExcluidos = 0; // rows another user had deleted already
    QString recusado;       // the name of the first payer changed by someone else; nothing deleted then
};
ResultadoVarios excluirVarios(Conexao &conexao, const QList<ChaveListada> &chaves);

} // namespace fx::registers::sacados
