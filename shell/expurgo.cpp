#include "shell/expurgo.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/valores/datas.h"
#include "platform/plataforma.h"

namespace fx {
namespace {

// The start goes on past a batch that could not be purged (it is tried again
// at the next start); the failure goes to standard error, fxmain.log keeping
// only the program's own lines.
void registrarFalha(const QString &texto) { plataforma::erroPadrao(QStringLiteral("Limpeza automatizada: ") + texto); }

} // namespace

QStringList tabelasExpurgo()
{
    return {QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"),
            QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"), QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"),
            QStringLiteral("TBCAMPOS_ALTERADOS_EXCLUIDO")};
}

ResultadoExpurgo BprExpurgoAutomatico(const std::function<void(const QString &)> &status)
{
    ResultadoExpurgo resultado;
    const auto mostrar = [&status](const QString &texto) {
        if (status)
            status(texto);
    };
    mostrar(TextoExpurgoAutomatico);

    struct Lote {
        qint64 codigo;
        QString dataHora;
    };
    QList<Lote> lotes;
    Data limite;
    try {
        const QVariant dias = gCnnBanco.valorUnico(QStringLiteral("SELECT QTDE_DIAS FROM TBEXPURGO"));
        bool numero = false;
        const qint64 qtde = dias.toLongLong(&numero);
        if (!dias.isNull() && numero) {
            resultado.periodoDefinido = true;
            limite = Data::hoje().somarDias(-qtde);
            Registros rs = gCnnBanco.consultar(
                QStringLiteral("SELECT COD_LIMPEZA, Data_hora_limpeza FROM TBLIMPEZA ORDER BY COD_LIMPEZA"));
            for (; !rs.fim(); rs.proximo())
                lotes << Lote{rs.inteiro(QStringLiteral("COD_LIMPEZA")), rs.texto(QStringLiteral("Data_hora_limpeza"))};
        }
    } catch (const Erro &e) {
        ++resultado.falhas;
        registrarFalha(e.descricao());
        lotes.clear();
    }

    QList<qint64> devidos;
    for (const Lote &lote : lotes) {
        // The run's moment is stored as "dd/mm/yyyy hh:nn:ss"; only its day counts.
        const auto dia = Data::lerDdMmAaaa(QStringView(lote.dataHora).left(10));
        if (!dia) {
            ++resultado.falhas;
            registrarFalha(QStringLiteral("lote %1 com data inválida '%2'.").arg(lote.codigo).arg(lote.dataHora));
            continue;
        }
        if (*dia <= limite)
            devidos << lote.codigo;
    }

    const auto apagar = [](qint64 codigo) {
        for (const QString &tabela : tabelasExpurgo())
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1 WHERE COD_LIMPEZA = ?").arg(tabela), {codigo});
    };
    // Every batch due in one commit; when that fails, batch by batch, so
    // that one batch that cannot be purged holds back none of the others.
    if (devidos.size() > 1) {
        try {
            Transacao t;
            // A few hundred batches a statement: each table is scanned once
            // per group instead of once per batch.
            constexpr qsizetype PorComando = 500;
            for (qsizetype inicio = 0; inicio < devidos.size(); inicio += PorComando) {
                const QList<qint64> grupo = devidos.mid(inicio, PorComando);
                QVariantList codigos;
                for (const qint64 codigo : grupo)
                    codigos << codigo;
                QString marcas = QStringLiteral("?");
                for (qsizetype i = 1; i < grupo.size(); ++i)
                    marcas += QStringLiteral(", ?");
                for (const QString &tabela : tabelasExpurgo())
                    gCnnBanco.executar(QStringLiteral("DELETE FROM %1 WHERE COD_LIMPEZA IN (%2)").arg(tabela, marcas), codigos);
            }
            t.confirmar();
            resultado.lotesExpurgados = devidos;
            devidos.clear();
        } catch (const Erro &) { }
    }
    for (const qint64 codigo : devidos) {
        try {
            Transacao t;
            apagar(codigo);
            t.confirmar();
            resultado.lotesExpurgados << codigo;
        } catch (const Erro &e) {
            ++resultado.falhas;
            registrarFalha(QStringLiteral("lote %1: %2").arg(codigo).arg(e.descricao()));
        }
    }

    mostrar(QString());
    return resultado;
}

} // namespace fx
