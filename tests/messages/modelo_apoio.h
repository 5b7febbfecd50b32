#pragma once

// What the message model tests share: a world of their own, a model written
// straight into a table, and the message folder's screens registered, so
// that the model windows refresh the list screen by its name.

#include "core/dados/conexao.h"
#include "messages/frmmensagens_relaciona.h"
#include "messages/telas.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"

#include <QString>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <memory>
#include <ostream>

namespace fx::teste {

class ModeloTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        messages::registrarTelas(registro);
        QObject::connect(&registro, &RegistroTelas::telaCarregada, &registro, [this](const QString &nome, QWidget *) {
            if (nome == QLatin1String("FrmMensagens_relaciona"))
                ++aberturas;
        });
    }

    void TearDown() override
    {
        EXPECT_TRUE(amb.roteiro().pendentes().isEmpty())
            << "respostas não usadas: " << amb.roteiro().pendentes().join(QStringLiteral("; ")).toStdString();
    }

    static void inserirModelo(const QString &tabela, qint64 codigo, const QString &titulo, const QString &texto,
                              const QString &carimbo = QStringLiteral("01/03/2024 09:00:00"))
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_mensagem, Titulo_mensagem, Descr_mensagem, "
                                          "ult_atualizacao) VALUES (?, ?, ?, ?)")
                               .arg(tabela),
                           {codigo, titulo, texto, carimbo});
    }

    QStringList textos() const { return const_cast<Ambiente &>(amb).roteiro().textos(); }

    // The message list the registry loaded; nullptr while it is closed.
    messages::FrmMensagens_relaciona *listaAberta() const
    {
        return qobject_cast<messages::FrmMensagens_relaciona *>(registro.tela(QStringLiteral("FrmMensagens_relaciona")));
    }

    Ambiente amb;
    RegistroTelas registro;
    // A list a test makes for itself, outside the registry.
    std::unique_ptr<messages::FrmMensagens_relaciona> lista;
    int aberturas = 0; // loads of the registry's message list
};

} // namespace fx::teste
