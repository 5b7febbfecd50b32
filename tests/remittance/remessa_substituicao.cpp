// The file the user agreed to replace, as the run judges it: never one that
// carries a remittance the database holds as sent (by the digest its run
// recorded, or, an earlier version's, by its header and nosso números),
// whatever the screen did; any other is replaced.

#include "tests/remittance/remessa_apoio.h"

#include "bankfiles/linhas.h"
#include "remittance/arquivoremessa.h"
#include "remittance/resumo.h"
#include "remittance/substituicao.h"

#include <QStringEncoder>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

const QDateTime Segunda(QDate(2024, 3, 18), QTime(10, 0));
const QDateTime Terca(QDate(2024, 3, 19), QTime(10, 0));

class Substituicao : public ::testing::Test {
protected:
    void SetUp() override
    {
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        ASSERT_TRUE(QDir().mkpath(pasta()));
    }

    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }

    // A run of title `cod` into `caminho`, on the day of `quando`, in place
    // of the file there when one is (the user agreed in the save dialog).
    ResultadoRemessa gerar(const QDateTime &quando, qint64 cod, const QString &caminho)
    {
        inserirTitulo(cod, {});
        return enviar(quando, {cod}, caminho);
    }

    // The same of titles already entered.
    ResultadoRemessa enviar(const QDateTime &quando, const QList<qint64> &cods, const QString &caminho)
    {
        amb.definirAgora(quando);
        OpcoesRemessa o;
        o.caminho = caminho;
        o.substituivel = remittance::identidadeDoArquivo(caminho);
        o.codCedente = Cedente;
        for (const qint64 cod : cods)
            o.itens << titulo(cod);
        return BprGeraRemessaCobranca(gCnnBanco, o);
    }

    // Tuesday's run of a new title `cod` into `alvo`, which the user agreed
    // to replace: refused with `recusa`, before it writes or marks anything
    // (the file stays as it was), or, with no refusal, the file replaced.
    void conferirTerca(qint64 cod, const QString &alvo, const std::optional<QString> &recusa)
    {
        const QByteArray antes = lerArquivo(alvo);
        const qint64 remessas = contar("SELECT count(*) FROM TBREMESSA");
        const ResultadoRemessa terca = gerar(Terca, cod, alvo);
        const bool enviado = contar("SELECT count(*) FROM TBTITULO WHERE numero_registro > 0 AND data_registro = '19/03/2024'"
                                    " AND Cod_Titulo = (SELECT max(Cod_Titulo) FROM TBTITULO)")
                             == 1;
        if (recusa) {
            EXPECT_FALSE(terca.ok);
            EXPECT_EQ(terca.falha, QStringLiteral("O arquivo '%1' %2, que consta como enviada, e não pode ser substituído: a"
                                                  " remessa não foi gerada. Escolha outro nome.")
                                       .arg(alvo, *recusa));
            EXPECT_EQ(lerArquivo(alvo), antes);
            EXPECT_FALSE(enviado);
            EXPECT_EQ(contar("SELECT count(*) FROM TBREMESSA"), remessas);
            EXPECT_EQ(contar("SELECT count(*) FROM TBREMESSA_GRAVADA"), 0);
        } else {
            EXPECT_TRUE(terca.ok) << terca.falha.toStdString();
            EXPECT_TRUE(terca.pronto);
            EXPECT_NE(lerArquivo(alvo), antes);
            EXPECT_TRUE(lerArquivo(alvo).contains(QStringLiteral("%1").arg(cod, 8, 10, QLatin1Char('0')).toLatin1()));
            EXPECT_TRUE(enviado);
        }
        EXPECT_EQ(arquivosDaPasta(QFileInfo(alvo).absolutePath()).filter(QStringLiteral(".gravando")), QStringList());
    }

    static qint64 contar(const char *sql) { return gCnnBanco.valorUnico(QString::fromLatin1(sql)).toLongLong(); }

    Ambiente amb;
};

// A file written as `bytes`.
void escrever(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file of the program's bytes as an editor saves it in UTF-16, the low or
// the high byte first, with its byte-order mark or without it.
QByteArray utf16(const QByteArray &bytes, bool baixoPrimeiro, bool comMarca)
{
    QStringEncoder codificador(baixoPrimeiro ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                               comMarca ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return codificador.encode(Cp1252::decodificar(bytes));
}

// Monday's remittance file chosen again on Tuesday, the user having agreed
// to replace it: while Monday's remittance is held as sent, the run refuses
// before it writes or marks anything, and names that remittance; the file
// stays as it was. So does a file the database records as that
// remittance's (its folder and name) whatever it carries now, and a copy of
// it saved by an editor (LF line ends, a blank line added, its header's date
// touched), which still carries it. Once that remittance is undone, or when
// the file carries no remittance held as sent and is none the database
// records as such, it is replaced.
TEST_F(Substituicao, UmaExecucaoNuncaSubstituiOArquivoDeUmaRemessaEnviada)
{
    const QString ehDa = QStringLiteral("é o da remessa");
    const QString leva = QStringLiteral("leva títulos ou pedidos da remessa");
    const auto copia = [this](const QString &arquivo, const std::function<QByteArray(QByteArray)> &mudar) {
        const QString alvo = QString(arquivo).replace(QStringLiteral("segunda"), QStringLiteral("copia"));
        escrever(alvo, mudar(lerArquivo(arquivo)));
        return alvo;
    };
    const struct {
        const char *nome;
        // Done after Monday's run: the file Tuesday's run is to replace.
        std::function<QString(const QString &arquivo, qint64 numero)> antes;
        std::optional<QString> recusa; // how the refusal names the remittance; none when replaced
    } casos[] = {
        {"o arquivo que a remessa gravou", [](const QString &arquivo, qint64) { return arquivo; }, ehDa},
        {"uma remessa de uma versão anterior, que não guardou o resumo do arquivo",
         [](const QString &arquivo, qint64) {
             gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA"));
             return arquivo;
         },
         ehDa},
        {"o arquivo da remessa alterado à mão",
         [](const QString &arquivo, qint64) {
             QFile f(arquivo);
             EXPECT_TRUE(f.open(QIODevice::Append));
             f.write("\r\n");
             return arquivo;
         },
         ehDa},
        {"a remessa desfeita",
         [](const QString &arquivo, qint64 numero) {
             const remittance::ChaveRemessa chave{Cedente, QStringLiteral("18/03/2024"), numero};
             remittance::desfazerRemessa(gCnnBanco, chave, remittance::itensDaRemessa(gCnnBanco, chave));
             return arquivo;
         },
         std::nullopt},
        // The file the database records, whatever it carries now.
        {"o arquivo da remessa com outro conteúdo",
         [](const QString &arquivo, qint64) {
             escrever(arquivo, "01REMESSA, mas de ninguém\r\n");
             return arquivo;
         },
         ehDa},
        {"um arquivo que não é remessa",
         [this](const QString &, qint64) {
             const QString alvo = pasta() + QStringLiteral("/outro.txt");
             EXPECT_FALSE(QFileInfo::exists(alvo));
             escrever(alvo, "01REMESSA, mas de ninguém\r\n");
             return alvo;
         },
         std::nullopt},
        // Copies an editor saved: known by what they carry.
        {"uma cópia com fins de linha LF",
         [&](const QString &arquivo, qint64) { return copia(arquivo, [](QByteArray b) { return b.replace("\r\n", "\n"); }); },
         ehDa},
        {"uma cópia com uma linha em branco no início",
         [&](const QString &arquivo, qint64) { return copia(arquivo, [](QByteArray b) { return "\r\n  \r\n" + b; }); }, ehDa},
        {"uma cópia com a data do header mudada",
         [&](const QString &arquivo, qint64) {
             return copia(arquivo, [](QByteArray b) {
                 const bankfiles::Campo400 &data = bankfiles::remessa::header::DataGeracao;
                 EXPECT_EQ(b.mid(data.coluna - 1, data.largura), QByteArrayLiteral("180324"));
                 return b.replace(data.coluna - 1, data.largura, "170324");
             });
         },
         leva},
    };
    qint64 cod = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = pasta() + QStringLiteral("/segunda%1.txt").arg(cod);
        const ResultadoRemessa segunda = gerar(Segunda, ++cod, arquivo);
        ASSERT_TRUE(segunda.ok) << segunda.falha.toStdString();
        const QString alvo = caso.antes(arquivo, segunda.numeroRemessa);
        ASSERT_NO_FATAL_FAILURE(conferirTerca(
            ++cod, alvo,
            caso.recusa ? std::optional(QStringLiteral("%1 %2 de 18/03/2024").arg(*caso.recusa).arg(segunda.numeroRemessa))
                        : std::nullopt));
    }
}

// Monday's remittance of two titles, its file saved by an editor with a
// byte-order mark of UTF-8 before the header (and CR LF or LF ends), or as
// UTF-16 (the low or the high byte first, with its mark or without it, and
// CR LF, LF or CR ends), then left under its name, renamed, moved to another
// folder or copied: chosen on Tuesday and agreed to be replaced, it is
// refused as the file of Monday's remittance while that remittance is held
// as sent, whether its run recorded the file's folder, recorded it without
// its folder (as an earlier version did), or the remittance is known by its
// marks alone. A copy whose header cannot be read (an editor's line in its
// place, the header gone, its beneficiary blanked, or saved so in UTF-16) is
// known by its records' nosso números, and refused as carrying that
// remittance's titles; once the remittance is undone, it is replaced.
TEST_F(Substituicao, UmArquivoSalvoComMarcaDeOrdemOuSemHeaderAindaLevaARemessa)
{
    const QByteArray marca = "\xEF\xBB\xBF";
    const auto linhas = [](const QByteArray &b) { return b.split('\n'); };
    const auto juntar = [](const QList<QByteArray> &l) { return l.join('\n'); };
    using Mudanca = std::function<QByteArray(const QByteArray &)>;
    const struct {
        const char *nome;
        Mudanca mudar;
    } edicoes[] = {
        {"marca de ordem, CR LF", [&](const QByteArray &b) { return marca + b; }},
        {"marca de ordem, LF", [&](const QByteArray &b) { return marca + QByteArray(b).replace("\r\n", "\n"); }},
    };
    // Saved as UTF-16 (the low or the high byte first, with its mark or
    // without it), with each line end.
    struct EmUtf16 {
        QString nome;
        Mudanca mudar;
    };
    QList<EmUtf16> emUtf16;
    for (const bool baixoPrimeiro : {true, false})
        for (const bool comMarca : {true, false})
            for (const auto &[nomeDoFim, fim] : {std::pair{"CR LF", "\r\n"}, std::pair{"LF", "\n"}, std::pair{"CR", "\r"}})
                emUtf16.append(
                    {QStringLiteral("UTF-16 %1 %2, %3")
                         .arg(QLatin1String(baixoPrimeiro ? "LE" : "BE"), QLatin1String(comMarca ? "com marca" : "sem marca"),
                              QLatin1String(nomeDoFim)),
                     [=](const QByteArray &b) { return utf16(QByteArray(b).replace("\r\n", fim), baixoPrimeiro, comMarca); }});
    // What the database records of Monday's remittance.
    const struct {
        const char *nome;
        const char *sql;
    } registros[] = {
        {"gravada com a pasta", nullptr},
        {"gravada sem a pasta", "UPDATE TBREMESSA SET Pasta = '', Id_pasta = ''"},
        {"conhecida só pelas marcas", "DELETE FROM TBREMESSA; DELETE FROM TBREMESSA_ITEM"},
    };
    enum class Destino { MesmoNome, Renomeado, Movido, Copiado };
    const struct {
        const char *nome;
        Destino destino;
    } destinos[] = {
        {"no mesmo nome", Destino::MesmoNome},
        {"renomeado", Destino::Renomeado},
        {"movido para outra pasta", Destino::Movido},
        {"copiado", Destino::Copiado},
    };
    struct Caso {
        QString nome;
        Mudanca mudar;
        const char *sql;
        Destino destino;
        bool desfazer;
        std::optional<QString> recusa; // how the refusal names the remittance ("%1" its number)
    };
    const QString ehDa = QStringLiteral("é o da remessa %1 de 18/03/2024");
    const QString leva = QStringLiteral("leva títulos ou pedidos da remessa %1 de 18/03/2024");
    QList<Caso> casos;
    for (const auto &e : edicoes)
        for (const auto &r : registros)
            for (const auto &d : destinos)
                casos.append(
                    {QStringLiteral("%1, %2, %3").arg(QLatin1String(e.nome), QLatin1String(r.nome), QLatin1String(d.nome)),
                     e.mudar, r.sql, d.destino, false, ehDa});
    // Renamed, moved or copied in turn: its digest cannot be a run's, and
    // its records, read as its text, carry the remittance.
    for (qsizetype i = 0; i < emUtf16.size(); ++i) {
        const auto &d = destinos[1 + i % 3];
        casos.append({QStringLiteral("%1, %2").arg(emUtf16.at(i).nome, QLatin1String(d.nome)), emUtf16.at(i).mudar, nullptr,
                      d.destino, false, ehDa});
    }
    // The header unreadable: the records' nosso números decide.
    const Mudanca outraLinha = [&](const QByteArray &b) {
        QList<QByteArray> l = linhas(b);
        l[0] = marca + "Arquivo revisado em 18/03\r";
        return juntar(l);
    };
    const Mudanca semHeader = [&](const QByteArray &b) { return marca + juntar(linhas(b).mid(1)); };
    const Mudanca semCedente = [&](const QByteArray &b) {
        const bankfiles::Campo400 &c = bankfiles::remessa::header::CodigoCedente;
        return marca + QByteArray(b).replace(c.coluna - 1, c.largura, QByteArray(c.largura, ' '));
    };
    const Mudanca semHeaderEmUtf16 = [&](const QByteArray &b) { return utf16(juntar(linhas(b).mid(1)), true, false); };
    for (const auto &[nome, mudar] :
         {std::pair{"uma linha de texto no lugar do header", outraLinha}, std::pair{"sem o header", semHeader},
          std::pair{"o beneficiário do header apagado", semCedente},
          std::pair{"sem o header, em UTF-16 sem marca", semHeaderEmUtf16}}) {
        casos.append({QStringLiteral("%1, gravada com a pasta, renomeado").arg(QLatin1String(nome)), mudar, nullptr,
                      Destino::Renomeado, false, leva});
        casos.append({QStringLiteral("%1, gravada sem o resumo, copiado").arg(QLatin1String(nome)), mudar,
                      "DELETE FROM TBREMESSA", Destino::Copiado, false, leva});
        casos.append({QStringLiteral("%1, a remessa desfeita").arg(QLatin1String(nome)), mudar, nullptr, Destino::Copiado, true,
                      std::nullopt});
    }
    ASSERT_TRUE(QDir().mkpath(pasta() + QStringLiteral("/outra")));
    qint64 cod = 0;
    for (const Caso &caso : std::as_const(casos)) {
        SCOPED_TRACE(caso.nome.toStdString());
        const QString arquivo = pasta() + QStringLiteral("/segunda%1.txt").arg(cod);
        inserirTitulo(++cod, {});
        inserirTitulo(++cod, {});
        const ResultadoRemessa segunda = enviar(Segunda, {cod - 1, cod}, arquivo);
        ASSERT_TRUE(segunda.ok) << segunda.falha.toStdString();
        if (caso.desfazer) {
            const remittance::ChaveRemessa chave{Cedente, QStringLiteral("18/03/2024"), segunda.numeroRemessa};
            remittance::desfazerRemessa(gCnnBanco, chave, remittance::itensDaRemessa(gCnnBanco, chave));
        }
        if (caso.sql)
            for (const QString &sql : QString::fromLatin1(caso.sql).split(QLatin1Char(';')))
                gCnnBanco.executar(sql);
        const QByteArray bytes = caso.mudar(lerArquivo(arquivo));
        QString alvo = arquivo;
        if (caso.destino == Destino::Renomeado)
            alvo = pasta() + QStringLiteral("/renomeado%1.txt").arg(cod);
        else if (caso.destino == Destino::Movido)
            alvo = pasta() + QStringLiteral("/outra/") + QFileInfo(arquivo).fileName();
        else if (caso.destino == Destino::Copiado)
            alvo = pasta() + QStringLiteral("/copia%1.txt").arg(cod);
        ASSERT_NO_FATAL_FAILURE(escrever(alvo, bytes));
        if (caso.destino == Destino::Renomeado || caso.destino == Destino::Movido) {
            ASSERT_TRUE(QFile::remove(arquivo));
        }
        ASSERT_NO_FATAL_FAILURE(
            conferirTerca(++cod, alvo, caso.recusa ? std::optional(caso.recusa->arg(segunda.numeroRemessa)) : std::nullopt));
    }
}

// A file whose digest a run recorded, that run's remittance undone, is still
// judged by its records: Monday's file of two titles, undone, and one of its
// titles sent again that day in another file, is refused as carrying that
// remittance while it is held as sent; the file of an undone remittance
// whose titles no remittance holds as sent is replaced.
TEST_F(Substituicao, OResumoDeUmaRemessaDesfeitaNaoEncerraAConferencia)
{
    const QString primeiro = pasta() + QStringLiteral("/primeiro.txt");
    inserirTitulo(1, {});
    inserirTitulo(2, {});
    const ResultadoRemessa desfeita = enviar(Segunda, {1, 2}, primeiro);
    ASSERT_TRUE(desfeita.ok) << desfeita.falha.toStdString();
    const remittance::ChaveRemessa chave{Cedente, QStringLiteral("18/03/2024"), desfeita.numeroRemessa};
    remittance::desfazerRemessa(gCnnBanco, chave, remittance::itensDaRemessa(gCnnBanco, chave));
    const ResultadoRemessa outra = enviar(Segunda, {1}, pasta() + QStringLiteral("/segundo.txt"));
    ASSERT_TRUE(outra.ok) << outra.falha.toStdString();
    ASSERT_NE(lerArquivo(primeiro), lerArquivo(pasta() + QStringLiteral("/segundo.txt")));
    // The file carries a title of the other remittance, and another title
    // besides: it is not that remittance's file.
    ASSERT_NO_FATAL_FAILURE(conferirTerca(
        3, primeiro, QStringLiteral("leva títulos ou pedidos da remessa %1 de 18/03/2024").arg(outra.numeroRemessa)));

    const remittance::ChaveRemessa daOutra{Cedente, QStringLiteral("18/03/2024"), outra.numeroRemessa};
    remittance::desfazerRemessa(gCnnBanco, daOutra, remittance::itensDaRemessa(gCnnBanco, daOutra));
    ASSERT_NO_FATAL_FAILURE(conferirTerca(4, primeiro, std::nullopt));
}

// A file that is not the one the user agreed to replace is not judged: the
// run never replaces it either (it stays, and the run's file keeps its
// temporary name). Nothing there: nothing to refuse.
TEST_F(Substituicao, SoOArquivoAcordadoEJulgado)
{
    const QString arquivo = pasta() + QStringLiteral("/segunda.txt");
    ASSERT_TRUE(gerar(Segunda, 1, arquivo).ok);
    const std::optional<remittance::IdentidadeArquivo> acordado = remittance::identidadeDoArquivo(arquivo);
    ASSERT_TRUE(acordado.has_value());
    EXPECT_TRUE(remittance::recusaDeSubstituicao(gCnnBanco, arquivo, acordado).has_value());
    remittance::IdentidadeArquivo outro = *acordado;
    ++outro.inode;
    EXPECT_FALSE(remittance::recusaDeSubstituicao(gCnnBanco, arquivo, outro).has_value());
    // The name was free when the user chose it: the file there now is
    // another's.
    EXPECT_FALSE(remittance::recusaDeSubstituicao(gCnnBanco, arquivo, std::nullopt).has_value());
    EXPECT_FALSE(remittance::recusaDeSubstituicao(gCnnBanco, pasta() + QStringLiteral("/nada.txt"), std::nullopt).has_value());
}

// Monday's remittances of the same two titles: their entries, then their
// write-off requests, then their alteration requests (one of two fields),
// each in a file of its own. A file of requests, saved with LF ends or
// without its header and renamed, is known by its records against what each
// remittance carried of their kind: it is its own remittance's, never the
// titles' entries', though all carried the same nosso números that day; and
// the file of the entries is the entries' alone.
TEST_F(Substituicao, UmRegistroSoContaContraItensDoSeuTipo)
{
    inserirTitulo(1, {});
    inserirTitulo(2, {});
    const auto remessa = [this](const QString &nome, const QList<remittance::CandidatoRemessa> &itens) {
        amb.definirAgora(Segunda);
        OpcoesRemessa o;
        o.caminho = pasta() + u'/' + nome;
        o.codCedente = Cedente;
        o.itens = itens;
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        EXPECT_TRUE(r.ok) << r.falha.toStdString();
        return std::pair{r.numeroRemessa, lerArquivo(o.caminho)};
    };
    const auto [entradas, deEntradas] = remessa(QStringLiteral("entradas.txt"), {titulo(1), titulo(2)});
    inserirPedido(101, QStringLiteral("B"), QStringLiteral("00000001"), QStringLiteral("00"));
    inserirPedido(102, QStringLiteral("B"), QStringLiteral("00000002"), QStringLiteral("00"));
    const auto [baixas, deBaixas] = remessa(QStringLiteral("baixas.txt"), {baixa(101), baixa(102)});
    inserirPedido(201, QStringLiteral("A"), QStringLiteral("00000001"), QStringLiteral("00"),
                  {{6, QStringLiteral("25/04/2024")}, {8, QStringLiteral("NF1")}});
    inserirPedido(202, QStringLiteral("A"), QStringLiteral("00000002"), QStringLiteral("00"), {{4, QStringLiteral("10,00")}});
    const auto [alteracoes, deAlteracoes] = remessa(QStringLiteral("alteracoes.txt"), {alteracao(201), alteracao(202)});
    ASSERT_EQ((QSet<qint64>{entradas, baixas, alteracoes}).size(), 3);
    ASSERT_EQ(deBaixas.count("\r\n"), 4);
    ASSERT_EQ(deAlteracoes.count("\r\n"), 5);

    const auto comLF = [](const QByteArray &b) { return QByteArray(b).replace("\r\n", "\n"); };
    const auto semHeader = [&](const QByteArray &b) { return comLF(b).mid(b.indexOf('\n') + 1); };
    const QString ehDa = QStringLiteral("é o da remessa %1 de 18/03/2024");
    const QString leva = QStringLiteral("leva títulos ou pedidos da remessa %1 de 18/03/2024");
    const struct {
        const char *nome;
        QByteArray bytes;
        QString recusa;
    } casos[] = {
        {"as entradas com LF", comLF(deEntradas), ehDa.arg(entradas)},
        {"as baixas com LF", comLF(deBaixas), ehDa.arg(baixas)},
        {"as baixas em UTF-16", utf16(deBaixas, true, true), ehDa.arg(baixas)},
        {"as baixas sem o header", semHeader(deBaixas), leva.arg(baixas)},
        {"as alterações com LF", comLF(deAlteracoes), ehDa.arg(alteracoes)},
        {"as alterações sem o header", semHeader(deAlteracoes), leva.arg(alteracoes)},
    };
    qint64 cod = 10;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString alvo = pasta() + QStringLiteral("/renomeado%1.txt").arg(cod);
        ASSERT_NO_FATAL_FAILURE(escrever(alvo, caso.bytes));
        ASSERT_NO_FATAL_FAILURE(conferirTerca(++cod, alvo, caso.recusa));
    }
}

// A name that holds no regular file, chosen with "Sim" (the dialog finds
// there no file to agree to replace): a symbolic link, to a copy of the file
// of a remittance held as sent or to another file, a link that leads
// nowhere, a FIFO. The run refuses it before it writes or marks anything, saying what
// the name holds, as the save dialog does; what is there stays as it was.
TEST_F(Substituicao, UmNomeQueNaoLevaAUmArquivoComumERecusado)
{
    const QString arquivo = pasta() + QStringLiteral("/segunda.txt");
    ASSERT_TRUE(gerar(Segunda, 1, arquivo).ok);
    const QByteArray deSegunda = lerArquivo(arquivo);
    // A copy of it, which the database does not record as that
    // remittance's file, and another file.
    const QString copia = pasta() + QStringLiteral("/copia.txt");
    ASSERT_NO_FATAL_FAILURE(escrever(copia, deSegunda));
    const QString outro = pasta() + QStringLiteral("/outro.txt");
    ASSERT_NO_FATAL_FAILURE(escrever(outro, "texto\r\n"));
    const auto link = [](const QString &para) {
        return [para](const QString &alvo) {
            return ::symlink(QFile::encodeName(para).constData(), QFile::encodeName(alvo).constData()) == 0;
        };
    };
    const struct {
        const char *nome;
        std::function<bool(const QString &)> criar;
        mode_t tipo;
        const char *oQueE;
    } casos[] = {
        {"link para a cópia do arquivo de uma remessa enviada", link(copia), S_IFLNK, "um link simbólico"},
        {"link para outro arquivo", link(outro), S_IFLNK, "um link simbólico"},
        {"link que não leva a nada", link(pasta() + QStringLiteral("/nada.txt")), S_IFLNK,
         "um link simbólico que não leva a nenhum arquivo"},
        {"FIFO", [](const QString &alvo) { return ::mkfifo(QFile::encodeName(alvo).constData(), 0660) == 0; }, S_IFIFO,
         "um pipe nomeado (FIFO)"},
    };
    qint64 cod = 1;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString alvo = pasta() + QStringLiteral("/alvo%1.txt").arg(cod);
        ASSERT_TRUE(caso.criar(alvo));
        const QString recusa = QStringLiteral("O caminho '%1' não é um arquivo comum, mas %2, e não pode ser substituído")
                                   .arg(alvo, QString::fromUtf8(caso.oQueE));
        EXPECT_EQ(remittance::recusaDeSubstituicao(gCnnBanco, alvo, remittance::identidadeDoArquivo(alvo)), recusa);
        const qint64 remessas = contar("SELECT count(*) FROM TBREMESSA");
        const ResultadoRemessa r = gerar(Terca, ++cod, alvo);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.falha, recusa + QStringLiteral(": a remessa não foi gerada. Escolha outro nome."));
        EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO WHERE numero_registro > 0"), 1);
        EXPECT_EQ(contar("SELECT count(*) FROM TBREMESSA"), remessas);
        EXPECT_EQ(contar("SELECT count(*) FROM TBREMESSA_GRAVADA"), 0);
        struct stat estado { };
        ASSERT_EQ(::lstat(QFile::encodeName(alvo).constData(), &estado), 0);
        EXPECT_EQ(estado.st_mode & S_IFMT, caso.tipo);
        EXPECT_EQ(lerArquivo(arquivo), deSegunda);
        EXPECT_EQ(lerArquivo(copia), deSegunda);
        EXPECT_EQ(lerArquivo(outro), QByteArrayLiteral("texto\r\n"));
        EXPECT_EQ(QDir(pasta()).entryList({QStringLiteral("*.gravando")}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList());
    }
}

// A large file chosen by mistake is judged within bounds: however many runs
// recorded a digest of an earlier version's form, it is read once for them
// all and once for its records; a file larger than any remittance file of
// its form is judged by its size and its first bytes alone (the program's
// bytes past the largest remittance file it writes, read no further than
// one block; UTF-16 past the largest such file with its mark, refused before
// a byte of it is read); and a remittance saved as UTF-16, larger than any
// file of the program's bytes, is judged by its records all the same.
TEST_F(Substituicao, UmArquivoGrandeEJulgadoSemLerMaisDoQueOPreciso)
{
    // Monday's three remittances, whose runs an earlier version recorded.
    QByteArray deSegunda;
    for (qint64 cod = 1; cod <= 3; ++cod) {
        const QString arquivo = pasta() + QStringLiteral("/segunda%1.txt").arg(cod);
        const ResultadoRemessa r = gerar(Segunda, cod, arquivo);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        if (cod == 1)
            deSegunda = lerArquivo(arquivo);
    }
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBREMESSA SET Resumo_arquivo = substr('%1' || num_remessa, -64)").arg(QString(64, u'a')));
    const auto julgar = [](const QString &alvo, qint64 &lidos) {
        const qint64 antes = bytesLidos();
        const std::optional<QString> recusa = remittance::recusaDeSubstituicao(gCnnBanco, alvo,
                                                                               remittance::identidadeDoArquivo(alvo));
        lidos = bytesLidos() - antes;
        return recusa;
    };
    ASSERT_GE(bytesLidos(), 0);

    // Eight megabytes of text.
    constexpr qint64 Tamanho = qint64(8) << 20;
    const QString grande = pasta() + QStringLiteral("/grande.txt");
    QByteArray texto;
    while (texto.size() < Tamanho)
        texto += "Uma linha de um texto qualquer, escolhido por engano.\r\n";
    ASSERT_NO_FATAL_FAILURE(escrever(grande, texto));
    qint64 lidos = 0;
    EXPECT_EQ(julgar(grande, lidos), std::nullopt);
    EXPECT_LE(lidos, 2 * texto.size() + (qint64(1) << 20));

    // Monday's file grown past the largest remittance file (its new bytes
    // read as nothing, a hole of the file system).
    const QString alem = pasta() + QStringLiteral("/alem.txt");
    ASSERT_NO_FATAL_FAILURE(escrever(alem, deSegunda));
    ASSERT_TRUE(QFile::resize(alem, remittance::tamanhoMaximoRemessa() + 1));
    EXPECT_EQ(julgar(alem, lidos), std::nullopt);
    EXPECT_LE(lidos, 2 * bankfiles::LinhasArquivo400::Bloco);

    // The same in UTF-16, with its mark: past the largest such file, and
    // within it.
    const QString emUtf16 = pasta() + QStringLiteral("/utf16.txt");
    ASSERT_NO_FATAL_FAILURE(escrever(emUtf16, utf16(deSegunda, true, true)));
    ASSERT_TRUE(QFile::resize(emUtf16, 2 * remittance::tamanhoMaximoRemessa() + 3));
    EXPECT_EQ(julgar(emUtf16, lidos), std::nullopt);
    EXPECT_LE(lidos, 4096);
    ASSERT_TRUE(QFile::resize(emUtf16, remittance::tamanhoMaximoRemessa() + 1));
    EXPECT_EQ(julgar(emUtf16, lidos), QStringLiteral("O arquivo '%1' é o da remessa 1 de 18/03/2024, que consta como enviada,"
                                                     " e não pode ser substituído")
                                          .arg(emUtf16));
}

} // namespace
} // namespace fx::teste::remessa400
