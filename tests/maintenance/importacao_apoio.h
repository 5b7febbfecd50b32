#pragma once

// What the import and conversion tests share: each test's own world, every
// folder's screens and commands registered, the main window (whose status
// bar the imports write), files written in the bank's code page, and the
// rows of a table read back in their order.

#include "app/todasastelas.h"
#include "core/arquivos/arquivotexto.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "maintenance/cep_importacao.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"

#include <QAction>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <memory>
#include <ostream>

namespace importacaoapoio {

using fx::plataforma::Icone;
using fx::plataforma::Resposta;

// Every row of the query, each as the texts of its columns.
inline QList<QStringList> linhas(const QString &sql)
{
    QList<QStringList> r;
    fx::Registros rs = fx::gCnnBanco.consultar(sql);
    for (; !rs.fim(); rs.proximo()) {
        QStringList l;
        for (int i = 0; i < rs.colunas(); ++i)
            l << rs.valor(i).toString();
        r << l;
    }
    return r;
}

// An agency line of the bank's CADBAN layout.
inline QString linhaCadban(const QString &banco, const QString &agencia, const QString &nome, const QString &municipio,
                           const QString &nomeBanco)
{
    return QStringLiteral("BWLN10") + banco + agencia + QString(14, u' ') + nome.leftJustified(30, u' ', true)
           + municipio.leftJustified(38, u' ', true) + QString(17, u' ') + nomeBanco;
}

// A progress that keeps what it was told.
class ProgressoGravado : public fx::maintenance::Progresso {
public:
    void mostrar(double maximo, const QString &descricao) override
    {
        this->maximo = maximo;
        this->descricao = descricao;
        ++vezesMostrado;
    }
    void valor(double v) override
    {
        if (v > maiorValor)
            maiorValor = v;
        if (v < 0 || v > maximo)
            ++foraDoLimite;
    }
    void painel(const QString &texto) override { paineis << texto; }
    void atualizar() override { ++atualizacoes; }
    void fechar() override { ++fechamentos; }

    double maximo = -1;
    QString descricao;
    int vezesMostrado = 0;
    double maiorValor = 0;
    int foraDoLimite = 0;
    QStringList paineis;
    int atualizacoes = 0;
    int fechamentos = 0;
};

class Teste : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx::registrarTodasAsTelas(registro);
        principal = std::make_unique<fx::FrmPrincipal>(registro);
    }
    void TearDown() override
    {
        EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty())
            << amb.roteiro().pedidosEmTransacao().join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(amb.roteiro().pendentes().isEmpty()) << amb.roteiro().pendentes().join(QStringLiteral("\n")).toStdString();
    }

    // A file of the test's folder, lines in Windows-1252 ending CR LF.
    QString arquivo(const QString &nome, const QStringList &conteudo)
    {
        const QString caminho = amb.raiz() + QLatin1Char('/') + nome;
        fx::ArquivoTexto::escreverLinhas(caminho, conteudo);
        return caminho;
    }
    QString arquivoBytes(const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = amb.raiz() + QLatin1Char('/') + nome;
        fx::ArquivoTexto::gravarBytes(caminho, bytes);
        return caminho;
    }

    // Chooses the main window's menu item, as a user would, answering its
    // file dialog with the file and its box with OK.
    void importar(const QString &comando, const QString &caminho)
    {
        amb.roteiro().arquivo(caminho).responder(Resposta::Ok);
        escolherItem(comando);
    }
    void escolherItem(const QString &comando)
    {
        principal->atualizarComandos();
        QAction *item = principal->acao(comando);
        ASSERT_NE(item, nullptr) << comando.toStdString();
        ASSERT_TRUE(item->isEnabled()) << comando.toStdString();
        item->trigger();
    }

    fx::teste::Ambiente amb;
    fx::RegistroTelas registro;
    std::unique_ptr<fx::FrmPrincipal> principal;
};

} // namespace importacaoapoio
