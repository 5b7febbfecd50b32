#pragma once

// What the tests of the print screens share: the real check libraries, every
// screen of the program registered, a beneficiary with a valid code and its
// titles, and typing and clicking as the user does. Print jobs go to the
// test's PDF files through the scripted platform layer.

#include "tests/printing/remessa_apoio.h"

#include "app/todasastelas.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "tests/support/janelas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace fx::teste::telas {

using remessa::cabecalho;
using remessa::detalhe;
using remessa::DetalheArquivo;
using remessa::gravar;

class TelaImpressaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("chkdigit"), QStringLiteral("nnumcalc"),
                                                   QStringLiteral("barcodegen"), QStringLiteral("datecheck")}));
        impressao::inserirCedente(cedente);
        registro = std::make_unique<RegistroTelas>();
        registrarTodasAsTelas(*registro);
    }
    void TearDown() override
    {
        definirExibidorModal({});
        registro->destruirTodas();
        registro.reset();
    }

    // A title of the beneficiary: envelope (5) or carnê (6), printed or not.
    void titulo(qint64 cod, const QString &nosso, int bloqueto = 5, const QVariant &impresso = QStringLiteral("N"),
                const QString &sacado = QStringLiteral("MARIA DA SILVA"), const QString &tipoVencimento = QStringLiteral("D"),
                const QString &vencimento = QStringLiteral("15/04/2024"), double valor = 100.0)
    {
        impressao::Titulo t;
        t.cod = cod;
        t.nosso = nosso;
        t.nc = digitosNossoNumero(nosso.rightJustified(8, u'0'));
        t.cedente = cedente;
        t.sacado = sacado;
        t.tipoVencimento = tipoVencimento;
        t.vencimento = vencimento;
        t.valor = valor;
        impressao::inserirTitulo(t);
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_Bloqueto = ?, Ind_Impressao = ?,"
                                          " Ult_atualizacao = '01/03/2024 09:00:00' WHERE Cod_Titulo = ?"),
                           {bloqueto, impresso, cod});
    }
    static QString impresso(qint64 cod)
    {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT coalesce(Ind_Impressao, 'null') || ' ' || Ult_atualizacao"
                                       " FROM TBTITULO WHERE Cod_Titulo = ?"),
                        {cod})
            .toString();
    }
    QStringList textos() const { return const_cast<TelaImpressaoTeste *>(this)->amb.roteiro().textos(); }

    static void clicar(QAbstractButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        // Boxes and options are clicked on their mark, at the left.
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        else
            QTest::mouseClick(b, Qt::LeftButton);
    }
    static void clicarRotulo(QLabel *l) { QTest::mouseClick(l, Qt::LeftButton); }
    void digitar(QWidget *campo, const QString &texto)
    {
        ASSERT_TRUE(focar(campo));
        teclar(campo, texto);
    }

    // The text of every page of the last job's PDF, joined.
    QString textoImpresso() const
    {
        const QString pdf = const_cast<TelaImpressaoTeste *>(this)->amb.roteiro().ultimoPdf();
        return paginasDoPdf(pdf).join(u'\f');
    }

    Ambiente amb;
    std::unique_ptr<RegistroTelas> registro;
    const QString cedente = codigoCedenteCompleto(QStringLiteral("0001"), QStringLiteral("1234567"));
};

} // namespace fx::teste::telas
