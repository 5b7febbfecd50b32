// The title-screen base as the later screens use it: a member built from the
// base's builders and filled from stored titles shows what the entry screen
// showed when the same titles were typed, and raises nothing while it is
// filled; the instruction picker offers each screen its own modality.

#include "tests/titles/entry/tela_apoio.h"

#include "messages/mensagens_dados.h"
#include "titles/base/campostitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/base/telatitulo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fx::teste::titulos {
namespace {

using titles::InstrucaoNaTela;
using titles::TelaTitulo;

// A title screen that only shows a stored title: the family's groups, no
// handler of its own, lists that choose no lone row.
class TelaLida : public TelaTitulo {
public:
    // Sets the lone-row flag before any list exists, stacks the groups in the order listed, and
    // then refills CmbVCTO with the three kinds. Item indexes 0, 1 and 2 then match the stored
    // kind for Data, À Vista and Apresentação.
    TelaLida()
    {
        // With this false, a list built later does not pick its only row by itself. The last test
        // shows a one-item bloqueto list staying at index -1 until escolherBloquetoPorCodigo picks
        // the stored code.
        escolheLinhaUnica = false;
        // The layout takes this widget as parent, so the screen owns it and every group added
        // below.
        auto *v = new QVBoxLayout(this);
        for (QGroupBox *g : {montarModalidade(), montarImpressao(), montarNossoNumero(), montarListas(), montarDadosTitulo(),
                             montarPagador(), montarSacador(), montarInstrucoes(), montarMensagens()})
            v->addWidget(g);
        // The items the builder put in the kind combo are dropped before the three kinds are
        // added.
        CmbVCTO->clear();
        CmbVCTO->addItems({QStringLiteral("Data"), QStringLiteral("À Vista"), QStringLiteral("Apresentação")});
    }

    // The stored title on the screen, as a loader of the later screens does.
    void carregar(qint64 codTitulo)
    {
        // QList::value(0) returns an empty map when no row has this code, so every later read is
        // null and the choices below fail their EXPECTs.
        const QVariantMap t = linhas(QStringLiteral("SELECT * FROM TBTITULO WHERE Cod_Titulo = ?"), {codTitulo}).value(0);
        const QString modalidade = t.value(QStringLiteral("Tipo_cobranca")).toString();
        const QString impressao = t.value(QStringLiteral("resp_impressao")).toString();
        // The guard lives until carregar returns. The tests then expect preenchendo() false, and
        // they expect that no message was shown while the stored values went in.
        Preenchimento preenchimento(*this);
        // Modality and printing party come first because BprMontaBloquetos takes both. Each later
        // list is built only after the choice before it. Each EXPECT fails the test when the
        // stored code is not among the rows that choice left.
        escolherModalidade(modalidade);
        escolherImpressao(impressao);
        BprMontaCedentes();
        EXPECT_TRUE(escolherCedentePorCodigo(t.value(QStringLiteral("Cod_cedente")).toString()));
        BprMontaBloquetos(modalidade, impressao);
        EXPECT_TRUE(escolherBloquetoPorCodigo(t.value(QStringLiteral("Cod_Bloqueto")).toLongLong()));
        BprMontaCarteiras();
        EXPECT_TRUE(escolherCarteiraPorCodigo(t.value(QStringLiteral("Cod_Carteira")).toLongLong()));
        BprMontaDocumentos();
        EXPECT_TRUE(escolherDocumentoPorCodigo(t.value(QStringLiteral("Num_Documento")).toLongLong()));
        // Passes both the stored kind and the stored date, so the kind decides which of the three
        // due-date fields receives the date.
        definirVencimento(t.value(QStringLiteral("tipo_vencimento")).toString(),
                          t.value(QStringLiteral("Data_Vencimento")).toString());

        // With no carteira chosen, the remittance code is empty and is passed that way to the fine
        // conversion below.
        const QString codRemessa = carteiraEscolhida() ? carteiraEscolhida()->codRemessa : QString();
        // A null column gives an empty string, so a field never stored stays blank. Otherwise the
        // value gets fixed decimals with a comma: 2.5 with 2 places gives "2.50" and then "2,50".
        const auto numero = [](const QVariant &v, int casas) {
            return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', casas).replace(u'.', u',');
        };
        for (const QVariantMap &i :
             linhas(QStringLiteral("SELECT * FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ?"), {codTitulo})) {
            // This code selects the frame that definirInstrucao fills and picks the percentage
            // rule below.
            const int nn = i.value(QStringLiteral("cod_texto_instrucao")).toInt();
            InstrucaoNaTela v;
            v.marcada = true;
            v.data = i.value(QStringLiteral("Data")).toString();
            v.prazo = i.value(QStringLiteral("prazo")).toString();
            // Every row read here is shown as ticked. The value is a two-decimal comma string
            // passed through the "##0.00" mask, as the entry screen leaves it.
            v.valor = titles::formatarTexto(numero(i.value(QStringLiteral("valor")), 2), u"##0.00");
            // Percentages as their leave checks show them: two decimals, the
            // fines' with the carteira's.
            v.percentual = titles::formatarTexto(numero(i.value(QStringLiteral("percentual")), 2), u"##0.00");
            // Codes 12 and 13 replace the two-decimal percentage. The value gets three places,
            // then trailing zeros and a bare comma are cut: 2.2 gives "2,200" and then "2,2", and
            // 2.0 gives "2,000", then "2," and then "2". A null value stays empty through the
            // loops.
            if (nn == 12 || nn == 13) {
                v.percentual = numero(i.value(QStringLiteral("percentual")), 3);
                while (v.percentual.endsWith(u'0'))
                    v.percentual.chop(1);
                if (v.percentual.endsWith(u','))
                    v.percentual.chop(1);
                v.percentual = titles::percentualMultaDaCarteira(v.percentual, codRemessa);
            }
            // One call per stored row. A code with no row keeps the frame's unticked default.
            instrucoes->definirInstrucao(nn, v);
        }
        // Maps each instruction code the messages module lists for this modality to its type.
        // dispoeDoTitulo gets the map once, after every stored row is set. The second test expects
        // the marked frames visible in code order and the unmarked 01 hidden.
        QHash<int, QString> tipos;
        for (const messages::mensagens::Instrucao &i : messages::mensagens::instrucoes(gCnnBanco, modalidade))
            tipos.insert(int(i.codigo), i.tipo);
        instrucoes->dispoeDoTitulo(tipos);

        // Each stored message goes to the box named by its printing place: front, back or
        // beneficiary.
        for (const QVariantMap &m : linhas(QStringLiteral("SELECT * FROM TBTITULO_MENSAGEM WHERE cod_titulo = ?"), {codTitulo}))
            definirMensagem(m.value(QStringLiteral("Local_Impressao")).toString(),
                            m.value(QStringLiteral("Descr_mensagem")).toString());
    }
};

// What a title screen shows of a title, one line per control.
QStringList foto(const TelaTitulo &t)
{
    // The entry screen's picture and the reader's are compared as whole lists, so any difference
    // in order, wording or count fails the test.
    QStringList f;
    f << QStringLiteral("modalidade=") + t.modalidadeEscolhida() << QStringLiteral("impressao=") + t.impressaoEscolhida();
    // Each combo appears under its object name with its current text, so an empty or different
    // choice shows.
    for (const QComboBox *c : {t.CmbCedente, t.CmbBloqueto, t.cmbCarteira, t.cmbDocumento, t.CmbVCTO})
        f << c->objectName() + u'=' + c->currentText();
    // -1 stands for "nothing chosen", so a missing bloqueto, carteira or document never equals a
    // real code.
    f << QStringLiteral("bloqueto=%1").arg(t.bloquetoEscolhido() ? t.bloquetoEscolhido()->codBloqueto : -1)
      << QStringLiteral("carteira=%1").arg(t.carteiraEscolhida() ? t.carteiraEscolhida()->codCarteira : -1)
      << QStringLiteral("documento=%1").arg(t.documentoEscolhido() ? t.documentoEscolhido()->numeroDocumento : -1);
    // All three due-date fields are recorded. A disabled one carries a marker, so the kind in use
    // shows even when texts match.
    for (const MaskField *m : {t.mskVencimento, t.mskVencimento_AVISTA, t.mskVencimento_APRESENTACAO})
        f << m->objectName() + u'=' + m->ClipText() + (m->isEnabled() ? QString() : QStringLiteral(" (desabilitado)"));
    // isVisibleTo relative to the screen makes the result independent of whether the screen itself
    // is shown.
    f << QStringLiteral("espaco=%1").arg(t.instrucoes->picespacoInstrucao->isVisibleTo(&t));
    // Unticked instructions with hidden frames are skipped. A frame that is visible but unticked
    // is still recorded, so layout differences show.
    for (int nn = 1; nn <= TelaTitulo::NumeroInstrucoes; ++nn) {
        const InstrucaoNaTela i = t.instrucoes->instrucao(nn);
        if (!i.marcada && t.instrucoes->Fra_instrucao(nn)->isHidden())
            continue;
        const QCheckBox *chk = t.instrucoes->chkInstrucao(nn);
        QStringList campos;
        // Each known field name found in this frame is listed with "+" if enabled and "-" if
        // disabled.
        for (const QString &nome : titles::camposInstrucoes())
            if (QWidget *w = t.instrucoes->Fra_instrucao(nn)->findChild<QWidget *>(nome))
                campos << nome + (w->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
        // The frame's y position enters the line, so the two screens must also stack the frames
        // alike.
        f << QStringLiteral("%1: marcada=%2 quadro=%3 y=%4 caixa='%5' %6x%7 negrito=%8 data='%9' prazo='%10' "
                            "percentual='%11' valor='%12' %13")
                 .arg(nn)
                 .arg(i.marcada)
                 .arg(!t.instrucoes->Fra_instrucao(nn)->isHidden())
                 .arg(t.instrucoes->Fra_instrucao(nn)->y())
                 .arg(chk->text())
                 .arg(chk->width())
                 .arg(!chk->isHidden())
                 .arg(chk->font().bold())
                 .arg(i.data, i.prazo, i.percentual, i.valor, campos.join(u' '));
    }
    // Pairs each message checkbox with its text box, so each line records both the tick and the
    // text.
    const struct {
        const QCheckBox *marca;
        const QPlainTextEdit *texto;
    } mensagens[] = {
        {t.ChkMsgfrente, t.txtmensagem_Frente}, {t.ChkMsgverso, t.txtmensagem_Verso}, {t.chkMsgCedente, t.txtmensagem_Cedente}};
    for (const auto &m : mensagens)
        f << m.marca->objectName() + QStringLiteral("=%1 ").arg(m.marca->isChecked()) + m.texto->toPlainText();
    return f;
}

// One title as the user types it on the entry screen.
struct Digitado {
    // Typed as the seu número, and used as the failure label.
    const char *nome;
    bool desconto = false;
    bool impressoPeloBeneficiario = false;
    const char *bloqueto = nullptr; // the start of the item's text; nullptr: as the screen chose
    const char *carteira = nullptr;
    const char *documento = nullptr;
    int tipoVencimento = 0; // the kind's item: 0 Data, 1 À Vista, 2 Apresentação
    // Codes ticked in the picker, and then filled with the values from digitarInstrucao.
    QList<int> instrucoes;
    // Front message lines, separated by '|'; nullptr leaves that message untouched. The next two
    // fields work the same way.
    const char *frente = nullptr;
    const char *verso = nullptr;
    const char *cedente = nullptr;
};

class BaseDaTela : public TelaTituloTeste {
protected:
    // Chooses the first item whose text begins with the prefix; "8050" picks the first carteira
    // starting with it. With no match, a non-fatal failure is added and the combo is left as it
    // was.
    void escolherComeco(QComboBox *combo, const char *comeco)
    {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(QString::fromUtf8(comeco))) {
                escolher(combo, combo->itemText(i));
                return;
            }
        ADD_FAILURE() << comeco;
    }

    // The values of each instruction's fields, as the user types them.
    void digitarInstrucao(int nn)
    {
        // An ASSERT in this lambda returns only from the lambda. A missing control records a fatal
        // failure, and the caller's loop goes on to the next code.
        const auto d = [this](const char *nome, const char *texto) {
            QWidget *w = tela->instrucoes->controleInstrucao(QString::fromLatin1(nome));
            ASSERT_NE(w, nullptr) << nome;
            digitar(w, QString::fromLatin1(texto));
        };
        // Codes without a case, such as 17, get no typed values.
        switch (nn) {
        case 1:
            d("txtValor_instr01", "10,00");
            break;
        case 2:
            d("mskData_instr02", "10042024");
            d("txtValor_instr02", "5,00");
            break;
        case 3:
            d("MSKDATA_INSTR_03", "10042024");
            d("txtPerc_Instr03", "2,5");
            d("txtValor_instr03", "20,00");
            break;
        case 4:
            d("txtValor_instr04", "1,00");
            break;
        case 5:
            d("txtValor_instr05", "3,00");
            break;
        case 6:
            d("txtValor_instr06", "4,00");
            break;
        case 7:
            d("txtPerc_instr07", "1,5");
            d("txtValor_instr07", "6,00");
            break;
        case 8:
            d("txtValor_instr08", "0,50");
            break;
        case 9:
            d("mskData_instr09", "20042024");
            d("txtValor_instr09", "0,70");
            break;
        case 10:
            d("txtperc_instr10", "1,2");
            break;
        case 11:
            d("txtPrazo_instr11", "3");
            break;
        case 12:
            d("txtPrazo_instr12", "5");
            d("txtPerc_instr12", "2,1");
            break;
        case 13:
            d("txtPrazo_instr13", "6");
            d("txtPerc_instr13", "2,2");
            break;
        case 14:
            d("mskdata_instr14", "05042024");
            d("txtValor_instr_14", "7,00");
            break;
        case 15:
            d("txtPrazo_instr15", "30");
            break;
        case 16:
            d("txtPrazo_instr16", "10");
            break;
        case 18:
            d("txtperc_instr_18", "3,5");
            break;
        default:
            break;
        }
    }

    // Types the title, takes the screen's picture and saves it.
    QStringList digitarESalvar(const Digitado &c)
    {
        // Modality and printing party are clicked before any list choice because they rebuild the
        // bloqueto, carteira and document lists.
        if (c.desconto)
            clicar(tela->optDesconto);
        if (c.impressoPeloBeneficiario)
            clicar(tela->OptImprimeCliente);
        if (c.bloqueto)
            escolherComeco(tela->CmbBloqueto, c.bloqueto);
        if (c.carteira)
            escolherComeco(tela->cmbCarteira, c.carteira);
        if (c.documento)
            escolherComeco(tela->cmbDocumento, c.documento);
        // The issue date is typed and the field left with tab, so its leave handling runs before
        // the due date is set.
        digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
        tab();
        // A non-zero kind is set straight by index after the modality toggle. The date is left to
        // the screen; the tela_critica tests show À Vista computed from the issue date.
        if (c.tipoVencimento != 0) {
            // "Único" chosen again offers the three kinds.
            clicar(tela->OptCobParcelada);
            clicar(tela->OptCobUnica);
            tela->CmbVCTO->setCurrentIndex(c.tipoVencimento);
        } else {
            digitar(tela->mskVencimento, QStringLiteral("15042024"));
            tab();
        }
        // A CEP the bank's own agencies serve, which every carteira takes.
        completarObrigatorios(QString::fromLatin1(c.nome), QStringLiteral("90010000"));
        // The drawer is filled only when its inscription field is enabled.
        if (tela->sacador->inscricao->isEnabled()) {
            clicar(tela->sacador->cpf);
            digitar(tela->sacador->inscricao, QStringLiteral("52998224725"));
            tab();
            teclar(tela->sacador->nome, QStringLiteral("MARIA SOUZA"));
            digitar(tela->sacador->endereco, QStringLiteral("AV. BRASIL, 200"));
            digitar(tela->sacador->cep, QStringLiteral("01310000"));
            tab();
        }
        // Each code must come back ticked from the picker before its values are typed.
        escolherInstrucoes(c.instrucoes);
        for (int nn : c.instrucoes) {
            EXPECT_TRUE(tela->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
            digitarInstrucao(nn);
        }
        if (c.frente)
            escolherMensagem(tela->cmdSelMensagemFrente, QString::fromUtf8(c.frente).split(u'|'));
        if (c.verso)
            escolherMensagem(tela->CmdMsgVerso, QString::fromUtf8(c.verso).split(u'|'));
        if (c.cedente)
            escolherMensagem(tela->cmdmsgcedente, QString::fromUtf8(c.cedente).split(u'|'));
        // Nothing may have been shown before saving.
        EXPECT_EQ(textos(), QStringList()) << c.nome;
        // The picture is taken before the save, so it holds exactly what the user typed and saw.
        const QStringList f = foto(*tela);
        // Queues the OK answer for the success box. It is cleared afterwards so the next case
        // starts with no leftover answers.
        amb.roteiro().responder(plataforma::Resposta::Ok);
        clicar(tela->cmdSalvar);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")}) << c.nome;
        amb.roteiro().limpar();
        return f;
    }
};

TEST_F(BaseDaTela, TituloGuardadoApareceComoFoiDigitadoESemMensagem)
{
    // Together the titles take every instruction the picker offers (01 to
    // 07, 10 to 12, 15 to 17) with its values, both modalities, both
    // printing parties, every due-date kind, several bloquetos, carteiras and
    // documents, and the three messages.
    const Digitado casos[] = {
        {"T1", false, false, nullptr, nullptr, "DMS", 0, {16, 1, 12, 3}, "Linha 1|Linha 2", "Verso do boleto", nullptr},
        {"T2", false, true, "ENVELOPE", "8050", "NP", 0, {2, 10, 15}, "Frente", nullptr, "Recibo do beneficiario"},
        {"T3", false, false, nullptr, "8156", "DS", 0, {4, 11, 17}, nullptr, nullptr, nullptr},
        {"T4", false, false, nullptr, nullptr, "RC", 1, {5}, nullptr, nullptr, nullptr},
        {"T5", false, true, "CARN", "8050", "OU", 2, {6}, nullptr, "Verso", nullptr},
        {"T6", true, false, nullptr, "8257", "DM", 0, {7}, nullptr, nullptr, nullptr},
    };
    QList<QStringList> digitados;
    for (const Digitado &c : casos) {
        // Each case opens a new entry screen. Destroying all screens afterwards keeps one case's
        // state from reaching the next.
        ASSERT_TRUE(abrir());
        digitados << digitarESalvar(c);
        ASSERT_FALSE(HasFatalFailure()) << c.nome;
        registro->destruirTodas();
    }
    // Saved order equals case order, which the reading loop relies on: case i is read back as
    // Cod_Titulo i+1.
    ASSERT_EQ(coluna(QStringLiteral("SELECT Seu_Numero FROM TBTITULO ORDER BY Cod_Titulo")),
              (QStringList{"T1", "T2", "T3", "T4", "T5", "T6"}));

    for (qsizetype i = 0; i < digitados.size(); ++i) {
        TelaLida lida;
        // The reader screen is shown before loading, and frame y positions are part of the
        // compared picture.
        lida.resize(900, 900);
        lida.show();
        lida.carregar(i + 1);
        EXPECT_FALSE(lida.preenchendo());
        EXPECT_EQ(foto(lida), digitados.at(i)) << casos[i].nome;
        // Nothing was asked or shown while the screen was filled.
        EXPECT_EQ(textos(), QStringList()) << casos[i].nome;
    }
}

TEST_F(BaseDaTela, InstrucoesNuncaOferecidasPeloSeletorVoltamComSeusValores)
{
    // 08, 09, 13, 14 and 18 reach a title through the model file alone; a
    // stored title with them shows them in code order with their values.
    std::array<titles::InstrucaoTitulo, titles::QuantidadeInstrucoes> instrucoes;
    // Array indexes are zero-based, so slots 7, 8, 12, 13 and 17 hold codes 8, 9, 13, 14 and 18.
    instrucoes[7] = {true, QString(), std::nullopt, std::nullopt, titles::lerValor(u"0,50")};
    instrucoes[8] = {true, QStringLiteral("20/04/2024"), std::nullopt, std::nullopt, titles::lerValor(u"0,70")};
    // The fine percentage 2.2 comes back as "2,2" through the three-decimal trim. Code 18's 3.5
    // comes back as "3,50" through the two-decimal mask.
    instrucoes[12] = {true, QString(), 6, titles::lerPercentual(u"2,2"), std::nullopt};
    instrucoes[13] = {true, QStringLiteral("05/04/2024"), std::nullopt, std::nullopt, titles::lerValor(u"7,00")};
    instrucoes[17] = {true, QString(), std::nullopt, titles::lerPercentual(u"3,5"), std::nullopt};
    ASSERT_TRUE(abrir());
    completarObrigatorios(QStringLiteral("M1"));
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->cmdSalvar);
    ASSERT_EQ(contar(QStringLiteral("TBTITULO")), 1);
    // Instructions are written straight to title 1, the only title saved above, and bypass the
    // picker.
    ASSERT_TRUE(titles::gravarInstrucoesTitulo(gCnnBanco, 1, instrucoes, titles::DataInstrucao01::Zero));
    amb.roteiro().limpar();

    TelaLida lida;
    lida.show();
    lida.carregar(1);
    const struct {
        int nn;
        InstrucaoNaTela esperada;
    } casos[] = {
        {8, {true, QString(), QString(), QString(), QStringLiteral("0,50")}},
        {9, {true, QStringLiteral("20/04/2024"), QString(), QString(), QStringLiteral("0,70")}},
        {13, {true, QString(), QStringLiteral("6"), QStringLiteral("2,2"), QString()}},
        {14, {true, QStringLiteral("05/04/2024"), QString(), QString(), QStringLiteral("7,00")}},
        {18, {true, QString(), QString(), QStringLiteral("3,50"), QString()}},
    };
    // Starting at -1 lets the first frame sit anywhere. Each later frame must sit lower, which
    // enforces code order.
    int y = -1;
    for (const auto &c : casos) {
        const InstrucaoNaTela i = lida.instrucoes->instrucao(c.nn);
        EXPECT_TRUE(i.marcada) << c.nn;
        EXPECT_EQ(i.data, c.esperada.data) << c.nn;
        EXPECT_EQ(i.prazo, c.esperada.prazo) << c.nn;
        EXPECT_EQ(i.percentual, c.esperada.percentual) << c.nn;
        EXPECT_EQ(i.valor, c.esperada.valor) << c.nn;
        EXPECT_FALSE(lida.instrucoes->Fra_instrucao(c.nn)->isHidden()) << c.nn;
        EXPECT_GT(lida.instrucoes->Fra_instrucao(c.nn)->y(), y) << c.nn;
        y = lida.instrucoes->Fra_instrucao(c.nn)->y();
    }
    // Code 01 was never stored, so it stays unticked with its frame hidden.
    EXPECT_FALSE(lida.instrucoes->instrucao(1).marcada);
    EXPECT_TRUE(lida.instrucoes->Fra_instrucao(1)->isHidden());
    EXPECT_EQ(textos(), QStringList());
}

TEST_F(BaseDaTela, CadaTelaAbreOSeletorComASuaModalidade)
{
    // Protest offered to Cobrança alone: the two modalities' pickers differ.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'C' WHERE tipo_instrucao = 'Protesto'"));
    ASSERT_TRUE(abrir());
    // Switches the entry screen to Desconto; the global modality then reads "D".
    clicar(tela->optDesconto);
    ASSERT_EQ(gsTipoCobranca, QStringLiteral("D"));
    TelaLida cobranca;
    cobranca.show();
    cobranca.escolherModalidade(QStringLiteral("C"));

    // The temporary displayer catches the picker window, records which codes 1 to 18 it holds, and
    // returns 0 to close it. The click then returns with the list.
    const auto oferecidas = [&](QAbstractButton *botao) {
        QList<int> codigos;
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            if (s)
                for (int c = 1; c <= 18; ++c)
                    if (s->noInstrucao(c))
                        codigos << c;
            return 0;
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        return codigos;
    };
    const QList<int> doCobranca = oferecidas(cobranca.instrucoes->cmdInstrucoes);
    const QList<int> doDesconto = oferecidas(tela->instrucoes->cmdInstrucoes);
    // Cobrança's list has 16 and 17, and Desconto's does not.
    EXPECT_EQ(doCobranca, (QList<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15, 16, 17}));
    EXPECT_EQ(doDesconto, (QList<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15}));
    // Opened again after the other: still its own.
    EXPECT_EQ(oferecidas(cobranca.instrucoes->cmdInstrucoes), doCobranca);
    // The global modality is unchanged by the reader's picker, which used its own modality.
    EXPECT_EQ(gsTipoCobranca, QStringLiteral("D"));
}

// A member that words its groups and frame 04 its own way and chooses no
// lone list row, as the edit screen does.
class TelaEditada : public TelaTitulo {
public:
    // Builds only modality, printing, lists and instructions, with its own printing captions. The
    // lone-row flag is set off before any list is built.
    TelaEditada()
    {
        escolheLinhaUnica = false;
        auto *v = new QVBoxLayout(this);
        v->addWidget(montarModalidade());
        // Caption, the two option texts, and 1. The test shows that 1 leaves the second option,
        // Beneficiário ("C"), ticked.
        v->addWidget(montarImpressao(
            {QStringLiteral("Responsável pela Impressão"), QStringLiteral("Banco"), QStringLiteral("Beneficiário"), 1}));
        v->addWidget(montarListas());
        v->addWidget(montarInstrucoes());
    }

protected:
    // Takes the base parts for each frame and rewords only frame 04's first part. The test still
    // finds the frame's value field, so the rest of the parts stay as built.
    QList<titles::ParteInstrucao> partesQuadro(int nn) const override
    {
        QList<titles::ParteInstrucao> p = TelaTitulo::partesQuadro(nn);
        if (nn == 4)
            p[0].texto = "Desconto diário para pagamento antecipado de R$";
        return p;
    }
};

TEST_F(BaseDaTela, MembroMudaLegendasEscolhasQuadroELinhaUnica)
{
    TelaEditada editada;
    EXPECT_EQ(editada.Frame5->title(), QStringLiteral("Responsável pela Impressão"));
    EXPECT_EQ(editada.OptImprimeCliente->text(), QStringLiteral("Beneficiário"));
    EXPECT_TRUE(editada.OptImprimeCliente->isChecked());
    EXPECT_EQ(editada.impressaoEscolhida(), QStringLiteral("C"));
    EXPECT_EQ(editada.Frame4->title(), QStringLiteral("Modalidade de Cobrança"));
    EXPECT_TRUE(editada.OptCobranca->isChecked());
    auto *rotulo = editada.instrucoes->Fra_instrucao(4)->findChild<QLabel *>(QStringLiteral("lblMsg041"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), QStringLiteral("Desconto diário para pagamento antecipado de R$"));
    ASSERT_NE(editada.instrucoes->controleInstrucao(QStringLiteral("txtValor_instr04")), nullptr);

    // Desconto printed by the bank has one bloqueto: the entry screen's list
    // chooses it, this member's leaves it for the stored title's code.
    editada.BprMontaBloquetos(QStringLiteral("D"), QStringLiteral("B"));
    // The single bloqueto stays unchosen here, unlike on the entry screen below, where index 0 is
    // chosen.
    ASSERT_EQ(editada.CmbBloqueto->count(), 1);
    EXPECT_EQ(editada.CmbBloqueto->currentIndex(), -1);
    EXPECT_EQ(editada.bloquetoEscolhido(), nullptr);
    EXPECT_TRUE(editada.escolherBloquetoPorCodigo(1));
    ASSERT_NE(editada.bloquetoEscolhido(), nullptr);
    EXPECT_EQ(editada.bloquetoEscolhido()->codBloqueto, 1);
    // An unknown code returns false and keeps the current choice.
    EXPECT_FALSE(editada.escolherBloquetoPorCodigo(5));
    EXPECT_EQ(editada.bloquetoEscolhido()->codBloqueto, 1);

    ASSERT_TRUE(abrir());
    clicar(tela->optDesconto);
    EXPECT_EQ(tela->CmbBloqueto->currentIndex(), 0);
    EXPECT_EQ(textos(), QStringList());
}

} // namespace
} // namespace fx::teste::titulos
