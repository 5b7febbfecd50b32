// What a database of an earlier version did not keep, derived when it comes
// over (the upgrade) or is restored (a backup of that version): what each
// remittance carried, from the marks of the titles and requests (live and
// cleaned up) under the last remittance made of their date and number, or
// none; no remittance taken back; and the bank's answers, each title's
// current one (every code but none) kept as uncertain after every
// remittance, beside the answers the version before this one kept, which
// become uncertain too.

#include "tests/upgrade/atualizacao_apoio.h"

#include "maintenance/restore.h"

namespace {

using namespace atualizacaoapoio;

const QString Cedente = QStringLiteral("0001123456701");

// How the database file is made a database of an earlier version.
struct Versao {
    const char *nome;
    void (*preparar)(const QString &arquivo);
    // The remittance numbers the derivation gives the last of 11/03 number
    // 3 and the one of 12/03 number 1.
    qint64 ultimaDe11;
    qint64 de12;
    // The answers that version kept (TBTITULO_RESPOSTA), as they come.
    QStringList respostasMantidas;
    // The greatest remittance number: the derived answers come after it.
    qint64 ultimaRemessa;
};

void PrintTo(const Versao &v, std::ostream *os) { *os << v.nome; }

// The version before this one kept the remittances made and the answers to
// instructions; the one before it kept neither, and the remittances come
// from its record of the files (numbered by date, number and record).
const Versao kVersoes[] = {
    {"anterior", &comoAVersaoAnterior, 3, 2,
     QStringList{QStringLiteral("1|'%1'|2|14|'12/03/2024'|2|1|''|0|0|''|0|''|0"),
                 QStringLiteral("2|'%1'|2|21|'10/03/2024'|1|1|''|0|0|''|0|''|0")},
     3},
    {"sem remessas", &comoAVersaoSemRemessas, 2, 3, QStringList(), 3},
};

class DerivacaoDaVersaoAnterior : public Teste, public ::testing::WithParamInterface<Versao> {
protected:
    // A beneficiary's titles and requests, with the remittances of their
    // marks: 11/03 number 3 made twice (its number given again after a
    // restore: the last one holds its marks), 12/03 number 1, and 13/03
    // number 2, which no record knows; and the answers of the titles.
    static void povoarMarcas()
    {
        fx::Conexao &c = fx::gCnnBanco;
        c.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero,"
                                  " numero_registro, data_registro, cod_ocorrencia, data_ocorrencia) VALUES"
                                  " (1, ?1, '00000001', '11', 3, '11/03/2024', 2, '11/03/2024'),"
                                  " (2, ?1, '00000002', '22', 1, '12/03/2024', 14, '12/03/2024'),"
                                  " (3, ?1, '00000003', '33', 0, '', 6, '13/03/2024'),"
                                  " (5, ?1, '00000005', '55', 2, '13/03/2024', 0, '')"),
                   {Cedente});
        c.executar(QStringLiteral("INSERT INTO TBTITULO_EXCLUIDO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero,"
                                  " numero_registro, data_registro, cod_ocorrencia, data_ocorrencia, COD_LIMPEZA) VALUES"
                                  " (4, ?1, '00000004', '44', 3, '11/03/2024', 10, '', 1)"),
                   {Cedente});
        // An alteration sent, a write-off typed, the log row of title 1
        // sent (no request), and a cleaned-up write-off sent.
        c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                  " situacao_titulo, data_remessa, num_remessa) VALUES"
                                  " (10, ?1, '00000002', 'A', '12/03/2024', 1), (11, ?1, '00000002', 'B', NULL, 0),"
                                  " (12, ?1, '00000001', 'G', '11/03/2024', 3)"),
                   {Cedente});
        c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO_EXCLUIDO (cod_alteracao, cod_cedente, nosso_numero,"
                                  " situacao_titulo, data_remessa, num_remessa, COD_LIMPEZA) VALUES"
                                  " (13, ?1, '00000004', 'b', '11/03/2024', 3, 1)"),
                   {Cedente});
        // The remittances made, and their files as the record keeps them.
        c.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa,"
                                  " Resumo_arquivo) VALUES (1, ?1, '11/03/2024', 3, 'sha256:1:a'),"
                                  " (2, ?1, '12/03/2024', 1, 'sha256:1:b'), (3, ?1, '11/03/2024', 3, 'sha256:1:c')"),
                   {Cedente});
        c.executar(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                                  " num_remessa, Resumo_arquivo, Situacao) VALUES"
                                  " ('a.gravando', '/r', 'a.txt', '11/03/2024', 3, 'sha256:1:a', 'R'),"
                                  " ('b.gravando', '/r', 'b.txt', '12/03/2024', 1, 'sha256:1:b', 'R'),"
                                  " ('c.gravando', '/r', 'c.txt', '11/03/2024', 3, 'sha256:1:c', 'R')"));
        // The answers the version before kept: title 2's alteration
        // answered, and an earlier answer of it.
        c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                  " data_ocorrencia, Ultima_remessa, Incerta) VALUES (?1, 2, 14, '12/03/2024', 2, 0),"
                                  " (?1, 2, 21, '10/03/2024', 1, 0)"),
                   {Cedente});
    }

    // The database file as the version made it.
    void prepararBancoAntigo()
    {
        povoarMarcas();
        fx::gCnnBanco.fechar();
        GetParam().preparar(banco());
    }

    // What each remittance carried and the answers, as derived.
    static QStringList itensEsperados(const Versao &v)
    {
        const auto linha = [](qint64 remessa, const char *tipo, int item, int nosso, const char *data, int numero) {
            // Derived from the marks: carried for certain (Incerto 0); an
            // entry and a write-off one record, an alteration not known.
            return QStringLiteral("%1|'%2'|%3|'%4'|%5|'%6'|%7|0|%8")
                .arg(remessa)
                .arg(QLatin1String(tipo))
                .arg(item)
                .arg(Cedente)
                .arg(nosso)
                .arg(QLatin1String(data))
                .arg(numero)
                .arg(qstrcmp(tipo, "A") == 0 ? -1 : 1);
        };
        QStringList r{linha(v.ultimaDe11, "G", 1, 1, "11/03/2024", 3),
                      linha(v.de12, "G", 2, 2, "12/03/2024", 1),
                      linha(0, "G", 5, 5, "13/03/2024", 2),
                      linha(v.ultimaDe11, "G", 4, 4, "11/03/2024", 3),
                      linha(v.de12, "A", 10, 2, "12/03/2024", 1),
                      linha(v.ultimaDe11, "B", 13, 4, "11/03/2024", 3)};
        std::sort(r.begin(), r.end());
        return r;
    }
    static QStringList respostasEsperadas(const Versao &v)
    {
        QStringList r;
        for (const QString &m : v.respostasMantidas)
            r << m.arg(Cedente);
        // Each title's answer without a row of its code and date: title
        // 1's entry, title 3's payment, cleaned-up title 4's write-off
        // (undated), and title 2's alteration when no row kept it.
        qint64 cod = r.size();
        const auto derivada = [&](int nosso, int codigo, const char *data) {
            r << QStringLiteral("%1|'%2'|%3|%4|'%5'|%6|1|''|0|0|''|0|''|0")
                     .arg(++cod)
                     .arg(Cedente)
                     .arg(nosso)
                     .arg(codigo)
                     .arg(QLatin1String(data))
                     .arg(v.ultimaRemessa);
        };
        derivada(1, 2, "11/03/2024");
        if (v.respostasMantidas.isEmpty())
            derivada(2, 14, "12/03/2024");
        derivada(3, 6, "13/03/2024");
        derivada(4, 10, "");
        std::sort(r.begin(), r.end());
        return r;
    }

    // `retomada`: the remittance a restore took back that the database
    // restored into kept, under the code after the derived ones, with what
    // it carried.
    static void conferir(fx::Conexao &c, const Versao &v, bool retomada = false)
    {
        QStringList itens = itensEsperados(v);
        QStringList retomadas;
        if (retomada) {
            itens << QStringLiteral("4|'G'|3|'%1'|3|'14/03/2024'|1|0|1").arg(Cedente);
            std::sort(itens.begin(), itens.end());
            retomadas << QStringLiteral("4|'%1'|'14/03/2024'|1|''|''|''|''|''").arg(Cedente);
        }
        EXPECT_EQ(despejo(c, QStringLiteral("TBREMESSA_ITEM")), itens);
        EXPECT_EQ(despejo(c, QStringLiteral("TBTITULO_RESPOSTA")), respostasEsperadas(v));
        EXPECT_EQ(despejo(c, QStringLiteral("TBREMESSA_RETOMADA")), retomadas);
    }
};

TEST_P(DerivacaoDaVersaoAnterior, AAtualizacaoDerivaOQueCadaRemessaLevouEAsRespostas)
{
    ASSERT_NO_FATAL_FAILURE(prepararBancoAntigo());
    colocarBancoNovo();
    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();
    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    conferir(n, GetParam());
    n.fechar();
}

// A user's restore of a backup of that version into a database of this
// one replaces what it holds of the items and answers with what it derives;
// a remittance an earlier restore took back, which the backup does not hold
// as sent, stays known, under a code after the restored ones.
TEST_P(DerivacaoDaVersaoAnterior, ORestoreDeUmBackupDaVersaoDerivaOMesmo)
{
    ASSERT_NO_FATAL_FAILURE(povoarMarcas());
    const QString copia = amb.raiz() + QStringLiteral("/backup/antigo.mdb");
    fx::gCnnBanco.fechar();
    ASSERT_TRUE(QFile::copy(banco(), copia));
    GetParam().preparar(copia);

    fx::Conexao &c = fx::gCnnBanco;
    c.abrir(banco());
    c.executar(QStringLiteral("INSERT INTO TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                              " VALUES (9, ?, '14/03/2024', 1)"),
               {Cedente});
    c.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                              " data_remessa, num_remessa) VALUES (9, 'G', 3, ?, 3, '14/03/2024', 1)"),
               {Cedente});
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa, Arquivo, Linha) VALUES (?, 3, 2, '14/03/2024', 9, 'sha256:1:r', 2)"),
               {Cedente});
    fx::restauracao::Opcoes o;
    o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return true; };
    const fx::restauracao::Resultado r = fx::restauracao::restaurar(c, copia, o);
    ASSERT_TRUE(r.confirmado()) << r.mensagem.toStdString();
    EXPECT_TRUE(r.respostasSemData.isEmpty());
    conferir(c, GetParam(), true);
}

// A remittance that version undid left no marks: the requests it carried
// are held as not sent, and its file may be at the bank. Each request held
// as not sent, typed on or before such a remittance, is derived as carried
// by the first of them from its typing day, of its beneficiary or of none
// known (the version that kept no remittances knows an undone one's
// beneficiary by no mark); never one typed after, undated, or sent in a
// remittance that holds its marks.
class PedidosDeRemessaSemMarcas : public Teste, public ::testing::WithParamInterface<Versao> { };

TEST_P(PedidosDeRemessaSemMarcas, SaoDerivadosComoLevadosPelaPrimeiraDepoisDeDigitados)
{
    const bool semRemessas = GetParam().respostasMantidas.isEmpty();
    const QString outro = QStringLiteral("0002765432109");
    fx::Conexao &c = fx::gCnnBanco;
    // Remittance 1 of 11/03 holds its marks (title 1, request 25); 1 of
    // 12/03 and 1 of 14/03 were undone; 2 of 14/03 is another
    // beneficiary's, undone too.
    c.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero,"
                              " numero_registro, data_registro) VALUES (1, ?, '00000001', '11', 1, '11/03/2024')"),
               {Cedente});
    c.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                              " VALUES (1, ?1, '11/03/2024', 1, 'sha256:1:a'), (2, ?1, '12/03/2024', 1, 'sha256:1:b'),"
                              " (3, ?1, '14/03/2024', 1, 'sha256:1:c'), (4, ?2, '14/03/2024', 2, 'sha256:1:d')"),
               {Cedente, outro});
    c.executar(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                              " num_remessa, Resumo_arquivo, Situacao) VALUES"
                              " ('a.gravando', '/r', 'a.txt', '11/03/2024', 1, 'sha256:1:a', 'R'),"
                              " ('b.gravando', '/r', 'b.txt', '12/03/2024', 1, 'sha256:1:b', 'R'),"
                              " ('c.gravando', '/r', 'c.txt', '14/03/2024', 1, 'sha256:1:c', 'R'),"
                              " ('d.gravando', '/r', 'd.txt', '14/03/2024', 2, 'sha256:1:d', 'R')"));
    const struct Caso {
        int pedido;
        const char *tabela;
        const char *cedente;
        const char *tipo;
        const char *digitado; // data_situacao
        const char *dataRemessa;
        int numRemessa;
        // The remittance it is derived under in each version (0: none).
        int anterior;
        int deAntes;
    } casos[] = {
        {20, "TBALTERACAO_TITULO", "c", "A", "10/03/2024", "", 0, 2, 2},
        {21, "TBALTERACAO_TITULO", "c", "b", "12/03/2024", nullptr, 0, 2, 2},
        {22, "TBALTERACAO_TITULO", "c", "A", "13/03/2024", "", 0, 3, 3},
        {23, "TBALTERACAO_TITULO", "c", "A", "15/03/2024", "", 0, 0, 0},
        {24, "TBALTERACAO_TITULO", "c", "A", "", "", 0, 0, 0},
        {25, "TBALTERACAO_TITULO", "c", "A", "11/03/2024", "11/03/2024", 1, 1, 1},
        {26, "TBALTERACAO_TITULO", "o", "B", "13/03/2024", "", 0, 4, 3},
        {27, "TBALTERACAO_TITULO_EXCLUIDO", "c", "B", "11/03/2024", "", 0, 2, 2},
    };
    QStringList esperados{QStringLiteral("1|'G'|1|'%1'|1|'11/03/2024'|1|0|1").arg(Cedente)};
    for (const Caso &k : casos) {
        const QString cedente = *k.cedente == 'c' ? Cedente : outro;
        const bool limpo = QLatin1String(k.tabela).endsWith(QLatin1String("_EXCLUIDO"));
        c.executar(QStringLiteral("INSERT INTO %1 (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo, data_situacao,"
                                  " data_remessa, num_remessa%2) VALUES (?, ?, '00000002', ?, ?, ?, ?%3)")
                       .arg(QLatin1String(k.tabela), limpo ? QStringLiteral(", COD_LIMPEZA") : QString(),
                            limpo ? QStringLiteral(", 1") : QString()),
                   {k.pedido, cedente, QLatin1String(k.tipo), QLatin1String(k.digitado),
                    k.dataRemessa ? QVariant(QLatin1String(k.dataRemessa)) : QVariant(), k.numRemessa});
        const int remessa = semRemessas ? k.deAntes : k.anterior;
        if (remessa == 0)
            continue;
        const char *dias[] = {"11/03/2024", "12/03/2024", "14/03/2024", "14/03/2024"};
        // Carried by its marks (sent), or by the guess of a remittance left
        // without marks (Incerto).
        esperados << QStringLiteral("%1|'%2'|%3|'%4'|2|'%5'|%6|%7|%8")
                         .arg(remessa)
                         .arg(QString::fromLatin1(k.tipo).toUpper())
                         .arg(k.pedido)
                         .arg(cedente, QLatin1String(dias[remessa - 1]))
                         .arg(remessa == 4 ? 2 : 1)
                         .arg(k.numRemessa == 0 ? 1 : 0)
                         .arg(QString::fromLatin1(k.tipo).toUpper() == QLatin1String("A") ? -1 : 1);
    }
    std::sort(esperados.begin(), esperados.end());
    c.fechar();
    GetParam().preparar(banco());

    colocarBancoNovo();
    ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    EXPECT_EQ(despejo(n, QStringLiteral("TBREMESSA_ITEM")), esperados);
    n.fechar();
}

INSTANTIATE_TEST_SUITE_P(Versoes, PedidosDeRemessaSemMarcas, ::testing::ValuesIn(kVersoes),
                         [](const ::testing::TestParamInfo<Versao> &i) {
                             return QString::fromLatin1(i.param.nome).replace(u' ', u'_').toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(Versoes, DerivacaoDaVersaoAnterior, ::testing::ValuesIn(kVersoes),
                         [](const ::testing::TestParamInfo<Versao> &i) {
                             return QString::fromLatin1(i.param.nome).replace(u' ', u'_').toStdString();
                         });

} // namespace
