// Creating new titles from a file of the remittance run: one title per title
// record in file order with the next nosso número and key, the columns taken
// from the record and from the choices, the instruction and message rows;
// a failure at the second title leaves nothing of the file; the record's
// value and the seu-número positions.

#include "tests/titles/reuse/reuso_apoio.h"

#include "titles/reuse/leiturareuso.h"
#include "titles/reuse/titulosremessa.h"

namespace fx::teste::reuso {
namespace {

using plataforma::Icone;
using titles::reuso::criarTitulosRemessa;
using titles::reuso::EscolhasReuso;
using titles::reuso::ResultadoReuso;

// Tests for creating titles from the records of a remittance file that has been read back. A
// fixture writes a two-title file and sets the stored state: a cleaned-up title with key 15 and
// the beneficiary's last nosso número at 41. It reads the records through lerRemessaReuso and
// passes them, with EscolhasReuso, to criarTitulosRemessa. The tests then query TBTITULO,
// TBTITULO_INSTRUCAO, TBTITULO_MENSAGEM, TBSACADO and TBCEDENTE for what was stored. Failure cases
// compare tabelas() before and after and check that no transaction is left open. Smaller tests
// call valorRegistro, substituirPosicoes and registroTitulo directly; textos flattens the result
// boxes to their texts.
QStringList textos(const QList<plataforma::Caixa> &caixas)
{
    QStringList t;
    for (const auto &c : caixas)
        t << c.texto;
    return t;
}

class CriacaoReuso : public ReusoTeste {
protected:
    // Two titles of one payer, keys 9 and 10, the first with a front
    // message and a drawer; TBTITULO_EXCLUIDO holds key 15 and the
    // beneficiary's last number is 41 when the file has been written.
    QString arquivoDeDois()
    {
        TituloFixture a{9, QStringLiteral("00000030")};
        a.mensagem = a.sacador = true;
        // 12.34 is written in the record as 13 digits, "0000000001234", which
        // ValorDoRegistroOuDaTelaESeuNumeroPorPosicoes reads back.
        a.valor = 12.34;
        // A four-character seu número is stored padded to ten, "1234      "; b's is a full ten
        // characters.
        a.seuNumero = QStringLiteral("1234");
        a.codSacado = QStringLiteral("52998224725");
        TituloFixture b{10, QStringLiteral("00000031")};
        b.valor = 250.0;
        b.seuNumero = QStringLiteral("ABCDEFGHIJ");
        const QString caminho = gerar({a, b});
        // Written after gerar. Key 15 above the live keys 9 and 10 makes the new titles take keys
        // 16 and 17.
        inserirLinha(QStringLiteral("TBTITULO_EXCLUIDO"), {{QStringLiteral("Cod_Titulo"), 15},
                                                           {QStringLiteral("Cod_cedente"), cedente},
                                                           {QStringLiteral("Nosso_Numero"), QStringLiteral("00000005")}});
        // Set after gerar so the generator's own numbering does not override it. The next numbers
        // are then 42 and 43.
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000041'"));
        return caminho;
    }

    // Records reach the creation the same way the screen receives them, through the reader, which
    // must end as Lida.
    QStringList registros(const QString &caminho)
    {
        const titles::reuso::LeituraReuso r = titles::reuso::lerRemessaReuso(gCnnBanco, caminho);
        EXPECT_EQ(r.fim, titles::reuso::FimLeituraReuso::Lida) << textos(r.mensagens).join(u'|').toStdString();
        return r.registros;
    }

    // Fixed choices so the stored columns can be compared literally: codes 1, 2 and 3 and the two
    // dates. No value, instructions, messages or drawer are set.
    static EscolhasReuso escolhas()
    {
        EscolhasReuso e;
        e.tipoCobranca = QStringLiteral("C");
        e.respImpressao = QStringLiteral("B");
        e.codBloqueto = 1;
        e.codCarteira = 2;
        e.numDocumento = 3;
        e.dataEmissao = QStringLiteral("15/03/2024");
        e.dataVencimento = QStringLiteral("30/04/2024");
        return e;
    }

    static QString coluna(qint64 cod, const QString &nome)
    {
        // The column name is spliced into the SQL, so callers can pass an expression such as a ||
        // concatenation.
        return gCnnBanco.valorUnico(QStringLiteral("SELECT %1 FROM TBTITULO WHERE Cod_Titulo = ?").arg(nome), {cod}).toString();
    }
    static QString ultimoNumero()
    {
        // Reads without a filter; the tests register a single beneficiary in the table.
        return gCnnBanco.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE")).toString();
    }
};

TEST_F(CriacaoReuso, DoisTitulosComOsProximosNumerosEChaves)
{
    const QStringList regs = registros(arquivoDeDois());
    QStringList progresso;
    const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, regs, escolhas(),
                                                 [&progresso](const QString &nosso) { progresso << nosso; });
    ASSERT_TRUE(r.criados()) << textos(r.mensagens).join(u'|').toStdString();
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens[0].texto, QStringLiteral("Foram importados 2 Títulos com sucesso."));
    EXPECT_EQ(r.mensagens[0].icone, Icone::Informacao);
    EXPECT_EQ(r.mensagens[0].titulo, QStringLiteral("Faturix"));
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("00000042"), QStringLiteral("00000043")}));

    ASSERT_EQ(r.titulos.size(), 2);
    // New keys follow the greatest key held, live or cleaned up: 15, so 16 and 17.
    EXPECT_EQ(r.titulos[0].codTitulo, 16);
    EXPECT_EQ(r.titulos[1].codTitulo, 17);
    const struct {
        qint64 cod;
        const char *nosso;
    } novos[] = {{16, "00000042"}, {17, "00000043"}};
    for (const auto &n : novos) {
        SCOPED_TRACE(n.nosso);
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Nosso_Numero")), QString::fromLatin1(n.nosso));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("NC_Nosso_Numero")), digitosNossoNumero(QString::fromLatin1(n.nosso)));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Forma_Cobranca")), QStringLiteral("U"));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Ind_Impressao")), QStringLiteral("N"));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Cod_cedente")), cedente);
        EXPECT_EQ(coluna(n.cod, QStringLiteral("tipo_vencimento")), QStringLiteral("D"));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Data_Vencimento")), QStringLiteral("30/04/2024"));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Data_Emissao")), QStringLiteral("15/03/2024"));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Cod_Bloqueto || '/' || Cod_Carteira || '/' || Num_Documento")),
                  QStringLiteral("1/2/3"));
        // Left empty for every created title.
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Chave_Cliente")), QString());
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Ind_Aceite")), QStringLiteral("N"));
        // "F" for a payer whose inscription is a CPF.
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Tipo_Sacado")), QStringLiteral("F"));
        // The file holds the CPF with three leading zeros.
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Cod_Sacado")), QStringLiteral("52998224725"));
        // The payer's texts with the blanks of their columns.
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Nome_Sacado")), QStringLiteral("MARIA DA SILVA").leftJustified(35));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Endereco_Sacado")), QStringLiteral("RUA DAS FLORES, 10").leftJustified(40));
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Cidade_Sacado")), QStringLiteral("SÃO PAULO").leftJustified(15));
        // CEP and state joined by || into one value.
        EXPECT_EQ(coluna(n.cod, QStringLiteral("cep_sacado") + QStringLiteral(" || UF_Sacado")), QStringLiteral("01310100SP"));
        // Nothing of the file's drawer, messages or instructions.
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Tipo_Sacador || Cod_Sacador || Nome_Sacador")), QString());
        // The choices mark no message or instruction, so all four flags are N.
        EXPECT_EQ(coluna(n.cod, QStringLiteral("Ind_Msg_frente || Ind_Msg_verso || Ind_Msg_Cedente || Ind_Instrucao")),
                  QStringLiteral("NNNN"));
    }
    // Stored padded with blanks to ten characters.
    EXPECT_EQ(coluna(16, QStringLiteral("Seu_Numero")), QStringLiteral("1234      "));
    EXPECT_EQ(coluna(17, QStringLiteral("Seu_Numero")), QStringLiteral("ABCDEFGHIJ"));
    // The last number advances to the greatest one taken.
    EXPECT_EQ(ultimoNumero(), QStringLiteral("00000043"));
    // The payer of both titles registered once, trimmed.
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT group_concat(Cod_inscricao_sacado || '|' || Tipo_inscricao_sacado || '|'"
                                             " || Nome_sacado || '|' || Cidade_sacado || '|' || UF_sacado, ';') FROM TBSACADO"))
                  .toString(),
              QStringLiteral("52998224725|F|MARIA DA SILVA|SÃO PAULO|SP"));
}

// The beneficiary's last number behind numbers its titles hold (the file's
// own titles 30 and 31 are live, 5 is cleaned up): each new title takes the
// first number after the last that no title holds, live or cleaned up, and
// the last number ends at the greatest taken.
TEST_F(CriacaoReuso, UltimoNumeroAtrasDosTitulosTomaOsLivres)
{
    const QString caminho = arquivoDeDois();
    const QStringList regs = registros(caminho);
    const struct {
        const char *caso;
        QString ultimo;
        QStringList limpos; // cleaned-up titles added
        QStringList esperados;
    } casos[] = {
        {"atrás dos títulos vivos", QStringLiteral("00000029"), {}, {QStringLiteral("00000032"), QStringLiteral("00000033")}},
        {"atrás dos títulos limpos",
         QStringLiteral("00000041"),
         {QStringLiteral("00000042"), QStringLiteral("00000044")},
         {QStringLiteral("00000043"), QStringLiteral("00000045")}},
        {"beneficiário incluído de novo",
         QStringLiteral("0"),
         {QStringLiteral("00000001"), QStringLiteral("00000002")},
         {QStringLiteral("00000003"), QStringLiteral("00000004")}},
    };
    // Cleaned-up keys start at 100, so the cleanup at the end of each case removes only what that
    // case added.
    qint64 cod = 100;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = ?"), {c.ultimo});
        for (const QString &n : c.limpos)
            inserirLinha(QStringLiteral("TBTITULO_EXCLUIDO"), {{QStringLiteral("Cod_Titulo"), cod++},
                                                               {QStringLiteral("Cod_cedente"), cedente},
                                                               {QStringLiteral("Nosso_Numero"), n}});

        const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, regs, escolhas());
        ASSERT_TRUE(r.criados()) << textos(r.mensagens).join(u'|').toStdString();
        QStringList tomados;
        for (const titles::TituloGravado &t : r.titulos) {
            tomados << t.nossoNumero;
            EXPECT_EQ(coluna(t.codTitulo, QStringLiteral("Nosso_Numero")), t.nossoNumero);
        }
        EXPECT_EQ(tomados, c.esperados);
        // The last number ends at the greatest number taken, not at the last number plus two.
        EXPECT_EQ(ultimoNumero(), c.esperados.last());
        // No number of the beneficiary held twice, live or cleaned up.
        EXPECT_EQ(gCnnBanco
                      .valorUnico(QStringLiteral("SELECT count(*) FROM (SELECT n FROM (SELECT Nosso_Numero AS n FROM TBTITULO"
                                                 " WHERE Cod_cedente = ? UNION ALL SELECT Nosso_Numero FROM TBTITULO_EXCLUIDO"
                                                 " WHERE Cod_cedente = ?) GROUP BY n HAVING count(*) > 1)"),
                                  {cedente, cedente})
                      .toLongLong(),
                  0);
        // The next case starts from the file's own titles 9 and 10 alone.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo > 10"));
        // Removes the keys 100 and up that this case added to the cleaned-up table.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_EXCLUIDO WHERE Cod_Titulo >= 100"));
    }
}

TEST_F(CriacaoReuso, ValorDoRegistroOuDaTelaESeuNumeroPorPosicoes)
{
    const QStringList regs = registros(arquivoDeDois());
    // The file's value of the first title as the writer put it.
    ASSERT_EQ(regs[0].mid(126, 13), QStringLiteral("0000000001234"));
    EXPECT_EQ(titles::reuso::valorRegistro(regs[0]), std::optional<Dinheiro>(Dinheiro::deUnidades(1234)));

    EscolhasReuso e = escolhas();
    // Array indexes 0 and 9 are seu número positions 1 and 10.
    e.posicoesSeuNumero[0] = QStringLiteral("X");
    e.posicoesSeuNumero[9] = QStringLiteral("Y");
    const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, regs, e);
    ASSERT_TRUE(r.criados()) << textos(r.mensagens).join(u'|').toStdString();
    // With no value among the choices, each title takes its record's value: 12.34 and 250.0.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Valor_Titulo FROM TBTITULO WHERE Cod_Titulo = 16")).toDouble(), 12.34);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Valor_Titulo FROM TBTITULO WHERE Cod_Titulo = 17")).toDouble(), 250.0);
    // Position replacement also replaces blanks.
    EXPECT_EQ(coluna(16, QStringLiteral("Seu_Numero")), QStringLiteral("X234     Y"));
    EXPECT_EQ(coluna(17, QStringLiteral("Seu_Numero")), QStringLiteral("XBCDEFGHIY"));
}

TEST_F(CriacaoReuso, ValorDaTelaParaTodos)
{
    const QStringList regs = registros(arquivoDeDois());
    EscolhasReuso e = escolhas();
    // Read in Brazilian notation, dot for thousands and comma for decimals, and stored as 1001.5
    // on both titles, overriding the records' values.
    e.valor = titles::lerValor(u"1.001,50");
    ASSERT_TRUE(criarTitulosRemessa(gCnnBanco, regs, e).criados());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT group_concat(Valor_Titulo, ';') FROM TBTITULO WHERE Cod_Titulo > 15"))
                  .toString(),
              QStringLiteral("1001.5;1001.5"));
}

TEST_F(CriacaoReuso, PosicoesDoSeuNumero)
{
    using titles::reuso::substituirPosicoes;
    const struct {
        const char *caso;
        QString seuNumero;
        QList<QPair<int, QString>> posicoes; // position 1..10 and its text
        QString esperado;
    } casos[] = {
        {"nenhuma posição", "1234      ", {}, "1234      "},
        {"primeira e décima, brancos inclusive", "1234      ", {{1, "X"}, {10, "Y"}}, "X234     Y"},
        {"posição marcada sem texto não troca", "ABCDEFGHIJ", {{3, ""}, {5, "z"}}, "ABCDzFGHIJ"},
        {"sem maiúsculas", "abcdefghij", {{2, "q"}}, "aqcdefghij"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        std::array<QString, titles::reuso::PosicoesSeuNumero> p;
        for (const auto &[pos, texto] : c.posicoes)
            p[size_t(pos - 1)] = texto;
        EXPECT_EQ(substituirPosicoes(c.seuNumero, p), c.esperado);
    }
}

TEST_F(CriacaoReuso, InstrucoesMensagensESacadorDaTela)
{
    const QStringList regs = registros(arquivoDeDois());
    EscolhasReuso e = escolhas();
    e.instrucoes[0].marcada = true; // 01: value only
    // Instructions are indexed from 0, so index 0 is instruction 01, index 2 is 03 and index 16 is
    // 17.
    e.instrucoes[0].valor = titles::lerValor(u"2,50");
    e.instrucoes[16].marcada = true; // 17: nothing
    e.instrucoes[2].marcada = true;  // 03: date, percentage, value left empty
    e.instrucoes[2].data = QStringLiteral("10/05/2024");
    e.instrucoes[2].percentual = titles::lerPercentual(u"2,5");
    e.mensagens.frente = {true, QStringLiteral("Pagar até o dia 30, D'Ávila")};
    e.mensagens.cedente = {true, QStringLiteral("   ")}; // blank: no row, flag N
    e.comSacador = true;
    e.tipoSacador = QStringLiteral("J");
    e.inscricaoSacador = QStringLiteral("11222333000181");
    // Stored trimmed, as "SACADORA LTDA".
    e.nomeSacador = QStringLiteral("  SACADORA LTDA ");
    // The payer count before creation; only the file's payer should be added.
    const qint64 sacadosAntes = gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBSACADO")).toLongLong();
    ASSERT_TRUE(criarTitulosRemessa(gCnnBanco, regs, e).criados());

    for (qint64 cod : {16, 17}) {
        SCOPED_TRACE(cod);
        // One text per instruction row, in code order. typeof(Data) shows whether a date was
        // stored as text or as NULL, and coalesce prints NULL values as "NULL".
        const Registros rs = gCnnBanco.consultar(
            QStringLiteral("SELECT cod_texto_instrucao || '|' || typeof(Data) || ':' || coalesce(Data, 'NULL') || '|' ||"
                           " prazo || '|' || percentual || '|' || coalesce(valor, 'NULL') AS l"
                           " FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ? ORDER BY cod_texto_instrucao"),
            {cod});
        QStringList l;
        for (Registros x = rs; !x.fim(); x.proximo())
            l << x.texto(QStringLiteral("l"));
        // Instruction 01 stores 0 as its date, 17 the empty text.
        EXPECT_EQ(l.join(u';'), QStringLiteral("1|text:0|0|0.0|2.5;3|text:10/05/2024|0|2.5|NULL;17|text:|0|0.0|0.0"));
        // Only the front message has a row, printed at "F"; the blank cedente message adds none.
        EXPECT_EQ(gCnnBanco
                      .valorUnico(QStringLiteral("SELECT group_concat(Local_Impressao || ':' || Descr_mensagem, ';')"
                                                 " FROM TBTITULO_MENSAGEM WHERE cod_titulo = ?"),
                                  {cod})
                      .toString(),
                  QStringLiteral("F:Pagar até o dia 30, D'Ávila"));
        // Front message S, verso N, cedente N because its text was blank, instructions S.
        EXPECT_EQ(coluna(cod, QStringLiteral("Ind_Msg_frente || Ind_Msg_verso || Ind_Msg_Cedente || Ind_Instrucao")),
                  QStringLiteral("SNNS"));
        EXPECT_EQ(coluna(cod, QStringLiteral("Tipo_Sacador || '|' || Cod_Sacador || '|' || Nome_Sacador")),
                  QStringLiteral("J|11222333000181|SACADORA LTDA"));
    }
    // The drawer is not added to the payer register; the payer is.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBSACADO")).toLongLong(), sacadosAntes + 1);
}

TEST_F(CriacaoReuso, QuantosTitulosDizAMensagem)
{
    const QStringList l = linhas(arquivoDeDois());
    // All lines after the header, taken directly without the reader.
    const QStringList regs = l.mid(1);
    const QStringList umTitulo = QStringList{regs[0]};
    // Only the trailer: creation succeeds, makes no title and raises no box.
    const QStringList semTitulo = QStringList{regs.last()}; // the trailer
    const struct {
        const char *caso;
        QStringList registros;
        QStringList mensagens;
        qint64 titulos;
    } casos[] = {
        {"um título", umTitulo, {"Foi importado 1 Título com sucesso."}, 1},
        {"nenhum título: nada a dizer", semTitulo, {}, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, c.registros, escolhas());
        EXPECT_TRUE(r.criados());
        EXPECT_EQ(textos(r.mensagens), c.mensagens);
        EXPECT_EQ(r.titulos.size(), c.titulos);
    }
}

// A failure at the second title of the file leaves nothing of the file:
// no title, instruction, message or payer, and the last number as before.
TEST_F(CriacaoReuso, FalhaNoSegundoTituloNaoDeixaNada)
{
    const QStringList regs = registros(arquivoDeDois());
    const qint64 segundo = regs.size() - 2; // the record before the trailer
    ASSERT_TRUE(titles::reuso::registroTitulo(regs.at(segundo)));
    EscolhasReuso e = escolhas();
    e.instrucoes[16].marcada = true;
    e.mensagens.frente = {true, QStringLiteral("Frente")};

    // The second title's insert refused by the database.
    {
        const QStringList antes = tabelas();
        // A temporary trigger aborts the insert carrying 00000043, the second title's number,
        // after the first title has been inserted.
        gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER recusa BEFORE INSERT ON TBTITULO WHEN NEW.Nosso_Numero ="
                                          " '00000043' BEGIN SELECT RAISE(ABORT, 'recusado pelo teste'); END"));
        const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, regs, e);
        // Dropped at once so that the later cases and the final run are not refused.
        gCnnBanco.executar(QStringLiteral("DROP TRIGGER recusa"));
        EXPECT_FALSE(r.criados());
        EXPECT_TRUE(r.titulos.isEmpty());
        // registroFalho is the index into the record list, not the file line.
        EXPECT_EQ(r.registroFalho, segundo);
        ASSERT_EQ(r.mensagens.size(), 2);
        EXPECT_TRUE(r.mensagens[0].texto.startsWith(QStringLiteral("Erro ao incluir Título")))
            << r.mensagens[0].texto.toStdString();
        EXPECT_TRUE(r.mensagens[0].texto.endsWith(
            QStringLiteral("O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.")))
            << r.mensagens[0].texto.toStdString();
        EXPECT_EQ(r.mensagens[0].icone, Icone::Critico);
        EXPECT_EQ(r.mensagens[1].texto, QStringLiteral("Arquivo não pode ser processado."));
        EXPECT_EQ(r.mensagens[1].icone, Icone::Critico);
        EXPECT_EQ(tabelas(), antes);
        // The failed attempt leaves the last number at 41.
        EXPECT_EQ(ultimoNumero(), QStringLiteral("00000041"));
        // The failure must close the transaction it opened.
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
    // The second record's value zero, with no value on the screen.
    {
        const QStringList antes = tabelas();
        QStringList zerado = regs;
        // Zero in the second record's value field, and the choices hold no value to use instead.
        zerado[segundo] = trocar(zerado[segundo], 127, QStringLiteral("0000000000000"));
        const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, zerado, e);
        EXPECT_FALSE(r.criados());
        EXPECT_EQ(r.registroFalho, segundo);
        EXPECT_EQ(textos(r.mensagens),
                  (QStringList{QStringLiteral("O valor dos títulos a serem importados devem ser maior do que zero."),
                               QStringLiteral("Arquivo não pode ser processado.")}));
        // This box is informational, unlike the critical database error.
        EXPECT_EQ(r.mensagens[0].icone, Icone::Informacao);
        EXPECT_EQ(tabelas(), antes);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
    // Then the same file goes through whole.
    const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, regs, e);
    EXPECT_TRUE(r.criados()) << textos(r.mensagens).join(u'|').toStdString();
    EXPECT_EQ(ultimoNumero(), QStringLiteral("00000043"));
}

// Records handed to the creation are held to the reading's rule: a title
// record with a payer kind the bank does not know, or letters where digits
// go, creates nothing of the file (it used to become a title without a
// payer inscription).
TEST_F(CriacaoReuso, RegistroComCampoForaDoFormatoNaoCriaNada)
{
    const QStringList regs = registros(arquivoDeDois());
    const qint64 segundo = regs.size() - 2; // line 5 of the file
    ASSERT_TRUE(titles::reuso::registroTitulo(regs.at(segundo)));
    const struct {
        const char *caso;
        int coluna;
        QString texto;
        QString defeito;
    } casos[] = {
        {"tipo de pagador 03", 219, "03", "o tipo de inscrição do pagador \"03\", que não é 01 (CPF), 02 (CNPJ) nem 99 (outros)"},
        {"letra no CEP", 327, "0131O100", "o CEP do pagador \"0131O100\", que não tem 8 dígitos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList ruins = regs;
        ruins[segundo] = trocar(ruins[segundo], c.coluna, c.texto);
        const QStringList antes = tabelas();
        const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, ruins, escolhas());
        EXPECT_FALSE(r.criados());
        EXPECT_EQ(r.registroFalho, segundo);
        // The creation's message starts differently from the reader's but names the same line and
        // field.
        EXPECT_EQ(textos(r.mensagens), (QStringList{QStringLiteral("O registro da linha 5 do arquivo tem ") + c.defeito + u'.',
                                                    QStringLiteral("Arquivo não pode ser processado.")}));
        EXPECT_EQ(tabelas(), antes);
        EXPECT_EQ(ultimoNumero(), QStringLiteral("00000041"));
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

class CriacaoReusoBiblioteca : public CriacaoReuso {
protected:
    // Registers the beneficiary and installs a substitute answering 0 with the code's own check
    // digits, so reading the file passes the code check.
    void SetUp() override
    {
        inserirCedente(cedente);
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, cedente.right(2).toLatin1()}}));
    }
};

TEST_F(CriacaoReusoBiblioteca, NnumcalcFalhaNoSegundoTitulo)
{
    TituloFixture a{1, QStringLiteral("00000030")};
    TituloFixture b{2, QStringLiteral("00000031")};
    const QStringList regs = registros(gerar({a, b}));
    // Live titles hold 30 and 31 and the last number is 31, so creation asks for 32 and 33.
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000031'"));
    const QStringList antes = tabelas();
    // Replaces the answers after reading: the first title's call returns 0 with "47", and the
    // second's returns -3.
    definirRespostas(amb, QStringLiteral("nnumcalc"), {{0, "47"}, {-3, ""}});
    const ResultadoReuso r = criarTitulosRemessa(gCnnBanco, regs, escolhas());
    EXPECT_FALSE(r.criados());
    EXPECT_EQ(textos(r.mensagens), (QStringList{QStringLiteral("Execucao Invalida da NNUMCALC, codigo = -3"),
                                                QStringLiteral("Arquivo não pode ser processado.")}));
    // Unlike the reader's library failure, this box is critical.
    EXPECT_EQ(r.mensagens[0].icone, Icone::Critico);
    EXPECT_EQ(tabelas(), antes);
    // Both calls carry the nosso números being created, and the failure at the second leaves
    // nothing of the first.
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")),
              (QStringList{QStringLiteral("00000032|8|  "), QStringLiteral("00000033|8|  ")}));
}

} // namespace
} // namespace fx::teste::reuso
