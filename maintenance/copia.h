#pragma once

// Copying tables from a backup into the open database, the steps of the
// restore (restore.h) and of the upgrade tool's restore.
//
// A backup is a file the user chose, so it is input to check: before
// anything is copied, EsquemaBackup::ler compares every table the restore
// copies with the same table of the open database. Names come from the open
// database only; a backup column that the open database lacks refuses the
// whole file (except the address parts of the older beneficiary layout,
// which are folded into the address), and so does a backup that lacks a
// column the open database cannot do without (its key, or a required column
// with no default). A backup of an older version whose tables lack newer,
// optional columns still loads: those columns take their defaults. Then
// EsquemaBackup::verificarValores refuses a file with a value its column in
// the open database would not take (a word in a number column, a blob
// anywhere), which no screen could read.
//
// The copies run on the open database with the backup attached to it under
// the schema name "copia" (CopiaBackup::anexar), inside the caller's
// transaction: each table is emptied and filled by one INSERT ... SELECT
// over the checked columns, so every value keeps its type. A NULL text
// becomes '' and a NULL number 0, as the restore always wrote them, except
// in a row's key: a row without a value in its key (NULL, empty or only
// blanks; for the titles also the beneficiary and nosso número) is refused
// and recorded as a refused row is, never stored under a 0 or an empty key
// that every such row would share. Codes
// are stored trimmed, as every screen stores them, and a beneficiary code of
// fewer than 13 digits is padded with zeros to 13.
//
// A row the open database refuses for a rule of its own (a duplicate key, a
// value of the wrong type) does not stop the copy:
// the copy goes on row by row, the open database's row with the same key is
// deleted and the insert tried once more (so a later backup row replaces an
// earlier one, as before), and a row that is still refused is recorded with
// its key and the reason, for the caller to report. Any other failure of the
// database raises fx::Erro: a read or write error, a damaged backup, a lock
// held beyond the wait end the copy with nothing copied row by row.

#include "core/dados/conexao.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace fx::restauracao {

// The schema name under which the backup is attached to the open database.
inline const QString EsquemaCopia = QStringLiteral("copia");

// How the recovery from a duplicate payer finds the open database's row:
// by the inscription padded with zeros to 15 digits and the type, as the
// payers' key compares them (the main program), or by the inscription as it
// is stored (the upgrade tool).
enum class ChaveSacado { InscricaoPreenchida, InscricaoComoGravada };

// The columns of one table as both databases have them.
struct TabelaBackup {
    QString nome;              // as the open database spells it
    QStringList colunas;       // the open database's columns that the backup has, in the open database's order
    QStringList textos;        // of those, the ones of text affinity (lower-cased)
    QStringList numeros;       // and those of numeric affinity (lower-cased)
    QStringList colunasBackup; // every column of the backup's table, in its order, as the backup spells it
};

// The backup's tables checked against the open database.
class EsquemaBackup {
public:
    // Reads the backup's tables through `backup` (a connection open on the
    // backup file) and the open database's through `viva`. Returns the reason
    // the file is not a backup of this system's database, or an empty text
    // when every table of the restore checks out. Database failures raise
    // fx::Erro.
    QString ler(Conexao &backup, Conexao &viva);
    // After ler(): the reason the file is refused for a value that its
    // column in the open database would not take (a number column holding
    // what is not a number, nor an empty text; a text column a blob), or an
    // empty text. Database failures raise fx::Erro.
    QString verificarValores(Conexao &backup) const;

    bool tem(const QString &tabela) const { return m_tabelas.contains(tabela.toUpper()); }
    const TabelaBackup &tabela(const QString &tabela) const; // raises fx::Erro when it has no such table

    // The tables the restore copies, in its order.
    static QStringList tabelasDoRestore();
    // Of those, the ones a backup of an earlier version may lack: the purge
    // period, the remittances made and the bank's answers to instructions.
    static QStringList tabelasOpcionais();
    // The older beneficiary layout's address parts, folded into the address.
    static QStringList partesEnderecoAntigo();
    // The columns an earlier version had that this one no longer keeps, as
    // "TABELA.Coluna": a backup's values of them are left out.
    static QStringList colunasRetiradas();

private:
    QHash<QString, TabelaBackup> m_tabelas; // by upper-cased name
};

// A backup row the open database refused even after the recovery.
struct LinhaRecusada {
    QString tabela;
    QString chave;      // "Cod_Titulo = 12, ..." — the row's key as it would be stored
    QString motivo;     // the database's sentence, for the user
    TextoDoMotor motor; // the engine's own text, for the log with the report
};

struct OpcoesCopia {
    ChaveSacado chaveSacado = ChaveSacado::InscricaoPreenchida;
};

class CopiaBackup {
public:
    // `destino`: the open database, with the backup attached (anexar) and a
    // transaction open; `esquema`: the checked tables.
    CopiaBackup(Conexao &destino, const EsquemaBackup &esquema, const OpcoesCopia &opcoes = {});

    // Attaches the backup file, read-only, to the connection under
    // EsquemaCopia; the returned object detaches it when it goes (after the
    // transaction: neither can be done inside one).
    class Anexo {
    public:
        Anexo(Conexao &conexao, const QString &arquivo);
        ~Anexo();
        Anexo(const Anexo &) = delete;
        Anexo &operator=(const Anexo &) = delete;
        void desanexar();

    private:
        Conexao &m_conexao;
        bool m_anexado = false;
    };

    // Replaces the whole table with the backup's rows. False when a row was
    // refused (recorded in recusadas()); the other rows are copied.
    bool BprCopiaTabela(const QString &tabela);
    // Writes every backup beneficiary over its namesake, one by one: the
    // older layout's address parts folded into the address, and the greater
    // of the two last nossos números kept, compared as numbers. Beneficiaries
    // the backup lacks stay. An empty backup table changes nothing.
    bool BprCopiaCedentes();
    // Replaces the users with the backup's, then re-creates the three
    // built-in users with their codes, profile "A" and no password of their
    // own (theirs come from fxopcoes.ini). An empty backup table changes
    // nothing.
    bool BprCopiaLogins();

    const QList<LinhaRecusada> &recusadas() const { return m_recusadas; }

    // The greater of two last nossos números: compared as numbers, the open
    // database's kept when they are equal; a value that is not a number loses
    // against one that is, and an empty one against any other.
    static QString maiorNossoNumero(const QString &atual, const QString &doBackup);
    // A code as it is stored: trimmed; a beneficiary code made of fewer than
    // 13 digits padded with zeros to 13.
    static QString codigoGravado(const QString &codigo, bool codigoCedente);
    // The same for a beneficiary code, in SQL, of the SQL expression `valor`.
    static QString codigoCedenteGravadoSql(const QString &valor);

private:
    QString expressao(const TabelaBackup &t, const QString &coluna) const;
    // The row's key for the report; `semChave`: a row refused for lacking
    // it, named with its line in the file and what it lacks.
    QString chaveDaLinha(const TabelaBackup &t, qint64 rowid, bool semChave = false) const;
    // `semChave`: the condition, true for a row without its key (empty: the
    // table has none to judge).
    bool copiarLinhaALinha(const TabelaBackup &t, const QString &insercao, const QString &semChave);
    void recusar(const QString &tabela, const QString &chave, const Erro &e);
    void recusarSemChave(const TabelaBackup &t, qint64 rowid);

    Conexao &m_destino;
    const EsquemaBackup &m_esquema;
    OpcoesCopia m_opcoes;
    QList<LinhaRecusada> m_recusadas;
};

} // namespace fx::restauracao
