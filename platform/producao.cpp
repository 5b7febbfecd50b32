// The production backend: real Qt dialogs, the printer and the wait cursor.
#include "platform/impressao.h"
#include "platform/plataforma.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace fx::plataforma {

QList<Resposta> respostasDe(Botoes botoes)
{
    switch (botoes) {
    case Botoes::Ok:
        return {Resposta::Ok};
    case Botoes::OkCancelar:
        return {Resposta::Ok, Resposta::Cancelar};
    case Botoes::SimNao:
        return {Resposta::Sim, Resposta::Nao};
    case Botoes::SimNaoCancelar:
        return {Resposta::Sim, Resposta::Nao, Resposta::Cancelar};
    }
    return {Resposta::Ok};
}

Resposta respostaDeEscape(Botoes botoes)
{
    switch (botoes) {
    case Botoes::Ok:
        return Resposta::Ok;
    case Botoes::SimNao:
        return Resposta::Nao;
    case Botoes::OkCancelar:
    case Botoes::SimNaoCancelar:
        return Resposta::Cancelar;
    }
    return Resposta::Ok;
}

QString textoResposta(Resposta r)
{
    switch (r) {
    case Resposta::Ok:
        return QStringLiteral("OK");
    case Resposta::Cancelar:
        return QStringLiteral("Cancelar");
    case Resposta::Sim:
        return QStringLiteral("Sim");
    case Resposta::Nao:
        return QStringLiteral("Não");
    }
    return QString();
}

namespace {

// Boxes and dialogs sit over whatever the user is looking at.
QWidget *janelaMae()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon iconeQt(Icone i)
{
    switch (i) {
    case Icone::Nenhum:
        return QMessageBox::NoIcon;
    case Icone::Informacao:
        return QMessageBox::Information;
    case Icone::Critico:
        return QMessageBox::Critical;
    case Icone::Exclamacao:
        return QMessageBox::Warning;
    case Icone::Pergunta:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton botaoQt(Resposta r)
{
    switch (r) {
    case Resposta::Ok:
        return QMessageBox::Ok;
    case Resposta::Cancelar:
        return QMessageBox::Cancel;
    case Resposta::Sim:
        return QMessageBox::Yes;
    case Resposta::Nao:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The room a box has on its screen: the screen's available area less a
// tenth, for the frame and the title bar the desktop puts around it.
QSize espacoDaCaixa(const QScreen *tela)
{
    const QSize disponivel = tela ? tela->availableGeometry().size() : QSize(1024, 768);
    return {disponivel.width() * 9 / 10, disponivel.height() * 9 / 10};
}

// The size Qt gives the message box `box` showing `texto` when it is shown
// (it lays itself out only then): its text on unbroken lines while that
// keeps it within half its screen's width (500 pixels at most), else
// wrapped at that width or at its longest word's. An invalid size when the
// box's text cannot be found to measure it.
QSize tamanhoDaCaixa(QMessageBox &box, const QString &texto)
{
    QLabel *rotulo = nullptr;
    for (QLabel *l : box.findChildren<QLabel *>())
        if (!texto.isEmpty() && l->text() == texto)
            rotulo = l;
    if (!rotulo || !box.layout() || !box.screen())
        return {};
    const int metade = std::min(box.screen()->availableGeometry().width() / 2, 500);
    const bool quebrava = rotulo->wordWrap();
    rotulo->setWordWrap(false);
    box.layout()->activate();
    QSize tamanho = box.layout()->totalSizeHint();
    if (box.layout()->totalMinimumSize().width() > metade) {
        rotulo->setWordWrap(true);
        box.layout()->activate();
        tamanho.setWidth(std::max(metade, box.layout()->totalMinimumSize().width()));
        tamanho.setHeight(box.layout()->totalHeightForWidth(tamanho.width()));
    }
    rotulo->setWordWrap(quebrava);
    box.layout()->activate();
    return tamanho;
}

// The text of a box too tall or too wide for its screen: read only, the
// user may select and copy it, and it asks for the room its lines take
// wrapped at about a hundred characters; the box bounds it, and it scrolls.
class TextoRolante final : public QPlainTextEdit {
public:
    TextoRolante(const QString &texto, QWidget *pai)
        : QPlainTextEdit(pai)
    {
        // The program ends its lines with CR LF: one line end each.
        QString linhas = texto;
        linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        setPlainText(linhas);
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

        const int largura = fontMetrics().averageCharWidth() * 100;
        QTextDocument medida;
        medida.setDefaultFont(font());
        medida.setDocumentMargin(document()->documentMargin());
        QTextOption quebra;
        quebra.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        medida.setDefaultTextOption(quebra);
        medida.setPlainText(linhas);
        medida.setTextWidth(largura);
        const int moldura = 2 * frameWidth();
        m_tamanho = QSize(largura + verticalScrollBar()->sizeHint().width() + moldura,
                          int(std::ceil(medida.size().height())) + fontMetrics().lineSpacing() + moldura);
    }

    QSize sizeHint() const override { return m_tamanho; }

private:
    QSize m_tamanho;
};

// The box of a text that does not fit its screen as a message box: the
// same title, icon and buttons, the same button preselected and the same
// answer to Escape or to closing it, its text in a scrolling area, and the
// box within `espaco`.
Resposta caixaRolante(const Caixa &caixa, QWidget *mae, QSize espaco)
{
    QDialog d(mae);
    d.setWindowTitle(caixa.titulo);
    auto *grade = new QGridLayout(&d);
    if (caixa.icone != Icone::Nenhum) {
        auto *icone = new QLabel(&d);
        icone->setObjectName(QStringLiteral("icone"));
        // As the message box draws it.
        QMessageBox modelo;
        modelo.setIcon(iconeQt(caixa.icone));
        icone->setPixmap(modelo.iconPixmap());
        grade->addWidget(icone, 0, 0, Qt::AlignTop);
    }
    grade->addWidget(new TextoRolante(caixa.texto, &d), 0, 1);
    auto *botoes = new QDialogButtonBox(&d);
    grade->addWidget(botoes, 1, 0, 1, 2);

    const QList<Resposta> respostas = respostasDe(caixa.botoes);
    const Resposta padrao = caixa.padrao && respostas.contains(*caixa.padrao) ? *caixa.padrao : respostas.first();
    Resposta resposta = respostaDeEscape(caixa.botoes);
    QPushButton *preselecionado = nullptr;
    for (Resposta r : respostas) {
        QPushButton *b = botoes->addButton(QDialogButtonBox::StandardButton(botaoQt(r)));
        b->setText(textoResposta(r));
        QObject::connect(b, &QPushButton::clicked, &d, [&d, &resposta, r] {
            resposta = r;
            d.accept();
        });
        if (r == padrao)
            preselecionado = b;
    }
    preselecionado->setDefault(true);
    preselecionado->setFocus();

    d.resize(d.sizeHint().boundedTo(espaco));
    // Escape and the window's close answer as the message box's escape
    // button does.
    d.exec();
    return resposta;
}

std::optional<QString> primeiroEscolhido(QFileDialog &d)
{
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList escolhidos = d.selectedFiles();
    if (escolhidos.isEmpty())
        return std::nullopt;
    return escolhidos.first();
}

// The files' sizes and dates of change as the program's locale writes them
// (Qt writes them in the system's, often C: "14 Dec 2026").
class DetalhesArquivos final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        const auto *arquivos = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (papel == Qt::DisplayRole && arquivos && indice.isValid()) {
            const QModelIndex origem = mapToSource(indice);
            if (indice.column() == ColunaTamanho && !arquivos->isDir(origem))
                return QLocale().formattedDataSize(arquivos->size(origem));
            if (indice.column() == ColunaData)
                return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(indice, papel);
    }

private:
    static constexpr int ColunaTamanho = 1;
    static constexpr int ColunaData = 3;
};

// Our own widgets, so that every label is in Portuguese and the dialog acts
// the same on every desktop.
void prepararDialogo(QFileDialog &d, const QString &titulo, const QString &pastaInicial)
{
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setProxyModel(new DetalhesArquivos(&d));
    // The size, kind and date of a file are shown whole.
    if (auto *detalhes = d.findChild<QTreeView *>(QStringLiteral("treeView")))
        for (int coluna = 1; coluna < detalhes->header()->count(); ++coluna)
            detalhes->header()->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
    d.setWindowTitle(titulo);
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Arquivos do tipo:"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (!pastaInicial.isEmpty())
        d.setDirectory(pastaInicial);
}

void prepararArquivo(QFileDialog &d, const DialogoArquivo &a, const QString &tituloPadrao)
{
    // A proposed name with a folder opens that folder, as the old dialog did;
    // the initial folder only serves a bare name.
    QString pasta = a.pastaInicial;
    QString nome = a.nomeArquivo;
    if (!nome.isEmpty() && QFileInfo(nome).isAbsolute()) {
        pasta = QFileInfo(nome).absolutePath();
        nome = QFileInfo(nome).fileName();
    }
    prepararDialogo(d, a.titulo.isEmpty() ? tituloPadrao : a.titulo, pasta);
    if (!a.filtros.isEmpty())
        d.setNameFilters(a.filtros);
    if (!a.extensaoPadrao.isEmpty())
        d.setDefaultSuffix(a.extensaoPadrao);
    if (!nome.isEmpty())
        d.selectFile(nome);
}

// The progress window: a small window, not modal, that boxes go over,
// with a caption over a bar, and no button (the operation closes it).
class JanelaProgresso final : public QWidget {
public:
    explicit JanelaProgresso(const QString &titulo)
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        , m_legenda(new QLabel(this))
        , m_barra(new QProgressBar(this))
    {
        setWindowTitle(titulo);
        setAttribute(Qt::WA_ShowWithoutActivating);
        m_legenda->setTextFormat(Qt::PlainText);
        m_legenda->setMinimumWidth(420);
        m_barra->setRange(0, 100);
        m_barra->setValue(0);
        auto *grade = new QGridLayout(this);
        grade->addWidget(m_legenda, 0, 0);
        grade->addWidget(m_barra, 1, 0);
        grade->setSizeConstraint(QLayout::SetFixedSize);
    }

    void definirTitulo(const QString &titulo) { setWindowTitle(titulo); }

    void etapa(const QString &legenda, double posicao)
    {
        m_legenda->setText(legenda);
        if (posicao >= 0)
            m_barra->setValue(int(std::lround(std::min(posicao, 100.0))));
        repaint();
    }

private:
    QLabel *m_legenda;
    QProgressBar *m_barra;
};

class Producao final : public Backend {
public:
    Resposta mensagem(const Caixa &caixa) override
    {
        QMessageBox box(janelaMae());
        box.setWindowTitle(caixa.titulo);
        box.setTextFormat(Qt::PlainText);
        box.setText(caixa.texto);
        box.setIcon(iconeQt(caixa.icone));

        const QList<Resposta> respostas = respostasDe(caixa.botoes);
        std::vector<std::pair<QAbstractButton *, Resposta>> botoes;
        for (Resposta r : respostas) {
            QPushButton *b = box.addButton(botaoQt(r));
            b->setText(textoResposta(r));
            botoes.emplace_back(b, r);
        }
        auto botaoDe = [&](Resposta r) -> QPushButton * {
            for (const auto &[b, resposta] : botoes)
                if (resposta == r)
                    return static_cast<QPushButton *>(b);
            return nullptr;
        };
        const Resposta padrao = caixa.padrao && respostas.contains(*caixa.padrao) ? *caixa.padrao : respostas.first();
        const Resposta escape = respostaDeEscape(caixa.botoes);
        box.setDefaultButton(botaoDe(padrao));
        box.setEscapeButton(botaoDe(escape));

        // A text that would make the box taller or wider than its screen
        // goes into a box of its own size, where it scrolls.
        const QSize espaco = espacoDaCaixa(box.screen());
        const QSize tamanho = tamanhoDaCaixa(box, caixa.texto);
        if (tamanho.isValid() && (tamanho.height() > espaco.height() || tamanho.width() > espaco.width()))
            return caixaRolante(caixa, box.parentWidget(), espaco);

        box.exec();
        for (const auto &[b, r] : botoes)
            if (b == box.clickedButton())
                return r;
        return escape;
    }

    std::optional<QString> entrada(const QString &pergunta, const QString &titulo, const QString &padrao) override
    {
        QInputDialog d(janelaMae());
        d.setInputMode(QInputDialog::TextInput);
        d.setWindowTitle(titulo);
        d.setLabelText(pergunta);
        d.setTextValue(padrao);
        d.setOkButtonText(textoResposta(Resposta::Ok));
        d.setCancelButtonText(textoResposta(Resposta::Cancelar));
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return d.textValue();
    }

    std::optional<QString> abrirArquivo(const DialogoArquivo &a) override
    {
        QFileDialog d(janelaMae());
        prepararArquivo(d, a, QStringLiteral("Abrir"));
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
        return primeiroEscolhido(d);
    }

    std::optional<QString> salvarArquivo(const DialogoArquivo &a) override
    {
        QFileDialog d(janelaMae());
        prepararArquivo(d, a, QStringLiteral("Salvar como"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
        // Qt's own overwrite question is in English; ours is asked below.
        d.setOption(QFileDialog::DontConfirmOverwrite, true);
        for (;;) {
            std::optional<QString> escolhido = primeiroEscolhido(d);
            if (!escolhido || !a.confirmaSobrescrever || !QFileInfo::exists(*escolhido))
                return escolhido;
            Caixa c;
            c.texto = QFileInfo(*escolhido).fileName() + QStringLiteral(" já existe.\nDeseja substituí-lo?");
            c.titulo = d.windowTitle();
            c.icone = Icone::Exclamacao;
            c.botoes = Botoes::SimNao;
            c.padrao = Resposta::Nao;
            if (mensagem(c) == Resposta::Sim)
                return escolhido;
            // "Não" returns to the dialog, where the user picks another name.
        }
    }

    std::optional<QString> escolherPasta(const QString &titulo, const QString &pastaInicial) override
    {
        QFileDialog d(janelaMae());
        prepararDialogo(d, titulo.isEmpty() ? QStringLiteral("Procurar pasta") : titulo, pastaInicial);
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
        d.setLabelText(QFileDialog::FileName, QStringLiteral("Pasta:"));
        d.setLabelText(QFileDialog::Accept, QStringLiteral("Selecionar"));
        return primeiroEscolhido(d);
    }

    std::optional<QColor> escolherCor(const QColor &inicial) override
    {
        QColorDialog d(inicial.isValid() ? inicial : QColor(Qt::white), janelaMae());
        d.setOption(QColorDialog::DontUseNativeDialog, true);
        d.setWindowTitle(QStringLiteral("Cor"));
        if (d.exec() != QDialog::Accepted || !d.selectedColor().isValid())
            return std::nullopt;
        return d.selectedColor();
    }

    bool configurarImpressora() override
    {
        QPrinter impressora(QPrinter::HighResolution);
        const QPrinterInfo atual = impressoraAtual();
        if (!atual.isNull())
            impressora.setPrinterName(atual.printerName());
        QPrintDialog d(&impressora, janelaMae());
        d.setWindowTitle(QStringLiteral("Configurar impressora"));
        // The set-up only chooses the printer (and its own properties): no
        // page range, and no file, which the print commands offer themselves.
        d.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        if (d.exec() != QDialog::Accepted)
            return false;
        if (impressora.outputFormat() == QPrinter::NativeFormat && !impressora.printerName().isEmpty())
            definirImpressoraEscolhida(impressora.printerName());
        return true;
    }

    std::unique_ptr<TrabalhoImpressao> iniciarImpressao(const OpcoesImpressao &o) override { return iniciarTrabalho(o); }

    void cursorEspera(bool ligado) override
    {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        // Counted, so that a command run from inside another keeps the
        // hourglass until the outer one ends.
        if (ligado) {
            if (m_esperas++ == 0)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (m_esperas > 0 && --m_esperas == 0) {
            QGuiApplication::restoreOverrideCursor();
        }
    }

    void processarEventos() override { QCoreApplication::processEvents(); }

    void bipe() override
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::beep();
    }

    // Shown at once and painted before the operation goes on (no
    // transaction is open yet); its steps only repaint it.
    void abrirProgresso(const QString &titulo) override
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        if (m_progressos++ > 0) {
            if (m_progresso)
                m_progresso->definirTitulo(titulo);
            return;
        }
        m_progresso = std::make_unique<JanelaProgresso>(titulo);
        m_progresso->show();
        m_progresso->raise();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    void etapaProgresso(const QString &legenda, double posicao) override
    {
        if (m_progresso)
            m_progresso->etapa(legenda, posicao);
    }

    void fecharProgresso() override
    {
        if (m_progressos > 0 && --m_progressos == 0)
            m_progresso.reset();
    }

private:
    int m_esperas = 0;
    int m_progressos = 0;
    std::unique_ptr<JanelaProgresso> m_progresso;
};

} // namespace

Backend &backendProducao()
{
    static Producao p;
    return p;
}

} // namespace fx::plataforma
