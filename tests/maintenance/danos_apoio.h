#pragma once

// Databases damaged as one bit changed in a page can damage them, in ways
// the engine's quick check does not see and the restore refuses: a text
// whose record header now calls it a blob, a number whose header now calls
// it a text, a column's name in the table's description with one letter
// changed. The backup and upgrade tests share them.

#include "core/dados/conexao.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace danosapoio {

// Changes, in the file, the first `antes` that follows the only `ancora`
// into `depois` (of the same size).
inline void trocarBytes(const QString &arquivo, const QByteArray &ancora, const QByteArray &antes, const QByteArray &depois)
{
    ASSERT_EQ(antes.size(), depois.size());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qsizetype onde = bytes.indexOf(ancora);
    ASSERT_GE(onde, 0) << ancora.constData();
    ASSERT_LT(bytes.indexOf(ancora, onde + 1), 0) << ancora.constData();
    const qsizetype alvo = bytes.indexOf(antes, onde);
    ASSERT_GE(alvo, 0) << antes.constData();
    ASSERT_TRUE(f.seek(alvo));
    ASSERT_EQ(f.write(depois), depois.size());
}

// One statement that changes exactly one row of a database file (closed).
inline void mudarUmaLinha(const QString &arquivo, const QString &comando)
{
    fx::Conexao c(QStringLiteral("dano"));
    c.abrir(arquivo);
    EXPECT_EQ(c.executar(comando), 1) << comando.toStdString();
    c.fechar();
}

struct Dano {
    const char *caso;
    std::function<void(const QString &banco)> estragar; // on the closed database file
};

inline QList<Dano> danosQueOExameRapidoNaoVe()
{
    return {
        {"texto que virou blob",
         [](const QString &b) {
             mudarUmaLinha(b, QStringLiteral("UPDATE TBTITULO_MENSAGEM SET Local_Impressao = CAST(Local_Impressao AS BLOB) "
                                             "WHERE rowid = (SELECT min(rowid) FROM TBTITULO_MENSAGEM)"));
         }},
        {"número que virou texto",
         [](const QString &b) {
             mudarUmaLinha(b, QStringLiteral("UPDATE TBTITULO SET Valor_Titulo = CAST(x'0c0d' AS TEXT) "
                                             "WHERE Cod_Titulo = (SELECT min(Cod_Titulo) FROM TBTITULO)"));
         }},
        {"número do beneficiário que virou blob",
         [](const QString &b) {
             mudarUmaLinha(b, QStringLiteral("UPDATE TBCEDENTE SET num_ult_remessa = x'07' "
                                             "WHERE rowid = (SELECT min(rowid) FROM TBCEDENTE)"));
         }},
        // 's' (0x73) and '3' (0x33) differ in one bit.
        {"coluna renomeada",
         [](const QString &b) {
             trocarBytes(b, QByteArrayLiteral("CREATE TABLE TBLOGIN"), QByteArrayLiteral("Cod_Usuario"),
                         QByteArrayLiteral("Cod_U3uario"));
         }},
        // 'e' (0x65) and 'a' (0x61) differ in one bit.
        {"coluna da chave renomeada",
         [](const QString &b) {
             trocarBytes(b, QByteArrayLiteral("CREATE TABLE TBMENS_VERSO"), QByteArrayLiteral("Cod_mensagem"),
                         QByteArrayLiteral("Cod_mensagam"));
         }},
    };
}

// The engine's quick check of a database file: "ok" when it sees nothing.
inline QString exameRapido(const QString &arquivo)
{
    fx::Conexao c(QStringLiteral("exame"));
    c.abrirSomenteLeitura(arquivo);
    const QString r = c.valorUnico(QStringLiteral("PRAGMA quick_check(1)")).toString();
    c.fechar();
    return r;
}

} // namespace danosapoio
