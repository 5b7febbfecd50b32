// Which item a remittance carried an answer of the bank can answer, and the
// one it pairs with: the one rule the return's apply and the undo share.

#include "core/procedimentos/respostasbanco.h"

#include "core/dados/conexao.h"
#include "tests/core/banco_apoio.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using fx::gCnnBanco;
using namespace fx::respostas;

TEST(RespostasBanco, CadaCodigoRespondeAosTiposDaTabela)
{
    const struct {
        int codigo;
        bool entrada, alteracao, baixa;
    } casos[] = {
        {2, true, false, false},   {3, true, false, false},   {10, false, false, true},  {12, false, true, false},
        {13, false, true, false},  {14, false, true, false},  {16, false, true, true},   {18, false, true, false},
        {19, false, true, false},  {20, false, true, false},  {21, false, true, false},  {22, false, true, false},
        {23, false, false, false}, {30, false, true, false},  {31, false, true, false},  {32, false, true, false},
        {33, false, true, false},  {42, false, true, false},  {68, false, false, false}, {0, false, false, false},
        {6, false, false, false},  {7, false, false, false},  {9, false, false, false},  {11, false, false, false},
        {15, false, false, false}, {17, false, false, false}, {25, false, false, false}, {28, false, false, false},
        {99, false, false, false}, {-1, false, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        const TiposRespondidos t = tiposRespondidos(c.codigo);
        EXPECT_EQ(t.entrada, c.entrada);
        EXPECT_EQ(t.alteracao, c.alteracao);
        EXPECT_EQ(t.baixa, c.baixa);
        EXPECT_EQ(responde(c.codigo, TipoItem::Baixa), c.baixa);
    }
}

// The items and answers below are of one title.
const QString Cedente = QStringLiteral("0001123456730");
constexpr qint64 Nosso = 1;

ItemLevado item(qint64 remessa, TipoItem tipo, qint64 codigo, const char *dia, bool enviado = true, qint64 registros = 1)
{
    ItemLevado i;
    i.chave = {remessa, tipo, codigo, Cedente, Nosso};
    i.diaRemessa = QString::fromLatin1(dia);
    i.enviado = enviado;
    i.registros = registros;
    return i;
}

RespostaGuardada resposta(qint64 codigo, const char *dia, qint64 ultimaRemessa)
{
    RespostaGuardada r;
    r.codigo = codigo;
    r.dia = QString::fromLatin1(dia);
    r.ultimaRemessa = ultimaRemessa;
    return r;
}

TEST(RespostasBanco, UmaRespostaSoPodeResponderAoQueFoiLevadoAntesDela)
{
    const struct {
        const char *caso;
        RespostaGuardada resposta;
        ItemLevado item;
        bool pode;
    } casos[] = {
        {"alteração respondida 21", resposta(21, "20240303", 2), item(2, TipoItem::Alteracao, 7, "20240302"), true},
        {"21 não responde a uma baixa", resposta(21, "20240303", 2), item(2, TipoItem::Baixa, 7, "20240302"), false},
        {"10 responde à baixa", resposta(10, "20240303", 2), item(2, TipoItem::Baixa, 7, "20240302"), true},
        {"10 não responde à alteração", resposta(10, "20240303", 2), item(2, TipoItem::Alteracao, 7, "20240302"), false},
        {"16 recusa uma alteração", resposta(16, "20240303", 2), item(2, TipoItem::Alteracao, 7, "20240302"), true},
        {"16 recusa uma baixa", resposta(16, "20240303", 2), item(2, TipoItem::Baixa, 7, "20240302"), true},
        {"02 confirma a entrada", resposta(2, "20240303", 2), item(2, TipoItem::Entrada, 7, "20240302"), true},
        {"a liquidação não responde a nada", resposta(6, "20240303", 2), item(2, TipoItem::Entrada, 7, "20240302"), false},
        {"a tarifa não responde a nada", resposta(28, "20240303", 2), item(2, TipoItem::Alteracao, 7, "20240302"), false},
        {"remessa feita depois da resposta aplicada", resposta(21, "20240303", 1), item(2, TipoItem::Alteracao, 7, "20240302"),
         false},
        {"resposta datada antes do dia da remessa", resposta(21, "20240301", 2), item(2, TipoItem::Alteracao, 7, "20240302"),
         false},
        {"resposta do mesmo dia da remessa", resposta(21, "20240302", 2), item(2, TipoItem::Alteracao, 7, "20240302"), true},
        {"resposta sem data", resposta(21, "", 2), item(2, TipoItem::Alteracao, 7, "20240302"), true},
        {"remessa de uma versão anterior", resposta(21, "20240303", 0), item(0, TipoItem::Alteracao, 7, ""), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(podeResponder(c.resposta, c.item), c.pode);
    }
}

// The one judgement of a title's answers: a request is answered for certain
// when every way of pairing the answers, one record of an item each, as
// many as can be, answers one of its records; an answer may be to each
// request some such pairing gives it. An alteration is one record a changed
// field (and one for the drawer's), so it takes as many answers.
TEST(RespostasBanco, OJulgamentoDasRespostasDeUmTitulo)
{
    struct Resposta {
        qint64 codigo;
        qint64 par = 0;       // the item (Cod_item) it was paired with when read, 0 for none
        bool incerta = false; // kept by an earlier version
    };
    const ItemLevado a1 = item(1, TipoItem::Alteracao, 1, "20240302");
    const ItemLevado a1DeDois = item(1, TipoItem::Alteracao, 1, "20240302", true, 2);
    const ItemLevado a1SemConta = item(0, TipoItem::Alteracao, 1, "20240302", true, -1);
    const ItemLevado a1SemCampos = item(1, TipoItem::Alteracao, 1, "20240302", true, 0);
    const ItemLevado b2 = item(2, TipoItem::Baixa, 2, "20240302");
    const ItemLevado b2Desfeita = item(2, TipoItem::Baixa, 2, "20240302", false);
    const ItemLevado a3 = item(3, TipoItem::Alteracao, 3, "20240302");
    const ItemLevado a3Desfeita = item(3, TipoItem::Alteracao, 3, "20240302", false);
    ItemLevado a3Adivinhada = a3Desfeita;
    a3Adivinhada.incerto = true;
    const struct {
        const char *caso;
        QList<ItemLevado> itens;
        QList<Resposta> respostas;
        QList<qint64> respondidos; // Cod_item of the items answered for certain
        QList<qint64> talvez;      // those an answer may be to
        QList<int> possiveis;      // how many requests each answer may be to
    } casos[] = {
        {"duas alterações e dois 21", {a1, a3}, {{21, 1}, {21, 3}}, {1, 3}, {1, 3}, {2, 2}},
        {"duas alterações e um 21", {a1, a3}, {{21, 1}}, {}, {1, 3}, {2}},
        {"uma alteração, uma baixa, um 16 e um 14: o 14 só pode ser da alteração",
         {a1, b2},
         {{16, 1}, {14, 1}},
         {1, 2},
         {1, 2},
         {1, 1}},
        {"o mesmo com o 14 antes", {a1, b2}, {{14, 1}, {16, 2}}, {1, 2}, {1, 2}, {1, 1}},
        {"um 10 só pode ser da baixa", {a1, b2}, {{10, 2}}, {2}, {2}, {1}},
        {"a alteração feita, a baixa recusada, a segunda alteração desfeita: o 16 antes",
         {a1, b2, a3Desfeita},
         {{16, 1}, {14, 3}},
         {},
         {1, 2, 3},
         {3, 2}},
        {"o mesmo com o 14 antes", {a1, b2, a3Desfeita}, {{14, 1}, {16, 2}}, {}, {1, 2, 3}, {2, 3}},
        {"um pedido levado duas vezes é um pedido", {a1, item(4, TipoItem::Alteracao, 1, "20240302")}, {{21, 1}}, {1}, {1}, {1}},
        {"a resposta de uma versão anterior não dá certeza", {a1}, {{21, 0, true}}, {}, {1}, {0}},
        {"a liquidação não responde a nada", {a1}, {{6, 0}}, {}, {}, {0}},
        // An alteration of two fields is two records, answered 21 and 30;
        // another alteration of the title, in a remittance refused at
        // upload and undone, may have had neither.
        {"uma alteração de dois campos respondida 21 e 30, outra desfeita",
         {a1DeDois, a3Desfeita},
         {{21, 1}, {30, 3}},
         {1},
         {1, 3},
         {2, 2}},
        {"a alteração de dois campos, uma baixa desfeita, um 21 e um 16",
         {a1DeDois, b2Desfeita},
         {{21, 1}, {16, 2}},
         {1},
         {1, 2},
         {1, 2}},
        {"a alteração de um campo, a baixa desfeita, um 21 e um 16: o 16 é da baixa",
         {a1, b2Desfeita},
         {{21, 1}, {16, 1}},
         {1, 2},
         {1, 2},
         {1, 1}},
        {"a alteração de dois campos e só o 21", {a1DeDois, b2Desfeita}, {{21, 0}}, {1}, {1}, {1}},
        {"uma alteração de uma versão anterior, de registros não contados, um 21 e um 16",
         {a1SemConta, b2Desfeita},
         {{21, 0}, {16, 0}},
         {1},
         {1, 2},
         {1, 2}},
        {"uma alteração sem campos não leva nada ao banco", {a1SemCampos}, {{21, 0}}, {}, {}, {0}},
        {"o palpite da atualização nunca é certo", {a3Adivinhada}, {{21, 0}}, {}, {3}, {1}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QList<ItemLevado> itens = c.itens;
        QList<RespostaGuardada> respostas;
        for (const Resposta &x : c.respostas) {
            RespostaGuardada r = resposta(x.codigo, "20240303", 5);
            r.incerta = x.incerta;
            for (const ItemLevado &i : itens)
                if (x.par != 0 && i.chave.codItem == x.par && !r.par)
                    r.par = i.chave;
            respostas << r;
        }
        julgarRespostas(respostas, itens);
        QList<qint64> respondidos;
        QList<qint64> talvez;
        for (const ItemLevado &i : std::as_const(itens)) {
            if (i.respondido && !respondidos.contains(i.chave.codItem))
                respondidos << i.chave.codItem;
            if (i.talvez && !talvez.contains(i.chave.codItem))
                talvez << i.chave.codItem;
        }
        std::sort(respondidos.begin(), respondidos.end());
        std::sort(talvez.begin(), talvez.end());
        EXPECT_EQ(respondidos, c.respondidos);
        EXPECT_EQ(talvez, c.talvez);
        QList<int> possiveis;
        for (const RespostaGuardada &r : std::as_const(respostas)) {
            possiveis << int(r.possiveis.size());
            // An answer that may be to a request is paired with one.
            EXPECT_EQ(r.par.has_value(), !r.possiveis.isEmpty());
        }
        EXPECT_EQ(possiveis, c.possiveis);
    }
}

// The item an answer pairs with: the pair as read where it fits; else the
// request held as sent of those it may be to, the latest remittance's
// carrying of it; and its possible items, one of each request.
TEST(RespostasBanco, OParNomeiaOPedidoEnviadoEOUltimoQueOLevou)
{
    // A request carried by a remittance undone (2) and sent again (4).
    QList<ItemLevado> itens{item(2, TipoItem::Alteracao, 7, "20240302", false), item(4, TipoItem::Alteracao, 7, "20240303")};
    QList<RespostaGuardada> respostas{resposta(21, "20240303", 5)};
    julgarRespostas(respostas, itens);
    ASSERT_TRUE(respostas.at(0).par);
    EXPECT_EQ(respostas.at(0).par->codRemessa, 4);
    EXPECT_EQ(respostas.at(0).possiveis, QList<ChaveItem>{itens.at(1).chave});
    EXPECT_TRUE(itens.at(0).respondido && itens.at(1).respondido);
    EXPECT_FALSE(itens.at(0).ocupado);
    EXPECT_TRUE(itens.at(1).ocupado);
    // A pair read that fits stays.
    respostas = {resposta(21, "20240303", 5)};
    respostas[0].par = itens.at(0).chave;
    julgarRespostas(respostas, itens);
    EXPECT_EQ(respostas.at(0).par->codRemessa, 2);
    // A 21 never pairs with a write-off, even the only item there is.
    itens = {item(2, TipoItem::Baixa, 9, "20240302")};
    respostas = {resposta(21, "20240303", 5)};
    julgarRespostas(respostas, itens);
    EXPECT_FALSE(respostas.at(0).par);
    EXPECT_TRUE(respostas.at(0).possiveis.isEmpty());
    EXPECT_FALSE(itens.at(0).talvez);
    // A 16 may be to either request of the title, each named once.
    itens = {item(2, TipoItem::Baixa, 9, "20240302"), item(3, TipoItem::Alteracao, 8, "20240302"),
             item(1, TipoItem::Alteracao, 8, "20240301", false)};
    respostas = {resposta(16, "20240303", 5)};
    julgarRespostas(respostas, itens);
    ASSERT_EQ(respostas.at(0).possiveis.size(), 2);
    QList<Pedido> pedidos;
    for (const ChaveItem &c : std::as_const(respostas.at(0).possiveis))
        pedidos << c.pedido();
    EXPECT_TRUE(pedidos.contains((Pedido{Cedente, Nosso, TipoItem::Baixa, 9})));
    EXPECT_TRUE(pedidos.contains((Pedido{Cedente, Nosso, TipoItem::Alteracao, 8})));
    EXPECT_TRUE(respostas.at(0).possiveis.contains(itens.at(1).chave));
}

class PareamentoTest : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
    const QString cedente = QStringLiteral("0001123456730");

    void levar(qint64 remessa, const char *tipo, qint64 item, qint64 nosso, const char *data, qint64 numero)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                          " Nosso_Numero, data_remessa, num_remessa) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {remessa, QString::fromLatin1(tipo), item, cedente, nosso, QString::fromLatin1(data), numero});
    }
};

// A record is itself, in whatever file it comes: the same record again is
// the answer kept; an equal record after it in its file, or a record that
// differs, is another. An answer an earlier version kept of the title, code
// and date stands for one record: the first that matches takes it.
TEST_F(PareamentoTest, UmRegistroEEleMesmoEmQualquerArquivo)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " VALUES (2, ?, '02/03/2024', 2), (3, ?, '02/03/2024', 3)"),
                       {cedente, cedente});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                      " situacao_titulo, data_remessa, num_remessa) VALUES"
                                      " (7, ?, '00000001', 'A', '02/03/2024', 2), (8, ?, '00000001', 'A', '02/03/2024', 3),"
                                      " (9, ?, '00000001', 'A', '', 0)"),
                       {cedente, cedente, cedente});
    levar(2, "A", 7, 1, "02/03/2024", 2);
    levar(3, "A", 8, 1, "02/03/2024", 3);
    // The last version's answer of title 2, known by its file and place.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                      " data_ocorrencia, Arquivo, Linha) VALUES (?, 2, 6, '04/03/2024', 'registros:3:cc', 2)"),
                       {cedente});

    // Each record at its own place of one file.
    qint64 lugar = 0;
    const auto registro = [&lugar](qint64 nosso, qint64 codigo, const char *resumo, qint64 repeticao) {
        return Pareamento::Registro{nosso,
                                    codigo,
                                    codigo == 6 ? QStringLiteral("04/03/2024") : QStringLiteral("03/03/2024"),
                                    QStringLiteral("registros:9:ff"),
                                    ++lugar,
                                    QString::fromLatin1(resumo),
                                    repeticao};
    };
    fx::Transacao t(gCnnBanco);
    Pareamento p(gCnnBanco, cedente);
    EXPECT_EQ(p.ultimaRemessa(), 3);
    const auto primeira = p.guardar(registro(1, 21, "aa", 1));
    EXPECT_TRUE(primeira.nova);
    ASSERT_GE(primeira.resposta, 0);
    const RespostaGuardada &r1 = primeira.titulo.respostas.at(primeira.resposta);
    ASSERT_TRUE(r1.par);
    EXPECT_EQ(r1.par->codRemessa, 3);
    EXPECT_EQ(r1.possiveis.size(), 2);
    // The same record again, from any file: the same answer.
    EXPECT_FALSE(p.guardar(registro(1, 21, "aa", 1)).nova);
    EXPECT_TRUE(p.guardada(registro(1, 21, "aa", 1)));
    // An equal record after it in its file, and a record that differs: two
    // more answers. Three answers to two requests sent: both answered,
    // request 9, never sent, is nobody's.
    EXPECT_TRUE(p.guardar(registro(1, 21, "aa", 2)).nova);
    const auto terceira = p.guardar(registro(1, 21, "bb", 1));
    EXPECT_TRUE(terceira.nova);
    for (const ItemLevado &i : terceira.titulo.itens)
        EXPECT_TRUE(i.respondido) << i.chave.codItem;
    // The last version's answer is the first record of its title, code and
    // date, and only that one.
    EXPECT_TRUE(p.guardada(registro(2, 6, "dd", 1)));
    EXPECT_TRUE(p.guardada(registro(2, 6, "dd", 1)));
    const auto outra = p.guardar(registro(2, 6, "ee", 1));
    EXPECT_TRUE(outra.nova);
    // A payment is kept, and judges nothing.
    EXPECT_EQ(outra.resposta, -1);
    // A record of no file is never one kept before.
    EXPECT_FALSE(p.guardada(registro(1, 21, "", 0)));
    t.confirmar();

    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA")).toLongLong(), 5);
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT Registro || '|' || Repeticao || '|' || Arquivo FROM TBTITULO_RESPOSTA"
                                             " WHERE Nosso_Numero = 2 ORDER BY Cod_resposta LIMIT 1"))
                  .toString(),
              QStringLiteral("dd|1|registros:3:cc"));
    const DoTitulo julgado = julgadosDosTitulos(gCnnBanco, cedente, {1}).value(1);
    ASSERT_EQ(julgado.respostas.size(), 3);
    EXPECT_EQ(julgado.respostas.at(0).ultimaRemessa, 3);
    EXPECT_EQ(julgado.respostas.at(0).dia, QStringLiteral("20240303"));
    ASSERT_EQ(julgado.itens.size(), 2);
    EXPECT_TRUE(julgado.itens.at(0).respondido);
    EXPECT_TRUE(julgado.itens.at(1).respondido);
}

TEST_F(PareamentoTest, UmItemDesfeitoOuRetomadoNaoEstaEnviado)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " VALUES (1, ?, '02/03/2024', 1)"),
                       {cedente});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " VALUES (2, ?, '02/03/2024', 2)"),
                       {cedente});
    // Title 5: sent in remittance 1 (its marks are there); title 6: its
    // remittance undone; the write-off of title 6, of a remittance a
    // restore took back.
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, numero_registro, data_registro)"
                       " VALUES (50, ?, '00000005', 1, '02/03/2024'), (60, ?, '00000006', 0, '')"),
        {cedente, cedente});
    levar(1, "G", 50, 5, "02/03/2024", 1);
    levar(1, "G", 60, 6, "02/03/2024", 1);
    levar(2, "B", 11, 6, "02/03/2024", 2);
    const QHash<qint64, DoTitulo> julgados = julgadosDosTitulos(gCnnBanco, cedente, {5, 6});
    const QList<ItemLevado> cinco = julgados.value(5).itens;
    ASSERT_EQ(cinco.size(), 1);
    EXPECT_TRUE(cinco.at(0).enviado);
    EXPECT_EQ(cinco.at(0).diaRemessa, QStringLiteral("20240302"));
    const QList<ItemLevado> seis = julgados.value(6).itens;
    ASSERT_EQ(seis.size(), 2);
    EXPECT_FALSE(seis.at(0).enviado);
    EXPECT_FALSE(seis.at(0).retomado);
    EXPECT_FALSE(seis.at(1).enviado);
    EXPECT_TRUE(seis.at(1).retomado);
    EXPECT_EQ(ultimaRemessa(gCnnBanco), 2);
}

} // namespace
