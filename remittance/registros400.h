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

#include "core/valores/dinheiro.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace fx {
class Conexao;
class Data;
} // namespace fx

namespace fx::remittance {

// One record of 400 columns.
class Registro400 {
public:
    static constexpr int Largura = 400;

    Registro400() { limpar(); }
    void limpar() { m_texto.fill(QLatin1Char(' '), Largura); }
    // The value into the columns [coluna, coluna + largura): cut or padded
    // with blanks, control characters as blanks.
    void por(int coluna, int largura, const QString &valor);
    void porSequencia(qint64 numero);
    QString coluna(int de, int ate) const { return m_texto.mid(de - 1, ate - de + 1); }
    const QString &texto() const { return m_texto; }

private:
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
// beside the chosen one (its name with a random suffix), which is written
// whole and synced to the disk by `gravarNoDisco`, before the database
// commits what it carries, and takes the chosen name only on `concluir`,
// after the commit. A run that fails leaves nothing behind; a process
// killed after the commit leaves the whole file under its temporary name.
// The file gets mode 0660 whatever the umask, like the database.
class ArquivoRemessa400 {
public:
    explicit ArquivoRemessa400(const QString &caminho);
    ~ArquivoRemessa400();
    ArquivoRemessa400(const ArquivoRemessa400 &) = delete;
    ArquivoRemessa400 &operator=(const ArquivoRemessa400 &) = delete;

    // The next record's sequence number (1 for the first).
    qint64 sequencia() const { return m_sequencia; }
    // Puts the sequence number into the record, writes it and advances the
    // number. A character the bank's code page cannot carry is refused.
    void gravar(Registro400 &registro);
    // Writes a line as it stands (the branch workstation's test text).
    void gravarLinhaLivre(const QString &linha);
    // Writes what is still buffered and syncs the whole temporary file to
    // the disk, then closes it; fx::Erro on failure. Nothing more can be
    // written after it.
    void gravarNoDisco();
    // Moves the synced temporary file onto the chosen name and syncs the
    // folder; fx::Erro on failure, and the temporary file is then removed.
    void concluir();

private:
    void escrever(const QString &linha);
    void esvaziarBuffer();
    [[noreturn]] void falhaGravacao(int erro) const;

    QString m_caminho;
    QByteArray m_temporario;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_sequencia = 1;
    bool m_noDisco = false;
};

// The look-ups every record of a run needs, read once per run: carteira,
// document kind and instruction codes, the beneficiaries' inscriptions, and
// the front place's line width.
struct ConsultasRemessa;
struct TabelasRemessa {
    QHash<qint64, QString> carteira;   // cod_carteira -> Cod_Remessa
    QHash<qint64, QString> documento;  // Numero_Documento -> Cod_Remessa
    QHash<qint64, QString> instrucao;  // cod_texto_instrucao -> cod_remessa
    int larguraMensagem = 0;           // Tamanho_Linha of place "F"; 0 when missing
    bool temLarguraMensagem = false;
    // The statements read for every title, prepared once.
    std::shared_ptr<ConsultasRemessa> consultas;

    static TabelasRemessa ler(Conexao &conexao);
};

// Header: fx::Erro when the beneficiary is not registered.
void gravarHeader(ArquivoRemessa400 &arquivo, Conexao &conexao, const QString &codCedente, const Data &dia,
                  bool desconto);
// Trailer with the total of the titles written (blank when zero).
void gravarTrailer(ArquivoRemessa400 &arquivo, Dinheiro total);

// The records of one title (detail, messages, drawer); the title's amount as
// stored. fx::Erro when the title is not the beneficiary's or is gone.
Dinheiro gravarDetalheTitulo(ArquivoRemessa400 &arquivo, Conexao &conexao, const TabelasRemessa &tabelas,
                             qint64 codTitulo, const QString &codCedente);
// The records of an alteration request: the drawer-change record when any
// drawer field changed, then one record per changed field in ascending field
// code. fx::Erro when the request is not the beneficiary's, is not an
// alteration, or has no changed field.
void gravarDetalheAlteracao(ArquivoRemessa400 &arquivo, Conexao &conexao, qint64 codAlteracao,
                            const QString &codCedente);
// The write-off record; fx::Erro when the request is not the beneficiary's
// write-off request.
void gravarDetalheBaixa(ArquivoRemessa400 &arquivo, Conexao &conexao, qint64 codAlteracao,
                        const QString &codCedente);

// The message records of one title (front "94", back "98"), lines wrapped at
// the front place's width.
void gravarMensagens(ArquivoRemessa400 &arquivo, Conexao &conexao, const TabelasRemessa &tabelas,
                     qint64 codTitulo, const QString &inscricaoCedente, const QString &codCedente,
                     const QString &chaveCliente, const QString &nossoNumero10, const QString &letraCarteira);

// The records a file holds at most: the six digits of the sequence number.
inline constexpr qint64 MaximoRegistros = 999999;

// How many records the writers above write for one item, counted without
// writing: a title's detail, message and drawer records; an alteration
// request's drawer-change and field records; a write-off request's one
// record. An item its writer would refuse counts what it finds.
qint64 registrosDoTitulo(const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente);
qint64 registrosDaAlteracao(Conexao &conexao, qint64 codAlteracao, const QString &codCedente);

// The header's version text, "QZ VERSAO (major.minor.0.revision)".
QString textoVersao();

} // namespace fx::remittance
