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

ItemLevado item(qint64 remessa, TipoItem tipo, qint64 codigo, const char *dia, bool enviado = true, bool respondido = false)
{
    ItemLevado i;
    i.chave = {remessa, tipo, codigo};
    i.diaRemessa = QString::fromLatin1(dia);
    i.enviado = enviado;
    i.ocupado = respondido;
    i.respondido = respondido;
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

TEST(RespostasBanco, OParEscolhidoEOEnviadoMaisAntigoQueNenhumaOutraRespostaTem)
{
    const RespostaGuardada r = resposta(21, "20240303", 5);
    // Two alterations sent in remittances 2 and 3, a third typed after the
    // remittances (carried by none): the first answer pairs with the
    // oldest, uncertain; the second with the other, uncertain too, for the
    // first stays open to it; with the first answered for certain, certain.
    QList<ItemLevado> itens{item(3, TipoItem::Alteracao, 8, "20240302"), item(2, TipoItem::Alteracao, 7, "20240302")};
    std::optional<Par> p = escolherPar(r, itens);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item, (ChaveItem{2, TipoItem::Alteracao, 7}));
    EXPECT_TRUE(p->incerto);
    EXPECT_EQ(p->possiveis.size(), 2);
    itens[1].ocupado = true;
    p = escolherPar(r, itens);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item, (ChaveItem{3, TipoItem::Alteracao, 8}));
    EXPECT_TRUE(p->incerto);
    itens[1].respondido = true;
    p = escolherPar(r, itens);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item, (ChaveItem{3, TipoItem::Alteracao, 8}));
    EXPECT_FALSE(p->incerto);
    // Held by an uncertain pair only, the one item there is stays open, and
    // this pair is uncertain too.
    itens[0].ocupado = true;
    p = escolherPar(r, itens);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item, (ChaveItem{3, TipoItem::Alteracao, 8}));
    EXPECT_TRUE(p->incerto);
    itens[0].respondido = true;
    EXPECT_FALSE(escolherPar(r, itens));

    // The request held as sent comes before the carrying of it that was
    // undone, and one request carried twice is one request.
    const QList<ItemLevado> duasVezes{item(2, TipoItem::Alteracao, 7, "20240302", false),
                                      item(4, TipoItem::Alteracao, 7, "20240303", true)};
    p = escolherPar(r, duasVezes);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item.codRemessa, 4);
    EXPECT_FALSE(p->incerto);

    // A 21 never pairs with a write-off, even the only item there is.
    EXPECT_FALSE(escolherPar(r, {item(2, TipoItem::Baixa, 9, "20240302")}));
    // A 16 could be to either request of the title.
    p = escolherPar(resposta(16, "20240303", 5),
                    {item(2, TipoItem::Baixa, 9, "20240302"), item(3, TipoItem::Alteracao, 8, "20240302")});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->item.tipo, TipoItem::Baixa);
    EXPECT_TRUE(p->incerto);
}

// An answer paired when it could have been to either of two requests is
// the first one's for certain once the other is answered for certain; a
// third request, which no answer holds, keeps both uncertain. The same
// request carried by an undone remittance too is no other request.
TEST(RespostasBanco, UmParIncertoFicaCertoQuandoOOutroPedidoTemSuaResposta)
{
    RespostaGuardada r = resposta(14, "20240303", 5);
    r.par = ChaveItem{2, TipoItem::Alteracao, 7};
    r.parIncerto = true;
    QList<ItemLevado> itens{item(2, TipoItem::Alteracao, 7, "20240302", true, true),
                            item(3, TipoItem::Alteracao, 8, "20240302", true, false),
                            item(1, TipoItem::Alteracao, 7, "20240301", false, false)};
    EXPECT_FALSE(parCerto(r, itens));
    itens[1].respondido = true;
    EXPECT_TRUE(parCerto(r, itens));
    itens << item(4, TipoItem::Alteracao, 9, "20240302", true, false);
    EXPECT_FALSE(parCerto(r, itens));
    // A write-off is no other candidate of a 14.
    itens.removeLast();
    itens << item(4, TipoItem::Baixa, 9, "20240302", true, false);
    EXPECT_TRUE(parCerto(r, itens));
    r.par.reset();
    EXPECT_FALSE(parCerto(r, itens));
}

// The pairs of one title as they hold together: an item is answered for
// certain when every way of giving each answer one item it can answer (one
// to one, as many as can be) answers it.
TEST(RespostasBanco, UmItemSoEstaRespondidoComCertezaQuandoToDoPareamentoORespondeEle)
{
    struct Resposta {
        qint64 codigo;
        qint64 par;           // the item the apply paired it with (Cod_item), 0 for none
        bool incerta = false; // kept by an earlier version
    };
    const ItemLevado a1 = item(1, TipoItem::Alteracao, 1, "20240302");
    const ItemLevado b2 = item(2, TipoItem::Baixa, 2, "20240302");
    const ItemLevado a3naoEnviada = item(3, TipoItem::Alteracao, 3, "20240302", false);
    const ItemLevado a3 = item(3, TipoItem::Alteracao, 3, "20240302");
    const struct {
        const char *caso;
        QList<ItemLevado> itens;
        QList<Resposta> respostas;
        QList<qint64> respondidos; // Cod_item of the items answered for certain
    } casos[] = {
        {"duas alterações e dois 21", {a1, a3}, {{21, 1}, {21, 3}}, {1, 3}},
        {"duas alterações e um 21", {a1, a3}, {{21, 1}}, {}},
        {"uma alteração, uma baixa, um 16 e um 14: o 14 só pode ser da alteração", {a1, b2}, {{16, 1}, {14, 1}}, {1, 2}},
        {"o mesmo com o 14 antes", {a1, b2}, {{14, 1}, {16, 2}}, {1, 2}},
        {"um 10 só pode ser da baixa", {a1, b2}, {{10, 2}}, {2}},
        {"a alteração feita, a baixa recusada, a segunda alteração desfeita: o 16 antes",
         {a1, b2, a3naoEnviada},
         {{16, 1}, {14, 3}},
         {}},
        {"o mesmo com o 14 antes", {a1, b2, a3naoEnviada}, {{14, 1}, {16, 2}}, {}},
        {"um pedido levado duas vezes é um pedido", {a1, item(4, TipoItem::Alteracao, 1, "20240302")}, {{21, 1}}, {1}},
        {"a resposta de uma versão anterior não dá certeza", {a1}, {{21, 0, true}}, {}},
        {"a liquidação não responde a nada", {a1}, {{6, 0}}, {}},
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
            r.parIncerto = true;
            respostas << r;
        }
        resolverPares(respostas, itens);
        QList<qint64> respondidos;
        for (const ItemLevado &i : std::as_const(itens))
            if (i.respondido && !respondidos.contains(i.chave.codItem))
                respondidos << i.chave.codItem;
        std::sort(respondidos.begin(), respondidos.end());
        EXPECT_EQ(respondidos, c.respondidos);
        // The answers say the same: a request answered for certain has a
        // certain pair, and no other one has.
        for (const ItemLevado &i : std::as_const(itens)) {
            const bool certo = std::any_of(respostas.cbegin(), respostas.cend(), [&](const RespostaGuardada &r) {
                return r.par && r.par->codItem == i.chave.codItem && r.par->tipo == i.chave.tipo && parCerto(r, itens);
            });
            EXPECT_EQ(certo, c.respondidos.contains(i.chave.codItem)) << i.chave.codItem;
        }
    }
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

TEST_F(PareamentoTest, DuasRespostasDeArquivosDiferentesSaoDuasEOMesmoArquivoEUma)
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

    fx::Transacao t(gCnnBanco);
    Pareamento p(gCnnBanco, cedente);
    EXPECT_EQ(p.ultimaRemessa(), 3);
    const auto primeira = p.guardar(1, 21, QStringLiteral("03/03/2024"), QStringLiteral("sha256:1:aa"), 2);
    EXPECT_TRUE(primeira.nova);
    ASSERT_TRUE(primeira.par);
    EXPECT_EQ(primeira.par->item, (ChaveItem{2, TipoItem::Alteracao, 7}));
    EXPECT_TRUE(primeira.item.enviado);
    // The same file applied again: the same answer, with its pair.
    const auto denovo = p.guardar(1, 21, QStringLiteral("03/03/2024"), QStringLiteral("sha256:1:aa"), 2);
    EXPECT_FALSE(denovo.nova);
    ASSERT_TRUE(denovo.par);
    EXPECT_EQ(denovo.par->item, primeira.par->item);
    // Another file's 21 of the same day is another answer, to the other
    // request sent (the first one, held by an uncertain pair only, stays
    // open to it, so this pair is uncertain too); request 9, never sent, is
    // nobody's.
    const auto segunda = p.guardar(1, 21, QStringLiteral("03/03/2024"), QStringLiteral("sha256:1:bb"), 2);
    EXPECT_TRUE(segunda.nova);
    ASSERT_TRUE(segunda.par);
    EXPECT_EQ(segunda.par->item, (ChaveItem{3, TipoItem::Alteracao, 8}));
    EXPECT_TRUE(segunda.par->incerto);
    const auto terceira = p.guardar(1, 14, QStringLiteral("03/03/2024"), QStringLiteral("sha256:1:bb"), 3);
    EXPECT_TRUE(terceira.nova);
    ASSERT_TRUE(terceira.par);
    EXPECT_TRUE(terceira.par->incerto);
    // A payment is kept, and pairs with nothing.
    const auto paga = p.guardar(1, 6, QStringLiteral("04/03/2024"), QStringLiteral("sha256:1:cc"), 2);
    EXPECT_TRUE(paga.nova);
    EXPECT_FALSE(paga.par);
    t.confirmar();

    const QList<RespostaGuardada> guardadas = respostasDosTitulos(gCnnBanco, cedente, {1}).value(1);
    ASSERT_EQ(guardadas.size(), 4);
    EXPECT_EQ(guardadas.at(0).ultimaRemessa, 3);
    EXPECT_EQ(guardadas.at(0).dia, QStringLiteral("20240303"));
    const QList<ItemLevado> itens = itensLevados(gCnnBanco, cedente, 1);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_TRUE(itens.at(0).ocupado);
    EXPECT_TRUE(itens.at(1).ocupado);
    EXPECT_FALSE(itens.at(0).respondido);
    // Three answers to two requests sent: both answered, as they hold together.
    const QList<ItemLevado> juntos = itensLevados(gCnnBanco, cedente, QList<qint64>{1}).value(1);
    ASSERT_EQ(juntos.size(), 2);
    EXPECT_TRUE(juntos.at(0).respondido);
    EXPECT_TRUE(juntos.at(1).respondido);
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
    const QList<ItemLevado> cinco = itensLevados(gCnnBanco, cedente, 5);
    ASSERT_EQ(cinco.size(), 1);
    EXPECT_TRUE(cinco.at(0).enviado);
    EXPECT_EQ(cinco.at(0).diaRemessa, QStringLiteral("20240302"));
    const QList<ItemLevado> seis = itensLevados(gCnnBanco, cedente, 6);
    ASSERT_EQ(seis.size(), 2);
    EXPECT_FALSE(seis.at(0).enviado);
    EXPECT_FALSE(seis.at(0).retomado);
    EXPECT_FALSE(seis.at(1).enviado);
    EXPECT_TRUE(seis.at(1).retomado);
    EXPECT_EQ(ultimaRemessa(gCnnBanco), 2);
}

} // namespace
