#pragma once

// The defaults for new titles kept in the title model file modelo.fxt (in
// the data folder), read into one record. The defaults editor writes the
// file; the entry screen fills itself from this record, selecting options,
// list rows and instruction boxes so that their own handlers run.
//
// Keys are found without regard to case (the editor writes "Aceite" and
// "documento", the entry screen asks for "aceite" and "Documento"); a
// missing file, section or key reads as the empty text. The file is
// Windows-1252, read through the core's INI reader.
//
//   if (titles::modeloExiste()) {
//       const titles::DadosPadrao p = titles::lerDadosPadrao();
//       ... p.tipoCobranca, p.bloqueto.numero(), p.mensagemFrente ...
//   }

#include "core/arquivos/modelo.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace fx::titles {

// The keys of the file, as the writer spells them; readers find them
// without regard to case.
namespace chave {
inline const QString DataEmissao = QStringLiteral("dataemissao");
inline const QString ValorTitulo = QStringLiteral("valortitulo");
inline const QString TipoVencimento = QStringLiteral("tipovencimento");
inline const QString DataVencimento = QStringLiteral("datavencimento");
inline const QString Aceite = QStringLiteral("Aceite");
inline const QString TipoCobranca = QStringLiteral("Tipo_Cobranca");
inline const QString TipoImpressao = QStringLiteral("Tipo_impressao");
inline const QString Instrucoes = QStringLiteral("instrucoes");
inline const QString MensagemFrente = QStringLiteral("msgfrente");
inline const QString MensagemVerso = QStringLiteral("msgverso");
inline const QString MensagemCedente = QStringLiteral("msgcedente");
inline const QString Bloqueto = QStringLiteral("Bloqueto");
inline const QString Carteira = QStringLiteral("Carteira");
inline const QString Documento = QStringLiteral("documento");
// "instrucao<n>_data", "_prazo", "_percentual", "_valor".
QString instrucao(int n, const char *fim);
} // namespace chave

// True when modelo.fxt exists in the data folder and can be read. A file
// that is there and cannot be read (a link, a FIFO or a device in its place,
// one past the bound of the program's files, one without permission) is no
// model either: false, and `recusa`, when given, gets the reason in
// Portuguese, naming the file, for the screen to tell (empty when the file
// was read or is missing; a folder in its place counts as missing).
bool modeloExiste(QString *recusa = nullptr);

// "Bloqueto", "Carteira" and "Documento" hold the 1-based row of the list
// as the defaults editor built it, not a code.
struct LinhaModelo {
    QString texto; // as stored (trimmed by the reader)

    bool vazia() const { return texto.trimmed().isEmpty(); }
    // The row number; nothing when the value is blank or not a whole number.
    std::optional<int> numero() const;
    // The value is there but is no number: applying it to a list that has
    // rows is the failure the screen reports with mensagemErroModelo().
    bool invalida() const { return !vazia() && !numero(); }
};

// The stored values of one instruction: "instrucao<n>_data", "_prazo",
// "_percentual" and "_valor", each as stored.
struct InstrucaoPadrao {
    QString data;
    QString prazo;
    QString percentual;
    QString valor;

    // At least one of the four is not blank: the screen ticks the
    // instruction (with the fields it has), even when only a value its frame
    // does not show is filled.
    bool preenchida() const;
};

struct DadosPadrao {
    // "C" when "Tipo_Cobranca" is C (any case, blanks around); "D" for every
    // other value, a missing line included.
    QString tipoCobranca;
    // "tipo_impressao": "B" the bank, "C" the beneficiary, "" neither.
    QString tipoImpressao;

    LinhaModelo bloqueto;
    LinhaModelo carteira;
    LinhaModelo documento;

    // As stored; "" when blank.
    QString dataEmissao;    // "dataemissao", as the masked field shows it
    QString valorTitulo;    // "valortitulo", the editor's text, unformatted
    QString tipoVencimento; // "tipovencimento": "Data", "À Vista", "Apresentação" in any case
    QString dataVencimento; // "datavencimento"
    QString aceite;         // "aceite"

    // The three messages, each "¨¨¨" turned back into a line break (CR LF).
    QString mensagemFrente;  // "msgFrente"
    QString mensagemVerso;   // "msgVerso"
    QString mensagemCedente; // "msgCedente"

    // The 18 instructions; [0] is instruction 01.
    std::array<InstrucaoPadrao, 18> instrucoes;

    const InstrucaoPadrao &instrucao(int codigo) const { return instrucoes.at(size_t(codigo - 1)); }
};

// Reads every key of the model file, from one read of it: a missing file
// gives every value empty (and so the Desconto modality); one that is there
// and cannot be read raises fx::Erro naming it (BprLeDadosPadrao).
DadosPadrao lerDadosPadrao();
// The same from a model already read, for a screen that reads other keys of
// it too.
DadosPadrao lerDadosPadrao(const ModeloLido &modelo);

// The instructions the entry screen restores from the model for a modality,
// in order: Cobrança 01, 02, 04, 08, 09, 10, 12, 13, 14, 15, 16, 17;
// Desconto 01, 02, 04, 18. The others' keys are read and never applied.
const QList<int> &instrucoesDoModelo(const QString &tipoCobranca);

// Whether the model file keeps instruction `codigo`: 01, 02, 04, 08, 09, 10,
// 12 to 18 (17 as a mark alone). The others have no lines there.
bool instrucaoGuardadaNoModelo(int codigo);

// The caption of an instruction box laid out from the model: "Abatimento",
// "Desconto", "Juros", "Multa", "Baixa", "Protesto", "Taxa Desconto"; empty
// for 05, 06, 07 and 11, whose caption stays as it is.
QString legendaInstrucaoModelo(int codigo);

// --- writing -------------------------------------------------------------------
// What the defaults editor keeps, as its "Aplicar" hands it over: a text is
// empty when its box is unticked.
struct ModeloParaGravar {
    QString dataEmissao;
    QString valorTitulo;
    QString tipoVencimento;
    QString dataVencimento;
    QString aceite;
    QString tipoCobranca;    // "C", "D"; "" writes no line
    QString tipoImpressao;   // "B", "C"; "" writes no line
    bool instrucoes = false; // any of the 18 boxes ticked, kept or not
    // The messages with their line breaks (CR LF); each written with "¨¨¨".
    QString mensagemFrente;
    QString mensagemVerso;
    QString mensagemCedente;
    // The ticked instructions' values, as the frames hold them; nothing for
    // an unticked one. [0] is instruction 01.
    std::array<std::optional<InstrucaoPadrao>, 18> instrucao;
    // The chosen rows' positions (from 1) in the editor's lists.
    std::optional<int> bloqueto;
    std::optional<int> carteira;
    std::optional<int> documento;
};

// The lines of the file, in their fixed order: the section, the five texts,
// the modality and printing party, "instrucoes", the three messages, four
// lines for each of the instructions 1, 2, 4, 8, 9, 10, 12, 13, 14, 15, 16
// (then "instrucao17_data", "S" when ticked) and 18, and the three rows. A
// row not chosen is "Bloqueto=" under Desconto and no line otherwise.
QStringList linhasModelo(const ModeloParaGravar &m);
// Writes the file whole (Windows-1252, CR LF): the old one is replaced only
// once the new one is complete. Raises fx::Erro (a character the code page
// cannot hold, a folder that cannot be written).
void gravarModelo(const ModeloParaGravar &m);
// Deletes the file; no file is no error. Raises fx::Erro when it stays.
void apagarModelo();

// The warning of a model that could not be read (modeloExiste's reason,
// then what the entry goes on without).
QString mensagemModeloIlegivel(const QString &recusa);
// The message of a model that could not be applied: the failure's text, a
// line break and "Verifique os parâmetros do arquivo modelo.fxt".
inline const QString MensagemVerifiqueModelo = QStringLiteral("Verifique os parâmetros do arquivo modelo.fxt");
QString mensagemErroModelo(const QString &descricao);
// The failure's text for a row number that is not a number.
QString descricaoLinhaInvalida(const QString &chave, const LinhaModelo &linha);

} // namespace fx::titles
