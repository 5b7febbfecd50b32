// The title model file on the title entry screen: the caption of the model
// button by whether the file exists, the question at opening, a file written
// by hand filling the screen (keys in any case, line breaks as "¨¨¨"), a
// row number that is not a number, and the model applied again after a save.

#include "tests/titles/entry/tela_apoio.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/modelo.h"
#include "shell/twips.h"
#include "tests/support/textosmensagem.h"
#include "tests/support/vigia.h"

#include <chrono>
#include <sys/stat.h>

namespace fx::teste::titulos {
namespace {

using plataforma::Icone;
using plataforma::Resposta;
using titles::FrmTitulos_inclusao;

class ModeloTela : public TelaTituloTeste { };

TEST_F(ModeloTela, SemArquivoOBotaoCriaOModeloENadaEhPerguntado)
{
    ASSERT_TRUE(abrir());
    EXPECT_EQ(tela->cmdDadosPadrao->text(), QStringLiteral("Criar Dados do Modelo"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_FALSE(tela->CHV_USAR_DADOS_PADRAO);
}

TEST_F(ModeloTela, ComArquivoERespostaNaoATelaFicaComoAbre)
{
    escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("dataemissao=10/03/2024")});
    amb.roteiro().responder(Resposta::Nao);
    ASSERT_TRUE(abrir());
    EXPECT_EQ(tela->cmdDadosPadrao->text(), QStringLiteral("Atualizar Dados do Modelo"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja utilizar os dados do modelo para efetuar a inclusão ?")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Pergunta);
    EXPECT_FALSE(tela->CHV_USAR_DADOS_PADRAO);
    EXPECT_TRUE(tela->mskdataEmissao->ClipText().isEmpty());
    EXPECT_TRUE(tela->OptCobranca->isChecked());
}

// Written by hand: the section and the keys in other letter cases, values
// with blanks around, the front and beneficiary messages with "¨¨¨" for
// their line breaks, an instruction the carteira locks and one of the other
// modality.
const QStringList ModeloAMao{
    QStringLiteral("[dadosPadrao]"),
    QStringLiteral("DATAEMISSAO=10/03/2024"),
    QStringLiteral("ValorTitulo=1500,5"),
    QStringLiteral("TIPOVENCIMENTO=DATA"),
    QStringLiteral("DataVencimento=10/04/2024"),
    QStringLiteral("ACEITE=n"),
    QStringLiteral("TIPO_COBRANCA= c "),
    QStringLiteral("Tipo_Impressao=B"),
    QStringLiteral("Instrucoes=S"),
    QStringLiteral("MSGFRENTE=Linha A¨¨¨Linha B"),
    QStringLiteral("msgverso="),
    QStringLiteral("MsgCedente=Um¨¨¨Dois"),
    QStringLiteral("INSTRUCAO1_VALOR=12,34"),
    QStringLiteral("instrucao8_valor=1,00"),
    QStringLiteral("Instrucao12_Prazo=5"),
    QStringLiteral("instrucao12_PERCENTUAL=2"),
    QStringLiteral("instrucao16_prazo=10"),
    QStringLiteral("instrucao18_percentual=1"),
    QStringLiteral("BLOQUETO=1"),
    QStringLiteral("carteira=2"),
    QStringLiteral("DOCUMENTO=2"),
};

TEST_F(ModeloTela, ArquivoEscritoAMaoPreencheATela)
{
    escreverModelo(ModeloAMao);
    amb.roteiro().responder(Resposta::Sim);
    ASSERT_TRUE(abrir());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja utilizar os dados do modelo para efetuar a inclusão ?")});
    EXPECT_TRUE(tela->CHV_USAR_DADOS_PADRAO);
    EXPECT_EQ(tela->cmdDadosPadrao->text(), QStringLiteral("Atualizar Dados do Modelo"));

    EXPECT_TRUE(tela->OptCobranca->isChecked());
    EXPECT_TRUE(tela->optImprimeBanco->isChecked());
    EXPECT_EQ(tela->CmbBloqueto->currentText(), QStringLiteral("EMITIDO PELO BANCO (00)"));
    EXPECT_EQ(tela->cmbCarteira->currentText(), QStringLiteral("8057.23 - COBRANÇA REGIONAL"));
    EXPECT_EQ(tela->cmbDocumento->currentText(), QStringLiteral("NP - NOTA PROMISSÓRIA"));
    EXPECT_EQ(tela->mskdataEmissao->Text(), QStringLiteral("10/03/2024"));
    // The value as stored, unformatted.
    EXPECT_EQ(tela->txtValorTitulo->text(), QStringLiteral("1500,5"));
    EXPECT_EQ(tela->CmbVCTO->currentText(), QStringLiteral("Data"));
    EXPECT_EQ(tela->mskVencimento->Text(), QStringLiteral("10/04/2024"));
    EXPECT_EQ(tela->cmbAceite->currentText(), QStringLiteral("N"));

    EXPECT_TRUE(tela->ChkMsgfrente->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(tela->txtmensagem_Frente), QStringLiteral("Linha A\r\nLinha B"));
    EXPECT_TRUE(tela->chkMsgCedente->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(tela->txtmensagem_Cedente), QStringLiteral("Um\r\nDois"));
    EXPECT_FALSE(tela->ChkMsgverso->isChecked());

    // Cobrança restores 01, 12 and 16, stacked in code order; 08 stays off
    // under a carteira without interest, and 18 belongs to Desconto.
    const struct {
        int nn;
        const char *legenda;
    } marcadas[] = {{1, "Abatimento"}, {12, "Multa"}, {16, "Protesto"}};
    int k = 0;
    for (const auto &m : marcadas) {
        SCOPED_TRACE(m.nn);
        EXPECT_TRUE(tela->instrucoes->chkInstrucao(m.nn)->isChecked());
        EXPECT_TRUE(tela->instrucoes->Fra_instrucao(m.nn)->isVisibleTo(tela));
        EXPECT_EQ(tela->instrucoes->Fra_instrucao(m.nn)->y(), twips::paraPixels(120 + 360 * k));
        EXPECT_EQ(tela->instrucoes->chkInstrucao(m.nn)->text(), QString::fromUtf8(m.legenda));
        ++k;
    }
    EXPECT_FALSE(tela->instrucoes->chkInstrucao(8)->isChecked());
    EXPECT_FALSE(tela->instrucoes->chkInstrucao(8)->isEnabled());
    EXPECT_FALSE(tela->instrucoes->chkInstrucao(18)->isChecked());
    EXPECT_FALSE(tela->instrucoes->picespacoInstrucao->isVisibleTo(tela));
    EXPECT_EQ(tela->instrucoes->txtValor_instr01->text(), QStringLiteral("12,34"));
    EXPECT_TRUE(tela->instrucoes->txtValor_instr01->isEnabled());
    EXPECT_EQ(tela->instrucoes->txtPrazo_instr12->text(), QStringLiteral("5"));
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("2"));
    EXPECT_EQ(tela->instrucoes->txtPrazo_instr16->text(), QStringLiteral("10"));

    // Saved as it stands (with what a title needs besides, the payer within
    // the CEPs of the carteira); the model comes back for the next title,
    // the focus past the issue date it filled.
    completarObrigatorios(QStringLiteral("MODELO"), QStringLiteral("90010000"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT Cod_Carteira || '|' || Num_Documento || '|' || Valor_Titulo || '|' ||"
                                    " Ind_Aceite || '|' || Ind_Msg_frente || Ind_Msg_Cedente || Ind_Msg_verso FROM TBTITULO")),
              QStringList{QStringLiteral("2|2|1500.5|N|SSN")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT cod_texto_instrucao FROM TBTITULO_INSTRUCAO ORDER BY 1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("16")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT Local_Impressao || ':' || Descr_mensagem FROM TBTITULO_MENSAGEM ORDER BY 1")),
              (QStringList{QStringLiteral("C:Um\r\nDois"), QStringLiteral("F:Linha A\r\nLinha B")}));

    EXPECT_EQ(tela->mskdataEmissao->Text(), QStringLiteral("10/03/2024"));
    EXPECT_TRUE(tela->instrucoes->chkInstrucao(12)->isChecked());
    EXPECT_TRUE(tela->ChkMsgfrente->isChecked());
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000043"));
    EXPECT_EQ(QApplication::focusWidget(), tela->txtseuNumero);
}

TEST_F(ModeloTela, NumeroDeLinhaQueNaoEhNumeroAvisaEParaOPreenchimento)
{
    for (const char *chave : {"Bloqueto", "Carteira", "documento"}) {
        SCOPED_TRACE(chave);
        registro->destruirTodas();
        amb.roteiro().limpar();
        // The hand-written model with this key's row number spoilt.
        const QString prefixo = QString::fromLatin1(chave) + u'=';
        QStringList modelo;
        for (const QString &l : ModeloAMao)
            modelo << (l.startsWith(prefixo, Qt::CaseInsensitive) ? prefixo + QStringLiteral("x1") : l);
        escreverModelo(modelo);
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        ASSERT_TRUE(abrir());

        const QStringList mostrados = textos();
        ASSERT_EQ(mostrados.size(), 2);
        EXPECT_TRUE(mostrados[1].endsWith(QStringLiteral("\rVerifique os parâmetros do arquivo modelo.fxt")))
            << mostrados[1].toStdString();
        EXPECT_TRUE(mostrados[1].contains(QStringLiteral("x1")));
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        // What came before stands, nothing after it was set; the screen
        // still counts on the model for the next titles.
        EXPECT_TRUE(tela->OptCobranca->isChecked());
        EXPECT_TRUE(tela->mskdataEmissao->ClipText().isEmpty());
        EXPECT_FALSE(tela->ChkMsgfrente->isChecked());
        EXPECT_FALSE(tela->instrucoes->chkInstrucao(1)->isChecked());
        EXPECT_TRUE(tela->CHV_USAR_DADOS_PADRAO);
    }
}

TEST_F(ModeloTela, SemModalidadeCarregaDescontoSemImpressaoPeloBeneficiario)
{
    // No "Tipo_Cobranca": Desconto, which disables Beneficiário; the stored
    // "C" printing party is skipped, and only Desconto's instructions come
    // back.
    escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("tipo_impressao=C"),
                    QStringLiteral("instrucao18_percentual=1,5"), QStringLiteral("instrucao12_prazo=5"),
                    QStringLiteral("Bloqueto=1")});
    amb.roteiro().responder(Resposta::Sim);
    ASSERT_TRUE(abrir());
    EXPECT_TRUE(tela->optDesconto->isChecked());
    EXPECT_TRUE(tela->optImprimeBanco->isChecked());
    EXPECT_FALSE(tela->OptImprimeCliente->isEnabled());
    EXPECT_FALSE(tela->OptCobParcelada->isEnabled());
    EXPECT_EQ(tela->CmbBloqueto->currentText(), QStringLiteral("EMITIDO PELO BANCO (00)"));
    EXPECT_TRUE(tela->instrucoes->chkInstrucao(18)->isChecked());
    EXPECT_EQ(tela->instrucoes->txtperc_instr_18->text(), QStringLiteral("1,5"));
    EXPECT_EQ(tela->instrucoes->chkInstrucao(18)->text(), QStringLiteral("Taxa Desconto"));
    EXPECT_FALSE(tela->instrucoes->chkInstrucao(12)->isChecked());
    // The caption stays the Cobrança one.
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Inclusão de Títulos - COBRANÇA"));
}

// What can stand where the model should be and cannot be read: a FIFO
// (which the opening must not wait on), a link to /dev/zero and a model past
// the bound of the program's files. The screen opens at once without the
// model, asking nothing, and warns that the model could not be read, naming
// the file and why; the title is then entered and saved as without a model.
TEST_F(ModeloTela, ModeloQueNaoSeLeAbreATelaSemEleEAvisa)
{
    const struct {
        const char *caso;
        std::function<void()> criar;
        QString causa;
    } casos[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(arquivoModelo()).constData(), 0660), 0); },
         QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.")},
        {"atalho para /dev/zero", [] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), arquivoModelo())); },
         QStringLiteral("O caminho passa por um atalho (link simbólico) não aceito.")},
        {"além do limite",
         [this] {
             escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("dataemissao=10/03/2024"),
                             QStringLiteral("msgverso=") + QString(int(ArquivoTexto::LimiteArquivoPrograma), u'x')});
         },
         QStringLiteral("O arquivo é grande demais")},
    };
    int seu = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        registro->destruirTodas();
        amb.roteiro().limpar();
        QFile::remove(arquivoModelo());
        c.criar();
        amb.roteiro().responder(Resposta::Ok);
        {
            Vigia vigia(std::string("abertura com modelo.fxt como ") + c.caso, std::chrono::seconds(10));
            ASSERT_TRUE(abrir());
        }
        ASSERT_EQ(textos().size(), 1) << textos().join(u'|').toStdString();
        const QString aviso = textos().first();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("Não foi possível abrir o arquivo %1.\n\n").arg(arquivoModelo())))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(c.causa)) << aviso.toStdString();
        EXPECT_TRUE(aviso.endsWith(QStringLiteral("Não foi possível ler o modelo de títulos: a inclusão segue sem os dados "
                                                  "do modelo.")))
            << aviso.toStdString();
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Exclamacao);
        EXPECT_EQ(tela->cmdDadosPadrao->text(), QStringLiteral("Criar Dados do Modelo"));
        EXPECT_FALSE(tela->CHV_USAR_DADOS_PADRAO);
        EXPECT_TRUE(tela->mskdataEmissao->ClipText().isEmpty());

        amb.roteiro().limpar();
        completarObrigatorios(QStringLiteral("SEM-%1").arg(++seu));
        amb.roteiro().responder(Resposta::Ok);
        clicar(tela->cmdSalvar);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
        EXPECT_EQ(
            coluna(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE Seu_Numero = ?"), {QStringLiteral("SEM-%1").arg(seu)}),
            QStringList{QStringLiteral("1")});
    }
}

// The model read at the opening and used for each title, then a FIFO in its
// place: the next title is prepared without it, and the user is told why.
TEST_F(ModeloTela, ModeloQueDeixaDeSeLerEntreTitulosAvisa)
{
    escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("Tipo_Cobranca=C"), QStringLiteral("Tipo_impressao=B"),
                    QStringLiteral("dataemissao=10/03/2024"), QStringLiteral("Bloqueto=1"), QStringLiteral("Carteira=1"),
                    QStringLiteral("documento=1")});
    amb.roteiro().responder(Resposta::Sim);
    ASSERT_TRUE(abrir());
    ASSERT_TRUE(tela->CHV_USAR_DADOS_PADRAO);
    EXPECT_EQ(tela->mskdataEmissao->Text(), QStringLiteral("10/03/2024"));

    ASSERT_TRUE(QFile::remove(arquivoModelo()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(arquivoModelo()).constData(), 0660), 0);
    completarObrigatorios(QStringLiteral("ANTES"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    {
        Vigia vigia("próximo título com modelo.fxt como FIFO", std::chrono::seconds(10));
        clicar(tela->cmdSalvar);
    }
    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    EXPECT_EQ(textos().first(), QStringLiteral("Título cadastrado com sucesso."));
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("Não foi possível abrir o arquivo %1.\n\n").arg(arquivoModelo())))
        << textos().last().toStdString();
    EXPECT_TRUE(textos().last().contains(QStringLiteral("Não foi possível ler o modelo de títulos")));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Exclamacao);
    EXPECT_TRUE(tela->mskdataEmissao->ClipText().isEmpty());
}

} // namespace
} // namespace fx::teste::titulos

namespace fx::teste::titulos {
namespace {

TEST_F(ModeloTela, MensagensQueOBloquetoOuODocumentoNaoAdmitemNaoVoltam)
{
    const struct {
        const char *nome;
        const char *bloqueto;
        const char *documento;
        bool frente, verso, cedente;
    } casos[] = {
        // A bloqueto without messages: none comes back, whatever is stored.
        {"bloqueto sem mensagens", "2", "1", false, false, false},
        // The document list's fifth row: the front and the beneficiary's
        // message are left out, the back one comes back.
        {"quinto documento", "1", "5", false, true, false},
        {"documento comum", "1", "1", true, true, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        registro->destruirTodas();
        amb.roteiro().limpar();
        escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("Tipo_Cobranca=C"), QStringLiteral("Tipo_impressao=B"),
                        QStringLiteral("msgfrente=Frente"), QStringLiteral("msgverso=Verso"),
                        QStringLiteral("msgcedente=Cedente"), QStringLiteral("Bloqueto=") + QString::fromLatin1(caso.bloqueto),
                        QStringLiteral("Carteira=1"), QStringLiteral("documento=") + QString::fromLatin1(caso.documento)});
        amb.roteiro().responder(Resposta::Sim);
        ASSERT_TRUE(abrir());
        EXPECT_EQ(tela->ChkMsgfrente->isChecked(), caso.frente);
        EXPECT_EQ(tela->ChkMsgverso->isChecked(), caso.verso);
        EXPECT_EQ(tela->chkMsgCedente->isChecked(), caso.cedente);
        EXPECT_EQ(messages::textoDaCaixa(tela->txtmensagem_Verso).isEmpty(), !caso.verso);

        completarObrigatorios(QString::fromUtf8(caso.nome).left(10).toUpper());
        amb.roteiro().responder(Resposta::Ok);
        clicar(tela->cmdSalvar);
        EXPECT_EQ(coluna(QStringLiteral("SELECT Ind_Msg_frente || Ind_Msg_verso || Ind_Msg_Cedente FROM TBTITULO"
                                        " ORDER BY Cod_Titulo DESC LIMIT 1")),
                  QStringList{QString::fromLatin1(caso.frente ? "S" : "N") + QString::fromLatin1(caso.verso ? "S" : "N")
                              + QString::fromLatin1(caso.cedente ? "S" : "N")});
    }
}

// The longest messages the pickers give (15 lines of 80 characters on the
// front, 22 on the back) fill the screen whole, every line.
TEST_F(ModeloTela, MensagensLongasDoModeloVoltamInteiras)
{
    const QString frente = mensagemLonga(15);
    const QString verso = mensagemLonga(22);
    escreverModelo({QStringLiteral("[DADOSPADRAO]"), QStringLiteral("Tipo_Cobranca=C"), QStringLiteral("Tipo_impressao=B"),
                    QStringLiteral("msgfrente=") + codificarQuebrasModelo(frente),
                    QStringLiteral("msgverso=") + codificarQuebrasModelo(verso), QStringLiteral("Bloqueto=1"),
                    QStringLiteral("Carteira=1"), QStringLiteral("documento=1")});
    amb.roteiro().responder(Resposta::Sim);
    ASSERT_TRUE(abrir());
    EXPECT_TRUE(tela->ChkMsgfrente->isChecked());
    EXPECT_TRUE(tela->ChkMsgverso->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(tela->txtmensagem_Frente), frente);
    EXPECT_EQ(messages::textoDaCaixa(tela->txtmensagem_Verso), verso);
}

} // namespace
} // namespace fx::teste::titulos
