// Every screen that saves, typed into as a user types: each enabled input
// given a value of its own, alone and after the others of its screen, then
// "Salvar". What was typed is in the database, or the box shown names the
// input; never a success that left it out. Each screen's table also names
// every input it shows enabled, so that one added later without a row fails
// here until it has one.

#include "app/todasastelas.h"
#include "core/arquivos/modelo.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "registers/cedente.h"
#include "registers/grupo_edicao.h"
#include "registers/grupo_relaciona.h"
#include "registers/sacado_edicao.h"
#include "registers/sacado_inclusao.h"
#include "remittance/remessa.h"
#include "shell/frmusuarios.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/remittance/remessa_apoio.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/gerador.h"
#include "tests/support/janelas.h"
#include "tests/support/qtgtest.h"
#include "tests/titles/alteration/dados_apoio.h"
#include "tests/titles/base/tela_apoio.h"
#include "tests/titles/edit/dados_apoio.h"
#include "titles/alteration/frmalteracaotitulos.h"
#include "titles/alteration/frmalteracaotitulos_relaciona.h"
#include "titles/base/quadroinstrucoes.h"
#include "titles/base/quadropessoa.h"
#include "titles/defaults/frmdadospadrao.h"
#include "titles/edit/frmtitulos_alteracao_normal.h"
#include "titles/entry/frmtitulos_inclusao.h"
#include "titles/list/frmtitulos_relaciona.h"
#include "titles/reuse/frmreaproveitaremessa.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidgetItem>

#include <cctype>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

// The beneficiary SetUp inserts. The beneficiary queries below exclude this code by its literal
// text, so they read only the row a register screen wrote.
const QString Cedente = QStringLiteral("0001123456701");
// Typed as the payer's inscription each time the title entry opens. The entry's own inscription
// row types a different one, so Cod_Sacado can show the change.
const QString CnpjPagador = QStringLiteral("11222333000181");
// One CPF shared by the drawer rows of every title and request screen and by the CPF rows of the
// payer and beneficiary registers. Each expectation that starts "F 52998224725" comes from it.
const QString CpfSacador = QStringLiteral("52998224725");

// Declared ahead because the std::function members of Entrada and Tela take a Digitado& before the
// fixture is defined.
class Digitado;

// One input of a screen: the value typed into it and where the save keeps
// it.
struct Entrada {
    // Must equal the widget's objectName. In the "todas" case it is matched against
    // entradasHabilitadas(), and it also forms the test name. Rows whose campo is no widget name
    // (such as "TxtValorConceder 5,") only name a test and never match an input.
    const char *campo;  // the input, as the screen names it
    // Matched case-insensitively as a substring of any box text. Stems such as "benefici",
    // "instru" and "impress" therefore match whatever the word's ending in the box.
    const char *rotulo; // what a refusal of it names
    // Runs while the screen is open, after its required inputs are typed and before the save
    // button is clicked. A fatal assertion inside ends this row and, in the "todas" case, the rows
    // after it.
    std::function<void(Digitado &)> digitar;
    // One of three forms that valor() reads: SQL whose columns and rows are joined with '|',
    // "modelo:" followed by model-file keys, or "senha:" followed by the user and the password to
    // check.
    const char *consulta; // what the database holds of it after the save
    // Compared as text with valor(consulta). When the two are equal the row passes without any box
    // being looked at.
    const char *esperado;
    // Typed alone only: beside the others it would change what they mean.
    bool soSozinha = false;
};

// A screen that saves: opened with its required inputs filled, then the
// inputs typed, then saved.
struct Tela {
    // The prefix of the test names. The click suite also uses it to pick the title screens out of
    // TelasDeTitulo.
    const char *nome;
    // Optional. It runs before executar, for rows the screen's lists need once it opens, such as a
    // second beneficiary for CmbCedente.
    std::function<void(Digitado &)> preparar;
    // Opens the screen, types its required inputs, calls the given function and clicks save. Each
    // one shown here calls the function once, between the required inputs and the save.
    std::function<void(Digitado &, const std::function<void()> &)> executar;
    // Typed in list order in the "todas" case, and indexed by Caso::entrada. A row that changes
    // lists should come after the rows that depend on those lists.
    QList<Entrada> entradas;
};

const QList<Tela> &telas();

// An index pair. tela indexes telas() for Digitado and DigitadoComClique, or telasEstranhas() for
// DigitadoEstranho. entrada indexes that screen's entradas or casos.
struct Caso {
    int tela;
    int entrada; // -1: every input of the screen, one after another
};

// Each test gets a fresh Ambiente with real bank libraries, a logged-in manager, one beneficiary
// and a loaded main window. Each opener points atual at the screen being typed, and the helpers
// reach it through atual.
class Digitado : public ::testing::TestWithParam<Caso> {
public:
    // The order matters. The libraries are installed before any statement runs. The manager's row
    // is inserted before Usuarios::buscar looks it up. The registry is filled before FrmPrincipal
    // is built over it.
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(instalarBibliotecasReais(amb));
        gsTiposPortadora = QStringLiteral("BAT");
        // Bank 907's agency. The second CEP range below points at that bank, which is where the
        // discount row moves the payer.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBAgencia (Cod_Banco, Cod_Agencia) VALUES ('907', '0001')"));
        // Two CEP ranges. A CEP typed in either of them and then left gives the city and UF the
        // CEP rows expect. A CEP in neither, such as 30100000, falls through to cepNaoAtendido's
        // manual city and UF.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora) VALUES"
                                          " ('01000000', '01999999', 'SAO PAULO         SP', '237', '0001', 'B'),"
                                          " ('90000000', '90999999', '0001PORTO ALEGRE  RS', '907', '0001', 'B')"));
        // Stored through Senhas::gerarHash, the same form that valor's "senha:" branch checks with
        // Senhas::confere.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), Senhas::gerarHash(QStringLiteral("senha"))});
        // The session is started from the stored row. The dereference needs the insert just above.
        Usuarios::iniciarSessao(*Usuarios::buscar(QStringLiteral("GERENTE")));
        gsUsuario = QStringLiteral("GERENTE");
        // Until preparar adds a second beneficiary, this is the only one. The title screens that
        // find no beneficiary chosen pick CmbCedente's item 0.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                          " cod_inscricao, endereco, Cidade, Cep, UF, Guarda_ultimo_nosso_numero,"
                                          " ult_atualizacao) VALUES (?, 'BENEFICIARIO UM', 'J', '12345678000195',"
                                          " 'RUA A', 'SAO PAULO', '01310100', 'SP', '00000041',"
                                          " '01/02/2024 08:00:00')"),
                           {Cedente});
        amb.roteiro().aceitarAvisos(true);
        // The registry is filled before FrmPrincipal is constructed, because FrmPrincipal takes it
        // in its constructor.
        registrarTodasAsTelas(registro);
        principal = std::make_unique<FrmPrincipal>(registro);
        ASSERT_TRUE(principal->Form_Load());
        principal->show();
        ASSERT_TRUE(ativar(*principal));
    }
    // The modal shower is emptied first. The screens are then destroyed, and the main window built
    // over them goes last.
    void TearDown() override
    {
        definirExibidorModal({});
        registro.destruirTodas();
        principal.reset();
    }

    // --- what the user does ---------------------------------------------------

    // The input's text replaced by keys typed one by one: the focus on it,
    // its text selected. With `cliqueNasMascaras`, a masked input is
    // entered by a mouse click in its right half, as a clerk does.
    static void digitar(QWidget *campo, const QString &texto)
    {
        // Only this helper's own frame returns on failure. Callers that go on typing check
        // HasFatalFailure, as the test body does between rows.
        ASSERT_TRUE(campo->isVisible() && campo->isEnabled()) << campo->objectName().toStdString();
        // The mouse route is used only while cliqueNasMascaras is set and the widget is a
        // MaskField. Every other case takes the focar path below.
        if (auto *m = qobject_cast<MaskField *>(campo); m && cliqueNasMascaras) {
            // The click point is three quarters of the width at mid height. A field 120 pixels
            // wide is clicked at x = 90.
            QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, QPoint(m->width() * 3 / 4, m->height() / 2));
            ASSERT_TRUE(m->hasFocus()) << m->objectName().toStdString();
            // What the field holds already is replaced, as by a select-all.
            if (!m->ClipText().isEmpty())
                m->selectAll();
            teclar(campo, texto);
            return;
        }
        // Keyboard focus is used when no click is wanted. Selecting all first makes the typed keys
        // replace the field's text instead of adding to it.
        ASSERT_TRUE(focar(campo));
        // Only QLineEdit and QPlainTextEdit get the select-all. Any other widget is typed into
        // wherever focar leaves its cursor.
        if (auto *l = qobject_cast<QLineEdit *>(campo))
            l->selectAll();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(campo))
            p->selectAll();
        teclar(campo, texto);
    }
    // Sends Tab to whatever widget has focus, leaving the field as a user would. The rows that
    // depend on leaving a field, such as CEPs and inscriptions, call it right after typing.
    static void tab()
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Tab);
    }
    // A click on the button; on an option or a box, on its mark (a wide
    // one takes no click beyond its caption).
    static void clicar(QAbstractButton *b)
    {
        // The visibility and enabled check comes first, so a click on a hidden or disabled control
        // fails with the control's name instead of doing nothing.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        // Options and check boxes are clicked at x = 6, mid height, on their mark. Other buttons
        // are clicked at their centre.
        if (qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        else
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // The same visible and enabled precondition as digitar, then escolher by the item's text.
    static void escolherItem(QComboBox *c, const QString &item)
    {
        ASSERT_TRUE(c->isVisible() && c->isEnabled()) << c->objectName().toStdString();
        escolher(c, item);
    }
    // "Selecionar" of an instruction frame: those codes switched in the
    // picker, then "&Ok".
    static void selecionarInstrucoes(QAbstractButton *selecionar, const QList<int> &codigos)
    {
        // Installed before the click because the picker runs modally inside clicar. The temporary
        // shower is in place only until this function returns.
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            // Any window other than the picker is left alone and 0 is returned.
            if (!s)
                return 0;
            // alternar toggles, so a code already ticked would be unticked. Most callers first
            // check chkInstrucao. A code the picker has no node for is skipped.
            for (int c : codigos)
                if (QTreeWidgetItem *no = s->noInstrucao(c))
                    s->alternar(no);
            QTest::mouseClick(s->cmdOkSelSacado, Qt::LeftButton);
            return 1;
        });
        clicar(selecionar);
    }

    // A message button: the picker with the lines typed, then confirmed.
    static void escolherMensagem(QAbstractButton *botao, const QStringList &linhas)
    {
        // The lines are captured by value. After the first, each line is preceded by Return in
        // txtMsg. Two lines therefore reach the database joined by CR LF, which the Frente query
        // turns into '/'.
        ExibidorModalTemporario exibidor([linhas](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorMensagens *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            s->txtMsg->setFocus();
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(s->txtMsg, Qt::Key_Return);
                teclar(s->txtMsg, linhas.at(i));
            }
            QTest::mouseClick(s->CmdConf, Qt::LeftButton);
            return 1;
        });
        clicar(botao);
    }

    template <class T>
    T *tela() const
    {
        // Null when atual is unset or is a screen of another kind. Several helpers built on it
        // assert non-null before use.
        return qobject_cast<T *>(atual);
    }

    // The inputs the screen shows enabled now, by name.
    QStringList entradasHabilitadas() const
    {
        QStringList r;
        // Searches every descendant of the open screen, and only visible, enabled widgets count.
        // Buttons, options and check boxes are never counted, so rows for them add coverage
        // without being required.
        for (QWidget *w : atual->findChildren<QWidget *>()) {
            if (!w->isVisible() || !w->isEnabled())
                continue;
            // The QLineEdit an editable QComboBox holds has the combo as its parent. It is
            // skipped, so the combo is counted once under its own name.
            const bool entrada = (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())
                                  && !static_cast<QLineEdit *>(w)->isReadOnly())
                                 || qobject_cast<QComboBox *>(w)
                                 || (qobject_cast<QPlainTextEdit *>(w) && !static_cast<QPlainTextEdit *>(w)->isReadOnly())
                                 || (qobject_cast<QTextEdit *>(w) && !static_cast<QTextEdit *>(w)->isReadOnly());
            if (entrada)
                r << w->objectName();
        }
        // Sorted so the list of inputs without a row reads the same on every run.
        r.sort();
        return r;
    }

    // What the save holds: the rows of a query, or (for "modelo:" and the
    // keys) the values of the model file's lines of those keys.
    static QString valor(const char *consulta)
    {
        const QString texto = QString::fromUtf8(consulta);
        // "senha:" and the user and the password: whether the user's stored
        // hash is that password's.
        if (texto.startsWith(QLatin1String("senha:"))) {
            // Dropping the six characters of "senha:" and splitting on ',' leaves the user and the
            // password. "senha:NOVO,troca#77" checks NOVO's hash against troca#77.
            const QStringList partes = texto.mid(6).split(u',');
            const QString hash =
                gCnnBanco.valorUnico(QStringLiteral("SELECT Senha FROM TBLOGIN WHERE Cod_Usuario = ?"), {partes.at(0)}).toString();
            return Senhas::confere(partes.at(1), hash) ? QStringLiteral("confere") : QStringLiteral("não confere");
        }
        if (texto.startsWith(QLatin1String("modelo:"))) {
            QFile f(arquivoModelo());
            // With no model file the result is empty. A row expecting a model value then passes
            // only when a box names its input.
            if (!f.open(QIODevice::ReadOnly))
                return QString();
            // The file is read as Latin-1 and split on CR LF, so a line keeps no trailing CR.
            const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
            QStringList r;
            // For each key in order, each line starting with the key followed by '=' adds its text
            // after the '='. The '=' keeps "instrucao1_valor" from matching "instrucao10_valor". A
            // key with no line adds nothing, which shortens the joined result rather than leaving
            // an empty slot.
            for (const QString &chave : texto.mid(7).split(u','))
                for (const QString &l : linhas)
                    if (l.startsWith(chave + u'='))
                        r << l.mid(chave.size() + 1);
            return r.join(u'|');
        }
        // Any other text is run as SQL. Every column of every row is joined with '|' in row order:
        // two rows "a" and "b" give "a|b", and no rows give "".
        Registros rs = gCnnBanco.consultar(QString::fromUtf8(consulta));
        QStringList r;
        for (; !rs.fim(); rs.proximo())
            for (int i = 0; i < rs.colunas(); ++i)
                r << rs.valor(i).toString();
        return r.join(u'|');
    }

    // Static because digitar is static. DigitadoComClique sets it before the base SetUp and clears
    // it after the base TearDown.
    static inline bool cliqueNasMascaras = false;

    // Declared first, so it is destroyed after the registry and the main window that use its
    // database and script.
    Ambiente amb; // 15/03/2024 10:00:00
    // Filled in SetUp by registrarTodasAsTelas. The openers reach screens through it by name, and
    // TearDown destroys them all.
    RegistroTelas registro;
    std::unique_ptr<FrmPrincipal> principal;
    // Set by each opener to the screen under test, and read by tela<T>, entradasHabilitadas and
    // nomeGrupo. It stays null until an opener runs.
    QWidget *atual = nullptr;
};

// The preparar of both inclusion screens. It gives CmbCedente a second item, and the row's code is
// what their CmbCedente rows expect stored.
void inserirOutroBeneficiario(Digitado &)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Guarda_ultimo_nosso_numero)"
                                      " VALUES ('0001765432109', 'BENEFICIARIO DOIS', '00000010')"));
}

// --- title entry -----------------------------------------------------------------

using titles::FrmTitulos_inclusao;

// The entry's required inputs are typed in screen order before the rows, so a row that changes one
// of them still leaves a title the save can accept.
void abrirInclusaoTitulo(Digitado &c, const std::function<void()> &digitar)
{
    auto *t = c.registro.obter<FrmTitulos_inclusao>(FrmTitulos_inclusao::Nome);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*t));
    c.atual = t;
    // Item 0 is chosen only when the screen opened with no beneficiary chosen.
    if (t->CmbCedente->currentIndex() < 0)
        Digitado::escolherItem(t->CmbCedente, t->CmbCedente->itemText(0));
    // Masks take digits only, eight for a date. The mask supplies the separators, as the emission
    // row's stored value shows.
    Digitado::digitar(t->mskdataEmissao, QStringLiteral("15032024"));
    Digitado::digitar(t->txtseuNumero, QStringLiteral("NF-1"));
    // Amounts are typed with a comma. The title's value is stored as a number, so "250,50" is read
    // back as "250.5".
    Digitado::digitar(t->txtValorTitulo, QStringLiteral("100,00"));
    Digitado::digitar(t->mskVencimento, QStringLiteral("15042024"));
    Digitado::escolherItem(t->cmbAceite, QStringLiteral("N"));
    // Tab leaves the inscription before the name is typed. Leaving it fills or clears the payer's
    // other inputs, as the inscription row of this table notes.
    Digitado::digitar(t->pagador->inscricao, CnpjPagador);
    Digitado::tab();
    Digitado::digitar(t->pagador->nome, QStringLiteral("PAGADOR PADRAO"));
    Digitado::digitar(t->pagador->endereco, QStringLiteral("RUA A, 1"));
    Digitado::digitar(t->pagador->cep, QStringLiteral("01310100"));
    Digitado::tab();
    // The rows are typed here, after every required input and before Salvar.
    digitar();
    Digitado::clicar(t->cmdSalvar);
}

// Null unless atual is the title entry. Every entry row reaches the screen through it.
FrmTitulos_inclusao *inclusao(Digitado &c) { return c.tela<FrmTitulos_inclusao>(); }

// The instruction frames a user ticks in the picker (08, 09, 13, 14 and 18
// come only from a stored title or the defaults): each ticked, then every
// input of its frame typed; the values in the title's row of that
// instruction.
struct FrameInstrucao {
    // The instruction's code, used both for ticking in the picker and for the TBTITULO_INSTRUCAO
    // query.
    int codigo;
    const char *campo; // its first input
    // Name and text pairs, typed in this order. Dates are eight digits, amounts and percentages
    // use a comma.
    QList<std::pair<const char *, const char *>> digitados;
    const char *esperado; // prazo|percentual|valor, after Data| where the frame has a date
    // Three '|' means four fields. "0|2.5|12.34" has two and "10/04/2024|0|2.5|12.34" three, so
    // only the second has a date.
    bool comData() const { return QByteArray(esperado).count('|') == 3; }
};
const QList<FrameInstrucao> &framesInstrucao()
{
    // Function-local static, so the &fi the entry lambdas capture stays valid for the life of the
    // tests. The expected amounts follow the database's number form: "2,5" becomes 2.5 and "12,34"
    // becomes 12.34.
    static const QList<FrameInstrucao> f = {
        {1, "txtValor_instr01", {{"txtValor_instr01", "12,34"}}, "0|0|12.34"},
        {2, "mskData_instr02", {{"mskData_instr02", "10042024"}, {"txtValor_instr02", "12,34"}}, "10/04/2024|0|0|12.34"},
        {3,
         "MSKDATA_INSTR_03",
         {{"MSKDATA_INSTR_03", "10042024"}, {"txtPerc_Instr03", "2,5"}, {"txtValor_instr03", "12,34"}},
         "10/04/2024|0|2.5|12.34"},
        {4, "txtValor_instr04", {{"txtValor_instr04", "12,34"}}, "0|0|12.34"},
        {5, "txtValor_instr05", {{"txtValor_instr05", "12,34"}}, "0|0|12.34"},
        {6, "txtValor_instr06", {{"txtValor_instr06", "12,34"}}, "0|0|12.34"},
        {7, "txtPerc_instr07", {{"txtPerc_instr07", "2,5"}, {"txtValor_instr07", "12,34"}}, "0|2.5|12.34"},
        {10, "txtperc_instr10", {{"txtperc_instr10", "2,5"}}, "0|2.5|0"},
        {11, "txtPrazo_instr11", {{"txtPrazo_instr11", "5"}}, "5|0|0"},
        {12, "txtPrazo_instr12", {{"txtPrazo_instr12", "5"}, {"txtPerc_instr12", "2,5"}}, "5|2.5|0"},
        {15, "txtPrazo_instr15", {{"txtPrazo_instr15", "5"}}, "5|0|0"},
        {16, "txtPrazo_instr16", {{"txtPrazo_instr16", "5"}}, "5|0|0"},
    };
    return f;
}

// Rows of the instruction frames of a title screen whose frame is
// `quadro`, saved in TBTITULO_INSTRUCAO.
QList<Entrada> entradasInstrucoes(std::function<titles::QuadroInstrucoes *(Digitado &)> quadro, qint64 depoisDoTitulo = 0)
{
    QList<Entrada> r;
    // One row per frame, each marked soSozinha through the final true. The frames are never typed
    // together in the "todas" case.
    for (const FrameInstrucao &fi : framesInstrucao()) {
        // The texts live as long as the table of cases.
        static QList<QByteArray> consultas;
        // For code 2 with depoisDoTitulo 0 this gives "SELECT Data, prazo, percentual, valor FROM
        // TBTITULO_INSTRUCAO WHERE cod_texto_instrucao = 2 AND Cod_Titulo > 0".
        consultas << QStringLiteral("SELECT %1prazo, percentual, valor FROM TBTITULO_INSTRUCAO"
                                    " WHERE cod_texto_instrucao = %2 AND Cod_Titulo > %3")
                         .arg(fi.comData() ? QStringLiteral("Data, ") : QString())
                         .arg(fi.codigo)
                         .arg(depoisDoTitulo)
                         .toUtf8();
        r << Entrada{fi.campo,
                     "instru",
                     [&fi, quadro](Digitado &c) {
                         // quadro is called at typing time because the screen exists only once
                         // executar has opened it.
                         titles::QuadroInstrucoes *q = quadro(c);
                         // The picker toggles, so it is used only when the frame is not ticked
                         // yet.
                         if (!q->chkInstrucao(fi.codigo)->isChecked())
                             Digitado::selecionarInstrucoes(q->cmdInstrucoes, {fi.codigo});
                         for (const auto &[nome, valor] : fi.digitados) {
                             // Each input is found by name under the frame. A missing one is a
                             // fatal failure that ends this row.
                             auto *campo = q->findChild<QLineEdit *>(QString::fromLatin1(nome));
                             ASSERT_NE(campo, nullptr) << nome;
                             Digitado::digitar(campo, QString::fromLatin1(valor));
                         }
                     },
                     consultas.last().constData(),
                     fi.esperado,
                     true};
    }
    return r;
}

// The three message places of a title screen, each from its picker.
QList<Entrada> entradasMensagens(std::function<titles::TelaTitulo *(Digitado &)> tela, bool comCedente = true)
{
    // Neither message row is soSozinha, so the "todas" case types them together. Each query
    // selects by Local_Impressao, so the two rows read apart.
    QList<Entrada> r = {
        {"cmdSelMensagemFrente", "mensagem",
         [tela](Digitado &c) {
             Digitado::escolherMensagem(tela(c)->cmdSelMensagemFrente, {QStringLiteral("Frente 1"), QStringLiteral("Frente 2")});
         },
         "SELECT replace(Descr_mensagem, char(13, 10), '/') FROM TBTITULO_MENSAGEM WHERE Local_Impressao = 'F'",
         "Frente 1/Frente 2"},
        {"CmdMsgVerso", "mensagem",
         [tela](Digitado &c) { Digitado::escolherMensagem(tela(c)->CmdMsgVerso, {QStringLiteral("Verso do boleto")}); },
         "SELECT Descr_mensagem FROM TBTITULO_MENSAGEM WHERE Local_Impressao = 'V'", "Verso do boleto"},
    };
    // Left out where a screen shows no beneficiary message. The edit screen passes false.
    if (comCedente)
        r << Entrada{"cmdmsgcedente", "mensagem",
                     [tela](Digitado &c) { Digitado::escolherMensagem(tela(c)->cmdmsgcedente, {QStringLiteral("Recibo")}); },
                     "SELECT Descr_mensagem FROM TBTITULO_MENSAGEM WHERE Local_Impressao = 'C'", "Recibo"};
    return r;
}

// The inputs the title entry and edit screens share, before the document
// list and after it, in the order the screens show them.
QList<Entrada> entradasDoTituloAntesDoDocumento(const std::function<titles::TelaTitulo *(Digitado &)> &tela)
{
    using D = Digitado;
    // Shared by the entry and edit screens through tela. Three of these four rows are soSozinha
    // because each one clears or changes lists the other rows have chosen from.
    return {
        // The bloqueto empties the lists after it: chosen again.
        {"CmbBloqueto", "bloqueto",
         [tela](Digitado &c) {
             titles::TelaTitulo *t = tela(c);
             // After the bloqueto changes, the carteira and document lists are refilled, and item
             // 0 is chosen in each so the save has them.
             D::escolherItem(t->CmbBloqueto, QStringLiteral("BOLETO SEM VALOR (00)"));
             D::escolherItem(t->cmbCarteira, t->cmbCarteira->itemText(0));
             D::escolherItem(t->cmbDocumento, t->cmbDocumento->itemText(0));
         },
         "SELECT Cod_Bloqueto FROM TBTITULO", "2", true},
        {"cmbCarteira", "carteira",
         [tela](Digitado &c) { D::escolherItem(tela(c)->cmbCarteira, QStringLiteral("8153.35 - COBRANÇA VINCULADA")); },
         "SELECT Cod_Carteira FROM TBTITULO", "3"},
        // The modality and the printing party empty the lists: chosen again.
        {"optDesconto", "desconto",
         [tela](Digitado &c) {
             titles::TelaTitulo *t = tela(c);
             D::clicar(t->optDesconto);
             // Only a list left without a choice gets item 0. A list that kept its choice is left
             // as it is.
             for (QComboBox *lista : {t->CmbBloqueto, t->cmbCarteira, t->cmbDocumento})
                 if (lista->currentIndex() < 0)
                     D::escolherItem(lista, lista->itemText(0));
             // A discount's payer lives where the bank's own agencies serve.
             D::digitar(t->pagador->cep, QStringLiteral("90010000"));
             D::tab();
         },
         "SELECT Tipo_cobranca FROM TBTITULO", "D", true},
        {"OptImprimeCliente", "impress",
         [tela](Digitado &c) {
             titles::TelaTitulo *t = tela(c);
             D::clicar(t->OptImprimeCliente);
             for (QComboBox *lista : {t->CmbBloqueto, t->cmbCarteira, t->cmbDocumento})
                 if (lista->currentIndex() < 0)
                     D::escolherItem(lista, lista->itemText(0));
         },
         "SELECT resp_impressao FROM TBTITULO", "C", true},
    };
}

QList<Entrada> entradasDoTituloDepoisDoDocumento(const std::function<titles::TelaTitulo *(Digitado &)> &tela)
{
    using D = Digitado;
    // Masks take digits and are read back with slashes. Amounts are typed with a comma and read
    // back as numbers without trailing zeros.
    return {
        {"mskdataEmissao", "emissão", [tela](Digitado &c) { D::digitar(tela(c)->mskdataEmissao, QStringLiteral("14032024")); },
         "SELECT Data_Emissao FROM TBTITULO", "14/03/2024"},
        {"txtseuNumero", "seu número", [tela](Digitado &c) { D::digitar(tela(c)->txtseuNumero, QStringLiteral("NF-77")); },
         "SELECT Seu_Numero FROM TBTITULO", "NF-77"},
        {"txtValorTitulo", "valor", [tela](Digitado &c) { D::digitar(tela(c)->txtValorTitulo, QStringLiteral("250,50")); },
         "SELECT Valor_Titulo FROM TBTITULO", "250.5"},
        {"mskVencimento", "vencimento", [tela](Digitado &c) { D::digitar(tela(c)->mskVencimento, QStringLiteral("20052024")); },
         "SELECT Data_Vencimento FROM TBTITULO", "20/05/2024"},
        {"cmbAceite", "aceite", [tela](Digitado &c) { D::escolherItem(tela(c)->cmbAceite, QStringLiteral("S")); },
         "SELECT Ind_Aceite FROM TBTITULO", "S"},
        {"txtIdentificacao", "identificação",
         [tela](Digitado &c) { D::digitar(tela(c)->txtIdentificacao, QStringLiteral("PEDIDO 5")); },
         "SELECT Chave_Cliente FROM TBTITULO", "PEDIDO 5"},
    };
}

// A series of three parcels, the seu número they share typed.
void tresParcelas(FrmTitulos_inclusao *t)
{
    Digitado::digitar(t->txtseuNumero, QStringLiteral("NF"));
    Digitado::clicar(t->OptCobParcelada);
    Digitado::digitar(t->TxtQtdParc, QStringLiteral("3"));
}
// The series' due dates, in the order its titles were saved.
const char *const VencimentosDaSerie =
    "SELECT group_concat(Data_Vencimento, ' ') FROM (SELECT Data_Vencimento FROM TBTITULO ORDER BY Cod_Titulo)";

QList<Entrada> entradasInclusao()
{
    using D = Digitado;
    // Each with a changed field beside it: a request of nothing is refused.
    QList<Entrada> r = {
        {"CmbCedente", "benefici",
         [](Digitado &c) { D::escolherItem(inclusao(c)->CmbCedente, QStringLiteral("0001-7654321-09 - BENEFICIARIO DOIS")); },
         "SELECT Cod_cedente FROM TBTITULO", "0001765432109"},
    };
    // A single accessor shared by both halves of the common rows and by the message rows.
    const auto tela = [](Digitado &c) -> titles::TelaTitulo * { return inclusao(c); };
    r << entradasDoTituloAntesDoDocumento(tela);
    // cmbDocumento comes between the shared halves so that, typed in order, the entry's rows
    // follow its screen. Its expected value is stored as a code.
    r << QList<Entrada>{
        {"cmbDocumento", "documento",
         [](Digitado &c) { D::escolherItem(inclusao(c)->cmbDocumento, QStringLiteral("NP - NOTA PROMISSÓRIA")); },
         "SELECT Num_Documento FROM TBTITULO", "2"},
    };
    r << entradasDoTituloDepoisDoDocumento(tela);
    r << QList<Entrada>{
        // Another payer: the inscription clears what was typed of the
        // first one, typed again after it.
        {"mskInscricao_sac", "inscrição",
         [](Digitado &c) {
             FrmTitulos_inclusao *t = inclusao(c);
             // The second payer's inscription. Its name, address and CEP are typed again after Tab
             // because leaving the inscription clears them.
             D::digitar(t->pagador->inscricao, QStringLiteral("11444777000161"));
             D::tab();
             D::digitar(t->pagador->nome, QStringLiteral("PAGADOR PADRAO"));
             D::digitar(t->pagador->endereco, QStringLiteral("RUA A, 1"));
             D::digitar(t->pagador->cep, QStringLiteral("01310100"));
             D::tab();
         },
         "SELECT Cod_Sacado FROM TBTITULO", "11444777000161"},
        {"txtnomesacado", "nome", [](Digitado &c) { D::digitar(inclusao(c)->pagador->nome, QStringLiteral("OUTRO NOME")); },
         "SELECT Nome_Sacado FROM TBTITULO", "OUTRO NOME"},
        {"txtEnderecoSacado", "endereço",
         [](Digitado &c) { D::digitar(inclusao(c)->pagador->endereco, QStringLiteral("RUA B, 2")); },
         "SELECT Endereco_Sacado FROM TBTITULO", "RUA B, 2"},
        {"MskCEPSacado", "CEP",
         [](Digitado &c) {
             // Only the entry reads city and UF with the CEP, since it has no row of its own for
             // the city.
             D::digitar(inclusao(c)->pagador->cep, QStringLiteral("90010000"));
             D::tab();
         },
         "SELECT cep_sacado || ' ' || Cidade_Sacado || ' ' || UF_Sacado FROM TBTITULO", "90010000 PORTO ALEGRE RS"},
        {"txtNosso_numero", "nosso número",
         [](Digitado &c) {
             // OptManual makes the nosso número typeable. The row is soSozinha because it changes
             // how the title is numbered.
             D::clicar(inclusao(c)->OptManual);
             D::digitar(inclusao(c)->txtNosso_numero, QStringLiteral("00000077"));
         },
         "SELECT Nosso_Numero FROM TBTITULO", "00000077", true},
        // The drawer, opened by a document that takes one.
        {"mskInscricao_sacador", "sacador",
         [](Digitado &c) {
             FrmTitulos_inclusao *t = inclusao(c);
             // The document is chosen first, since this document is what makes the drawer inputs
             // available.
             D::escolherItem(t->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
             // The CPF option is set before the eleven-digit inscription is typed, and the stored
             // kind is read back as "F".
             D::clicar(t->sacador->cpf);
             D::digitar(t->sacador->inscricao, CpfSacador);
             D::tab();
             D::digitar(t->sacador->nome, QStringLiteral("MARIA SOUZA"));
             D::digitar(t->sacador->endereco, QStringLiteral("AV. BRASIL, 200"));
             D::digitar(t->sacador->cep, QStringLiteral("01310000"));
             D::tab();
         },
         "SELECT Tipo_Sacador || ' ' || Cod_Sacador || ' ' || Nome_Sacador || ' ' || Endereco_Sacador || ' '"
         " || cep_sacador || ' ' || Cidade_Sacador || ' ' || UF_Sacador FROM TBTITULO",
         "F 52998224725 MARIA SOUZA AV. BRASIL, 200 01310000 SAO PAULO SP", true},
        // A series: three parcels, 30 days apart or on a day of the month.
        {"TxtPrazo", "prazo",
         [](Digitado &c) {
             FrmTitulos_inclusao *t = inclusao(c);
             // The series is set up first. The first parcel keeps the due date typed when the
             // screen opened, and each later one falls 30 days after the one before. Across a
             // 31-day month the day moves back by one.
             tresParcelas(t);
             D::clicar(t->optPrazo);
             D::digitar(t->TxtPrazo, QStringLiteral("30"));
         },
         VencimentosDaSerie, "15/04/2024 15/05/2024 14/06/2024", true},
        {"cmbDia", "dia",
         [](Digitado &c) {
             FrmTitulos_inclusao *t = inclusao(c);
             tresParcelas(t);
             // With optDia each parcel after the first falls on the chosen day of the following
             // months, while the first keeps the date typed at opening.
             D::clicar(t->optDia);
             D::escolherItem(t->cmbDia, QStringLiteral("20"));
         },
         VencimentosDaSerie, "15/04/2024 20/05/2024 20/06/2024", true},
    };
    // The entry's frame, read with depoisDoTitulo 0, so every instruction row in the database
    // counts.
    r << entradasInstrucoes([](Digitado &c) { return inclusao(c)->instrucoes; });
    r << entradasMensagens([](Digitado &c) -> titles::TelaTitulo * { return inclusao(c); });
    return r;
}

// --- title edit -------------------------------------------------------------------------

using titles::FrmTitulos_alteracao_normal;

// The title list's helpers, reached from here.
struct ApoioLista : TesteTelaTitulo {
    using TesteTelaTitulo::cliqueDireito;
    using TesteTelaTitulo::marcarTitulos;
};

// The title opened from the list's "Alterar": unsent, printed by the bank,
// document 51 with its drawer, no instruction nor message.
void abrirEdicaoTitulo(Digitado &c, const std::function<void()> &digitar)
{
    edicao::inserirTitulo({.completo = false});
    c.principal->acao(QStringLiteral("MnuTitulos"))->trigger();
    auto *lista = qobject_cast<titles::lista::FrmTitulos_relaciona *>(c.registro.tela(titles::lista::FrmTitulos_relaciona::Nome));
    ASSERT_NE(lista, nullptr);
    // Both helpers are static members reached through ApoioLista's using-declarations, so no
    // TesteTelaTitulo instance is needed.
    ApoioLista::marcarTitulos(lista, {1});
    ApoioLista::cliqueDireito(*c.principal, lista);
    c.principal->acao(QStringLiteral("MnuAltTit"))->trigger();
    auto *t = qobject_cast<FrmTitulos_alteracao_normal *>(c.registro.tela(FrmTitulos_alteracao_normal::Nome));
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*t));
    // Set only once the edit screen is found and active, so the rows see it.
    c.atual = t;
    digitar();
    Digitado::clicar(t->cmdSalvar);
}

FrmTitulos_alteracao_normal *edicaoTitulo(Digitado &c) { return c.tela<FrmTitulos_alteracao_normal>(); }

QList<Entrada> entradasEdicao()
{
    using D = Digitado;
    // The edit screen has no CmbCedente row. Its rows begin with the shared ones before the
    // document list.
    const auto tela = [](Digitado &c) -> titles::TelaTitulo * { return edicaoTitulo(c); };
    QList<Entrada> r = entradasDoTituloAntesDoDocumento(tela);
    r << QList<Entrada>{
        {"cmbDocumento", "documento",
         [](Digitado &c) {
             // A document that takes a drawer. Its stored code is what the query reads back.
             D::escolherItem(edicaoTitulo(c)->cmbDocumento, QStringLiteral("DSS - DUPLICATA DE SERVIÇO COM SACADOR"));
         },
         "SELECT Num_Documento FROM TBTITULO", "52"},
    };
    r << entradasDoTituloDepoisDoDocumento(tela);
    r << QList<Entrada>{
        {"mskInscricao_sac", "inscrição",
         [](Digitado &c) {
             FrmTitulos_alteracao_normal *t = edicaoTitulo(c);
             // The CNPJ option is set before the fourteen-digit inscription, and the query reads
             // kind and code as "J 11444777000161".
             D::clicar(t->pagador->cnpj);
             D::digitar(t->pagador->inscricao, QStringLiteral("11444777000161"));
             D::tab();
             D::digitar(t->pagador->nome, QStringLiteral("PAGADOR PADRAO"));
             D::digitar(t->pagador->endereco, QStringLiteral("RUA A, 1"));
             D::digitar(t->pagador->cep, QStringLiteral("01310100"));
             D::tab();
         },
         "SELECT Tipo_Sacado || ' ' || Cod_Sacado FROM TBTITULO", "J 11444777000161", true},
        {"txtEnderecoSacado", "endereço",
         [](Digitado &c) { D::digitar(edicaoTitulo(c)->pagador->endereco, QStringLiteral("RUA B, 2")); },
         "SELECT Endereco_Sacado FROM TBTITULO", "RUA B, 2"},
        {"MskCEPSacado", "CEP",
         [](Digitado &c) {
             // The query leaves the city out. In the "todas" case the txtCidade row, typed later,
             // overwrites the city this CEP filled, and both rows can still pass.
             D::digitar(edicaoTitulo(c)->pagador->cep, QStringLiteral("90010000"));
             D::tab();
         },
         "SELECT cep_sacado || ' ' || UF_Sacado FROM TBTITULO", "90010000 RS"},
        {"txtCidade", "cidade", [](Digitado &c) { D::digitar(edicaoTitulo(c)->pagador->cidade, QStringLiteral("OSASCO")); },
         "SELECT Cidade_Sacado FROM TBTITULO", "OSASCO"},
        {"mskInscricao_sacador", "sacador",
         [](Digitado &c) {
             // Kind and inscription only. The drawer's name, address and CEP each have their own
             // row below.
             FrmTitulos_alteracao_normal *t = edicaoTitulo(c);
             D::clicar(t->sacador->cpf);
             D::digitar(t->sacador->inscricao, CpfSacador);
             D::tab();
         },
         "SELECT Tipo_Sacador || ' ' || Cod_Sacador FROM TBTITULO", "F 52998224725", true},
        {"txtsacador", "sacador", [](Digitado &c) { D::digitar(edicaoTitulo(c)->sacador->nome, QStringLiteral("MARIA SOUZA")); },
         "SELECT Nome_Sacador FROM TBTITULO", "MARIA SOUZA"},
        {"txtEnderecoSacador", "sacador",
         [](Digitado &c) { D::digitar(edicaoTitulo(c)->sacador->endereco, QStringLiteral("AV. BRASIL, 200")); },
         "SELECT Endereco_Sacador FROM TBTITULO", "AV. BRASIL, 200"},
        {"MskCEPSacador", "CEP",
         [](Digitado &c) {
             // 90020000 lies in bank 907's range, so the drawer's city and UF come from that
             // range's locality.
             D::digitar(edicaoTitulo(c)->sacador->cep, QStringLiteral("90020000"));
             D::tab();
         },
         "SELECT cep_sacador || ' ' || Cidade_Sacador || ' ' || UF_Sacador FROM TBTITULO", "90020000 PORTO ALEGRE RS"},
    };
    r << entradasInstrucoes([](Digitado &c) { return edicaoTitulo(c)->instrucoes; });
    // Its document takes a drawer: no beneficiary's message.
    r << entradasMensagens([](Digitado &c) -> titles::TelaTitulo * { return edicaoTitulo(c); }, false);
    return r;
}

// --- requests of registered titles ----------------------------------------------------------

using titles::alteracao::FrmAlteracaoTitulos;
using titles::alteracao::FrmAlteracaoTitulos_relaciona;

// The nosso número of the title both request screens are about. The inclusion types it followed by
// its computed check digits.
const QString NossoPedido = QStringLiteral("00123456");

// Null unless atual is a request screen. The inclusion and the edit share the FrmAlteracaoTitulos
// class.
FrmAlteracaoTitulos *pedido(Digitado &c) { return c.tela<FrmAlteracaoTitulos>(); }

// A new request of the title 00123456: its nosso número typed with its
// check digits, "Dados do Título" chosen.
void abrirInclusaoPedido(Digitado &c, const std::function<void()> &digitar)
{
    // Title 1 with this nosso número must exist before the screen looks it up on leaving the box.
    alteracao::inserirTitulo(1, NossoPedido);
    auto *t = c.registro.obter<FrmAlteracaoTitulos>(FrmAlteracaoTitulos::NomeInclusao);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*t));
    c.atual = t;
    if (t->CmbCedente->currentIndex() < 0)
        Digitado::escolherItem(t->CmbCedente, t->CmbCedente->itemText(0));
    // The digits are asserted computed before they are appended, so a failed computation never
    // types a short number.
    const Bancos::Digitos dv = Bancos::nnumcalc(NossoPedido, 8);
    ASSERT_TRUE(dv.calculados());
    Digitado::digitar(t->TxtNosso_numero, NossoPedido + dv.digitos);
    // Tab leaves the box so the title is found before "Dados do Título" is chosen.
    Digitado::tab();
    Digitado::clicar(t->OptDadostitulo);
    digitar();
    Digitado::clicar(t->cmdSalvar);
}

// A stored request of the title (its seu número), from the list's "Alterar".
void abrirEdicaoPedido(Digitado &c, const std::function<void()> &digitar)
{
    alteracao::inserirTitulo(1, NossoPedido);
    // Request 7 of kind "A" already holds field code 8. The list's "Alterar" opens it for editing.
    alteracao::inserirPedido(7, QStringLiteral("A"), NossoPedido);
    alteracao::inserirCampos(7, {{8, QStringLiteral("NF 1")}});
    c.principal->acao(QStringLiteral("MnuAlteracao_titulos_registrados"))->trigger();
    auto *lista = qobject_cast<FrmAlteracaoTitulos_relaciona *>(c.registro.tela(FrmAlteracaoTitulos_relaciona::Nome));
    ASSERT_NE(lista, nullptr);
    // Every row is set explicitly, marked only when it is request 7, so no other row stays ticked.
    for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
        lista->lvwRelaciona->definirMarcado(i, lista->codAlteracaoDaLinha(i) == 7);
    c.registro.executarComando(QStringLiteral("MnuAlt_alt_TIT"));
    auto *t = qobject_cast<FrmAlteracaoTitulos *>(c.registro.tela(FrmAlteracaoTitulos::NomeEdicao));
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*t));
    c.atual = t;
    digitar();
    Digitado::clicar(t->cmdSalvar);
}

// The odd values a tired clerk types into the request's numbers, each typed
// alone: stored as its box shows it once left, or refused naming the box. A
// days box that takes no comma keeps the digits typed.
QList<Entrada> numerosDigitadosPedido()
{
    using D = Digitado;
    // Each box's row data, with a pointer to the box's member, so one lambda reaches any of the
    // three boxes.
    struct Caixa {
        const char *campo;
        const char *rotulo;
        QLineEdit *FrmAlteracaoTitulos::*caixa;
        const char *consulta;
        bool dias;
    };
    const Caixa caixas[] = {
        {"TxtValorConceder", "conceder", &FrmAlteracaoTitulos::TxtValorConceder,
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 4", false},
        {"txtValorCancelar", "cancelar", &FrmAlteracaoTitulos::txtValorCancelar,
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 5", false},
        {"txtNumDias", "dias", &FrmAlteracaoTitulos::txtNumDias,
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 16", true},
    };
    struct Valor {
        const char *digitado;
        const char *valor; // as an amount box shows it once left; nullptr: refused
        const char *dias;  // as a days box keeps it; nullptr: not typed there
    };
    // Six odd values. A null valor means a refusal is wanted in an amount box, and a null dias
    // means the value is not typed into the days box.
    const Valor valores[] = {
        {"5,", "5,00", "5"},         {",5", "0,50", "5"},          {"1,", "1,00", "1"},
        {"0,001", nullptr, nullptr}, {"12,345", nullptr, nullptr}, {"1.234,56", "1.234,56", nullptr},
    };
    // The rows' names live as long as the table.
    static QList<QByteArray> nomes;
    QList<Entrada> r;
    for (const Caixa &c : caixas) {
        for (const Valor &v : valores) {
            // The days box gets only the three values with a dias entry. With the six values in
            // each amount box that makes fifteen rows.
            if (c.dias && !v.dias)
                continue;
            // Names such as "TxtValorConceder 5,". They are no widget's name, so they never match
            // an enabled input and only name the test.
            nomes << QByteArray(c.campo) + ' ' + v.digitado;
            const QString digitado = QString::fromUtf8(v.digitado);
            // Copied out because c and v refer to arrays local to this function, which are gone
            // when the lambda runs.
            const auto caixa = c.caixa;
            const bool dias = c.dias;
            r.append({nomes.last().constData(), c.rotulo,
                      [caixa, dias, digitado](Digitado &d) {
                          if (dias)
                              D::clicar(pedido(d)->OptAlterarDias);
                          D::digitar(pedido(d)->*caixa, digitado);
                      },
                      c.consulta, c.dias ? v.dias : (v.valor ? v.valor : v.digitado), true});
        }
    }
    // A date half typed.
    r.append({"mskVencimento 2005", "vencimento",
              [](Digitado &c) { D::digitar(pedido(c)->mskVencimento, QStringLiteral("2005")); },
              "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 6", "20/05/", true});
    // The drawer's kind without its inscription: a kind is stored only
    // beside an inscription.
    for (const bool cpf : {true, false})
        r.append({cpf ? "optCPFSacador sem inscrição" : "optCnpjSacador sem inscrição", "inscrição do sacador",
                  [cpf](Digitado &c) { D::clicar(cpf ? pedido(c)->sacador->cpf : pedido(c)->sacador->cnpj); },
                  "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 90 AND cod_alteracao IN"
                  " (SELECT cod_alteracao FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 91)",
                  cpf ? "F" : "J", true});
    return r;
}

// The changed fields of the request by their codes.
QList<Entrada> entradasPedido()
{
    using D = Digitado;
    // Each row reads one code of TBCAMPOS_ALTERADOS. The request keeps amounts as typed text,
    // "10,00", unlike the title's numbers.
    QList<Entrada> r = {
        {"txtSeuNumero", "seu número", [](Digitado &c) { D::digitar(pedido(c)->txtSeuNumero, QStringLiteral("NF-77")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 8", "NF-77"},
        {"CmbVCTO", "vencimento",
         [](Digitado &c) {
             // "Data" is chosen before the date is typed. The row is soSozinha while the
             // mskVencimento row uses the same code 6.
             D::escolherItem(pedido(c)->CmbVCTO, QStringLiteral("Data"));
             D::digitar(pedido(c)->mskVencimento, QStringLiteral("20052024"));
         },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 6", "20/05/2024", true},
        {"mskVencimento", "vencimento", [](Digitado &c) { D::digitar(pedido(c)->mskVencimento, QStringLiteral("20052024")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 6", "20/05/2024"},
        {"txtIdentificacao", "identificação",
         [](Digitado &c) { D::digitar(pedido(c)->txtIdentificacao, QStringLiteral("PEDIDO 5")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 7", "PEDIDO 5"},
        {"txtnomesacado", "nome", [](Digitado &c) { D::digitar(pedido(c)->pagador->nome, QStringLiteral("OUTRO NOME")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 18", "OUTRO NOME"},
        {"txtEnderecoSacado", "endereço",
         [](Digitado &c) { D::digitar(pedido(c)->pagador->endereco, QStringLiteral("RUA B, 2")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 19", "RUA B, 2"},
        {"MskCEPSacado", "CEP",
         [](Digitado &c) {
             // Tab leaves the CEP before the save. Only the CEP's own code is read here.
             D::digitar(pedido(c)->pagador->cep, QStringLiteral("01310200"));
             D::tab();
         },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 21", "01310200"},
        {"txtCidade", "cidade", [](Digitado &c) { D::digitar(pedido(c)->pagador->cidade, QStringLiteral("OSASCO")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 20", "OSASCO"},
        {"TxtValorConceder", "conceder", [](Digitado &c) { D::digitar(pedido(c)->TxtValorConceder, QStringLiteral("10,00")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 4", "10,00"},
        {"txtValorCancelar", "cancelar", [](Digitado &c) { D::digitar(pedido(c)->txtValorCancelar, QStringLiteral("5,00")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 5", "5,00"},
        {"txtNumDias", "dias",
         [](Digitado &c) {
             D::clicar(pedido(c)->OptAlterarDias);
             D::digitar(pedido(c)->txtNumDias, QStringLiteral("10"));
         },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 16", "10"},
        {"mskInscricao_sacador", "sacador",
         [](Digitado &c) {
             D::clicar(pedido(c)->sacador->cpf);
             D::digitar(pedido(c)->sacador->inscricao, CpfSacador);
             D::tab();
         },
         "SELECT group_concat(conteudo_campo, ' ') FROM (SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS"
         " WHERE cod_campo IN (90, 91) ORDER BY cod_campo)",
         "F 52998224725"},
        {"txtsacador", "sacador", [](Digitado &c) { D::digitar(pedido(c)->sacador->nome, QStringLiteral("MARIA SOUZA")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 92", "MARIA SOUZA"},
        {"txtEnderecoSacador", "sacador",
         [](Digitado &c) { D::digitar(pedido(c)->sacador->endereco, QStringLiteral("AV. BRASIL, 200")); },
         "SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 93", "AV. BRASIL, 200"},
        {"MskCEPSacador", "CEP",
         [](Digitado &c) {
             D::digitar(pedido(c)->sacador->cep, QStringLiteral("01310000"));
             D::tab();
         },
         "SELECT group_concat(conteudo_campo, ' ') FROM (SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS"
         " WHERE cod_campo IN (94, 95, 96) ORDER BY cod_campo)",
         "SAO PAULO 01310000 SP"},
    };
    r << numerosDigitadosPedido();
    return r;
}

// The inclusion's own: the title the request is of.
QList<Entrada> entradasInclusaoPedido()
{
    using D = Digitado;
    // Each with a changed field beside it: a request of nothing is refused.
    QList<Entrada> r = {
        {"CmbCedente", "benefici",
         [](Digitado &c) {
             // Item 1 is the second beneficiary preparar inserted. A seu número is typed beside it
             // so the request changes a field.
             D::escolherItem(pedido(c)->CmbCedente, pedido(c)->CmbCedente->itemText(1));
             D::digitar(pedido(c)->txtSeuNumero, QStringLiteral("NF-77"));
         },
         "SELECT cod_cedente FROM TBALTERACAO_TITULO", "0001765432109"},
        {"TxtNosso_numero", "nosso número",
         [](Digitado &c) {
             // Another nosso número with its computed digits. The stored value is read without the
             // digits, as eight characters.
             const Bancos::Digitos dv = Bancos::nnumcalc(QStringLiteral("00123457"), 8);
             ASSERT_TRUE(dv.calculados());
             D::digitar(pedido(c)->TxtNosso_numero, QStringLiteral("00123457") + dv.digitos);
             D::tab();
             D::digitar(pedido(c)->txtSeuNumero, QStringLiteral("NF-77"));
         },
         "SELECT nosso_numero FROM TBALTERACAO_TITULO", "00123457"},
    };
    // The shared request rows follow the inclusion's own two.
    r << entradasPedido();
    return r;
}

// --- registers -------------------------------------------------------------------------------

// A dialog the registry opens modally, driven while it is shown: `abrir`
// opens it, `digitar` types, then `salvar` is clicked.
void emDialogo(Digitado &c, const std::function<void()> &abrir, const std::function<void()> &digitar,
               const std::function<QAbstractButton *(QWidget *)> &salvar)
{
    // Set inside the shower and asserted after abrir, so a dialog that never shows fails the test
    // instead of passing with nothing typed.
    bool mostrado = false;
    // Pointers to emDialogo's parameters and local. They are valid only while this call runs,
    // which is as long as the temporary shower exists.
    struct Passos {
        Digitado *caso;
        const std::function<void()> *digitar;
        const std::function<QAbstractButton *(QWidget *)> *salvar;
        bool *mostrado;
    };
    const Passos passos{&c, &digitar, &salvar, &mostrado};
    ExibidorModalTemporario exibidor([passos](QWidget *w) {
        // A picker opened while typing puts its own shower in this one's
        // place, which ends this closure: only what it copied is used after.
        const Passos p = passos;
        *p.mostrado = true;
        // The shown dialog becomes atual before the rows run, since they reach it through tela<T>.
        p.caso->atual = w;
        EXPECT_TRUE(ativar(*w));
        (*p.digitar)();
        // Save is clicked only if no fatal failure has happened in the test so far, so a row that
        // stopped midway is not saved half typed.
        if (!::testing::Test::HasFatalFailure())
            Digitado::clicar((*p.salvar)(w));
        // A dialog the save left open, for example after a refusal, is closed so the modal call
        // returns and abrir can finish.
        if (w->isVisible())
            w->close();
        return 0;
    });
    abrir();
    ASSERT_TRUE(mostrado);
}

// The first row of a list ticked, the others not, then a command of its
// pop-up.
void comandoNaLista(Digitado &c, const char *menu, const QString &lista, const char *comando)
{
    // The menu action opens the list. The list is then found in the registry by the name passed
    // in.
    c.principal->acao(QString::fromLatin1(menu))->trigger();
    auto *l = qobject_cast<ListaPadrao *>(c.registro.tela(lista));
    ASSERT_NE(l, nullptr);
    ASSERT_GE(l->lvwRelaciona->quantidade(), 1);
    // Only row 0 is ticked, so the command acts on one row whatever the list held.
    for (int i = 0; i < l->lvwRelaciona->quantidade(); ++i)
        l->lvwRelaciona->definirMarcado(i, i == 0);
    ASSERT_TRUE(c.registro.executarComando(QString::fromLatin1(comando)));
}

template <class T>
T *dialogo(Digitado &c)
{
    return c.tela<T>();
}

// A CEP no range serves: told, then the city and the UF typed.
void cepNaoAtendido(MaskField *cep, QLineEdit *cidade, QComboBox *uf)
{
    // 30100000 lies in neither range inserted in SetUp. After Tab, the city and UF are typed by
    // hand and expected stored as typed.
    Digitado::digitar(cep, QStringLiteral("30100000"));
    Digitado::tab();
    Digitado::digitar(cidade, QStringLiteral("BELO HORIZONTE"));
    Digitado::escolherItem(uf, QStringLiteral("MG"));
}

using registers::FormularioSacado;
using registers::FrmSacado_Edicao;
using registers::FrmSacado_inclusao;

// Null unless atual is the payer form. The inclusion and edit dialogs share FormularioSacado.
FormularioSacado *pagadorCadastro(Digitado &c) { return c.tela<FormularioSacado>(); }

void abrirInclusaoPagador(Digitado &c, const std::function<void()> &digitar)
{
    emDialogo(
        c, [&c] { c.principal->acao(QStringLiteral("MnuIncSac"))->trigger(); },
        [&c, &digitar] {
            FormularioSacado *t = pagadorCadastro(c);
            ASSERT_NE(t, nullptr);
            // The required inputs are typed inside the shown dialog, then the rows, then cmdSalvar
            // through emDialogo.
            Digitado::digitar(t->mskInscricao, QStringLiteral("11444777000161"));
            Digitado::digitar(t->txtNome, QStringLiteral("MERCADO CENTRAL"));
            Digitado::digitar(t->txtEndereco, QStringLiteral("AV PAULISTA, 1000"));
            Digitado::digitar(t->mskCEP, QStringLiteral("01310100"));
            Digitado::tab();
            digitar();
        },
        [](QWidget *w) { return static_cast<FormularioSacado *>(w)->cmdSalvar; });
}

void abrirEdicaoPagador(Digitado &c, const std::function<void()> &digitar)
{
    // One payer row, so the list's row 0 that comandoNaLista ticks is this payer.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                      " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao,"
                                      " cod_grupo_sacado) VALUES ('52998224725', 'F', 'BETO SOUZA', 'RUA C', 'SAO PAULO',"
                                      " '01310100', 'SP', '01/03/2024 09:00:00', 0)"));
    emDialogo(
        c, [&c] { comandoNaLista(c, "MnuSacad", QStringLiteral("FrmSacado_relaciona"), "MnuAltSac"); }, digitar,
        [](QWidget *w) { return static_cast<FormularioSacado *>(w)->cmdSalvar; });
}

QList<Entrada> entradasPagador(bool inclusao)
{
    using D = Digitado;
    // The CEP rows tab out, so the range lookup fills city and UF. txtCidade is soSozinha because
    // it changes the CEP the mskCEP row expects.
    QList<Entrada> r = {
        {"txtNome", "nome", [](Digitado &c) { D::digitar(pagadorCadastro(c)->txtNome, QStringLiteral("OUTRO NOME")); },
         "SELECT Nome_sacado FROM TBSACADO", "OUTRO NOME"},
        {"txtEndereco", "endereço", [](Digitado &c) { D::digitar(pagadorCadastro(c)->txtEndereco, QStringLiteral("RUA B, 2")); },
         "SELECT Endereco_sacado FROM TBSACADO", "RUA B, 2"},
        {"mskCEP", "CEP",
         [](Digitado &c) {
             D::digitar(pagadorCadastro(c)->mskCEP, QStringLiteral("90010000"));
             D::tab();
         },
         "SELECT CEP_sacado || ' ' || Cidade_sacado || ' ' || UF_sacado FROM TBSACADO", "90010000 PORTO ALEGRE RS"},
        {"txtCidade", "cidade",
         [](Digitado &c) {
             cepNaoAtendido(pagadorCadastro(c)->mskCEP, pagadorCadastro(c)->txtCidade, pagadorCadastro(c)->cmbUF);
         },
         "SELECT CEP_sacado || ' ' || Cidade_sacado || ' ' || UF_sacado FROM TBSACADO", "30100000 BELO HORIZONTE MG", true},
    };
    if (inclusao) {
        // Prepended in reverse: OptCPF goes ahead of mskInscricao, so in the "todas" case the CPF
        // is typed before the CNPJ. Only OptCPF is soSozinha, so "todas" types the CNPJ alone.
        r.prepend({"mskInscricao", "inscrição",
                   [](Digitado &c) { D::digitar(pagadorCadastro(c)->mskInscricao, QStringLiteral("11222333000181")); },
                   "SELECT Tipo_inscricao_sacado || ' ' || Cod_inscricao_sacado FROM TBSACADO", "J 11222333000181"});
        r.prepend({"OptCPF", "CPF",
                   [](Digitado &c) {
                       D::clicar(pagadorCadastro(c)->OptCPF);
                       D::digitar(pagadorCadastro(c)->mskInscricao, CpfSacador);
                   },
                   "SELECT Tipo_inscricao_sacado || ' ' || Cod_inscricao_sacado FROM TBSACADO", "F 52998224725", true});
    }
    return r;
}

using registers::FormularioCedente;

FormularioCedente *beneficiario(Digitado &c) { return c.tela<FormularioCedente>(); }

QString codigoCedenteValido(const QString &agenciaConta)
{
    // The digits come from nnumcalc over eleven characters. EXPECT rather than ASSERT, so a
    // failure is reported and the code is still returned.
    const Bancos::Digitos d = Bancos::nnumcalc(agenciaConta, 11);
    EXPECT_TRUE(d.calculados());
    return agenciaConta + d.digitos;
}

void abrirInclusaoBeneficiario(Digitado &c, const std::function<void()> &digitar)
{
    emDialogo(
        c, [&c] { c.principal->acao(QStringLiteral("MnuIncCed"))->trigger(); },
        [&c, &digitar] {
            FormularioCedente *t = beneficiario(c);
            ASSERT_NE(t, nullptr);
            // The code takes its computed digits. The inclusion row reads the first eleven
            // characters back with substr.
            Digitado::digitar(t->mskCod_cedente, codigoCedenteValido(QStringLiteral("00010000123")));
            Digitado::digitar(t->txtNome_cedente, QStringLiteral("EMPRESA NOVA"));
            Digitado::digitar(t->mskcod_inscricao, QStringLiteral("11222333000181"));
            Digitado::digitar(t->Txtendereco, QStringLiteral("RUA A, 10"));
            Digitado::digitar(t->mskCEP, QStringLiteral("01310100"));
            digitar();
        },
        [](QWidget *w) { return static_cast<FormularioCedente *>(w)->CmdConf; });
}

void abrirEdicaoBeneficiario(Digitado &c, const std::function<void()> &digitar)
{
    // Every beneficiary is removed first, including SetUp's, so the list's row 0 is the one
    // inserted here.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEDENTE"));
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                      " cod_inscricao, endereco, Cidade, Cep, UF, Guarda_ultimo_nosso_numero,"
                                      " ult_atualizacao) VALUES (?, 'EMPRESA', 'J', '11222333000181', 'RUA A', 'SAO PAULO',"
                                      " '01310100', 'SP', 0, '01/02/2024 08:00:00')"),
                       {codigoCedenteValido(QStringLiteral("00010000123"))});
    emDialogo(
        c,
        [&c] {
            c.principal->acao(QStringLiteral("MnuCedent"))->trigger();
            auto *l = qobject_cast<registers::FrmCedente_relaciona *>(c.registro.tela(registers::TelaCedenteLista));
            ASSERT_NE(l, nullptr);
            // Called directly to fill the list, as its activation would, before row 0 is ticked.
            l->CmdPesquisa_Click();
            ASSERT_GE(l->lvwRelaciona->quantidade(), 1);
            l->lvwRelaciona->definirMarcado(0, true);
            ASSERT_TRUE(c.registro.executarComando(QStringLiteral("MnuAltCed")));
        },
        digitar, [](QWidget *w) { return static_cast<FormularioCedente *>(w)->CmdConf; });
}

QList<Entrada> entradasBeneficiario(bool inclusao)
{
    using D = Digitado;
    // Every query excludes SetUp's code, so it reads only the row the dialog saved or edited.
    QList<Entrada> r = {
        {"txtNome_cedente", "nome",
         [](Digitado &c) { D::digitar(beneficiario(c)->txtNome_cedente, QStringLiteral("OUTRA EMPRESA")); },
         "SELECT Nome_cedente FROM TBCEDENTE WHERE Cod_cedente <> '0001123456701'", "OUTRA EMPRESA"},
        {"mskcod_inscricao", "inscrição",
         [](Digitado &c) { D::digitar(beneficiario(c)->mskcod_inscricao, QStringLiteral("11444777000161")); },
         "SELECT Tipo_inscricao_cedente || ' ' || cod_inscricao FROM TBCEDENTE WHERE Cod_cedente <> '0001123456701'",
         "J 11444777000161"},
        {"OptCPF", "CPF",
         [](Digitado &c) {
             D::clicar(beneficiario(c)->OptCPF);
             D::digitar(beneficiario(c)->mskcod_inscricao, CpfSacador);
         },
         "SELECT Tipo_inscricao_cedente || ' ' || cod_inscricao FROM TBCEDENTE WHERE Cod_cedente <> '0001123456701'",
         "F 52998224725", true},
        {"Txtendereco", "endereço", [](Digitado &c) { D::digitar(beneficiario(c)->Txtendereco, QStringLiteral("RUA B, 2")); },
         "SELECT endereco FROM TBCEDENTE WHERE Cod_cedente <> '0001123456701'", "RUA B, 2"},
        {"mskCEP", "CEP", [](Digitado &c) { D::digitar(beneficiario(c)->mskCEP, QStringLiteral("01310200")); },
         "SELECT Cep FROM TBCEDENTE WHERE Cod_cedente <> '0001123456701'", "01310200"},
        {"txtCidade", "cidade",
         [](Digitado &c) { cepNaoAtendido(beneficiario(c)->mskCEP, beneficiario(c)->txtCidade, beneficiario(c)->cmbUF); },
         "SELECT Cep || ' ' || Cidade || ' ' || UF FROM TBCEDENTE WHERE Cod_cedente <> '0001123456701'",
         "30100000 BELO HORIZONTE MG", true},
    };
    // The inclusion alone can type the code. Its query keeps the eleven characters before the
    // check digits.
    if (inclusao)
        r.prepend(
            {"mskCod_cedente", "código",
             [](Digitado &c) { D::digitar(beneficiario(c)->mskCod_cedente, codigoCedenteValido(QStringLiteral("00010000456"))); },
             "SELECT substr(Cod_cedente, 1, 11) FROM TBCEDENTE WHERE Cod_cedente <> '0001123456701'", "00010000456"});
    return r;
}

// --- the defaults editor ----------------------------------------------------------------------

using titles::FrmDadosPadrao;

// Null unless atual is the defaults editor.
FrmDadosPadrao *padrao(Digitado &c) { return c.tela<FrmDadosPadrao>(); }

// The editor from the menu, over no model file: "Aplicar" writes one.
void abrirDadosPadrao(Digitado &c, const std::function<void()> &digitar)
{
    // OKButton is the save, and what it writes goes to the model file that valor's "modelo:"
    // branch reads.
    emDialogo(
        c, [&c] { c.principal->acao(QStringLiteral("MnuDadosPadrao"))->trigger(); }, digitar,
        [](QWidget *w) { return static_cast<FrmDadosPadrao *>(w)->OKButton; });
}

// The instruction frames of the editor, each kept in the model's lines of
// its code.
QList<Entrada> entradasInstrucoesPadrao()
{
    QList<Entrada> r;
    // One row per frame, each soSozinha. The model keeps texts as typed, so the expected values
    // are built from the typed pairs instead of FrameInstrucao::esperado.
    for (const FrameInstrucao &fi : framesInstrucao()) {
        // The date of 03 is checked on leaving against a due date the editor
        // need not have: its value alone, which "Aplicar" refuses for want
        // of the date (and the model keeps no line of 03 at all).
        if (fi.codigo == 3) {
            r << Entrada{"txtValor_instr03",
                         "desconto",
                         [](Digitado &c) {
                             titles::QuadroInstrucoes *q = padrao(c)->instrucoes;
                             // Ticked through the picker without first checking the frame, since
                             // the editor opens with no instruction ticked.
                             Digitado::selecionarInstrucoes(q->cmdInstrucoes, {3});
                             Digitado::digitar(q->findChild<QLineEdit *>(QStringLiteral("txtValor_instr03")),
                                               QStringLiteral("12,34"));
                         },
                         "modelo:instrucao3_valor",
                         "12,34",
                         true};
            continue;
        }
        static QList<QByteArray> chaves;
        // For code 12 this gives
        // "modelo:instrucao12_data,instrucao12_prazo,instrucao12_percentual,instrucao12_valor",
        // always four keys in that order.
        chaves << QStringLiteral("modelo:instrucao%1_data,instrucao%1_prazo,instrucao%1_percentual,instrucao%1_valor")
                      .arg(fi.codigo)
                      .toUtf8();
        // As typed: the model keeps the texts of the fields.
        QStringList esperado{QString(), QString(), QString(), QString()};
        for (const auto &[nome, valor] : fi.digitados) {
            const QString n = QString::fromLatin1(nome).toLower();
            // The slot comes from the lowered name: "mskdata_instr02" takes 0, "txtprazo_instr12"
            // 1, "txtperc_instr03" 2, and any other name the value slot 3.
            const int i = n.contains(QLatin1String("data"))    ? 0
                          : n.contains(QLatin1String("prazo")) ? 1
                          : n.contains(QLatin1String("perc"))  ? 2
                                                               : 3;
            QString v = QString::fromLatin1(valor);
            // Percentages of two decimals are shown (and kept) so.
            if (i == 2 && fi.codigo != 12 && fi.codigo != 13)
                v += u'0';
            // Eight digits become the mask's shown form, with a '/' after the second and the
            // fourth digit.
            if (i == 0)
                v = v.left(2) + u'/' + v.mid(2, 2) + u'/' + v.mid(4);
            esperado[i] = v;
        }
        static QList<QByteArray> esperados;
        // Code 2 gives its date, two empty slots and "12,34". The model must hold all four key
        // lines, empty ones included, for valor to give four slots.
        esperados << esperado.join(u'|').toUtf8();
        r << Entrada{fi.campo,
                     "instru",
                     [&fi](Digitado &c) {
                         titles::QuadroInstrucoes *q = padrao(c)->instrucoes;
                         if (!q->chkInstrucao(fi.codigo)->isChecked())
                             Digitado::selecionarInstrucoes(q->cmdInstrucoes, {fi.codigo});
                         for (const auto &[nome, valor] : fi.digitados) {
                             auto *campo = q->findChild<QLineEdit *>(QString::fromLatin1(nome));
                             ASSERT_NE(campo, nullptr) << nome;
                             Digitado::digitar(campo, QString::fromLatin1(valor));
                         }
                     },
                     chaves.last().constData(),
                     esperados.last().constData(),
                     true};
    }
    return r;
}

// A list of the editor ticked by its box, its first row chosen when it
// has none.
void marcarLista(QCheckBox *caixa, QComboBox *lista)
{
    // Clicked only when unticked, since a click toggles the box.
    if (!caixa->isChecked())
        Digitado::clicar(caixa);
    // Item 0 is taken only when nothing is chosen and the list has rows. An empty list is left
    // empty.
    if (lista->currentIndex() < 0 && lista->count() > 0)
        Digitado::escolherItem(lista, lista->itemText(0));
}

// Each ticked list of the editor with a row chosen, in the order of the
// cascade.
void escolherListasPadrao(Digitado &c)
{
    FrmDadosPadrao *t = padrao(c);
    // In cascade order, so each list is chosen after the one it is filled from.
    const std::pair<QCheckBox *, QComboBox *> listas[] = {
        {t->chkBloqueto, t->CmbBloqueto}, {t->chkCarteira, t->cmbCarteira}, {t->chkDocumento, t->cmbDocumento}};
    // Skips lists that are unticked, disabled, already chosen or empty.
    for (const auto &[caixa, lista] : listas)
        if (caixa->isChecked() && lista->isEnabled() && lista->currentIndex() < 0 && lista->count() > 0)
            Digitado::escolherItem(lista, lista->itemText(0));
}

QList<Entrada> entradasPadrao()
{
    using D = Digitado;
    QList<Entrada> r = {
        {"cmbCarteira", "carteira",
         [](Digitado &c) {
             // The lists are ticked in cascade order. The carteira is chosen before the document
             // list is ticked, so the document list is filled from that carteira.
             marcarLista(padrao(c)->chkBloqueto, padrao(c)->CmbBloqueto);
             marcarLista(padrao(c)->chkCarteira, padrao(c)->cmbCarteira);
             D::escolherItem(padrao(c)->cmbCarteira, QStringLiteral("8153.35 - COBRANÇA VINCULADA"));
             marcarLista(padrao(c)->chkDocumento, padrao(c)->cmbDocumento);
         },
         "modelo:Carteira", "3"},
        {"cmbDocumento", "documento",
         [](Digitado &c) {
             marcarLista(padrao(c)->chkBloqueto, padrao(c)->CmbBloqueto);
             marcarLista(padrao(c)->chkCarteira, padrao(c)->cmbCarteira);
             marcarLista(padrao(c)->chkDocumento, padrao(c)->cmbDocumento);
             D::escolherItem(padrao(c)->cmbDocumento, QStringLiteral("NP - NOTA PROMISSÓRIA"));
         },
         "modelo:documento", "2"},
        // The modality and the printing party fill the lists again, each
        // ticked: a row chosen in each.
        {"optDesconto", "desconto",
         [](Digitado &c) {
             // The modality refills the ticked lists. escolherListasPadrao then picks each list's
             // first row so the save has all three.
             D::clicar(padrao(c)->optDesconto);
             escolherListasPadrao(c);
         },
         "modelo:Tipo_Cobranca", "D", true},
        {"OptImprimeCliente", "impress",
         [](Digitado &c) {
             D::clicar(padrao(c)->OptImprimeCliente);
             escolherListasPadrao(c);
         },
         "modelo:Tipo_impressao", "C", true},
        {"mskdataEmissao", "emissão",
         [](Digitado &c) {
             // Each input of the editor is ticked before it is typed, since digitar asserts it
             // enabled.
             D::clicar(padrao(c)->chkDataEmissao);
             D::digitar(padrao(c)->mskdataEmissao, QStringLiteral("14032024"));
         },
         "modelo:dataemissao", "14/03/2024"},
        {"txtValorTitulo", "valor",
         [](Digitado &c) {
             D::clicar(padrao(c)->ChkValorTitulo);
             D::digitar(padrao(c)->txtValorTitulo, QStringLiteral("250,50"));
         },
         "modelo:valortitulo", "250,50"},
        {"mskVencimento", "vencimento",
         [](Digitado &c) {
             // Both boxes are clicked only if unticked. The row reads two keys, giving the chosen
             // kind and the date joined by '|'.
             if (!padrao(c)->ChkTipoVencimento->isChecked())
                 D::clicar(padrao(c)->ChkTipoVencimento);
             D::escolherItem(padrao(c)->CmbVCTO, QStringLiteral("Data"));
             if (!padrao(c)->ChkDataVencimento->isChecked())
                 D::clicar(padrao(c)->ChkDataVencimento);
             D::digitar(padrao(c)->mskVencimento, QStringLiteral("20052024"));
         },
         "modelo:tipovencimento,datavencimento", "Data|20/05/2024"},
        {"cmbAceite", "aceite",
         [](Digitado &c) {
             D::clicar(padrao(c)->ChkAceite);
             D::escolherItem(padrao(c)->cmbAceite, QStringLiteral("S"));
         },
         "modelo:Aceite", "S"},
    };
    // The instruction rows follow the plain ones.
    r << entradasInstrucoesPadrao();
    // The messages, each from its picker, kept in the model's lines.
    r << Entrada{"cmdSelMensagemFrente", "mensagem",
                 [](Digitado &c) { D::escolherMensagem(padrao(c)->cmdSelMensagemFrente, {QStringLiteral("Frente 1")}); },
                 "modelo:msgfrente", "Frente 1"};
    r << Entrada{"CmdMsgVerso", "mensagem",
                 [](Digitado &c) { D::escolherMensagem(padrao(c)->CmdMsgVerso, {QStringLiteral("Verso do boleto")}); },
                 "modelo:msgverso", "Verso do boleto"};
    r << Entrada{"cmdmsgcedente", "mensagem",
                 [](Digitado &c) { D::escolherMensagem(padrao(c)->cmdmsgcedente, {QStringLiteral("Recibo")}); },
                 "modelo:msgcedente", "Recibo"};
    return r;
}

// --- titles from a remittance file ---------------------------------------------------------------

using titles::reaproveita::FrmReaproveitaRemessa;

FrmReaproveitaRemessa *reuso(Digitado &c) { return c.tela<FrmReaproveitaRemessa>(); }

// A remittance file of one title (code 9, 00000009) of a beneficiary with
// real check digits, written by the remittance run itself; the screen opened
// over it, with the choices every title shares made. The new title is the
// one of code above 9.
void abrirReuso(Digitado &c, const std::function<void()> &digitar, bool comInstrucoes)
{
    // INSERT OR IGNORE leaves an existing row with this code as it is.
    const QString cedente = codigoCedenteCompleto(QStringLiteral("0001"), QStringLiteral("1234567"));
    gCnnBanco.executar(QStringLiteral("INSERT OR IGNORE INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                      " cod_inscricao, endereco, Cidade, Cep, UF) VALUES (?, 'EMPRESA EXEMPLO LTDA', 'J',"
                                      " '11444777000161', 'AV PAULISTA, 1000', 'SAO PAULO', '01310100', 'SP')"),
                       {cedente});
    remittance::OpcoesRemessa o;
    // The remittance file is written under the environment's root.
    o.caminho = c.amb.raiz() + QStringLiteral("/remessas/COBR400.txt");
    o.codCedente = cedente;
    // Title code 9, so every title the screen creates has a higher code, which is why the reuse
    // queries read Cod_Titulo > 9.
    remessa400::inserirTitulo(9, {{QStringLiteral("Cod_cedente"), cedente},
                                  {QStringLiteral("Nosso_Numero"), QStringLiteral("00000009")},
                                  {QStringLiteral("NC_Nosso_Numero"), digitosNossoNumero(QStringLiteral("00000009"))},
                                  {QStringLiteral("Valor_Titulo"), 100.0},
                                  {QStringLiteral("Seu_Numero"), QStringLiteral("NF-1")},
                                  {QStringLiteral("Tipo_Sacado"), QStringLiteral("F")},
                                  {QStringLiteral("Cod_Sacado"), QStringLiteral("52998224725")},
                                  {QStringLiteral("Nome_Sacado"), QStringLiteral("MARIA DA SILVA")},
                                  {QStringLiteral("Endereco_Sacado"), QStringLiteral("RUA DAS FLORES, 10")},
                                  {QStringLiteral("cep_sacado"), QStringLiteral("01310100")},
                                  {QStringLiteral("Cidade_Sacado"), QStringLiteral("SAO PAULO")},
                                  {QStringLiteral("UF_Sacado"), QStringLiteral("SP")}});
    // Two instructions on title 9 and its instruction flag set, so the remittance carries them
    // into the file.
    if (comInstrucoes) {
        remessa400::inserirInstrucao(9, 1, QString(), 0, 0, 2.5);
        remessa400::inserirInstrucao(9, 16, QString(), 5, 0, 0);
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ind_Instrucao = 'S' WHERE Cod_Titulo = 9"));
    }
    o.itens << remessa400::titulo(9);
    // The file is written by the remittance run itself. Its failure text is shown when the
    // assertion fails.
    const remittance::ResultadoRemessa gerada = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(gerada.ok) << gerada.falha.toStdString();

    auto *t = c.registro.obter<FrmReaproveitaRemessa>(FrmReaproveitaRemessa::Nome);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*t));
    c.atual = t;
    // The script's file answer is set before the search, which reads the file and should enable
    // CmdConfirma.
    c.amb.roteiro().arquivo(gerada.arquivo);
    Digitado::clicar(t->CmdPesquisa);
    ASSERT_TRUE(t->CmdConfirma->isEnabled());
    // The shared choices every reused title needs. Rows that change one of these lists run after
    // them.
    Digitado::escolherItem(t->CmbBloqueto, QStringLiteral("EMITIDO PELO BANCO (00)"));
    Digitado::escolherItem(t->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
    Digitado::escolherItem(t->cmbDocumento, QStringLiteral("DM - DUPLICATA MERCANTIL"));
    Digitado::digitar(t->mskdataEmissao, QStringLiteral("15032024"));
    Digitado::digitar(t->mskVencimento, QStringLiteral("10042024"));
    digitar();
    // A "Sim" answer is queued for the confirmation, and any answer left unused is discarded
    // afterwards.
    c.amb.roteiro().responder(plataforma::Resposta::Sim);
    Digitado::clicar(t->CmdConfirma);
    c.amb.roteiro().descartarRespostas();
}

QList<Entrada> entradasReuso(bool comInstrucoes)
{
    using D = Digitado;
    // Every query reads only titles above code 9, the ones the confirmation created from the file.
    QList<Entrada> r = {
        {"cmbCarteira", "carteira",
         [](Digitado &c) { D::escolherItem(reuso(c)->cmbCarteira, QStringLiteral("8153.35 - COBRANÇA VINCULADA")); },
         "SELECT Cod_Carteira FROM TBTITULO WHERE Cod_Titulo > 9", "3"},
        {"cmbDocumento", "documento",
         [](Digitado &c) { D::escolherItem(reuso(c)->cmbDocumento, QStringLiteral("NP - NOTA PROMISSÓRIA")); },
         "SELECT Num_Documento FROM TBTITULO WHERE Cod_Titulo > 9", "2"},
        {"txtValor", "valor", [](Digitado &c) { D::digitar(reuso(c)->txtValor, QStringLiteral("250,50")); },
         "SELECT Valor_Titulo FROM TBTITULO WHERE Cod_Titulo > 9", "250.5"},
        {"mskdataEmissao", "emissão", [](Digitado &c) { D::digitar(reuso(c)->mskdataEmissao, QStringLiteral("14032024")); },
         "SELECT Data_Emissao FROM TBTITULO WHERE Cod_Titulo > 9", "14/03/2024"},
        {"mskVencimento", "vencimento", [](Digitado &c) { D::digitar(reuso(c)->mskVencimento, QStringLiteral("20042024")); },
         "SELECT Data_Vencimento FROM TBTITULO WHERE Cod_Titulo > 9", "20/04/2024"},
        {"TxtNN1", "posi",
         [](Digitado &c) {
             // The typed character takes the place of the first character of the file's seu
             // número: "NF-1" is read back as "XF-1".
             D::clicar(reuso(c)->chkNN[1]);
             D::digitar(reuso(c)->TxtNN[1], QStringLiteral("X"));
         },
         "SELECT rtrim(Seu_Numero) FROM TBTITULO WHERE Cod_Titulo > 9", "XF-1"},
        // The bloqueto empties the lists after it: chosen again.
        {"CmbBloqueto", "bloqueto",
         [](Digitado &c) {
             FrmReaproveitaRemessa *t = reuso(c);
             D::escolherItem(t->CmbBloqueto, QStringLiteral("BOLETO SEM VALOR (00)"));
             D::escolherItem(t->cmbCarteira, t->cmbCarteira->itemText(0));
             D::escolherItem(t->cmbDocumento, t->cmbDocumento->itemText(0));
         },
         "SELECT Cod_Bloqueto FROM TBTITULO WHERE Cod_Titulo > 9", "2", true},
        {"CmbVCTO", "vencimento", [](Digitado &c) { D::escolherItem(reuso(c)->CmbVCTO, QStringLiteral("Data")); },
         "SELECT tipo_vencimento FROM TBTITULO WHERE Cod_Titulo > 9", "D"},
        {"mskInscricao_sacador", "sacador",
         [](Digitado &c) {
             FrmReaproveitaRemessa *t = reuso(c);
             D::escolherItem(t->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
             D::clicar(t->sacador->cpf);
             D::digitar(t->sacador->inscricao, CpfSacador);
             D::tab();
             D::digitar(t->sacador->nome, QStringLiteral("MARIA SOUZA"));
         },
         "SELECT Tipo_Sacador || ' ' || Cod_Sacador || ' ' || Nome_Sacador FROM TBTITULO WHERE Cod_Titulo > 9",
         "F 52998224725 MARIA SOUZA", true},
    };
    if (comInstrucoes) {
        // The frame rows read only instructions of titles above 9, so title 9's own instructions
        // do not count.
        r << entradasInstrucoes([](Digitado &c) { return reuso(c)->instrucoes; }, 9);
        // An instruction picked, then its box unticked in its frame: a field
        // left open there would take a value the save drops; closed, the
        // box is ticked again to type it.
        r << Entrada{"chkInstrucao_01",
                     "instru",
                     [](Digitado &c) {
                         titles::QuadroInstrucoes *q = reuso(c)->instrucoes;
                         Digitado::selecionarInstrucoes(q->cmdInstrucoes, {1});
                         D::clicar(q->chkInstrucao(1));
                         // A second click happens only when the untick disabled the value box. The
                         // box is then typed enabled.
                         if (!q->txtValor_instr01->isEnabled())
                             D::clicar(q->chkInstrucao(1));
                         D::digitar(q->txtValor_instr01, QStringLiteral("12,34"));
                     },
                     "SELECT valor FROM TBTITULO_INSTRUCAO WHERE cod_texto_instrucao = 1 AND Cod_Titulo > 9",
                     "12.34",
                     true};
    }
    return r;
}

// --- payer groups -------------------------------------------------------------------------------

void abrirInclusaoGrupo(Digitado &c, const std::function<void()> &digitar)
{
    // The dialog's class is not cast here, so its save is found by objectName.
    emDialogo(
        c, [&c] { c.principal->acao(QStringLiteral("MnuGruposacado_inc"))->trigger(); }, digitar,
        [](QWidget *w) { return w->findChild<QPushButton *>(QStringLiteral("CmdConf")); });
}

void abrirEdicaoGrupo(Digitado &c, const std::function<void()> &digitar)
{
    // Group 7, so the list's row 0 after the search is this group.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (7, 'GRUPO SETE', '01/03/2024 09:00:00')"));
    emDialogo(
        c,
        [&c] {
            c.principal->acao(QStringLiteral("MnuGruposacado_alt"))->trigger();
            auto *l = qobject_cast<registers::FrmGrupoSacado_relaciona *>(
                c.registro.tela(QStringLiteral("FrmGrupoSacado_relaciona")));
            ASSERT_NE(l, nullptr);
            l->CmdPesquisa_Click(); // what its activation does
            ASSERT_GE(l->lvwRelaciona->quantidade(), 1);
            l->lvwRelaciona->definirMarcado(0, true);
            ASSERT_TRUE(c.registro.executarComando(QStringLiteral("MnuPopup_grupo_sacado_alt")));
        },
        digitar, [](QWidget *w) { return w->findChild<QPushButton *>(QStringLiteral("CmdConf")); });
}

// Looked up by name under atual. Both group dialogs share it.
QLineEdit *nomeGrupo(Digitado &c) { return c.atual->findChild<QLineEdit *>(QStringLiteral("txtNome_Grupo")); }

QList<Entrada> entradasGrupo()
{
    return {
        {"txtNome_Grupo", "nome", [](Digitado &c) { Digitado::digitar(nomeGrupo(c), QStringLiteral("GRUPO NOVO")); },
         "SELECT nome_grupo_sacado FROM TBGRUPO_SACADO", "GRUPO NOVO"},
    };
}

// --- users ------------------------------------------------------------------------------------------

FrmUsuarios *usuarios(Digitado &c) { return c.tela<FrmUsuarios>(); }

// The users' screen from the menu, over another user besides the one
// logged in: "Novo" and "Incluir", or that user chosen in the list and
// "Alterar".
void abrirUsuarios(Digitado &c, const std::function<void()> &digitar, bool inclusao)
{
    // OUTRO exists before the screen opens, with its own hash and lembrete, so the edit has a user
    // other than the one logged in.
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES ('OUTRO', ?, 'antigo', 'U')"),
        {Senhas::gerarHash(QStringLiteral("velha#1"))});
    emDialogo(
        c, [&c] { c.principal->acao(QStringLiteral("mnuUsuarios"))->trigger(); },
        [&c, &digitar, inclusao] {
            FrmUsuarios *t = usuarios(c);
            ASSERT_NE(t, nullptr);
            if (inclusao) {
                // "Novo" clears the form before the required user and password are typed.
                Digitado::clicar(t->cmdNovo);
                Digitado::digitar(t->txtUsuario, QStringLiteral("NOVO"));
                Digitado::digitar(t->txtSenha, QStringLiteral("nova#2024"));
                Digitado::digitar(t->txtConfirmacao, QStringLiteral("nova#2024"));
            } else {
                QTreeWidgetItem *outro = nullptr;
                // Searches the top-level items by column 0. If several match, the last one is
                // kept.
                for (int i = 0; i < t->lvwUsuarios->topLevelItemCount(); ++i)
                    if (t->lvwUsuarios->topLevelItem(i)->text(0) == QLatin1String("OUTRO"))
                        outro = t->lvwUsuarios->topLevelItem(i);
                ASSERT_NE(outro, nullptr);
                // Choosing the item fills the form, which the assertion confirms through
                // txtUsuario.
                t->lvwUsuarios->setCurrentItem(outro);
                ASSERT_EQ(t->txtUsuario->text(), QStringLiteral("OUTRO"));
            }
            digitar();
        },
        [inclusao](QWidget *w) {
            auto *t = static_cast<FrmUsuarios *>(w);
            // Inclusion saves with "Incluir", edition with "Alterar".
            return inclusao ? t->cmdIncluir : t->cmdAlterar;
        });
}

QList<Entrada> entradasUsuarios(bool inclusao)
{
    using D = Digitado;
    // The user the rows read back: the one the inclusion types, or the one the edition chooses.
    const char *quem = inclusao ? "NOVO" : "OUTRO";
    static QList<QByteArray> textos;
    textos << QStringLiteral("SELECT lembrete FROM TBLOGIN WHERE Cod_Usuario = '%1'").arg(QLatin1String(quem)).toUtf8();
    const char *lembrete = textos.last().constData();
    textos << QStringLiteral("SELECT perfil FROM TBLOGIN WHERE Cod_Usuario = '%1'").arg(QLatin1String(quem)).toUtf8();
    const char *perfil = textos.last().constData();
    // Read by valor's "senha:" branch as "confere" only when the stored hash is troca#77's.
    textos << QStringLiteral("senha:%1,troca#77").arg(QLatin1String(quem)).toUtf8();
    const char *senha = textos.last().constData();
    QList<Entrada> r = {
        {"txtLembrete", "lembrete", [](Digitado &c) { D::digitar(usuarios(c)->txtLembrete, QStringLiteral("o gato")); }, lembrete,
         "o gato"},
        {"CmbPerfil", "perfil", [](Digitado &c) { D::escolherItem(usuarios(c)->CmbPerfil, usuarios(c)->CmbPerfil->itemText(0)); },
         perfil, "A"},
        {"txtSenha", "senha",
         [](Digitado &c) {
             D::digitar(usuarios(c)->txtSenha, QStringLiteral("troca#77"));
             D::digitar(usuarios(c)->txtConfirmacao, QStringLiteral("troca#77"));
         },
         senha, "confere", true},
        // The confirmation typed alone: refused by name.
        {"txtConfirmacao", "confirmação",
         [](Digitado &c) { D::digitar(usuarios(c)->txtConfirmacao, QStringLiteral("troca#77")); }, senha, "confere", true},
    };
    if (inclusao)
        r.prepend({"txtUsuario", "usuário", [](Digitado &c) { D::digitar(usuarios(c)->txtUsuario, QStringLiteral("NOVO2")); },
                   "SELECT group_concat(Cod_Usuario, ' ') FROM (SELECT Cod_Usuario FROM TBLOGIN WHERE Cod_Usuario LIKE 'NOVO%'"
                   " ORDER BY 1)",
                   "NOVO2", true});
    else
        // Another name typed over the chosen user's: a user is not renamed.
        r.prepend({"txtUsuario", "usuário",
                   [](Digitado &c) {
                       // If the name is kept, the query reads "OUTRO", which differs from
                       // "RENOMEADO", and the row then needs a box naming "usuário".
                       D::digitar(usuarios(c)->txtUsuario, QStringLiteral("RENOMEADO"));
                       D::digitar(usuarios(c)->txtLembrete, QStringLiteral("o gato"));
                   },
                   "SELECT group_concat(Cod_Usuario, ' ') FROM (SELECT Cod_Usuario FROM TBLOGIN WHERE Cod_Usuario IN"
                   " ('OUTRO', 'RENOMEADO') ORDER BY 1)",
                   "RENOMEADO", true});
    return r;
}

const QList<Tela> &telas()
{
    // Built once, on the first call. casos() makes that call when the suite is instantiated,
    // before any SetUp, so building it only captures functions and runs no screen.
    static const QList<Tela> t = {
        {"InclusaoTitulo", inserirOutroBeneficiario, abrirInclusaoTitulo, entradasInclusao()},
        {"EdicaoTitulo", {}, abrirEdicaoTitulo, entradasEdicao()},
        {"InclusaoPedido", inserirOutroBeneficiario, abrirInclusaoPedido, entradasInclusaoPedido()},
        {"EdicaoPedido", {}, abrirEdicaoPedido, entradasPedido()},
        {"InclusaoPagador", {}, abrirInclusaoPagador, entradasPagador(true)},
        {"EdicaoPagador", {}, abrirEdicaoPagador, entradasPagador(false)},
        {"InclusaoBeneficiario", {}, abrirInclusaoBeneficiario, entradasBeneficiario(true)},
        {"EdicaoBeneficiario", {}, abrirEdicaoBeneficiario, entradasBeneficiario(false)},
        {"DadosPadrao", {}, abrirDadosPadrao, entradasPadrao()},
        {"Reuso", {}, [](Digitado &c, const std::function<void()> &d) { abrirReuso(c, d, false); }, entradasReuso(false)},
        {"ReusoComInstrucoes",
         {},
         [](Digitado &c, const std::function<void()> &d) { abrirReuso(c, d, true); },
         entradasReuso(true)},
        {"InclusaoGrupo", {}, abrirInclusaoGrupo, entradasGrupo()},
        {"EdicaoGrupo", {}, abrirEdicaoGrupo, entradasGrupo()},
        {"InclusaoUsuario",
         {},
         [](Digitado &c, const std::function<void()> &d) { abrirUsuarios(c, d, true); },
         entradasUsuarios(true)},
        {"EdicaoUsuario",
         {},
         [](Digitado &c, const std::function<void()> &d) { abrirUsuarios(c, d, false); },
         entradasUsuarios(false)},
    };
    return t;
}

TEST_P(Digitado, OQueFoiDigitadoEstaNoBancoOuARecusaNomeiaAEntrada)
{
    const Tela &t = telas().at(GetParam().tela);
    // preparar runs before executar opens the screen, so the screen's lists see its rows.
    if (t.preparar)
        t.preparar(*this);
    QList<const Entrada *> digitadas;
    // A single row is typed even when it is soSozinha. The -1 case takes the other rows in table
    // order.
    if (GetParam().entrada >= 0) {
        const Entrada &e = t.entradas.at(GetParam().entrada);
        digitadas << &e;
    } else {
        for (const Entrada &e : t.entradas)
            if (!e.soSozinha)
                digitadas << &e;
    }
    // This function runs inside executar, after the required inputs and before the save.
    t.executar(*this, [&] {
        // The coverage check runs only in the "todas" case, before any row is typed. It sees the
        // inputs the opened screen has enabled, not those a row opens later.
        if (GetParam().entrada < 0) {
            // Every enabled input has its row.
            QStringList conhecidas;
            for (const Entrada &e : t.entradas)
                conhecidas << QString::fromUtf8(e.campo);
            QStringList semLinha;
            for (const QString &nome : entradasHabilitadas())
                if (!conhecidas.contains(nome))
                    semLinha << nome;
            EXPECT_TRUE(semLinha.isEmpty()) << "entradas habilitadas sem linha na tabela: "
                                            << semLinha.join(QStringLiteral(", ")).toStdString();
        }
        // Boxes shown while the screen opened are cleared, so only those from typing and saving
        // count.
        amb.roteiro().limpar();
        for (const Entrada *e : digitadas) {
            e->digitar(*this);
            // Stops at the first fatal failure. executar then still reaches its save, and the
            // checks below run on what was stored.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    });
    // Read after executar, so it includes boxes shown by the save.
    const QStringList caixas = amb.roteiro().textos();
    for (const Entrada *e : digitadas) {
        const QString gravado = valor(e->consulta);
        // A stored value equal to the expected one passes the row with no box looked at.
        if (gravado == QString::fromUtf8(e->esperado))
            continue;
        // Not stored: refused, by a box that names the input and no success.
        bool nomeada = false;
        bool sucesso = false;
        for (const QString &c : caixas) {
            // Case-insensitive substrings across every box. Any box containing "sucesso" fails a
            // row that was not stored.
            nomeada = nomeada || c.contains(QString::fromUtf8(e->rotulo), Qt::CaseInsensitive);
            sucesso = sucesso || c.contains(QStringLiteral("sucesso"), Qt::CaseInsensitive);
        }
        EXPECT_TRUE(nomeada && !sucesso) << t.nome << ": " << e->campo << " digitado como '" << e->esperado
                                         << "' e gravado como '" << gravado.toStdString()
                                         << "'; caixas: " << caixas.join(QStringLiteral(" / ")).toStdString();
    }
}

std::vector<Caso> casos()
{
    std::vector<Caso> r;
    // Each row index of each screen, then -1. A screen with five rows gives six cases.
    for (int i = 0; i < telas().size(); ++i) {
        for (int j = 0; j < telas().at(i).entradas.size(); ++j)
            r.push_back({i, j});
        r.push_back({i, -1});
    }
    return r;
}

std::string nomeCaso(const ::testing::TestParamInfo<Caso> &info)
{
    const Tela &t = telas().at(info.param.tela);
    const std::string entrada = info.param.entrada < 0 ? std::string("todas") : t.entradas.at(info.param.entrada).campo;
    std::string nome = std::string(t.nome) + "_" + entrada;
    // Every non-alphanumeric character becomes '_': "Frente 1" style text and "TxtValorConceder
    // 5," give "TxtValorConceder_5_".
    for (char &ch : nome)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return nome;
}

INSTANTIATE_TEST_SUITE_P(Telas, Digitado, ::testing::ValuesIn(casos()), nomeCaso);

// --- the title screens by mouse, and the odd values a clerk types -------------------------------

// The title screens' table over again, every masked input entered by a
// click in its right half: what was typed is stored, exactly.
class DigitadoComClique : public Digitado {
public:
    void SetUp() override
    {
        // Set before the base SetUp and cleared after the base TearDown, so the flag covers the
        // openers as well as the rows.
        cliqueNasMascaras = true;
        Digitado::SetUp();
    }
    void TearDown() override
    {
        Digitado::TearDown();
        cliqueNasMascaras = false;
    }
};

// Matched against Tela::nome. The defaults editor counts here among the title screens.
const QList<const char *> TelasDeTitulo = {"InclusaoTitulo", "EdicaoTitulo", "DadosPadrao", "Reuso", "ReusoComInstrucoes"};

// Whether the table's row types into a masked input first.
bool mascarada(const Entrada &e) { return QByteArray(e.campo).toLower().startsWith("msk"); }

TEST_P(DigitadoComClique, OQueFoiDigitadoDepoisDeUmCliqueEstaNoBanco)
{
    const Tela &t = telas().at(GetParam().tela);
    const Entrada &e = t.entradas.at(GetParam().entrada);
    if (t.preparar)
        t.preparar(*this);
    t.executar(*this, [&] {
        amb.roteiro().limpar();
        e.digitar(*this);
    });
    // Exact equality. Unlike the plain suite, a refusal with a box naming the input does not pass
    // here.
    EXPECT_EQ(valor(e.consulta), QString::fromUtf8(e.esperado))
        << t.nome << ": " << e.campo << "; caixas: " << amb.roteiro().textos().join(QStringLiteral(" / ")).toStdString();
}

std::vector<Caso> casosComClique()
{
    std::vector<Caso> r;
    // Only the title screens' rows whose name starts with "msk", case-insensitively, so
    // "MskCEPSacado" counts too.
    for (int i = 0; i < telas().size(); ++i) {
        if (!TelasDeTitulo.contains(QByteArray(telas().at(i).nome)))
            continue;
        for (int j = 0; j < telas().at(i).entradas.size(); ++j)
            if (mascarada(telas().at(i).entradas.at(j)))
                r.push_back({i, j});
    }
    return r;
}

INSTANTIATE_TEST_SUITE_P(TelasDeTitulo, DigitadoComClique, ::testing::ValuesIn(casosComClique()), nomeCaso);

// An odd value typed into one input of a title screen: stored as the input
// shows it once left (`esperado`), or, where that is null, refused by a box
// that names the input, with no success told.
struct Estranho {
    const char *campo;
    const char *digitado;
    const char *rotulo;
    std::function<void(Digitado &, const QString &)> digitar;
    // Holds its own text, unlike Entrada's const char*, so the built queries need no static list.
    QByteArray consulta;
    // Null when a refusal is wanted, in which case nothing may be stored at all.
    const char *esperado;
};

struct TelaEstranha {
    const char *nome;
    std::function<void(Digitado &)> preparar;
    std::function<void(Digitado &, const std::function<void()> &)> executar;
    // Every odd value row of one screen, indexed by Caso::entrada in the DigitadoEstranho suite.
    QList<Estranho> casos;
};

// How a screen keeps what is typed: in the database (the title's rows
// after `depoisDoTitulo`) or in the defaults' model file.
struct Guarda {
    bool modelo = false;
    qint64 depoisDoTitulo = 0;

    QByteArray instrucao(int codigo, const char *coluna) const
    {
        // With modelo, one model key per column. Code 12's "prazo" gives
        // "modelo:instrucao12_prazo".
        if (modelo)
            return QStringLiteral("modelo:instrucao%1_%2").arg(codigo).arg(QLatin1String(coluna)).toUtf8();
        // Otherwise one column of the instruction, limited to titles above depoisDoTitulo. 9 skips
        // the reused file's title 9.
        return QStringLiteral("SELECT %1 FROM TBTITULO_INSTRUCAO WHERE cod_texto_instrucao = %2 AND Cod_Titulo > %3")
            .arg(QLatin1String(coluna))
            .arg(codigo)
            .arg(depoisDoTitulo)
            .toUtf8();
    }
};

// A value as each kind of keeping holds it: "1" in a REAL column, "1,00"
// in the model file (null: refused).
struct Valores {
    const char *digitado;
    const char *banco;
    const char *modelo;
};

// The frame `codigo` ticked through its picker, its inputs typed in order
// as the typed-input table types them, but `campo`, which takes `texto`;
// when that is refused, the focus stays with it and nothing more is typed.
void digitarNoQuadro(titles::QuadroInstrucoes *q, int codigo, const char *campo, const QString &texto)
{
    if (!q->chkInstrucao(codigo)->isChecked())
        Digitado::selecionarInstrucoes(q->cmdInstrucoes, {codigo});
    // Becomes true once the odd input is typed. From then on each next input is focused first, and
    // typing stops if the focus cannot leave the odd one.
    bool depois = false;
    // Walks the whole frame table but types only the frame of codigo, in its typed-input order.
    for (const FrameInstrucao &fi : framesInstrucao()) {
        if (fi.codigo != codigo)
            continue;
        for (const auto &[nome, valor] : fi.digitados) {
            auto *c = q->findChild<QLineEdit *>(QString::fromLatin1(nome));
            ASSERT_NE(c, nullptr) << nome;
            if (depois) {
                c->setFocus(Qt::OtherFocusReason);
                // Lets the focus change and any refusal on leaving settle before the focus is
                // compared.
                QCoreApplication::processEvents();
                if (QApplication::focusWidget() != c)
                    return;
            }
            const bool estranho = qstrcmp(nome, campo) == 0;
            Digitado::digitar(c, estranho ? texto : QString::fromLatin1(valor));
            if (::testing::Test::HasFatalFailure())
                return;
            // Set after the odd input itself, so the odd input is typed without any focus check.
            depois = depois || estranho;
        }
    }
}

// The odd values of the instruction inputs, each kind by one or more of
// its inputs: days take whole numbers, amounts cents, percentages the
// decimals their frame keeps.
// `multaEmQuatro`: the fine's percentage takes four characters and one
// decimal after one digit, as the entry screen's keys allow.
QList<Estranho> estranhosInstrucoes(std::function<titles::QuadroInstrucoes *(Digitado &)> quadro, Guarda guarda,
                                    bool abatimentoAbaixoDoTitulo, bool multaEmQuatro = true)
{
    // Whole numbers only: each of these is refused in both kinds of keeping.
    const QList<Valores> dias = {{"5,", nullptr, nullptr}, {",5", nullptr, nullptr}, {"1,", nullptr, nullptr}};
    // "1," is stored as 1 in the database and as "1,00" in the model. ",5" gives 0.5 and "0,50".
    const QList<Valores> valor = {{"1,", "1", "1,00"},
                                  {",5", "0.5", "0,50"},
                                  {"0,001", nullptr, nullptr},
                                  {"12,345", nullptr, nullptr},
                                  // The full stop is no key of a value: 1234,56, above the title's 100,00.
                                  {"1.234,56", nullptr, guarda.modelo ? "1.234,56" : nullptr}};
    const QList<Valores> percentual = {
        {"1,", "1", "1,00"}, {",5", "0.5", "0,50"}, {"0,001", nullptr, nullptr}, {"12,345", nullptr, nullptr}};
    // The fine's percentage takes one decimal after one digit, and four
    // characters: "0,001" is typed "0,0", "12,345" "12,3".
    QList<Valores> multa = {{"1,", "1", "1,0"}, {",5", "0.5", "0,5"}, {"0,001", nullptr, nullptr}, {"12,345", "12.3", "12,3"}};
    if (!multaEmQuatro)
        multa.last() = {"12,345", nullptr, nullptr};
    // One row per odd input: its frame, the column or key it lands in, and the label a refusal
    // must name.
    const struct {
        int codigo;
        const char *campo;
        const char *coluna;
        const char *rotulo;
        QList<Valores> valores;
    } entradas[] = {
        {11, "txtPrazo_instr11", "prazo", "prazo do juro", dias},
        {12, "txtPrazo_instr12", "prazo", "prazo da multa", dias},
        {15, "txtPrazo_instr15", "prazo", "prazo da baixa", dias},
        {16, "txtPrazo_instr16", "prazo", "prazo de protesto", dias},
        {1, "txtValor_instr01", "valor", "abatimento", valor},
        {2, "txtValor_instr02", "valor", "desconto", valor},
        {7, "txtPerc_instr07", "percentual", "percentual do desconto", percentual},
        {10, "txtperc_instr10", "percentual", "juro", percentual},
        {12, "txtPerc_instr12", "percentual", "percentual da multa", multa},
    };
    QList<Estranho> r;
    for (const auto &e : entradas) {
        // The defaults keep no line of 07.
        if (guarda.modelo && e.codigo == 7)
            continue;
        for (const Valores &v : e.valores) {
            // The model's form or the database's form, by the keeping passed in.
            const char *esperado = guarda.modelo ? v.modelo : v.banco;
            // With no title value to measure it against, the abatement of
            // the defaults is kept as typed.
            if (e.codigo == 1 && qstrcmp(v.digitado, "1.234,56") == 0)
                esperado = abatimentoAbaixoDoTitulo ? nullptr : "1234,56";
            // Copied out of the loop's reference into the local array, so the lambda holds its own
            // values.
            const int codigo = e.codigo;
            const char *campo = e.campo;
            r << Estranho{
                e.campo,
                v.digitado,
                e.rotulo,
                [quadro, codigo, campo](Digitado &c, const QString &texto) { digitarNoQuadro(quadro(c), codigo, campo, texto); },
                guarda.instrucao(e.codigo, e.coluna),
                esperado};
        }
    }
    // A half-typed date of a frame.
    r << Estranho{"mskData_instr02",
                  "1004",
                  "data do desconto",
                  [quadro](Digitado &c, const QString &texto) { digitarNoQuadro(quadro(c), 2, "mskData_instr02", texto); },
                  guarda.instrucao(2, "valor"),
                  nullptr};
    return r;
}

// An input typed with each of the values (null in `esperado`: refused).
QList<Estranho> estranhosDe(const char *campo, const char *rotulo, std::function<void(Digitado &, const QString &)> digitar,
                            const char *consulta, const QList<std::pair<const char *, const char *>> &valores)
{
    QList<Estranho> r;
    // Each pair becomes one row sharing the input, its label, its typing and its query.
    for (const auto &[digitado, esperado] : valores)
        r << Estranho{campo, digitado, rotulo, digitar, QByteArray(consulta), esperado};
    return r;
}

// The title value's odd values, as the database keeps them.
const QList<std::pair<const char *, const char *>> ValoresTitulo = {
    {"1,", "1"}, {",5", "0.5"}, {"0,001", nullptr}, {"12,345", nullptr}, {"1.234,56", "1234.56"}};
// Half-typed dates.
const QList<std::pair<const char *, const char *>> DataPelaMetade = {{"1504", nullptr}, {"15042", nullptr}};

QList<Estranho> estranhosTitulo(const std::function<titles::TelaTitulo *(Digitado &)> &tela)
{
    QList<Estranho> r;
    // The query leaves out the value the screen was opened with, so it reads only a value the
    // typing changed.
    r << estranhosDe(
        "txtValorTitulo", "valor do título",
        [tela](Digitado &c, const QString &t) { Digitado::digitar(tela(c)->txtValorTitulo, t); },
        // Not the value the screen was opened with.
        "SELECT Valor_Titulo FROM TBTITULO WHERE Valor_Titulo <> 100", ValoresTitulo);
    r << estranhosDe(
        "mskVencimento", "vencimento", [tela](Digitado &c, const QString &t) { Digitado::digitar(tela(c)->mskVencimento, t); },
        "SELECT Data_Vencimento FROM TBTITULO WHERE Data_Vencimento NOT IN ('15/04/2024', '20/04/2024')", DataPelaMetade);
    r << estranhosDe(
        "mskdataEmissao", "emissão", [tela](Digitado &c, const QString &t) { Digitado::digitar(tela(c)->mskdataEmissao, t); },
        "SELECT Data_Emissao FROM TBTITULO WHERE Data_Emissao NOT IN ('15/03/2024', '01/03/2024')", DataPelaMetade);
    return r;
}

QList<Estranho> estranhosInclusao()
{
    const auto tela = [](Digitado &c) -> titles::TelaTitulo * { return inclusao(c); };
    QList<Estranho> r = estranhosTitulo(tela);
    // A series of three parcels: the term and the count are whole numbers.
    r << estranhosDe("TxtPrazo", "prazo",
                     [](Digitado &c, const QString &t) {
                         FrmTitulos_inclusao *i = inclusao(c);
                         tresParcelas(i);
                         Digitado::clicar(i->optPrazo);
                         Digitado::digitar(i->TxtPrazo, t);
                     },
                     VencimentosDaSerie, {{"5,", nullptr}, {",5", nullptr}, {"1,", nullptr}});
    // A valid term of 30 comes first, so only the count is odd.
    r << estranhosDe("TxtQtdParc", "parcelas",
                     [](Digitado &c, const QString &t) {
                         FrmTitulos_inclusao *i = inclusao(c);
                         tresParcelas(i);
                         Digitado::clicar(i->optPrazo);
                         Digitado::digitar(i->TxtPrazo, QStringLiteral("30"));
                         Digitado::digitar(i->TxtQtdParc, t);
                     },
                     VencimentosDaSerie, {{"3,", nullptr}, {",3", nullptr}});
    // Database keeping after title 0, with the abatement measured against the title's value.
    r << estranhosInstrucoes([](Digitado &c) { return inclusao(c)->instrucoes; }, {}, true);
    return r;
}

QList<Estranho> estranhosEdicao()
{
    QList<Estranho> r = estranhosTitulo([](Digitado &c) -> titles::TelaTitulo * { return edicaoTitulo(c); });
    // The edit passes multaEmQuatro false, so "12,345" in the fine's percentage is refused there.
    r << estranhosInstrucoes([](Digitado &c) { return edicaoTitulo(c)->instrucoes; }, {}, true, false);
    return r;
}

QList<Estranho> estranhosPadrao()
{
    // The defaults keep the value as the box shows it: "1," is kept as "1,00".
    QList<Estranho> r = estranhosDe(
        "txtValorTitulo", "valor do título",
        [](Digitado &c, const QString &t) {
            Digitado::clicar(padrao(c)->ChkValorTitulo);
            Digitado::digitar(padrao(c)->txtValorTitulo, t);
        },
        "modelo:valortitulo",
        {{"1,", "1,00"}, {",5", "0,50"}, {"0,001", nullptr}, {"12,345", nullptr}, {"1.234,56", "1.234,56"}});
    r << estranhosDe(
        "mskVencimento", "vencimento",
        [](Digitado &c, const QString &t) {
            FrmDadosPadrao *p = padrao(c);
            if (!p->ChkTipoVencimento->isChecked())
                Digitado::clicar(p->ChkTipoVencimento);
            Digitado::escolherItem(p->CmbVCTO, QStringLiteral("Data"));
            if (!p->ChkDataVencimento->isChecked())
                Digitado::clicar(p->ChkDataVencimento);
            Digitado::digitar(p->mskVencimento, t);
        },
        "modelo:datavencimento", DataPelaMetade);
    r << estranhosDe(
        "mskdataEmissao", "emissão",
        [](Digitado &c, const QString &t) {
            Digitado::clicar(padrao(c)->chkDataEmissao);
            Digitado::digitar(padrao(c)->mskdataEmissao, t);
        },
        "modelo:dataemissao", DataPelaMetade);
    // Model keeping, and no title value to measure the abatement against.
    r << estranhosInstrucoes([](Digitado &c) { return padrao(c)->instrucoes; }, {.modelo = true}, false);
    return r;
}

QList<Estranho> estranhosReuso()
{
    QList<Estranho> r = estranhosDe(
        "txtValor", "valor", [](Digitado &c, const QString &t) { Digitado::digitar(reuso(c)->txtValor, t); },
        "SELECT Valor_Titulo FROM TBTITULO WHERE Cod_Titulo > 9", ValoresTitulo);
    r << estranhosDe(
        "mskVencimento", "vencimento", [](Digitado &c, const QString &t) { Digitado::digitar(reuso(c)->mskVencimento, t); },
        "SELECT Data_Vencimento FROM TBTITULO WHERE Cod_Titulo > 9", DataPelaMetade);
    r << estranhosDe(
        "mskdataEmissao", "emissão", [](Digitado &c, const QString &t) { Digitado::digitar(reuso(c)->mskdataEmissao, t); },
        "SELECT Data_Emissao FROM TBTITULO WHERE Cod_Titulo > 9", DataPelaMetade);
    // Database keeping after title 9, the one the remittance file came from.
    r << estranhosInstrucoes([](Digitado &c) { return reuso(c)->instrucoes; }, {.depoisDoTitulo = 9}, true);
    return r;
}

const QList<TelaEstranha> &telasEstranhas()
{
    static const QList<TelaEstranha> t = {
        {"InclusaoTitulo", {}, abrirInclusaoTitulo, estranhosInclusao()},
        {"EdicaoTitulo", {}, abrirEdicaoTitulo, estranhosEdicao()},
        {"DadosPadrao", {}, abrirDadosPadrao, estranhosPadrao()},
        {"Reuso", {}, [](Digitado &c, const std::function<void()> &d) { abrirReuso(c, d, true); }, estranhosReuso()},
    };
    return t;
}

// Derived from the click fixture, so every masked input here is entered by a click.
class DigitadoEstranho : public DigitadoComClique { };

TEST_P(DigitadoEstranho, GuardadoComoOCampoMostraOuRecusadoPeloNome)
{
    const TelaEstranha &t = telasEstranhas().at(GetParam().tela);
    const Estranho &e = t.casos.at(GetParam().entrada);
    if (t.preparar)
        t.preparar(*this);
    t.executar(*this, [&] {
        amb.roteiro().limpar();
        e.digitar(*this, QString::fromUtf8(e.digitado));
    });
    const QString gravado = valor(e.consulta.constData());
    const QStringList caixas = amb.roteiro().textos();
    const std::string contexto = std::string(t.nome) + ": " + e.campo + " digitado como '" + e.digitado + "', guardado como '"
                                 + gravado.toStdString() + "'; caixas: " + caixas.join(QStringLiteral(" / ")).toStdString();
    bool nomeada = false;
    bool sucesso = false;
    for (const QString &c : caixas) {
        nomeada = nomeada || c.contains(QString::fromUtf8(e.rotulo), Qt::CaseInsensitive);
        sucesso = sucesso || c.contains(QStringLiteral("sucesso"), Qt::CaseInsensitive);
    }
    // With an expected value, the stored text must match it and the boxes do not matter.
    if (e.esperado) {
        EXPECT_EQ(gravado, QString::fromUtf8(e.esperado)) << contexto;
    } else {
        // With none, a box must name the input, no box may tell success, and nothing may be
        // stored.
        EXPECT_TRUE(nomeada && !sucesso) << contexto;
        EXPECT_TRUE(gravado.isEmpty()) << contexto;
    }
}

std::vector<Caso> casosEstranhos()
{
    std::vector<Caso> r;
    // Every odd row of every screen. There is no "todas" case here.
    for (int i = 0; i < telasEstranhas().size(); ++i)
        for (int j = 0; j < telasEstranhas().at(i).casos.size(); ++j)
            r.push_back({i, j});
    return r;
}

std::string nomeEstranho(const ::testing::TestParamInfo<Caso> &info)
{
    const TelaEstranha &t = telasEstranhas().at(info.param.tela);
    const Estranho &e = t.casos.at(info.param.entrada);
    std::string nome = std::string(t.nome) + "_" + e.campo + "_" + e.digitado;
    for (char &ch : nome)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    // info.index is appended, so every name is distinct whatever characters were turned into '_'.
    return nome + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(TelasDeTitulo, DigitadoEstranho, ::testing::ValuesIn(casosEstranhos()), nomeEstranho);

} // namespace
} // namespace fx::teste
