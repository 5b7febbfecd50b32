#pragma once

// The 400-column remittance file: the record frame every record shares and
// the writers of its records (header, title detail with its messages and
// drawer, alteration and write-off requests, trailer).
//
// A record is 400 columns counted from 1, cleared to blanks, filled field by
// field (a value left-aligned, cut at its width or padded with blanks; line
// breaks, tabs and other control characters become blanks), and carries its
// sequence number in columns 395-400. The file is Windows-1252 with CR LF
// after every record, the last one included.
//
// The writers write into a sink (SaidaRegistros), which numbers and writes
// the records: in a run, the file on the disk of arquivoremessa.h. In a run
// the writers of the rows (titles and requests) run off the run's thread,
// on the worker of the run's queue (fila.h), one row after the other, and
// the header's and the trailer's on the run's thread before and after it:
// they touch nothing but the record values handed to them and the sink (no
// database, no shared variable of the program, no widget).

#include "bankfiles/layout400.h"
#include "core/erro.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace fx::remittance {

// One record of 400 columns, filled through the fields of its layout
// (bankfiles/layout_remessa.h).
class Registro400 {
public:
    Registro400() { limpar(); }
    void limpar();
    // The value into the field: cut or padded with blanks, control
    // characters as blanks.
    void por(const bankfiles::Campo400 &campo, const QString &valor) { por(campo.coluna, campo.largura, QStringView(valor)); }
    void por(const bankfiles::Campo400 &campo, QStringView valor) { por(campo.coluna, campo.largura, valor); }
    // The value across the fields `de` to `ate` (one after the other in
    // the layout), as one field.
    void por(const bankfiles::Campo400 &de, const bankfiles::Campo400 &ate, const QString &valor)
    {
        por(de.coluna, ate.ultima() - de.coluna + 1, QStringView(valor));
    }
    void porSequencia(qint64 numero);
    const QString &texto() const { return m_texto; }

private:
    void por(int coluna, int largura, QStringView valor);

    QString m_texto;
};

// Where the writers below put their records, one after the other.
class SaidaRegistros {
public:
    virtual ~SaidaRegistros() = default;
    // The next record's sequence number (1 for the first).
    virtual qint64 sequencia() const = 0;
    // Puts the sequence number into the record, writes it and advances the
    // number. A record that is not 400 columns long is refused with fx::Erro,
    // a character the bank's code page cannot carry with RecusaDeCaractere;
    // the number stays for the next record.
    virtual void gravar(Registro400 &registro) = 0;

protected:
    SaidaRegistros() = default;
    SaidaRegistros(const SaidaRegistros &) = default;
    SaidaRegistros &operator=(const SaidaRegistros &) = default;
};

// A record with a character the bank's code page cannot carry (number
// Cp1252::CaractereRecusado). Its text names the record by its sequence
// number; the run, which knows which row the record is of, names the row
// instead (the character is kept for it).
class RecusaDeCaractere : public Erro {
public:
    RecusaDeCaractere(qint64 sequencia, const QString &caractere);
    const QString &caractere() const { return m_caractere; }

private:
    QString m_caractere;
};

// Digits with leading zeros to `largura`; a longer text is kept whole (the
// caller's field cuts it).
QString zeros(const QString &digitos, int largura);
// A stored date "dd/mm/yyyy" as ddmmyy; an empty or malformed text gives an
// empty value (blanks).
QString ddmmaa(const QString &dataTexto);
// An amount as `largura` digits with two implied decimals; a value that does
// not fit the field (or is negative) is refused with fx::Erro naming `campo`.
QString digitosValor(Dinheiro valor, int largura, const QString &campo);

// What the writers below format, as the run read it from the database
// (dados_remessa.h). Texts as stored; the writers trim, pad and cut.

// A payer or a drawer.
struct PessoaRemessa {
    QString tipo; // "F" CPF, "J" CNPJ, "O" other
    QString codigo;
    QString nome;
    QString endereco;
    QString cep;
    QString cidade;
    QString uf;
};

struct HeaderRemessa {
    QString codCedente;
    QString nomeCedente;
    Data dia;
    bool desconto = false;
};

// One instruction row of a title, in the order the file takes them.
struct InstrucaoRemessa {
    qint64 codigo = 0;  // cod_texto_instrucao
    QString codRemessa; // the instruction's code in the file
    QString data;       // "dd/mm/yyyy" or empty
    qint64 prazo = 0;
    Percentual percentual;
    Dinheiro valor;
};

// One printed message of a title.
struct MensagemRemessa {
    QString local; // "F" front, "V" back, "C" the beneficiary's receipt
    QString texto;
};

struct TituloRemessa {
    QString codCedente;
    QString chaveCliente;
    QString nossoNumero;
    QString ncNossoNumero;
    QString letraCarteira; // empty when the carteira has no code
    QString seuNumero;
    QString tipoVencimento;
    QString dataVencimento;
    Dinheiro valor;
    QString respImpressao;
    QString codDocumento; // the document kind's code in the file
    QString aceite;
    QString dataEmissao;
    PessoaRemessa sacado;
    PessoaRemessa sacador; // no drawer when its code is blank
    // The beneficiary-receipt message, when the title has one.
    std::optional<QString> mensagemCedente;
    QList<InstrucaoRemessa> instrucoes;
    QList<MensagemRemessa> mensagens;
    // The beneficiary's inscription as 14 digits (empty when not found).
    QString inscricaoCedente;
    // The width the messages are wrapped at.
    int larguraMensagem = 90;
};

struct CampoAlterado {
    qint64 codigo = 0;
    QString conteudo;
};

struct AlteracaoRemessa {
    qint64 codAlteracao = 0;
    QString codCedente;
    QString nossoNumero;
    QString ncNossoNumero;
    // The changed fields in ascending code; a code above 89 is the drawer's.
    QList<CampoAlterado> campos;
};

struct BaixaRemessa {
    QString codCedente;
    QString nossoNumero;
    QString ncNossoNumero;
};

void BprGravaHeader(SaidaRegistros &saida, const HeaderRemessa &header);
// Trailer with the total of the titles written (blank when zero).
void BprGravaTrailer(SaidaRegistros &saida, Dinheiro total);

// The records of one title: detail, messages, drawer.
void BprGravaDetalheTitulo(SaidaRegistros &saida, const TituloRemessa &titulo);
// The message records of one title (front "94", back "98"), lines wrapped at
// its message width.
void BprGravaMensagens(SaidaRegistros &saida, const TituloRemessa &titulo);
// The records of an alteration request: the drawer-change record when any
// drawer field changed, then one record per changed field in ascending field
// code. fx::Erro on an amount its record cannot carry.
void BprGravaDetalheAlteracao(SaidaRegistros &saida, const AlteracaoRemessa &alteracao);
// How many records BprGravaDetalheAlteracao writes for a request of changed
// fields of these codes: one per code below 90, and one for the drawer's
// change when any code is 90 or more.
qint64 registrosDaAlteracao(const QList<qint64> &codigos);
qint64 registrosDaAlteracao(const AlteracaoRemessa &alteracao);
// The write-off record.
void BprGravaDetalheBaixa(SaidaRegistros &saida, const BaixaRemessa &baixa);

// The records a message of `texto` takes when wrapped at `largura`.
qint64 registrosDaMensagem(QStringView texto, int largura);
// The same for the text as the database holds it (UTF-8).
qint64 registrosDaMensagem(QByteArrayView utf8, int largura);
// Whether a message of place `local` is the beneficiary's receipt ("C" in
// either case), which goes into the detail record, not into records of its own.
bool localDoRecibo(QStringView local);

// The records a file holds at most: the six digits of the sequence number.
inline constexpr qint64 MaximoRegistros = 999999;

// The header's version text, "QZ VERSAO (major.minor.0.revision)".
QString textoVersao();

} // namespace fx::remittance
