// The one line reader of the bank's 400-column files: which bytes end a
// line (CR LF, a lone CR; never an LF alone, unless the reader asks that it
// does), a byte-order mark passed over and a file in UTF-16 read as its text
// where the reader asks it, a last line without its end,
// a NUL, lines that cross the reader's blocks with their end split between
// two of them, the part of a line kept against its whole length, and the
// file's byte bound.

#include "bankfiles/linhas.h"

#include "core/erro.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fx::teste::linhas {
namespace {

using bankfiles::LinhasArquivo400;

constexpr qsizetype Bloco = LinhasArquivo400::Bloco;

// A line of `n` bytes that differ from column to column, without CR or LF.
QByteArray texto(qsizetype n, char base = 'a')
{
    QByteArray l(n, ' ');
    for (qsizetype i = 0; i < n; ++i)
        l[i] = char(base + i % 26);
    return l;
}

struct Lida {
    QByteArray guardada;
    qsizetype tamanho;
    bool operator==(const Lida &) const = default;
};

void PrintTo(const Lida &l, std::ostream *os)
{
    *os << '"' << l.guardada.left(40).toPercentEncoding().toStdString() << (l.guardada.size() > 40 ? "..." : "") << "\" ("
        << l.guardada.size() << " guardados de " << l.tamanho << ')';
}

class LinhasDoArquivo : public ::testing::Test {
protected:
    QString gravar(const QByteArray &bytes)
    {
        const QString caminho = m_pasta.filePath(QStringLiteral("arquivo%1.txt").arg(++m_n));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
        return caminho;
    }

    static QList<Lida> ler(const QString &caminho, qsizetype guardar, qint64 limite = qint64(1) << 30,
                           bankfiles::FimDeLinha fim = bankfiles::FimDeLinha::Cr)
    {
        LinhasArquivo400 arquivo(caminho, limite, fim);
        QList<Lida> r;
        QByteArrayView linha;
        qsizetype tamanho = -1;
        while (arquivo.lerLinha(linha, guardar, tamanho))
            r.append({linha.toByteArray(), tamanho});
        return r;
    }

    QTemporaryDir m_pasta;
    int m_n = 0;
};

// Each line as it is kept whole.
QList<Lida> inteiras(const QList<QByteArray> &linhas)
{
    QList<Lida> r;
    for (const QByteArray &l : linhas)
        r.append({l, l.size()});
    return r;
}

TEST_F(LinhasDoArquivo, FinsDeLinha)
{
    const struct {
        const char *caso;
        QByteArray bytes;
        QList<QByteArray> linhas;
    } casos[] = {
        {"CR LF", "AB\r\nCD\r\n", {"AB", "CD"}},
        {"CR sozinho", "AB\rCD\r", {"AB", "CD"}},
        {"CR e CR LF misturados", "AB\rCD\r\nEF\r", {"AB", "CD", "EF"}},
        {"última linha sem fim", "AB\r\nCD", {"AB", "CD"}},
        {"o fim da última linha não faz uma linha vazia depois dela", "AB\r\n", {"AB"}},
        {"linhas vazias", "\r\n\r\r\n", {"", "", ""}},
        {"um LF sozinho é parte da linha", "AB\nCD\r\nEF\n", {"AB\nCD", "EF\n"}},
        {"só LF: uma linha só", "AB\nCD\nEF\n", {"AB\nCD\nEF\n"}},
        {"um LF antes do CR é parte da linha", "AB\n\r\nCD", {"AB\n", "CD"}},
        {"só o primeiro LF depois do CR é parte do fim", "AB\r\n\nCD", {"AB", "\nCD"}},
        {"NUL é parte da linha", QByteArray("A\0B\r\n\0\r\n", 8), {QByteArray("A\0B", 3), QByteArray(1, '\0')}},
        {"arquivo vazio", QByteArray(), {}},
        {"arquivo de um LF", "\n", {"\n"}},
        {"CR LF dividido entre dois blocos", texto(Bloco - 1) + "\r\nXY", {texto(Bloco - 1), "XY"}},
        {"CR no fim de um bloco sem LF depois", texto(Bloco - 1) + "\rXY", {texto(Bloco - 1), "XY"}},
        {"CR no fim de um bloco e CR no começo do outro", texto(Bloco - 1) + "\r\rXY", {texto(Bloco - 1), "", "XY"}},
        {"LF no começo de um bloco sem CR antes", texto(Bloco) + "\nXY\r\n", {texto(Bloco) + "\nXY"}},
        {"linha que atravessa três blocos", "AB\r\n" + texto(2 * Bloco + 10) + "\r\nCD", {"AB", texto(2 * Bloco + 10), "CD"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ler(gravar(c.bytes), 3 * Bloco), inteiras(c.linhas));
    }
}

// A reader that asks for it also ends a line at an LF alone; CR LF is still
// one end, wherever the blocks divide it.
TEST_F(LinhasDoArquivo, FinsDeLinhaComLfSozinho)
{
    const struct {
        const char *caso;
        QByteArray bytes;
        QList<QByteArray> linhas;
    } casos[] = {
        {"só LF", "AB\nCD\nEF\n", {"AB", "CD", "EF"}},
        {"CR LF é um fim só", "AB\r\nCD\r\n", {"AB", "CD"}},
        {"CR, LF e CR LF misturados", "AB\rCD\nEF\r\nGH", {"AB", "CD", "EF", "GH"}},
        {"LF antes do CR: dois fins", "AB\n\rCD", {"AB", "", "CD"}},
        {"linhas vazias", "\n\r\n\n", {"", "", ""}},
        {"LF no começo de um bloco sem CR antes", texto(Bloco) + "\nXY\n", {texto(Bloco), "XY"}},
        {"CR LF dividido entre dois blocos", texto(Bloco - 1) + "\r\nXY", {texto(Bloco - 1), "XY"}},
        {"LF no fim de um bloco", texto(Bloco - 1) + "\nXY", {texto(Bloco - 1), "XY"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ler(gravar(c.bytes), 3 * Bloco, qint64(1) << 30, bankfiles::FimDeLinha::CrOuLf), inteiras(c.linhas));
    }
}

// A reader that asks for it knows the file's text by its first bytes, and
// only there: a byte-order mark of UTF-8 is passed over (a mark cut short,
// or one after the first line, stays bytes of its line); a file saved as
// UTF-16, the low or the high byte first, with its mark or known by its NUL
// bytes without one, is read as its text in Windows-1252, whatever its line
// ends. Asked after a line was read, nothing is passed over. A reader that
// does not ask keeps the mark, and the NUL bytes, in its lines.
TEST_F(LinhasDoArquivo, AFormaDoTextoPeloComecoDoArquivo)
{
    using bankfiles::FimDeLinha;
    using bankfiles::FormaDoTexto;
    const QByteArray marca = "\xEF\xBB\xBF";
    // The text in UTF-16, the low byte first or not, with its mark or not.
    const auto utf16 = [](const QString &texto, bool baixoPrimeiro, bool comMarca) {
        QByteArray r;
        const auto unidade = [&r, baixoPrimeiro](char16_t u) {
            const char baixo = char(u & 0xFF);
            const char alto = char(u >> 8);
            r.append(baixoPrimeiro ? baixo : alto).append(baixoPrimeiro ? alto : baixo);
        };
        if (comMarca)
            unidade(0xFEFF);
        for (const QChar c : texto)
            unidade(c.unicode());
        return r;
    };
    const QString texto = QStringLiteral("01REMESSA AÇÃO\r\n1 é € Ā \U0001F600 x\r\n9");
    // Each character in the code page's byte, or one "?".
    const QList<QByteArray> lido{"01REMESSA A\xC7\xC3O", "1 \xE9 \x80 ? ? x", "9"};
    const QString comLF = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString comCR = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    // A pair of units whose halves two readings of the file divide, and a
    // line that two readings divide.
    const QString longa = QString(LinhasArquivo400::Bloco / 2 - 2, u'x');
    const QString dividida = longa + QStringLiteral("\U0001F600y\r\nAB");
    const struct {
        const char *caso;
        QByteArray bytes;
        FimDeLinha fim;
        bool depoisDaPrimeira; // asked after the first line was read
        FormaDoTexto forma;
        QList<QByteArray> linhas;
    } casos[] = {
        {"UTF-8 com CR LF", marca + "AB\r\nCD\r\n", FimDeLinha::Cr, false, FormaDoTexto::Utf8ComMarca, {"AB", "CD"}},
        {"UTF-8 com LF", marca + "AB\nCD\n", FimDeLinha::CrOuLf, false, FormaDoTexto::Utf8ComMarca, {"AB", "CD"}},
        {"marca de UTF-8 seguida de uma linha vazia",
         marca + "\r\nAB",
         FimDeLinha::Cr,
         false,
         FormaDoTexto::Utf8ComMarca,
         {"", "AB"}},
        {"marca de UTF-8 sozinha no arquivo", marca, FimDeLinha::Cr, false, FormaDoTexto::Utf8ComMarca, {}},
        {"sem marca", "AB\r\n", FimDeLinha::Cr, false, FormaDoTexto::Bytes, {"AB"}},
        {"arquivo vazio", QByteArray(), FimDeLinha::Cr, false, FormaDoTexto::Bytes, {}},
        {"marca de UTF-8 incompleta",
         "\xEF\xBB"
         "AB\r\n",
         FimDeLinha::Cr,
         false,
         FormaDoTexto::Bytes,
         {"\xEF\xBB"
          "AB"}},
        {"marca de UTF-8 depois de um espaço",
         " " + marca + "AB",
         FimDeLinha::Cr,
         false,
         FormaDoTexto::Bytes,
         {" " + marca + "AB"}},
        {"marca de UTF-8 na segunda linha",
         "AB\r\n" + marca + "CD",
         FimDeLinha::Cr,
         true,
         FormaDoTexto::Bytes,
         {"AB", marca + "CD"}},
        {"UTF-16 LE com marca", utf16(texto, true, true), FimDeLinha::CrOuLf, false, FormaDoTexto::Utf16LE, lido},
        {"UTF-16 BE com marca", utf16(texto, false, true), FimDeLinha::CrOuLf, false, FormaDoTexto::Utf16BE, lido},
        {"UTF-16 LE sem marca", utf16(texto, true, false), FimDeLinha::CrOuLf, false, FormaDoTexto::Utf16LE, lido},
        {"UTF-16 BE sem marca", utf16(texto, false, false), FimDeLinha::CrOuLf, false, FormaDoTexto::Utf16BE, lido},
        {"UTF-16 LE com LF", utf16(comLF, true, true), FimDeLinha::CrOuLf, false, FormaDoTexto::Utf16LE, lido},
        {"UTF-16 BE sem marca com CR", utf16(comCR, false, false), FimDeLinha::CrOuLf, false, FormaDoTexto::Utf16BE, lido},
        {"UTF-16 LE sem marca, começando por uma linha vazia",
         utf16(QStringLiteral("\r\nAB"), true, false),
         FimDeLinha::Cr,
         false,
         FormaDoTexto::Utf16LE,
         {"", "AB"}},
        {"UTF-16 com um último byte sem par",
         utf16(QStringLiteral("AB\r\nCD"), true, true) + "E",
         FimDeLinha::Cr,
         false,
         FormaDoTexto::Utf16LE,
         {"AB", "CD"}},
        {"UTF-16 com um par e uma linha divididos entre duas leituras",
         utf16(dividida, true, true),
         FimDeLinha::Cr,
         false,
         FormaDoTexto::Utf16LE,
         {longa.toLatin1() + "?y", "AB"}},
        {"marca de UTF-16 na segunda linha",
         "AB\r\n" + utf16(QStringLiteral("CD"), true, true),
         FimDeLinha::Cr,
         true,
         FormaDoTexto::Bytes,
         {"AB", utf16(QStringLiteral("CD"), true, true)}},
        {"só NULs", QByteArray(8, '\0'), FimDeLinha::Cr, false, FormaDoTexto::Bytes, {QByteArray(8, '\0')}},
        {"um NUL no meio do texto",
         QByteArray("AB\0CD\r\n", 7),
         FimDeLinha::Cr,
         false,
         FormaDoTexto::Bytes,
         {QByteArray("AB\0CD", 5)}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LinhasArquivo400 arquivo(gravar(c.bytes), qint64(1) << 30, c.fim);
        QList<QByteArray> lidas;
        QByteArrayView linha;
        qsizetype tamanho = 0;
        if (c.depoisDaPrimeira && arquivo.lerLinha(linha, 3 * LinhasArquivo400::Bloco, tamanho))
            lidas << linha.toByteArray();
        EXPECT_EQ(arquivo.reconhecerTexto(), c.forma);
        EXPECT_EQ(arquivo.reconhecerTexto(), c.forma) << "lido uma vez só, antes da primeira linha";
        while (arquivo.lerLinha(linha, 3 * LinhasArquivo400::Bloco, tamanho)) {
            lidas << linha.toByteArray();
            EXPECT_EQ(tamanho, linha.size());
        }
        EXPECT_EQ(lidas, c.linhas);
    }
    // Not asked: the mark, and the NUL bytes, are bytes of the first line.
    EXPECT_EQ(ler(gravar(marca + "AB\r\n"), 400), inteiras({marca + "AB"}));
    EXPECT_EQ(ler(gravar(utf16(QStringLiteral("AB"), true, false)), 400), inteiras({QByteArray("A\0B\0", 4)}));
}

// Of a line no more than the caller asks is kept, wherever the line lies;
// its whole length is told all the same.
TEST_F(LinhasDoArquivo, LinhaLongaGuardaSoOPedidoEContaTudo)
{
    const QByteArray longa = texto(450, 'A');
    const QByteArray enorme = texto(Bloco + 123, 'a');
    const QString caminho = gravar("CURTA\r\n" + longa + "\r\n" + enorme + "\r\n" + longa);
    const struct {
        qsizetype guardar;
        QList<Lida> linhas;
    } casos[] = {
        {400, {{"CURTA", 5}, {longa.left(400), 450}, {enorme.left(400), Bloco + 123}, {longa.left(400), 450}}},
        {501, {{"CURTA", 5}, {longa, 450}, {enorme.left(501), Bloco + 123}, {longa, 450}}},
        {3, {{"CUR", 5}, {longa.left(3), 450}, {enorme.left(3), Bloco + 123}, {longa.left(3), 450}}},
        {0, {{"", 5}, {"", 450}, {"", Bloco + 123}, {"", 450}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardar);
        EXPECT_EQ(ler(caminho, c.guardar), c.linhas);
    }

    // Five megabytes without a line end: one line, read through in blocks.
    const qsizetype grande = 5 * 1024 * 1024;
    EXPECT_EQ(ler(gravar(QByteArray(grande, '\0')), 400), (QList<Lida>{{QByteArray(400, '\0'), grande}}));
}

// The bound of the file's bytes: a file at it is read, one a byte past it
// is refused when opened, naming the file and the bound.
TEST_F(LinhasDoArquivo, LimiteDeBytesDoArquivo)
{
    const QByteArray bytes = "AB\r\nCD\r\n";
    const QString caminho = gravar(bytes);
    EXPECT_EQ(ler(caminho, 400, bytes.size()), inteiras({"AB", "CD"}));
    try {
        (void)ler(caminho, 400, bytes.size() - 1);
        ADD_FAILURE() << "um arquivo além do limite foi lido";
    } catch (const Erro &e) {
        EXPECT_EQ(e.descricao(), QStringLiteral("Não foi possível abrir o arquivo %1.\n\nO arquivo é grande demais: tem 8 "
                                                "bytes, e o limite é de 7 bytes.")
                                     .arg(caminho));
    }
    EXPECT_THROW(ler(m_pasta.filePath(QStringLiteral("nao-existe.txt")), 400), Erro);
}

} // namespace
} // namespace fx::teste::linhas
