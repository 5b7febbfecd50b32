// Benchmark (label "bench", outside the test command): the titles of a
// remittance file of 10 000 title records, each with front and back
// messages and a drawer, created in one run with instructions, messages and
// a drawer chosen on the screen. Floor, measured in the same run from the
// same database: the same titles saved one by one through the title save,
// each in its own transaction. Targets: within 2 times of the floor, and
// under 10 s.

#include "tests/titles/reuse/reuso_apoio.h"

#include "titles/reuse/leiturareuso.h"
#include "titles/reuse/titulosremessa.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace fx::teste::reuso {
namespace {

// With this count, the remittance should have 2 + 4 × 10000 = 40002 records.
constexpr int Titulos = 10000;

class BenchReuso : public ReusoTeste {
protected:
    // One transaction builds every title with a single recursive INSERT over i = 1 to Titulos.
    // This is much faster than 10000 separate inserts.
    void montarTitulos()
    {
        Transacao t(gCnnBanco);
        // Cod_Sacado takes the last 11 characters of ten zeros followed by i % 2000 + 1. For i = 1
        // that gives '00000000002', and for i = 1999 it gives '00000002000'. The titles therefore
        // share 2000 distinct codes, which matches the 2000 TBSACADO rows expected later.
        gCnnBanco.executar(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                " INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira, Num_Documento,"
                " Tipo_cobranca, resp_impressao, tipo_vencimento, Data_Emissao, Data_Vencimento, Valor_Titulo, Ind_Aceite,"
                " Chave_Cliente, Seu_Numero, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado, Cidade_Sacado,"
                " UF_Sacado, Tipo_Sacador, Cod_Sacador, Nome_Sacador, Endereco_Sacador, cep_sacador, Cidade_Sacador, UF_Sacador,"
                " numero_registro, Ult_atualizacao)"
                " SELECT i, '%2', printf('%08d', i), '00', 1, 1, 'C', 'B', 'D', '15/03/2024',"
                " '10/04/2024', (i % 5000) + 0.25, 'N', 'CHAVE ' || i, 'NF' || i, 'F', substr('0000000000' || (i % 2000 + 1), "
                "-11),"
                " 'PAGADOR NÚMERO ' || (i % 2000), 'RUA DAS FLORES ' || i, '01310100', 'São Paulo', 'SP', 'J', '11222333000181',"
                " 'SACADOR ' || i, 'AV BRASIL ' || i, '20040002', 'Rio de Janeiro', 'RJ', 0, '01/03/2024 09:00:00' FROM n")
                .arg(Titulos)
                .arg(cedente));
        // Each title gets a front ('F') and a back ('V') message, which is 20000 rows in total.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (Cod_Titulo, Local_Impressao, Descr_mensagem)"
                                          " SELECT Cod_Titulo, 'F', 'Não receber após o vencimento.' FROM TBTITULO UNION ALL"
                                          " SELECT Cod_Titulo, 'V', 'Mensagem do verso do título ' || Cod_Titulo FROM TBTITULO"));
        // The cedente's last nosso número is set to Titulos, the highest number printf wrote
        // above.
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '%1'").arg(Titulos));
        t.confirmar();
    }

    // The screen's choices are built once and passed to both timed runs, so both runs write the
    // same data. Instructions 0 and 11 are ticked, and so are both messages and a company drawer.
    static titles::reuso::EscolhasReuso escolhas()
    {
        titles::reuso::EscolhasReuso e;
        e.tipoCobranca = QStringLiteral("C");
        e.respImpressao = QStringLiteral("B");
        e.codBloqueto = 1;
        e.codCarteira = 1;
        e.numDocumento = 1;
        e.dataEmissao = QStringLiteral("15/03/2024");
        e.dataVencimento = QStringLiteral("30/04/2024");
        e.instrucoes[0].marcada = true;
        e.instrucoes[0].valor = titles::lerValor(u"2,50");
        e.instrucoes[11].marcada = true;
        e.instrucoes[11].prazo = 3;
        e.instrucoes[11].percentual = titles::lerPercentual(u"2");
        e.mensagens.frente = {true, QStringLiteral("Pagável em qualquer agência até o vencimento.")};
        e.mensagens.verso = {true, QStringLiteral("Mensagem do verso")};
        e.comSacador = true;
        e.tipoSacador = QStringLiteral("J");
        e.inscricaoSacador = QStringLiteral("11222333000181");
        e.nomeSacador = QStringLiteral("SACADOR LTDA");
        return e;
    }

    // A copy of the database as it is now, open on a connection of its own.
    std::unique_ptr<Conexao> copia(const QString &base, const QString &nome) const
    {
        // An existing file is removed first, because QFile::copy does not overwrite its
        // destination.
        const QString caminho = amb.pastaDados() + QStringLiteral("/") + nome;
        QFile::remove(caminho);
        EXPECT_TRUE(QFile::copy(base, caminho));
        auto c = std::make_unique<Conexao>(nome);
        c->abrir(caminho);
        return c;
    }
};

TEST_F(BenchReuso, DezMilTitulosComMensagensESacadores)
{
    montarTitulos();
    remittance::OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/bench.txt");
    o.codCedente = cedente;
    for (int i = 1; i <= Titulos; ++i)
        o.itens << remessa400::titulo(i);
    const remittance::ResultadoRemessa gerada = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(gerada.ok) << gerada.falha.toStdString();
    // Header, title, front and back messages, drawer for each title, trailer.
    ASSERT_EQ(gerada.registros, 2 + 4 * Titulos);

    QElapsedTimer relogio;
    relogio.start();
    // Reading the file is timed on its own and is reported, but it plays no part in the ratio.
    const titles::reuso::LeituraReuso leitura = titles::reuso::lerRemessaReuso(gCnnBanco, gerada.arquivo);
    const qint64 msLeitura = relogio.elapsed();
    ASSERT_EQ(leitura.fim, titles::reuso::FimLeituraReuso::Lida);
    ASSERT_EQ(leitura.quantidadeTitulos, Titulos);

    // gCnnBanco is closed before the copy, so both runs start from the same file. It is reopened
    // after the second run.
    const QString base = amb.pastaDados() + QStringLiteral("/base.mdb");
    gCnnBanco.fechar();
    ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), base));
    const titles::reuso::EscolhasReuso e = escolhas();

    // The floor: each title saved alone, as the entry screen saves one.
    qint64 msPiso = 0;
    {
        auto c = copia(base, QStringLiteral("piso.mdb"));
        relogio.restart();
        // Only title records are saved here. Header, message, drawer and trailer records are
        // skipped.
        for (const QString &registro : leitura.registros) {
            if (!titles::reuso::registroTitulo(registro))
                continue;
            const titles::ResultadoGravacao g = titles::gravarTitulo(*c, titles::reuso::dadosDoRegistro(registro, e));
            ASSERT_TRUE(g.gravado()) << g.mensagem.toStdString();
        }
        msPiso = relogio.elapsed();
        // Twice Titulos: the 10000 built titles plus the 10000 saved from the file.
        EXPECT_EQ(c->valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(), 2 * Titulos);
    }

    qint64 ms = 0;
    {
        auto c = copia(base, QStringLiteral("reuso.mdb"));
        relogio.restart();
        const titles::reuso::ResultadoReuso r = titles::reuso::criarTitulosRemessa(*c, leitura.registros, e);
        ms = relogio.elapsed();
        ASSERT_TRUE(r.criados());
        EXPECT_EQ(r.titulos.size(), Titulos);
        EXPECT_EQ(c->valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(), 2 * Titulos);
        // Four per title: the 20000 original messages plus a front and a back for each new title.
        EXPECT_EQ(c->valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_MENSAGEM")).toLongLong(), 4 * Titulos);
        // The file's payers fold into the 2000 distinct Cod_Sacado values built above.
        EXPECT_EQ(c->valorUnico(QStringLiteral("SELECT count(*) FROM TBSACADO")).toLongLong(), 2000);
    }
    gCnnBanco.abrir(amb.caminhoBanco());

    // A floor of 0 ms is divided as 1 ms, so the ratio never divides by zero. Example: 3000 ms
    // against a 2000 ms floor gives 1.50.
    const double razao = double(ms) / double(std::max<qint64>(msPiso, 1));
    std::printf("[bench] leitura do arquivo de %d títulos (%d registros): %lld ms\n"
                "[bench] criação de %d títulos numa transação: %lld ms (alvo < 10000 ms)\n"
                "[bench]   piso, os mesmos títulos um a um pela gravação do título: %lld ms; razão %.2f (alvo <= 2)\n",
                Titulos, gerada.registros, static_cast<long long>(msLeitura), Titulos, static_cast<long long>(ms),
                static_cast<long long>(msPiso), razao);
    // stdout is flushed so the figures are written out before gtest reports the checks below.
    std::fflush(stdout);
    EXPECT_LE(razao, 2.0);
    EXPECT_LT(ms, 10000);
}

} // namespace
} // namespace fx::teste::reuso
