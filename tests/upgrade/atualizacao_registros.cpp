// What a database of the last version did not keep, brought over from what
// it holds and from the files its runs recorded: how many records each item
// a remittance carried took (an alteration one a changed field), read from
// the remittance's file where it is there and is that file; what the file of
// a remittance the upgrade guessed carried a request says of the guess; and
// the bank's answers it kept, each one record of its title, code and date
// for the return files applied after the upgrade.

#include "tests/upgrade/atualizacao_apoio.h"

#include "core/procedimentos/respostasbanco.h"
#include "remittance/remessa.h"
#include "remittance/resumo.h"
#include "returnfile/apropriacao.h"
#include "returnfile/textos.h"

#include <QCryptographicHash>

namespace {

using namespace atualizacaoapoio;

const QString Cedente = QStringLiteral("0001123456730");

class AtualizacaoRegistros : public Teste {
protected:
    void SetUp() override
    {
        Teste::SetUp();
        pasta = amb.raiz() + QStringLiteral("/remessas");
        ASSERT_TRUE(QDir().mkpath(pasta));
    }

    // A remittance file of these records, each "NNNNNNNN:oo" (the nosso
    // número's eight digits and the occurrence), as the writer frames them,
    // written as `nome` in the remittance folder; its digest.
    QString gravarRemessa(const QString &nome, const QStringList &registros) const
    {
        const auto registro = [](const QList<std::pair<int, QString>> &campos) {
            QString r(400, u' ');
            for (const auto &[coluna, texto] : campos)
                r.replace(coluna - 1, texto.size(), texto);
            return r;
        };
        QStringList linhas{registro({{1, QStringLiteral("01REMESSA")}, {27, Cedente}, {395, QStringLiteral("000001")}})};
        for (const QString &r : registros)
            linhas << registro({{1, QStringLiteral("1")},
                                {18, Cedente},
                                {63, r.section(u':', 0, 0) + QStringLiteral("37")},
                                {109, r.section(u':', 1, 1)},
                                {395, QStringLiteral("%1").arg(linhas.size() + 1, 6, 10, QLatin1Char('0'))}});
        linhas << registro(
            {{1, QStringLiteral("9")}, {395, QStringLiteral("%1").arg(linhas.size() + 1, 6, 10, QLatin1Char('0'))}});
        return gravarBytes(nome, linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }

    // The file a bank-branch workstation's run writes, as `nome` in the
    // remittance folder: its test sentence on 101 lines and an empty one,
    // and no record; its digest.
    QString gravarRemessaDaAgencia(const QString &nome) const
    {
        // The sentence is Latin-1, as Windows-1252 writes it.
        const QByteArray linha = fx::remittance::fraseTesteAgencia().toLatin1() + "\r\n";
        return gravarBytes(nome, linha.repeated(101) + "\r\n");
    }

    QString gravarBytes(const QString &nome, const QByteArray &bytes) const
    {
        QFile f(QDir(pasta).filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return fx::remittance::resumoArquivoRemessa(bytes);
    }

    // Remittance `cod`, number `cod` of `data`, whose file is `nome` of that
    // digest in the remittance folder.
    void remessa(qint64 cod, const char *data, const QString &nome = QString(), const QString &resumo = QString()) const
    {
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa,"
                                              " Resumo_arquivo, Pasta, Nome_arquivo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {cod, Cedente, QLatin1String(data), cod, resumo, nome.isEmpty() ? QString() : pasta, nome});
    }

    // An item remittance `cod` carried (a guess of the upgrade, `incerto`).
    static void levar(qint64 cod, const char *tipo, qint64 item, qint64 nosso, bool incerto = false)
    {
        fx::gCnnBanco.executar(
            QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                           " Nosso_Numero, data_remessa, num_remessa, Incerto) SELECT Cod_remessa, ?, ?,"
                           " Cod_cedente, ?, data_remessa, num_remessa, ? FROM TBREMESSA WHERE Cod_remessa = ?"),
            {QLatin1String(tipo), item, nosso, int(incerto), cod});
    }

    // The database as the last version left it (or, `comAContagem`, as a
    // version that kept the records of each item left it), upgraded; its
    // items as "remessa tipo item: incerto registros".
    QStringList atualizar(bool comAContagem = false)
    {
        fx::gCnnBanco.fechar();
        if (!comAContagem)
            comoAUltimaVersao(banco());
        colocarBancoNovo();
        EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
        fx::gCnnBanco.abrir(banco());
        QStringList r;
        fx::gCnnBanco.ler(QStringLiteral("SELECT Cod_remessa || ' ' || Tipo || ' ' || Cod_item || ': ' || Incerto || ' '"
                                         " || Registros FROM TBREMESSA_ITEM ORDER BY Cod_remessa, Tipo, Cod_item"),
                          {}, [&r](const fx::Linha &l) { r << l.texto(0); });
        return r;
    }

    QString pasta;
};

// Each alteration of a remittance whose file is there, whole, takes as many
// answers as the file holds records of it; one whose file is not there,
// was changed since, is reached through a link, or holds another alteration
// of the same title may have taken any number (-1). An entry and a write-off
// are one record each.
TEST_F(AtualizacaoRegistros, OsRegistrosDeCadaAlteracaoVemDoArquivoQueSuaRemessaGravou)
{
    // 1: whole: alterations of titles 1 (due date and rebate) and 2 (the
    // drawer), a write-off of title 3, the entry of title 4.
    remessa(1, "11/03/2024", QStringLiteral("R1.txt"),
            gravarRemessa(QStringLiteral("R1.txt"),
                          {QStringLiteral("00000001:06"), QStringLiteral("00000001:04"), QStringLiteral("00000002:24"),
                           QStringLiteral("00000003:02"), QStringLiteral("00000004:01"), QStringLiteral("00000004:94"),
                           QStringLiteral("00000004:14")}));
    levar(1, "A", 11, 1);
    levar(1, "A", 12, 2);
    levar(1, "B", 13, 3);
    levar(1, "G", 14, 4);
    // 2: its file is gone.
    remessa(2, "11/03/2024", QStringLiteral("R2.txt"), QStringLiteral("sha256:10:abc"));
    levar(2, "A", 21, 5);
    // 3: its file changed by hand since.
    remessa(3, "12/03/2024", QStringLiteral("R3.txt"), gravarRemessa(QStringLiteral("R3.txt"), {QStringLiteral("00000006:06")}));
    gravarRemessa(QStringLiteral("R3.txt"), {QStringLiteral("00000006:06"), QStringLiteral("00000006:04")});
    levar(3, "A", 31, 6);
    // 4: its name is a link to the file.
    const QString resumo4 = gravarRemessa(QStringLiteral("R4-real.txt"), {QStringLiteral("00000007:06")});
    ASSERT_TRUE(QFile::link(QDir(pasta).filePath(QStringLiteral("R4-real.txt")), QDir(pasta).filePath(QStringLiteral("R4.txt"))));
    remessa(4, "12/03/2024", QStringLiteral("R4.txt"), resumo4);
    levar(4, "A", 41, 7);
    // 5: two alterations of title 8.
    remessa(5, "13/03/2024", QStringLiteral("R5.txt"),
            gravarRemessa(QStringLiteral("R5.txt"), {QStringLiteral("00000008:06"), QStringLiteral("00000008:04")}));
    levar(5, "A", 51, 8);
    levar(5, "A", 52, 8);

    EXPECT_EQ(atualizar(),
              (QStringList{QStringLiteral("1 A 11: 0 2"), QStringLiteral("1 A 12: 0 1"), QStringLiteral("1 B 13: 0 1"),
                           QStringLiteral("1 G 14: 0 1"), QStringLiteral("2 A 21: 0 -1"), QStringLiteral("3 A 31: 0 -1"),
                           QStringLiteral("4 A 41: 0 -1"), QStringLiteral("5 A 51: 0 -1"), QStringLiteral("5 A 52: 0 -1")}));
}

// A request the upgrade guessed a remittance left without marks carried: its
// remittance's file, where it is there, decides. Carried: no longer a guess.
// Not carried: the guess moves to the next remittance of the beneficiary
// left without marks whose file is not there (a remittance that holds marks
// is passed over), or goes when there is none.
TEST_F(AtualizacaoRegistros, OArquivoDaRemessaDecideOPalpiteDaAtualizacao)
{
    remessa(1, "11/03/2024", QStringLiteral("R1.txt"),
            gravarRemessa(QStringLiteral("R1.txt"), {QStringLiteral("00000010:06"), QStringLiteral("00000010:04")}));
    levar(1, "A", 100, 10, true);
    levar(1, "A", 110, 11, true);
    levar(1, "B", 120, 12, true);
    remessa(2, "12/03/2024", QStringLiteral("R2.txt"), gravarRemessa(QStringLiteral("R2.txt"), {QStringLiteral("00000099:01")}));
    levar(2, "G", 990, 99);
    remessa(3, "13/03/2024");
    // Of another day's remittances, only one left without marks, whose file
    // is there and carries none of them.
    remessa(4, "14/03/2024", QStringLiteral("R4.txt"), gravarRemessa(QStringLiteral("R4.txt"), {QStringLiteral("00000098:01")}));
    levar(4, "B", 130, 13, true);

    EXPECT_EQ(atualizar(), (QStringList{QStringLiteral("1 A 100: 0 2"), QStringLiteral("2 G 990: 0 1"),
                                        QStringLiteral("3 A 110: 1 -1"), QStringLiteral("3 B 120: 1 1")}));
}

// A recorded file that holds no record of an alteration tells nothing of
// what it took: a bank-branch run's file (a test text, no header), an empty
// one, one with a header but none of that request's records; its count
// stays not known (-1), and a guess of the upgrade in a file without a
// header stays a guess. A whole file of its records counts them.
TEST_F(AtualizacaoRegistros, UmArquivoSemOsRegistrosDoPedidoNaoDizQuantosLevou)
{
    // 1: a bank-branch run: an alteration of title 1 its marks hold, and a
    // write-off of title 2 the upgrade guessed it carried.
    remessa(1, "11/03/2024", QStringLiteral("R1.txt"), gravarRemessaDaAgencia(QStringLiteral("R1.txt")));
    levar(1, "A", 11, 1);
    levar(1, "B", 12, 2, true);
    // 2: a file with a header and records of another title only.
    remessa(2, "12/03/2024", QStringLiteral("R2.txt"),
            gravarRemessa(QStringLiteral("R2.txt"), {QStringLiteral("00000009:06"), QStringLiteral("00000009:04")}));
    levar(2, "A", 21, 3);
    // 3: an empty file.
    remessa(3, "13/03/2024", QStringLiteral("R3.txt"), gravarBytes(QStringLiteral("R3.txt"), QByteArray()));
    levar(3, "A", 31, 4);
    // 4: the alteration's own two records.
    remessa(4, "14/03/2024", QStringLiteral("R4.txt"),
            gravarRemessa(QStringLiteral("R4.txt"), {QStringLiteral("00000005:06"), QStringLiteral("00000005:04")}));
    levar(4, "A", 41, 5);

    EXPECT_EQ(atualizar(),
              (QStringList{QStringLiteral("1 A 11: 0 -1"), QStringLiteral("1 B 12: 1 1"), QStringLiteral("2 A 21: 0 -1"),
                           QStringLiteral("3 A 31: 0 -1"), QStringLiteral("4 A 41: 0 2")}));
}

// An alteration of title 1 a bank-branch run carried, and a write-off of the
// same title whose remittance was undone (its upload failed), in a database
// without the records each item took (false), and in one whose upgrade
// counted the alteration's records from the branch's file, none (true): the
// bank's refusal (16) after the upgrade may be to either, so neither is
// answered for certain.
class AtualizacaoDaAgencia : public AtualizacaoRegistros, public ::testing::WithParamInterface<bool> { };

TEST_P(AtualizacaoDaAgencia, ARespostaAUmaAlteracaoDaAgenciaNaoRespondeOutroPedidoComCerteza)
{
    fx::Conexao &c = fx::gCnnBanco;
    c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                              " situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa) VALUES"
                              " (11, ?1, '00000001', '37', 'A', '11/03/2024', '11/03/2024 00:00:00', '11/03/2024', 1),"
                              " (12, ?1, '00000001', '37', 'B', '12/03/2024', '12/03/2024 09:00:00', '', 0)"),
               {Cedente});
    c.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo, ult_atualizacao)"
                              " VALUES (11, 6, '20/04/2024', '10/03/2024 09:00:00')"));
    remessa(1, "11/03/2024", QStringLiteral("R1.txt"), gravarRemessaDaAgencia(QStringLiteral("R1.txt")));
    levar(1, "A", 11, 1);
    remessa(2, "12/03/2024", QStringLiteral("R2.txt"), gravarRemessa(QStringLiteral("R2.txt"), {QStringLiteral("00000001:02")}));
    levar(2, "B", 12, 1);
    c.executar(QStringLiteral("UPDATE TBREMESSA_ITEM SET Registros = 0 WHERE Tipo = 'A'"));
    EXPECT_EQ(atualizar(GetParam()), (QStringList{QStringLiteral("1 A 11: 0 -1"), QStringLiteral("2 B 12: 0 1")}));

    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa) VALUES (?, 1, 16, '13/03/2024', 2)"),
               {Cedente});
    const fx::respostas::DoTitulo julgado = fx::respostas::julgadosDosTitulos(c, Cedente, {1}).value(1);
    ASSERT_EQ(julgado.itens.size(), 2);
    for (const fx::respostas::ItemLevado &i : julgado.itens) {
        SCOPED_TRACE(i.chave.codItem);
        EXPECT_FALSE(i.respondido);
        EXPECT_TRUE(i.talvez);
    }
    // The alteration is held as sent, the write-off as not.
    EXPECT_TRUE(julgado.itens.at(0).enviado);
    EXPECT_FALSE(julgado.itens.at(1).enviado);
}

INSTANTIATE_TEST_SUITE_P(SemAContagemOuContadaZero, AtualizacaoDaAgencia, ::testing::Bool());

// A database whose upgrade counted alterations' records: an alteration it
// counted none (no alteration takes none) is read from its remittance's
// file as where nothing was counted: its own records, or not known when
// the file holds another alteration of its title too. What it counted
// otherwise, and a guess, stay as they are.
TEST_F(AtualizacaoRegistros, UmaAlteracaoContadaSemRegistrosELidaDoArquivo)
{
    remessa(1, "11/03/2024", QStringLiteral("R1.txt"),
            gravarRemessa(QStringLiteral("R1.txt"),
                          {QStringLiteral("00000001:06"), QStringLiteral("00000001:04"), QStringLiteral("00000002:06"),
                           QStringLiteral("00000002:04"), QStringLiteral("00000003:06"), QStringLiteral("00000004:02")}));
    levar(1, "A", 11, 1);
    levar(1, "A", 12, 2);
    levar(1, "A", 13, 2);
    levar(1, "A", 14, 3);
    levar(1, "B", 15, 4);
    remessa(2, "12/03/2024", QStringLiteral("R2.txt"), QStringLiteral("sha256:10:abc"));
    levar(2, "A", 21, 5);
    levar(2, "A", 22, 6, true);
    fx::gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_ITEM SET Registros = CASE Cod_item WHEN 14 THEN 3 WHEN 15 THEN 1"
                                          " WHEN 22 THEN -1 ELSE 0 END"));

    EXPECT_EQ(atualizar(true),
              (QStringList{QStringLiteral("1 A 11: 0 2"), QStringLiteral("1 A 12: 0 -1"), QStringLiteral("1 A 13: 0 -1"),
                           QStringLiteral("1 A 14: 0 3"), QStringLiteral("1 B 15: 0 1"), QStringLiteral("2 A 21: 0 -1"),
                           QStringLiteral("2 A 22: 1 -1")}));
}

// The answers the last version kept, each known by its file and place, are
// records of their titles, codes and dates: the day's file applied again
// after the upgrade (here a copy with a blank line, which changes neither
// a record nor the file's identity) brings nothing it brought; of two equal
// 21s of a title and day, of which the last version kept one, it brings the
// other.
TEST_F(AtualizacaoRegistros, UmaRespostaDaUltimaVersaoEUmRegistroDoArquivoDeNovo)
{
    fx::Conexao &c = fx::gCnnBanco;
    c.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, cod_inscricao)"
                              " VALUES (?, 'EMPRESA', 'J', '12345000100')"),
               {Cedente});
    for (const qint64 t : {1, 2})
        c.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                                  " Num_Documento, Valor_Titulo, Nome_Sacado, numero_registro, data_registro, cod_ocorrencia,"
                                  " cod_ocorrencia_rejeitada, data_ocorrencia, Ult_atualizacao) VALUES (?, ?, ?, '37', 1, 1,"
                                  " 10.0, 'PAGADOR', 1, '11/03/2024', 2, '0', '12/03/2024', '01/03/2024 09:00:00')"),
                   {t, Cedente, QStringLiteral("%1").arg(t, 8, 10, QLatin1Char('0'))});
    remessa(1, "11/03/2024");
    levar(1, "G", 1, 1);
    levar(1, "G", 2, 2);
    // Kept by the last version from the morning's file: title 1's entry,
    // and one of the two equal 21s of title 2 of that day.
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa, Arquivo, Linha, Remessa_par, Tipo_par, Item_par) VALUES"
                              " (?1, 1, 2, '12/03/2024', 1, 'registros:3:aa', 1, 1, 'G', 1),"
                              " (?1, 2, 21, '12/03/2024', 1, 'registros:3:aa', 2, 0, '', 0)"),
               {Cedente});
    EXPECT_EQ(atualizar().size(), 2);

    // The file again: every record as the reader gives it, whatever blank
    // line the copy has.
    const auto item = [](qint64 titulo, const char *ocorrencia, qint64 lugar, qint32 repeticao) {
        fx::retorno::ItemRetorno i;
        i.nossoNumero = QStringLiteral("%1-37").arg(titulo, 8, 10, QLatin1Char('0'));
        i.ocorrencia = QLatin1String(ocorrencia);
        i.dataOcorrencia = QStringLiteral("12/03/2024");
        i.motivos = QString(10, u' ');
        i.encontrado = true;
        i.registro = lugar;
        const QByteArray resumo = QCryptographicHash::hash(i.nossoNumero.toLatin1() + ocorrencia, QCryptographicHash::Sha256);
        std::copy_n(resumo.constData(), i.resumoRegistro.size(), i.resumoRegistro.begin());
        i.repeticao = repeticao;
        return i;
    };
    const fx::retorno::ResultadoApropriacao r = fx::retorno::apropriarRegistros(
        c, Cedente, {item(1, "02", 1, 1), item(2, "21", 2, 1), item(2, "21", 3, 2)}, QStringLiteral("registros:3:aa"));
    EXPECT_EQ(r.jaApropriados.size(), 2);
    EXPECT_TRUE(r.daVersaoAnterior.isEmpty());
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA")).toLongLong(), 3);
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA WHERE Nosso_Numero = 2")).toLongLong(), 2);
    // And once more: every record is kept now.
    EXPECT_EQ(fx::retorno::apropriarRegistros(c, Cedente, {item(1, "02", 1, 1), item(2, "21", 2, 1), item(2, "21", 3, 2)},
                                              QStringLiteral("registros:3:cc"))
                  .jaApropriados.size(),
              3);
}

// The morning's file applied by the last version: a refusal of title 1's
// entry (03, motive 01), kept by that file and place; the title undone and
// sent again the same day; the database upgraded. Then, in either order, the
// evening's file with the day's second refusal of the title (motive 02:
// another record of the same title, code and date) and the morning's file
// again. One key decides a record kept: each record ends with one row of its
// own, a file applied again writes nothing, and "sucesso" is said only where
// a record's row and its title were written. The morning's record is the
// answer kept from its own file and place (applied before); the evening's,
// taking that answer first, is named as the answer the last version kept,
// which may have been another record, never as applied before.
class RespostaDaUltimaVersaoTomada : public AtualizacaoRegistros, public ::testing::WithParamInterface<bool> { };

TEST_P(RespostaDaUltimaVersaoTomada, CadaRegistroUmaVezESoComSucessoOQueFoiGravado)
{
    const bool manhaPrimeiro = GetParam();
    fx::Conexao &c = fx::gCnnBanco;
    c.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, cod_inscricao)"
                              " VALUES (?, 'EMPRESA', 'J', '12345000100')"),
               {Cedente});
    // Sent again by remittance 2: no answer of the bank yet.
    c.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                              " Num_Documento, Valor_Titulo, Nome_Sacado, numero_registro, data_registro, cod_ocorrencia,"
                              " cod_ocorrencia_rejeitada, data_ocorrencia, Ult_atualizacao) VALUES (1, ?, '00000001', '37', 1,"
                              " 1, 10.0, 'PAGADOR', 2, '12/03/2024', 0, '0', '', '01/03/2024 09:00:00')"),
               {Cedente});
    remessa(1, "12/03/2024");
    remessa(2, "12/03/2024");
    levar(1, "G", 1, 1);
    levar(2, "G", 1, 1);
    const QString Manha = QStringLiteral("registros:1:manha");
    const QString Tarde = QStringLiteral("registros:2:tarde");
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa, Arquivo, Linha, Remessa_par, Tipo_par, Item_par) VALUES"
                              " (?, 1, 3, '12/03/2024', 1, ?, 1, 1, 'G', 1)"),
               {Cedente, Manha});
    EXPECT_EQ(atualizar().size(), 2);

    // The refusal of motive `motivo` at place `lugar` of its file.
    const auto recusa = [](const char *motivo, qint64 lugar) {
        fx::retorno::ItemRetorno i;
        i.nossoNumero = QStringLiteral("00000001-37");
        i.ocorrencia = QStringLiteral("03");
        i.dataOcorrencia = QStringLiteral("12/03/2024");
        i.motivos = QLatin1String(motivo) + QString(8, u' ');
        i.encontrado = true;
        i.registro = lugar;
        const QByteArray resumo = QCryptographicHash::hash(QByteArray("00000001-37:03:") + motivo, QCryptographicHash::Sha256);
        std::copy_n(resumo.constData(), i.resumoRegistro.size(), i.resumoRegistro.begin());
        i.repeticao = 1;
        return i;
    };
    struct Arquivo {
        QString resumo;
        fx::retorno::ItemRetorno item;
    };
    const Arquivo manha{Manha, recusa("01", 1)};
    const Arquivo tarde{Tarde, recusa("02", 2)};
    const auto linhas = [&c] { return c.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA")).toLongLong(); };
    const auto titulo = [&c] {
        return c.valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || cod_ocorrencia_rejeitada FROM TBTITULO")).toString();
    };
    const QString Sucesso = QStringLiteral("Arquivo apropriado com sucesso.");
    const QString JaApropriado = QStringLiteral("1 registro(s) do arquivo já tinham sido apropriados antes");
    const QString DaVersaoAnterior = QStringLiteral(
        "Nada foi apropriado. 1 registro(s) do arquivo foram tomados como a resposta do banco que a versão anterior do"
        " programa guardou do mesmo título, ocorrência e data, e não foram gravados");

    // The first file takes the last version's answer; the second is a new
    // record, written.
    const Arquivo &primeiro = manhaPrimeiro ? manha : tarde;
    const Arquivo &segundo = manhaPrimeiro ? tarde : manha;
    const fx::retorno::ResultadoApropriacao r1 = fx::retorno::apropriarRegistros(c, Cedente, {primeiro.item}, primeiro.resumo);
    const QString texto1 = fx::retorno::caixaApropriacao(r1).texto;
    EXPECT_EQ(r1.alterados, 0);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(titulo(), QStringLiteral("0|0"));
    EXPECT_FALSE(texto1.contains(QStringLiteral("sucesso"))) << texto1.toStdString();
    if (manhaPrimeiro) {
        EXPECT_EQ(r1.jaApropriados.size(), 1);
        EXPECT_TRUE(r1.daVersaoAnterior.isEmpty());
        EXPECT_TRUE(texto1.startsWith(QStringLiteral("Nada foi apropriado. ") + JaApropriado)) << texto1.toStdString();
    } else {
        EXPECT_TRUE(r1.jaApropriados.isEmpty());
        EXPECT_EQ(r1.daVersaoAnterior.size(), 1);
        EXPECT_TRUE(texto1.startsWith(DaVersaoAnterior)) << texto1.toStdString();
        EXPECT_TRUE(texto1.contains(QStringLiteral("00000001-37: ocorrência 03 de 12/03/2024"))) << texto1.toStdString();
        EXPECT_FALSE(texto1.contains(QStringLiteral("já tinham sido apropriados"))) << texto1.toStdString();
    }

    const fx::retorno::ResultadoApropriacao r2 = fx::retorno::apropriarRegistros(c, Cedente, {segundo.item}, segundo.resumo);
    EXPECT_EQ(r2.alterados, 1);
    EXPECT_TRUE(r2.jaApropriados.isEmpty());
    EXPECT_TRUE(r2.daVersaoAnterior.isEmpty());
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(titulo(), QStringLiteral("3|") + segundo.item.motivos);
    EXPECT_TRUE(fx::retorno::caixaApropriacao(r2).texto.startsWith(Sucesso))
        << fx::retorno::caixaApropriacao(r2).texto.toStdString();
    // Each record has its row, of its own identity.
    EXPECT_EQ(
        c.valorUnico(QStringLiteral("SELECT count(DISTINCT Registro) FROM TBTITULO_RESPOSTA WHERE Registro <> ''")).toLongLong(),
        2);

    // Either file once more: applied before, nothing written, no success.
    for (const Arquivo *a : {&manha, &tarde}) {
        const fx::retorno::ResultadoApropriacao r = fx::retorno::apropriarRegistros(c, Cedente, {a->item}, a->resumo);
        const QString texto = fx::retorno::caixaApropriacao(r).texto;
        EXPECT_EQ(r.alterados, 0);
        EXPECT_EQ(r.jaApropriados.size(), 1);
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Nada foi apropriado. ") + JaApropriado)) << texto.toStdString();
        EXPECT_EQ(linhas(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ordens, RespostaDaUltimaVersaoTomada, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return i.param ? std::string("AManhaDeNovoPrimeiro") : std::string("ATardePrimeiro");
                         });

} // namespace
