#pragma once

// The layouts of the 400-column remittance file this system writes, one
// table of fields per record kind (layout400.h gives the frame). The writer
// (remittance/registros400.cpp), the readers (boleto printing from a
// remittance file, new titles from a remittance file) and the tests take
// every column from here.

#include "bankfiles/layout400.h"
#include "core/valores/dinheiro.h"

#include <QByteArrayView>
#include <QStringView>

#include <optional>

namespace fx::bankfiles::remessa {

constexpr Campo400 brancos(int de, int ate) { return {"brancos", de, ate - de + 1, TipoCampo::Brancos}; }

// Every record ends with its sequence number in the file.
inline constexpr Campo400 Sequencia{"sequencia", 395, 6, TipoCampo::Numero};

// Header: the first record of the file.
namespace header {
inline constexpr Campo400 Identificacao{"identificacao", 1, 9, TipoCampo::Texto}; // "01REMESSA"
inline constexpr Campo400 CodigoCedente{"codigo_cedente", 27, 13, TipoCampo::Numero};
inline constexpr Campo400 NomeCedente{"nome_cedente", 47, 30, TipoCampo::Texto};
inline constexpr Campo400 Banco{"banco", 77, 11, TipoCampo::Texto}; // number and name
inline constexpr Campo400 DataGeracao{"data_geracao", 95, 6, TipoCampo::Data};
inline constexpr Campo400 CodigoDesconto{"codigo_desconto", 110, 4, TipoCampo::Numero};
inline constexpr Campo400 MarcaDesconto{"marca_desconto", 115, 1, TipoCampo::Texto};
inline constexpr Campo400 Versao{"versao", 149, 246, TipoCampo::Texto};
inline constexpr Campo400 Campos[]{
    Identificacao,     brancos(10, 26), CodigoCedente,     brancos(40, 46), NomeCedente,       Banco,
    brancos(88, 94),   DataGeracao,     brancos(101, 109), CodigoDesconto,  brancos(114, 114), MarcaDesconto,
    brancos(116, 148), Versao,          Sequencia,
};
} // namespace header

// Title detail (occurrence "01"). Its fields serve the drawer, alteration
// and write-off records too, which fill fewer of them.
namespace detalhe {
inline constexpr Campo400 TipoRegistro{"tipo_registro", 1, 1, TipoCampo::Numero}; // "1"
inline constexpr Campo400 CodigoCedente{"codigo_cedente", 18, 13, TipoCampo::Numero};
inline constexpr Campo400 ChaveCliente{"chave_cliente", 38, 25, TipoCampo::Texto};
inline constexpr Campo400 NossoNumero{"nosso_numero", 63, 10, TipoCampo::Numero}; // 8 digits and 2 check digits
// The drawer's code and name, or the beneficiary-receipt message.
inline constexpr Campo400 SacadorOuMensagem{"sacador_ou_mensagem", 73, 32, TipoCampo::Texto};
inline constexpr Campo400 Carteira{"carteira", 108, 1, TipoCampo::Texto};
inline constexpr Campo400 Ocorrencia{"ocorrencia", 109, 2, TipoCampo::Numero};
inline constexpr Campo400 SeuNumero{"seu_numero", 111, 10, TipoCampo::Texto};
inline constexpr Campo400 Vencimento{"vencimento", 121, 6, TipoCampo::Data}; // or "AVISTA", "APREST"
inline constexpr Campo400 Valor{"valor", 127, 13, TipoCampo::Valor};
inline constexpr Campo400 Banco{"banco", 140, 3, TipoCampo::Numero};
inline constexpr Campo400 EspecieDocumento{"especie_documento", 148, 2, TipoCampo::Numero};
inline constexpr Campo400 Aceite{"aceite", 150, 1, TipoCampo::Texto};
inline constexpr Campo400 Emissao{"emissao", 151, 6, TipoCampo::Data};
inline constexpr Campo400 Instrucao1{"instrucao_1", 157, 2, TipoCampo::Numero};
inline constexpr Campo400 Instrucao2{"instrucao_2", 159, 2, TipoCampo::Numero};
inline constexpr Campo400 TipoJuros{"tipo_juros", 161, 1, TipoCampo::Numero};
inline constexpr Campo400 Juros{"juros", 162, 12, TipoCampo::Valor};
inline constexpr Campo400 DataDesconto{"data_desconto", 174, 6, TipoCampo::Data};
inline constexpr Campo400 Desconto{"desconto", 180, 13, TipoCampo::Valor};
inline constexpr Campo400 Abatimento{"abatimento", 206, 13, TipoCampo::Valor};
inline constexpr Campo400 TipoInscricao{"tipo_inscricao", 219, 2, TipoCampo::Numero};
inline constexpr Campo400 Inscricao{"inscricao", 221, 14, TipoCampo::Numero};
inline constexpr Campo400 Nome{"nome", 235, 35, TipoCampo::Texto};
// The code of the interest or fine instruction that carries a date.
inline constexpr Campo400 InstrucaoComData{"instrucao_com_data", 270, 5, TipoCampo::Texto};
inline constexpr Campo400 Endereco{"endereco", 275, 40, TipoCampo::Texto};
inline constexpr Campo400 PercentualMulta{"percentual_multa", 322, 3, TipoCampo::Valor};
inline constexpr Campo400 PrazoMulta{"prazo_multa", 325, 2, TipoCampo::Numero};
inline constexpr Campo400 Cep{"cep", 327, 8, TipoCampo::Numero};
inline constexpr Campo400 Cidade{"cidade", 335, 15, TipoCampo::Texto};
inline constexpr Campo400 Uf{"uf", 350, 2, TipoCampo::Texto};
inline constexpr Campo400 PrazoDevolucao{"prazo_devolucao", 370, 2, TipoCampo::Numero}; // return or protest days
inline constexpr Campo400 DataInstrucao{"data_instrucao", 372, 6, TipoCampo::Data};
inline constexpr Campo400 ValorMulta{"valor_multa", 378, 13, TipoCampo::Valor};
inline constexpr Campo400 FimInstrucao = brancos(391, 394);
inline constexpr Campo400 Campos[]{
    TipoRegistro,
    brancos(2, 17),
    CodigoCedente,
    brancos(31, 37),
    ChaveCliente,
    NossoNumero,
    SacadorOuMensagem,
    brancos(105, 107),
    Carteira,
    Ocorrencia,
    SeuNumero,
    Vencimento,
    Valor,
    Banco,
    brancos(143, 147),
    EspecieDocumento,
    Aceite,
    Emissao,
    Instrucao1,
    Instrucao2,
    TipoJuros,
    Juros,
    DataDesconto,
    Desconto,
    brancos(193, 205),
    Abatimento,
    TipoInscricao,
    Inscricao,
    Nome,
    InstrucaoComData,
    Endereco,
    brancos(315, 321),
    PercentualMulta,
    PrazoMulta,
    Cep,
    Cidade,
    Uf,
    brancos(352, 369),
    PrazoDevolucao,
    DataInstrucao,
    ValorMulta,
    FimInstrucao,
    Sequencia,
};
} // namespace detalhe

// Message record (occurrence "94" front, "98" back): three lines of 90
// characters, each after its carriage-control column.
namespace mensagem {
using detalhe::TipoRegistro;
inline constexpr Campo400 TipoInscricao{"tipo_inscricao", 2, 2, TipoCampo::Numero}; // "02"
inline constexpr Campo400 InscricaoCedente{"inscricao_cedente", 4, 14, TipoCampo::Numero};
using detalhe::Carteira;
using detalhe::ChaveCliente;
using detalhe::CodigoCedente;
using detalhe::NossoNumero;
using detalhe::Ocorrencia;
inline constexpr Campo400 Controle[3]{
    {"controle_1", 111, 1, TipoCampo::Texto},
    {"controle_2", 202, 1, TipoCampo::Texto},
    {"controle_3", 293, 1, TipoCampo::Texto},
};
inline constexpr Campo400 Linha[3]{
    {"linha_1", 112, 90, TipoCampo::Texto},
    {"linha_2", 203, 90, TipoCampo::Texto},
    {"linha_3", 294, 90, TipoCampo::Texto},
};
inline constexpr Campo400 Campos[]{
    TipoRegistro, TipoInscricao,    InscricaoCedente, CodigoCedente, brancos(31, 37),   ChaveCliente,
    NossoNumero,  brancos(73, 107), Carteira,         Ocorrencia,    Controle[0],       Linha[0],
    Controle[1],  Linha[1],         Controle[2],      Linha[2],      brancos(384, 394), Sequencia,
};
} // namespace mensagem

// Drawer record of a title (occurrence "14").
namespace sacador {
using namespace detalhe;
inline constexpr Campo400 Campos[]{
    TipoRegistro,
    brancos(2, 17),
    CodigoCedente,
    brancos(31, 37),
    ChaveCliente,
    NossoNumero,
    brancos(73, 108),
    Ocorrencia,
    brancos(111, 218),
    TipoInscricao,
    Inscricao,
    Nome,
    brancos(270, 274),
    Endereco,
    brancos(315, 326),
    Cep,
    Cidade,
    Uf,
    brancos(352, 394),
    Sequencia,
};
} // namespace sacador

// Alteration request records: one per changed field (the field code is the
// occurrence) and the drawer change (occurrence "24"), which puts the new
// drawer into the payer's fields.
namespace alteracao {
using namespace detalhe;
inline constexpr Campo400 Campos[]{
    TipoRegistro,
    brancos(2, 17),
    CodigoCedente,
    brancos(31, 37),
    ChaveCliente,
    NossoNumero,
    brancos(73, 108),
    Ocorrencia,
    SeuNumero,
    Vencimento,
    brancos(127, 205),
    Abatimento,
    TipoInscricao,
    Inscricao,
    Nome,
    brancos(270, 274),
    Endereco,
    brancos(315, 326),
    Cep,
    Cidade,
    Uf,
    brancos(352, 369),
    PrazoDevolucao,
    brancos(372, 394),
    Sequencia,
};
} // namespace alteracao

// The rebate an alteration request stores (its changed fields 4, grant, and
// 5, cancel) as the request's record carries it in its Abatimento columns:
// Brazilian notation with at most two decimals, not negative, within the
// integer digits of those columns. Nothing when the record cannot carry it:
// the writer refuses such a request, and the request screens refuse the
// amount before they store it.
std::optional<Dinheiro> valorAbatimentoPedido(QStringView conteudo);

// Write-off request record (occurrence "02").
namespace baixa {
using namespace detalhe;
inline constexpr Campo400 Campos[]{
    TipoRegistro, brancos(2, 17),    CodigoCedente, brancos(31, 62),   NossoNumero, brancos(73, 108),
    Ocorrencia,   brancos(111, 126), Valor,         brancos(140, 394), Sequencia,
};
} // namespace baixa

// Trailer: the last record, with the total of the titles.
namespace trailer {
inline constexpr Campo400 TipoRegistro{"tipo_registro", 1, 1, TipoCampo::Numero}; // "9"
inline constexpr Campo400 Total{"total", 28, 13, TipoCampo::Valor};
inline constexpr Campo400 Campos[]{TipoRegistro, brancos(2, 27), Total, brancos(41, 394), Sequencia};
} // namespace trailer

inline constexpr Layout400 RegHeaderRemessa{"header", header::Campos};
inline constexpr Layout400 RegDetalheRemessa{"detalhe do título", detalhe::Campos};
inline constexpr Layout400 RegMensagemRemessa{"mensagem", mensagem::Campos};
inline constexpr Layout400 LayoutSacador{"sacador", sacador::Campos};
inline constexpr Layout400 LayoutAlteracao{"alteração", alteracao::Campos};
inline constexpr Layout400 LayoutBaixa{"baixa", baixa::Campos};
inline constexpr Layout400 RegTrailerRemessa{"trailer", trailer::Campos};
inline constexpr Layout400 LayoutsRemessa[]{RegHeaderRemessa, RegDetalheRemessa, RegMensagemRemessa, LayoutSacador,
                                            LayoutAlteracao,  LayoutBaixa,       RegTrailerRemessa};

// What a record of a remittance file is part of, as the layouts above write
// it: a title's entry (its detail record, occurrence "01", its message
// records, "94" front and "98" back, and its drawer record, "14"), a
// write-off request ("02") or an alteration request (any other occurrence of
// a detail record: the codes of its changed fields, below 90, and the drawer
// change, "24").
enum class TipoRegistroRemessa { Entrada, Alteracao, Baixa };

// The kind of a record, by its first column ("1") and its occurrence (two
// digits); nothing for the header, the trailer and a line that is no record
// of these kinds. The bytes are the record's columns as the file holds them.
std::optional<TipoRegistroRemessa> tipoDoRegistro(QByteArrayView registro);

// The bounds of a remittance file read back (the boleto printing from a
// file, new titles from a file), far past any file the writer makes: a first
// line longer than LimiteCabecalho is no header; more than LimiteRegistros
// lines after it are no remittance (and keeping them all would exhaust the
// memory). LimiteBytes is the most the file may hold: its lines of 400
// characters with CR LF come to some 80 MB, the rest is room for lines
// longer than their 400 columns; a larger file is refused when it is opened,
// by the opener of outside files (core/arquivos/arquivoexterno.h).
inline constexpr int LimiteCabecalho = 500;
inline constexpr int LimiteRegistros = 200000;
inline constexpr qint64 LimiteBytes = qint64(256) * 1024 * 1024;

} // namespace fx::bankfiles::remessa
