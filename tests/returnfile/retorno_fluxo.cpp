// The return file read as it streams in: lines that cross the reader's
// blocks at every place read as the same records, the value field read
// from its bytes as the list shows it, and a reading that fails half-way
// leaves no transaction open.

#include "tests/returnfile/retorno_apoio.h"

#include <algorithm>
#include <iterator>

namespace fx::teste::retorno400 {
namespace {

using fx::plataforma::Icone;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

class FluxoRetorno : public RetornoBase { };

// A file of more than two blocks of the reader, whose first line after the
// header is moved from 0 to 500 characters long: every other line's end
// (CR LF, a CR alone, a CR whose LF starts the next block) falls in turn on
// every place of a block's end. Each reading keeps the same records and
// lists the same titles.
TEST_F(FluxoRetorno, LinhasQueCruzamOsBlocosDeLeituraSaoLidasIguais)
{
    QStringList corpo;
    for (int i = 0; i < 400; ++i) {
        QString l(400, u' ');
        por(l, 1, QStringLiteral("2"));
        por(l, 2, QStringLiteral("LINHA %1").arg(i));
        por(l, 395, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        switch (i % 7) {
        case 1:
            l = QString(); // an empty line
            break;
        case 2:
            l.truncate(37); // a short one
            break;
        case 3:
            l += QString(80, u'x'); // longer than a record, kept to 400
            break;
        case 4: {
            Detalhe d;
            d.nosso = QStringLiteral("000123%1").arg(45 + i % 5) + QStringLiteral("00");
            l = detalhe(d, i + 3);
            break;
        }
        case 5:
            l.replace(200, 1, u'\n'); // a bare LF belongs to the line
            break;
        default:
            break;
        }
        corpo << l;
    }
    // Line ends: CR LF, with a CR alone after every eleventh line.
    const auto escrever = [&](const QString &primeira) {
        const QString caminho = amb.pastaDados() + QStringLiteral("/blocos.ret");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(cabecalho(codigo).toLatin1() + "\r\n");
        f.write(primeira.toLatin1() + "\r\n");
        for (int i = 0; i < corpo.size(); ++i)
            f.write(corpo[i].toLatin1() + (i % 11 == 10 ? "\r" : "\r\n"));
        f.write(trailer(999).toLatin1());
        return caminho;
    };
    const auto registro = [](const QString &linha) { return linha.left(400).leftJustified(400, u' '); };
    QStringList esperados;
    for (const QString &l : std::as_const(corpo))
        esperados << registro(l);
    esperados << registro(trailer(999));
    const qsizetype titulos = std::count_if(corpo.cbegin(), corpo.cend(), [](const QString &l) { return l.startsWith(u'1'); });

    for (int tamanho = 0; tamanho <= 500; ++tamanho) {
        SCOPED_TRACE(tamanho);
        const QString primeira = tamanho == 0 ? QString() : QStringLiteral("3") + QString(tamanho - 1, u'p');
        const auto r = lerArquivoRetorno(gCnnBanco, escrever(primeira));
        ASSERT_EQ(r.fim, FimLeitura::Concluida) << textosDasCaixas(r.mensagens).join(u'\n').toStdString();
        ASSERT_EQ(r.registros.size(), esperados.size() + 1);
        QStringList lidos;
        for (const QString &reg : r.registros)
            lidos << reg;
        ASSERT_EQ(lidos.takeFirst(), registro(primeira));
        ASSERT_EQ(lidos, esperados);
        EXPECT_EQ(r.registros.at(2), esperados.at(1));
        ASSERT_EQ(r.itens.size(), titulos);
        EXPECT_EQ(r.itens.last().nossoNumero, QStringLiteral("00012346-00"));
    }
}

// The value field as the list shows it: eleven digits of reais (blanks and
// other spacing at either end allowed) and two of centavos (the second may
// be blank); anything else leaves the value empty and out of the total.
TEST_F(FluxoRetorno, ValorComoOArquivoOTrazEALista)
{
    const struct {
        const char16_t *campo;
        const char *mostrado;
        const char *ordenado; // after the 20 leading zeros
    } casos[] = {
        {u"0000000000000", "0,00", "0000000000,00"},
        {u"0000000000001", "0,01", "0000000000,01"},
        {u"0000000099999", "999,99", "0000000999,99"},
        {u"0000000100000", "1.000,00", "0000001000,00"},
        {u"0012345678901", "123.456.789,01", "0123456789,01"},
        {u"9999999999999", "99.999.999.999,99", "99999999999,99"},
        {u"   123456789 ", "12.345.678,90", "0012345678,90"},
        {u"\t000000001234", "12,34", "0000000012,34"},
        {u"\u00a0000000001234", "12,34", "0000000012,34"},
        {u"000000000 100", "", ""},
        {u"0000000000A00", "", ""},
        {u"             ", "", ""},
        {u"00000000001 5", "", ""},
    };
    QStringList linhas{cabecalho(codigo)};
    for (const auto &c : casos) {
        Detalhe d;
        d.valor = QString::fromUtf16(c.campo);
        linhas << detalhe(d, int(linhas.size()) + 1);
    }
    const auto r = lerArquivoRetorno(gCnnBanco, gravarArquivo(amb, QStringLiteral("valores.ret"), linhas));
    ASSERT_EQ(r.fim, FimLeitura::Concluida);
    ASSERT_EQ(r.itens.size(), qsizetype(std::size(casos)));
    for (qsizetype i = 0; i < r.itens.size(); ++i) {
        const auto &c = casos[i];
        SCOPED_TRACE(QString::fromUtf16(c.campo).toStdString());
        EXPECT_TRUE(r.itens[i].encontrado);
        EXPECT_EQ(r.itens[i].valor, QString::fromLatin1(c.mostrado));
        const QString ordenado = QString::fromLatin1(c.ordenado);
        EXPECT_EQ(r.itens[i].ordenaValor1, ordenado.isEmpty() ? QString() : QString(33 - ordenado.size(), u'0') + ordenado);
    }
    EXPECT_EQ(r.textoTotal, QStringLiteral("Foram listado(s) 13 Título(s) para impressão no total de 100.135.804.492,58"));
}

// A look-up that fails ends the reading with the database's text; the read
// transaction it ran in is gone, and what was kept stays.
TEST_F(FluxoRetorno, FalhaNoMeioDaLeituraNaoDeixaTransacaoAberta)
{
    const QString caminho = gravarArquivo(amb, QStringLiteral("falha.ret"), linhasBoas());
    gCnnBanco.executar(QStringLiteral("ALTER TABLE TBTITULO RENAME TO TBTITULO_FORA"));
    const auto r = lerArquivoRetorno(gCnnBanco, caminho);
    EXPECT_EQ(r.fim, FimLeitura::Erro);
    EXPECT_TRUE(r.itens.isEmpty());
    EXPECT_FALSE(r.apropriar);
    EXPECT_TRUE(r.textoTotal.isEmpty());
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_TRUE(r.mensagens[0].texto.contains(QStringLiteral("O banco de dados recusou o comando.")))
        << r.mensagens[0].texto.toStdString();
    EXPECT_EQ(r.mensagens[0].icone, Icone::Nenhum);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    gCnnBanco.executar(QStringLiteral("ALTER TABLE TBTITULO_FORA RENAME TO TBTITULO"));

    // A complete reading leaves none open either, and another program can
    // write the titles at once.
    const auto bom = lerArquivoRetorno(gCnnBanco, caminho);
    EXPECT_EQ(bom.fim, FimLeitura::Concluida);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    Conexao outra(QStringLiteral("outra"));
    outra.definirTempoEspera(0);
    outra.abrir(amb.caminhoBanco());
    Transacao t(outra);
    EXPECT_EQ(outra.executar(QStringLiteral("UPDATE TBTITULO SET Nome_Sacado = 'X' WHERE Cod_Titulo = 1")), 1);
    t.confirmar();
}

} // namespace
} // namespace fx::teste::retorno400
