#include "titles/list/limpeza.h"

#include "core/dados/compactacao.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/titulos.h"
#include "core/valores/datas.h"

#include <QHash>

namespace fx::titles::limpeza {
namespace {

// Titles per statement: the codes travel as bound values of one IN list.
constexpr int TitulosPorComando = 500;

// The columns of a table in their order, as the database declares them. The
// copies have the same columns in the same order, so one list serves both.
QStringList colunasDe(Conexao &conexao, const QString &tabela)
{
    QStringList r;
    Registros rs = conexao.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabela});
    for (; !rs.fim(); rs.proximo())
        r << rs.texto(QStringLiteral("name"));
    if (r.isEmpty())
        throw Erro(dados::ErroComando, QStringLiteral("A tabela %1 não existe.").arg(tabela));
    return r;
}

QString marcadores(qsizetype n)
{
    QString s;
    s.reserve(int(n) * 2);
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

// Copies the rows of the titles from `origem` to `destino`, COD_LIMPEZA set
// to `lote`, and deletes them from `origem`. Returns the rows moved; the copy
// and the deletion must agree.
qint64 moverLinhas(Conexao &conexao, const QString &origem, const QString &destino, const QStringList &colunas,
                   const QVariantList &codigos, qint64 lote)
{
    QStringList selecao;
    for (const QString &c : colunas)
        selecao << (c.compare(QLatin1String("COD_LIMPEZA"), Qt::CaseInsensitive) == 0 ? QStringLiteral("?") : c);
    const QString lista = marcadores(codigos.size());
    QVariantList valores{lote};
    valores += codigos;
    const qint64 copiadas = conexao.executar(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE Cod_Titulo IN (%5)")
                                                 .arg(destino, colunas.join(u','), selecao.join(u','), origem, lista),
                                             valores);
    const qint64 apagadas = conexao.executar(QStringLiteral("DELETE FROM %1 WHERE Cod_Titulo IN (%2)").arg(origem, lista),
                                             codigos);
    if (copiadas != apagadas)
        throw Erro(
            dados::ErroComando,
            QStringLiteral("Erro ao mover as linhas de %1: %2 copiadas, %3 excluídas.").arg(origem).arg(copiadas).arg(apagadas));
    return copiadas;
}

// Moves the titles between the working tables and their copies, 500 at a
// time. `paraCopia` picks the direction. Every title must be there.
void mover(Conexao &conexao, const QList<qint64> &codigos, qint64 lote, bool paraCopia, const AvisoGrupo &aviso)
{
    const QList<ParTabelas> pares = tabelasTitulo();
    QList<QStringList> colunas;
    for (const ParTabelas &p : pares)
        colunas << colunasDe(conexao, p.base);
    for (qsizetype i = 0; i < codigos.size(); i += TitulosPorComando) {
        if (aviso)
            aviso(i);
        QVariantList parte;
        for (qsizetype j = i; j < qMin(codigos.size(), i + TitulosPorComando); ++j)
            parte << codigos.at(j);
        for (int t = 0; t < pares.size(); ++t) {
            const QString &origem = paraCopia ? pares.at(t).base : pares.at(t).copia;
            const QString &destino = paraCopia ? pares.at(t).copia : pares.at(t).base;
            const qint64 movidas = moverLinhas(conexao, origem, destino, colunas.at(t), parte, lote);
            // The title rows themselves: one per code, or a title is missing.
            if (t == 0 && movidas != parte.size())
                throw Erro(dados::ErroComando,
                           paraCopia ? QStringLiteral("Título não encontrado: alterado ou excluído por outro usuário.")
                                     : QStringLiteral("Título não encontrado entre os Títulos limpos."));
        }
    }
}

// The listed titles still as listed in `tabela`, inside the run's
// transaction (so the answer holds while they move): their codes, and the
// position in the list of each. The others' texts go to `recusados`.
struct Escolhidos {
    QList<qint64> codigos;
    QList<qsizetype> posicoes;
};
Escolhidos comoListados(Conexao &conexao, const QList<exclusao::TituloListado> &titulos, const QString &tabela,
                        QStringList &recusados)
{
    Escolhidos r;
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        if (tituloComoCarregado(conexao, titulos.at(i).titulo, tabela)) {
            r.codigos << titulos.at(i).titulo.codTitulo;
            r.posicoes << i;
        } else {
            recusados << titulos.at(i).texto;
        }
    }
    return r;
}

// The run's aviso, told positions among the titles that move, passed on as
// positions in the list given.
AvisoGrupo avisoNaLista(const AvisoGrupo &aviso, const QList<qsizetype> &posicoes)
{
    if (!aviso)
        return {};
    return [aviso, posicoes](qsizetype primeiro) { aviso(posicoes.value(primeiro, primeiro)); };
}

} // namespace

QList<ParTabelas> tabelasTitulo()
{
    return {{QStringLiteral("TBTITULO"), QStringLiteral("TBTITULO_EXCLUIDO")},
            {QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO")},
            {QStringLiteral("TBTITULO_MENSAGEM"), QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO")}};
}

qint64 BprCriaLimpeza(Conexao &conexao, const QString &usuario)
{
    const qint64 lote = numeracao::proximoCodLimpeza(conexao);
    if (!conexao.executarUm(QStringLiteral("INSERT INTO TBLIMPEZA (COD_LIMPEZA, Data_hora_limpeza, Usuario_limpeza,"
                                           " Tipo_limpeza) VALUES (?, ?, ?, ?)"),
                            {lote, carimboAgora(), usuario, TipoLimpezaNormal}))
        throw Erro(dados::ErroComando, QStringLiteral("Erro ao registrar o lote de limpeza."));
    return lote;
}

void moverTitulos(Conexao &conexao, const QList<qint64> &codigos, qint64 lote, const AvisoGrupo &aviso)
{
    mover(conexao, codigos, lote, true, aviso);
}

ResultadoLimpeza limparListados(Conexao &conexao, const QList<exclusao::TituloListado> &titulos, const QString &usuario,
                                const AvisoGrupo &aviso)
{
    ResultadoLimpeza r;
    Transacao t(conexao);
    const Escolhidos escolhidos = comoListados(conexao, titulos, QStringLiteral("TBTITULO"), r.recusados);
    if (!escolhidos.codigos.isEmpty()) {
        r.lote = BprCriaLimpeza(conexao, usuario);
        moverTitulos(conexao, escolhidos.codigos, r.lote, avisoNaLista(aviso, escolhidos.posicoes));
    }
    t.confirmar();
    r.titulos = escolhidos.codigos.size();
    return r;
}

ResultadoLimpeza restaurarListados(Conexao &conexao, const QList<exclusao::TituloListado> &titulos, const AvisoGrupo &aviso)
{
    ResultadoLimpeza r;
    Transacao t(conexao);
    const Escolhidos escolhidos = comoListados(conexao, titulos, QStringLiteral("TBTITULO_EXCLUIDO"), r.recusados);
    if (!escolhidos.codigos.isEmpty())
        mover(conexao, escolhidos.codigos, 0, false, avisoNaLista(aviso, escolhidos.posicoes));
    t.confirmar();
    r.titulos = escolhidos.codigos.size();
    return r;
}

ResultadoLimpeza limparTitulos(Conexao &conexao, const QList<qint64> &codigos, const QString &situacao, const QString &usuario,
                               const AvisoGrupo &aviso)
{
    Q_UNUSED(situacao) // typed and sent titles move alike
    ResultadoLimpeza r;
    Transacao t(conexao);
    r.lote = BprCriaLimpeza(conexao, usuario);
    moverTitulos(conexao, codigos, r.lote, aviso);
    t.confirmar();
    r.titulos = codigos.size();
    return r;
}

qint64 restaurarTitulos(Conexao &conexao, const QList<qint64> &codigos, const AvisoGrupo &aviso)
{
    Transacao t(conexao);
    mover(conexao, codigos, 0, false, aviso);
    t.confirmar();
    return codigos.size();
}

void compactarBase(Conexao &conexao, const AvisoCompactacao &aviso)
{
    BprCompactaBancoDados(conexao.caminho(), 5, QString(), aviso);
}

std::optional<qint64> lerPrazoExpurgo(Conexao &conexao)
{
    Registros rs = conexao.consultar(QStringLiteral("SELECT QTDE_DIAS FROM TBEXPURGO"));
    if (rs.fim() || rs.nulo(QStringLiteral("QTDE_DIAS")))
        return std::nullopt;
    return rs.inteiro(QStringLiteral("QTDE_DIAS"));
}

void gravarPrazoExpurgo(Conexao &conexao, qint64 dias)
{
    Transacao t(conexao);
    conexao.executar(QStringLiteral("DELETE FROM TBEXPURGO"));
    if (!conexao.executarUm(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (?)"), {dias}))
        throw Erro(dados::ErroComando, QStringLiteral("Erro ao gravar o prazo para expurgo."));
    t.confirmar();
}

} // namespace fx::titles::limpeza
