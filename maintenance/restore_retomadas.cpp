#include "maintenance/restore_retomadas.h"

#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/valores/datas.h"
#include "maintenance/copia.h"
#include "maintenance/restore_colunas.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

namespace fx::restauracao {

namespace {

// The record of the last run of a date and number (TBREMESSA): the one whose
// marks those are.
struct UltimaRemessa {
    QString codCedente;
    QString resumo;
    QString pasta;
    QString nome;
    QString idPasta;
};

// Whether two records of one date and number are of one remittance file: the
// same digest, and, where both record where it was written, the same file.
bool registramOMesmoArquivo(const UltimaRemessa &a, const UltimaRemessa &b)
{
    if (a.resumo != b.resumo)
        return false;
    if (a.nome.isEmpty() || b.nome.isEmpty())
        return true;
    return a.pasta == b.pasta && a.nome == b.nome && a.idPasta == b.idPasta;
}

// The record of the last run of each date and number in `esquema` (main or
// the backup). A database of a version that did not keep them has none; one
// that kept no folder or name has them empty.
QHash<ChaveRemessaEnviada, UltimaRemessa> ultimasRemessas(Conexao &destino, const QString &esquema)
{
    QHash<ChaveRemessaEnviada, UltimaRemessa> r;
    const QList<Coluna> colunas = colunasDe(destino, esquema, QStringLiteral("TBREMESSA"));
    if (!temColunas(colunas, {QStringLiteral("Cod_remessa"), QStringLiteral("data_remessa"), QStringLiteral("num_remessa"),
                              QStringLiteral("Resumo_arquivo")}))
        return r;
    const auto coluna = [&colunas](const char *nome) {
        return temColuna(colunas, QLatin1String(nome)) ? QLatin1String(nome) : QLatin1String("''");
    };
    destino.ler(QStringLiteral("SELECT data_remessa, num_remessa, %1, Resumo_arquivo, %2, %3, %4 FROM %5.TBREMESSA"
                               " ORDER BY Cod_remessa")
                    .arg(coluna("Cod_cedente"), coluna("Pasta"), coluna("Nome_arquivo"), coluna("Id_pasta"), esquema),
                {}, [&r](const Linha &l) {
                    r.insert({l.texto(0), l.inteiro(1)}, {l.texto(2), l.texto(3), l.texto(4), l.texto(5), l.texto(6)});
                });
    return r;
}

// What the backup holds as sent: a remittance whose titles it holds only
// cleaned up is not sent again either (they do not come back).
QSet<ChaveRemessaEnviada> enviadasDoBackup(Conexao &destino)
{
    QStringList partes;
    for (const TabelaDasMarcas &m : tabelasDasMarcas()) {
        const QString tabela = QLatin1String(m.tabela);
        if (!temColunas(colunasDe(destino, EsquemaCopia, tabela), {QLatin1String(m.data), QLatin1String(m.numero)}))
            continue;
        partes << QStringLiteral("SELECT %3, %4 FROM %1.%2 WHERE %4 > 0")
                      .arg(EsquemaCopia, tabela, QLatin1String(m.data), QLatin1String(m.numero));
    }
    QSet<ChaveRemessaEnviada> r;
    if (partes.isEmpty())
        return r;
    destino.ler(partes.join(QStringLiteral(" UNION ")), {}, [&r](const Linha &l) { r.insert({l.texto(0), l.inteiro(1)}); });
    return r;
}

// What the titles and requests of both databases say of their remittances,
// by date and number: which remittance has an item (a title by its
// beneficiary and nosso número, a request by its key) that the other
// database holds too, and which has one that the other holds otherwise (not
// sent, sent in another remittance, or another request under that key). An
// item one of them does not hold at all (made after the other's time, or
// cleaned up and purged since) says nothing.
struct ItensDasRemessas {
    QSet<ChaveRemessaEnviada> comuns;
    QSet<ChaveRemessaEnviada> diferentes;
};

ItensDasRemessas compararItens(Conexao &destino)
{
    struct Marcas {
        QStringList tabelas; // the live table and its cleaned-up twin
        const char *data;
        const char *numero;
        const char *mesmoItem;
        const char *mesmosDados;
    };
    const Marcas marcas[] = {
        {{QStringLiteral("TBTITULO"), QStringLiteral("TBTITULO_EXCLUIDO")},
         "data_registro",
         "numero_registro",
         "y.Cod_cedente = x.Cod_cedente AND y.Nosso_Numero = x.Nosso_Numero",
         "1"},
        {{QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO")},
         "data_remessa",
         "num_remessa",
         "y.cod_alteracao = x.cod_alteracao",
         "x.cod_cedente = y.cod_cedente AND x.nosso_numero = y.nosso_numero AND x.situacao_titulo = y.situacao_titulo"},
    };
    ItensDasRemessas r;
    for (const Marcas &m : marcas) {
        const QString data = QLatin1String(m.data);
        const QString numero = QLatin1String(m.numero);
        const auto tem = [&](const QString &esquema, const QString &tabela) {
            return temColunas(colunasDe(destino, esquema, tabela), {data, numero});
        };
        for (const QString &x : m.tabelas) {
            if (!tem(QStringLiteral("main"), x))
                continue;
            for (const QString &y : m.tabelas) {
                if (!tem(EsquemaCopia, y))
                    continue;
                destino.ler(QStringLiteral("SELECT coalesce(x.%1, ''), coalesce(x.%2, 0), coalesce(y.%1, ''),"
                                           " coalesce(y.%2, 0), max(NOT (coalesce(x.%2, 0) = coalesce(y.%2, 0)"
                                           " AND coalesce(x.%1, '') = coalesce(y.%1, '') AND %3)) FROM main.%4 x"
                                           " JOIN %5.%6 y ON %7 WHERE x.%2 > 0 OR y.%2 > 0 GROUP BY 1, 2, 3, 4")
                                .arg(data, numero, QLatin1String(m.mesmosDados), x, EsquemaCopia, y, QLatin1String(m.mesmoItem)),
                            {}, [&r](const Linha &l) {
                                const bool difere = l.inteiro(4) != 0;
                                for (const int i : {0, 2}) {
                                    const ChaveRemessaEnviada chave{l.texto(i), l.inteiro(i + 1)};
                                    if (chave.second <= 0)
                                        continue;
                                    r.comuns.insert(chave);
                                    if (difere)
                                        r.diferentes.insert(chave);
                                }
                            });
            }
        }
    }
    return r;
}

// What both databases hold of their remittances, read once for the
// judgement.
struct Julgamento {
    QSet<ChaveRemessaEnviada> aqui;
    QSet<ChaveRemessaEnviada> noBackup;
    QHash<ChaveRemessaEnviada, UltimaRemessa> ultimasAqui;
    QHash<ChaveRemessaEnviada, UltimaRemessa> ultimasNoBackup;

    explicit Julgamento(Conexao &destino)
        : aqui(remessasEnviadas(destino))
        , noBackup(enviadasDoBackup(destino))
        , ultimasAqui(ultimasRemessas(destino, QStringLiteral("main")))
        , ultimasNoBackup(ultimasRemessas(destino, EsquemaCopia))
    { }

    // The remittances of the open database the backup does not hold as it
    // does.
    QList<ChaveRemessaEnviada> desfeitas(Conexao &destino) const
    {
        QList<ChaveRemessaEnviada> r;
        QList<ChaveRemessaEnviada> porItens;
        for (const ChaveRemessaEnviada &chave : aqui) {
            if (!noBackup.contains(chave)) {
                r << chave;
                continue;
            }
            const auto esta = ultimasAqui.constFind(chave);
            const auto aquela = ultimasNoBackup.constFind(chave);
            if (esta == ultimasAqui.constEnd() || aquela == ultimasNoBackup.constEnd() || esta->resumo.isEmpty()
                || aquela->resumo.isEmpty())
                porItens << chave;
            else if (!registramOMesmoArquivo(*esta, *aquela))
                r << chave;
        }
        if (!porItens.isEmpty()) {
            const ItensDasRemessas itens = compararItens(destino);
            for (const ChaveRemessaEnviada &chave : std::as_const(porItens))
                if (itens.diferentes.contains(chave) || !itens.comuns.contains(chave))
                    r << chave;
        }
        return r;
    }

    // A remittance kept from an earlier restore that the backup holds as
    // sent: the same file, by its digest.
    bool enviadaNoBackup(const RemessaRetomada &retomada) const
    {
        const ChaveRemessaEnviada chave{retomada.data, retomada.numero};
        const auto aquela = ultimasNoBackup.constFind(chave);
        return !retomada.resumo.isEmpty() && noBackup.contains(chave) && aquela != ultimasNoBackup.constEnd()
               && registramOMesmoArquivo({retomada.codCedente, retomada.resumo, retomada.pasta, retomada.nome, retomada.idPasta},
                                         *aquela);
    }
};

// An item of remittance `codRemessa` from a row of its kind, code,
// beneficiary and nosso número's value, added to `itens`; a row of no kind
// (none is: the table and the marks hold 'G', 'A' or 'B') is left out.
void acrescentarItem(QList<respostas::ChaveItem> &itens, const Linha &l, qint64 codRemessa)
{
    if (const std::optional<respostas::TipoItem> tipo = respostas::tipoDeLetra(l.texto(0)))
        itens.append({codRemessa, *tipo, l.inteiro(1), l.texto(2), l.inteiro(3)});
}

// What the open database's marks hold as sent in a remittance, by its date
// and number: its titles (live or cleaned up), then its requests.
QList<respostas::ChaveItem> itensDasMarcas(Conexao &destino, const QString &data, qint64 numero)
{
    QList<respostas::ChaveItem> r;
    destino.ler(sqlItensDasMarcas(QStringLiteral("main")), {data, numero}, [&r](const Linha &l) { acrescentarItem(r, l, 0); });
    std::stable_sort(r.begin(), r.end(), [](const respostas::ChaveItem &a, const respostas::ChaveItem &b) {
        return std::make_pair(a.tipo != respostas::TipoItem::Entrada, a.codItem)
               < std::make_pair(b.tipo != respostas::TipoItem::Entrada, b.codItem);
    });
    return r;
}

// The files the open database's record of files not yet under their names
// knows of each date and number (TBREMESSA_GRAVADA), read at once: of a
// remittance no run recorded (an earlier version's), its file. A row R goes
// before a row D, and a later row before an earlier one; a row a restore
// gave to another file is none.
QHash<ChaveRemessaEnviada, UltimaRemessa> arquivosDoRegistro(Conexao &destino)
{
    QHash<ChaveRemessaEnviada, UltimaRemessa> r;
    destino.ler(QStringLiteral("SELECT data_remessa, num_remessa, Resumo_arquivo, Pasta, Nome_arquivo, Id_pasta FROM"
                               " main.TBREMESSA_GRAVADA WHERE Situacao IN ('R', 'D') AND Outro_arquivo = 0 AND num_remessa > 0"
                               " ORDER BY Situacao = 'R', rowid"),
                {}, [&r](const Linha &l) {
                    r.insert({l.texto(0), l.inteiro(1)}, {QString(), l.texto(2), l.texto(3), l.texto(4), l.texto(5)});
                });
    return r;
}

// What tells one remittance taken back from another: its date and number
// and its file, as recorded.
QString chaveDaRetomada(const RemessaRetomada &r)
{
    return QStringList{r.data, QString::number(r.numero), r.resumo, r.pasta, r.nome}.join(QChar(0));
}

// Whether `agora`, a remittance taken back now, is `guardada`, one a restore
// took back before: the same date and number, and the same file where the
// open data know `agora`'s. Where they do not, no run of theirs made it:
// its marks are those "Banco já tem" left on rows `guardada` carried, and
// it is `guardada` when every item of it is one `guardada` carried.
bool mesmaRetomada(const RemessaRetomada &guardada, const RemessaRetomada &agora)
{
    if (guardada.data != agora.data || guardada.numero != agora.numero)
        return false;
    if (!agora.resumo.isEmpty())
        return chaveDaRetomada(guardada) == chaveDaRetomada(agora);
    const auto levou = [&guardada](const respostas::ChaveItem &item) {
        return std::any_of(guardada.itens.cbegin(), guardada.itens.cend(),
                           [&item](const respostas::ChaveItem &g) { return g.pedido() == item.pedido(); });
    };
    return !agora.itens.isEmpty() && std::all_of(agora.itens.cbegin(), agora.itens.cend(), levou);
}

// A remittance taken back, as the open database holds it: its last run's
// record of its file, or, where it has none, the record of a file not yet
// under its name that carries it (`doRegistro`, read when first needed), or
// the file of the remittance an earlier restore took back (of `anteriores`)
// that it is; and its marks.
RemessaRetomada descrever(Conexao &destino, const ChaveRemessaEnviada &chave, const Julgamento &julgamento,
                          std::optional<QHash<ChaveRemessaEnviada, UltimaRemessa>> &doRegistro,
                          const QList<RemessaRetomada> &anteriores)
{
    RemessaRetomada r;
    r.data = chave.first;
    r.numero = chave.second;
    r.itens = itensDasMarcas(destino, r.data, r.numero);
    auto ultima = julgamento.ultimasAqui.constFind(chave);
    bool temUltima = ultima != julgamento.ultimasAqui.constEnd();
    if (!temUltima) {
        if (!doRegistro)
            doRegistro = arquivosDoRegistro(destino);
        ultima = doRegistro->constFind(chave);
        temUltima = ultima != doRegistro->constEnd();
    }
    if (temUltima) {
        r.codCedente = ultima->codCedente;
        r.resumo = ultima->resumo;
        r.pasta = ultima->pasta;
        r.nome = ultima->nome;
        r.idPasta = ultima->idPasta;
    } else {
        // The latest of them first.
        const auto anterior = std::find_if(anteriores.crbegin(), anteriores.crend(),
                                           [&r](const RemessaRetomada &a) { return mesmaRetomada(a, r); });
        if (anterior != anteriores.crend()) {
            r.codCedente = anterior->codCedente;
            r.resumo = anterior->resumo;
            r.pasta = anterior->pasta;
            r.nome = anterior->nome;
            r.idPasta = anterior->idPasta;
        }
    }
    if (r.codCedente.isEmpty() && !r.itens.isEmpty())
        r.codCedente = r.itens.first().codCedente;
    return r;
}

// A row of TBREMESSA_RETOMADA R read by ColunasDaRetomada, its items
// apart; its Cod_remessa is the first column.
const QString ColunasDaRetomada = QStringLiteral("R.Cod_remessa, R.Cod_cedente, R.data_remessa, R.num_remessa,"
                                                 " R.Resumo_arquivo, R.Pasta, R.Nome_arquivo, R.Id_pasta, R.Momento_restore");
constexpr int ColunasDaRetomadaLidas = 9;

RemessaRetomada retomadaDaLinha(const Linha &l)
{
    RemessaRetomada r;
    r.codCedente = l.texto(1);
    r.data = l.texto(2);
    r.numero = l.inteiro(3);
    r.resumo = l.texto(4);
    r.pasta = l.texto(5);
    r.nome = l.texto(6);
    r.idPasta = l.texto(7);
    r.momento = l.texto(8);
    return r;
}

// The remittances the open database kept from earlier restores, with what
// they carried.
QList<RemessaRetomada> retomadasAnteriores(Conexao &destino)
{
    QList<std::pair<qint64, RemessaRetomada>> lidas;
    destino.ler(QStringLiteral("SELECT %1 FROM main.TBREMESSA_RETOMADA R ORDER BY R.Cod_remessa").arg(ColunasDaRetomada), {},
                [&lidas](const Linha &l) {
                    lidas.append({l.inteiro(0), retomadaDaLinha(l)});
                });
    QList<RemessaRetomada> r;
    for (auto &[codigo, retomada] : lidas) {
        destino.ler(QStringLiteral("SELECT Tipo, Cod_item, Cod_cedente, Nosso_Numero FROM main.TBREMESSA_ITEM"
                                   " WHERE Cod_remessa = ? ORDER BY Tipo <> 'G', Cod_item"),
                    {codigo}, [&retomada, codigo](const Linha &l) { acrescentarItem(retomada.itens, l, codigo); });
        r.append(std::move(retomada));
    }
    return r;
}

void gravar(Conexao &destino, const RemessaRetomada &r, const QString &momento)
{
    // Numbered with the remittances made, never under a key items are
    // kept under already.
    const qint64 codigo = std::max(numeracao::proximoCodRemessa(destino),
                                   destino
                                       .valorUnico(QStringLiteral("SELECT coalesce(max(Cod_remessa), 0) + 1 FROM"
                                                                  " main.TBREMESSA_ITEM"))
                                       .toLongLong());
    if (!destino.executarUm(QStringLiteral("INSERT INTO main.TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa,"
                                           " num_remessa, Resumo_arquivo, Pasta, Nome_arquivo, Id_pasta, Momento_restore)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {codigo, r.codCedente, r.data, r.numero, r.resumo, r.pasta, r.nome, r.idPasta, momento}))
        throw Erro(
            dados::ErroComando,
            QStringLiteral("A remessa %1 de %2, desfeita pelo restore, não pôde ser registrada.").arg(r.numero).arg(r.data));
    // An entry and a write-off are one record each; how many an
    // alteration was is not kept with the marks.
    for (const respostas::ChaveItem &item : r.itens)
        (void)destino.executar(QStringLiteral("INSERT OR IGNORE INTO main.TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item,"
                                              " Cod_cedente, Nosso_Numero, data_remessa, num_remessa, Registros)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               {codigo, respostas::letraDoTipo(item.tipo), item.codItem, item.codCedente, item.nossoNumero,
                                r.data, r.numero, item.tipo == respostas::TipoItem::Alteracao ? -1 : 1});
}

// The remittances the judgement takes back, described, by date, then
// number; `anteriores`: those the open database kept from earlier restores.
QList<RemessaRetomada> retomadasJulgadas(Conexao &destino, const Julgamento &julgamento, const QList<RemessaRetomada> &anteriores)
{
    QList<RemessaRetomada> r;
    std::optional<QHash<ChaveRemessaEnviada, UltimaRemessa>> doRegistro;
    for (const ChaveRemessaEnviada &chave : julgamento.desfeitas(destino))
        r.append(descrever(destino, chave, julgamento, doRegistro, anteriores));
    const auto ordem = [](const RemessaRetomada &d) { return std::make_pair(paraAaaaMmDd(d.data), d.numero); };
    std::sort(r.begin(), r.end(), [&ordem](const auto &a, const auto &b) { return ordem(a) < ordem(b); });
    return r;
}

} // namespace

QList<RemessaRetomada> remessasRetomadas(Conexao &destino)
{
    return retomadasJulgadas(destino, Julgamento(destino), retomadasAnteriores(destino));
}

Retomadas retomadasAGuardar(Conexao &destino)
{
    const Julgamento julgamento(destino);
    QList<RemessaRetomada> anteriores = retomadasAnteriores(destino);
    Retomadas r;
    r.agora = retomadasJulgadas(destino, julgamento, anteriores);
    for (RemessaRetomada &anterior : anteriores)
        if (!julgamento.enviadaNoBackup(anterior))
            r.anteriores.append(std::move(anterior));
    return r;
}

void guardarRetomadas(Conexao &destino, const Retomadas &retomadas, const QString &momento)
{
    // A backup of a version that kept none brings no record to replace the
    // open database's: that record was read before the copy, and is written
    // again below under new keys.
    if (colunasDe(destino, EsquemaCopia, QStringLiteral("TBREMESSA_RETOMADA")).isEmpty()) {
        (void)destino.executar(QStringLiteral("DELETE FROM main.TBREMESSA_ITEM WHERE Cod_remessa IN (SELECT Cod_remessa FROM"
                                              " main.TBREMESSA_RETOMADA) AND Cod_remessa NOT IN (SELECT Cod_remessa FROM"
                                              " main.TBREMESSA)"));
        (void)destino.executar(QStringLiteral("DELETE FROM main.TBREMESSA_RETOMADA"));
    }
    if (retomadas.anteriores.isEmpty() && retomadas.agora.isEmpty())
        return;
    // What the restored record holds already, with what each one carried,
    // and each one written below: an earlier restore's record is there when
    // its file and moment are; a remittance taken back now, when it is one of
    // them (mesmaRetomada), which it is not written beside.
    QList<RemessaRetomada> guardadas;
    qint64 ultima = 0;
    destino.ler(QStringLiteral("SELECT %1, I.Tipo, I.Cod_item, I.Cod_cedente, I.Nosso_Numero FROM main.TBREMESSA_RETOMADA R"
                               " LEFT JOIN main.TBREMESSA_ITEM I ON I.Cod_remessa = R.Cod_remessa ORDER BY R.Cod_remessa")
                    .arg(ColunasDaRetomada),
                {}, [&](const Linha &l) {
                    const qint64 codigo = l.inteiro(0);
                    if (guardadas.isEmpty() || codigo != ultima) {
                        guardadas.append(retomadaDaLinha(l));
                        ultima = codigo;
                    }
                    constexpr int I = ColunasDaRetomadaLidas;
                    if (const std::optional<respostas::TipoItem> tipo = respostas::tipoDeLetra(l.texto(I)))
                        guardadas.last().itens.append({codigo, *tipo, l.inteiro(I + 1), l.texto(I + 2), l.inteiro(I + 3)});
                });
    const auto guardada = [&guardadas](const auto &e) { return std::any_of(guardadas.cbegin(), guardadas.cend(), e); };
    for (const RemessaRetomada &r : retomadas.anteriores) {
        if (guardada(
                [&r](const RemessaRetomada &g) { return g.momento == r.momento && chaveDaRetomada(g) == chaveDaRetomada(r); }))
            continue;
        gravar(destino, r, r.momento);
        guardadas.append(r);
    }
    for (const RemessaRetomada &r : retomadas.agora) {
        if (guardada([&r](const RemessaRetomada &g) { return mesmaRetomada(g, r); }))
            continue;
        gravar(destino, r, momento);
        guardadas.append(r);
    }
}

} // namespace fx::restauracao
