// Applying a return file: the occurrence and motives reach exactly the titles
// the file names, of its own beneficiary, in both title tables, each write
// restamping the row, in one transaction that a bad item undoes whole; the
// success comes after the commit.

#include "tests/returnfile/retorno_apoio.h"

namespace fx::teste::retorno400 {
namespace {

using fx::plataforma::Icone;
using fx::retorno::apropriarArquivo;
using fx::retorno::apropriarItens;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

class ApropriacaoRetorno : public RetornoBase {
protected:
    // A file of the beneficiary with these title records, read.
    fx::retorno::LeituraRetorno ler(const QString &nome, const QList<Reg> &registros)
    {
        auto r = lerArquivoRetorno(gCnnBanco, gravarArquivo(amb, nome, linhasDosRegistros(codigo, registros)));
        EXPECT_EQ(r.fim, FimLeitura::Concluida);
        return r;
    }

    fx::retorno::LeituraRetorno lerBom()
    {
        auto r = lerArquivoRetorno(gCnnBanco, gravarArquivo(amb, QStringLiteral("bom.ret"), linhasBoas()));
        EXPECT_EQ(r.fim, FimLeitura::Concluida);
        return r;
    }

    // cod_ocorrencia|cod_ocorrencia_rejeitada|Cod_Carteira|Nome_Sacado|Ult_atualizacao of one title.
    static QString titulo(const QString &tabela, qint64 cod)
    {
        Registros rs = gCnnBanco.consultar(
            QStringLiteral("SELECT cod_ocorrencia, cod_ocorrencia_rejeitada, Cod_Carteira, Nome_Sacado,"
                           " Ult_atualizacao FROM %1 WHERE Cod_Titulo = ?")
                .arg(tabela),
            {cod});
        if (rs.vazio())
            return QStringLiteral("<nenhum>");
        return QStringList{rs.valor(0).toString(), rs.texto(QStringLiteral("cod_ocorrencia_rejeitada")), rs.valor(2).toString(),
                           rs.texto(QStringLiteral("Nome_Sacado")), rs.texto(QStringLiteral("Ult_atualizacao"))}
            .join(u'|');
    }
};

TEST_F(ApropriacaoRetorno, ArquivoBomMudaExatamenteOsTitulosQueNomeiaNasDuasTabelas)
{
    const auto r = lerBom();
    const QString antesOutro = titulo(QStringLiteral("TBTITULO"), 3);
    const auto a = apropriarArquivo(gCnnBanco, r);
    EXPECT_TRUE(a.apropriado);

    // Each write gives the row the stamp that follows its own: the clock's
    // (15/03/2024 10:00:00), then the second after it for a second write.
    const QString stamp = QStringLiteral("15/03/2024 10:00:00");
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 1), QStringLiteral("6|0|1|PAGADOR|") + stamp);
    // Stored without leading zeros; the motives kept with their blanks.
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 2), QStringLiteral("3|0102      |1|PAGADOR|") + stamp);
    // Another beneficiary's title with the same number is left alone, its stamp too.
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 3), antesOutro);
    // Species 8059: carteira 12 and the payer name, whatever the occurrence.
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 4), QStringLiteral("6|0|12|Sem Registro|15/03/2024 10:00:01"));
    // A cleaned-up title receives its occurrence though listed as not registered.
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO_EXCLUIDO"), 5), QStringLiteral("9|0|1|PAGADOR|") + stamp);

    EXPECT_EQ(a.mensagem.texto, Sucesso);
    EXPECT_EQ(a.mensagem.icone, Icone::Informacao);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

TEST_F(ApropriacaoRetorno, EspecieCsbVaiParaACarteira13EmAmbasAsTabelas)
{
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 6, codigo, QStringLiteral("00012348"));
    Detalhe d;
    d.nosso = QStringLiteral("0001234803");
    d.especie = QStringLiteral("805800");
    d.ocorrencia = QStringLiteral("02");
    const auto r = lerArquivoRetorno(
        gCnnBanco, gravarArquivo(amb, QStringLiteral("csb.ret"), {cabecalho(codigo), detalhe(d, 2), trailer(3)}));
    ASSERT_EQ(r.itens.size(), 1);
    EXPECT_EQ(r.itens[0].historico, QStringLiteral("CSB - Sem Registro"));
    EXPECT_TRUE(apropriarArquivo(gCnnBanco, r).apropriado);
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 4), QStringLiteral("2|0|13|Sem Registro|15/03/2024 10:00:01"));
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO_EXCLUIDO"), 6), QStringLiteral("2|0|13|Sem Registro|15/03/2024 10:00:01"));
}

// Every title of the beneficiary whose nosso número is the item's number,
// whatever leading zeros it was stored with, live or cleaned up (two
// cleaned-up rows of one number included); other numbers and other
// beneficiaries are left alone.
TEST_F(ApropriacaoRetorno, CadaFormaGuardadaDoNumeroRecebeAOcorrenciaNasDuasTabelas)
{
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 6, codigo, QStringLiteral("12349"));
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 7, outro, QStringLiteral("00012349"));
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 8, codigo, QStringLiteral("00012350"));
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 9, codigo, QStringLiteral("00012349"));
    inserirTitulo(QStringLiteral("TBTITULO"), 10, codigo, QStringLiteral("0012349"));
    Detalhe d;
    d.nosso = QStringLiteral("0001234904");
    d.ocorrencia = QStringLiteral("02");
    d.motivos = QStringLiteral("03        ");
    d.especie = QStringLiteral("805800");
    const auto r = lerArquivoRetorno(
        gCnnBanco, gravarArquivo(amb, QStringLiteral("formas.ret"), {cabecalho(codigo), detalhe(d, 2), trailer(3)}));
    ASSERT_EQ(r.itens.size(), 1);
    EXPECT_TRUE(r.itens[0].encontrado); // the live title stored with seven digits
    const QString intocado = titulo(QStringLiteral("TBTITULO_EXCLUIDO"), 7);
    ASSERT_EQ(titulo(QStringLiteral("TBTITULO_EXCLUIDO"), 8), intocado);

    EXPECT_EQ(apropriarItens(gCnnBanco, r.codigoCedente, r.itens), 4);
    const QString mudado = QStringLiteral("2|03        |13|Sem Registro|15/03/2024 10:00:01");
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 10), mudado);
    for (const qint64 cod : {5, 6, 9})
        EXPECT_EQ(titulo(QStringLiteral("TBTITULO_EXCLUIDO"), cod), mudado) << cod;
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO_EXCLUIDO"), 7), intocado);
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO_EXCLUIDO"), 8), intocado);
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 1), QStringLiteral("0||1|PAGADOR|01/03/2024 09:00:00"));
}

TEST_F(ApropriacaoRetorno, ItemInvalidoDesfazTudoEMostraOErroDepoisDoRollback)
{
    auto r = lerBom();
    fx::retorno::ItemRetorno ruim = r.itens.first();
    ruim.ocorrencia = QStringLiteral(" 6");
    r.itens << ruim;
    const QStringList antes = fotografiaTitulos();
    const auto a = apropriarArquivo(gCnnBanco, r);
    EXPECT_FALSE(a.apropriado);
    EXPECT_EQ(fotografiaTitulos(), antes);
    EXPECT_TRUE(a.mensagem.texto.contains(QStringLiteral("inválidos"))) << a.mensagem.texto.toStdString();
    EXPECT_EQ(a.mensagem.icone, Icone::Nenhum);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());

    // Motives carrying SQL are refused the same way.
    ruim = r.itens.first();
    ruim.motivos = QStringLiteral("01'); --  ");
    EXPECT_THROW(apropriarItens(gCnnBanco, r.codigoCedente, {r.itens.first(), ruim}), fx::Erro);
    EXPECT_EQ(fotografiaTitulos(), antes);
}

// "Apropriado com sucesso" is said only of a file whose records reached
// the database: a reading that lists no title record, a refused one, and
// one whose titles are none of the system's write nothing and say so.
TEST_F(ApropriacaoRetorno, UmaApropriacaoQueNaoGravaNadaNuncaEDitaUmSucesso)
{
    QStringList recusado = linhasBoas();
    por(recusado[2], 109, QStringLiteral("  "));
    Detalhe desconhecido;
    desconhecido.nosso = QStringLiteral("0009999900");
    const struct {
        const char *nome;
        QStringList linhas;
        FimLeitura fim;
        QString mensagem;
    } casos[] = {
        {"só o cabeçalho", {cabecalho(codigo), trailer(2)}, FimLeitura::Concluida, fx::retorno::NadaParaApropriar},
        {"arquivo recusado", recusado, FimLeitura::RegistroInvalido, fx::retorno::NadaParaApropriar},
        {"nenhum título do sistema",
         {cabecalho(codigo), detalhe(desconhecido, 2), trailer(3)},
         FimLeitura::Concluida,
         fx::retorno::NenhumTituloApropriado},
    };
    const QStringList antes = fotografiaTitulos();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto r = lerArquivoRetorno(gCnnBanco, gravarArquivo(amb, QStringLiteral("nada.ret"), caso.linhas));
        ASSERT_EQ(r.fim, caso.fim);
        const auto a = apropriarArquivo(gCnnBanco, r);
        EXPECT_FALSE(a.apropriado);
        EXPECT_EQ(a.mensagem.texto, caso.mensagem);
        EXPECT_NE(a.mensagem.texto, Sucesso);
        EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
        EXPECT_EQ(fotografiaTitulos(), antes);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

// A title the bank collected without registration, live and cleaned up
// (title 4 and its cleaned-up copy 6), answered today without a species (a
// tariff debit, 28, or the refusal of its entry, 03) before yesterday's
// record of that collection is applied: yesterday's payment leaves the
// title's occurrence and date, but moves both rows to the carteira of its
// species with the payer name, restamped once, and is kept among the
// title's answers; the box says what it did. Applied again it writes
// nothing, not even the move of a title put back in its own carteira since.
TEST_F(ApropriacaoRetorno, UmRegistroSemRegistroMoveOTituloParaASuaCarteiraQualquerQueSejaSuaData)
{
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 6, codigo, QStringLiteral("00012348"));
    const QString verifique = QStringLiteral("Verifique a situação de cada título na tela de Relaciona Títulos Gerados.");
    const QString movidos = QStringLiteral(
        "1 registro(s) do arquivo dizem que o banco cobrou o título sem registro: a resposta do banco foi guardada e o título"
        " passou para a carteira da cobrança sem registro, mas a ocorrência do título não mudou, pois ele já tem uma resposta"
        " do banco que vem depois deles, que foi mantida (uma resposta de data posterior, ou do mesmo dia que vem depois na"
        " ordem do dia: primeiro a rejeição da entrada, depois a confirmação da entrada, depois as outras respostas).\n");
    const struct {
        const char *nome;
        const char *hoje;    // today's occurrence, without a species
        const char *especie; // yesterday's payment's
        int carteira;
    } casos[] = {
        {"28 de hoje, depois o 06 CCB de ontem", "28", "805900", 12},
        {"03 de hoje, depois o 06 CCB de ontem", "03", "805900", 12},
        {"28 de hoje, depois o 06 CSB de ontem", "28", "805800", 13},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char *tabela : {"TBTITULO", "TBTITULO_EXCLUIDO"})
            gCnnBanco.executar(QStringLiteral("UPDATE %1 SET cod_ocorrencia = 0, data_ocorrencia = '', Cod_Carteira = 1,"
                                              " Nome_Sacado = 'PAGADOR', Ult_atualizacao = '01/03/2024 09:00:00'")
                                   .arg(QLatin1String(tabela)));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_RESPOSTA"));
        ASSERT_TRUE(
            apropriarArquivo(gCnnBanco, ler(QStringLiteral("hoje.ret"), {{"0001234803", caso.hoje, "150324"}})).apropriado);
        const QString hoje = QString::number(QByteArray(caso.hoje).toInt());
        const QString movido = QStringLiteral("%1|0|%2|Sem Registro|15/03/2024 10:00:0%3").arg(hoje).arg(caso.carteira);

        const auto ontem = ler(QStringLiteral("ontem.ret"), {{"0001234803", "06", "140324", caso.especie}});
        const auto a = apropriarArquivo(gCnnBanco, ontem);
        EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 4), movido.arg(1));
        EXPECT_EQ(titulo(QStringLiteral("TBTITULO_EXCLUIDO"), 6), movido.arg(1));
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT group_concat(cod_ocorrencia || ' ' || data_ocorrencia, ',')"
                                                      " FROM (SELECT * FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ?"
                                                      " AND Nosso_Numero = 12348 ORDER BY Cod_resposta)"),
                                       {codigo}),
                  QVariant(hoje + QStringLiteral(" 15/03/2024,6 14/03/2024")));
        EXPECT_TRUE(a.apropriado);
        EXPECT_EQ(a.resultado.alterados, 2);
        EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
        EXPECT_EQ(a.mensagem.texto, QStringLiteral("Arquivo apropriado.\n\n") + movidos
                                        + QStringLiteral("00012348-03: ocorrência 06 de 14/03/2024, carteira %1; o título"
                                                         " tem a ocorrência %2 de 15/03/2024.\n\n")
                                              .arg(QString::number(caso.carteira), QLatin1String(caso.hoje))
                                        + verifique);

        // The same record again: nothing written, not even a stamp.
        const QStringList antes = fotografiaTitulos();
        const auto denovo = apropriarArquivo(gCnnBanco, ontem);
        EXPECT_EQ(fotografiaTitulos(), antes);
        EXPECT_FALSE(denovo.apropriado);
        EXPECT_EQ(denovo.mensagem.texto, QStringLiteral("Nada foi apropriado. ") + JaApropriados.arg(1)
                                             + QStringLiteral("00012348-03: ocorrência 06 de 14/03/2024"));

        // Kept, its title since put back in its own carteira: the record
        // kept writes nothing again.
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = 1, Nome_Sacado = 'PAGADOR' WHERE Cod_Titulo = 4"));
        const QStringList deVolta = fotografiaTitulos();
        const auto outraVez = apropriarArquivo(gCnnBanco, ontem);
        EXPECT_EQ(fotografiaTitulos(), deVolta);
        EXPECT_FALSE(outraVez.apropriado);
    }
}

// A row already in the carteira of a title collected without registration
// takes the next record's answer with one stamp: the move changes nothing.
TEST_F(ApropriacaoRetorno, UmTituloJaNaCarteiraSemRegistroNaoERecarimbadoPeloMovimento)
{
    ASSERT_TRUE(
        apropriarArquivo(gCnnBanco, ler(QStringLiteral("ontem.ret"), {{"0001234803", "06", "140324", "805900"}})).apropriado);
    ASSERT_EQ(titulo(QStringLiteral("TBTITULO"), 4), QStringLiteral("6|0|12|Sem Registro|15/03/2024 10:00:01"));
    const auto a = apropriarArquivo(gCnnBanco, ler(QStringLiteral("hoje.ret"), {{"0001234803", "28", "150324", "805900"}}));
    EXPECT_EQ(a.mensagem.texto, Sucesso);
    EXPECT_EQ(a.resultado.alterados, 1);
    EXPECT_EQ(titulo(QStringLiteral("TBTITULO"), 4), QStringLiteral("28|0|12|Sem Registro|15/03/2024 10:00:02"));
}

} // namespace
} // namespace fx::teste::retorno400
