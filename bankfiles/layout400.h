#pragma once

// The layouts of the 400-column remittance file, one table of fields per
// record kind, and the primitives that read a record back. The writers
// (registros400.cpp), the readers (boleto printing from a remittance file)
// and the tests take every column from here.
//
// Each table lists its fields in column order and covers columns 1-400
// exactly once; the columns no field of the record uses are listed as blank
// fields. Columns are counted from 1.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace fx::remittance {

// What a field holds.
enum class TipoCampo {
    Texto,   // left-aligned, cut or padded with blanks
    Numero,  // digits with leading zeros (a code, a count, a key)
    Valor,   // an amount or a percentage as digits with implied decimals
    Data,    // a date ddmmyy (some fields take a word instead)
    Brancos, // always blank
    NaoLido, // in a file from the bank: columns this system does not read
};

struct Campo400 {
    const char *nome;
    int coluna;  // first column
    int largura; // columns
    TipoCampo tipo;

    constexpr int ultima() const { return coluna + largura - 1; }
};

// One record kind: its name and its fields in column order.
struct Layout400 {
    const char *nome;
    std::span<const Campo400> campos;
};

namespace layout {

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

} // namespace layout

inline constexpr Layout400 RegHeaderRemessa{"header", layout::header::Campos};
inline constexpr Layout400 RegDetalheRemessa{"detalhe do título", layout::detalhe::Campos};
inline constexpr Layout400 RegMensagemRemessa{"mensagem", layout::mensagem::Campos};
inline constexpr Layout400 LayoutSacador{"sacador", layout::sacador::Campos};
inline constexpr Layout400 LayoutAlteracao{"alteração", layout::alteracao::Campos};
inline constexpr Layout400 LayoutBaixa{"baixa", layout::baixa::Campos};
inline constexpr Layout400 RegTrailerRemessa{"trailer", layout::trailer::Campos};
inline constexpr Layout400 LayoutsRemessa[]{RegHeaderRemessa, RegDetalheRemessa, RegMensagemRemessa, LayoutSacador,
                                            LayoutAlteracao,  LayoutBaixa,       RegTrailerRemessa};

// The columns a table leaves uncovered or covers twice, as "c" or "c-d"
// texts in column order; empty when it covers 1-`largura` exactly once and
// every field has a width of at least one.
QStringList falhasDeCobertura(std::span<const Campo400> campos, int largura = 400);

// --- reading a record back ----------------------------------------------------

// A line kept as a record: its first 400 characters, blank-filled when shorter.
QString copiarLinha(QStringView linha);
// Columns de..ate of a record, counted from 1 (blanks past its end).
QString colunas(const QString &registro, int de, int ate);
// A field of a record, as it stands.
inline QString campo(const QString &registro, const Campo400 &c) { return registro.mid(c.coluna - 1, c.largura); }

// The check of the beneficiary code a record holds in the 13-column field
// `campo`: padded to 13 digits when shorter, its check digits asked of
// nnumcalc, and tried once more shifted right by one place ("0" and its
// first 12 characters), which then stays in the record. When the library
// fails, `codigoFalha` (when given) receives its error code.
enum class CodigoCedente { Valido, Invalido, FalhaBiblioteca };
CodigoCedente verificarCodigoCedente(QString &registro, const Campo400 &campo, qint16 *codigoFalha = nullptr);

} // namespace fx::remittance
