/*
 * Shared helpers for printing tests. They insert a beneficiary, titles, title instructions and
 * title messages through gCnnBanco with bound parameters, install the real check-digit and
 * bar-code libraries, and compute reference check digits. Others read a printed PDF back through
 * the external tools pdftoppm, zbarimg and pdfinfo, which temFerramenta can look for on the path
 * first. Titulo's defaults describe one consistent title that points at Cedente, so a test changes
 * only the fields it varies.
 */
#pragma once

// What the printing tests share: a world with the real check libraries,
// a beneficiary and titles put straight into the tables, and the reading
// back of a printed PDF (its text, its pages, the bar codes on them).

#include "core/dados/conexao.h"
#include "printing/bloqueto.h"
#include "printing/codigobarras.h"
#include "printing/dicionario.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/pdf.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/qtgtest.h"

namespace fx::teste::impressao {

// Default beneficiary code, shared by inserirCedente and Titulo so the inserted title refers to
// the inserted beneficiary.
inline const QString Cedente = QStringLiteral("0123456789012");

inline void inserirCedente(const QString &codigo = Cedente)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                      " cod_inscricao, endereco, Cidade, Cep, UF) VALUES (?, ?, 'J', '11222333000181',"
                                      " ' AV PAULISTA, 1000 ', ' SAO PAULO ', '1310100', 'SP')"),
                       {codigo, QStringLiteral(" COMERCIO EXEMPLO LTDA ")});
}

// Every field has a default; cod must differ between titles inserted into the same table.
struct Titulo {
    qint64 cod = 1;
    QString nosso = QStringLiteral("123");
    QString nc = QStringLiteral("5");
    QString tipoVencimento = QStringLiteral("D");
    QString vencimento = QStringLiteral("15/03/2024");
    double valor = 1234.56;
    QString seu = QStringLiteral(" NF-77 ");
    QString tipoSacado = QStringLiteral("F");
    QString codSacado = QStringLiteral("52998224725");
    QString sacado = QStringLiteral(" MARIA DA SILVA ");
    QString cedente = Cedente;
    QString cidade = QStringLiteral("CAMPINAS");
};

inline void inserirTitulo(const Titulo &t)
{
    // Parameters bind to the ? markers in order: cod, tipoVencimento, cedente, nosso, nc, seu,
    // valor, vencimento, tipoSacado, codSacado, sacado, cidade; every other column is a fixed
    // literal.
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                       " Nosso_Numero, NC_Nosso_Numero, Cod_Carteira, Num_Documento, Data_Emissao, Seu_Numero,"
                       " Valor_Titulo, Data_Vencimento, Ind_Aceite, Tipo_Sacado, Cod_Sacado, Nome_Sacado,"
                       " Endereco_Sacado, cep_sacado, Cidade_Sacado, UF_Sacado, Tipo_Sacador, Cod_Sacador,"
                       " Nome_Sacador) VALUES (?, ?, 'C', 'B', ?, ?, ?, 1, 1, '01/03/2024', ?, ?, ?, 'N', ?, ?, ?,"
                       " ' RUA DAS FLORES, 10 ', '13015000', ?, 'SP', 'J', '11222333000181', 'SACADOR LTDA')"),
        {t.cod, t.tipoVencimento, t.cedente, t.nosso, t.nc, t.seu, t.valor, t.vencimento, t.tipoSacado, t.codSacado, t.sacado,
         t.cidade});
}

inline void inserirInstrucao(qint64 cod, int codigo, const QVariant &data, const QVariant &prazo, const QVariant &percentual,
                             const QVariant &valor)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (?, ?, ?, ?, ?, ?)"),
                       {cod, codigo, data, prazo, percentual, valor});
}

inline void inserirMensagem(qint64 cod, const QString &local, const QString &texto)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem)"
                                      " VALUES (?, ?, ?)"),
                       {cod, local, texto});
}

// The real libraries the bar code needs.
inline bool instalarBibliotecasCodigo(const Ambiente &amb)
{
    return instalarBibliotecasReais(amb, {QStringLiteral("chkdigit"), QStringLiteral("nnumcalc"), QStringLiteral("barcodegen")});
}

// Independent digit rules, to check what the libraries put into the codes.
inline int modulo10(const QString &n)
{
    int soma = 0;
    int peso = 2;
    // Weights alternate 2,1 from the rightmost digit, and products above 9 lose 9. For "123":
    // 3*2=6, 2*1=2, 1*2=2, sum 10, digit (10-0)%10=0.
    for (qsizetype i = n.size(); i-- > 0;) {
        int p = (n[i].unicode() - u'0') * peso;
        soma += p > 9 ? p - 9 : p;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

inline int modulo11Barras(const QString &n43)
{
    int soma = 0;
    int peso = 2;
    // Weights run 2 to 9 from the right and start over at 2. For "1234": 4*2+3*3+2*4+1*5=30,
    // 30%11=8, digit 11-8=3.
    for (qsizetype i = n43.size(); i-- > 0;) {
        soma += (n43[i].unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 or 10, which are not digits, so both map to 1; the result
    // is never 0.
    return (r == 0 || r == 1) ? 1 : 11 - r;
}

inline bool temFerramenta(const QString &nome) { return !QStandardPaths::findExecutable(nome).isEmpty(); }

// Waits up to 120 seconds and returns standard output only; the exit code is written only when a
// pointer is given.
inline QString rodar(const QString &programa, const QStringList &argumentos, int *codigo = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(120000);
    if (codigo)
        *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The bar codes zbarimg reads on each page of the PDF, rasterised at 300 dpi.
inline QList<QStringList> codigosDoPdf(const QString &pdf)
{
    // The temporary directory and the page images in it are removed when the function returns.
    QTemporaryDir dir;
    rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                       QStringLiteral("-png"), pdf, dir.path() + QStringLiteral("/p")});
    // Sorted by name so the list follows page order, one list of codes per page image.
    QStringList imagens = QDir(dir.path()).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name);
    QList<QStringList> r;
    for (const QString &img : imagens) {
        // -Sdisable turns every symbology off and -Si25.enable turns Interleaved 2 of 5 back on;
        // --raw prints only the decoded data.
        const QString saida = rodar(QStringLiteral("zbarimg"),
                                    {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                     QStringLiteral("-Si25.enable"), dir.path() + u'/' + img});
        QStringList codigos = saida.split(u'\n', Qt::SkipEmptyParts);
        // Sorted within the page so comparisons do not depend on the order zbarimg finds the
        // codes.
        codigos.sort();
        r << codigos;
    }
    return r;
}

// The page size in points of each page, "595x842" (portrait A4) and the like.
inline QStringList tamanhosDePagina(const QString &pdf)
{
    // The page range makes pdfinfo print a "Page N size:" line for each page instead of one size
    // line for the document.
    const QString saida = rodar(QStringLiteral("pdfinfo"),
                                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    QStringList r;
    for (const QString &linha : saida.split(u'\n')) {
        if (!linha.startsWith(QStringLiteral("Page")) || !linha.contains(QStringLiteral("size:")))
            continue;
        // From "595.276 x 841.89 pts (A4)" the parts are 595.276, "x" and 841.89, which round to
        // "595x842".
        const QStringList partes = linha.section(u':', 1).simplified().split(u' ');
        if (partes.size() >= 3)
            r << QString::number(qRound(partes[0].toDouble())) + u'x' + QString::number(qRound(partes[2].toDouble()));
    }
    return r;
}

} // namespace fx::teste::impressao
