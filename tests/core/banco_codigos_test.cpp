// The rows of the code tables shipped in the empty database: each rule the
// screens, the remittance and the return processing rely on, as a check.

#include "core/procedimentos/usuariosinternos.h"
#include "tests/core/banco_apoio.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

using fx::gCnnBanco;
using fx::Registros;
using fx::teste::BancoTest;
using fx::teste::textos;

namespace {

using CodigosTest = BancoTest;

// Runs the query on the shared connection and collects column 0 of each row as integers. A set
// loses order and duplicates, so callers use it only to test membership or to compare against an
// exact set.
QSet<qint64> codigos(const QString &sql)
{
    QSet<qint64> r;
    for (Registros rs = gCnnBanco.consultar(sql); !rs.fim(); rs.proximo())
        r.insert(rs.valor(0).toLongLong());
    return r;
}

TEST_F(CodigosTest, CarteirasSemRegistroComOsTextosQueAsTelasEscrevem)
{
    // The loaders write "species.nc - description" as fixed texts for 12 and 13.
    const QMap<qint64, QString> esperadas = {{12, "8059.98 - CCB - SEM REGISTRO"}, {13, "8058.07 - CSB - SEM REGISTRO"}};
    // Rebuilds the loaders' text for carteiras 12 and 13 from three columns: species padded to
    // four digits, NC to two. For example, species 8059 and NC 98 give "8059.98 - " followed by
    // the description.
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it) {
        Registros rs = gCnnBanco.consultar(
            "SELECT cod_especie, NC_especie, Descricao_especie FROM TBCARTEIRA WHERE cod_carteira = ?", {it.key()});
        // Stops here if the carteira is missing or appears twice, because reading fields from an
        // empty or ambiguous result would test nothing.
        ASSERT_EQ(rs.quantidade(), 1) << it.key();
        const QString texto = QStringLiteral("%1.%2 - %3")
                                  .arg(rs.inteiro("cod_especie"), 4, 10, QLatin1Char('0'))
                                  .arg(rs.inteiro("NC_especie"), 2, 10, QLatin1Char('0'))
                                  .arg(rs.texto("Descricao_especie"));
        EXPECT_EQ(texto, it.value());
    }
}

TEST_F(CodigosTest, CarteirasLidasDeVoltaPelaLetraSemAmbiguidade)
{
    Registros rs = gCnnBanco.consultar("SELECT * FROM TBCARTEIRA");
    ASSERT_GT(rs.quantidade(), 2);
    // letras catches a letter used by two carteiras of any type. letrasC and letrasD split the
    // letters by Tipo_cobranca, so a letter read back from a file names exactly one carteira and
    // one modality.
    QSet<QString> letras, letrasC, letrasD;
    for (; !rs.fim(); rs.proximo()) {
        const QString letra = rs.texto("cod_remessa");
        const QString tipo = rs.texto("Tipo_cobranca");
        SCOPED_TRACE(rs.inteiro("cod_carteira"));
        EXPECT_TRUE(QRegularExpression("^[A-Z]$").match(letra).hasMatch()) << letra.toStdString();
        EXPECT_FALSE(letras.contains(letra)) << "letra repetida " << letra.toStdString();
        letras.insert(letra);
        // Stops at the first type other than C or D, because the next line would otherwise file it
        // among the D letters.
        ASSERT_TRUE(tipo == "C" || tipo == "D") << tipo.toStdString();
        (tipo == "C" ? letrasC : letrasD).insert(letra);
        // These bounds match the widths the loaders pad to: carteira up to two digits, species
        // exactly four, NC up to two.
        EXPECT_LE(rs.inteiro("cod_carteira"), 99);
        EXPECT_GE(rs.inteiro("cod_especie"), 1000);
        EXPECT_LE(rs.inteiro("cod_especie"), 9999);
        EXPECT_LE(rs.inteiro("NC_especie"), 99);
        EXPECT_FALSE(rs.nulo("Prazo_Registro"));
    }
    EXPECT_FALSE(letrasD.isEmpty());
    EXPECT_FALSE(letrasC.intersects(letrasD));
    // The reuse screen's own query for the desconto letters.
    const QStringList desconto = textos(
        gCnnBanco.consultar("Select Cod_Remessa from  TBCARTEIRA where ucase(Tipo_cobranca) = 'D'   "), "Cod_Remessa");
    // The screen's query upper-cases the type and has stray spaces. Compared as sets, it must
    // return exactly the D letters gathered above, ignoring order and repeats.
    EXPECT_EQ(QSet<QString>(desconto.begin(), desconto.end()), letrasD);
}

TEST_F(CodigosTest, BloquetosParaCadaModalidadeEResponsavel)
{
    // Four combinations of modality and printer. Each must have at least one bloqueto, counting
    // those marked "T" for both modalities.
    for (const QString modalidade : {"C", "D"}) {
        for (const QString responsavel : {"B", "C"}) {
            // The screens' query: the modality's own bloquetos and those of both ("T").
            EXPECT_TRUE(
                gCnnBanco.existe("SELECT 1 FROM TBBLOQUETO WHERE (ucase(Tipo_cobranca) = ? OR ucase(Tipo_cobranca) = 'T') "
                                 "AND ucase(responsavel_impressao) = ?",
                                 {modalidade, responsavel}))
                << modalidade.toStdString() << "/" << responsavel.toStdString();
        }
    }
    // What the beneficiary prints is the envelope (5) or the carnê (6).
    EXPECT_EQ(codigos("SELECT Cod_bloqueto FROM TBBLOQUETO WHERE responsavel_impressao = 'C'"), (QSet<qint64>{5, 6}));
    // At least one bloqueto carries a rule in the S/N form, so the document check in the next test
    // has a case to run.
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM TBBLOQUETO WHERE cod_documento = 'S01'"));
}

TEST_F(CodigosTest, BloquetosComRegrasEValoresBemFormados)
{
    const QSet<qint64> carteiras = codigos("SELECT cod_carteira FROM TBCARTEIRA");
    const QSet<qint64> documentos = codigos("SELECT Numero_Documento FROM TBDOCUMENTO");
    // regraUm is S or N followed by two digits, which are captured. regraDois is X followed by two
    // two-digit codes, so "X0105" captures 01 and 05. Values in neither form are not checked
    // against the tables.
    const QRegularExpression regraUm("^[SN](\\d\\d)$");
    const QRegularExpression regraDois("^X(\\d\\d)(\\d\\d)$");

    for (Registros rs = gCnnBanco.consultar("SELECT * FROM TBBLOQUETO"); !rs.fim(); rs.proximo()) {
        SCOPED_TRACE(rs.inteiro("Cod_bloqueto"));
        EXPECT_FALSE(rs.texto("descricao_bloqueto").isEmpty());
        EXPECT_LE(rs.texto("descricao_bloqueto").size(), 45);
        EXPECT_GE(rs.inteiro("complemento"), 0);
        EXPECT_LE(rs.inteiro("complemento"), 99);
        for (const char *c : {"ind_msg_frente", "ind_msg_verso", "ind_msg_cedente"})
            EXPECT_TRUE(rs.texto(c) == "S" || rs.texto(c) == "N") << c;
        EXPECT_TRUE(QStringList({"C", "D", "T"}).contains(rs.texto("Tipo_cobranca")));
        EXPECT_TRUE(QStringList({"B", "C"}).contains(rs.texto("responsavel_impressao")));

        // A rule that names a code names one that exists.
        const auto carteira = regraUm.match(rs.texto("Cod_carteira"));
        // Only a rule of the S/N form is looked up. The captured digits go through toLongLong, so
        // "05" is compared as carteira 5.
        if (carteira.hasMatch()) {
            EXPECT_TRUE(carteiras.contains(carteira.captured(1).toLongLong())) << rs.texto("Cod_carteira").toStdString();
        }
        const QString regraDoc = rs.texto("cod_documento");
        // cod_documento is tried against both forms separately. Their first letters differ, so at
        // most one of them matches.
        if (const auto m = regraUm.match(regraDoc); m.hasMatch()) {
            EXPECT_TRUE(documentos.contains(m.captured(1).toLongLong())) << regraDoc.toStdString();
        }
        if (const auto m = regraDois.match(regraDoc); m.hasMatch()) {
            EXPECT_TRUE(documentos.contains(m.captured(1).toLongLong())) << regraDoc.toStdString();
            EXPECT_TRUE(documentos.contains(m.captured(2).toLongLong())) << regraDoc.toStdString();
        }
    }
}

TEST_F(CodigosTest, DocumentosSemOCodigoReservadoESacadorPeloNumero)
{
    // Document 1 must exist. Code 8 must be absent both as a number and as the two-digit
    // remittance code "08".
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM TBDOCUMENTO WHERE Numero_Documento = 1"));
    EXPECT_FALSE(gCnnBanco.existe("SELECT 1 FROM TBDOCUMENTO WHERE Numero_Documento = 8"));
    EXPECT_FALSE(gCnnBanco.existe("SELECT 1 FROM TBDOCUMENTO WHERE Cod_Remessa = '08'"));
    bool algumComSacador = false;
    for (Registros rs = gCnnBanco.consultar("SELECT * FROM TBDOCUMENTO"); !rs.fim(); rs.proximo()) {
        const qint64 numero = rs.inteiro("Numero_Documento");
        SCOPED_TRACE(numero);
        EXPECT_LE(numero, 99);
        EXPECT_TRUE(QRegularExpression("^\\d\\d$").match(rs.texto("Cod_Remessa")).hasMatch());
        // The entry screens open the drawer frame by the leading 5, the
        // consultation by the flag: both must agree.
        const bool comeca5 = QString::number(numero).startsWith('5');
        EXPECT_EQ(rs.texto("Ind_exige_sacador") == "S", comeca5);
        EXPECT_TRUE(rs.texto("Ind_exige_sacador") == "S" || rs.texto("Ind_exige_sacador") == "N");
        algumComSacador = algumComSacador || comeca5;
    }
    // At least one document starts with 5, so the agreement checked above has been exercised on
    // the "S" side too.
    EXPECT_TRUE(algumComSacador);
}

TEST_F(CodigosTest, InstrucoesDe1A18ComSeusTipos)
{
    const QMap<qint64, QString> tipos = {
        {1, "Abatimento"}, {2, "Desconto"}, {3, "Desconto"}, {4, "Desconto"},  {5, "Desconto"},  {6, "Desconto"},
        {7, "Desconto"},   {8, "Juros"},    {9, "Juros"},    {10, "Juros"},    {11, "Juros"},    {12, "Multa"},
        {13, "Multa"},     {14, "Multa"},   {15, "Baixa"},   {16, "Protesto"}, {17, "Protesto"}, {18, "Taxa Desconto"}};
    // The pickers' own query, ordered by code: a new group opens at every
    // change of type, so each type must come in one run.
    Registros rs = gCnnBanco.consultar(
        "SELECT tbTextos_Instrucao.cod_texto_instrucao, tbTipos_instrucao.tipo_instrucao, tbTipos_instrucao.tipo_cobranca "
        "FROM tbTextos_Instrucao INNER JOIN tbTipos_instrucao ON tbTextos_Instrucao.cod_tipo_instrucao = "
        "tbTipos_instrucao.cod_tipo_instrucao "
        "ORDER BY tbTextos_Instrucao.cod_texto_instrucao, tbTipos_instrucao.tipo_instrucao");
    // Maps each code to its type. A missing code, an extra one or a wrong type makes this map
    // differ from tipos. A code returned twice keeps only its last row's type.
    QMap<qint64, QString> lidos;
    QStringList runs;
    for (; !rs.fim(); rs.proximo()) {
        const QString tipo = rs.texto("tipo_instrucao");
        lidos.insert(rs.inteiro("cod_texto_instrucao"), tipo);
        // A new run opens whenever the type changes from the previous row. For example, Desconto,
        // Desconto, Juros gives [Desconto, Juros]; a type that came back after another would
        // appear in runs twice.
        if (runs.isEmpty() || runs.last() != tipo)
            runs << tipo;
        EXPECT_TRUE(QStringList({"C", "D", "T"}).contains(rs.texto("tipo_cobranca")));
    }
    EXPECT_EQ(lidos, tipos);
    // When the number of runs equals the number of distinct types, no type is split into two
    // groups in the pickers.
    EXPECT_EQ(runs.size(), QSet<QString>(runs.begin(), runs.end()).size()) << runs.join(",").toStdString();
    for (const QString &t : tipos)
        EXPECT_TRUE(
            QStringList({"PROTESTO", "BAIXA", "DESCONTO", "TAXA DESCONTO", "ABATIMENTO", "JUROS", "MULTA"}).contains(t.toUpper()));
}

TEST_F(CodigosTest, TextosQueAsTelasComparam)
{
    // Reads one instruction text by code. A code with no row yields an empty string, which then
    // fails the comparison.
    auto texto = [](int codigo) {
        return gCnnBanco
            .valorUnico("SELECT Descr_texto_instrucao FROM TBTEXTOS_INSTRUCAO WHERE cod_texto_instrucao = ?", {codigo})
            .toString();
    };
    // Compared exactly, placeholders and spacing included. Text 16 is compared case-insensitively.
    EXPECT_EQ(texto(9), "Após <DATA> juros ao dia de R$ <VALOR>");
    EXPECT_EQ(texto(14), "Após <DATA> cobrar multa de R$<VALOR>");
    EXPECT_EQ(texto(16).toUpper(), "PROTESTAR CASO IMPAGO <PRAZO> DIAS DO VENCIMENTO");
}

TEST_F(CodigosTest, CodigosDeRemessaDasInstrucoes)
{
    QMap<qint64, QString> cod;
    for (Registros rs = gCnnBanco.consultar("SELECT cod_texto_instrucao, cod_remessa FROM TBTEXTOS_INSTRUCAO"); !rs.fim();
         rs.proximo())
        cod.insert(rs.inteiro("cod_texto_instrucao"), rs.texto("cod_remessa"));

    // What the reading of a remittance file expects back for each instruction.
    const QMap<qint64, QString> lidosDoArquivo = {{12, "18"}, {13, "20"}, {14, "78"}, {15, "15"}, {16, "09"}, {17, "23"}};
    // value() gives an empty string for a missing code, so a missing instruction fails here with
    // its code in the message.
    for (auto it = lidosDoArquivo.cbegin(); it != lidosDoArquivo.cend(); ++it)
        EXPECT_EQ(cod.value(it.key()), it.value()) << it.key();
    // Instruction 9 must not share the code "78" that the file reader maps to 14.
    EXPECT_NE(cod.value(9), "78");

    // Only the first two rows of the descending order get a slot: every
    // instruction that writes a code must sort above every one that does not.
    const QList<qint64> comCodigo = {9, 12, 13, 14, 15, 16, 17};
    const QList<qint64> semCodigo = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 18};
    for (qint64 s : semCodigo) {
        EXPECT_LT(cod.value(s), QString("09")) << s;
        for (qint64 c : comCodigo)
            EXPECT_LT(cod.value(s), cod.value(c)) << s << " vs " << c;
    }
    for (const QString &c : cod)
        EXPECT_EQ(c.size(), 2);

    // The same order as the remittance writer asks the database for it.
    gCnnBanco.executar(
        "INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao) VALUES (1, 1), (1, 16), (1, 4), (1, 12)");
    // Title 1 gets instructions 1, 16, 4 and 12. Sorted by cod_remessa descending, 12 ("18") comes
    // before 16 ("09"), and both come before 1 and 4, whose codes are below "09".
    const QStringList ordem = textos(
        gCnnBanco.consultar(
            "SELECT DISTINCT TBTITULO_INSTRUCAO.cod_texto_instrucao AS c, cod_remessa FROM TBTITULO_INSTRUCAO "
            "INNER JOIN TBTEXTOS_INSTRUCAO ON TBTITULO_INSTRUCAO.cod_texto_instrucao = TBTEXTOS_INSTRUCAO.cod_texto_instrucao "
            "WHERE Cod_Titulo = 1 ORDER BY cod_remessa DESC"),
        "c");
    EXPECT_EQ(ordem.mid(0, 2), (QStringList{"12", "16"}));
}

TEST_F(CodigosTest, TamanhosDasMensagensPorLocal)
{
    // Maps each print place to its line length and its maximum number of lines. QMap keeps its
    // keys sorted, so keys() can be compared against an ordered list.
    QMap<QString, QPair<qint64, qint64>> local;
    for (Registros rs = gCnnBanco.consultar("SELECT * FROM TBLOCAL_IMPRESSAO"); !rs.fim(); rs.proximo())
        local.insert(rs.texto("Local_Impressao"), {rs.inteiro("Tamanho_Linha"), rs.inteiro("Maximo_Linhas")});
    // Exactly these four places. The operator[] lookups below would otherwise insert a zero pair
    // for a missing key instead of failing clearly.
    ASSERT_EQ(QStringList(local.keys()), (QStringList{"B", "C", "F", "V"}));
    EXPECT_LE(local["F"].first, 83);
    EXPECT_LE(local["F"].second, 29);
    EXPECT_EQ(local["V"].first, local["F"].first);
    EXPECT_LE(local["V"].second, 22);
    // B and C must share both their line length and their line count.
    EXPECT_EQ(local["B"], local["C"]);
    for (const auto &v : local) {
        EXPECT_GT(v.first, 0);
        EXPECT_GT(v.second, 0);
    }
}

TEST_F(CodigosTest, OcorrenciasSemCodigoZeroComOsCodigosProtegidos)
{
    // No code 0 in either occurrence table.
    EXPECT_FALSE(gCnnBanco.existe("SELECT 1 FROM TBOCORRENCIA WHERE cod_ocorrencia = 0"));
    EXPECT_FALSE(gCnnBanco.existe("SELECT 1 FROM TBOCORRENCIA_REJEITADA WHERE cod_ocorrencia_rejeitada = 0"));

    const QSet<qint64> existentes = codigos("SELECT cod_ocorrencia FROM TBOCORRENCIA");
    // Each of these occurrence codes must be present; the table may hold others as well.
    const QList<qint64> necessarios = {2, 3, 6, 12, 13, 14, 16, 18, 19, 20, 21, 22, 23, 30, 31, 32, 33, 42, 68};
    for (qint64 c : necessarios)
        EXPECT_TRUE(existentes.contains(c)) << c;

    for (Registros rs = gCnnBanco.consultar("SELECT * FROM TBOCORRENCIA"); !rs.fim(); rs.proximo()) {
        const QString d = rs.texto("descricao_ocorrencia");
        EXPECT_FALSE(d.isEmpty());
        EXPECT_LE(d.size(), 26) << d.toStdString(); // the report's field
    }
    // Code 2's description is compared exactly.
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT descricao_ocorrencia FROM TBOCORRENCIA WHERE cod_ocorrencia = 2").toString(),
              "ENTRADA CONFIRMADA");

    Registros motivos = gCnnBanco.consultar("SELECT * FROM TBOCORRENCIA_REJEITADA");
    // At least three rejection motives, each coded from 1 to 99 with a non-blank description.
    EXPECT_GT(motivos.quantidade(), 2);
    for (; !motivos.fim(); motivos.proximo()) {
        EXPECT_GE(motivos.inteiro("cod_ocorrencia_rejeitada"), 1);
        EXPECT_LE(motivos.inteiro("cod_ocorrencia_rejeitada"), 99);
        EXPECT_FALSE(motivos.texto("descricao_ocorrencia_rejeitada").trimmed().isEmpty());
    }
    // The return file's two-character motive "01" is looked up as a number.
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM TBOCORRENCIA_REJEITADA WHERE cod_ocorrencia_rejeitada = 01"));
}

TEST_F(CodigosTest, UsuariosInternosSemSenha)
{
    Registros rs = gCnnBanco.consultar("SELECT * FROM TBLOGIN ORDER BY Cod_Usuario");
    QStringList codigosLidos;
    for (; !rs.fim(); rs.proximo()) {
        codigosLidos << rs.texto("Cod_Usuario");
        EXPECT_EQ(rs.texto("perfil"), fx::UsuariosInternos::PerfilAdministrador);
        // The password must be a value holding an empty string, compared as a QVariant of that
        // type.
        EXPECT_EQ(rs.valor("Senha"), QVariant(QString("")));
        EXPECT_EQ(rs.texto("lembrete"), "");
        EXPECT_TRUE(fx::UsuariosInternos::ehInterno(rs.texto("Cod_Usuario")));
    }
    QStringList esperados = fx::UsuariosInternos::todos();
    esperados.sort();
    // Every internal user has a row and there are no others: the lists must match in both content
    // and length.
    EXPECT_EQ(codigosLidos, esperados);
    // "admin" is accepted as internal and an ordinary name is not, so ehInterno does not accept
    // every name.
    EXPECT_TRUE(fx::UsuariosInternos::ehInterno("admin"));
    EXPECT_FALSE(fx::UsuariosInternos::ehInterno("MARIA"));
}

} // namespace
