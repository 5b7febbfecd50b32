#pragma once

// What the tables of the edit screen's complete check share: the real
// datecheck, cnpjcheck and cpfcheck in the test's program folder, today
// 15/03/2024, the edited title (key 1, seu número "NF-1") and a few others
// whose seu números a change may meet, two CEP ranges (01000000-01999999 of
// bank 237, 90000000-90999999 of the bank's own agencies), and the picture
// of the edit screen holding a title of 3.000,00 that passes every rule,
// which each case spoils in one place.

#include "tests/titles/edit/dados_apoio.h"

#include "core/procedimentos/globais.h"
#include "tests/support/bancosubstituto.h"
#include "titles/edit/critica_alteracao.h"

#include <functional>

namespace fx::teste::edicao {

inline const QString Aviso = QStringLiteral("Aviso");
inline const QString Faturix = QStringLiteral("Faturix");

class CriticaEdicaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(
            amb, {QStringLiteral("datecheck"), QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
        inserirCedente();
        inserirCedente(QStringLiteral("0002765432101"), QStringLiteral("BENEFICIARIO DOIS"));
        gsTiposPortadora = QStringLiteral("BAT");
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora) VALUES"
                                          " ('01000000', '01999999', 'SAO PAULO         SP', '237', '0001', 'B'),"
                                          " ('90000000', '90999999', '0001PORTO ALEGRE  RS', '907', '0001', 'B')"));
        // The edited title; another of the same beneficiary; one of another
        // beneficiary; one holding the edited title's own seu número; one
        // cleaned up.
        inserirLinha(QStringLiteral("TBTITULO"), 1, Cedente, QStringLiteral("00000001"), QStringLiteral("NF-1"));
        inserirLinha(QStringLiteral("TBTITULO"), 2, Cedente, QStringLiteral("00000002"), QStringLiteral("DUP"));
        inserirLinha(QStringLiteral("TBTITULO"), 3, QStringLiteral("0002765432101"), QStringLiteral("00000003"),
                     QStringLiteral("OUTRO-3"));
        inserirLinha(QStringLiteral("TBTITULO"), 4, Cedente, QStringLiteral("00000004"), QStringLiteral("NF-1"));
        inserirLinha(QStringLiteral("TBTITULO_EXCLUIDO"), 5, Cedente, QStringLiteral("00000005"), QStringLiteral("LIMPO-5"));
    }

    static void inserirLinha(const QString &tabela, qint64 cod, const QString &cedente, const QString &nosso, const QString &seu)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero, Seu_Numero)"
                                          " VALUES (?, ?, ?, ?)")
                               .arg(tabela),
                           {cod, cedente, nosso, seu});
    }

public:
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
    static void texto(titles::FotoTela &t, const QString &nome, const QString &valor) { t[nome].texto = valor; }
    static void clip(titles::FotoTela &t, const QString &nome, const QString &valor) { t[nome].clip = valor; }
    static void marcar(titles::FotoTela &t, const QString &nome, bool marcado = true) { t[nome].marcado = marcado; }
    static void instrucao(titles::FotoTela &t, int nn)
    {
        marcar(t, QStringLiteral("chkInstrucao_%1").arg(nn, 2, 10, QLatin1Char('0')));
    }

    // The edited title as the edit screen shows it; every rule accepts it.
    static titles::FotoTela tituloValido()
    {
        titles::FotoTela t;
        combo(t, QStringLiteral("CmbCedente"), QStringLiteral("0001-1234567-01 - BENEFICIARIO UM"));
        t[QStringLiteral("CmbCedente")].habilitado = false;
        combo(t, QStringLiteral("CmbBloqueto"), QStringLiteral("EMITIDO PELO BANCO (00)"));
        combo(t, QStringLiteral("cmbCarteira"), QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
        combo(t, QStringLiteral("cmbDocumento"), QStringLiteral("DM - DUPLICATA MERCANTIL"));
        t.carteiraEscolhida = true;
        t.prazoRegistro = 365;
        t.exigeSacador = QStringLiteral("N");
        marcar(t, QStringLiteral("OptCobUn"));
        texto(t, QStringLiteral("Txt_Cod_Titulo"), QStringLiteral("1"));
        texto(t, QStringLiteral("txt_seu_numero_original"), QStringLiteral("NF-1"));
        data(t, QStringLiteral("mskdataEmissao"), QStringLiteral("01/03/2024"));
        texto(t, QStringLiteral("txtseuNumero"), QStringLiteral("NF-1"));
        texto(t, QStringLiteral("txtValorTitulo"), QStringLiteral("3.000,00"));
        combo(t, QStringLiteral("CmbVCTO"), QStringLiteral("Data"));
        data(t, QStringLiteral("mskVencimento"), QStringLiteral("15/04/2024"));
        data(t, QStringLiteral("mskVencimento_AVISTA"), QString());
        data(t, QStringLiteral("mskVencimento_APRESENTACAO"), QString());
        combo(t, QStringLiteral("cmbAceite"), QStringLiteral("N"));
        marcar(t, QStringLiteral("OptCNPJSAC"));
        clip(t, QStringLiteral("mskInscricao_sac"), QStringLiteral("11444777000161"));
        texto(t, QStringLiteral("txtnomesacado"), QStringLiteral("PAGADOR"));
        t[QStringLiteral("txtnomesacado")].habilitado = false;
        texto(t, QStringLiteral("txtEnderecoSacado"), QStringLiteral("RUA A, 1"));
        clip(t, QStringLiteral("MskCEPSacado"), QStringLiteral("01310100"));
        combo(t, QStringLiteral("cmbEstadoSacado"), QStringLiteral("SP"));
        marcar(t, QStringLiteral("optCnpjSacador"));
        t[QStringLiteral("mskInscricao_sacador")].habilitado = false;
        return t;
    }

protected:
    Ambiente amb; // 15/03/2024 10:00:00
};

// One row of a table: what is spoiled, and what the check answers.
struct CasoEdicao {
    const char *nome;
    std::function<void(titles::FotoTela &)> mudar;
    QString mensagem; // "" with passa: the title passes
    QString foco;     // the control that gets the focus ("" : it stays)
    QString titulo = Faturix;
    plataforma::Icone icone = plataforma::Icone::Informacao;
    bool passa = false;
};

// A case the check lets through.
inline CasoEdicao passa(const char *nome, std::function<void(titles::FotoTela &)> mudar)
{
    CasoEdicao c{nome, std::move(mudar), QString(), QString()};
    c.passa = true;
    return c;
}

// Runs the whole check on the valid title spoiled by each case.
inline void conferirCasos(const QList<CasoEdicao> &casos, const titles::AcoesCriticaAlteracao &acoes = {})
{
    for (const CasoEdicao &c : casos) {
        SCOPED_TRACE(c.nome);
        titles::FotoTela t = CriticaEdicaoTeste::tituloValido();
        if (c.mudar)
            c.mudar(t);
        const std::optional<titles::FalhaCritica> f = titles::criticarAlteracao(t, gCnnBanco, acoes);
        if (c.passa) {
            EXPECT_FALSE(f.has_value()) << (f ? f->mensagem.toStdString() : std::string());
            continue;
        }
        EXPECT_TRUE(f.has_value());
        if (!f)
            continue;
        EXPECT_EQ(f->mensagem, c.mensagem);
        EXPECT_EQ(f->foco, c.foco);
        EXPECT_EQ(f->titulo, c.titulo);
        EXPECT_EQ(f->icone, c.icone);
    }
}

} // namespace fx::teste::edicao
