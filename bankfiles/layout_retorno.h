#pragma once

// The layouts of the bank's 400-column return file, one table of fields per
// record kind (layout400.h gives the frame): each table covers columns
// 1-400 exactly once. The reader (returnfile/leitura.cpp), its detailed
// report and the tests take every column from here.

#include "bankfiles/layout400.h"

namespace fx::bankfiles::retorno {

constexpr Campo400 naoLido(int de, int ate) { return {"nao_lido", de, ate - de + 1, TipoCampo::NaoLido}; }

// Header: the first line of the file. Only the literal and the beneficiary
// code are read.
namespace header {
inline constexpr Campo400 Identificacao{"identificacao", 1, 19, TipoCampo::Texto}; // "02RETORNO01COBRANCA"
inline constexpr Campo400 CodigoCedente{"codigo_cedente", 27, 13, TipoCampo::Numero};
inline constexpr Campo400 Campos[]{Identificacao, naoLido(20, 26), CodigoCedente, naoLido(40, 400)};
} // namespace header

// Detail: one title and one bank occurrence.
namespace detalhe {
inline constexpr Campo400 TipoRegistro{"tipo_registro", 1, 1, TipoCampo::Numero}; // "1"
inline constexpr Campo400 TipoInscricao{"tipo_inscricao", 2, 2, TipoCampo::Numero};
inline constexpr Campo400 Inscricao{"inscricao", 4, 14, TipoCampo::Numero};
inline constexpr Campo400 Cedente{"cedente", 18, 12, TipoCampo::Numero};
inline constexpr Campo400 Especie{"especie", 30, 6, TipoCampo::Numero};
inline constexpr Campo400 IdentificacaoTitulo{"identificacao_titulo", 38, 25, TipoCampo::Texto};
inline constexpr Campo400 NossoNumero{"nosso_numero", 63, 10, TipoCampo::Numero}; // 8 digits and 2 check digits
inline constexpr Campo400 NossoNumeroOpcional{"nosso_numero_opcional", 73, 10, TipoCampo::Numero};
inline constexpr Campo400 NumeroBlu{"numero_blu", 83, 22, TipoCampo::Numero};
inline constexpr Campo400 Carteira{"carteira", 108, 1, TipoCampo::Texto};
inline constexpr Campo400 Ocorrencia{"ocorrencia", 109, 2, TipoCampo::Numero};
inline constexpr Campo400 DataOcorrencia{"data_ocorrencia", 111, 6, TipoCampo::Data};
inline constexpr Campo400 SeuNumero{"seu_numero", 117, 10, TipoCampo::Texto};
inline constexpr Campo400 NossoNumeroBanco{"nosso_numero_banco", 127, 20, TipoCampo::Numero};
inline constexpr Campo400 Vencimento{"vencimento", 147, 6, TipoCampo::Data};
inline constexpr Campo400 Valor{"valor", 153, 13, TipoCampo::Valor};
inline constexpr Campo400 BancoCobrador{"banco_cobrador", 166, 3, TipoCampo::Numero};
inline constexpr Campo400 AgenciaCobradora{"agencia_cobradora", 169, 5, TipoCampo::Numero};
inline constexpr Campo400 TipoDocumento{"tipo_documento", 174, 2, TipoCampo::Numero};
inline constexpr Campo400 Despesas{"despesas", 176, 13, TipoCampo::Valor};
inline constexpr Campo400 OutrasDespesas{"outras_despesas", 189, 13, TipoCampo::Valor};
inline constexpr Campo400 Abatimento{"abatimento", 228, 13, TipoCampo::Valor};
inline constexpr Campo400 Desconto{"desconto", 241, 13, TipoCampo::Valor};
inline constexpr Campo400 ValorPago{"valor_pago", 254, 13, TipoCampo::Valor};
inline constexpr Campo400 Juros{"juros", 267, 13, TipoCampo::Valor};
inline constexpr Campo400 OutrosRecebimentos{"outros_recebimentos", 280, 13, TipoCampo::Valor};
inline constexpr Campo400 DataCredito{"data_credito", 296, 6, TipoCampo::Data}; // blank when none
inline constexpr Campo400 FormaPagamento{"forma_pagamento", 343, 1, TipoCampo::Texto};
inline constexpr Campo400 Motivos{"motivos", 383, 10, TipoCampo::Texto}; // up to five codes of two characters
inline constexpr Campo400 Sequencia{"sequencia", 395, 6, TipoCampo::Numero};
inline constexpr Campo400 Campos[]{
    TipoRegistro,
    TipoInscricao,
    Inscricao,
    Cedente,
    Especie,
    naoLido(36, 37),
    IdentificacaoTitulo,
    NossoNumero,
    NossoNumeroOpcional,
    NumeroBlu,
    naoLido(105, 107),
    Carteira,
    Ocorrencia,
    DataOcorrencia,
    SeuNumero,
    NossoNumeroBanco,
    Vencimento,
    Valor,
    BancoCobrador,
    AgenciaCobradora,
    TipoDocumento,
    Despesas,
    OutrasDespesas,
    naoLido(202, 227),
    Abatimento,
    Desconto,
    ValorPago,
    Juros,
    OutrosRecebimentos,
    naoLido(293, 295),
    DataCredito,
    naoLido(302, 342),
    FormaPagamento,
    naoLido(344, 382),
    Motivos,
    naoLido(393, 394),
    Sequencia,
};
} // namespace detalhe

// Trailer: the last line; only its record type is known.
namespace trailer {
inline constexpr Campo400 TipoRegistro{"tipo_registro", 1, 1, TipoCampo::Numero}; // "9"
inline constexpr Campo400 Campos[]{TipoRegistro, naoLido(2, 400)};
} // namespace trailer

inline constexpr Layout400 LayoutHeaderRetorno{"header do retorno", header::Campos};
inline constexpr Layout400 LayoutDetalheRetorno{"detalhe do retorno", detalhe::Campos};
inline constexpr Layout400 LayoutTrailerRetorno{"trailer do retorno", trailer::Campos};
inline constexpr Layout400 LayoutsRetorno[]{LayoutHeaderRetorno, LayoutDetalheRetorno, LayoutTrailerRetorno};

} // namespace fx::bankfiles::retorno
