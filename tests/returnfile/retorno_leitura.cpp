// Reading a return file: the complete read of a good file, and every file
// that is refused (header, beneficiary, a bad title record, line ends),
// each with its message and nothing listed or applicable.

#include "tests/returnfile/retorno_apoio.h"

#include "core/procedimentos/ocorrencias.h"
#include "core/valores/datas.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <functional>

namespace fx::teste::retorno400 {
namespace {

using fx::plataforma::Icone;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

// Adds nothing to RetornoBase, so each test below works with the base's amb, codigo and the shared
// connection gCnnBanco.
class LeituraRetorno : public RetornoBase { };

TEST_F(LeituraRetorno, ArquivoBomListaCadaTituloComOcorrenciaValorEDatas)
{
    const QString caminho = gravarArquivo(amb, QStringLiteral("bom.ret"), linhasBoas());
    const auto r = lerArquivoRetorno(fx::gCnnBanco, caminho);

    // On failure the texts of any message boxes are printed, so a refusal shows why instead of
    // only a count.
    EXPECT_TRUE(r.mensagens.isEmpty()) << textosDasCaixas(r.mensagens).join(u'\n').toStdString();
    ASSERT_EQ(r.fim, FimLeitura::Concluida);
    EXPECT_EQ(r.codigoCedente, codigo);
    // For a 13-character code such as 0001123456700 the name reads 0001-1234567-00 - EMPRESA
    // MODELO: left(4), mid(4, 7) and the rest after column 11.
    EXPECT_EQ(r.nomeCedente,
              codigo.left(4) + u'-' + codigo.mid(4, 7) + u'-' + codigo.mid(11) + QStringLiteral(" - EMPRESA MODELO"));
    EXPECT_EQ(r.registros.size(), 6); // five details and the trailer, the header left out
    EXPECT_EQ(r.registros.last().left(1), QStringLiteral("9"));
    ASSERT_EQ(r.itens.size(), 5);
    EXPECT_TRUE(r.apropriar);

    const auto &a = r.itens[0];
    EXPECT_EQ(a.nossoNumero, QStringLiteral("00012345-00"));
    EXPECT_TRUE(a.encontrado);
    // The history is compared with whatever BprDescricaoOcorrencia returns for occurrence 06 and
    // ten blank motives, not with a fixed text, so a change of the description table cannot break
    // this line.
    EXPECT_EQ(a.historico, BprDescricaoOcorrencia(fx::gCnnBanco, QStringLiteral("06"), QString(10, u' ')));
    EXPECT_EQ(a.vencimento, QStringLiteral("31/12/2025"));
    EXPECT_EQ(a.ordenaData1, QStringLiteral("20251231"));
    EXPECT_EQ(a.valor, QStringLiteral("1.234,56"));
    // The sort key is the shown value without thousand dots, zero-filled to 33 characters: 26
    // zeros plus the seven of "1234,56".
    EXPECT_EQ(a.ordenaValor1, QString(26, u'0') + QStringLiteral("1234,56"));
    // A title with no credit date in its record shows an empty field, not a zero date.
    EXPECT_EQ(a.dataCredito, QString());
    EXPECT_EQ(a.dataOcorrencia, QStringLiteral("14/03/2024"));
    EXPECT_EQ(a.ordenaDataOcorrencia, QStringLiteral("20240314"));
    // The beneficiary column is Base, a dash and the code's characters from column 12 on.
    EXPECT_EQ(a.cedente, Base + u'-' + codigo.mid(11));
    // Icon 3 is expected only for this title, found with blank motives; b (numeric motives), c
    // (not found) and d all get 1.
    EXPECT_EQ(a.icone, 3);

    // Stored without leading zeros, found alike; numeric motives give icon 1.
    const auto &b = r.itens[1];
    EXPECT_TRUE(b.encontrado);
    EXPECT_EQ(b.historico, BprDescricaoOcorrencia(fx::gCnnBanco, QStringLiteral("03"), QStringLiteral("0102      ")));
    // Non-blank motives add a " - Motivos:" part to the history that BprDescricaoOcorrencia
    // builds.
    EXPECT_TRUE(b.historico.contains(QStringLiteral(" - Motivos:")));
    EXPECT_EQ(b.valor, QStringLiteral("0,01"));
    EXPECT_EQ(b.dataCredito, QStringLiteral("02/01/2024"));
    // The second date key holds the credit date as yyyymmdd, so 02/01/2024 sorts as 20240102.
    EXPECT_EQ(b.ordenaData2, QStringLiteral("20240102"));
    EXPECT_EQ(b.motivos, QStringLiteral("0102      "));
    EXPECT_EQ(b.icone, 1);

    // Another beneficiary's title is not this file's: not found, no value.
    const auto &c = r.itens[2];
    EXPECT_FALSE(c.encontrado);
    // A title that is not found gets this fixed history and no value, so it adds nothing to the
    // total.
    EXPECT_EQ(c.historico, QStringLiteral("Nosso número não cadastrado no sistema."));
    EXPECT_EQ(c.valor, QString());
    EXPECT_EQ(c.icone, 1);

    const auto &d = r.itens[3];
    EXPECT_TRUE(d.encontrado);
    // Here the history is a fixed text rather than the occurrence's description, alongside the
    // species 805998 read from the record.
    EXPECT_EQ(d.historico, QStringLiteral("CCB - Sem Registro"));
    EXPECT_EQ(d.especie, QStringLiteral("805998"));
    EXPECT_EQ(d.icone, 1);

    // Only in the cleaned-up titles: listed as not registered, with the
    // bank's date all the same.
    EXPECT_FALSE(r.itens[4].encontrado);
    // Even a title not found keeps the occurrence code read from its record.
    EXPECT_EQ(r.itens[4].ocorrencia, QStringLiteral("09"));
    EXPECT_EQ(r.itens[4].dataOcorrencia, QStringLiteral("14/03/2024"));

    // The total counts the found titles with a value: 1.234,56 twice (a and
    // d) and 0,01.
    EXPECT_EQ(r.textoTotal, QStringLiteral("Foram listado(s) 5 Título(s) para impressão no total de 2.469,13"));
}

// What tells one file's answers from another's: each title record's place
// among the file's title records (its line is kept too, as the reader counts
// lines: a blank line and a line of another kind count, a CR alone ends
// one), and the file's identity, the digest of what its header's read
// columns and its title records say. A copy with other line ends, blank
// lines, an end-of-file mark, another trailer or another header outside the
// read columns is the same file; one title record that differs in any of
// its 400 columns makes another. A refused file has no identity.
TEST_F(LeituraRetorno, CadaRegistroTemSeuLugarEOArquivoAIdentidadeDosSeusRegistros)
{
    Detalhe a;
    Detalhe b;
    // b differs from a only in its nosso número, so the two records have different digests.
    b.nosso = QStringLiteral("0001234601");
    QString outro(400, u' ');
    // A 400-column line of type 2: not a title record, so it counts as a line but not as a record.
    por(outro, 1, QStringLiteral("2"));
    const QString cab = cabecalho(codigo);
    const QString da = detalhe(a, 2);
    const QString db = detalhe(b, 5);
    const QByteArray bytes = (cab + QStringLiteral("\r\n") + da + QStringLiteral("\r\n\r\n") + outro + QStringLiteral("\r") + db
                              + QStringLiteral("\r\n") + trailer(6) + QStringLiteral("\r\n"))
                                 .toLatin1();
    // Every call truncates and rewrites the same linhas.ret, so each reading sees only the bytes
    // just given.
    const auto gravar = [this](const QByteArray &conteudo) {
        const QString caminho = amb.pastaDados() + QStringLiteral("/linhas.ret");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    };
    const auto r = lerArquivoRetorno(fx::gCnnBanco, gravar(bytes));
    ASSERT_EQ(r.fim, FimLeitura::Concluida);
    ASSERT_EQ(r.itens.size(), 2);
    EXPECT_EQ(r.itens[0].registro, 1);
    EXPECT_EQ(r.itens[1].registro, 2);
    // Each record is itself: the digest of its columns 1-394, its sequence
    // number left out.
    const auto doRegistro = [](const QString &linha) {
        // Columns 395-400 hold the six-digit sequence number, so the same record placed at another
        // line still gives the same digest.
        return QString::fromLatin1(QCryptographicHash::hash(linha.left(394).toLatin1(), QCryptographicHash::Sha256).toHex());
    };
    // textoDoResumo gives an item's record digest as hex text, the same form doRegistro builds.
    EXPECT_EQ(fx::retorno::textoDoResumo(r.itens[0]), doRegistro(da));
    EXPECT_EQ(fx::retorno::textoDoResumo(r.itens[1]), doRegistro(db));
    // Each record appears once in this file, so both are the first of their kind.
    EXPECT_EQ(r.itens[0].repeticao, 1);
    EXPECT_EQ(r.itens[1].repeticao, 1);
    // The file's digest takes header columns 1-19 and 27-39 (where the code is written), then
    // every title record whole, all 400 columns with their sequence numbers, in file order; blank
    // lines, outro and the trailer are left out.
    QCryptographicHash soma(QCryptographicHash::Sha256);
    soma.addData(cab.left(19).toLatin1());
    soma.addData(cab.mid(26, 13).toLatin1());
    soma.addData(da.toLatin1());
    soma.addData(db.toLatin1());
    // The identity is prefixed with the count of title records, here "registros:2:".
    EXPECT_EQ(r.resumo, QStringLiteral("registros:2:") + QString::fromLatin1(soma.result().toHex()));

    QString cabOutro = cab;
    // Column 101 lies outside the header's read columns 1-19 and 27-39, so the identity must not
    // change.
    por(cabOutro, 101, QStringLiteral("00099"));
    QString dbOutro = db;
    // Column 117 is never read, yet it is one of the record's 400 columns, so this copy must be
    // another file.
    por(dbOutro, 117, QStringLiteral("SEU NUMERO"));
    const struct {
        const char *caso;
        QByteArray conteudo;
        bool mesmo;
    } copias[] = {
        {"só CR LF, sem a linha em branco nem a de outro tipo",
         (cab + QStringLiteral("\r\n") + da + QStringLiteral("\r\n") + db + QStringLiteral("\r\n") + trailer(4)).toLatin1(),
         true},
        {"CR sozinho no fim de cada linha", (cab + u'\r' + da + u'\r' + db + u'\r' + trailer(4) + u'\r').toLatin1(), true},
        {"salvo de novo com mais um fim de linha e a marca de fim de arquivo", bytes + "\r\n\x1a", true},
        {"linhas em branco no meio", QByteArray(bytes).replace("\r\n" + da.toLatin1(), "\r\n\r\n\r\n" + da.toLatin1()), true},
        {"outro cabeçalho fora das colunas lidas", QByteArray(bytes).replace(cab.toLatin1(), cabOutro.toLatin1()), true},
        {"um registro com uma coluna que não é lida diferente", QByteArray(bytes).replace(db.toLatin1(), dbOutro.toLatin1()),
         false},
        {"os registros em outra ordem", (cab + QStringLiteral("\r\n") + db + QStringLiteral("\r\n") + da).toLatin1(), false},
        {"um registro a menos", (cab + QStringLiteral("\r\n") + da).toLatin1(), false},
    };
    // Each copy overwrites linhas.ret and is compared with the first reading's identity: equal
    // exactly when mesmo is set.
    for (const auto &c : copias) {
        SCOPED_TRACE(c.caso);
        const auto copia = lerArquivoRetorno(fx::gCnnBanco, gravar(c.conteudo));
        ASSERT_EQ(copia.fim, FimLeitura::Concluida);
        EXPECT_EQ(copia.resumo == r.resumo, c.mesmo) << copia.resumo.toStdString();
        // Blank lines and lines of another kind do not shift numbering: in any copy that is the
        // same file the records are still 1 and 2.
        if (c.mesmo)
            for (qsizetype i = 0; i < copia.itens.size(); ++i)
                EXPECT_EQ(copia.itens[i].registro, i + 1);
        // Whatever the file, a record is the one it was.
        const QStringList registros{doRegistro(da), doRegistro(db), doRegistro(dbOutro)};
        for (const auto &item : copia.itens) {
            EXPECT_TRUE(registros.contains(fx::retorno::textoDoResumo(item)));
            EXPECT_EQ(item.repeticao, 1);
        }
    }

    // Equal records of one file, wherever they are in it, are numbered in
    // its order.
    const auto iguais = lerArquivoRetorno(
        fx::gCnnBanco, gravar((cab + QStringLiteral("\r\n") + da + QStringLiteral("\r\n") + db + QStringLiteral("\r\n")
                               + detalhe(a, 4) + QStringLiteral("\r\n") + detalhe(a, 5))
                                  .toLatin1()));
    ASSERT_EQ(iguais.itens.size(), 4);
    QList<qint32> repeticoes;
    for (const auto &item : iguais.itens)
        repeticoes << item.repeticao;
    EXPECT_EQ(repeticoes, (QList<qint32>{1, 1, 2, 3}));

    QByteArray recusado = bytes;
    // The header's 400 characters and its CR LF take offsets 0-401, so offset 402 + 108 is column
    // 109 of the first record, the start of the two-character occurrence.
    recusado.replace(402 + 108, 2, "1X"); // the first record's occurrence
    const auto x = lerArquivoRetorno(fx::gCnnBanco, gravar(recusado));
    EXPECT_EQ(x.fim, FimLeitura::RegistroInvalido);
    // A refused file carries no identity at all, not a partial digest.
    EXPECT_TRUE(x.resumo.isEmpty());
}

TEST_F(LeituraRetorno, ArquivoVazioEArquivoSoComCabecalhoListamNada)
{
    // A file with no lines at all reads as complete, with no beneficiary name.
    const auto vazio = lerArquivoRetorno(fx::gCnnBanco, gravarArquivo(amb, QStringLiteral("vazio.ret"), {}, "", false));
    EXPECT_EQ(vazio.fim, FimLeitura::Concluida);
    EXPECT_EQ(vazio.nomeCedente, QString());
    // Nothing listed is nothing to apply.
    EXPECT_FALSE(vazio.apropriar);
    // Even an empty listing has a total text, with 0 titles and 0,00.
    EXPECT_EQ(vazio.textoTotal, QStringLiteral("Foram listado(s) 0 Título(s) para impressão no total de 0,00"));

    // A header alone is enough to name the beneficiary, yet with no titles nothing may be applied.
    const auto so = lerArquivoRetorno(fx::gCnnBanco, gravarArquivo(amb, QStringLiteral("so.ret"), {cabecalho(codigo)}));
    EXPECT_EQ(so.fim, FimLeitura::Concluida);
    EXPECT_TRUE(so.nomeCedente.endsWith(QStringLiteral(" - EMPRESA MODELO")));
    EXPECT_TRUE(so.itens.isEmpty());
    EXPECT_FALSE(so.apropriar);
    EXPECT_TRUE(vazio.mensagens.isEmpty());
    EXPECT_TRUE(so.mensagens.isEmpty());
}

TEST_F(LeituraRetorno, CodigoDeDozeDigitosECompletadoComZeroAEsquerda)
{
    // The field holds the code without its first zero and a blank at the end.
    const auto r = lerArquivoRetorno(
        fx::gCnnBanco, gravarArquivo(amb, QStringLiteral("doze.ret"), {cabecalho(codigo.mid(1) + u' '), detalhe(Detalhe{}, 2)}));
    ASSERT_EQ(r.fim, FimLeitura::Concluida);
    EXPECT_EQ(r.codigoCedente, codigo);
    ASSERT_EQ(r.itens.size(), 1);
    EXPECT_TRUE(r.itens[0].encontrado);
}

TEST_F(LeituraRetorno, CabecalhoDeQuinhentosCaracteresEAceito)
{
    // A 400-character header plus 100 blanks makes 500, the longest accepted; the case of 501
    // below is refused.
    const QString cab = cabecalho(codigo) + QString(100, u' ');
    const auto r = lerArquivoRetorno(fx::gCnnBanco, gravarArquivo(amb, QStringLiteral("500.ret"), {cab, trailer(2)}));
    EXPECT_EQ(r.fim, FimLeitura::Concluida);
}

TEST_F(LeituraRetorno, CodigoQueSoConfereComZeroNaFrenteELidoNaFormaMudada)
{
    // The field holds the registered code without its first zero and one
    // more digit: only "0" + its first 12 characters has the right digits.
    const QString campo = codigo.mid(1) + u'5';
    // Guards the case: the field's own last two characters must fail as check digits of its first
    // 11, so only the zero-prefixed reading can be right. With 13 characters, "0" + campo.left(12)
    // is exactly codigo.
    ASSERT_NE(comDigitos(campo.left(11)).right(2), campo.right(2));
    const auto r = lerArquivoRetorno(fx::gCnnBanco,
                                     gravarArquivo(amb, QStringLiteral("zero.ret"), {cabecalho(campo), detalhe(Detalhe{}, 2)}));
    ASSERT_EQ(r.fim, FimLeitura::Concluida);
    EXPECT_EQ(r.codigoCedente, codigo);
    ASSERT_EQ(r.itens.size(), 1);
    EXPECT_EQ(r.itens[0].cedente, Base + u'-' + codigo.mid(11));
    EXPECT_TRUE(r.itens[0].encontrado);
}

// A refused file: its message, nothing listed, the apply not offered.
struct Recusa {
    const char *nome;
    std::function<QString(const Ambiente &, const QString &codigo, const QStringList &boas)> arquivo;
    FimLeitura fim;
    QString mensagem; // the start of the message shown
    Icone icone;
};

TEST_F(LeituraRetorno, ArquivosRecusadosMostramSuaMensagemENaoListamNada)
{
    // The check digits plus one, kept to two digits: 00 becomes 01 and 99 becomes 00, so they
    // never match.
    QString digitosErrados = QStringLiteral("%1").arg((codigo.right(2).toInt() + 1) % 100, 2, 10, QLatin1Char('0'));
    const QString codigoErrado = Base + digitosErrados;
    // The retry with a leading zero must fail as well for the case to hold.
    ASSERT_NE(comDigitos((QLatin1Char('0') + codigoErrado.left(12)).left(11)).right(2),
              (QLatin1Char('0') + codigoErrado.left(12)).right(2));
    // A code with valid check digits that the setup does not register, so refusal comes from the
    // lookup and not from the digits.
    const QString semCadastro = comDigitos(QStringLiteral("00099999999"));

    const QList<Recusa> casos{
        {"cabecalho errado",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // Column 19 is the last of the header's first read columns; an X there makes the
             // header's type invalid.
             por(l[0], 19, QStringLiteral("X"));
             return gravarArquivo(a, QStringLiteral("c1.ret"), l);
         },
         FimLeitura::CabecalhoInvalido, QStringLiteral("Arquivo inválido. Tipo de registro do HEADER inválido."), Icone::Critico},
        {"cabecalho uma coluna adiante",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // Shifting the whole header one column right, still 400 long, moves every field off
             // its column.
             l[0] = u' ' + l[0].left(399);
             return gravarArquivo(a, QStringLiteral("c2.ret"), l);
         },
         FimLeitura::CabecalhoInvalido, QStringLiteral("Arquivo inválido. Tipo de registro do HEADER inválido."), Icone::Critico},
        {"cabecalho de 501 caracteres",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // 400 + 101 = 501 characters, one past the header's limit, whatever the message says
             // of bytes.
             l[0] += QString(101, u' ');
             return gravarArquivo(a, QStringLiteral("c3.ret"), l);
         },
         FimLeitura::CabecalhoLongo, QStringLiteral("Arquivo inválido. HEADER tem tamanho maior que 1000 bytes."),
         Icone::Critico},
        {"linhas terminadas so por LF",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             // With LF alone no line ends, since only a CR ends one, so the whole file is one
             // header far past the limit.
             return gravarArquivo(a, QStringLiteral("lf.ret"), boas, "\n");
         },
         FimLeitura::CabecalhoLongo, QStringLiteral("Arquivo inválido. HEADER tem tamanho maior que 1000 bytes."),
         Icone::Critico},
        {"digitos do cedente errados",
         [codigoErrado](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // The reader retries with a leading zero, so the message quotes '0' plus the first 12
             // characters of the field.
             por(l[0], 27, codigoErrado);
             return gravarArquivo(a, QStringLiteral("dv.ret"), l);
         },
         FimLeitura::CedenteInvalido,
         QStringLiteral("O arquivo possui o seguinte Código do Cedente inválido: ") + u'0' + codigoErrado.left(12),
         Icone::Critico},
        {"cedente com letra",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             por(l[0], 27, QStringLiteral("00011234A67"));
             return gravarArquivo(a, QStringLiteral("letra.ret"), l);
         },
         FimLeitura::CedenteInvalido, QStringLiteral("O arquivo possui o seguinte Código do Cedente inválido: "), Icone::Critico},
        {"cedente nao cadastrado",
         [semCadastro](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             por(l[0], 27, semCadastro);
             return gravarArquivo(a, QStringLiteral("nc.ret"), l);
         },
         FimLeitura::CedenteNaoCadastrado,
         QStringLiteral("O Cedente de Número '") + semCadastro
             + QStringLiteral("' não está cadastrado no sistema. Efetue o cadastro dele para poder apropriar o"
                              " arquivo retorno informado."),
         Icone::Critico},
        {"registro curto",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             l[3] = l[3].left(399);
             return gravarArquivo(a, QStringLiteral("curto.ret"), l);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 4 tem menos de 400 caracteres."), Icone::Critico},
        {"ultima linha cortada",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas.mid(0, 6);
             l[5] = l[5].left(250);
             return gravarArquivo(a, QStringLiteral("cortada.ret"), l, "\r\n", false);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 6 tem menos de 400 caracteres."), Icone::Critico},
        {"ocorrencia em branco",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // Columns 109-110 hold the occurrence; a blank in them is refused even with a digit
             // after.
             por(l[5], 109, QStringLiteral(" 6"));
             return gravarArquivo(a, QStringLiteral("oc.ret"), l);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 6 tem o código de ocorrência inválido."),
         Icone::Critico},
        {"data da ocorrencia em branco",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // Columns 111-116 hold the occurrence date as ddmmyy.
             por(l[4], 111, QStringLiteral("      "));
             return gravarArquivo(a, QStringLiteral("dt1.ret"), l);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 5 tem a data da ocorrência inválida."), Icone::Critico},
        {"data da ocorrencia que o calendario nao tem",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // 30/02/23 has digits in every place but is not a calendar day.
             por(l[2], 111, QStringLiteral("300223"));
             return gravarArquivo(a, QStringLiteral("dt2.ret"), l);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 3 tem a data da ocorrência inválida."), Icone::Critico},
        {"data da ocorrencia com letra",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             por(l[1], 111, QStringLiteral("1403A4"));
             return gravarArquivo(a, QStringLiteral("dt3.ret"), l);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 2 tem a data da ocorrência inválida."), Icone::Critico},
        {"motivo com apostrofo",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // Column 383 starts the motives; an apostrophe among them is refused.
             por(l[2], 383, QStringLiteral("01'2"));
             return gravarArquivo(a, QStringLiteral("mot.ret"), l);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 3 tem o motivo das ocorrências inválido."),
         Icone::Critico},
        {"nosso numero com letra",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             // Column 63 starts the nosso número; a letter in it is refused.
             por(l[1], 63, QStringLiteral("00012A45"));
             return gravarArquivo(a, QStringLiteral("nn.ret"), l);
         },
         FimLeitura::RegistroInvalido,
         QStringLiteral("Arquivo inválido. O registro de título da linha 2 tem o nosso número inválido."), Icone::Critico},
        {"linha de 501 caracteres",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             QStringList l = boas;
             l[6] += QString(101, u' ');
             return gravarArquivo(a, QStringLiteral("longa.ret"), l);
         },
         FimLeitura::LinhaLonga, QStringLiteral("Arquivo inválido. A linha 7 tem mais de 500 caracteres."), Icone::Critico},
        {"titulo longo so com LF depois do cabecalho",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             const QString caminho = gravarArquivo(a, QStringLiteral("lf2.ret"), boas.mid(0, 1));
             QFile f(caminho);
             EXPECT_TRUE(f.open(QIODevice::Append));
             for (const QString &l : boas.mid(1))
                 f.write(l.toLatin1() + "\n");
             return caminho;
         },
         FimLeitura::LinhaLonga, QStringLiteral("Arquivo inválido. A linha 2 tem mais de 500 caracteres."), Icone::Critico},
        {"cabecalho e 1 MB de CR soltos",
         [](const Ambiente &a, const QString &, const QStringList &boas) {
             // Each of the 1 048 576 CRs ends a blank line, so far more than 200 000 lines follow
             // the header.
             const QString caminho = gravarArquivo(a, QStringLiteral("crs.ret"), boas.mid(0, 2));
             QFile f(caminho);
             EXPECT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(1 << 20, '\r'));
             return caminho;
         },
         FimLeitura::LinhasDemais, QStringLiteral("Arquivo inválido. O arquivo tem mais de 200.000 linhas depois do HEADER."),
         Icone::Critico},
        {"arquivo inexistente",
         [](const Ambiente &a, const QString &, const QStringList &) {
             // The path is never written, so opening fails and the message carries the system's
             // reason.
             return a.pastaDados() + QStringLiteral("/naoexiste.ret");
         },
         FimLeitura::Erro,
         QStringLiteral("Não foi possível abrir o arquivo %1/naoexiste.ret.\n\nO arquivo ou a pasta não existe.")
             .arg(amb.pastaDados()),
         Icone::Nenhum},
        // Larger than a header and 200 000 lines of 500 characters with
        // their CR LF: refused when opened, before a line is read.
        {"um byte além do maior arquivo retorno",
         [](const Ambiente &a, const QString &, const QStringList &) {
             const QString caminho = a.pastaDados() + QStringLiteral("/grande.ret");
             QFile f(caminho);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             // The limit in the message, 100 400 502, equals 200 000 lines of 502 bytes plus 502
             // more; resize makes the file that size plus one without writing its bytes.
             EXPECT_TRUE(f.resize(fx::retorno::limiteBytesRetorno(fx::retorno::LimiteRegistros) + 1)); // sparse
             return caminho;
         },
         FimLeitura::Erro,
         QStringLiteral("Não foi possível abrir o arquivo %1/grande.ret.\n\nO arquivo é grande demais: tem 100.400.503 bytes, "
                        "e o limite é de 100.400.502 bytes.")
             .arg(amb.pastaDados()),
         Icone::Nenhum},
    };
    // Titles photographed before the refusals; afterward they must be equal, since no refused
    // reading writes them.
    const QStringList antes = fotografiaTitulos();
    for (const Recusa &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets a fresh copy of the good lines, so one case's changes never reach the
        // next.
        const auto r = lerArquivoRetorno(fx::gCnnBanco, caso.arquivo(amb, codigo, linhasBoas()));
        EXPECT_EQ(r.fim, caso.fim);
        EXPECT_TRUE(r.itens.isEmpty());
        EXPECT_FALSE(r.apropriar);
        EXPECT_TRUE(r.textoTotal.isEmpty());
        // Exactly one message; the texts are printed if more appear.
        ASSERT_EQ(r.mensagens.size(), 1) << textosDasCaixas(r.mensagens).join(u'\n').toStdString();
        EXPECT_TRUE(r.mensagens.last().texto.startsWith(caso.mensagem)) << r.mensagens.last().texto.toStdString();
        EXPECT_EQ(r.mensagens.last().icone, caso.icone);
        // Every refusal offers only an OK button.
        EXPECT_EQ(r.mensagens.last().botoes, fx::plataforma::Botoes::Ok);
    }
    EXPECT_EQ(fotografiaTitulos(), antes);
}

// A record dated more than five days after the day the file is read (the
// program's clock) is a bad date: the file is refused with the record's
// line, as for a date the calendar does not have, and nothing is listed. The
// century is always this one: 31/12/99 is 2099.
TEST_F(LeituraRetorno, DataDaOcorrenciaMaisDeCincoDiasDepoisDeHojeERecusada)
{
    const struct {
        const char *nome;
        QDate hoje;
        const char *data;   // the record's, ddmmyy
        const char *recusa; // the end of the refusal; nothing when the file is read
    } casos[] = {
        {"hoje", QDate(2024, 3, 15), "150324", nullptr},
        {"cinco dias depois", QDate(2024, 3, 15), "200324", nullptr},
        {"seis dias depois", QDate(2024, 3, 15), "210324", "21/03/2024 é mais de 5 dias depois de hoje."},
        {"no ano seguinte", QDate(2024, 3, 15), "150325", "15/03/2025 é mais de 5 dias depois de hoje."},
        {"31/12/99", QDate(2024, 3, 15), "311299", "31/12/2099 é mais de 5 dias depois de hoje."},
        {"cinco dias depois, na virada do ano", QDate(2024, 12, 28), "020125", nullptr},
        {"seis dias depois, na virada do ano", QDate(2024, 12, 28), "030125", "03/01/2025 é mais de 5 dias depois de hoje."},
        {"31/12/99 lido em 2099", QDate(2099, 12, 28), "311299", nullptr},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The program's clock is set to 10:00 on the case's day, and the five-day bound counts
        // from that day.
        amb.definirAgora(QDateTime(caso.hoje, QTime(10, 0)));
        Detalhe adiante;
        adiante.data = QString::fromLatin1(caso.data);
        const auto r = lerArquivoRetorno(
            fx::gCnnBanco, gravarArquivo(amb, QStringLiteral("adiante.ret"),
                                         {cabecalho(codigo), detalhe(Detalhe{}, 2), detalhe(adiante, 3), trailer(4)}));
        if (!caso.recusa) {
            EXPECT_EQ(r.fim, FimLeitura::Concluida);
            EXPECT_TRUE(r.mensagens.isEmpty()) << textosDasCaixas(r.mensagens).join(u'\n').toStdString();
            ASSERT_EQ(r.itens.size(), 2);
            // Accepted dates are shown as dd/mm/yyyy, read with the same ddmmyy rule: 020125 on
            // 28/12/2024 is 02/01/2025, five days on.
            EXPECT_EQ(r.itens[1].dataOcorrencia, fx::Data::lerDigitosDdMmAa(QString::fromLatin1(caso.data))->ddMmAaaa());
            EXPECT_TRUE(r.apropriar);
            continue;
        }
        EXPECT_EQ(r.fim, FimLeitura::RegistroInvalido);
        EXPECT_TRUE(r.itens.isEmpty());
        EXPECT_FALSE(r.apropriar);
        ASSERT_EQ(r.mensagens.size(), 1);
        EXPECT_TRUE(r.mensagens[0].texto.startsWith(
            QStringLiteral("Arquivo inválido. O registro de título da linha 3 tem a data da ocorrência inválida: ")))
            << r.mensagens[0].texto.toStdString();
        // The refusal quotes the date with its four-digit year and the five-day bound.
        EXPECT_TRUE(r.mensagens[0].texto.contains(QString::fromUtf8(caso.recusa))) << r.mensagens[0].texto.toStdString();
        EXPECT_EQ(r.mensagens[0].icone, Icone::Critico);
    }
}

// The most a return file may hold: 200 000 lines after the header, none
// longer than 500 characters; one line more is refused.
TEST_F(LeituraRetorno, ArquivoNoLimiteDeLinhasETamanhoEAceito)
{
    // Writes the header, one title record, `brancas` lone CRs (each a blank line) and a trailer
    // padded to 500 characters, the longest line allowed.
    const auto escrever = [this](const QString &nome, int brancas) {
        const QStringList boas = linhasBoas();
        const QString caminho = gravarArquivo(amb, nome, boas.mid(0, 2));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(brancas, '\r'));
        f.write((boas.last() + QString(100, u' ')).toLatin1() + "\r\n");
        return caminho;
    };
    // The header, a title, the blank lines and a trailer of 500 characters.
    const auto r = lerArquivoRetorno(fx::gCnnBanco, escrever(QStringLiteral("limite.ret"), 199998));
    EXPECT_TRUE(r.mensagens.isEmpty()) << textosDasCaixas(r.mensagens).join(u'\n').toStdString();
    ASSERT_EQ(r.fim, FimLeitura::Concluida);
    // Blank lines are kept as records too, so 200 000 come back.
    EXPECT_EQ(r.registros.size(), 200000);
    EXPECT_EQ(r.registros.last().left(1), QStringLiteral("9"));
    EXPECT_EQ(r.itens.size(), 1);
    EXPECT_EQ(r.textoTotal, QStringLiteral("Foram listado(s) 1 Título(s) para impressão no total de 1.234,56"));

    // One more blank line makes 200 001 lines, one past the limit.
    const auto mais = lerArquivoRetorno(fx::gCnnBanco, escrever(QStringLiteral("limite1.ret"), 199999));
    EXPECT_EQ(mais.fim, FimLeitura::LinhasDemais);
    EXPECT_TRUE(mais.itens.isEmpty());
    EXPECT_EQ(textosDasCaixas(mais.mensagens),
              QStringList{QStringLiteral("Arquivo inválido. O arquivo tem mais de 200.000 linhas depois do HEADER.")});
}

// A check-digit library that fails cannot vouch for the code: the file is
// refused with the library's answer, never read on unchecked.
TEST(LeituraRetornoBiblioteca, FalhaDaNnumcalcRecusaOArquivo)
{
    // A positive and a negative failure code from the check-digit library; the message shows them
    // two wide, so 5 reads as " 5".
    for (const int codigo : {5, -1}) {
        // A plain TEST has no fixture, so each pass builds its own ambient.
        Ambiente amb;
        // The nnumcalc library is set to answer with codigo for the call the reader makes.
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{codigo, {}}}));
        // The beneficiary is registered, so the refusal can only come from the library's answer.
        inserirCedente(QStringLiteral("0001123456700"), QStringLiteral("EMPRESA MODELO"));
        const auto r = lerArquivoRetorno(
            fx::gCnnBanco,
            gravarArquivo(amb, QStringLiteral("falha.ret"), {cabecalho(QStringLiteral("0001123456700")), detalhe(Detalhe{}, 2)}));
        EXPECT_EQ(r.fim, FimLeitura::FalhaNnumcalc);
        EXPECT_TRUE(r.itens.isEmpty());
        EXPECT_FALSE(r.apropriar);
        EXPECT_EQ(textosDasCaixas(r.mensagens), QStringList{QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ")
                                                            + (codigo < 0 ? QStringLiteral("-1") : QStringLiteral(" 5"))});
        // Unlike the refusals above, this message has no icon.
        EXPECT_EQ(r.mensagens.last().icone, Icone::Nenhum);
    }
}

} // namespace
} // namespace fx::teste::retorno400
