#pragma once

// What the tests of the title edit share: a beneficiary, titles put straight
// into the tables (a title printed by the bank, with a drawer, two
// instructions and two messages; or a bare one), and every row of the title
// tables read back in a form that tells storage kinds apart.

#include "core/dados/conexao.h"
#include "tests/support/ambiente.h"
#include "titles/base/dadostitulo.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"

namespace fx::teste::edicao {

inline const QString Cedente = QStringLiteral("0001123456701");
inline const QString CarimboCarregado = QStringLiteral("01/03/2024 09:00:00");

inline void inserirCedente(const QString &codigo = Cedente, const QString &nome = QStringLiteral("BENEFICIARIO UM"))
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)"), {codigo, nome});
}

struct TituloTeste {
    qint64 cod = 1;
    QString nosso = QStringLiteral("00000123");
    QString tipoCobranca = QStringLiteral("C");
    QString respImpressao = QStringLiteral("B");
    qint64 bloqueto = 1;
    qint64 carteira = 1;
    qint64 documento = 51;
    QString forma = QStringLiteral("U");
    QString seu = QStringLiteral("NF-1");
    QVariant valor = 100.0;
    QString tipoVencimento = QStringLiteral("D");
    QString vencimento = QStringLiteral("20/04/2024");
    QString tipoSacado = QStringLiteral("F");
    QString codSacado = QStringLiteral("52998224725");
    QString sacado = QStringLiteral("PAGADOR UM");
    QString tipoSacador = QStringLiteral("J");
    QString codSacador = QStringLiteral("11222333000181");
    QString ua = CarimboCarregado;
    bool completo = true; // two instructions (01 and 09) and two messages (front and beneficiary's)
};

inline void inserirTitulo(const TituloTeste &t)
{
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                       " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao,"
                       " Seu_Numero, Valor_Titulo, Data_Vencimento, Ind_Aceite, Chave_Cliente, Forma_Cobranca,"
                       " Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado, Cidade_Sacado, UF_Sacado,"
                       " Tipo_Sacador, Cod_Sacador, Nome_Sacador, Endereco_Sacador, cep_sacador, Cidade_Sacador,"
                       " UF_Sacador, Ind_Msg_frente, Ind_Msg_verso, Ind_Msg_Cedente, Ind_Impressao, Ind_Instrucao,"
                       " Ult_atualizacao)"
                       " VALUES (?, ?, ?, ?, ?, ?, '37', ?, ?, ?, '01/03/2024', ?, ?, ?, 'n', 'PED 9', ?,"
                       " ?, ?, ?, 'RUA A, 10', '01310100', 'SAO PAULO', 'SP', ?, ?, ?, 'AV B, 2', '90010000',"
                       " 'PORTO ALEGRE', 'RS', ?, 'N', ?, 'S', ?, ?)"),
        {t.cod,
         t.tipoVencimento,
         t.tipoCobranca,
         t.respImpressao,
         Cedente,
         t.nosso,
         t.bloqueto,
         t.carteira,
         t.documento,
         t.seu,
         t.valor,
         t.vencimento,
         t.forma,
         t.tipoSacado,
         t.codSacado,
         t.sacado,
         t.tipoSacador,
         t.codSacador,
         t.codSacador.isEmpty() ? QString() : QStringLiteral("SACADOR LTDA"),
         t.completo ? QStringLiteral("S") : QStringLiteral("N"),
         t.completo ? QStringLiteral("S") : QStringLiteral("N"),
         t.completo ? QStringLiteral("S") : QStringLiteral("N"),
         t.ua});
    if (!t.completo)
        return;
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (?, 9, '20/04/2024', 0, 0, 1.25), (?, 1, '0', 0, 0, 2.5)"),
                       {t.cod, t.cod});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem,"
                                      " ult_atualizacao) VALUES (?, 'F', ?, ?), (?, 'c', 'Não receber', '')"),
                       {t.cod, QStringLiteral("Linha 1\r\nLinha 2 "), t.ua, t.cod});
}

// Every row of a table, each column as SQLite quotes it (kind and value: 1
// and '1' and 1.0 differ), ordered by the whole row.
inline QStringList despejo(const QString &tabela)
{
    QStringList colunas;
    for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabela});
         !rs.fim(); rs.proximo())
        colunas << QStringLiteral("quote(%1)").arg(rs.texto(QStringLiteral("name")));
    QStringList r;
    for (Registros rs =
             gCnnBanco.consultar(QStringLiteral("SELECT %1 FROM %2").arg(colunas.join(QStringLiteral("||'|'||")), tabela));
         !rs.fim(); rs.proximo())
        r << rs.valor(0).toString();
    r.sort();
    return r;
}

// The tables a save may write, for before/after comparisons.
inline QMap<QString, QStringList> retrato()
{
    QMap<QString, QStringList> r;
    for (const char *t : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBSACADO"})
        r.insert(QString::fromLatin1(t), despejo(QString::fromLatin1(t)));
    return r;
}

// One column of the title's row, quoted as SQLite quotes it.
inline QString colunaTitulo(const QString &coluna, qint64 cod = 1)
{
    return gCnnBanco.valorUnico(QStringLiteral("SELECT quote(%1) FROM TBTITULO WHERE Cod_Titulo = ?").arg(coluna), {cod})
        .toString();
}

// The title's instruction rows, quoted, in code order.
inline QStringList instrucoesTitulo(qint64 cod = 1)
{
    QStringList r;
    for (Registros rs = gCnnBanco.consultar(
             QStringLiteral("SELECT quote(cod_texto_instrucao)||','||quote(Data)||','||quote(prazo)||','||quote(percentual)"
                            "||','||quote(valor) FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ? ORDER BY cod_texto_instrucao"),
             {cod});
         !rs.fim(); rs.proximo())
        r << rs.valor(0).toString();
    return r;
}

inline QStringList locaisMensagens(qint64 cod = 1)
{
    QStringList r;
    for (Registros rs = gCnnBanco.consultar(
             QStringLiteral("SELECT Local_Impressao FROM TBTITULO_MENSAGEM WHERE cod_titulo = ? ORDER BY Local_Impressao"),
             {cod});
         !rs.fim(); rs.proximo())
        r << rs.texto(QStringLiteral("Local_Impressao"));
    return r;
}

// Another workstation, on a connection of its own, deletes the title of
// that code with its instructions and messages, then at once saves a new
// title of the beneficiary (seu número "NOVO", an instruction and a
// message), to which the numbering gives the freed code when it was the
// greatest, and the clock the stamp of this second. The new title's code.
// The save asks nnumcalc for the check digits: the caller installs it.
inline qint64 outraEstacaoRecriaOTitulo(const QString &caminhoBanco, qint64 cod, const QString &codCedente = Cedente)
{
    Conexao outra(QStringLiteral("outra estacao"));
    outra.abrir(caminhoBanco);
    {
        Transacao t(outra);
        for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
            outra.executar(QStringLiteral("DELETE FROM %1 WHERE Cod_Titulo = ?").arg(QLatin1String(tabela)), {cod});
        t.confirmar();
    }
    titles::DadosTitulo d;
    d.tipoCobranca = QStringLiteral("C");
    d.respImpressao = QStringLiteral("B");
    d.codCedente = codCedente;
    d.codBloqueto = 1;
    d.codCarteira = 1;
    d.numDocumento = 51;
    d.dataEmissao = QStringLiteral("15/03/2024");
    d.seuNumero = QStringLiteral("NOVO");
    d.valor = titles::lerValor(u"77,00");
    d.dataVencimento = QStringLiteral("20/04/2024");
    d.aceite = QStringLiteral("N");
    d.sacado = {QStringLiteral("J"),       QStringLiteral("11222333000181"), QStringLiteral("OUTRO PAGADOR"),
                QStringLiteral("AV B, 2"), QStringLiteral("90010000"),       QStringLiteral("PORTO ALEGRE"),
                QStringLiteral("RS")};
    d.instrucao(17).marcada = true;
    d.mensagens.frente = {true, QStringLiteral("Mensagem do novo")};
    const titles::ResultadoGravacao r = titles::gravarTitulo(outra, d);
    EXPECT_TRUE(r.gravado()) << r.mensagem.toStdString() << r.causa.toStdString();
    outra.fechar();
    return r.ultimoCodigo();
}

// A statement that fails on purpose: inserting into the table a row of that
// title aborts.
inline void falharAoInserir(const QString &tabela, qint64 codTitulo)
{
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_%1 BEFORE INSERT ON %1 WHEN NEW.Cod_Titulo = %2"
                                      " BEGIN SELECT RAISE(ABORT, 'falha proposital'); END")
                           .arg(tabela)
                           .arg(codTitulo));
}

} // namespace fx::teste::edicao
