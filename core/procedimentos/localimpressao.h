#pragma once

// The print places of a boleto's messages: the front, the back and the
// beneficiary's part. The message models, the message screens and pickers
// name the beneficiary's place "B"; the title's own message rows and the
// files name it "C". TBLOCAL_IMPRESSAO holds the line sizes under both
// letters. Every translation between the two spellings goes through
// LocalImpressaoPara, so the two can never drift apart.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace fx {

class Conexao;

struct LocalImpressao {
    QString letra;  // as the models spell it: "F", "V" or "B"
    QString item;   // the drop-down item of the message screens: "F - FRENTE"
    QString tabela; // the model table: TBMENS_FRENTE, TBMENS_VERSO, TBMENS_CEDENTE
    QString nome;   // the name the message list shows: "FRENTE", "VERSO", "BENEFICIÁRIO"
};

// The three places in the order the screens list them.
const QList<LocalImpressao> &locaisImpressao();

// The place of a model letter ("F", "V", "B", any case; the title's "C" is
// the beneficiary's place too); nullptr for any other letter.
const LocalImpressao *localImpressao(QStringView letra);

// The letter of a drop-down item or list cell: its first character,
// upper-cased ("" for an empty text).
QString letraLocal(QStringView texto);

// Which spelling of the beneficiary's place a letter is wanted in.
enum class GrafiaLocal {
    Modelo, // models, message screens and pickers: "B"
    Titulo, // the title's message rows and the files: "C"
};

// The letter of a place in the wanted spelling. "B" and "C" become each
// other; "F", "V" and anything else come back upper-cased.
QString LocalImpressaoPara(GrafiaLocal grafia, QStringView letra);

// The line size of a print place: characters per printed line and the most
// lines a message of the place may have.
struct LimitesLocal {
    int tamanhoLinha = 0;
    int maximoLinhas = 0;
};

// Reads TBLOCAL_IMPRESSAO for the letter exactly as given (compared
// upper-cased); nothing when the table has no row for it.
std::optional<LimitesLocal> lerLimitesLocal(Conexao &conexao, const QString &letra);

} // namespace fx
