#pragma once

// The failures the register screen tests inject, and what each must look
// like to the user. ComFalhasNoBanco<Fixture> adds them to a register
// fixture that has the test's world in `amb`:
//
//   class FalhasCedente : public fx::teste::ComFalhasNoBanco<CedenteTeste> { ... };
//
//   {
//       auto b = bloquear(Bloqueio::Escrita); // another workstation writes
//       responderFalhas();
//       QTest::mouseClick(f->CmdConf, Qt::LeftButton);
//   }
//   esperarFalha(QStringLiteral("Erro ao incluir o Beneficiário."));

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "platform/plataforma.h"
#include "tests/support/bloqueio.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace fx::teste {

template <class Fixture>
class ComFalhasNoBanco : public Fixture {
protected:
    using Bloqueio = BancoBloqueado::Bloqueio;

    // Another workstation holds the database (all of it, or its writes)
    // while the object lives.
    std::unique_ptr<BancoBloqueado> bloquear(Bloqueio b) { return std::make_unique<BancoBloqueado>(this->amb.caminhoBanco(), b); }

    // Every INSERT into the table is taken without writing a row, while the
    // object lives.
    class InsercaoIgnorada {
    public:
        explicit InsercaoIgnorada(const QString &tabela)
        {
            gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_ignora BEFORE INSERT ON %1"
                                              " BEGIN SELECT RAISE(IGNORE); END")
                                   .arg(tabela));
        }
        ~InsercaoIgnorada() { gCnnBanco.executar(QStringLiteral("DROP TRIGGER IF EXISTS falha_ignora")); }
        InsercaoIgnorada(const InsercaoIgnorada &) = delete;
        InsercaoIgnorada &operator=(const InsercaoIgnorada &) = delete;
    };
    std::unique_ptr<InsercaoIgnorada> ignorarInsercoes(const QString &tabela)
    {
        return std::make_unique<InsercaoIgnorada>(tabela);
    }

    // The answers to the boxes one failure may show.
    void responderFalhas()
    {
        using plataforma::Resposta;
        this->amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok).responder(Resposta::Ok);
    }

    // The boxes of a failure: at least one, each critical with the message
    // and the database's text below it, and no transaction left open. The
    // answers not used are dropped and the boxes forgotten.
    void esperarFalha(const QString &mensagem)
    {
        auto &roteiro = this->amb.roteiro();
        roteiro.descartarRespostas();
        const auto caixas = roteiro.mostradas();
        ASSERT_FALSE(caixas.isEmpty()) << "nenhuma caixa para " << mensagem.toStdString();
        for (const auto &c : caixas) {
            EXPECT_EQ(c.texto, mensagem + QStringLiteral("\n\n") + BancoBloqueado::TextoBloqueio);
            EXPECT_EQ(c.icone, plataforma::Icone::Critico);
        }
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        roteiro.limpar();
    }
};

} // namespace fx::teste
