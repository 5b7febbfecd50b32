#pragma once

// The print dictionary of one boleto: the display texts that the page
// sections print, by key, with the title's message lines and its amount in
// cents. Built from the database (here) or from a remittance-file record,
// then handed to the page driver (bloqueto.h).

#include "core/valores/dinheiro.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <array>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::impressao {

// Message lines of one boleto: 29 on the front (the front-message box) and
// 29 on the back (the mail back side), each at most 83 characters.
inline constexpr int LinhasMensagem = 29;
inline constexpr int LarguraLinhaMensagem = 83;

struct MensagensBloqueto {
    std::array<QString, LinhasMensagem> frente;
    std::array<QString, LinhasMensagem> verso;

    void limpar();

    // Fills one side from line 0 with a stored message: split at each line
    // break (CR LF, or a lone LF), every line (empty ones included) taking at
    // least one entry, a longer line going on in the next entries 83
    // characters at a time. Lines past the 29th are dropped: false then.
    static bool preencher(std::array<QString, LinhasMensagem> &lado, const QString &mensagem);
};

// The keys, all lower case. Reading a key never set gives empty text.
namespace chave {
inline const QString DtEmissao = QStringLiteral("dt_emissao");
inline const QString IndAceite = QStringLiteral("ind_aceite");
inline const QString NossoNum = QStringLiteral("nosso_num");       // 8 digits
inline const QString NossoNumero = QStringLiteral("nosso_numero"); // 12345678.90
inline const QString SeuNumero = QStringLiteral("seu_numero");
inline const QString ValorTitulo = QStringLiteral("valor_titulo"); // R$ 1.234,56
inline const QString DtVencto = QStringLiteral("dt_vencto");       // dd/mm/yyyy, "V" or "A"
inline const QString SacadoCep = QStringLiteral("sacado_cep");
inline const QString SacadoCidade = QStringLiteral("sacado_cidade");
inline const QString SacadoDoc = QStringLiteral("sacado_doc");
inline const QString SacadoLograd = QStringLiteral("sacado_lograd");
inline const QString SacadoNome = QStringLiteral("sacado_nome");
inline const QString SacadoUf = QStringLiteral("sacado_uf");
inline const QString SacadorDoc = QStringLiteral("sacador_doc");
inline const QString SacadorNome = QStringLiteral("sacador_nome");
inline const QString CodAgencia = QStringLiteral("cod_agencia"); // 4 digits
inline const QString CodCedente = QStringLiteral("cod_cedente"); // the account, 7 digits
inline const QString NcCedente = QStringLiteral("nc_cedente");
inline const QString CedenteCep = QStringLiteral("cedente_cep");
inline const QString CedenteCidade = QStringLiteral("cedente_cidade");
inline const QString CedenteCod = QStringLiteral("cedente_cod");
inline const QString CedenteDoc = QStringLiteral("cedente_doc");
inline const QString CedenteLograd = QStringLiteral("cedente_lograd");
inline const QString CedenteNome = QStringLiteral("cedente_nome");
inline const QString CedenteUf = QStringLiteral("cedente_uf");
inline const QString EspecieDoc = QStringLiteral("especie_doc");
inline const QString LocalPagto = QStringLiteral("local_pagto");
inline const QString CedenteMsg = QStringLiteral("cedente_msg");
// instrucao_1, instrucao_2, ...
QString instrucao(int n);
} // namespace chave

inline const QString TextoLocalPagamento = QStringLiteral("PAGUE PREFERENCIALMENTE NA REDE INTEGRADA QUORVELA");

struct DicImpressao {
    QHash<QString, QString> chaves;

    // The title's amount in cents: the bar code and the daily interest take
    // it from here, never from the display text of valor_titulo.
    Dinheiro valor;

    // The title's messages, carried with its dictionary so that a whole job
    // of titles can be built before anything is drawn.
    MensagensBloqueto mensagens;

    // The title the dictionary was built from (Cod_Titulo), 0 when it came
    // from a remittance file.
    qint64 codTitulo = 0;

    QString texto(const QString &k) const { return chaves.value(k); }
    void definir(const QString &k, const QString &v) { chaves.insert(k, v); }
    bool contem(const QString &k) const { return chaves.contains(k); }

    // How messages name the title: "nosso número 00000123.05" and, when the
    // title has one, " (seu número ABC)".
    QString identificacao() const;
};

// Builds the dictionary of the title `codTitulo` from the database, with its
// beneficiary, carteira, document kind, instructions and messages. Writes
// nothing. Raises fx::Erro when the title or one of the rows it refers to
// is missing, or when a message has more lines than a side holds.
DicImpressao BprMontaDadosTitulo(Conexao &conexao, qint64 codTitulo);

// A digest (SHA-256, in hex) of everything the dictionary gives a boleto to
// print: its texts, amount and message lines, not the title's code. Two
// dictionaries that hold the same have the same summary, and any change of
// one of them gives another. A screen keeps the one of the title it loaded,
// to tell a change of what the boleto shows from a change of the title's
// other fields.
QString resumoImpresso(const DicImpressao &dicionario);

// The sentence printed for one bank instruction (empty for a code without
// one). `data` and `prazo` are printed as given; `prazo` counts as days when
// it reads as a non-zero whole number. `valor` is in cents, `percentual` in
// 1/10 000 (2,50% is 25000). Raises fx::Erro for codes 12, 13, 15 and 16
// when `prazo` is not a number.
QString BprTextoInstrucao(int codigo, const QString &data, const QString &prazo, Dinheiro valor, Percentual percentual);

// Formats shared by the builders: "R$ 1.234,56"; 12345-678; the payer's or
// beneficiary's inscription by its kind ("F" 123.456.789-01, "J"
// 12.345.678/0001-90, anything else as stored).
QString formatarValorBoleto(Dinheiro valor);
QString formatarCep(const QString &cep);
QString formatarInscricao(const QString &tipo, const QString &inscricao);

} // namespace fx::impressao
