// The defaults editor driven as the user does: what "Aplicar" leaves in
// modelo.fxt (byte for byte), its refusals at the limits, the clearing, a
// write that fails, and the model road of the opening.

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/modelo.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/combodigitacao.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/janelas.h"
#include "tests/support/limitesarquivo.h"
#include "tests/support/textosmensagem.h"
#include "tests/support/vigia.h"
#include "titles/base/modelotitulo.h"
#include "titles/defaults/frmdadospadrao.h"
#include "titles/defaults/telas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace fx::teste {
namespace {

using plataforma::Resposta;
using titles::FrmDadosPadrao;

// The 61 lines of a model with only the title value under "Cobrança".
QStringList linhasSoValor(const QString &tipoCobranca)
{
    // The twelve fixed lines come first: the section header, the title value in its written form
    // "1.234,56", the Cobrança letter passed in, printing by the bank ("B") and "instrucoes=N".
    // Every other key is present but left empty, because the file is compared byte for byte and an
    // absent key would not match.
    QStringList l{QStringLiteral("[DADOSPADRAO]"),
                  QStringLiteral("dataemissao="),
                  QStringLiteral("valortitulo=1.234,56"),
                  QStringLiteral("tipovencimento="),
                  QStringLiteral("datavencimento="),
                  QStringLiteral("Aceite="),
                  QStringLiteral("Tipo_Cobranca=") + tipoCobranca,
                  QStringLiteral("Tipo_impressao=B"),
                  QStringLiteral("instrucoes=N"),
                  QStringLiteral("msgfrente="),
                  QStringLiteral("msgverso="),
                  QStringLiteral("msgcedente=")};
    // Thirteen instruction numbers follow. Each writes four keys except 17, which writes only its
    // date, so 12 × 4 + 1 = 49 lines. With the 12 header lines the list has 61, the count checked
    // in SoOValorGravaAsLinhasDoModeloByteAByte.
    for (int n : {1, 2, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18}) {
        if (n == 17) {
            l << QStringLiteral("instrucao17_data=");
            continue;
        }
        // The suffix order data, prazo, percentual, valor is the order the comparison expects, so
        // reordering this list breaks every byte-for-byte check built on it.
        for (const char *fim : {"data", "prazo", "percentual", "valor"})
            l << QStringLiteral("instrucao%1_%2=").arg(n).arg(QLatin1String(fim));
    }
    return l;
}

// Each line is converted to Latin-1 and followed by CRLF, the last line included, so the result
// can be compared with the whole file or, with endsWith, with its tail.
QByteArray bytesDe(const QStringList &linhas)
{
    QByteArray b;
    for (const QString &l : linhas)
        b += l.toLatin1() + "\r\n";
    return b;
}

// Fixture for the defaults editor: a fresh Ambiente and a screen registry per test, with the real
// datecheck library installed.
class EditorDadosPadrao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only this fixture installs datecheck; EditorSemBibliotecaDeDatas below leaves it out to
        // see a due date refused.
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
        registro = std::make_unique<RegistroTelas>();
        titles::padrao::registrarTelas(*registro);
    }
    void TearDown() override
    {
        // Every answer queued on the script must have been consumed by a message box. A leftover
        // answer means an expected box never appeared, so each test queues answers only for boxes
        // it expects.
        EXPECT_TRUE(amb.roteiro().pendentes().isEmpty())
            << "respostas não usadas: " << amb.roteiro().pendentes().join(QStringLiteral("; ")).toStdString();
        // The screens are destroyed while the registry still exists; only then is the registry
        // released.
        registro->destruirTodas();
        registro.reset();
    }

    FrmDadosPadrao *abrir()
    {
        // On failure the null pointer is still returned after the expectation records it, so each
        // caller asserts before using the form.
        auto *e = registro->obterNova<FrmDadosPadrao>(FrmDadosPadrao::Nome);
        EXPECT_NE(e, nullptr);
        if (e) {
            EXPECT_TRUE(ativar(*e));
        }
        return e;
    }
    static void digitar(QWidget *campo, const QString &texto)
    {
        // The field gets focus first so the key clicks reach it. The ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(focar(campo));
        QTest::keyClicks(campo, texto);
    }
    // A click on the box itself (the left of a wide check box is its mark).
    static void clicar(QAbstractButton *b)
    {
        // A click on a disabled button does nothing and no error is raised. Asserting enabled
        // first makes such a click fail by the button's name instead of passing silently.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static QByteArray arquivo()
    {
        QFile f(arquivoModelo());
        // A missing or unreadable model reads as an empty array, so a comparison with expected
        // bytes also fails when the file is absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Ambiente amb;
    std::unique_ptr<RegistroTelas> registro;
};

TEST_F(EditorDadosPadrao, SoOValorGravaAsLinhasDoModeloByteAByte)
{
    struct Caso {
        bool desconto;
        QStringList fim;
    };
    // Two runs: plain Cobrança, and Desconto, which appends the three list keys with empty values
    // at the end of the file.
    for (const Caso &c : {Caso{false, {}},
                          Caso{true, {QStringLiteral("Bloqueto="), QStringLiteral("Carteira="), QStringLiteral("documento=")}}}) {
        SCOPED_TRACE(c.desconto);
        // The model is removed so the editor opens with no model, the state the first two
        // expectations describe.
        QFile::remove(arquivoModelo());
        FrmDadosPadrao *e = abrir();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->OptCobranca->isChecked()) << "sem modelo: Cobrança e Banco";
        EXPECT_TRUE(e->optImprimeBanco->isChecked());
        if (c.desconto) {
            // Choosing Desconto ticks the bloqueto, carteira and document lists; each is unticked
            // so that only the value remains chosen.
            clicar(e->optDesconto);
            // Its lists come ticked (the one bloqueto chosen); this model
            // keeps none of them.
            for (QCheckBox *lista : {e->chkBloqueto, e->chkCarteira, e->chkDocumento}) {
                ASSERT_TRUE(lista->isChecked());
                clicar(lista);
            }
        }
        clicar(e->ChkValorTitulo);
        ASSERT_TRUE(e->txtValorTitulo->isEnabled());
        // Typed as "1234,56", the value is expected in the file as "1.234,56", the form the editor
        // formats it to.
        digitar(e->txtValorTitulo, QStringLiteral("1234,56"));
        // The Ok answer is queued before the click, since the success box is answered from the
        // script while the click runs.
        amb.roteiro().responder(Resposta::Ok);
        clicar(e->OKButton);
        EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
        amb.roteiro().limpar();
        EXPECT_TRUE(titles::gbModeloSalvo);
        const QStringList esperadas = linhasSoValor(c.desconto ? QStringLiteral("D") : QStringLiteral("C")) + c.fim;
        // Guards the expectation itself: 61 lines for Cobrança, 61 + 3 = 64 for Desconto.
        EXPECT_EQ(esperadas.size(), c.desconto ? 64 : 61);
        EXPECT_EQ(arquivo(), bytesDe(esperadas));
        // A successful "Aplicar" unloads the editor.
        EXPECT_FALSE(registro->carregada(FrmDadosPadrao::Nome)) << "a tela fecha";
    }
}

TEST_F(EditorDadosPadrao, MensagensDeDuasLinhasVaoComTresTremasEVoltam)
{
    titles::ModeloParaGravar m;
    m.tipoCobranca = QStringLiteral("C");
    m.tipoImpressao = QStringLiteral("B");
    m.mensagemFrente = QStringLiteral("Linha A\r\nLinha B");
    m.mensagemCedente = QStringLiteral("Cedente 1\r\nCedente 2");
    // gravarModelo writes the model directly, without the editor, so the round trip below starts
    // from known bytes.
    titles::gravarModelo(m);
    const QByteArray b = arquivo();
    // Inside a value, the CRLF is stored as three 0xA8 bytes, so the message stays on its key's
    // line; only the final CRLF ends the key.
    EXPECT_TRUE(b.contains("msgfrente=Linha A\xA8\xA8\xA8Linha B\r\n"));
    // The literal is split because "Cedente" starts with C, a hex digit, and would otherwise be
    // read as part of the \xA8 escape.
    EXPECT_TRUE(b.contains("msgcedente=Cedente 1\xA8\xA8\xA8"
                           "Cedente 2\r\n"));
    // Reading the model turns the three 0xA8 bytes back into CRLF.
    const titles::DadosPadrao p = titles::lerDadosPadrao();
    EXPECT_EQ(p.mensagemFrente, QStringLiteral("Linha A\r\nLinha B"));
    EXPECT_EQ(p.mensagemCedente, QStringLiteral("Cedente 1\r\nCedente 2"));

    // The editor opens with them and writes them back the same.
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->ChkMsgfrente->isChecked());
    EXPECT_TRUE(e->chkMsgCedente->isChecked());
    amb.roteiro().responder(Resposta::Ok);
    // "Aplicar" with nothing changed must write back exactly the bytes gravarModelo produced.
    clicar(e->OKButton);
    amb.roteiro().limpar();
    EXPECT_EQ(arquivo(), b);
}

// The longest messages the pickers give (15 lines of 80 characters on the
// front, 22 on the back) open whole in the editor and are written back
// whole.
TEST_F(EditorDadosPadrao, MensagensLongasAbremInteirasEVoltamInteiras)
{
    titles::ModeloParaGravar m;
    m.tipoCobranca = QStringLiteral("C");
    m.tipoImpressao = QStringLiteral("B");
    // 15 and 22 lines are the longest front and back messages the pickers give.
    m.mensagemFrente = mensagemLonga(15);
    m.mensagemVerso = mensagemLonga(22);
    titles::gravarModelo(m);
    const QByteArray b = arquivo();

    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->ChkMsgfrente->isChecked());
    EXPECT_TRUE(e->ChkMsgverso->isChecked());
    // The whole message reaches the editor's boxes, not a truncated first part.
    EXPECT_EQ(messages::textoDaCaixa(e->txtmensagem_Frente), m.mensagemFrente);
    EXPECT_EQ(messages::textoDaCaixa(e->txtmensagem_Verso), m.mensagemVerso);
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    amb.roteiro().limpar();
    EXPECT_EQ(arquivo(), b);
}

// "Aplicar" on a disk that refuses the write (a file-size limit stands for a
// full one): the cause in Portuguese, never the success; the model as it
// was, no temporary file beside it, the editor still open; once the disk
// takes it, the same "Aplicar" writes.
TEST_F(EditorDadosPadrao, AplicarNumDiscoQueRecusaMostraACausaEGuardaOModeloAntigo)
{
    titles::ModeloParaGravar m;
    m.tipoCobranca = QStringLiteral("C");
    m.tipoImpressao = QStringLiteral("B");
    m.mensagemVerso = mensagemLonga(22);
    titles::gravarModelo(m);
    const QByteArray antes = arquivo();
    // Hidden files are listed too, so a temporary file left beside the model after the failed
    // write shows up as a difference.
    const QStringList pasta = QDir(amb.pastaDados()).entryList(QDir::Files | QDir::Hidden);

    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->ChkValorTitulo);
    digitar(e->txtValorTitulo, QStringLiteral("1234,56"));
    amb.roteiro().responder(Resposta::Ok);
    {
        // The size limit holds only inside this block. A 22-line back message of 80 characters is
        // over 1024 bytes, so this write fails; the second "Aplicar" below runs without the limit.
        const LimiteDeTamanho limite(1024);
        clicar(e->OKButton);
    }
    // Exactly one box: the error, with no success box after it.
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    const QString texto = amb.roteiro().ultima().texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro ao gravar o arquivo modelo.fxt."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("maior do que o limite"))) << texto.toStdString();
    amb.roteiro().limpar();
    // The old model stays intact and no new file was left in the folder.
    EXPECT_EQ(arquivo(), antes);
    EXPECT_EQ(QDir(amb.pastaDados()).entryList(QDir::Files | QDir::Hidden), pasta);
    EXPECT_FALSE(titles::gbModeloSalvo);
    ASSERT_TRUE(registro->carregada(FrmDadosPadrao::Nome));

    amb.roteiro().responder(Resposta::Ok);
    // The same open editor, unchanged, now writes the model.
    clicar(e->OKButton);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
    amb.roteiro().limpar();
    EXPECT_TRUE(titles::gbModeloSalvo);
    EXPECT_TRUE(arquivo().contains("valortitulo=1.234,56\r\n"));
    // The back message read from the old model is written again with the new value.
    EXPECT_EQ(titles::lerDadosPadrao().mensagemVerso, m.mensagemVerso);
}

// A folder where the model should be: neither the write nor the clearing
// goes through, and each says why in Portuguese, never in the system's
// English words.
TEST_F(EditorDadosPadrao, ModeloQueEhUmaPastaDizACausaEmPortugues)
{
    // mkpath creates a directory at the model's path, so both the write and the deletion fail on
    // it.
    ASSERT_TRUE(QDir().mkpath(arquivoModelo()));
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);

    clicar(e->ChkValorTitulo);
    digitar(e->txtValorTitulo, QStringLiteral("10,00"));
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    // Unticking the only chosen box leaves nothing chosen, so the next "Aplicar" asks to clear the
    // model instead of writing it.
    clicar(e->ChkValorTitulo);
    amb.roteiro().responder(Resposta::Sim);
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);

    const QStringList t = amb.roteiro().textos();
    amb.roteiro().limpar();
    // Three texts: the write error, the clearing question answered Sim, and the deletion error.
    ASSERT_EQ(t.size(), 3) << t.join(u'|').toStdString();
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("Erro ao gravar o arquivo modelo.fxt."))) << t[0].toStdString();
    EXPECT_EQ(t[1], QStringLiteral("Os Dados Padrão serão limpos, confirma ?"));
    EXPECT_TRUE(t[2].startsWith(QStringLiteral("Não foi possível apagar o arquivo modelo.fxt."))) << t[2].toStdString();
    for (const int i : {0, 2}) {
        EXPECT_TRUE(t[i].contains(QStringLiteral("é uma pasta"))) << t[i].toStdString();
        // The system's own message for EISDIR, in the local encoding, must not appear; only the
        // Portuguese cause is shown.
        EXPECT_FALSE(t[i].contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << t[i].toStdString();
    }
    EXPECT_TRUE(QFileInfo(arquivoModelo()).isDir());
    EXPECT_FALSE(titles::gbModeloSalvo);
    EXPECT_TRUE(registro->carregada(FrmDadosPadrao::Nome));
}

// What a member of the data folder's group can put where the model should
// be: a FIFO (which the opening once waited on for ever) and a link to a
// private model of the user's elsewhere. The editor opens at once, telling
// why the model was not read; "Aplicar" is refused, naming the file, and
// neither the FIFO nor the link, nor the file it leads to, changes.
TEST_F(EditorDadosPadrao, ModeloQueNaoEhArquivoComumAbreAvisandoENaoEGravado)
{
    // The user's private file sits outside the data folder; the link case points the model's path
    // at it.
    const QString doUsuario = amb.raiz() + QStringLiteral("/modelo-do-usuario.fxt");
    const QByteArray privado = "[DADOSPADRAO]\r\nvalortitulo=9,99\r\n";
    {
        QFile f(doUsuario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(privado);
    }
    // Owner-only read and write, checked again at the end to show nothing widened its permissions.
    ASSERT_TRUE(QFile::setPermissions(doUsuario, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const struct {
        const char *caso;
        std::function<void()> criar;
        QString causa;
    } casos[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(arquivoModelo()).constData(), 0660), 0); },
         QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.")},
        {"atalho", [&] { ASSERT_TRUE(QFile::link(doUsuario, arquivoModelo())); },
         QStringLiteral("O caminho passa por um atalho (link simbólico) não aceito.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears whatever the previous case left at the path before this case creates its own
        // entry.
        QFile::remove(arquivoModelo());
        c.criar();
        const QFileInfo antes(arquivoModelo());
        // Queued before opening, because the opening itself shows the message about the model.
        amb.roteiro().responder(Resposta::Ok);
        FrmDadosPadrao *e = nullptr;
        {
            // The opening runs under a Vigia named after the case with a ten-second bound, so a
            // hang on the FIFO is reported by this case.
            Vigia vigia(std::string("abertura com modelo.fxt como ") + c.caso, std::chrono::seconds(10));
            e = abrir();
        }
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto,
                  QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2").arg(arquivoModelo(), c.causa));
        amb.roteiro().limpar();
        // Nothing was read from the model, so the value box opens unticked.
        EXPECT_FALSE(e->ChkValorTitulo->isChecked());

        clicar(e->ChkValorTitulo);
        digitar(e->txtValorTitulo, QStringLiteral("10,00"));
        amb.roteiro().responder(Resposta::Ok);
        clicar(e->OKButton);
        EXPECT_EQ(
            amb.roteiro().textos(),
            QStringList{QStringLiteral("Erro ao gravar o arquivo modelo.fxt.\n\nNão foi possível gravar o arquivo %1.\n\n%2")
                            .arg(arquivoModelo(), c.causa)});
        amb.roteiro().limpar();
        EXPECT_FALSE(titles::gbModeloSalvo);
        EXPECT_TRUE(registro->carregada(FrmDadosPadrao::Nome));
        const QFileInfo depois(arquivoModelo());
        // The path keeps its kind: still a link or still not a regular file, so the write did not
        // replace it with a plain file.
        EXPECT_EQ(depois.isSymLink(), antes.isSymLink());
        EXPECT_EQ(depois.isFile(), antes.isFile());
        // Each case opens a new editor, so the one from this case is destroyed here.
        registro->destruirTodas();
    }
    QFile f(doUsuario);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After both cases the private file has its original bytes: writing through the link did not
    // reach it.
    EXPECT_EQ(f.readAll(), privado);
    // The mask keeps the user, group and other permission bits; only read and write for the user
    // must remain.
    EXPECT_EQ(QFileInfo(doUsuario).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
}

TEST_F(EditorDadosPadrao, LimitesDasInstrucoes)
{
    struct Caso {
        const char *valor;
        int instrucao;
        const char *campo;
        const char *digitado;
        const char *recusa; // nullptr: passes
    };
    // Each refused value is paired with the nearest accepted one: the discount limit for a value
    // of 100,50 is 99,49, the interest limit for 3.000,00 is 17,00, and the rebate must be below
    // 100,00. The protest term ranges from 3 to 99 and the write-off term goes up to 60.
    const Caso casos[] = {
        {"100,50", 2, "txtValor_instr02", "99,50", "Valor do desconto não pode ser maior do que R$ 99,49"},
        {"100,50", 2, "txtValor_instr02", "99,49", nullptr},
        {"3.000,00", 8, "txtValor_instr08", "17,01", "Valor do Juro não pode ser maior do que R$ 17,00"},
        {"3.000,00", 8, "txtValor_instr08", "17,00", nullptr},
        {"100,00", 1, "txtValor_instr01", "100,00", "O valor do abatimento deve ser menor que o valor do Título"},
        {"100,00", 1, "txtValor_instr01", "99,99", nullptr},
        {"100,00", 16, "txtPrazo_instr16", "2", "O prazo de protesto deve ser no mínimo 3 e no máximo 99"},
        {"100,00", 16, "txtPrazo_instr16", "99", nullptr},
        {"100,00", 15, "txtPrazo_instr15", "61", "O prazo para baixa deve ser até 60 dias"},
        {"100,00", 15, "txtPrazo_instr15", "60", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.campo << " " << c.digitado);
        QFile::remove(arquivoModelo());
        FrmDadosPadrao *e = abrir();
        ASSERT_NE(e, nullptr);
        clicar(e->ChkValorTitulo);
        digitar(e->txtValorTitulo, QString::fromUtf8(c.valor));
        // The instruction is ticked directly rather than through the picker.
        e->instrucoes->chkInstrucao(c.instrucao)->setChecked(true);
        if (c.instrucao == 2)
            e->instrucoes->mskData_instr02->setText(QStringLiteral("10/03/2024"));
        // The field is looked up by name; the cast gives null if the control is not a line edit,
        // hence the assert.
        auto *campo = qobject_cast<QLineEdit *>(e->instrucoes->controleInstrucao(QString::fromLatin1(c.campo)));
        ASSERT_NE(campo, nullptr);
        campo->setText(QString::fromUtf8(c.digitado));
        amb.roteiro().responder(Resposta::Ok);
        // The handler is called directly; a refusal must leave no model, since the model was
        // removed at the start of the case.
        e->OKButton_Click();
        if (c.recusa) {
            EXPECT_EQ(amb.roteiro().textos(), QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_FALSE(titles::gbModeloSalvo);
            EXPECT_FALSE(QFileInfo::exists(arquivoModelo()));
            EXPECT_TRUE(registro->carregada(FrmDadosPadrao::Nome)) << "a tela fica aberta";
        } else {
            EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
            EXPECT_TRUE(titles::gbModeloSalvo);
        }
        amb.roteiro().limpar();
        // A new editor per case, so one case's ticked instruction does not carry into the next.
        registro->destruirTodas();
    }
}

TEST_F(EditorDadosPadrao, NadaEscolhidoApagaOArquivoDepoisDaPergunta)
{
    // A model with only aceite=S, so the aceite box opens ticked.
    ArquivoTexto::escreverLinhas(arquivoModelo(), {QStringLiteral("[DADOSPADRAO]"), QStringLiteral("aceite=S")});
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->ChkAceite->isChecked());
    // The aceite is unticked, and Desconto's auto-ticked lists are unticked, leaving nothing
    // chosen.
    clicar(e->ChkAceite);
    clicar(e->optDesconto);
    for (QCheckBox *lista : {e->chkBloqueto, e->chkCarteira, e->chkDocumento})
        if (lista->isChecked())
            clicar(lista);

    // Não on the clearing question keeps the file and the editor.
    amb.roteiro().responder(Resposta::Nao);
    clicar(e->OKButton);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Os Dados Padrão serão limpos, confirma ?")});
    EXPECT_TRUE(QFileInfo::exists(arquivoModelo())) << "Não deixa o arquivo";
    amb.roteiro().limpar();

    // Sim then Ok: the file is deleted, the flag stays false and the editor closes.
    amb.roteiro().responder(Resposta::Sim);
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{QStringLiteral("Os Dados Padrão serão limpos, confirma ?"),
                                                   QStringLiteral("Dados padrão foram limpos com sucesso.")}));
    EXPECT_FALSE(QFileInfo::exists(arquivoModelo()));
    EXPECT_FALSE(titles::gbModeloSalvo);
    EXPECT_FALSE(registro->carregada(FrmDadosPadrao::Nome));
}

TEST_F(EditorDadosPadrao, GravacaoQueFalhaDeixaOArquivoAntigo)
{
    ArquivoTexto::escreverLinhas(arquivoModelo(), {QStringLiteral("[DADOSPADRAO]"), QStringLiteral("aceite=S")});
    const QByteArray antes = arquivo();
    // The flag is set true beforehand to show that opening the editor resets it.
    titles::gbModeloSalvo = true;
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(titles::gbModeloSalvo) << "o editor abre com o indicador falso";
    // A character the code page cannot hold makes the write fail.
    e->definirMensagem(QStringLiteral("F"), QStringLiteral("Ω"));
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(QStringLiteral("Erro ao gravar o arquivo modelo.fxt.")));
    amb.roteiro().limpar();
    // The failed write leaves the previous bytes of the model in place.
    EXPECT_EQ(arquivo(), antes);
    EXPECT_FALSE(titles::gbModeloSalvo);
    EXPECT_TRUE(registro->carregada(FrmDadosPadrao::Nome));
}

TEST_F(EditorDadosPadrao, CaminhoDoModeloLeChavesEmOutraCaixaELinhaInvalidaMostraOErro)
{
    // Section and keys in other letter case and lowercase values: all are read. The value "1234,5"
    // is shown formatted as "1.234,50".
    ArquivoTexto::escreverLinhas(arquivoModelo(),
                                 {QStringLiteral("[dadospadrao]"), QStringLiteral("TIPO_COBRANCA=d"),
                                  QStringLiteral("VALORTITULO=1234,5"), QStringLiteral("ACEITE=n"),
                                  QStringLiteral("INSTRUCAO1_VALOR=10,00"), QStringLiteral("instrucao8_valor=1,00")});
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->optDesconto->isChecked());
    EXPECT_EQ(gsTipoCobranca, QStringLiteral("D"));
    EXPECT_TRUE(e->ChkValorTitulo->isChecked());
    EXPECT_EQ(e->txtValorTitulo->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(e->ChkAceite->isChecked());
    EXPECT_EQ(e->cmbAceite->currentText(), QStringLiteral("N"));
    EXPECT_TRUE(e->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_EQ(e->instrucoes->txtValor_instr01->text(), QStringLiteral("10,00"));
    // Under Desconto, instruction 08 is not restored even though its key is present.
    EXPECT_FALSE(e->instrucoes->chkInstrucao(8)->isChecked()) << "Desconto não restaura a 08";
    registro->destruirTodas();

    // A row number that is no number, with rows in the list: its error.
    if (e = abrir(); e && e->CmbBloqueto->count() == 0) {
        GTEST_SKIP() << "sem bloquetos para Desconto e Banco";
    }
    registro->destruirTodas();
    // "x1" is not a number, so loading stops at it with an error that names the text.
    ArquivoTexto::escreverLinhas(arquivoModelo(), {QStringLiteral("[DADOSPADRAO]"), QStringLiteral("Tipo_Cobranca=D"),
                                                   QStringLiteral("Bloqueto=x1"), QStringLiteral("aceite=S")});
    amb.roteiro().responder(Resposta::Ok);
    e = abrir();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_TRUE(amb.roteiro().ultima().texto.contains(QStringLiteral("x1")));
    amb.roteiro().limpar();
    // Boxes ticked before the error stay ticked, while the fields loaded after it stay empty.
    EXPECT_TRUE(e->chkBloqueto->isChecked());
    EXPECT_TRUE(e->ChkAceite->isChecked()) << "as caixas já estavam marcadas";
    EXPECT_EQ(e->cmbAceite->currentText(), QString()) << "os campos depois do erro ficam vazios";
}

TEST_F(EditorDadosPadrao, OEditorNuncaGravaAsInstrucoesQueOSeletorNaoOferece)
{
    // Ticked by hand on the screen (as a model would restore them), the picker
    // clears 08, 09, 13, 14 and 18 on "Ok" before anything is written.
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    // The five instructions are ticked by hand, as a model might restore them.
    for (int nn : {8, 9, 13, 14, 18})
        e->instrucoes->chkInstrucao(nn)->setChecked(true);
    {
        // The picker is confirmed unchanged; returning 1 reports the modal as accepted.
        ExibidorModalTemporario exibidor([](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            if (s)
                QTest::mouseClick(s->cmdOkSelSacado, Qt::LeftButton);
            return 1;
        });
        clicar(e->instrucoes->cmdInstrucoes);
    }
    for (int nn : {8, 9, 13, 14, 18})
        EXPECT_FALSE(e->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
    // Ticking the aceite and choosing its first letter gives "Aplicar" something to write, instead
    // of the clearing question for nothing chosen.
    clicar(e->ChkAceite);
    e->cmbAceite->setCurrentIndex(0);
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    amb.roteiro().limpar();
    const QByteArray b = arquivo();
    // The cleared instructions are written as unchosen: "instrucoes=N" and empty values.
    EXPECT_TRUE(b.contains("instrucoes=N\r\n"));
    for (int nn : {8, 9, 13, 14, 18})
        EXPECT_TRUE(b.contains(QStringLiteral("instrucao%1_valor=\r\n").arg(nn).toLatin1())) << nn;
}

} // namespace
} // namespace fx::teste

namespace fx::teste {
namespace {

// Without the bank's date library a date is refused with the library's own
// message, and nothing is written.
class EditorSemBibliotecaDeDatas : public ::testing::Test {
protected:
    // Unlike EditorDadosPadrao, no real library is installed here.
    void SetUp() override
    {
        registro = std::make_unique<RegistroTelas>();
        titles::padrao::registrarTelas(*registro);
    }
    void TearDown() override
    {
        registro->destruirTodas();
        registro.reset();
    }
    Ambiente amb;
    std::unique_ptr<RegistroTelas> registro;
};

TEST_F(EditorSemBibliotecaDeDatas, ADataDeVencimentoERecusadaComAMensagemDaBiblioteca)
{
    // The form is created without being activated; the handler below is called directly.
    auto *e = registro->obterNova<FrmDadosPadrao>(FrmDadosPadrao::Nome);
    ASSERT_NE(e, nullptr);
    e->ChkTipoVencimento->setChecked(true);
    e->CmbVCTO->setCurrentIndex(0);
    e->mskVencimento->setText(QStringLiteral("10/04/2024"));
    amb.roteiro().responder(Resposta::Ok);
    e->OKButton_Click();
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    // The refusal text comes from the missing library's path, not the editor's own "Data de
    // vencimento inválida".
    EXPECT_NE(amb.roteiro().ultima().texto, QStringLiteral("Data de vencimento inválida"));
    EXPECT_FALSE(amb.roteiro().ultima().texto.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(arquivoModelo()));
    EXPECT_FALSE(titles::gbModeloSalvo);
    EXPECT_TRUE(registro->carregada(FrmDadosPadrao::Nome));
}

TEST_F(EditorDadosPadrao, CamposConferidosAoSair)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(ativar(*e));
    clicar(e->ChkValorTitulo);
    ASSERT_TRUE(focar(e->txtValorTitulo));
    QTest::keyClicks(e->txtValorTitulo, QStringLiteral("1234,5"));
    QTest::keyClick(e->txtValorTitulo, Qt::Key_Tab);
    // Leaving the field with Tab formats "1234,5" as "1.234,50" and shows no message.
    EXPECT_EQ(e->txtValorTitulo->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

    ASSERT_TRUE(focar(e->txtValorTitulo));
    // Zero is refused when the field is left, with the message answered by the queued Ok.
    e->txtValorTitulo->setText(QStringLiteral("0,00"));
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(e->txtValorTitulo, Qt::Key_Tab);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("O valor do título deve ser maior do que zero")});
    amb.roteiro().limpar();
}

TEST_F(EditorDadosPadrao, MensagemEscolhidaNoSeletorVaiParaOArquivo)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    {
        ExibidorModalTemporario exibidor([](QWidget *janela) {
            auto *s = qobject_cast<messages::FrmMensagem_Selecao_padrao *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            EXPECT_EQ(s->windowTitle(), QStringLiteral("Seleção de Mensagem - Verso"));
            s->txtMsg->setFocus();
            // Return between the two lines becomes the CRLF that the file stores as three 0xA8
            // bytes.
            QTest::keyClicks(s->txtMsg, QStringLiteral("Pague no banco"));
            QTest::keyClick(s->txtMsg, Qt::Key_Return);
            QTest::keyClicks(s->txtMsg, QStringLiteral("ou na loja"));
            QTest::mouseClick(s->CmdConf, Qt::LeftButton);
            return 1;
        });
        clicar(e->CmdMsgVerso);
    }
    // Confirming a message in the picker ticks the back message box.
    EXPECT_TRUE(e->ChkMsgverso->isChecked());
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    amb.roteiro().limpar();
    EXPECT_TRUE(arquivo().contains("msgverso=Pague no banco\xA8\xA8\xA8ou na loja\r\n"));
    EXPECT_EQ(titles::lerDadosPadrao().mensagemVerso, QStringLiteral("Pague no banco\r\nou na loja"));
}

} // namespace
} // namespace fx::teste

namespace fx::teste {
namespace {

TEST_F(EditorDadosPadrao, CadaAberturaEhNovaEOMenuAAbreModal)
{
    int vezes = 0;
    // The callback ticks the aceite and then cancels. A reused form would show it ticked on the
    // second opening, which the expectation rules out.
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        ++vezes;
        auto *e = qobject_cast<FrmDadosPadrao *>(janela);
        EXPECT_NE(e, nullptr);
        if (!e)
            return 0;
        EXPECT_FALSE(e->ChkAceite->isChecked()) << "nada da abertura anterior";
        e->ChkAceite->setChecked(true);
        e->CancelButton_Click();
        return 0;
    });
    // Each mostrar runs the editor modally through the callback, so two calls must mean two
    // openings.
    registro->mostrar(FrmDadosPadrao::Nome);
    registro->mostrar(FrmDadosPadrao::Nome);
    EXPECT_EQ(vezes, 2);
    // Both openings end with cancel, so no model is written.
    EXPECT_FALSE(QFileInfo::exists(arquivoModelo())) << "Voltar não grava";
}

TEST_F(EditorDadosPadrao, TipoDataHabilitaOVencimentoEDesmarcarLimpa)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->ChkTipoVencimento);
    EXPECT_TRUE(e->CmbVCTO->isEnabled());
    EXPECT_TRUE(e->ChkDataVencimento->isChecked());
    // The kind list holds one row, "Data", which enables the due date field.
    EXPECT_EQ(e->CmbVCTO->count(), 1);
    e->CmbVCTO->setCurrentIndex(0);
    EXPECT_TRUE(e->mskVencimento->isEnabled());
    e->mskVencimento->setText(QStringLiteral("10/04/2024"));
    // Unticking the kind clears the due date text and the kind's selection and disables both.
    clicar(e->ChkTipoVencimento);
    EXPECT_FALSE(e->ChkDataVencimento->isChecked());
    EXPECT_FALSE(e->mskVencimento->isEnabled());
    EXPECT_TRUE(e->mskVencimento->ClipText().isEmpty());
    EXPECT_TRUE(e->CmbVCTO->currentText().isEmpty());
}

} // namespace
} // namespace fx::teste

namespace fx::teste {
namespace {

// Alert colour taken from the global COLORREF and converted to a QColor for comparison with a
// background.
QColor corAlerta() { return corDeColorref(gvCorAlerta); }

TEST_F(EditorDadosPadrao, ListasCompletamAoColarAvisamAoSairEMarcamVazias)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->chkBloqueto);
    ASSERT_TRUE(e->CmbBloqueto->isEnabled());
    ASSERT_GT(e->CmbBloqueto->count(), 0);
    const QString primeiro = e->CmbBloqueto->itemText(0);

    // A letter typed is dropped; a paste completes to the first row.
    ASSERT_TRUE(focar(e->CmbBloqueto));
    QTest::keyClicks(e->CmbBloqueto, QStringLiteral("E"));
    EXPECT_TRUE(e->CmbBloqueto->currentText().isEmpty());
    // Three lowercase letters of the first row complete to the whole row, with the completed part
    // left selected.
    digitarNaCombo(e->CmbBloqueto, primeiro.left(3).toLower());
    EXPECT_EQ(e->CmbBloqueto->currentText(), primeiro);
    EXPECT_EQ(e->CmbBloqueto->lineEdit()->selectedText(), primeiro.mid(3));

    // A text that is no row: told under "Aviso", the focus stays.
    e->CmbBloqueto->setEditText(QStringLiteral("ZZZ"));
    amb.roteiro().responder(Resposta::Ok);
    // Tab on a text matching no row shows the message under "Aviso" and keeps the focus in the
    // list.
    QTest::keyClick(e->CmbBloqueto, Qt::Key_Tab);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Informe uma opção válida"));
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(e->CmbBloqueto->hasFocus());
    amb.roteiro().limpar();

    // Emptied and left: marked, and the focus goes on.
    e->CmbBloqueto->setEditText(QString());
    // An empty list is not an error when left: no box, and the focus moves on, but the list is
    // painted in the alert colour with a tool tip.
    QTest::keyClick(e->CmbBloqueto, Qt::Key_Tab);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_FALSE(e->CmbBloqueto->hasFocus());
    EXPECT_EQ(corFundo(e->CmbBloqueto), corAlerta());
    EXPECT_EQ(e->CmbBloqueto->toolTip(), QStringLiteral("Informe o Bloqueto"));

    // Choosing a row puts it back in the normal state.
    e->CmbBloqueto->setCurrentIndex(-1);
    e->CmbBloqueto->setCurrentIndex(0);
    EXPECT_EQ(corFundo(e->CmbBloqueto), corFundoJanela());
    EXPECT_TRUE(e->CmbBloqueto->toolTip().isEmpty());
}

TEST_F(EditorDadosPadrao, TipoDeVencimentoApagadoMarcaEDesligaADataDeVencimento)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->ChkTipoVencimento);
    ASSERT_TRUE(focar(e->CmbVCTO));
    // Down on the kind list selects its only row, "Data", which ticks and enables the due date.
    QTest::keyClick(e->CmbVCTO, Qt::Key_Down);
    EXPECT_EQ(e->CmbVCTO->currentText(), QStringLiteral("Data"));
    EXPECT_TRUE(e->ChkDataVencimento->isChecked());
    EXPECT_TRUE(e->ChkDataVencimento->isEnabled());
    EXPECT_TRUE(e->mskVencimento->isEnabled());

    // Emptied with Delete and left.
    e->CmbVCTO->lineEdit()->selectAll();
    // With the kind emptied, the due date is unticked and disabled and the list is marked with the
    // alert colour.
    QTest::keyClick(e->CmbVCTO, Qt::Key_Delete);
    QTest::keyClick(e->CmbVCTO, Qt::Key_Tab);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(corFundo(e->CmbVCTO), corAlerta());
    EXPECT_EQ(e->CmbVCTO->toolTip(), QStringLiteral("Informe o tipo de vencimento"));
    EXPECT_FALSE(e->ChkDataVencimento->isChecked());
    EXPECT_FALSE(e->ChkDataVencimento->isEnabled());

    // Unticking the kind's box: the list back to the window colour, its
    // tool tip kept.
    clicar(e->ChkTipoVencimento);
    EXPECT_FALSE(e->CmbVCTO->isEnabled());
    EXPECT_EQ(corFundo(e->CmbVCTO), corFundoJanela());
    EXPECT_EQ(e->CmbVCTO->toolTip(), QStringLiteral("Informe o tipo de vencimento"));
}

TEST_F(EditorDadosPadrao, AceitePelasLetrasEApagadoFicaMarcado)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->ChkAceite);
    ASSERT_TRUE(focar(e->cmbAceite));
    // Only letters that match a row change the list: "n" gives N, "x" is ignored and "S" gives S.
    QTest::keyClicks(e->cmbAceite, QStringLiteral("n"));
    EXPECT_EQ(e->cmbAceite->currentText(), QStringLiteral("N"));
    QTest::keyClicks(e->cmbAceite, QStringLiteral("x"));
    EXPECT_EQ(e->cmbAceite->currentText(), QStringLiteral("N"));
    QTest::keyClicks(e->cmbAceite, QStringLiteral("S"));
    EXPECT_EQ(e->cmbAceite->currentText(), QStringLiteral("S"));
    e->cmbAceite->lineEdit()->end(false);
    // Backspace at the end empties the list; leaving it marks it in the alert colour without a
    // box.
    QTest::keyClick(e->cmbAceite, Qt::Key_Backspace);
    EXPECT_TRUE(e->cmbAceite->currentText().isEmpty());
    QTest::keyClick(e->cmbAceite, Qt::Key_Tab);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(corFundo(e->cmbAceite), corAlerta());
    EXPECT_EQ(e->cmbAceite->toolTip(), QStringLiteral("Informe o aceite"));

    // Unticked, the list is disabled and keeps its letter.
    e->cmbAceite->setCurrentIndex(1);
    clicar(e->ChkAceite);
    EXPECT_FALSE(e->cmbAceite->isEnabled());
    EXPECT_EQ(e->cmbAceite->currentText(), QStringLiteral("N"));
}

TEST_F(EditorDadosPadrao, OitoDigitosDasDatasLevamOFocoAdiante)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->chkDataEmissao);
    // The eighth digit of the issue date moves the focus to the value box with no message.
    digitar(e->mskdataEmissao, QStringLiteral("01022024"));
    EXPECT_TRUE(e->ChkValorTitulo->hasFocus());
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

    // The due date without a kind: told once, the kind marked, the focus
    // goes on all the same.
    clicar(e->ChkDataVencimento);
    amb.roteiro().responder(Resposta::Ok);
    // A due date without a kind is told once, and the kind list is marked; the focus still moves
    // to the aceite.
    digitar(e->mskVencimento, QStringLiteral("10022024"));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Informe tipo de vencimento")});
    EXPECT_TRUE(e->ChkAceite->hasFocus());
    EXPECT_EQ(corFundo(e->CmbVCTO), corAlerta());
    EXPECT_EQ(e->CmbVCTO->toolTip(), QStringLiteral("Informe tipo de vencimento"));
    amb.roteiro().limpar();
}

TEST_F(EditorDadosPadrao, QuadrosAlinhadosECamposNaOrdemDeTabulacao)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    // Positions and sizes are given in twips and converted with twips::paraPixels, as the form
    // lays them out.
    EXPECT_EQ(e->instrucoes->Fra_instrucao(5)->x(), twips::paraPixels(1305));
    EXPECT_EQ(e->findChild<QWidget *>(QStringLiteral("lblMsg1"))->x(), twips::paraPixels(2280));
    EXPECT_EQ(e->instrucoes->chkInstrucao(18)->width(), twips::paraPixels(1900));
    EXPECT_EQ(e->instrucoes->chkInstrucao(17)->y(), twips::paraPixels(35));
    EXPECT_EQ(e->instrucoes->chkInstrucao(2)->pos(), QPoint(twips::paraPixels(75), twips::paraPixels(45)));
    const QStringList nomes = titles::camposInstrucoes();
    // The instruction field names drive the focus-chain walk below, so their count is fixed first.
    ASSERT_EQ(nomes.size(), 25);
    const struct {
        const char *nome;
        int tamanho;
    } tamanhos[] = {{"txtValor_instr01", 17}, {"txtPerc_Instr03", 6}, {"txtperc_instr10", 6},  {"txtPrazo_instr11", 2},
                    {"txtPerc_instr12", 4},   {"txtPerc_instr13", 4}, {"txtperc_instr_18", 6}, {"txtValor_instr_14", 17}};
    // The maximum lengths of selected fields, checked by name.
    for (const auto &t : tamanhos)
        EXPECT_EQ(qobject_cast<QLineEdit *>(e->instrucoes->controleInstrucao(QString::fromLatin1(t.nome)))->maxLength(), t.tamanho)
            << t.nome;

    // The fields follow "Selecionar" in frame order; the boxes take no
    // Tab.
    QList<QWidget *> campos;
    for (const QString &n : nomes)
        campos << e->instrucoes->controleInstrucao(n);
    QWidget *w = e->instrucoes->cmdInstrucoes;
    for (QWidget *esperado : campos) {
        // The focus chain is followed from "Selecionar" until the next instruction field. If it
        // wraps back to the button without finding one, the assert fails on the expected field's
        // name.
        do
            w = w->nextInFocusChain();
        while (!campos.contains(w) && w != e->instrucoes->cmdInstrucoes);
        ASSERT_EQ(w, esperado) << esperado->objectName().toStdString();
    }
    // No instruction box takes Tab focus, so Tab goes from field to field only.
    for (int nn = 1; nn <= 18; ++nn)
        EXPECT_EQ(e->instrucoes->chkInstrucao(nn)->focusPolicy() & Qt::TabFocus, 0) << nn;
    // Any character reaches a field (none has a filter).
    e->instrucoes->Fra_instrucao(11)->setVisible(true);
    e->instrucoes->chkInstrucao(11)->setChecked(true);
    ASSERT_TRUE(focar(e->instrucoes->txtPrazo_instr11));
    QTest::keyClicks(e->instrucoes->txtPrazo_instr11, QStringLiteral("a"));
    EXPECT_EQ(e->instrucoes->txtPrazo_instr11->text(), QStringLiteral("a"));
}

TEST_F(EditorDadosPadrao, TituloDesenhadoComSombra)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    QWidget *titulo = e->findChild<QWidget *>(QStringLiteral("lblTitulo"));
    ASSERT_NE(titulo, nullptr);
    // The title label is rendered to an image, and its dark blue and black pixels are counted.
    const QImage img = titulo->grab().toImage();
    int azul = 0;
    int preto = 0;
    int primeiraAzul = -1;
    int primeiraPreta = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == QColor(Qt::darkBlue)) {
                ++azul;
                if (primeiraAzul < 0)
                    primeiraAzul = y;
            } else if (c == QColor(Qt::black)) {
                ++preto;
                if (primeiraPreta < 0)
                    primeiraPreta = y;
            }
        }
    EXPECT_GT(azul, 0);
    EXPECT_GT(preto, 0);
    // The first black row below the first blue row puts the shadow under the text.
    EXPECT_GT(primeiraPreta, primeiraAzul) << "a sombra fica abaixo";
}

} // namespace
} // namespace fx::teste

namespace fx::teste {
namespace {

// The kind "Data" chosen from its list, as the user does.
void escolherTipoData(FrmDadosPadrao &e)
{
    // Down on the kind list picks "Data"; the assert leaves only this helper if another row comes
    // up.
    ASSERT_TRUE(focar(e.CmbVCTO));
    QTest::keyClick(e.CmbVCTO, Qt::Key_Down);
    ASSERT_EQ(e.CmbVCTO->currentText(), QStringLiteral("Data"));
}

// An instruction shown and ticked, as the model's loader leaves it.
void mostrarInstrucao(FrmDadosPadrao &e, int nn)
{
    // Shows the instruction's frame and ticks its box without going through the picker.
    e.instrucoes->Fra_instrucao(nn)->setVisible(true);
    e.instrucoes->chkInstrucao(nn)->setChecked(true);
}

TEST_F(EditorDadosPadrao, TipoDataSemDataDeVencimentoNaoLimitaAsDatasDasInstrucoes)
{
    struct Caso {
        int instrucao;
        QList<std::pair<const char *, const char *>> campos;
        const char *recusa; // nullptr: written
    };
    // With kind "Data" but no due date, instructions 2 and 9 keep their dates; 3 is still refused.
    const Caso casos[] = {
        {2, {{"mskData_instr02", "20/03/2024"}, {"txtValor_instr02", "10,00"}}, nullptr},
        {9, {{"mskData_instr09", "20/03/2024"}, {"txtValor_instr09", "1,00"}}, nullptr},
        // The dated discount of 03 always needs a due date.
        {3,
         {{"MSKDATA_INSTR_03", "20/03/2024"}, {"txtPerc_Instr03", "2"}, {"txtValor_instr03", "10,00"}},
         "Data do desconto deve ser menor ou igual a data do vencimento"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.instrucao);
        QFile::remove(arquivoModelo());
        FrmDadosPadrao *e = abrir();
        ASSERT_NE(e, nullptr);
        clicar(e->ChkTipoVencimento);
        escolherTipoData(*e);
        // The due date box is unticked, leaving "Data" with no date.
        clicar(e->ChkDataVencimento);
        ASSERT_FALSE(e->ChkDataVencimento->isChecked());
        mostrarInstrucao(*e, c.instrucao);
        for (auto [nome, texto] : c.campos) {
            QWidget *campo = e->instrucoes->controleInstrucao(QString::fromLatin1(nome));
            // Date fields are MaskField and the others QLineEdit, so each is filled through its
            // own type.
            if (auto *m = qobject_cast<MaskField *>(campo))
                m->setText(QString::fromLatin1(texto));
            else
                qobject_cast<QLineEdit *>(campo)->setText(QString::fromLatin1(texto));
        }
        amb.roteiro().responder(Resposta::Ok);
        clicar(e->OKButton);
        if (c.recusa) {
            EXPECT_EQ(amb.roteiro().textos(), QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_FALSE(QFileInfo::exists(arquivoModelo()));
        } else {
            EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
            const QByteArray b = arquivo();
            // The kind is written with an empty due date, and the instruction's date as typed.
            EXPECT_TRUE(b.contains("tipovencimento=Data\r\ndatavencimento=\r\n"));
            EXPECT_TRUE(b.contains(QStringLiteral("instrucao%1_data=20/03/2024\r\n").arg(c.instrucao).toLatin1()));
        }
        amb.roteiro().limpar();
        registro->destruirTodas();
    }
}

TEST_F(EditorDadosPadrao, DataDoDescontoConferidaAoSair)
{
    struct Caso {
        const char *vencimento; // nullptr: "Data" without a due date
        const char *digitada;
        const char *recusa; // nullptr: accepted
    };
    // The due date is 10/04/2024: one day later is refused, the same day is accepted, and with no
    // due date the later day is accepted. A date earlier than the day is refused. The first
    // message ends with a space, as the editor shows it.
    const Caso casos[] = {
        {"10042024", "11042024", "Data do desconto deve ser menor ou igual a data do vencimento "},
        {"10042024", "10042024", nullptr},
        {nullptr, "11042024", nullptr},
        {"10042024", "14032024", "A data de desconto não pode ser menor que a data do dia"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << (c.vencimento ? c.vencimento : "sem vencimento") << " " << c.digitada);
        FrmDadosPadrao *e = abrir();
        ASSERT_NE(e, nullptr);
        clicar(e->ChkTipoVencimento);
        escolherTipoData(*e);
        if (c.vencimento)
            digitar(e->mskVencimento, QString::fromLatin1(c.vencimento));
        else
            clicar(e->ChkDataVencimento);
        ASSERT_TRUE(amb.roteiro().mostradas().isEmpty());
        mostrarInstrucao(*e, 2);
        // Ok is queued only when a box is expected, because TearDown fails on any unused answer.
        if (c.recusa)
            amb.roteiro().responder(Resposta::Ok);
        digitar(e->instrucoes->mskData_instr02, QString::fromLatin1(c.digitada));
        QTest::keyClick(e->instrucoes->mskData_instr02, Qt::Key_Tab);
        if (c.recusa) {
            EXPECT_EQ(amb.roteiro().textos(), QStringList{QString::fromUtf8(c.recusa)});
            // A refused date keeps the focus in its field; an accepted one lets Tab move on.
            EXPECT_TRUE(e->instrucoes->mskData_instr02->hasFocus());
        } else {
            EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
            EXPECT_FALSE(e->instrucoes->mskData_instr02->hasFocus());
        }
        amb.roteiro().limpar();
        registro->destruirTodas();
    }
}

TEST_F(EditorDadosPadrao, ListaDeUmaLinhaEscolhidaEMarcadaNoCaminhoDoModelo)
{
    struct Caso {
        QStringList modelo;
        QStringList fim; // the last three lines written back
    };
    const Caso casos[] = {
        // Bloqueto 2 takes document 1 only; the stored 9 is no row.
        {{QStringLiteral("Tipo_Cobranca=C"), QStringLiteral("Bloqueto=2"), QStringLiteral("Carteira=1"),
          QStringLiteral("documento=9")},
         {QStringLiteral("Bloqueto=2"), QStringLiteral("Carteira=1"), QStringLiteral("documento=1")}},
        // "Desconto" with the bank has one bloqueto; the stored 7 is no row,
        // the blank carteira and document unticked.
        {{QStringLiteral("Tipo_Cobranca=D"), QStringLiteral("Bloqueto=7")},
         {QStringLiteral("Bloqueto=1"), QStringLiteral("Carteira="), QStringLiteral("documento=")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo.join(u' ').toStdString());
        // Each case writes only the section header and its own lines.
        ArquivoTexto::escreverLinhas(arquivoModelo(), QStringList{QStringLiteral("[DADOSPADRAO]")} + c.modelo);
        FrmDadosPadrao *e = abrir();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->chkBloqueto->isChecked());
        EXPECT_TRUE(e->CmbBloqueto->isEnabled());
        EXPECT_FALSE(e->CmbBloqueto->currentText().isEmpty());
        // A case expects a document when its last written line has a value. "documento=1" gives
        // true and "documento=" gives false.
        const bool comDocumento = !c.fim.last().endsWith(u'=');
        EXPECT_EQ(e->chkDocumento->isChecked(), comDocumento);
        EXPECT_EQ(e->cmbDocumento->currentText().isEmpty(), !comDocumento);
        amb.roteiro().responder(Resposta::Ok);
        clicar(e->OKButton);
        EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
        amb.roteiro().limpar();
        // The list keys are the file's last three lines, so only the tail is compared.
        EXPECT_TRUE(arquivo().endsWith(bytesDe(c.fim)));
        registro->destruirTodas();
    }
}

TEST_F(EditorDadosPadrao, DescontoEscolheOBloquetoUnicoEMarcaAsListasPreenchidas)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    // Before Desconto the bloqueto box is unticked; choosing Desconto ticks it and picks its one
    // bloqueto.
    ASSERT_FALSE(e->chkBloqueto->isChecked());
    clicar(e->optDesconto);
    EXPECT_TRUE(e->chkBloqueto->isChecked());
    EXPECT_TRUE(e->CmbBloqueto->isEnabled());
    EXPECT_EQ(e->CmbBloqueto->currentText(), QStringLiteral("EMITIDO PELO BANCO (00)"));
    // Two carteiras and every document: ticked and open, none chosen.
    for (auto [chk, lista] : {std::pair{e->chkCarteira, e->cmbCarteira}, std::pair{e->chkDocumento, e->cmbDocumento}}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        EXPECT_TRUE(chk->isChecked());
        EXPECT_TRUE(lista->isEnabled());
        EXPECT_GT(lista->count(), 1);
        // Ticked lists with nothing chosen make "Aplicar" stop at "Informe a Carteira.".
        EXPECT_EQ(lista->currentIndex(), -1);
    }
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Informe a Carteira.")});
    amb.roteiro().limpar();
    // Unticking carteira and document lets the write go through with those keys empty.
    clicar(e->chkCarteira);
    clicar(e->chkDocumento);
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Dados apropriados com sucesso.")});
    amb.roteiro().limpar();
    EXPECT_TRUE(arquivo().endsWith("Bloqueto=1\r\nCarteira=\r\ndocumento=\r\n"));
}

TEST_F(EditorDadosPadrao, CobrancaHabilitaDeNovoAFrenteDoBloqueto)
{
    // The only bloqueto of "Desconto" takes no front message.
    gCnnBanco.executar(QStringLiteral("UPDATE TBBLOQUETO SET ind_msg_frente = 'N' WHERE Cod_bloqueto = 1"));
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->optDesconto);
    ASSERT_FALSE(e->cmdSelMensagemFrente->isEnabled());
    // Back on Cobrança, the front message button and printing by the beneficiary are enabled
    // again.
    clicar(e->OptCobranca);
    EXPECT_TRUE(e->cmdSelMensagemFrente->isEnabled());
    EXPECT_TRUE(e->OptImprimeCliente->isEnabled());
}

TEST_F(EditorDadosPadrao, ModalidadeDoModeloPassaAoGlobalPeloQueATelaMostra)
{
    struct Caso {
        const char *guardada;
        bool cobranca;
        const char *antes;
        const char *global;
    };
    // An unknown or empty modality opens as Cobrança and sets the global to "C". A lowercase "d"
    // opens as Desconto and sets "D", whatever the global held before.
    const Caso casos[] = {
        {"X", true, "D", "C"}, // no such modality: the option of the creation
        {"", true, "D", "C"},
        {"d", false, "C", "D"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.guardada);
        ArquivoTexto::escreverLinhas(arquivoModelo(), {QStringLiteral("[DADOSPADRAO]"),
                                                       QStringLiteral("Tipo_Cobranca=") + QString::fromLatin1(c.guardada)});
        // The global is preset to the opposite letter, so a change is visible.
        gsTipoCobranca = QString::fromLatin1(c.antes);
        FrmDadosPadrao *e = abrir();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->OptCobranca->isChecked(), c.cobranca);
        EXPECT_EQ(e->optDesconto->isChecked(), !c.cobranca);
        EXPECT_EQ(gsTipoCobranca, QString::fromLatin1(c.global));
        registro->destruirTodas();
    }
}

TEST_F(EditorDadosPadrao, BeneficiarioLevaOFocoAoBloqueto)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    // Printing by the beneficiary fills the bloqueto list with more than one row, chooses none and
    // moves the focus to it.
    clicar(e->OptImprimeCliente);
    EXPECT_GT(e->CmbBloqueto->count(), 1);
    EXPECT_TRUE(e->CmbBloqueto->currentText().isEmpty());
    EXPECT_TRUE(e->CmbBloqueto->hasFocus());
}

TEST_F(EditorDadosPadrao, CaixasDispostasPeloSeletorFicamEmNegritoComoAsCarregadas)
{
    // A model with instruction 1's value, so box 1 opens ticked and bold.
    ArquivoTexto::escreverLinhas(arquivoModelo(), {QStringLiteral("[DADOSPADRAO]"), QStringLiteral("instrucao1_valor=10,00")});
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_TRUE(e->instrucoes->chkInstrucao(1)->font().bold()) << "carregada";
    EXPECT_FALSE(e->instrucoes->chkInstrucao(16)->font().bold());
    {
        ExibidorModalTemporario exibidor([](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            // Toggling 16 in the picker and confirming ticks it on the screen, bold like the
            // loaded one.
            s->alternar(s->noInstrucao(16));
            QTest::mouseClick(s->cmdOkSelSacado, Qt::LeftButton);
            return 1;
        });
        clicar(e->instrucoes->cmdInstrucoes);
    }
    for (int nn : {1, 16}) {
        EXPECT_TRUE(e->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
        EXPECT_TRUE(e->instrucoes->chkInstrucao(nn)->font().bold()) << nn;
    }
}

TEST_F(EditorDadosPadrao, AplicarDevolveACorDaDataDeVencimento)
{
    FrmDadosPadrao *e = abrir();
    ASSERT_NE(e, nullptr);
    clicar(e->ChkTipoVencimento);
    escolherTipoData(*e);
    // Left empty: marked.
    ASSERT_TRUE(focar(e->mskVencimento));
    QTest::keyClick(e->mskVencimento, Qt::Key_Tab);
    ASSERT_EQ(corFundo(e->mskVencimento), corAlerta());
    clicar(e->ChkDataVencimento);
    ASSERT_EQ(corFundo(e->mskVencimento), corAlerta());
    // "Aplicar" gets past the instructions and stops at the aceite.
    clicar(e->ChkAceite);
    amb.roteiro().responder(Resposta::Ok);
    clicar(e->OKButton);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Informe o Aceite.")});
    amb.roteiro().limpar();
    // That "Aplicar" also restores the due date's window colour and clears its tool tip.
    EXPECT_EQ(corFundo(e->mskVencimento), corFundoJanela());
    EXPECT_TRUE(e->mskVencimento->toolTip().isEmpty());
}

} // namespace
} // namespace fx::teste
