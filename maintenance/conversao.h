#pragma once

// The conversion of the previous version's payers (the dBase table fxpayers,
// fields S_CPFCGC, S_NOMSAC, S_ENDSAC, S_CIDSAC, S_CODCEP and S_UFSAC) into
// TBSACADO, in one transaction. A payer that cannot be written (it already
// exists, or its data does not fit the register) is left out and gets a
// line in fxmain.log saying why; the others are committed.

#include "maintenance/cep_importacao.h"

#include <QString>

#include <functional>
#include <optional>

namespace fx::maintenance {

inline const QString TabelaSacadosDbase = QStringLiteral("fxpayers");

// The inscription of a payer of the old table: type "F" and 11 digits for
// an inscription of up to 11 digits, "J" and 14 digits for 12 to 14 (a
// numeric field counts the digits of its value, so a CNPJ beginning with 0
// stored as a number still gets its 14 digits). A character field may carry
// the mask's ".", "-", "/" and blanks. An empty field gives both empty.
struct InscricaoConvertida {
    QString inscricao;
    QString tipo;
    QString recusa; // why the value is no inscription (then the row is not written)
};
InscricaoConvertida converterInscricao(const QString &valor, bool numerico);

// Texts of the conversion.
inline const QString MensagemSacadosSemDados = QStringLiteral(
    "O arquivo fxpayers indicado para a conversão de sacados não contém dados. Verifique se é o arquivo correto.");
inline const QString MensagemSacadosSucesso = QStringLiteral("Dados dos Sacados importados com sucesso");
inline const QString PainelSacadosInicio = QStringLiteral("Importando Sacados, aguarde...");
inline const QString DescricaoEsperaSacados = QStringLiteral("Importando a Tabela de SACADOS, aguarde...");
inline const QString MotivoSacadoExistente = QStringLiteral("Sacado já existe no sistema");
// A failure that ends the conversion; its cause follows below.
inline const QString MensagemSacadosFalha = QStringLiteral("Erro ao converter os sacados da tabela fxpayers.");
// The box after a run in which `falhas` payers were left out.
QString mensagemSacadosComFalhas(qint64 falhas);
// The log line of a payer left out, before BprGravaLog adds the moment.
QString linhaLogSacado(const QString &motivo, const QString &inscricaoLida, const QString &nomeLido);

struct ConversaoSacados {
    // True when the conversion ran to its end (some payers may have been
    // left out), false when the table holds no row that is not deleted
    // (nothing is written) or the user gave up on the folder.
    bool convertido = false;
    // The boxes the screen shows afterwards, in order, each with OK: the
    // success, the count of the payers left out, a failure of the log.
    QList<plataforma::Caixa> mensagens;
};

// Whether to try opening the folder once more after it failed with `causa`
// (the screen asks with OK and Cancel). Never called while a transaction is
// open.
using TentarDeNovo = std::function<bool(const QString &causa)>;

// Converts the payers of the table fxpayers in `pasta`. Opens no box and
// leaves the wait window open (the screen shows the messages, then closes
// it). A failure it does not handle (the table is missing or is not a
// sound dBase table, the database fails as a whole) raises fx::Erro; its
// transaction is then rolled back and nothing was written.
//
// Opening the folder is tried again once if `tentarDeNovo` says so; a
// second failure raises. No answer (or false) returns convertido false.
ConversaoSacados BprConverteSacados(Conexao &conexao, const QString &pasta, Progresso &progresso,
                                    const TentarDeNovo &tentarDeNovo = {});

} // namespace fx::maintenance
