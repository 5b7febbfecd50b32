// The one line reader of the bank's 400-column files: which bytes end a
// line (CR LF, a lone CR; never an LF alone, unless the reader asks that it
// does), a byte-order mark passed over where the reader asks it, a last line
// without its end,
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

// A reader that asks for it passes over a byte-order mark of UTF-8 at the
// very start of the file, and only there: a mark cut short, or one after the
// first line, stays bytes of its line; asked after a line was read, nothing
// is passed over. A reader that does not ask keeps the mark in its first
// line.
TEST_F(LinhasDoArquivo, MarcaDeOrdemNoComecoDoArquivo)
{
    const QByteArray marca = "\xEF\xBB\xBF";
    const struct {
        const char *caso;
        QByteArray bytes;
        bankfiles::FimDeLinha fim;
        bool depoisDaPrimeira; // asked after the first line was read
        bool pulou;
        QList<QByteArray> linhas;
    } casos[] = {
        {"com CR LF", marca + "AB\r\nCD\r\n", bankfiles::FimDeLinha::Cr, false, true, {"AB", "CD"}},
        {"com LF", marca + "AB\nCD\n", bankfiles::FimDeLinha::CrOuLf, false, true, {"AB", "CD"}},
        {"seguida de uma linha vazia", marca + "\r\nAB", bankfiles::FimDeLinha::Cr, false, true, {"", "AB"}},
        {"sozinha no arquivo", marca, bankfiles::FimDeLinha::Cr, false, true, {}},
        {"sem marca", "AB\r\n", bankfiles::FimDeLinha::Cr, false, false, {"AB"}},
        {"arquivo vazio", QByteArray(), bankfiles::FimDeLinha::Cr, false, false, {}},
        {"marca incompleta",
         "\xEF\xBB"
         "AB\r\n",
         bankfiles::FimDeLinha::Cr,
         false,
         false,
         {"\xEF\xBB"
          "AB"}},
        {"marca depois de um espaço", " " + marca + "AB", bankfiles::FimDeLinha::Cr, false, false, {" " + marca + "AB"}},
        {"marca na segunda linha", "AB\r\n" + marca + "CD", bankfiles::FimDeLinha::Cr, true, false, {"AB", marca + "CD"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        LinhasArquivo400 arquivo(gravar(c.bytes), qint64(1) << 30, c.fim);
        QList<QByteArray> lidas;
        QByteArrayView linha;
        qsizetype tamanho = 0;
        if (c.depoisDaPrimeira && arquivo.lerLinha(linha, 400, tamanho))
            lidas << linha.toByteArray();
        EXPECT_EQ(arquivo.pularMarcaDeOrdem(), c.pulou);
        EXPECT_FALSE(arquivo.pularMarcaDeOrdem()) << "só uma vez, antes da primeira linha";
        while (arquivo.lerLinha(linha, 400, tamanho))
            lidas << linha.toByteArray();
        EXPECT_EQ(lidas, c.linhas);
    }
    // Not asked: the mark is bytes of the first line.
    EXPECT_EQ(ler(gravar(marca + "AB\r\n"), 400), inteiras({marca + "AB"}));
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
