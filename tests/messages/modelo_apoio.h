#pragma once

// What the message model tests share: a world of their own, a model written
// straight into a table, and the list screen wired as the refresh target of
// the model windows.

#include "core/dados/conexao.h"
#include "messages/frmmensagens_relaciona.h"
#include "shell/atualizacao.h"
#include "tests/support/ambiente.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace fx::teste {

class ModeloTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model windows refresh the message list through the run's
        // list registry; here that is one list the test owns.
        RegistroListas r;
        r.carregada = [this](const QString &nome) { return lista && nome == QLatin1String("FrmMensagens_relaciona"); };
        r.obter = [this](const QString &nome) -> ListaPadrao * {
            if (nome != QLatin1String("FrmMensagens_relaciona"))
                return nullptr;
            if (!lista)
                lista = std::make_unique<messages::FrmMensagens_relaciona>();
            ++aberturas;
            return lista.get();
        };
        definirRegistroListas(r);
    }

    void TearDown() override
    {
        definirRegistroListas({});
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

    Ambiente amb;
    std::unique_ptr<messages::FrmMensagens_relaciona> lista;
    int aberturas = 0;
};

} // namespace fx::teste
