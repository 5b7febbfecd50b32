// Benchmark (label "bench", outside the test command): the clean-up list and
// its undo, each with the sent titles of one beneficiary and their payers'
// names from a register of 50 000, at 100 000 and 1 000 000 titles against
// their floor, the same rows read in the same order
// by bare SQLite in the same run. Targets: each list within 3 times its floor
// at each size, the time per row growing by at most half from the first size
// to the second, at most 300 bytes of heap per row beyond the text the list
// shows.

#include "tests/titles/list/apoio.h"

#include "shell/listview.h"
#include "tests/support/bench_piso.h"
#include "titles/list/frmtitulos_limpeza.h"

#include <QApplication>
#include <QComboBox>

namespace fx::teste::lista {
namespace {

using fx::titles::lista::FrmTitulos_Limpeza;
using fx::titles::lista::FrmTitulos_Limpeza_desfazer;
using fx::titles::lista::ListaLimpezaBase;

// 50 000 payers in the register; the titles' payers are five in six of them.
void semearPagadoresLimpeza()
{
    Transacao t;
    gCnnBanco.executar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)"
                                      " INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                      " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado)"
                                      " SELECT printf('%011d', i), 'F', 'PAGADOR ' || printf('%07d', i * 7919 % 1000003),"
                                      " 'RUA DAS FLORES, ' || (i % 2000), 'SAO PAULO', '01310100', 'SP', '01/03/2024 09:00:00', 0"
                                      " FROM n"));
    t.confirmar();
}

// n sent titles of one beneficiary in `tabela` (TBTITULO, or
// TBTITULO_EXCLUIDO under one batch), with a few occurrences and a few
// due-date kinds, in one statement and one transaction.
void semearLimpeza(const QString &tabela, qint64 n)
{
    const bool excluidos = tabela == QLatin1String("TBTITULO_EXCLUIDO");
    Transacao t;
    gCnnBanco.executar(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO ") + tabela
            + QStringLiteral(" (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                             " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao,"
                             " Seu_Numero, Valor_Titulo, Data_Vencimento, Ind_Aceite, Chave_Cliente, Forma_Cobranca,"
                             " Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado, Cidade_Sacado, UF_Sacado,"
                             " Tipo_Sacador, Cod_Sacador, Nome_Sacador, Ind_Msg_frente, Ind_Instrucao, Ult_atualizacao,"
                             " numero_registro, data_registro, cod_ocorrencia, cod_ocorrencia_rejeitada")
            + (excluidos ? QStringLiteral(", COD_LIMPEZA)") : QStringLiteral(")"))
            + QStringLiteral(
                " SELECT i, CASE WHEN i % 50 = 0 THEN '1' ELSE 'D' END, 'C', 'B', ?, printf('%08d', i),"
                " printf('%02d', i % 97), 1, 1, 1, '01/03/2024', 'NF-' || (i * 7919 % 1000003),"
                " (i * 37 % 1000000) / 100.0 + 1, printf('%02d/%02d/%04d', 1 + i % 28, 1 + i % 12, 2020 + i % 5),"
                " 'N', 'PED ' || i, 'U', 'F', "
                " CASE WHEN i % 2 = 0 THEN printf('%011d', 1 + i % 60000) ELSE '' || (1 + i % 60000) END,"
                " 'PAGADOR ' || printf('%05d', i * 7 % 50000), 'RUA A, 10', '01310100', 'SAO PAULO', 'SP', '', '',"
                " '', 'N', 'N', '01/03/2024 09:00:00', 1 + i / 500,"
                " printf('%02d/%02d/2024', 1 + i % 28, 1 + i % 12), CASE i % 3 WHEN 0 THEN 2 WHEN 1 THEN 6 ELSE 0 END,"
                " ''")
            + (excluidos ? QStringLiteral(", 1 FROM n") : QStringLiteral(" FROM n")),
        {n, Cedente});
    t.confirmar();
}

// The lists' statement for the sent titles of one beneficiary, as the floor runs it.
QString sqlLimpeza(const QString &t)
{
    return QStringLiteral("SELECT %1.cod_titulo, %1.Nosso_numero, %1.nc_Nosso_numero, %1.data_registro AS data_remessa,"
                          " %1.numero_registro AS num_remessa, %1.Seu_Numero, TBSACADO.Nome_sacado, %1.Data_Vencimento,"
                          " %1.Valor_Titulo, TBCARTEIRA.Descricao_especie, %1.tipo_vencimento, %1.COD_OCORRENCIA,"
                          " %1.COD_OCORRENCIA_REJEITADA"
                          " FROM (TBCARTEIRA INNER JOIN %1 ON TBCARTEIRA.cod_carteira = %1.Cod_Carteira)"
                          " LEFT JOIN TBSACADO ON (CASE WHEN Cod_inscricao_sacado <> ''"
                          " AND Cod_inscricao_sacado NOT GLOB '*[^0-9]*' AND length(Cod_inscricao_sacado) < 15"
                          " THEN substr('000000000000000' || Cod_inscricao_sacado, -15) ELSE Cod_inscricao_sacado END)"
                          " = fmt15(%1.Cod_Sacado) AND upper(Tipo_inscricao_sacado) = upper(%1.Tipo_Sacado) WHERE 1 = 1"
                          " AND %1.Cod_cedente = ? AND %1.numero_registro > 0 ORDER BY %1.Nosso_numero DESC")
        .arg(t);
}

// The characters of the columns the user sees, over every row.
qint64 textoMostradoLimpeza(const ListView &l)
{
    qint64 n = 0;
    for (int c = 0; c < l.colunas(); ++c) {
        if (l.colunaOculta(c))
            continue;
        for (int i = 0; i < l.quantidade(); ++i)
            n += l.celula(i, c).size();
    }
    return n;
}

template <class Tela>
bench::Figura medirLimpeza(const QString &tabela, qint64 n)
{
    Ambiente amb;
    EXPECT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
    gsUsuario = QStringLiteral("O'BRIEN");
    amb.roteiro().aceitarAvisos(true);
    inserirCedente(Cedente, QStringLiteral("BENEFICIÁRIO DE TESTE"));
    semearPagadoresLimpeza();
    semearLimpeza(tabela, n);

    auto lista = std::make_unique<Tela>(nullptr, ServicosLista{});
    lista->resize(1000, 700);
    lista->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista.get()));
    QApplication::processEvents();
    EXPECT_EQ(lista->CmbSituacao->currentText(), QStringLiteral("Gerado"));
    EXPECT_FALSE(lista->CmbCedente->currentText().trimmed().isEmpty());

    bench::Piso piso(amb.caminhoBanco());
    const QString sql = sqlLimpeza(tabela);
    bench::Figura f = bench::medir(
        n,
        [&] {
            lista->CmdPesquisa_Click();
            QApplication::processEvents();
            return qint64(lista->lvwRelaciona->quantidade());
        },
        [&] { return piso.ler(sql, {Cedente}); });
    // What the list holds: the heap its screen gives back when it goes,
    // the database's page cache left out (it stays with the connection).
    const qint64 comLista = bench::heapEmUso();
    const qint64 texto = 2 * textoMostradoLimpeza(*lista->lvwRelaciona);
    lista.reset();
    f.bytesPorLinha = double(comLista - bench::heapEmUso() - texto) / double(std::max<qint64>(n, 1));
    return f;
}

TEST(BenchLimpezaPiso, LimpezaEDesfazerContraOPiso)
{
    const bench::Figura limpezaMenor = medirLimpeza<FrmTitulos_Limpeza>(QStringLiteral("TBTITULO"), 100000);
    bench::relatar("lista da limpeza", limpezaMenor, 3.0, 300);
    const bench::Figura desfazerMenor = medirLimpeza<FrmTitulos_Limpeza_desfazer>(QStringLiteral("TBTITULO_EXCLUIDO"), 100000);
    bench::relatar("lista do desfazer limpeza", desfazerMenor, 3.0, 300);
    const bench::Figura limpezaMaior = medirLimpeza<FrmTitulos_Limpeza>(QStringLiteral("TBTITULO"), 1000000);
    bench::relatar("lista da limpeza", limpezaMaior, 3.0, 300);
    const bench::Figura desfazerMaior = medirLimpeza<FrmTitulos_Limpeza_desfazer>(QStringLiteral("TBTITULO_EXCLUIDO"), 1000000);
    bench::relatar("lista do desfazer limpeza", desfazerMaior, 3.0, 300);
    bench::conferirCrescimento("lista da limpeza", limpezaMenor, limpezaMaior);
    bench::conferirCrescimento("lista do desfazer limpeza", desfazerMenor, desfazerMaior);
}

} // namespace
} // namespace fx::teste::lista
