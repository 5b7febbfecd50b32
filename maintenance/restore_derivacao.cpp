#include "maintenance/restore_derivacao.h"

#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/valores/datas.h"
#include "maintenance/copia.h"
#include "maintenance/restore_colunas.h"
#include "maintenance/restore_gravadas.h"
#include "remittance/conteudo.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace fx::restauracao {

namespace {

// The columns of the bank's answers that a version that paired them with
// what the remittances carried has; a backup's table without one of them is
// of a version that did not.
const QStringList kColunasDoPareamento = {QStringLiteral("Arquivo"), QStringLiteral("Linha"), QStringLiteral("Remessa_par"),
                                          QStringLiteral("Tipo_par"), QStringLiteral("Item_par")};

// A nosso número as the derivations take it: its text trimmed, made of
// digits only, as its value.
QString nossoAparado(const QString &coluna) { return QStringLiteral("trim(coalesce(%1, ''))").arg(coluna); }
QString soDigitos(const QString &expressao) { return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(expressao); }

// A stored date 'dd/mm/yyyy' (any other text is no date to judge).
QString formaDeData(const QString &coluna)
{
    return QStringLiteral("%1 GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]'").arg(coluna);
}

// The schema a table of the marks is read from: the live ones as the copy
// left them in the open database, the cleaned-up ones as the backup holds
// them (the restore empties the open database's).
QString esquemaDe(const TabelaDasMarcas &m) { return m.limpeza ? EsquemaCopia : QStringLiteral("main"); }

// The beneficiary and the nosso número of a row of the marks: the live
// ones as the copy stored them (codes trimmed, the beneficiary's padded),
// the cleaned-up ones as the backup holds them, made so here.
QString cedenteDe(const TabelaDasMarcas &m)
{
    return m.limpeza ? CopiaBackup::codigoCedenteGravadoSql(QStringLiteral("Cod_cedente")) : QStringLiteral("Cod_cedente");
}
QString nossoDe(const TabelaDasMarcas &m)
{
    return m.limpeza ? nossoAparado(QStringLiteral("Nosso_Numero")) : QStringLiteral("Nosso_Numero");
}

// Each title's answer (live or cleaned up; every code but none) kept as an
// answer applied after every remittance made, its moment not known
// (Incerta); a title that has a row of its code and date already keeps
// only that one.
void respostasDosTitulos(Conexao &destino)
{
    const qint64 ultima = respostas::ultimaRemessa(destino);
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        const QString tabela = QLatin1String(m.tabela);
        if (!tabela.startsWith(QLatin1String("TBTITULO")))
            continue;
        const QString esquema = esquemaDe(m);
        const QList<Coluna> colunas = colunasDe(destino, esquema, tabela);
        if (!temColunas(colunas,
                        {QStringLiteral("Cod_cedente"), QStringLiteral("Nosso_Numero"), QStringLiteral("cod_ocorrencia")}))
            continue;
        const QString data = temColuna(colunas, QStringLiteral("data_ocorrencia"))
                                 ? QStringLiteral("coalesce(data_ocorrencia, '')")
                                 : QStringLiteral("''");
        (void)destino.executar(
            QStringLiteral("INSERT OR IGNORE INTO main.TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                           " data_ocorrencia, Ultima_remessa, Incerta) SELECT n.cedente, CAST(n.nosso AS INTEGER), n.codigo,"
                           " n.data, ?, 1 FROM (SELECT %1 AS cedente, %2 AS nosso, CAST(cod_ocorrencia AS INTEGER) AS"
                           " codigo, %3 AS data FROM %4.%5) n WHERE n.codigo <> 0 AND %6")
                .arg(cedenteDe(m), nossoDe(m), data, esquema, tabela, soDigitos(QStringLiteral("n.nosso"))),
            {ultima});
    }
}

// What a remittance that holds no marks any more may have carried: an
// earlier version's undo took a request's marks away with the remittance's
// (and a number given again holds the later run's marks), so a request it
// holds as not sent, typed on or before such a remittance, may be in that
// remittance's file, which the bank may have. Each such request (live or
// cleaned up, its typing date data_situacao a date) is derived as carried
// by the first of them, by day and order, of its beneficiary or of none
// known, as a guess (Incerto): the bank's answer to it then pairs, uncertain,
// with an item the database holds as not sent, and marks it. The remittances that hold no marks are those
// under which the marks left no item (derived just before); they are read
// once into a table of the connection's own, keyed for the look-up of each
// request.
void pedidosDasRemessasSemMarcas(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("DROP TABLE IF EXISTS temp.fx_remessa_sem_marcas"));
    (void)destino.executar(QStringLiteral("CREATE TEMP TABLE fx_remessa_sem_marcas (cedente TEXT NOT NULL, dia TEXT NOT NULL,"
                                          " Cod_remessa INTEGER NOT NULL, d TEXT NOT NULL, n INTEGER NOT NULL,"
                                          " PRIMARY KEY (cedente, dia, Cod_remessa))"));
    (void)destino.executar(
        QStringLiteral("INSERT INTO temp.fx_remessa_sem_marcas (cedente, dia, Cod_remessa, d, n) SELECT r.Cod_cedente, %1,"
                       " r.Cod_remessa, r.data_remessa, r.num_remessa FROM main.TBREMESSA r WHERE r.num_remessa > 0 AND %2"
                       " AND NOT EXISTS (SELECT 1 FROM main.TBREMESSA_ITEM i WHERE i.Cod_remessa = r.Cod_remessa)")
            .arg(sql::anoMesDia(QStringLiteral("r.data_remessa")), formaDeData(QStringLiteral("r.data_remessa"))));
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        const QString tabela = QLatin1String(m.tabela);
        if (tabela.startsWith(QLatin1String("TBTITULO")))
            continue;
        const QString esquema = esquemaDe(m);
        if (!temColunas(colunasDe(destino, esquema, tabela),
                        {QStringLiteral("cod_alteracao"), QStringLiteral("Cod_cedente"), QStringLiteral("Nosso_Numero"),
                         QStringLiteral("situacao_titulo"), QStringLiteral("data_situacao"), QLatin1String(m.numero)}))
            continue;
        (void)destino.executar(
            QStringLiteral("INSERT OR IGNORE INTO main.TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                           " data_remessa, num_remessa, Incerto) SELECT u.Cod_remessa, p.tipo, p.chave, p.cedente,"
                           " CAST(p.nosso AS INTEGER), u.d, u.n, 1 FROM (SELECT upper(trim(coalesce(situacao_titulo, ''))) AS"
                           " tipo, cod_alteracao AS chave, %1 AS cedente, %2 AS nosso, data_situacao AS digitado FROM %3.%4"
                           " WHERE coalesce(%5, 0) = 0) p CROSS JOIN temp.fx_remessa_sem_marcas u"
                           " ON u.rowid = (SELECT f.rowid FROM temp.fx_remessa_sem_marcas f WHERE f.cedente IN (p.cedente, '')"
                           " AND f.dia >= %6 ORDER BY f.dia, f.Cod_remessa LIMIT 1)"
                           " WHERE p.tipo IN ('A', 'B') AND %7 AND %8")
                .arg(cedenteDe(m), nossoDe(m), esquema, tabela, QLatin1String(m.numero),
                     sql::anoMesDia(QStringLiteral("p.digitado")), formaDeData(QStringLiteral("p.digitado")),
                     soDigitos(QStringLiteral("p.nosso"))));
    }
    (void)destino.executar(QStringLiteral("DROP TABLE temp.fx_remessa_sem_marcas"));
}

// Each derived table's step: its caption, as the plan's, and the bar
// between the plan's last table and the compaction.
QString legendaDerivada(const char *tabela) { return QStringLiteral("Importando a Tabela %1...").arg(QLatin1String(tabela)); }
constexpr double PosicaoDerivada = 95;

} // namespace

void derivarOQueFalta(Conexao &destino, const EsquemaBackup &esquema, Acompanhamento *acompanhamento)
{
    const auto etapa = [acompanhamento](const char *tabela) {
        if (acompanhamento)
            acompanhamento->etapa(legendaDerivada(tabela), PosicaoDerivada);
    };
    if (!esquema.tem(QStringLiteral("TBREMESSA"))) {
        etapa("TBREMESSA");
        derivarRemessas(destino);
    }
    const bool semItens = !esquema.tem(QStringLiteral("TBREMESSA_ITEM"));
    if (semItens || !temColuna(colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_ITEM")), QStringLiteral("Registros"))) {
        etapa("TBREMESSA_ITEM");
        if (semItens)
            derivarItens(destino);
        registrosDosItens(destino);
    } else {
        registrosNaoContados(destino);
    }
    // Its items went with the ones derived above, and its numbers are
    // TBREMESSA's.
    if (!esquema.tem(QStringLiteral("TBREMESSA_RETOMADA")))
        (void)destino.executar(QStringLiteral("DELETE FROM main.TBREMESSA_RETOMADA"));
    if (!esquema.tem(QStringLiteral("TBTITULO_RESPOSTA"))) {
        etapa("TBTITULO_RESPOSTA");
        derivarRespostas(destino);
    } else if (!temColunas(colunasDe(destino, EsquemaCopia, QStringLiteral("TBTITULO_RESPOSTA")), kColunasDoPareamento)) {
        etapa("TBTITULO_RESPOSTA");
        completarRespostas(destino);
    }
}

void derivarRemessas(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("DELETE FROM main.TBREMESSA"));
    const QList<Coluna> registro = colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_GRAVADA"));
    if (!temColunas(registro, kColunasDoRegistro) || !temColuna(registro, QStringLiteral("Resumo_arquivo")))
        return;
    QStringList filtro{QStringLiteral("num_remessa > 0"), QStringLiteral("Resumo_arquivo <> ''")};
    if (temColuna(registro, QStringLiteral("Situacao")))
        filtro << QStringLiteral("Situacao = 'R'");
    if (temColuna(registro, QStringLiteral("Outro_arquivo")))
        filtro << QStringLiteral("Outro_arquivo = 0");

    // The beneficiary of each date and number: of a title sent in it, or of
    // a request, live or cleaned up, in that order. The live ones are found
    // by the index of their number and date; the cleaned-up ones, which the
    // backup may hold without one, are read once into a table of the
    // connection's own keyed by the number and date.
    QStringList cedentes;
    (void)destino.executar(QStringLiteral("DROP TABLE IF EXISTS temp.fx_cedente_da_remessa"));
    (void)destino.executar(QStringLiteral("CREATE TEMP TABLE fx_cedente_da_remessa (n INTEGER NOT NULL, d TEXT NOT NULL,"
                                          " cedente TEXT NOT NULL, PRIMARY KEY (n, d))"));
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        const QString esquema = esquemaDe(m);
        if (!temColunas(colunasDe(destino, esquema, QLatin1String(m.tabela)),
                        {QStringLiteral("Cod_cedente"), QLatin1String(m.data), QLatin1String(m.numero)}))
            continue;
        if (!m.limpeza) {
            cedentes << QStringLiteral("(SELECT t.Cod_cedente FROM main.%1 t WHERE t.%2 = r.n AND t.%3 = r.d LIMIT 1)")
                            .arg(QLatin1String(m.tabela), QLatin1String(m.numero), QLatin1String(m.data));
            continue;
        }
        (void)destino.executar(QStringLiteral("INSERT OR IGNORE INTO temp.fx_cedente_da_remessa (n, d, cedente) SELECT l.n,"
                                              " l.d, %1 FROM (SELECT %2 AS n, coalesce(%3, '') AS d, min(Cod_cedente) AS c"
                                              " FROM %4.%5 WHERE %2 > 0 GROUP BY 1, 2) l")
                                   .arg(CopiaBackup::codigoCedenteGravadoSql(QStringLiteral("l.c")), QLatin1String(m.numero),
                                        QLatin1String(m.data), esquema, QLatin1String(m.tabela)));
    }
    cedentes << QStringLiteral("c.cedente") << QStringLiteral("''");
    (void)destino.executar(
        QStringLiteral("INSERT INTO main.TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                       " SELECT row_number() OVER (ORDER BY %1, r.n, r.primeira), coalesce(%2), r.d, r.n, r.resumo"
                       " FROM (SELECT data_remessa AS d, num_remessa AS n, Resumo_arquivo AS resumo, min(rowid) AS primeira"
                       " FROM %3.TBREMESSA_GRAVADA WHERE %4 GROUP BY 1, 2, 3) r"
                       " LEFT JOIN temp.fx_cedente_da_remessa c ON c.n = r.n AND c.d = r.d")
            .arg(sql::anoMesDia(QStringLiteral("r.d")), cedentes.join(QStringLiteral(", ")), EsquemaCopia,
                 filtro.join(QStringLiteral(" AND "))));
    (void)destino.executar(QStringLiteral("DROP TABLE temp.fx_cedente_da_remessa"));
}

void derivarItens(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("DELETE FROM main.TBREMESSA_ITEM"));
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        const QString esquema = esquemaDe(m);
        const QString tabela = QLatin1String(m.tabela);
        const bool titulos = tabela.startsWith(QLatin1String("TBTITULO"));
        const QString chave = titulos ? QStringLiteral("Cod_Titulo") : QStringLiteral("cod_alteracao");
        QStringList exigidas{chave, QStringLiteral("Cod_cedente"), QStringLiteral("Nosso_Numero"), QLatin1String(m.data),
                             QLatin1String(m.numero)};
        if (!titulos)
            exigidas << QStringLiteral("situacao_titulo");
        if (!temColunas(colunasDe(destino, esquema, tabela), exigidas))
            continue;
        // A title sent is its entry; of the requests, the alterations and
        // write-offs (the log rows of the titles sent are not requests).
        const QString tipo = titulos ? QStringLiteral("'G'") : QStringLiteral("upper(trim(coalesce(situacao_titulo, '')))");
        const QString tipos = titulos ? QStringLiteral("'G'") : QStringLiteral("'A', 'B'");
        // The remittance by the index of its date and number.
        (void)destino.executar(
            QStringLiteral("INSERT OR IGNORE INTO main.TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                           " data_remessa, num_remessa) SELECT coalesce((SELECT max(r.Cod_remessa) FROM main.TBREMESSA r"
                           " WHERE r.data_remessa = i.d AND r.num_remessa = i.n), 0), i.tipo, i.chave, i.cedente,"
                           " CAST(i.nosso AS INTEGER), i.d, i.n FROM (SELECT %1 AS tipo, %2 AS chave, %3 AS cedente,"
                           " %4 AS nosso, coalesce(%5, '') AS d, %6 AS n FROM %7.%8 WHERE %6 > 0) i"
                           " WHERE i.tipo IN (%9) AND %10")
                .arg(tipo, chave, cedenteDe(m), nossoDe(m), QLatin1String(m.data), QLatin1String(m.numero), esquema, tabela,
                     tipos, soDigitos(QStringLiteral("i.nosso"))));
    }
    pedidosDasRemessasSemMarcas(destino);
}

namespace {

// A remittance made (TBREMESSA), with the files its records name: its own
// folder and name, and, of one an earlier version made, the record of the
// files (TBREMESSA_GRAVADA, the backup's and the open database's) of its
// date, number and digest.
struct RemessaFeita {
    qint64 codRemessa = 0;
    QString codCedente;
    QString data;
    qint64 numero = 0;
    QString dia; // yyyymmdd; empty for no date
    QString resumo;
    QStringList caminhos;
};

// The remittances made, by day and order, and what each one's file carries
// (remittance/conteudo.h), read when first asked and once.
class ArquivosDasRemessas {
public:
    explicit ArquivosDasRemessas(Conexao &destino)
    {
        // By date, number and digest.
        const auto chave = [](const QString &data, qint64 numero, const QString &resumo) {
            return QStringList{data, QString::number(numero), resumo}.join(QChar(0));
        };
        QHash<QString, QStringList> registrados;
        for (const QString &esquema : {EsquemaCopia, QStringLiteral("main")}) {
            if (!temColunas(colunasDe(destino, esquema, QStringLiteral("TBREMESSA_GRAVADA")),
                            {QStringLiteral("Pasta"), QStringLiteral("Nome_arquivo"), QStringLiteral("data_remessa"),
                             QStringLiteral("num_remessa"), QStringLiteral("Resumo_arquivo")}))
                continue;
            destino.ler(QStringLiteral("SELECT data_remessa, num_remessa, Resumo_arquivo, Pasta, Nome_arquivo FROM"
                                       " %1.TBREMESSA_GRAVADA WHERE Resumo_arquivo <> ''")
                            .arg(esquema),
                        {}, [&](const Linha &l) {
                            registrados[chave(l.texto(0), l.inteiro(1), l.texto(2))] << QDir(l.texto(3)).filePath(l.texto(4));
                        });
        }
        destino.ler(QStringLiteral("SELECT Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo, Pasta,"
                                   " Nome_arquivo FROM main.TBREMESSA"),
                    {}, [&](const Linha &l) {
                        RemessaFeita r{l.inteiro(0), l.texto(1), l.texto(2), l.inteiro(3), respostas::diaDe(l.texto(2)),
                                       l.texto(4),   {}};
                        if (!l.texto(5).isEmpty() && !l.texto(6).isEmpty())
                            r.caminhos << QDir(l.texto(5)).filePath(l.texto(6));
                        r.caminhos << registrados.value(chave(r.data, r.numero, r.resumo));
                        r.caminhos.removeDuplicates();
                        m_remessas << r;
                    });
        std::sort(m_remessas.begin(), m_remessas.end(), [](const RemessaFeita &a, const RemessaFeita &b) {
            return std::pair(a.dia, a.codRemessa) < std::pair(b.dia, b.codRemessa);
        });
        for (qsizetype i = 0; i < m_remessas.size(); ++i)
            m_lugar.insert(m_remessas.at(i).codRemessa, i);
    }

    const QList<RemessaFeita> &remessas() const { return m_remessas; }
    // Its place among remessas(); -1 for none.
    qsizetype lugar(qint64 codRemessa) const { return m_lugar.value(codRemessa, -1); }

    // What the remittance's file carries; nothing when no file of its
    // digest is found.
    const std::optional<remittance::ConteudoDaRemessa> &conteudo(qint64 codRemessa)
    {
        auto it = m_lidos.find(codRemessa);
        if (it == m_lidos.end()) {
            std::optional<remittance::ConteudoDaRemessa> c;
            if (const qsizetype i = lugar(codRemessa); i >= 0)
                for (const QString &caminho : m_remessas.at(i).caminhos)
                    if ((c = remittance::lerConteudoDaRemessa(caminho, m_remessas.at(i).resumo)))
                        break;
            it = m_lidos.insert(codRemessa, c);
        }
        return *it;
    }

private:
    QList<RemessaFeita> m_remessas;
    QHash<qint64, qsizetype> m_lugar;
    QHash<qint64, std::optional<remittance::ConteudoDaRemessa>> m_lidos;
};

bankfiles::remessa::TipoRegistroRemessa tipoNoArquivo(QStringView letra)
{
    using bankfiles::remessa::TipoRegistroRemessa;
    switch (respostas::tipoDeLetra(letra).value_or(respostas::TipoItem::Entrada)) {
    case respostas::TipoItem::Alteracao:
        return TipoRegistroRemessa::Alteracao;
    case respostas::TipoItem::Baixa:
        return TipoRegistroRemessa::Baixa;
    case respostas::TipoItem::Entrada:
        break;
    }
    return TipoRegistroRemessa::Entrada;
}

// An item whose file may say more than its marks: an alteration whose
// records were not counted, or an item the upgrade guessed.
struct ItemAConferir {
    qint64 codRemessa = 0;
    QString tipo;
    qint64 codItem = 0;
    QString codCedente;
    qint64 nossoNumero = 0;
    bool incerto = false;

    remittance::ItemDoArquivo noArquivo() const { return {codCedente, nossoNumero, tipoNoArquivo(tipo)}; }
};

// What the files of the remittances made say, where they are there and are
// the files their runs recorded (by digest), with a remittance header: the
// records each alteration took, when it is its title's only alteration
// there and the file holds records of it (where it holds none, it tells
// nothing of what the alteration took); and whether an item the upgrade
// guessed a remittance left without marks carried was carried. A guess its
// remittance's file carries is certain (when it is its title's only such
// item there); one it does not carry moves to the next remittance of its
// beneficiary left without marks whose file is not there (nor tells
// anything) or carries it, or goes when none is.
void conferirPelosArquivos(Conexao &destino, const QList<ItemAConferir> &itens, const QSet<qint64> &comMarcas)
{
    if (itens.isEmpty())
        return;
    ArquivosDasRemessas arquivos(destino);
    // How many items of one title and kind each remittance holds: a file
    // tells their records apart only where there is one.
    QHash<std::pair<qint64, remittance::ItemDoArquivo>, int> iguais;
    for (const ItemAConferir &i : std::as_const(itens))
        ++iguais[{i.codRemessa, i.noArquivo()}];

    struct Mudanca {
        ItemAConferir item;
        std::optional<qint64> para; // the remittance it moves to; none: it goes
    };
    QList<Mudanca> mudancas;
    for (const ItemAConferir &i : std::as_const(itens)) {
        const std::optional<remittance::ConteudoDaRemessa> &conteudo = arquivos.conteudo(i.codRemessa);
        if (!conteudo)
            continue;
        const qint64 registros = conteudo->value(i.noArquivo(), 0);
        const bool unico = iguais.value({i.codRemessa, i.noArquivo()}) == 1;
        if (registros > 0) {
            if (unico)
                (void)destino.executar(QStringLiteral("UPDATE main.TBREMESSA_ITEM SET Incerto = 0, Registros = ?"
                                                      " WHERE Cod_remessa = ? AND Tipo = ? AND Cod_item = ?"),
                                       {i.tipo == QLatin1String("A") ? registros : 1, i.codRemessa, i.tipo, i.codItem});
            continue;
        }
        // An alteration its marks hold as carried, of which its file holds
        // no record: the file tells nothing of what it took, which stays
        // not known.
        if (!i.incerto)
            continue;
        // Not in its file: the next remittance left without marks that may
        // have carried it.
        Mudanca m{i, std::nullopt};
        const QList<RemessaFeita> &todas = arquivos.remessas();
        for (qsizetype k = arquivos.lugar(i.codRemessa) + 1; k >= 1 && k < todas.size(); ++k) {
            const RemessaFeita &r = todas.at(k);
            if (comMarcas.contains(r.codRemessa) || r.numero <= 0 || r.dia.isEmpty()
                || !(r.codCedente.isEmpty() || r.codCedente == i.codCedente))
                continue;
            const std::optional<remittance::ConteudoDaRemessa> &outro = arquivos.conteudo(r.codRemessa);
            if (!outro || outro->value(i.noArquivo(), 0) > 0) {
                m.para = r.codRemessa;
                break;
            }
        }
        mudancas << m;
    }
    for (const Mudanca &m : std::as_const(mudancas)) {
        const ItemAConferir &i = m.item;
        (void)destino.executar(
            QStringLiteral("DELETE FROM main.TBREMESSA_ITEM WHERE Cod_remessa = ? AND Tipo = ? AND Cod_item = ?"),
            {i.codRemessa, i.tipo, i.codItem});
        if (!m.para)
            continue;
        const RemessaFeita &r = arquivos.remessas().at(arquivos.lugar(*m.para));
        // Still a guess: where that remittance's file is there it carries
        // the title's records of that kind, but not which request's.
        (void)destino.executar(QStringLiteral("INSERT OR IGNORE INTO main.TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item,"
                                              " Cod_cedente, Nosso_Numero, data_remessa, num_remessa, Incerto, Registros)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                               {r.codRemessa, i.tipo, i.codItem, i.codCedente, i.nossoNumero, r.data, r.numero,
                                i.tipo == QLatin1String("A") ? -1 : 1});
    }
}

// Each item a remittance carried to be told by its file: an alteration
// whose records are not known, and an item the upgrade guessed; and the
// remittances that hold marks.
void conferirPelosArquivos(Conexao &destino)
{
    QList<ItemAConferir> itens;
    QSet<qint64> comMarcas;
    destino.ler(QStringLiteral("SELECT Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero, Incerto, Registros"
                               " FROM main.TBREMESSA_ITEM WHERE Cod_remessa > 0"),
                {}, [&](const Linha &l) {
                    const bool incerto = l.inteiro(5) != 0;
                    if (!incerto)
                        comMarcas.insert(l.inteiro(0));
                    if (incerto || (l.texto(1) == QLatin1String("A") && l.inteiro(6) < 0))
                        itens.append({l.inteiro(0), l.texto(1), l.inteiro(2), l.texto(3), l.inteiro(4), incerto});
                });
    conferirPelosArquivos(destino, itens, comMarcas);
}

} // namespace

void registrosDosItens(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("UPDATE main.TBREMESSA_ITEM SET Registros = CASE Tipo WHEN 'A' THEN -1 ELSE 1 END"));
    conferirPelosArquivos(destino);
}

void registrosNaoContados(Conexao &destino)
{
    // Those alone, each the only alteration of its title its remittance
    // carried (a file tells no two apart): the guesses and the counts known
    // stay as the backup has them.
    QList<ItemAConferir> itens;
    destino.ler(QStringLiteral("SELECT i.Cod_remessa, i.Tipo, i.Cod_item, i.Cod_cedente, i.Nosso_Numero FROM"
                               " main.TBREMESSA_ITEM i WHERE i.Tipo = 'A' AND i.Registros = 0 AND i.Cod_remessa > 0"
                               " AND NOT EXISTS (SELECT 1 FROM main.TBREMESSA_ITEM o WHERE o.Cod_remessa = i.Cod_remessa"
                               " AND o.Tipo = 'A' AND o.Cod_item <> i.Cod_item AND o.Cod_cedente = i.Cod_cedente"
                               " AND o.Nosso_Numero = i.Nosso_Numero)"),
                {}, [&](const Linha &l) {
                    itens.append({l.inteiro(0), l.texto(1), l.inteiro(2), l.texto(3), l.inteiro(4), false});
                });
    if (destino.executar(QStringLiteral("UPDATE main.TBREMESSA_ITEM SET Registros = -1 WHERE Tipo = 'A' AND Registros = 0")) > 0)
        conferirPelosArquivos(destino, itens, {});
}

void derivarRespostas(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("DELETE FROM main.TBTITULO_RESPOSTA"));
    respostasDosTitulos(destino);
}

void completarRespostas(Conexao &destino)
{
    (void)destino.executar(QStringLiteral("UPDATE main.TBTITULO_RESPOSTA SET Incerta = 1"));
    respostasDosTitulos(destino);
}

QList<RespostaSemData> semDatasAdiante(Conexao &destino, const Data &ultimoDia)
{
    const QString limite = ultimoDia.aaaaMmDd();
    const auto adiante = [](const QString &coluna) {
        return QStringLiteral("(%1 AND %2 > ?)").arg(formaDeData(coluna), sql::anoMesDia(coluna));
    };
    const QString titulos = QStringLiteral("SELECT Cod_cedente AS cedente, CAST(%1 AS INTEGER) AS nosso, data_ocorrencia AS"
                                           " data FROM main.%2 WHERE %3 AND %4")
                                .arg(nossoAparado(QStringLiteral("Nosso_Numero")), QStringLiteral("%1"),
                                     adiante(QStringLiteral("data_ocorrencia")),
                                     soDigitos(nossoAparado(QStringLiteral("Nosso_Numero"))));

    QList<RespostaSemData> r;
    destino.ler(QStringLiteral("SELECT cedente, nosso, data FROM (%1 UNION %2 UNION SELECT Cod_cedente, Nosso_Numero,"
                               " data_ocorrencia FROM main.TBTITULO_RESPOSTA WHERE %3) ORDER BY cedente, nosso, %4")
                    .arg(titulos.arg(QStringLiteral("TBTITULO")), titulos.arg(QStringLiteral("TBTITULO_EXCLUIDO")),
                         adiante(QStringLiteral("data_ocorrencia")), sql::anoMesDia(QStringLiteral("data"))),
                {limite, limite, limite}, [&r](const Linha &l) {
                    r.append({l.texto(0), l.inteiro(1), l.texto(2)});
                });
    if (r.isEmpty())
        return r;

    const QString agora = carimboAgora();
    for (const QString &tabela : {QStringLiteral("TBTITULO"), QStringLiteral("TBTITULO_EXCLUIDO")})
        (void)destino.executar(QStringLiteral("UPDATE main.%1 SET data_ocorrencia = '', Ult_atualizacao ="
                                              " carimbo_seguinte(Ult_atualizacao, ?) WHERE %2")
                                   .arg(tabela, adiante(QStringLiteral("data_ocorrencia"))),
                               {agora, limite});
    // An answer whose undated twin (the same code, file and line) is kept
    // already is that one.
    (void)destino.executar(QStringLiteral("UPDATE OR IGNORE main.TBTITULO_RESPOSTA SET data_ocorrencia = '' WHERE %1")
                               .arg(adiante(QStringLiteral("data_ocorrencia"))),
                           {limite});
    (void)destino.executar(
        QStringLiteral("DELETE FROM main.TBTITULO_RESPOSTA WHERE %1").arg(adiante(QStringLiteral("data_ocorrencia"))), {limite});
    return r;
}

} // namespace fx::restauracao
