#pragma once

// The lines of a 400-column file that comes from outside: a return file of
// the bank, or a remittance file read back (for printing its boletos, for
// new titles). Every reader of these files takes its lines from here.
//
// One line-end rule for them all, the rule of a text file read line by line
// on the workstations these files are made on: a line ends at a CR, and an
// LF right after that CR belongs to the line end (CR LF, the end the writer
// puts, and a lone CR both end a line). An LF alone does not end a line: it
// is a byte of the line, so a file with LF-only ends reads as one long line,
// which every reader refuses by its header's length. The last line may go
// without an end, and a file's last line end makes no empty line after it.
// Any other byte, a NUL included, is a byte of its line: what a reader
// accepts in a record is that reader's rule. A reader that looks for what a
// file carries whatever an editor did to it (the check before a remittance
// file is replaced) asks that an LF alone end a line as well
// (FimDeLinha::CrOuLf): CR LF is still one end, and that the file's text be
// known by its first bytes (reconhecerTexto): a byte-order mark of UTF-8
// passed over, and a file saved as UTF-16 read as its text.
//
// The file is opened by the opener of outside files with the bound the
// reader gives (a file larger than it is refused before a line is read), and
// read a block at a time: of a line no more than the caller asks is kept, so
// a file without line ends never fills the memory, and its whole length is
// told all the same. A line that lies inside a block is handed out as a view
// of the block, without a copy.
//
//   LinhasArquivo400 arquivo(caminho, LimiteBytes);
//   QByteArrayView linha;
//   qsizetype tamanho = 0;
//   while (arquivo.lerLinha(linha, TamanhoRegistro, tamanho)) ...

#include "core/arquivos/arquivoexterno.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace fx::bankfiles {

// What ends a line.
enum class FimDeLinha {
    Cr,    // a CR (CR LF one end); an LF alone is a byte of its line
    CrOuLf // a CR or an LF alone (CR LF one end)
};

// How a file's bytes hold its text, as its first bytes tell.
enum class FormaDoTexto {
    Bytes,        // one byte a character (Windows-1252, as the program writes)
    Utf8ComMarca, // the same after a byte-order mark of UTF-8 (EF BB BF)
    Utf16LE,      // UTF-16, the low byte first, with its mark (FF FE) or without
    Utf16BE,      // UTF-16, the high byte first, with its mark (FE FF) or without
};

class LinhasArquivo400 {
public:
    // The bytes read from the file at a time.
    static constexpr qsizetype Bloco = qsizetype(1) << 16;

    // Opens the file at `caminho` (through a link only when `atalho` says
    // so); `limiteBytes` is the most it may hold. Raises the opener's
    // fx::Erro when the file cannot be read.
    LinhasArquivo400(const QString &caminho, qint64 limiteBytes, FimDeLinha fim = FimDeLinha::Cr,
                     arquivos::Atalho atalho = arquivos::Atalho::Seguir);

    // The file's size in bytes when it was opened.
    qint64 tamanhoArquivo() const { return m_arquivo.tamanho(); }
    // The open file, for a reader that also reads it at given positions
    // (ArquivoExterno::lerEm moves no line).
    arquivos::ArquivoExterno &arquivo() { return m_arquivo; }

    // How the file holds its text, known by its first bytes (no more than
    // one block is read), before the first line only; a reader that looks
    // for what a file carries whatever an editor did to it asks this, and
    // every other reader reads the file's bytes as they are (a mark, or a
    // NUL, is then bytes of its line, and the line is refused). A
    // byte-order mark an editor put before the first line when it saved the
    // file is passed over: UTF-8's (EF BB BF), UTF-16's (FF FE, the low byte
    // first; FE FF, the high byte first). A file saved as UTF-16 without the
    // mark is known by its NUL bytes: most of its first characters have a
    // NUL high byte and another low byte, as a text of the code page saved
    // so does, and no text of the code page holds a NUL. Such a file is read
    // as its text from here on: each line is handed in Windows-1252, a
    // character the code page lacks as one "?" (a pair of UTF-16 units one
    // character), its length counted in characters, and a last odd byte is
    // no character. Asked again, or after a line was read, it reads nothing
    // and tells the form already known (Bytes when none was asked).
    FormaDoTexto reconhecerTexto();

    // The next line without its end: its first `guardar` bytes (all of it
    // when shorter) in `linha`, which stays valid until the next call, and
    // its whole length in `tamanho`. False at the end of the file. Raises
    // the opener's fx::Erro when the reading fails or the file grows past
    // its bound.
    bool lerLinha(QByteArrayView &linha, qsizetype guardar, qsizetype &tamanho);

private:
    // True when there is a byte to read at m_pos.
    bool preencher();
    // The UTF-16 bytes `bruto` as the block's text; false when they made no
    // character yet.
    bool decodificar(QByteArrayView bruto);
    // The first byte of the `n` at `d` that ends a line; null when none does.
    const char *fimDaLinha(const char *d, qsizetype n) const;

    arquivos::ArquivoExterno m_arquivo;
    FimDeLinha m_fimDeLinha;
    QByteArray m_bloco;
    qsizetype m_pos = 0;
    qsizetype m_fim = 0;
    bool m_pularLF = false; // the last line ended at a CR: an LF right after it belongs to that end
    bool m_comecou = false; // a line, or the form of the text, was read
    QByteArray m_copia;     // the kept part of a line that spans two blocks
    FormaDoTexto m_forma = FormaDoTexto::Bytes;
    // A file in UTF-16: its bytes are read into m_bruto and decoded into
    // m_bloco.
    std::optional<QStringDecoder> m_decodificador;
    QByteArray m_bruto;
};

} // namespace fx::bankfiles
