// The one reader of a record's columns: a line kept as a record, read as
// text (remittance readers) or as bytes (the return file's reader), gives
// the same record and the same fields of every layout; a short record reads
// shorter fields, never past its end; the dates of a field as shown and
// sorted.

#include "bankfiles/layout_remessa.h"
#include "bankfiles/layout_retorno.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <gtest/gtest.h>

namespace fx::teste::layouts {
namespace {

using bankfiles::Campo400;
using bankfiles::Layout400;
using bankfiles::TipoCampo;

// A line of `n` characters where each column holds a character of its own
// (a field read one column off shows another text).
QByteArray linhaDe(qsizetype n)
{
    static const QByteArray simbolos = QByteArrayLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QByteArray l(n, ' ');
    for (qsizetype i = 0; i < n; ++i)
        l[i] = simbolos.at((i * 7 + i / simbolos.size()) % simbolos.size());
    return l;
}

TEST(LeituraDeColunas, TextoEBytesDaoOMesmoRegistroEOsMesmosCampos)
{
    QList<Layout400> layouts;
    for (const Layout400 &l : bankfiles::remessa::LayoutsRemessa)
        layouts << l;
    for (const Layout400 &l : bankfiles::retorno::LayoutsRetorno)
        layouts << l;

    for (const qsizetype tamanho : {0, 1, 108, 399, 400, 401, 500}) {
        SCOPED_TRACE(tamanho);
        const QByteArray linha = linhaDe(tamanho);
        const QString texto = bankfiles::copiarLinha(QString::fromLatin1(linha));
        std::array<char, bankfiles::TamanhoRegistro> bytes;
        bytes.fill('#');
        bankfiles::copiarLinha(linha, bytes);
        const QByteArrayView registro(bytes.data(), bytes.size());

        // The line's first 400 characters, blanks after a shorter one.
        const qsizetype copiados = std::min<qsizetype>(tamanho, 400);
        ASSERT_EQ(texto.size(), 400);
        EXPECT_EQ(texto, QString::fromLatin1(linha.left(copiados)) + QString(400 - copiados, u' '));
        EXPECT_EQ(QString::fromLatin1(registro), texto);

        for (const Layout400 &layout : std::as_const(layouts))
            for (const Campo400 &c : layout.campos) {
                const QString campo = bankfiles::campo(texto, c);
                EXPECT_EQ(campo.size(), c.largura) << layout.nome << " " << c.nome;
                EXPECT_EQ(campo, texto.mid(c.coluna - 1, c.largura)) << layout.nome << " " << c.nome;
                EXPECT_EQ(QString::fromLatin1(bankfiles::campo(registro, c)), campo) << layout.nome << " " << c.nome;
            }
    }

    // Fields one after the other read as one.
    namespace D = bankfiles::remessa::detalhe;
    const QString texto = bankfiles::copiarLinha(QString::fromLatin1(linhaDe(400)));
    EXPECT_EQ(bankfiles::campos(texto, D::DataInstrucao, D::FimInstrucao), bankfiles::campo(texto, D::DataInstrucao)
                                                                               + bankfiles::campo(texto, D::ValorMulta)
                                                                               + bankfiles::campo(texto, D::FimInstrucao));
    EXPECT_EQ(bankfiles::campos(texto, D::TipoJuros, D::TipoJuros), bankfiles::campo(texto, D::TipoJuros));
}

TEST(LeituraDeColunas, UmRegistroCurtoDaCamposMaisCurtosSemPassarDoFim)
{
    struct Caso {
        const char *registro;
        int coluna;
        int largura;
        const char *esperado;
    };
    const Caso casos[]{
        {"12345", 1, 5, "12345"}, {"12345", 4, 5, "45"}, {"12345", 5, 1, "5"},
        {"12345", 6, 3, ""},      {"12345", 99, 2, ""},  {"", 1, 1, ""},
    };
    for (const Caso &c : casos) {
        const Campo400 campo{"campo", c.coluna, c.largura, TipoCampo::Texto};
        SCOPED_TRACE(testing::Message() << c.registro << " " << c.coluna << "+" << c.largura);
        EXPECT_EQ(bankfiles::campo(QString::fromLatin1(c.registro), campo), QString::fromLatin1(c.esperado));
        EXPECT_EQ(bankfiles::campo(QByteArrayView(c.registro), campo), QByteArrayView(c.esperado));
    }
}

TEST(LeituraDeColunas, DataDeUmCampoMostradaEOrdenada)
{
    struct Caso {
        const char16_t *ddmmaa;
        const char16_t *mostrada;
        const char16_t *ordenada;
    };
    // The six characters as they stand, whatever they hold.
    const Caso casos[]{
        {u"150327", u"15/03/2027", u"20270315"},
        {u"010100", u"01/01/2000", u"20000101"},
        {u"  0  1", u"  /0 /20 1", u"20 10   "},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(bankfiles::dataMostrada(c.ddmmaa), QString::fromUtf16(c.mostrada));
        EXPECT_EQ(bankfiles::dataOrdenada(c.ddmmaa), QString::fromUtf16(c.ordenada));
    }
}

} // namespace
} // namespace fx::teste::layouts
