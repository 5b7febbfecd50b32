#pragma once

// What the tables of the title checks share: the real datecheck, cnpjcheck
// and cpfcheck in the test's program folder, today 15/03/2024, the
// beneficiary 0001-1234567-01, two CEP ranges (01000000-01999999 of bank
// 237, 90000000-90999999 of the bank's own agencies), and the picture of a
// screen holding a title that passes every rule, which each case spoils in
// one place.

#include "tests/titles/entry/dados_apoio.h"

#include "core/procedimentos/globais.h"
#include "tests/support/bancosubstituto.h"
#include "titles/entry/critica.h"

#include <functional>

namespace fx::teste::titulos {

// The title of the check's warning boxes.
inline const QString Aviso = QStringLiteral("Aviso");

class CriticaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(
            amb, {QStringLiteral("datecheck"), QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
        inserirCedente(Cedente, QStringLiteral("00000041"));
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET cod_inscricao = '11444777000161'"));
        gsTiposPortadora = QStringLiteral("BAT");
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora) VALUES"
                                          " ('01000000', '01999999', 'SAO PAULO         SP', '237', '0001', 'B'),"
                                          " ('90000000', '90999999', '0001PORTO ALEGRE  RS', '907', '0001', 'B')"));
    }

    // A masked date field holding the date (its digits and its text).
    static void data(titles::FotoTela &t, const QString &nome, const QString &ddmmaaaa)
    {
        titles::EstadoControle &e = t[nome];
        e.texto = ddmmaaaa.isEmpty() ? QStringLiteral("__/__/____") : ddmmaaaa;
        e.clip = QString(ddmmaaaa).remove(u'/');
    }
    static void combo(titles::FotoTela &t, const QString &nome, const QString &texto, bool escolhido = true)
    {
        t[nome].texto = texto;
        t[nome].escolhido = escolhido;
    }
    static void marcar(titles::FotoTela &t, const QString &nome, bool marcado = true) { t[nome].marcado = marcado; }
    static void instrucao(titles::FotoTela &t, int nn)
    {
        marcar(t, QStringLiteral("chkInstrucao_%1").arg(nn, 2, 10, QLatin1Char('0')));
    }

public:
    static titles::FotoTela tituloValidoPublico() { return tituloValido(); }

protected:
    // A title every rule accepts.
    static titles::FotoTela tituloValido()
    {
        titles::FotoTela t;
        combo(t, QStringLiteral("CmbCedente"), QStringLiteral("0001-1234567-01 - BENEFICIARIO 0001"));
        combo(t, QStringLiteral("CmbBloqueto"), QStringLiteral("EMITIDO PELO BANCO (00)"));
        combo(t, QStringLiteral("cmbCarteira"), QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
        combo(t, QStringLiteral("cmbDocumento"), QStringLiteral("DM - DUPLICATA MERCANTIL"));
        t.carteiraEscolhida = true;
        t.prazoRegistro = 365;
        t.exigeSacador = QStringLiteral("N");
        marcar(t, QStringLiteral("OptCobUnica"));
        marcar(t, QStringLiteral("OptAutomatico"));
        data(t, QStringLiteral("mskdataEmissao"), QStringLiteral("15/03/2024"));
        t[QStringLiteral("txtseuNumero")].texto = QStringLiteral("NF-1");
        t[QStringLiteral("txtValorTitulo")].texto = QStringLiteral("100,00");
        combo(t, QStringLiteral("CmbVCTO"), QStringLiteral("Data"));
        data(t, QStringLiteral("mskVencimento"), QStringLiteral("15/04/2024"));
        data(t, QStringLiteral("mskVencimento_AVISTA"), QString());
        data(t, QStringLiteral("mskVencimento_APRESENTACAO"), QString());
        t[QStringLiteral("txtNosso_numero")].texto = QStringLiteral("00000042");
        t[QStringLiteral("txtNC_nossonumero")].texto = QStringLiteral("78");
        combo(t, QStringLiteral("cmbAceite"), QStringLiteral("N"));
        marcar(t, QStringLiteral("OptCNPJSAC"));
        t[QStringLiteral("mskInscricao_sac")].clip = QStringLiteral("12345678000195");
        t[QStringLiteral("txtnomesacado")].texto = QStringLiteral("PAGADOR");
        t[QStringLiteral("txtEnderecoSacado")].texto = QStringLiteral("RUA A, 1");
        t[QStringLiteral("MskCEPSacado")].clip = QStringLiteral("01310100");
        combo(t, QStringLiteral("cmbEstadoSacado"), QStringLiteral("SP"));
        marcar(t, QStringLiteral("optCnpjSacador"));
        t[QStringLiteral("mskInscricao_sacador")].habilitado = false;
        return t;
    }

    static void inserirTitulo(const QString &tabela, qint64 cod, const QString &cedente, const QString &nosso, const QString &seu)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero, Seu_Numero)"
                                          " VALUES (?, ?, ?, ?)")
                               .arg(tabela),
                           {cod, cedente, nosso, seu});
    }

    Ambiente amb; // 15/03/2024 10:00:00
};

// One row of a table: what is spoiled, and what the check answers.
struct CasoCritica {
    const char *nome;
    std::function<void(titles::FotoTela &)> mudar;
    QString mensagem; // "" : the title passes
    QString foco;     // the control that gets the focus ("" : it stays)
    QString titulo = QStringLiteral("Faturix");
};

inline void PrintTo(const CasoCritica &c, std::ostream *os) { *os << c.nome; }

} // namespace fx::teste::titulos

namespace fx::teste::titulos {

// Runs the whole check on the valid title spoiled by each case.
inline void conferirCasos(const QList<CasoCritica> &casos, const titles::AcoesCritica &acoes = {})
{
    for (const CasoCritica &c : casos) {
        SCOPED_TRACE(c.nome);
        titles::FotoTela t = CriticaTeste::tituloValidoPublico();
        if (c.mudar)
            c.mudar(t);
        const std::optional<titles::FalhaCritica> f = titles::criticarTitulo(t, gCnnBanco, acoes);
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(f.has_value()) << (f ? f->mensagem.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->mensagem, c.mensagem);
        EXPECT_EQ(f->foco, c.foco);
        EXPECT_EQ(f->titulo, c.titulo);
    }
}

} // namespace fx::teste::titulos
