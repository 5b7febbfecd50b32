#pragma once

// The world of the beneficiary screen tests: the real bank libraries in the
// program folder, the registers' screens registered, one agency of the bank
// and one CEP range of São Paulo, and helpers that build valid codes and
// drive the dialogs as a user would.

#include "registers/cedente.h"
#include "registers/telas.h"
#include "tests/support/janelas.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "maskfield/maskfield.h"
#include "shell/lista.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <ostream>

namespace fx::registers::teste {

inline const QString CnpjValido = QStringLiteral("11222333000181");
inline const QString CpfValido = QStringLiteral("52998224725");

class CedenteTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        gsTiposPortadora = QStringLiteral("BAT");
        ASSERT_TRUE(fx::teste::instalarBibliotecasReais(amb));
        registrarTelas(registro);
        // A title window that a change of beneficiaries must close.
        registro.registrarTela(
            QStringLiteral("FrmTitulos_relaciona"),
            [](QWidget *) {
                auto *w = new QWidget;
                w->setObjectName(QStringLiteral("FrmTitulos_relaciona"));
                return w;
            },
            ModoTela::Janela);
        gCnnBanco.executar(QStringLiteral("insert into TBAgencia (Cod_Banco, Cod_Agencia) values ('907', '0001')"));
        gCnnBanco.executar(
            QStringLiteral("insert into TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade, Cod_Banco, Cod_Agencia, "
                           "Tipo_Portadora) values ('01000000', '01999999', 'ABCDSAO PAULO     SP', '907', '0001', 'B')"));
        amb.roteiro().aceitarAvisos(true);
    }

    void TearDown() override
    {
        EXPECT_TRUE(amb.roteiro().pendentes().isEmpty())
            << "respostas não usadas: " << amb.roteiro().pendentes().join(QStringLiteral("; ")).toStdString();
        registro.destruirTodas();
    }

    // Agency and account (11 digits) with the check digits of nnumcalc.
    static QString codigoValido(const QString &agenciaConta)
    {
        const Bancos::Digitos d = Bancos::nnumcalc(agenciaConta, 11);
        EXPECT_TRUE(d.calculados());
        return agenciaConta + d.digitos;
    }

    static void inserirCedente(const QString &codigo, const QString &nome, const QString &tipo = QStringLiteral("J"),
                               const QString &inscricao = CnpjValido, const QString &cep = QStringLiteral("01310100"),
                               const QString &cidade = QStringLiteral("SAMPA"),
                               const QString &carimbo = QStringLiteral("01/02/2024 08:00:00"))
    {
        gCnnBanco.executar(QStringLiteral("insert into TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, "
                                          "cod_inscricao, endereco, Cidade, Cep, UF, Guarda_ultimo_nosso_numero, "
                                          "ult_atualizacao) values (?, ?, ?, ?, 'RUA A', ?, ?, 'SP', 0, ?)"),
                           {codigo, nome, tipo, inscricao, cidade, cep, carimbo});
    }

    static void ativar(QWidget *w) { ASSERT_TRUE(fx::teste::ativar(*w)); }

    static void digitar(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }

    FrmCedente_relaciona *lista() { return registro.obter<FrmCedente_relaciona>(TelaCedenteLista); }

    // Opens the list, searches and ticks the rows given.
    FrmCedente_relaciona *listaComMarcadas(const QList<int> &linhas)
    {
        FrmCedente_relaciona *l = lista();
        l->CmdPesquisa_Click();
        for (int i : linhas)
            l->lvwRelaciona->definirMarcado(i, true);
        return l;
    }

    QString valor(const QString &sql) { return gCnnBanco.valorUnico(sql).toString(); }

    fx::teste::Ambiente amb;
    RegistroTelas registro;
};

} // namespace fx::registers::teste
