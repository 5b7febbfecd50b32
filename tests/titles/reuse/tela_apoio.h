#pragma once

// What the tests of the screen that makes titles from a remittance file
// share: a registered beneficiary whose code has real check digits, titles
// stored as the entry screen stores them and written to a remittance file by
// the remittance run itself, the screen opened through the registry, and
// typing and clicking as the user does.

#include "core/dados/conexao.h"
#include "maskfield/maskfield.h"
#include "remittance/remessa.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "tests/remittance/remessa_apoio.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/gerador.h"
#include "tests/support/janelas.h"
#include "tests/support/linhas.h"
#include "tests/support/qtgtest.h"
#include "tests/titles/base/tela_apoio.h"
#include "titles/reuse/frmreaproveitaremessa.h"
#include "titles/reuse/telas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fx::teste::reaproveita {

using titles::reaproveita::FrmReaproveitaRemessa;

// A title the remittance run writes into the file.
struct TituloArquivo {
    qint64 cod = 0;
    QString nosso; // 8 digits
    double valor = 100.0;
    QString seuNumero = QStringLiteral("NF-1");
    QString codSacado = QStringLiteral("52998224725"); // a CPF
    QString nomeSacado = QStringLiteral("MARIA DA SILVA");
    bool sacador = false; // a drawer: its own record follows the title's
};

class TelaReaproveita : public TesteTelaTitulo {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc"), QStringLiteral("datecheck"),
                                                   QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                          " cod_inscricao, endereco, Cidade, Cep, UF) VALUES (?, 'EMPRESA EXEMPLO LTDA',"
                                          " 'J', '11222333000181', 'AV PAULISTA, 1000', 'SAO PAULO', '01310100', 'SP')"),
                           {cedente});
        registro = std::make_unique<RegistroTelas>();
        titles::reaproveita::registrarTelas(*registro);
    }

    void TearDown() override
    {
        definirExibidorModal({});
        registro->destruirTodas();
        registro.reset();
    }

    // The titles stored (keys and numbers of the fixture), then written to a
    // file by the remittance run; the file's path.
    QString gerar(const QList<TituloArquivo> &titulos, const QString &nome = QStringLiteral("COBR400.txt"))
    {
        remittance::OpcoesRemessa o;
        o.caminho = amb.raiz() + QStringLiteral("/remessas/") + nome;
        o.codCedente = cedente;
        for (const TituloArquivo &t : titulos) {
            QVariantMap colunas{{QStringLiteral("Cod_cedente"), cedente},
                                {QStringLiteral("Nosso_Numero"), t.nosso},
                                {QStringLiteral("NC_Nosso_Numero"), digitosNossoNumero(t.nosso)},
                                {QStringLiteral("Valor_Titulo"), t.valor},
                                {QStringLiteral("Seu_Numero"), t.seuNumero},
                                {QStringLiteral("Tipo_Sacado"), QStringLiteral("F")},
                                {QStringLiteral("Cod_Sacado"), t.codSacado},
                                {QStringLiteral("Nome_Sacado"), t.nomeSacado},
                                {QStringLiteral("Endereco_Sacado"), QStringLiteral("RUA DAS FLORES, 10")},
                                {QStringLiteral("cep_sacado"), QStringLiteral("01310100")},
                                {QStringLiteral("Cidade_Sacado"), QStringLiteral("SAO PAULO")},
                                {QStringLiteral("UF_Sacado"), QStringLiteral("SP")}};
            if (t.sacador) {
                colunas.insert(QStringLiteral("Tipo_Sacador"), QStringLiteral("J"));
                colunas.insert(QStringLiteral("Cod_Sacador"), QStringLiteral("11222333000181"));
                colunas.insert(QStringLiteral("Nome_Sacador"), QStringLiteral("SACADOR LTDA"));
            }
            remessa400::inserirTitulo(t.cod, colunas);
            o.itens << remessa400::titulo(t.cod);
        }
        const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        EXPECT_TRUE(r.ok) << r.falha.toStdString();
        return r.arquivo;
    }

    // The screen loaded through the registry and made the active window.
    FrmReaproveitaRemessa *abrir()
    {
        tela = registro->obter<FrmReaproveitaRemessa>(FrmReaproveitaRemessa::Nome);
        EXPECT_NE(tela, nullptr);
        if (tela) {
            EXPECT_TRUE(ativar(*tela));
        }
        return tela;
    }

    // "&Informar Arquivo" with the file chosen in the dialog.
    void escolherArquivo(const QString &caminho)
    {
        amb.roteiro().arquivo(caminho);
        clicar(tela->CmdPesquisa);
    }

    // The choices every title shares, made as the user makes them: the
    // bank's bloqueto, carteira 8050 ("K"), duplicata mercantil, issued
    // today (15/03/2024) and due 10/04/2024.
    void escolherComuns()
    {
        escolher(tela->CmbBloqueto, QStringLiteral("EMITIDO PELO BANCO (00)"));
        escolher(tela->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
        escolher(tela->cmbDocumento, QStringLiteral("DM - DUPLICATA MERCANTIL"));
        digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
        digitar(tela->mskVencimento, QStringLiteral("10042024"));
    }

    QStringList textos() { return amb.roteiro().textos(); }

    // Every column of the rows a query returns, by column name.
    static QList<QVariantMap> linhasSql(const QString &sql, const QVariantList &valores = {})
    {
        QList<QVariantMap> r;
        for (Registros rs = gCnnBanco.consultar(sql, valores); !rs.fim(); rs.proximo()) {
            QVariantMap m;
            for (int i = 0; i < rs.colunas(); ++i)
                m.insert(rs.nomeColuna(i), rs.valor(i));
            r << m;
        }
        return r;
    }

    Ambiente amb; // 15/03/2024 10:00:00
    // Agency 0001, account 1234567, with its real check digits.
    const QString cedente = codigoCedenteCompleto(QStringLiteral("0001"), QStringLiteral("1234567"));
    std::unique_ptr<RegistroTelas> registro;
    FrmReaproveitaRemessa *tela = nullptr;
};

} // namespace fx::teste::reaproveita
