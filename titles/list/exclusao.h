#pragma once

// Deleting several ticked titles of the title list at once (the main
// window's "Excluir" with more than one row ticked), without windows.
//
// Each row carries the title as listed: its key, beneficiary, nosso número
// and stamp. In one transaction, per row, one conditional DELETE on these
// and "not yet sent": a title changed, deleted or sent by someone else
// meanwhile is left alone and reported, and so is another title made since
// under a deleted one's code; the others lose their title row, then their
// instructions and messages. Messages are the caller's, after the commit.

#include "core/procedimentos/titulos.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::titles::exclusao {

inline const QString PerguntaConfirma = QStringLiteral("Confirma exclusão dos Títulos selecionados ?");
inline const QString PerguntaIrrecuperavel = QStringLiteral("Os Títulos excluídos não poderão ser recuperados. Confirma ?");
inline const QString MensagemRecusa = QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida");

struct TituloListado {
    TituloCarregado titulo; // as listed (key and stamp in sub-items 8 and 9)
    QString texto;          // the row's text (nosso número), to name it when refused
};

struct ResultadoExclusao {
    qint64 excluidos = 0;
    QStringList recusados; // row texts of the titles left alone
};

// One transaction; fx::Erro on a database failure (nothing deleted then).
ResultadoExclusao excluirTitulos(Conexao &conexao, const QList<TituloListado> &titulos);

} // namespace fx::titles::exclusao
