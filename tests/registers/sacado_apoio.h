#pragma once

// What the payer and payer-group screen tests share: a test world with the
// real CNPJ/CPF libraries, CEP ranges, the screens registered, payers put
// straight into the table, and windows made active on the offscreen
// platform (focus only moves inside an active window).

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "registers/telas_sacado.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/janelas.h"
#include "tests/support/pdf.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <memory>
#include <ostream>

namespace fx::teste {

// Valid numbers (modulus 11).
inline const QString CnpjValido = QStringLiteral("11222333000181");
inline const QString CnpjValido2 = QStringLiteral("11444777000161");
inline const QString CpfValido = QStringLiteral("52998224725");

inline void inserirFaixaCep(const QString &inicial, const QString &final_, const QString &localidade,
                            const QString &banco = QStringLiteral("237"), const QString &tipo = QStringLiteral("B"))
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                      " Cod_Banco, Cod_Agencia, Tipo_Portadora) VALUES (?, ?, ?, ?, '0001', ?)"),
                       {inicial, final_, localidade, banco, tipo});
}

struct SacadoTeste {
    QString inscricao;
    QString tipo;
    QString nome;
    QString endereco = QStringLiteral("RUA A, 10");
    QString cidade = QStringLiteral("SAO PAULO");
    QString cep = QStringLiteral("01310100");
    QString uf = QStringLiteral("SP");
    QString ua = QStringLiteral("01/03/2024 09:00:00");
    qint64 grupo = 0;
};

inline void inserirSacado(const SacadoTeste &s, Conexao &c = gCnnBanco)
{
    c.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                              " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao,"
                              " cod_grupo_sacado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {s.inscricao, s.tipo, s.nome, s.endereco, s.cidade, s.cep, s.uf, s.ua, s.grupo});
}

inline qint64 contarSacados() { return gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBSACADO")).toLongLong(); }

// The base of the fixtures: the test's world, the real check libraries,
// two CEP ranges (one served, one that is not in the table at all) and the
// screens registered.
class AmbienteSacado : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
        gsTiposPortadora = QStringLiteral("BAT");
        inserirFaixaCep(QStringLiteral("01000000"), QStringLiteral("01999999"), QStringLiteral("SAO PAULO         SP"));
        inserirFaixaCep(QStringLiteral("20000000"), QStringLiteral("20999999"), QStringLiteral("RIO DE JANEIRO    RJ"));
        registro = std::make_unique<RegistroTelas>();
        registers::registrarTelasSacado(*registro);
    }

    void TearDown() override
    {
        registro->destruirTodas();
        registro.reset();
    }

    QStringList textos() const { return const_cast<Ambiente &>(amb).roteiro().textos(); }

    Ambiente amb;
    std::unique_ptr<RegistroTelas> registro;
};

} // namespace fx::teste
