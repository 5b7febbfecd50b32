#pragma once

// What the tests of printing from a remittance file share: remittance lines
// made by hand, column by column, as the remittance writer lays them out
// (header "01REMESSA", title details of occurrence "01", message records
// "94"/"98", drawer and trailer records), written as the program writes its
// files; a registered beneficiary with a valid code and the real check
// libraries.

#include "core/arquivos/arquivotexto.h"
#include "core/dados/conexao.h"
#include "tests/printing/apoio.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/gerador.h"

#include <QFile>
#include <QPair>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace fx::teste::remessa {

// A line of `largura` blanks with the fields written at their columns
// (counted from 1).
inline QString linha(const QList<QPair<int, QString>> &campos, int largura = 400)
{
    QString r(largura, u' ');
    for (const auto &[coluna, texto] : campos)
        r.replace(coluna - 1, texto.size(), texto);
    return r;
}

inline QString cabecalho(const QString &cedente, const QString &data = QStringLiteral("150324"))
{
    return linha({{1, QStringLiteral("01REMESSA01COBRANCA")}, {27, cedente}, {77, QStringLiteral("907QUORVELA")}, {95, data}});
}

// One title detail, with the fields the tests change.
struct DetalheArquivo {
    DetalheArquivo(const QString &codigoCedente = QString())
        : cedente(codigoCedente)
    { }
    QString cedente;
    QString nosso = QStringLiteral("0000012305");  // 8 digits and 2 check digits
    QString vencimento = QStringLiteral("150424"); // ddmmyy, AVISTA or APREST
    QString valor = QStringLiteral("0000000123456");
    QString documento = QStringLiteral("08");
    QString pagador = QStringLiteral("MARIA DA SILVA");
    QString tipoPagador = QStringLiteral("01");
    QString inscricao = QStringLiteral("00052998224725");
    QString seuNumero = QStringLiteral("NF-77");
    QString emissao = QStringLiteral("010324");
    QString carteira = QStringLiteral("K");
    QString aceite = QStringLiteral("N");
    QString mensagemCedente;
    QList<QPair<int, QString>> extras; // further columns (instructions)
};

inline QString detalhe(const DetalheArquivo &d)
{
    QList<QPair<int, QString>> campos{{1, QStringLiteral("1")},
                                      {18, d.cedente},
                                      {63, d.nosso},
                                      {73, d.mensagemCedente},
                                      {108, d.carteira},
                                      {109, QStringLiteral("01")},
                                      {111, d.seuNumero},
                                      {121, d.vencimento},
                                      {127, d.valor},
                                      {148, d.documento},
                                      {150, d.aceite},
                                      {151, d.emissao},
                                      {162, QStringLiteral("000000000000")},
                                      {174, QStringLiteral("000000")},
                                      {180, QStringLiteral("0000000000000")},
                                      {206, QStringLiteral("0000000000000")},
                                      {219, d.tipoPagador},
                                      {221, d.inscricao},
                                      {235, d.pagador},
                                      {275, QStringLiteral("RUA DAS FLORES, 10")},
                                      {327, QStringLiteral("01310100")},
                                      {335, QStringLiteral("SAO PAULO")},
                                      {350, QStringLiteral("SP")}};
    campos << d.extras;
    return linha(campos);
}

// A message record: occurrence "94" (front) or "98" (back), three lines.
inline QString mensagem(const QString &nosso, const QString &ocorrencia, const QStringList &linhas)
{
    QList<QPair<int, QString>> campos{{1, QStringLiteral("1")}, {63, nosso}, {109, ocorrencia}};
    const int inicios[] = {111, 202, 293};
    for (int i = 0; i < linhas.size() && i < 3; ++i)
        campos << qMakePair(inicios[i], QStringLiteral(" ") + linhas.at(i));
    return linha(campos);
}

inline QString trailer() { return linha({{1, QStringLiteral("9")}}); }

// The file as the program writes its text files.
inline QString gravar(const Ambiente &amb, const QStringList &linhas, const QString &nome = QStringLiteral("COBR400.txt"))
{
    const QString caminho = amb.raiz() + QStringLiteral("/remessas/") + nome;
    ArquivoTexto::escreverLinhas(caminho, linhas);
    return caminho;
}
inline QString gravarBytes(const Ambiente &amb, const QByteArray &bytes, const QString &nome = QStringLiteral("bytes.txt"))
{
    const QString caminho = amb.raiz() + QStringLiteral("/remessas/") + nome;
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return caminho;
}

class RemessaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc"), QStringLiteral("datecheck")}));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                          " cod_inscricao, endereco, Cidade, Cep, UF) VALUES (?, 'EMPRESA EXEMPLO LTDA',"
                                          " 'J', '11222333000181', 'AV PAULISTA, 1000', 'SAO PAULO', '01310100', 'SP')"),
                           {cedente});
    }
    Ambiente amb;
    // Agency 0001, account 1234567, with its real check digits.
    const QString cedente = codigoCedenteCompleto(QStringLiteral("0001"), QStringLiteral("1234567"));
};

} // namespace fx::teste::remessa
