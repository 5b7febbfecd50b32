#pragma once

// What the tests of new titles from a remittance file share: a registered
// beneficiary with a code whose check digits are real, titles stored as the
// entry screen stores them, and remittance files written from them by the
// remittance run itself (remittance::BprGeraRemessaCobranca), read back as
// lines or bytes so that a test can change one column of a good file.

#include "core/arquivos/cp1252.h"
#include "core/dados/conexao.h"
#include "remittance/remessa.h"
#include "tests/remittance/remessa_apoio.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/gerador.h"
#include "tests/support/linhas.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace fx::teste::reuso {

// A title of the fixture: its key, nosso número, carteira and what the
// tests look at.
struct TituloFixture {
    qint64 cod = 0;
    QString nosso;       // 8 digits
    qint64 carteira = 1; // 1 "K" cobrança, 5 "D" desconto
    QString respImpressao = QStringLiteral("B");
    double valor = 100.0;
    QString seuNumero = QStringLiteral("NF-1");
    QString tipoSacado = QStringLiteral("F");
    QString codSacado = QStringLiteral("52998224725");
    QString nomeSacado = QStringLiteral("MARIA DA SILVA");
    bool mensagem = false; // a front message
    bool sacador = false;  // a drawer
};

class ReusoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc"), QStringLiteral("datecheck")}));
        inserirCedente(cedente);
    }

    static void inserirCedente(const QString &codigo)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                          " cod_inscricao, endereco, Cidade, Cep, UF) VALUES (?, 'EMPRESA EXEMPLO LTDA',"
                                          " 'J', '11222333000181', 'AV PAULISTA, 1000', 'SAO PAULO', '01310100', 'SP')"),
                           {codigo});
    }

    void inserir(const TituloFixture &t) const
    {
        remessa400::inserirTitulo(t.cod,
                                  {{QStringLiteral("Cod_cedente"), cedente},
                                   {QStringLiteral("Nosso_Numero"), t.nosso},
                                   {QStringLiteral("NC_Nosso_Numero"), digitosNossoNumero(t.nosso)},
                                   {QStringLiteral("Cod_Carteira"), t.carteira},
                                   {QStringLiteral("Tipo_cobranca"), t.carteira == 5 ? QStringLiteral("D") : QStringLiteral("C")},
                                   {QStringLiteral("resp_impressao"), t.respImpressao},
                                   {QStringLiteral("Valor_Titulo"), t.valor},
                                   {QStringLiteral("Seu_Numero"), t.seuNumero},
                                   {QStringLiteral("Tipo_Sacado"), t.tipoSacado},
                                   {QStringLiteral("Cod_Sacado"), t.codSacado},
                                   {QStringLiteral("Nome_Sacado"), t.nomeSacado},
                                   {QStringLiteral("Endereco_Sacado"), QStringLiteral("RUA DAS FLORES, 10")},
                                   {QStringLiteral("cep_sacado"), QStringLiteral("01310100")},
                                   {QStringLiteral("Cidade_Sacado"), QStringLiteral("São Paulo")},
                                   {QStringLiteral("UF_Sacado"), QStringLiteral("SP")},
                                   {QStringLiteral("Tipo_Sacador"), t.sacador ? QStringLiteral("J") : QString()},
                                   {QStringLiteral("Cod_Sacador"), t.sacador ? QStringLiteral("11222333000181") : QString()},
                                   {QStringLiteral("Nome_Sacador"), t.sacador ? QStringLiteral("SACADOR LTDA") : QString()}});
        if (t.mensagem)
            remessa400::inserirMensagem(t.cod, QStringLiteral("F"), QStringLiteral("Não receber após o vencimento."));
    }

    // The remittance run over the titles (inserted first), its file's path.
    QString gerar(const QList<TituloFixture> &titulos, remittance::TipoEstacao estacao = remittance::TipoEstacao::Cliente,
                  const QString &nome = QStringLiteral("COBR400.txt"))
    {
        remittance::OpcoesRemessa o;
        o.caminho = amb.raiz() + QStringLiteral("/remessas/") + nome;
        o.codCedente = cedente;
        o.estacao = estacao;
        for (const TituloFixture &t : titulos) {
            inserir(t);
            o.itens << remessa400::titulo(t.cod);
        }
        const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        EXPECT_TRUE(r.ok) << r.falha.toStdString();
        return r.arquivo;
    }

    // The file's lines (CR LF ends), as text.
    static QStringList linhas(const QString &caminho)
    {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList r = Cp1252::decodificar(f.readAll()).split(QStringLiteral("\r\n"));
        if (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
        return r;
    }

    // A file of these bytes beside the others.
    QString gravarBytes(const QByteArray &bytes, const QString &nome = QStringLiteral("arquivo.txt")) const
    {
        const QString caminho = amb.raiz() + QStringLiteral("/remessas/") + nome;
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }
    // The lines joined by `fim` (and ended by it), in Windows-1252.
    QString gravarLinhas(const QStringList &l, const QByteArray &fim = "\r\n",
                         const QString &nome = QStringLiteral("arquivo.txt")) const
    {
        QByteArray b;
        for (const QString &x : l)
            b += *Cp1252::codificar(x) + fim;
        return gravarBytes(b, nome);
    }

    // Columns de..ate of a line replaced by `texto`.
    static QString trocar(QString linha, int coluna, const QString &texto)
    {
        linha.replace(coluna - 1, texto.size(), texto);
        return linha;
    }

    // Every row of the tables a reading or a failed creation must leave alone.
    static QStringList tabelas()
    {
        QStringList r;
        for (const char *sql : {"SELECT count(*) || ':' || coalesce(max(rowid), 0) FROM TBTITULO",
                                "SELECT count(*) || ':' || coalesce(max(rowid), 0) FROM TBTITULO_INSTRUCAO",
                                "SELECT count(*) || ':' || coalesce(max(rowid), 0) FROM TBTITULO_MENSAGEM",
                                "SELECT count(*) || ':' || coalesce(max(rowid), 0) FROM TBSACADO",
                                "SELECT group_concat(Cod_cedente || '=' || coalesce(Guarda_ultimo_nosso_numero, 'NULL'))"
                                " FROM TBCEDENTE"})
            r << gCnnBanco.valorUnico(QString::fromLatin1(sql)).toString();
        return r;
    }

    Ambiente amb;
    // Agency 0001, account 1234567, with its real check digits.
    const QString cedente = codigoCedenteCompleto(QStringLiteral("0001"), QStringLiteral("1234567"));
};

} // namespace fx::teste::reuso
