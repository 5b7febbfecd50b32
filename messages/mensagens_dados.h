#pragma once

// The reading and writing of the message models (TBMENS_FRENTE,
// TBMENS_VERSO, TBMENS_CEDENTE, one table per print place) and of the
// instruction texts the instruction picker offers, for the message screens
// and pickers. Failures of the database raise fx::Erro.

#include "core/dados/comando.h"
#include "core/dados/concorrencia.h"
#include "core/procedimentos/localimpressao.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace fx::messages::mensagens {

struct Modelo {
    qint64 codigo = 0;
    QString titulo;
    QString descricao;
    QString ultAtualizacao; // as stored
};

// The model of that code in the place's table; nothing when there is none.
std::optional<Modelo> carregar(Conexao &conexao, const LocalImpressao &local, qint64 codigo);

// Only the model's text; nothing when the model is gone.
std::optional<QString> descricao(Conexao &conexao, const LocalImpressao &local, qint64 codigo);

// A new model numbered greatest code + 1 of its place, read inside the
// transaction that inserts it, so two users saving at once cannot take the
// same code. Its code; nothing when no row was inserted (nothing written).
std::optional<qint64> incluir(Conexao &conexao, const LocalImpressao &local, const QString &titulo, const QString &texto);

// The writes over a model as a screen loaded it (carregar): they reach the
// row only while it still has the code, title, text and stamp loaded. A
// model's code is the greatest + 1 of its place, so deleting the newest one
// frees its code for the next new one, stamped within the same second with
// the deleted one's stamp; that new model, unless it says the very same,
// is refused as a change by someone else (nothing written).
//
// Rewrites the title and text of the model loaded, with a new stamp, in one
// transaction.
ResultadoConcorrencia alterar(Conexao &conexao, const LocalImpressao &local, const Modelo &carregado, const QString &titulo,
                              const QString &texto);
// Deletes the model loaded, in one transaction.
ResultadoConcorrencia excluir(Conexao &conexao, const LocalImpressao &local, const Modelo &carregado);

// The columns of a row of lerLista(), by position.
enum ColunaLista { ListaTitulo, ListaDescricao, ListaCodigo };
// Hands the models of one place to porLinha as they are read, for the
// message list: those whose title begins with `inicioTitulo` (any case; all
// when it is blank), by title, text and code. The row count.
qint64 lerLista(Conexao &conexao, const LocalImpressao &local, const QString &inicioTitulo,
                const std::function<void(const Linha &)> &porLinha);

// The code and title of every model of one place, by title (the pickers'
// drop-down).
QList<Modelo> titulos(Conexao &conexao, const LocalImpressao &local);

struct Instrucao {
    qint64 codigo = 0;
    QString tipo;
    QString descricao;
};
// The instruction texts offered for a collection type (the types' own ones
// and those of every type, "T"), by code then type. With
// semModalidadeTodas, a blank modality offers every type of every modality.
QList<Instrucao> instrucoes(Conexao &conexao, const QString &modalidade, bool semModalidadeTodas = false);

} // namespace fx::messages::mensagens
