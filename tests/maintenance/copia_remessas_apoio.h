#pragma once

// What the restore's tests of remittances share: titles not yet sent as a
// run takes them, and a run in a process of its own killed at a chosen
// moment, its file left in its folder and its row recorded.

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "remittance/candidato.h"
#include "tests/remittance/marca_listada.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace copiaremessas {

// Titles of one beneficiary not yet sent, as a run takes them: its items
// for the run's own process and its candidates.
struct TitulosParaRemessa {
    QString cedente;
    QStringList itens;
    QList<fx::remittance::CandidatoRemessa> candidatos;
};
inline TitulosParaRemessa titulosNaoEnviados(int pular = 0, int quantos = 2)
{
    TitulosParaRemessa t;
    t.cedente = fx::gCnnBanco.valorUnico(QStringLiteral("SELECT min(Cod_cedente) FROM TBTITULO")).toString();
    for (fx::Registros rs = fx::gCnnBanco.consultar(
             QStringLiteral(
                 "SELECT Cod_Titulo, Nosso_Numero || '-' || NC_Nosso_Numero AS nosso FROM TBTITULO WHERE Cod_cedente = ?"
                 " AND coalesce(numero_registro, 0) = 0 ORDER BY Cod_Titulo LIMIT ? OFFSET ?"),
             {t.cedente, quantos, pular});
         !rs.fim(); rs.proximo()) {
        t.itens << QStringLiteral("R:%1").arg(rs.inteiro(QStringLiteral("Cod_Titulo")));
        // The user agreed to send them again when the list marked them (a
        // restore took back the remittance that carried them).
        t.candidatos.append(fx::teste::aceitoComoListado(fx::gCnnBanco, {fx::remittance::TipoCandidato::Titulo,
                                                                         rs.inteiro(QStringLiteral("Cod_Titulo")),
                                                                         rs.texto(QStringLiteral("nosso"))}));
    }
    return t;
}

// A remittance run of two titles into `arquivo`, in a process of its own,
// killed once it reached `parada` after its commit (tests/remittance/
// processo_remessa.cpp): "confirmada", its whole file under its temporary
// name; "nomeada", its file under its name. Its file is the only one of its
// folder and its row is R; `temporario`: the row's temporary name, in the
// folder.
inline void remessaMortaEm(const QString &banco, const QString &arquivo, const TitulosParaRemessa &titulos, const QString &parada,
                           QString &temporario)
{
    ASSERT_EQ(titulos.itens.size(), 2);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    QProcess p;
    p.start(QStringLiteral(FX_PROCESSO_REMESSA), QStringList{banco, arquivo, titulos.cedente, parada} + titulos.itens);
    ASSERT_TRUE(p.waitForStarted(30000));
    QByteArray saida;
    while (!saida.contains("parado\n") && p.state() == QProcess::Running && p.waitForReadyRead(30000))
        saida += p.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("parado\n")) << saida.toStdString() << p.readAllStandardError().toStdString();
    p.kill();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList deixados = QDir(pasta).entryList(QDir::Files);
    ASSERT_EQ(deixados.size(), 1);
    const QString nome = fx::gCnnBanco
                             .valorUnico(QStringLiteral("SELECT Nome_temporario FROM TBREMESSA_GRAVADA WHERE Nome_arquivo = ?"
                                                        " AND Situacao = 'R' ORDER BY rowid DESC LIMIT 1"),
                                         {QFileInfo(arquivo).fileName()})
                             .toString();
    ASSERT_FALSE(nome.isEmpty());
    ASSERT_EQ(deixados.first(), parada == QLatin1String("nomeada") ? QFileInfo(arquivo).fileName() : nome);
    temporario = QDir(pasta).filePath(nome);
}

// The same, killed right after its commit: its whole file under its
// temporary name.
inline void remessaMortaDepoisDoCommit(const QString &banco, const QString &arquivo, const TitulosParaRemessa &titulos,
                                       QString &temporario)
{
    remessaMortaEm(banco, arquivo, titulos, QStringLiteral("confirmada"), temporario);
}

// The next case of a table begins as the first did, once the backup made
// before it is restored: without the record of the remittance files, nor
// the remittances the restores of the cases before took back.
inline void esquecerRegistros()
{
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA"));
    fx::gCnnBanco.executar(
        QStringLiteral("DELETE FROM TBREMESSA_ITEM WHERE Cod_remessa IN (SELECT Cod_remessa FROM TBREMESSA_RETOMADA)"));
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_RETOMADA"));
}

inline QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace copiaremessas
