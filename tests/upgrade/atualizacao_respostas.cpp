// The bank's answers the titles hold come over to the new database: each
// with the date the bank gave it where the old database kept one, undated
// (taking any later return, as before) from a database of a version that
// kept no date.

#include "tests/upgrade/atualizacao_apoio.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/log.h"
#include "maintenance/restore.h"
#include "returnfile/apropriacao.h"
#include "returnfile/textos.h"

namespace {

using namespace atualizacaoapoio;

class AtualizacaoRespostas : public Teste {
protected:
    // Answers of the bank on three titles: two dated, one answered before
    // the dates were kept.
    static void responder()
    {
        fx::Conexao &c = fx::gCnnBanco;
        const QList<qint64> titulos = [&c] {
            QList<qint64> t;
            fx::Registros rs = c.consultar(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO ORDER BY Cod_Titulo LIMIT 3"));
            for (; !rs.fim(); rs.proximo())
                t << rs.valor(0).toLongLong();
            return t;
        }();
        ASSERT_EQ(titulos.size(), 3);
        const struct {
            qint64 ocorrencia;
            const char *motivos;
            const char *data;
        } respostas[] = {{6, "0", "12/03/2024"}, {3, "0102      ", "11/03/2024"}, {9, "0", ""}};
        for (int i = 0; i < 3; ++i)
            c.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?, data_ocorrencia = ?"
                                      " WHERE Cod_Titulo = ?"),
                       {respostas[i].ocorrencia, QString::fromLatin1(respostas[i].motivos),
                        QString::fromLatin1(respostas[i].data), titulos[i]});
    }

    // Every title's code|occurrence|motives|date, in code order.
    static QStringList respostas(fx::Conexao &c, bool comData = true)
    {
        QStringList r;
        fx::Registros rs = c.consultar(
            QStringLiteral("SELECT Cod_Titulo || '|' || cod_ocorrencia || '|' || cod_ocorrencia_rejeitada%1"
                           " FROM TBTITULO ORDER BY Cod_Titulo")
                .arg(comData ? QStringLiteral(" || '|' || data_ocorrencia") : QString()));
        for (; !rs.fim(); rs.proximo())
            r << rs.valor(0).toString();
        return r;
    }

    // Upgrades the data folder; the titles' answers in the new database.
    QStringList atualizar()
    {
        colocarBancoNovo();
        EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();
        fx::Conexao n(QStringLiteral("novo"));
        n.abrir(banco());
        const QStringList r = respostas(n);
        n.fechar();
        return r;
    }
};

TEST_F(AtualizacaoRespostas, ADataDeCadaRespostaPassaAoBancoNovo)
{
    povoar();
    responder();
    const QStringList antes = respostas(fx::gCnnBanco);
    ASSERT_EQ(antes.filter(QStringLiteral("/03/2024")).size(), 2);
    fx::gCnnBanco.fechar();
    EXPECT_EQ(atualizar(), antes);
}

// A database of a version without the answers' dates: every title keeps
// its answer and motives, undated.
TEST_F(AtualizacaoRespostas, UmBancoSemAsDatasPassaComAsRespostasSemData)
{
    povoar();
    responder();
    const QStringList semData = respostas(fx::gCnnBanco, false);
    ASSERT_GE(semData.filter(QStringLiteral("|6|0")).size(), 1);
    fx::gCnnBanco.fechar();
    for (const char *tabela : {"TBTITULO", "TBTITULO_EXCLUIDO"})
        semColuna(banco(), QLatin1String(tabela), QStringLiteral("data_ocorrencia"));
    {
        fx::Conexao velho(QStringLiteral("velho"));
        velho.abrir(banco());
        EXPECT_EQ(velho
                      .valorUnico(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('TBTITULO')"
                                                 " WHERE name = 'data_ocorrencia'"))
                      .toLongLong(),
                  0);
        EXPECT_EQ(respostas(velho, false), semData);
        velho.fechar();
    }

    QStringList esperadas;
    for (const QString &r : semData)
        esperadas << r + u'|';
    EXPECT_EQ(atualizar(), esperadas);
}

// The version before this one kept whatever date a record of the bank gave
// (31/12/99 read as 2099), and the title refused every later answer. The
// upgrade, on 15/03/2024, keeps a stored answer's date more than 5 days
// after its day as none, in the titles and in the answers kept, and names
// each such title in the log of the data folder; the bank's next answer to
// it, a payment, then applies.
TEST_F(AtualizacaoRespostas, UmaDataAdianteDoDiaDaAtualizacaoFicaSemDataEOLogNomeiaOTitulo)
{
    povoar();
    fx::Conexao &c = fx::gCnnBanco;
    struct Titulo {
        qint64 codigo;
        QString cedente;
        QString nosso;
        QString nc;
    };
    const auto ler = [&c](const QString &tabela, int quantos) {
        QList<Titulo> r;
        c.ler(QStringLiteral("SELECT Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero FROM %1 ORDER BY Cod_Titulo"
                             " LIMIT ?")
                  .arg(tabela),
              {quantos}, [&r](const fx::Linha &l) {
                  r.append({l.inteiro(0), l.texto(1), l.texto(2), l.texto(3)});
              });
        return r;
    };
    const QList<Titulo> vivos = ler(QStringLiteral("TBTITULO"), 3);
    const QList<Titulo> limpos = ler(QStringLiteral("TBTITULO_EXCLUIDO"), 1);
    ASSERT_EQ(vivos.size(), 3);
    ASSERT_EQ(limpos.size(), 1);
    // An entry confirmed "in 2099", a payment dated 6 days after the
    // upgrade's day and one 5 days after; a cleaned-up title written off
    // "in 2099", whose undated write-off the version kept too.
    const struct {
        const Titulo &titulo;
        const char *tabela;
        int ocorrencia;
        const char *data;
        const char *depois;
    } casos[] = {{vivos[0], "TBTITULO", 2, "31/12/2099", ""},
                 {vivos[1], "TBTITULO", 6, "21/03/2024", ""},
                 {vivos[2], "TBTITULO", 6, "20/03/2024", "20/03/2024"},
                 {limpos[0], "TBTITULO_EXCLUIDO", 10, "31/12/2099", ""}};
    for (const auto &k : casos) {
        c.executar(QStringLiteral("UPDATE %1 SET cod_ocorrencia = ?, data_ocorrencia = ? WHERE Cod_Titulo = ?")
                       .arg(QLatin1String(k.tabela)),
                   {k.ocorrencia, QLatin1String(k.data), k.titulo.codigo});
        c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                  " data_ocorrencia, Ultima_remessa) VALUES (?, ?, ?, ?, 2)"),
                   {k.titulo.cedente, k.titulo.nosso.toLongLong(), k.ocorrencia, QLatin1String(k.data)});
    }
    c.executar(QStringLiteral("INSERT OR IGNORE INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                              " data_ocorrencia, Ultima_remessa) VALUES (?, ?, 10, '', 1)"),
               {limpos[0].cedente, limpos[0].nosso.toLongLong()});
    c.fechar();
    comoAVersaoAnterior(banco());

    colocarBancoNovo();
    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();

    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    for (const auto &k : casos) {
        SCOPED_TRACE(k.data);
        if (QLatin1String(k.tabela) == QLatin1String("TBTITULO")) {
            EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || data_ocorrencia FROM TBTITULO WHERE"
                                                  " Cod_Titulo = ?"),
                                   {k.titulo.codigo}),
                      QVariant(QStringLiteral("%1|%2").arg(k.ocorrencia).arg(QLatin1String(k.depois))));
        }
        EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT group_concat(cod_ocorrencia || '|' || data_ocorrencia, ' ') FROM"
                                              " TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ? AND"
                                              " cod_ocorrencia = ?"),
                               {k.titulo.cedente, k.titulo.nosso.toLongLong(), k.ocorrencia}),
                  QVariant(QStringLiteral("%1|%2").arg(k.ocorrencia).arg(QLatin1String(k.depois))));
    }

    // The log names each title whose date was removed, with the date.
    QStringList nomeados;
    for (const QString &linha : amb.textoDoLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (linha.startsWith(fx::Caminhos::NomeAtualizador))
            nomeados << linha.left(fx::LarguraTextoLog).trimmed();
    QStringList esperados;
    for (const auto &k : casos)
        if (QLatin1String(k.data) != QLatin1String(k.depois))
            esperados << fx::Caminhos::NomeAtualizador + QStringLiteral(": ")
                             + fx::atualizacao::Mensagens::DataRemovida.arg(k.titulo.nosso, k.titulo.cedente,
                                                                            QLatin1String(k.data));
    std::sort(esperados.begin(), esperados.end());
    std::sort(nomeados.begin(), nomeados.end());
    EXPECT_EQ(nomeados, esperados);

    // The bank's payment of the title answered "in 2099" applies.
    fx::retorno::ItemRetorno pagamento;
    pagamento.nossoNumero = vivos[0].nosso + u'-' + vivos[0].nc;
    pagamento.ocorrencia = QStringLiteral("06");
    pagamento.dataOcorrencia = QStringLiteral("18/03/2024");
    pagamento.motivos = QString(10, u' ');
    pagamento.encontrado = true;
    const fx::retorno::ResultadoApropriacao r = fx::retorno::apropriarRegistros(n, vivos[0].cedente, {pagamento});
    EXPECT_TRUE(r.deixados.isEmpty());
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || data_ocorrencia FROM TBTITULO WHERE Cod_Titulo = ?"),
                           {vivos[0].codigo}),
              QVariant(QStringLiteral("6|18/03/2024")));
    n.fechar();
}

// An alteration the version held as not sent after undoing remittance 1 of
// 13/03, typed that day (the version's run stamps a request with its
// remittance's day): that remittance's file may be at the bank. After the
// upgrade, the bank's 14 to it marks the request and the apply names it;
// it never says the file was applied and nothing more. An alteration typed
// after the undone remittance was never in its file, and the 14 to it
// (to an instruction given at the branch) marks nothing.
struct PedidoDigitado {
    const char *digitado;
    bool marcado;
};
void PrintTo(const PedidoDigitado &p, std::ostream *os) { *os << p.digitado; }

class PedidoDeRemessaDesfeita : public AtualizacaoRespostas, public ::testing::WithParamInterface<PedidoDigitado> { };

TEST_P(PedidoDeRemessaDesfeita, ARespostaDoBancoNaoEDadaComoSucesso)
{
    const PedidoDigitado k = GetParam();
    povoar();
    fx::Conexao &c = fx::gCnnBanco;
    QString cedente;
    QString nosso;
    QString nc;
    c.ler(QStringLiteral("SELECT Cod_cedente, Nosso_Numero, NC_Nosso_Numero FROM TBTITULO WHERE Nosso_Numero NOT IN"
                         " ('00000001', '00000002') ORDER BY Cod_Titulo LIMIT 1"),
          {}, [&](const fx::Linha &l) {
              cedente = l.texto(0);
              nosso = l.texto(1);
              nc = l.texto(2);
          });
    ASSERT_FALSE(nosso.isEmpty());
    c.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 3, data_registro = '11/03/2024', cod_ocorrencia = 2,"
                              " data_ocorrencia = '11/03/2024' WHERE Cod_cedente = ? AND Nosso_Numero = ?"),
               {cedente, nosso});
    c.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                              " VALUES (3, ?, '13/03/2024', 1, 'sha256:360:4e5f')"),
               {cedente});
    c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                              " situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa) VALUES"
                              " (30, ?, ?, ?, 'A', ?, '13/03/2024 00:00:00', '', 0)"),
               {cedente, nosso, nc, QLatin1String(k.digitado)});
    c.fechar();
    comoAVersaoAnterior(banco());

    colocarBancoNovo();
    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    fx::retorno::ItemRetorno alterado;
    alterado.nossoNumero = nosso + u'-' + nc;
    alterado.ocorrencia = QStringLiteral("14");
    alterado.dataOcorrencia = QStringLiteral("15/03/2024");
    alterado.motivos = QString(10, u' ');
    alterado.encontrado = true;
    const fx::retorno::ResultadoApropriacao r = fx::retorno::apropriarRegistros(n, cedente, {alterado});
    const QString texto = fx::retorno::caixaApropriacao(r).texto;
    EXPECT_EQ(r.alterados, 1);
    EXPECT_EQ(texto.contains(QStringLiteral("sucesso")), !k.marcado) << texto.toStdString();
    EXPECT_EQ(texto.contains(nosso + u'-' + nc), k.marcado) << texto.toStdString();
    // The remittance's carrying it is a guess: the answer may be to it, and
    // the run asks before sending it; never "não os envie de novo".
    EXPECT_EQ(texto.contains(QStringLiteral("A remessa perguntará antes de enviá-los")), k.marcado) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Não os envie de novo"))) << texto.toStdString();
    // A remittance may have carried it: the words never say one did.
    EXPECT_EQ(texto.contains(QStringLiteral("pedido(s) que uma remessa pode ter levado")), k.marcado) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("que uma remessa levou"))) << texto.toStdString();
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT Resposta_sem_envio FROM TBALTERACAO_TITULO WHERE cod_alteracao = 30")),
              QVariant(k.marcado ? QStringLiteral("?14 15/03/2024") : QString()));
    n.fechar();
}

INSTANTIATE_TEST_SUITE_P(Digitados, PedidoDeRemessaDesfeita,
                         ::testing::Values(PedidoDigitado{"13/03/2024", true}, PedidoDigitado{"14/03/2024", false}),
                         [](const ::testing::TestParamInfo<PedidoDigitado> &i) {
                             return i.param.marcado ? "NoDiaDaRemessa" : "DepoisDela";
                         });

// A user's restore keeps what it restores: the same backup restored into
// the open database keeps the date, as that database kept it.
TEST_F(AtualizacaoRespostas, ORestoreDoUsuarioMantemAData)
{
    povoar();
    fx::Conexao &c = fx::gCnnBanco;
    const qint64 titulo = c.valorUnico(QStringLiteral("SELECT min(Cod_Titulo) FROM TBTITULO")).toLongLong();
    c.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 2, data_ocorrencia = '31/12/2099' WHERE Cod_Titulo = ?"),
               {titulo});
    c.fechar();
    const QString copia = amb.raiz() + QStringLiteral("/backup/anterior.mdb");
    ASSERT_TRUE(QFile::copy(banco(), copia));
    comoAVersaoAnterior(copia);

    c.abrir(banco());
    fx::restauracao::Opcoes o;
    o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return true; };
    const fx::restauracao::Resultado r = fx::restauracao::restaurar(c, copia, o);
    ASSERT_TRUE(r.confirmado()) << r.mensagem.toStdString();
    EXPECT_TRUE(r.respostasSemData.isEmpty());
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT data_ocorrencia FROM TBTITULO WHERE Cod_Titulo = ?"), {titulo}),
              QVariant(QStringLiteral("31/12/2099")));
}

} // namespace
