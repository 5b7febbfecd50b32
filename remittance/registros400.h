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

#include "bankfiles/layout400.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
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

// Digits with leading zeros to `largura`; a longer text is kept whole (the
// caller's field cuts it).
QString zeros(const QString &digitos, int largura);
// A stored date "dd/mm/yyyy" as ddmmyy; an empty or malformed text gives an
// empty value (blanks).
QString ddmmaa(const QString &dataTexto);
// An amount as `largura` digits with two implied decimals; a value that does
// not fit the field (or is negative) is refused with fx::Erro naming `campo`.
QString digitosValor(Dinheiro valor, int largura, const QString &campo);

// The remittance file being written: the records go to a temporary file
// beside the chosen one (its name, a dot, six random letters or digits and
// ".gravando"), locked for as long as the file is being written, which is
// written whole and synced to the disk by `gravarNoDisco`, before the
// database commits what it carries, and takes the chosen name only on
// `nomear`, after the commit. A run that fails leaves nothing behind. A
// process killed after the commit leaves the whole file under its temporary
// name; the run records that name in its transaction (gravadas.h), so that
// the next run in the folder, or the program's start, gives the file its
// name instead of removing it (tratarSobras). The file gets mode 0660
// whatever the umask, like the database. Every failure names its cause in
// Portuguese.
class ArquivoRemessa400 {
public:
    explicit ArquivoRemessa400(const QString &caminho);
    ~ArquivoRemessa400();
    ArquivoRemessa400(const ArquivoRemessa400 &) = delete;
    ArquivoRemessa400 &operator=(const ArquivoRemessa400 &) = delete;

    // The next record's sequence number (1 for the first).
    qint64 sequencia() const { return m_sequencia; }
    // Puts the sequence number into the record, writes it and advances the
    // number. A record that is not 400 columns long, or a character the
    // bank's code page cannot carry, is refused with fx::Erro.
    void gravar(Registro400 &registro);
    // Writes a line as it stands (the branch workstation's test text).
    void gravarLinhaLivre(const QString &linha);
    // Writes what is still buffered and syncs the whole temporary file, and
    // its entry in the folder, to the disk; fx::Erro on failure. Nothing more can be
    // written after it.
    void gravarNoDisco();
    // Moves the synced temporary file onto the chosen name; fx::Erro on
    // failure. A file that cannot take its name is kept whole under its
    // temporary name (mantido), no longer locked.
    void nomear();
    // Brings the new name to the disk (a sync of the folder): the errno of
    // the failure, or 0. The file has its name either way.
    [[nodiscard]] int confirmarNome() const;
    // Both: fx::Erro when the file could not take its name or the folder
    // could not be synced.
    void concluir();
    // The temporary file's path while the file is being written.
    QString temporario() const;
    // Where the file stayed when it could not take its name; empty
    // otherwise.
    QString mantido() const;

private:
    void escrever(const QString &linha);
    void esvaziarBuffer();
    [[noreturn]] void falhaGravacao(int erro) const;

    QString m_caminho;
    QByteArray m_temporario;
    QByteArray m_mantido;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_sequencia = 1;
    bool m_noDisco = false;
};

// What became of a file left whole under its temporary name by a run that
// recorded it.
enum class DestinoGravado {
    Nomeado,     // it took its chosen name now
    JaNomeado,   // no longer there, and a file has the chosen name
    NomeOcupado, // another file has the chosen name: it stays where it is
    EmUso,       // a run holds it: left alone
    Perdido,     // neither it nor a file under the chosen name is there
    Falha,       // it could not be looked at or named (erro says why)
};

struct Nomeacao {
    DestinoGravado destino = DestinoGravado::Falha;
    // The errno of a failure; with Nomeado, of the folder's sync that did
    // not confirm the new name (0 when it did).
    int erro = 0;
};

// Gives the recorded file `temporario` of the folder its chosen name `nome`,
// never replacing a file already there (a hard link, then the temporary name
// removed, as the writer does; a move that refuses to replace where the file
// system has no links), and syncs the folder. A file a run holds locked is
// left alone. Never fails: the outcome says what happened.
Nomeacao nomearArquivoGravado(const QString &pasta, const QString &temporario, const QString &nome);

// A temporary file of the folder that the database recorded, as tratarSobras
// found it.
struct SobraGravada {
    QString temporario;
    QString nome;
    Nomeacao nomeacao;
};

// The leftovers of the writer in the folder: only regular files of the
// writer's name forms, never through a link, and only those no run holds
// (each is held locked while it is looked at; a file whose lock cannot be
// asked for is left alone). A temporary file for which `nomeGravado` (asked
// while the file is held) gives the chosen name recorded by its run is
// named as nomearArquivoGravado does and listed; one it gives nothing for
// was left by a run killed before its commit, and is removed, and so is a
// file left before it was locked (".novo"). Only `nomeGravado` may raise.
QList<SobraGravada> tratarSobras(const QString &pasta,
                                 const std::function<std::optional<QString>(const QString &temporario)> &nomeGravado);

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

void BprGravaHeader(ArquivoRemessa400 &arquivo, const HeaderRemessa &header);
// Trailer with the total of the titles written (blank when zero).
void BprGravaTrailer(ArquivoRemessa400 &arquivo, Dinheiro total);

// The records of one title: detail, messages, drawer.
void BprGravaDetalheTitulo(ArquivoRemessa400 &arquivo, const TituloRemessa &titulo);
// The message records of one title (front "94", back "98"), lines wrapped at
// its message width.
void BprGravaMensagens(ArquivoRemessa400 &arquivo, const TituloRemessa &titulo);
// The records of an alteration request: the drawer-change record when any
// drawer field changed, then one record per changed field in ascending field
// code. fx::Erro on an amount its record cannot carry.
void BprGravaDetalheAlteracao(ArquivoRemessa400 &arquivo, const AlteracaoRemessa &alteracao);
// The write-off record.
void BprGravaDetalheBaixa(ArquivoRemessa400 &arquivo, const BaixaRemessa &baixa);

// The records a message of `texto` takes when wrapped at `largura`.
qint64 registrosDaMensagem(const QString &texto, int largura);

// The records a file holds at most: the six digits of the sequence number.
inline constexpr qint64 MaximoRegistros = 999999;

// The header's version text, "QZ VERSAO (major.minor.0.revision)".
QString textoVersao();

} // namespace fx::remittance
