#pragma once

// The bank and agency tables (TBBanco, TBAgencia) and their import from the
// bank's CADBAN file (cadban.txt). A beneficiary code is accepted only when
// its first four digits are an agency of the bank ("907") in TBAgencia.
//
// The file, Windows-1252 text with CR LF: only agency lines count, those
// beginning "BWLN10". Columns of an agency line, from 1:
//   7-9      bank code
//   10-13    agency code, 4 digits
//   28-57    agency name
//   58-95    municipality of the agency
//   113-     bank name
// Only the agencies of four banks are kept: the bank itself and the three
// correspondents of its collection. A last agency line without its CR LF is
// taken when it is whole: it holds a bank name, and not a shorter start of
// the name its bank has on the agency line before it.

#include "maintenance/cep_importacao.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace fx::maintenance {

inline const QStringList BancosImportados = {QStringLiteral("907"), QStringLiteral("237"), QStringLiteral("356"),
                                             QStringLiteral("033")};

struct LinhaAgencia {
    QString banco;
    QString agencia;
    QString nomeAgencia; // trimmed
    QString municipio;   // trimmed
    QString nomeBanco;   // trimmed; empty when the line ends before column 113
    friend bool operator==(const LinhaAgencia &, const LinhaAgencia &) = default;
};

// True for an agency line (it begins "BWLN10").
bool linhaAgencia(QStringView linha);
// The fields of an agency line, as the file has them.
LinhaAgencia lerLinhaAgencia(QStringView linha);

inline const QString DescricaoEsperaCadban = QStringLiteral("Importando a Tabela CADBAN, favor aguardar...");
inline const QString MensagemCadbanSemDados = QStringLiteral(
    "Nenhum registro foi importado para a tabela CADBAN. Verifique se o arquivo informado é o correto.");
inline const QString MensagemCadbanSemAgencias = QStringLiteral(
    "Nenhuma agência dos bancos atendidos foi encontrada no arquivo.");
inline const QString MensagemCadbanSucesso = QStringLiteral("Tabela CADBAN atualizada com sucesso");
inline const QString MensagemCadbanInclusao = QStringLiteral("Não foi possível atualizar a TBAgencia.");
// A failure of the import; its cause follows on the same line.
inline const QString MensagemCadbanFalha = QStringLiteral("Ocorreu erro no Projeto fxlegacy.\nMétodo: BprCarrega_Agencia - ");

Desfecho falhaCargaAgencia(const QString &causa);

// Replaces the rows of TBBanco and TBAgencia by the banks and agencies of
// the kept banks in the file, inside the caller's transaction (it neither
// commits nor rolls back). The file is read and checked whole first. The
// outcome fails (the caller rolls back, both tables keep their rows) when
// the file is refused, holds no agency line, holds none of a kept bank, an
// agency of a kept bank has no 4-digit code, or a statement fails.
Desfecho BprCarrega_Agencia(Conexao &conexao, const QString &caminho, Progresso &progresso);

// The import of "Atualização CADBAN" (executarImportacao), as the CEP's
// with its own file.
ComandoImportacao comandoImportacaoCadban();

} // namespace fx::maintenance
