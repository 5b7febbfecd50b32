// The bank's date of each answer: a title keeps the latest one, whatever
// file, workstation or order brings an older one, which is left and told;
// on the same date the refusal of the title's entry comes first, then its
// confirmation, then the other answers, and otherwise the file's order and
// then the later file decide.

#include "tests/returnfile/retorno_apoio.h"

#include "core/valores/datas.h"

#include <QDateTime>

#include <memory>
#include <string>
#include <utility>

namespace fx::teste::retorno400 {
namespace {

using fx::plataforma::Icone;
using fx::retorno::apropriarArquivo;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

// The head of the list of records left, with their count as %1.
const QString Deixados = QStringLiteral(
    "%1 registro(s) do arquivo não foram apropriados: o título já tem uma resposta do banco que vem depois deles, que foi"
    " mantida (uma resposta de data posterior, ou do mesmo dia que vem depois na ordem do dia: primeiro a rejeição da"
    " entrada, depois a confirmação da entrada, depois as outras respostas).\n");

class DatasRetorno : public RetornoBase {
protected:
    QString arquivo(const QString &nome, const QList<Reg> &registros)
    {
        return gravarArquivo(amb, nome, linhasDosRegistros(codigo, registros));
    }

    // cod_ocorrencia|data_ocorrencia of one title.
    static QString resposta(const QString &tabela, qint64 cod)
    {
        Registros rs = gCnnBanco.consultar(
            QStringLiteral("SELECT cod_ocorrencia || '|' || data_ocorrencia FROM %1 WHERE Cod_Titulo = ?").arg(tabela), {cod});
        return rs.vazio() ? QStringLiteral("<nenhum>") : rs.valor(0).toString();
    }

    // The titles as no answer reached them, and no answer kept.
    static void semResposta()
    {
        for (const char *tabela : {"TBTITULO", "TBTITULO_EXCLUIDO"})
            gCnnBanco.executar(
                QStringLiteral("UPDATE %1 SET cod_ocorrencia = 0, data_ocorrencia = ''").arg(QLatin1String(tabela)));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_RESPOSTA"));
    }
};

// A file confirms the entries of titles 1 and 2 and of the cleaned-up title
// 5, on Monday or on Tuesday itself; Tuesday's file pays title 1 and writes
// off 2 and 5. Both files are read before either is applied (the late one
// was read by a workstation before the other applied the newer), on one
// connection or on two to the same database. In either order, the titles
// end at Tuesday's payment and write-offs: the entry comes before the other
// answers of its day. The entry's file, applied last, writes nothing, names
// what it left and never says "sucesso".
TEST_F(DatasRetorno, DoisArquivosEmQualquerOrdemEEstacaoTerminamNaRespostaMaisRecente)
{
    const QString terca = arquivo(
        QStringLiteral("terca.ret"),
        {{"0001234500", "06", "120324"}, {"0001234601", "09", "120324"}, {"0001234904", "09", "120324"}});
    for (const char *diaDaEntrada : {"110324", "120324"}) {
        const QString entrada = arquivo(
            QStringLiteral("entrada%1.ret").arg(QLatin1String(diaDaEntrada)),
            {{"0001234500", "02", diaDaEntrada}, {"0001234601", "02", diaDaEntrada}, {"0001234904", "02", diaDaEntrada}});
        const QString dataDaEntrada = fx::Data::lerDigitosDdMmAa(QString::fromLatin1(diaDaEntrada))->ddMmAaaa();
        const struct {
            const char *nome;
            bool entradaPrimeiro;
            bool duasEstacoes;
        } casos[] = {
            {"entrada e depois terça, uma estação", true, false},
            {"terça e depois entrada, uma estação", false, false},
            {"entrada e depois terça, duas estações", true, true},
            {"terça e depois entrada, duas estações", false, true},
        };
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(caso.nome) + ", entrada de " + dataDaEntrada.toStdString());
            semResposta();
            std::unique_ptr<Conexao> outra;
            Conexao *segundaEstacao = &gCnnBanco;
            if (caso.duasEstacoes) {
                outra = std::make_unique<Conexao>(QStringLiteral("outra estação"));
                outra->abrir(amb.caminhoBanco());
                segundaEstacao = outra.get();
            }
            const QString primeiro = caso.entradaPrimeiro ? entrada : terca;
            const QString depois = caso.entradaPrimeiro ? terca : entrada;
            const auto leituraPrimeiro = lerArquivoRetorno(gCnnBanco, primeiro);
            const auto leituraDepois = lerArquivoRetorno(*segundaEstacao, depois);
            ASSERT_EQ(leituraPrimeiro.fim, FimLeitura::Concluida);
            ASSERT_EQ(leituraDepois.fim, FimLeitura::Concluida);

            const auto a = apropriarArquivo(gCnnBanco, leituraPrimeiro);
            EXPECT_TRUE(a.apropriado);
            EXPECT_EQ(a.mensagem.texto, Sucesso);
            const QStringList antes = fotografiaTitulos();
            const auto b = apropriarArquivo(*segundaEstacao, leituraDepois);
            EXPECT_FALSE(segundaEstacao->transacaoAberta());

            EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 1), QStringLiteral("6|12/03/2024"));
            EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 2), QStringLiteral("9|12/03/2024"));
            EXPECT_EQ(resposta(QStringLiteral("TBTITULO_EXCLUIDO"), 5), QStringLiteral("9|12/03/2024"));
            if (caso.entradaPrimeiro) {
                EXPECT_TRUE(b.apropriado);
                EXPECT_EQ(b.mensagem.texto, Sucesso);
                EXPECT_TRUE(b.resultado.deixados.isEmpty());
            } else {
                // Nothing written, not even a stamp.
                EXPECT_EQ(fotografiaTitulos(), antes);
                EXPECT_FALSE(b.apropriado);
                EXPECT_EQ(b.resultado.alterados, 0);
                ASSERT_EQ(b.resultado.deixados.size(), 3);
                EXPECT_EQ(b.mensagem.icone, Icone::Exclamacao);
                EXPECT_FALSE(b.mensagem.texto.contains(QStringLiteral("sucesso"))) << b.mensagem.texto.toStdString();
                EXPECT_TRUE(b.mensagem.texto.startsWith(QStringLiteral("Nada foi apropriado. ") + Deixados.arg(3)))
                    << b.mensagem.texto.toStdString();
                const std::pair<const char *, const char *> deixados[] = {
                    {"00012345-00", "06"}, {"00012346-01", "09"}, {"00012349-04", "09"}};
                for (const auto &[nosso, titulo] : deixados)
                    EXPECT_TRUE(b.mensagem.texto.contains(QStringLiteral("%1: ocorrência 02 de %2; o título tem a ocorrência %3"
                                                                         " de 12/03/2024.")
                                                              .arg(QLatin1String(nosso), dataDaEntrada, QLatin1String(titulo))))
                        << nosso << ": " << b.mensagem.texto.toStdString();
            }
        }
    }
}

// Which record a title keeps, file after file: the later date, whatever the
// order; on the same date the later place in the day (the refusal of the
// entry, 03, then its confirmation, 02, then any other answer): an entry's
// answer never replaces another answer of that day, nor a refusal the
// confirmation; otherwise the later record of a file, then the later file. Every file is read before any is applied, and the files are
// applied on one connection, or each on its own of two to one database (two
// workstations). Each apply tells how many of its records it left, and
// names the last one left with the answer the title keeps.
TEST_F(DatasRetorno, NaMesmaDataDecideAOrdemDoArquivoEDepoisOArquivoPosterior)
{
    // Every record is read on a day after its date.
    amb.definirAgora(QDateTime(QDate(2025, 1, 10), QTime(10, 0)));
    const struct {
        const char *nome;
        QList<QList<Reg>> arquivos;
        const char *fica;           // cod_ocorrencia|data_ocorrencia of title 1
        qsizetype deixadosNoUltimo; // records the last apply left
        const char *deixado;        // the line that names the last one left
    } casos[] = {
        {"02 e 06 no mesmo dia de um arquivo",
         {{{"0001234500", "02", "130324"}, {"0001234500", "06", "130324"}}},
         "6|13/03/2024",
         0,
         nullptr},
        {"06 e 02 no mesmo dia de um arquivo",
         {{{"0001234500", "06", "130324"}, {"0001234500", "02", "130324"}}},
         "6|13/03/2024",
         1,
         "00012345-00: ocorrência 02 de 13/03/2024; o título tem a ocorrência 06 de 13/03/2024."},
        {"09 e 03 no mesmo dia de um arquivo",
         {{{"0001234500", "09", "130324"}, {"0001234500", "03", "130324"}}},
         "9|13/03/2024",
         1,
         "00012345-00: ocorrência 03 de 13/03/2024; o título tem a ocorrência 09 de 13/03/2024."},
        {"02 e 03 no mesmo dia de um arquivo",
         {{{"0001234500", "02", "130324"}, {"0001234500", "03", "130324"}}},
         "2|13/03/2024",
         1,
         "00012345-00: ocorrência 03 de 13/03/2024; o título tem a ocorrência 02 de 13/03/2024."},
        {"03 e 02 no mesmo dia de um arquivo",
         {{{"0001234500", "03", "130324"}, {"0001234500", "02", "130324"}}},
         "2|13/03/2024",
         0,
         nullptr},
        {"dois arquivos do mesmo dia",
         {{{"0001234500", "06", "130324"}}, {{"0001234500", "09", "130324"}}},
         "9|13/03/2024",
         0,
         nullptr},
        {"dois arquivos do mesmo dia, a entrada antes",
         {{{"0001234500", "02", "130324"}}, {{"0001234500", "06", "130324"}}},
         "6|13/03/2024",
         0,
         nullptr},
        {"dois arquivos do mesmo dia, a entrada depois",
         {{{"0001234500", "06", "130324"}}, {{"0001234500", "02", "130324"}}},
         "6|13/03/2024",
         1,
         "00012345-00: ocorrência 02 de 13/03/2024; o título tem a ocorrência 06 de 13/03/2024."},
        {"dois arquivos do mesmo dia, a rejeição depois",
         {{{"0001234500", "06", "130324"}}, {{"0001234500", "03", "130324"}}},
         "6|13/03/2024",
         1,
         "00012345-00: ocorrência 03 de 13/03/2024; o título tem a ocorrência 06 de 13/03/2024."},
        {"dois arquivos do mesmo dia, a entrada depois da rejeição",
         {{{"0001234500", "03", "130324"}}, {{"0001234500", "02", "130324"}}},
         "2|13/03/2024",
         0,
         nullptr},
        {"dois arquivos do mesmo dia, a rejeição depois da entrada",
         {{{"0001234500", "02", "130324"}}, {{"0001234500", "03", "130324"}}},
         "2|13/03/2024",
         1,
         "00012345-00: ocorrência 03 de 13/03/2024; o título tem a ocorrência 02 de 13/03/2024."},
        // The second file's refusal is another record of the bank (it differs
        // from the first one's in a column the apply does not read).
        {"duas rejeições do mesmo dia",
         {{{"0001234500", "03", "130324"}}, {{"0001234601", "06", "130324"}, {"0001234500", "03", "130324", "000001"}}},
         "3|13/03/2024",
         0,
         nullptr},
        {"a rejeição de um dia depois da entrada do dia anterior",
         {{{"0001234500", "02", "120324"}}, {{"0001234500", "03", "130324"}}},
         "3|13/03/2024",
         0,
         nullptr},
        {"a entrada de um dia depois da resposta do dia anterior",
         {{{"0001234500", "06", "120324"}}, {{"0001234500", "02", "130324"}}},
         "2|13/03/2024",
         0,
         nullptr},
        {"um arquivo com o registro mais antigo por último",
         {{{"0001234500", "06", "130324"}, {"0001234500", "02", "120324"}}},
         "6|13/03/2024",
         1,
         "00012345-00: ocorrência 02 de 12/03/2024; o título tem a ocorrência 06 de 13/03/2024."},
        {"um arquivo com o registro mais novo por último",
         {{{"0001234500", "02", "120324"}, {"0001234500", "06", "130324"}}},
         "6|13/03/2024",
         0,
         nullptr},
        {"um dia de outro mês e ano é comparado como data",
         {{{"0001234500", "06", "010424"}}, {{"0001234500", "02", "310324"}}},
         "6|01/04/2024",
         1,
         "00012345-00: ocorrência 02 de 31/03/2024; o título tem a ocorrência 06 de 01/04/2024."},
        {"a virada do ano", {{{"0001234500", "02", "311224"}}, {{"0001234500", "06", "010125"}}}, "6|01/01/2025", 0, nullptr},
    };
    for (const bool duasEstacoes : {false, true}) {
        std::unique_ptr<Conexao> outra;
        if (duasEstacoes) {
            outra = std::make_unique<Conexao>(QStringLiteral("outra estação"));
            outra->abrir(amb.caminhoBanco());
        }
        // The files in turn on each workstation.
        const auto estacao = [&](qsizetype i) -> Conexao & { return duasEstacoes && i % 2 == 1 ? *outra : gCnnBanco; };
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(caso.nome) + (duasEstacoes ? ", duas estações" : ", uma estação"));
            semResposta();
            QList<fx::retorno::LeituraRetorno> leituras;
            for (qsizetype i = 0; i < caso.arquivos.size(); ++i) {
                leituras << lerArquivoRetorno(estacao(i), arquivo(QStringLiteral("a%1.ret").arg(i), caso.arquivos[i]));
                ASSERT_EQ(leituras.last().fim, FimLeitura::Concluida);
            }
            fx::retorno::ApropriacaoRetorno ultima;
            for (qsizetype i = 0; i < leituras.size(); ++i)
                ultima = apropriarArquivo(estacao(i), leituras[i]);
            EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 1), QLatin1String(caso.fica));
            EXPECT_EQ(ultima.resultado.deixados.size(), caso.deixadosNoUltimo);
            // "Sucesso" only when nothing was left.
            EXPECT_EQ(ultima.mensagem.texto == Sucesso, caso.deixadosNoUltimo == 0) << ultima.mensagem.texto.toStdString();
            if (caso.deixado) {
                EXPECT_EQ(ultima.mensagem.icone, Icone::Exclamacao);
                EXPECT_TRUE(ultima.mensagem.texto.contains(Deixados.arg(caso.deixadosNoUltimo) + QString::fromUtf8(caso.deixado)))
                    << ultima.mensagem.texto.toStdString();
            }
        }
    }
}

// Refused (03) in the morning, corrected, sent again and confirmed (02) in
// the afternoon, all on one day; then the morning's file applied again, by
// the other workstation whose screen was left open with it: the title keeps
// its confirmation, nothing is written, and the box says the refusal was
// applied before. The file is one answer of the bank however often it is
// applied.
TEST_F(DatasRetorno, AConfirmacaoDoDiaFicaQuandoARejeicaoDaManhaEApropriadaDeNovo)
{
    const QString manha = arquivo(QStringLiteral("manha.ret"), {{"0001234500", "03", "120324"}});
    const QString tarde = arquivo(QStringLiteral("tarde.ret"), {{"0001234500", "02", "120324"}});
    Conexao outra(QStringLiteral("outra estação"));
    outra.abrir(amb.caminhoBanco());
    const auto manhaNaOutra = lerArquivoRetorno(outra, manha);
    ASSERT_EQ(manhaNaOutra.fim, FimLeitura::Concluida);

    EXPECT_EQ(apropriarArquivo(gCnnBanco, lerArquivoRetorno(gCnnBanco, manha)).mensagem.texto, Sucesso);
    EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 1), QStringLiteral("3|12/03/2024"));
    EXPECT_EQ(apropriarArquivo(gCnnBanco, lerArquivoRetorno(gCnnBanco, tarde)).mensagem.texto, Sucesso);
    EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 1), QStringLiteral("2|12/03/2024"));

    const QStringList antes = fotografiaTitulos();
    const auto denovo = apropriarArquivo(outra, manhaNaOutra);
    EXPECT_FALSE(outra.transacaoAberta());
    EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 1), QStringLiteral("2|12/03/2024"));
    EXPECT_EQ(fotografiaTitulos(), antes);
    EXPECT_FALSE(denovo.apropriado);
    EXPECT_TRUE(denovo.resultado.deixados.isEmpty());
    EXPECT_EQ(denovo.mensagem.icone, Icone::Exclamacao);
    EXPECT_EQ(denovo.mensagem.texto, QStringLiteral("Nada foi apropriado. ") + JaApropriados.arg(1)
                                         + QStringLiteral("00012345-00: ocorrência 03 de 12/03/2024"));
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT group_concat(cod_ocorrencia, ',') FROM"
                                             " (SELECT cod_ocorrencia FROM TBTITULO_RESPOSTA ORDER BY Cod_resposta)"))
                  .toString(),
              QStringLiteral("3,2"));
}

// Some records of a file taken, one left: the box says both, names the
// record left with its date and the title's, and is a warning.
TEST_F(DatasRetorno, UmArquivoEmParteDeixadoDizOQueDeixou)
{
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6, data_ocorrencia = '13/03/2024' WHERE Cod_Titulo = 1"));
    const auto leitura = lerArquivoRetorno(
        gCnnBanco, arquivo(QStringLiteral("parte.ret"), {{"0001234500", "02", "120324"}, {"0001234601", "02", "120324"}}));
    const auto a = apropriarArquivo(gCnnBanco, leitura);
    EXPECT_TRUE(a.apropriado);
    EXPECT_EQ(a.resultado.alterados, 1);
    EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
    EXPECT_EQ(a.mensagem.texto, QStringLiteral("Arquivo apropriado.\n\n") + Deixados.arg(1)
                                    + QStringLiteral("00012345-00: ocorrência 02 de 12/03/2024; o título tem a ocorrência 06 de"
                                                     " 13/03/2024.\n\nVerifique a situação de cada título na tela de"
                                                     " Relaciona Títulos Gerados."));
    EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 1), QStringLiteral("6|13/03/2024"));
    EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 2), QStringLiteral("2|12/03/2024"));
}

// A late file of many records: the box names the first two hundred left,
// in file order, and counts the rest.
TEST_F(DatasRetorno, UmArquivoAtrasadoGrandeNomeiaDuzentosEContaORestante)
{
    QList<Reg> registros;
    QList<QByteArray> numeros;
    for (int i = 0; i < 203; ++i) {
        const QString nosso = QStringLiteral("%1").arg(20000 + i, 8, 10, QLatin1Char('0'));
        inserirTitulo(QStringLiteral("TBTITULO"), 100 + i, codigo, nosso);
        numeros << (nosso + QStringLiteral("00")).toLatin1();
    }
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6, data_ocorrencia = '13/03/2024'"));
    for (const QByteArray &n : std::as_const(numeros))
        registros << Reg{n.constData(), "02", "120324"};
    const auto a = apropriarArquivo(gCnnBanco, lerArquivoRetorno(gCnnBanco, arquivo(QStringLiteral("grande.ret"), registros)));
    EXPECT_EQ(a.resultado.deixados.size(), 203);
    const QStringList linhas = a.mensagem.texto.split(u'\n');
    ASSERT_EQ(linhas.size(), 202) << a.mensagem.texto.toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("00020000-00: ")));
    EXPECT_TRUE(linhas[200].startsWith(QStringLiteral("00020199-00: ")));
    EXPECT_EQ(linhas[201], QStringLiteral("... e mais 3."));
}

// A title answered before the date was kept holds no date: it takes a
// record of any date, as before. An item without a date (applied from
// outside a file) takes any title, which is then left undated.
TEST_F(DatasRetorno, TituloSemDataAceitaQualquerRegistro)
{
    const struct {
        const char *nome;
        const char *antes; // cod_ocorrencia|data_ocorrencia of title 1
        const char *dataDoItem;
        const char *depois;
    } casos[] = {
        {"título respondido antes da data, registro antigo", "6|", "010120", "2|01/01/2020"},
        {"título respondido antes da data, registro de hoje", "9|", "150324", "2|15/03/2024"},
        {"título datado, item sem data", "6|13/03/2024", nullptr, "2|"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QStringList antes = QString::fromLatin1(caso.antes).split(u'|');
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, data_ocorrencia = ? WHERE Cod_Titulo = 1"),
                           {antes[0].toInt(), antes[1]});
        fx::retorno::ResultadoApropriacao r;
        if (caso.dataDoItem) {
            const auto leitura = lerArquivoRetorno(gCnnBanco,
                                                   arquivo(QStringLiteral("sem.ret"), {{"0001234500", "02", caso.dataDoItem}}));
            r = apropriarArquivo(gCnnBanco, leitura).resultado;
        } else {
            fx::retorno::ItemRetorno item;
            item.nossoNumero = QStringLiteral("00012345-00");
            item.ocorrencia = QStringLiteral("02");
            item.motivos = QString(10, u' ');
            r = fx::retorno::apropriarRegistros(gCnnBanco, codigo, {item});
        }
        EXPECT_EQ(r.alterados, 1);
        EXPECT_TRUE(r.deixados.isEmpty());
        EXPECT_EQ(resposta(QStringLiteral("TBTITULO"), 1), QLatin1String(caso.depois));
    }

    // An item whose date is no date is refused whole, before anything is written.
    fx::retorno::ItemRetorno ruim;
    ruim.nossoNumero = QStringLiteral("00012345-00");
    ruim.ocorrencia = QStringLiteral("06");
    ruim.motivos = QString(10, u' ');
    ruim.dataOcorrencia = QStringLiteral("31/02/2024");
    const QStringList antes = fotografiaTitulos();
    EXPECT_THROW(fx::retorno::apropriarItens(gCnnBanco, codigo, {ruim}), fx::Erro);
    EXPECT_EQ(fotografiaTitulos(), antes);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

} // namespace
} // namespace fx::teste::retorno400
