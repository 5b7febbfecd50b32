#include "shell/frmlogin.h"

#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "core/dados/tabelas.h"
#include "core/erro.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/caminhorede.h"
#include "shell/usobanco.h"
#include "shell/usuarios.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

frmLogin::frmLogin(const QStringList &argumentos, QWidget *pai)
    : QDialog(pai)
    , m_argumentos(argumentos)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(plataforma::TituloAplicacao + QStringLiteral(" - Login"));
    setModal(false);

    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtUsuario->setMaxLength(20);
    txtSenha = new QLineEdit(this);
    txtSenha->setObjectName(QStringLiteral("txtSenha"));
    txtSenha->setEchoMode(QLineEdit::Password);
    txtSenha->setMaxLength(64);

    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdLembrete = new QPushButton(QStringLiteral("&Lembrete"), this);
    cmdLembrete->setObjectName(QStringLiteral("cmdLembrete"));
    cmdLembrete->setAutoDefault(false);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Usuário:"), txtUsuario);
    campos->addRow(QStringLiteral("&Senha:"), txtSenha);
    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(cmdOk, QDialogButtonBox::AcceptRole);
    botoes->addButton(cmdCancelar, QDialogButtonBox::RejectRole);
    botoes->addButton(cmdLembrete, QDialogButtonBox::HelpRole);
    auto *titulo = new QLabel(QStringLiteral("<b>%1</b>").arg(plataforma::TituloAplicacao), this);
    titulo->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(campos);
    layout->addWidget(botoes);

    connect(cmdOk, &QPushButton::clicked, this, &frmLogin::cmdOk_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLogin::cmdCancelar_Click);
    connect(cmdLembrete, &QPushButton::clicked, this, &frmLogin::cmdLembrete_Click);
}

QString frmLogin::mensagemFalhaBanco()
{
    return QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.");
}

bool frmLogin::opcoesLegiveis()
{
    try {
        Opcoes::verificarArquivo();
        return true;
    } catch (const Erro &e) {
        // The file's name and what is wrong with it on the first line: the
        // database has no part in this failure.
        QString causa = e.descricao();
        causa.replace(QStringLiteral("\n\n"), QStringLiteral(" "));
        const QString texto = causa + QStringLiteral("\n\n") + MensagemSemOpcoes;
        plataforma::erroPadrao(texto);
        plataforma::mensagem(texto, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        return false;
    }
}

bool frmLogin::abrirBase()
{
    // The site's settings come first: the program does not run without the
    // passwords and branch prefixes fxopcoes.ini was made to hold, and the
    // database named in fxconfig.INI is not opened, nor marked in use,
    // while they cannot be read.
    if (!opcoesLegiveis())
        return false;
    QString detalhe;
    TextoDoMotor motor;
    // A database of an earlier version is no failure to open, and a folder
    // that takes no writes wants the user's act: each box begins with what
    // to do.
    bool comecaPeloQueFazer = false;
    try {
        // The mark that the database is in use comes first, so that the
        // upgrade tool cannot be swapping it while it opens; it also refuses
        // a folder where an interrupted upgrade left the old database aside.
        const QString caminho = Configuracao::caminhoBanco();
        if (QFileInfo(caminho).isFile() || (!caminho.isEmpty() && QFileInfo::exists(UsoDoBanco::arquivoAnterior(caminho))))
            UsoDoBanco::marcar(caminho);
        Configuracao::abrirBanco();
        // A database of an earlier version is told as such, with what
        // brings it over; one that could not be looked up (a damaged page)
        // by that failure, as a database that fails to open is.
        const Ausencias faltam = ausencias(gCnnBanco);
        if (faltam.falha)
            throw *faltam.falha;
        if (faltam.nenhuma())
            return true;
        detalhe = faltam.texto();
        comecaPeloQueFazer = faltam.deVersaoAnterior();
    } catch (const UsoDoBanco::PastaSemGravacao &e) {
        detalhe = e.descricao();
        comecaPeloQueFazer = true;
    } catch (const Erro &e) {
        detalhe = e.descricao();
        motor = e.textoDoMotor();
    }
    try {
        gCnnBanco.fechar();
    } catch (...) { }
    plataforma::erroPadrao(comecaPeloQueFazer ? detalhe : mensagemFalhaBanco() + QStringLiteral(" ") + detalhe);
    plataforma::Caixa caixa;
    caixa.texto = comecaPeloQueFazer ? detalhe : mensagemFalhaBanco() + QStringLiteral("\n\n") + detalhe;
    caixa.icone = plataforma::Icone::Critico;
    if (!motor.vazio())
        caixa.textosDoMotor << motor;
    plataforma::mensagem(caixa);
    // Started with the network-path switch, the login lets the user point
    // fxconfig.INI elsewhere before it ends, since the main window with its
    // menu will not open.
    if (pedeCaminhoRede(m_argumentos)) {
        protegido(QStringLiteral("Erro ao definir o caminho do banco de dados."), [] { BprDefineCaminhoRede(); });
    }
    return false;
}

frmLogin::Inicio frmLogin::Form_Load()
{
    if (!abrirBase())
        return Inicio::Encerrar;
    try {
        if (Usuarios::somenteInternos()) {
            Usuarios::iniciarComoAdministradorInterno();
            hide();
            return Inicio::SemLogin;
        }
    } catch (const Erro &e) {
        mostrarFalha(mensagemFalhaBanco(), e);
        gCnnBanco.fechar();
        return Inicio::Encerrar;
    }
    return Inicio::PedirSenha;
}

void frmLogin::cmdOk_Click()
{
    if (m_concluido)
        return;
    if (txtUsuario->text().trimmed().isEmpty()) {
        plataforma::aviso(Usuarios::Mensagens::InformeUsuario);
        txtUsuario->setFocus();
        return;
    }
    if (txtSenha->text().isEmpty()) {
        plataforma::aviso(Usuarios::Mensagens::InformeSenha);
        txtSenha->setFocus();
        return;
    }
    std::optional<Usuarios::Usuario> usuario;
    try {
        plataforma::CursorEspera espera;
        usuario = Usuarios::autenticar(txtUsuario->text(), txtSenha->text());
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar o usuário."), e);
        return;
    }
    txtSenha->clear();
    if (usuario) {
        Usuarios::iniciarSessao(*usuario);
        m_concluido = true;
        hide();
        emit autenticado();
        return;
    }
    ++m_falhas;
    if (m_falhas >= MaximoTentativas) {
        plataforma::mensagem(MensagemTentativasEsgotadas, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        m_concluido = true;
        hide();
        emit encerrar();
        return;
    }
    plataforma::mensagem(MensagemSenhaInvalida, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    txtSenha->setFocus();
}

void frmLogin::cmdCancelar_Click()
{
    if (m_concluido)
        return;
    m_concluido = true;
    hide();
    emit encerrar();
}

void frmLogin::cmdLembrete_Click()
{
    const QString codigo = txtUsuario->text().trimmed();
    if (codigo.isEmpty()) {
        plataforma::aviso(Usuarios::Mensagens::InformeUsuario);
        txtUsuario->setFocus();
        return;
    }
    try {
        const auto u = Usuarios::buscar(codigo);
        if (!u || u->lembrete.trimmed().isEmpty())
            plataforma::aviso(QStringLiteral("Não há lembrete cadastrado para este usuário."));
        else
            plataforma::aviso(QStringLiteral("Lembrete: ") + u->lembrete);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao ler o lembrete."), e);
    }
}

void frmLogin::closeEvent(QCloseEvent *e)
{
    // Closing the window by its frame gives up the login, as "Cancelar" does.
    if (!m_concluido && isVisible()) {
        m_concluido = true;
        emit encerrar();
    }
    e->accept();
}

} // namespace fx
