// The main program's mark on its database: the login takes the shared lock
// before it opens the database and keeps it; the upgrade tool, which takes
// it exclusively, keeps the program out while it works.

#include "core/dados/travauso.h"
#include "shell/frmlogin.h"
#include "shell/usobanco.h"
#include "tests/support/ambiente.h"

#include "core/dados/conexao.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using fx::frmLogin;
using fx::TravaUso;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;

TEST(UsoDoBanco, LoginMarcaOBancoEmUsoAteOFim)
{
    fx::teste::Ambiente amb;
    fx::gCnnBanco.fechar();
    {
        frmLogin login;
        ASSERT_NE(login.Form_Load(), frmLogin::Inicio::Encerrar) << amb.roteiro().textos().join(u'|').toStdString();
    }
    ASSERT_TRUE(fx::gCnnBanco.aberta());
    // The upgrade tool cannot take it; another main program can.
    TravaUso ferramenta(amb.caminhoBanco());
    EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::EmUso);
    TravaUso outroPrograma(amb.caminhoBanco());
    EXPECT_EQ(outroPrograma.obter(TravaUso::Modo::Compartilhado), TravaUso::Resultado::Obtida);
    outroPrograma.liberar();
    // Closing the connection (backup, restore) keeps the mark.
    fx::gCnnBanco.fechar();
    EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::EmUso);

    fx::UsoDoBanco::liberar();
    EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::Obtida);
}

TEST(UsoDoBanco, DuranteAAtualizacaoOProgramaNaoAbreOBanco)
{
    fx::teste::Ambiente amb;
    fx::gCnnBanco.fechar();
    TravaUso ferramenta(amb.caminhoBanco());
    ASSERT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::Obtida);

    amb.roteiro().responder(Resposta::Ok);
    frmLogin login;
    EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
    const auto caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto, QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\n"
                                          "A base de dados está sendo atualizada, para uma nova versão ou por um"
                                          " restore. Aguarde o fim da atualização e tente novamente."));
    EXPECT_EQ(caixa.icone, Icone::Critico);
    EXPECT_FALSE(fx::gCnnBanco.aberta());

    // Once the tool has ended, the program starts.
    ferramenta.liberar();
    amb.roteiro().limpar();
    frmLogin depois;
    EXPECT_NE(depois.Form_Load(), frmLogin::Inicio::Encerrar) << amb.roteiro().textos().join(u'|').toStdString();
    fx::UsoDoBanco::liberar();
}

// While it lives, this thread checks files by their modes, as a user who
// is not the superuser: the superuser's power to write any folder is put
// aside (modes bind no superuser otherwise).
class PelosModos {
public:
    PelosModos()
    {
        if (::syscall(SYS_capget, &m_cabeca, m_antes) != 0)
            return;
        __user_cap_data_struct sem[2] = {m_antes[0], m_antes[1]};
        sem[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_ativo = ::syscall(SYS_capset, &m_cabeca, sem) == 0;
    }
    ~PelosModos()
    {
        if (m_ativo)
            (void)::syscall(SYS_capset, &m_cabeca, m_antes);
    }
    PelosModos(const PelosModos &) = delete;
    PelosModos &operator=(const PelosModos &) = delete;

private:
    __user_cap_header_struct m_cabeca{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_antes[2]{};
    bool m_ativo = false;
};

// A data folder that takes no writes (its modes, or a share mounted
// read-only) cannot hold the file that marks the database in use, and the
// program does not open the database without it: the login's box begins
// with what to do (let the folder be written, or ask who looks after the
// network, and open the program again), the file and the system's cause
// after it. A lock file already there, which this user may only read, still
// lets the start go on.
TEST(UsoDoBanco, PastaSemGravacaoDizPrimeiroOQueFazer)
{
    fx::teste::Ambiente amb;
    fx::gCnnBanco.fechar();
    const QString uso = TravaUso::arquivoDe(amb.caminhoBanco());
    QFile::remove(uso);
    const QFile::Permissions modos = QFileInfo(amb.pastaDados()).permissions();
    ASSERT_TRUE(QFile::setPermissions(amb.pastaDados(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    {
        PelosModos pelosModos;
        amb.roteiro().responder(Resposta::Ok);
        frmLogin login;
        EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
    }
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    const auto caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto,
              QStringLiteral("Permita a gravação na pasta da base de dados indicada em fxconfig.INI, ou peça isso a quem cuida"
                             " da rede, e abra o programa de novo: o programa só usa a base de dados marcando nessa pasta que"
                             " a está usando.\n\nNão foi possível criar o arquivo de uso da base de dados %1: Não há"
                             " permissão de acesso ao arquivo ou à pasta.")
                  .arg(uso));
    EXPECT_EQ(caixa.icone, Icone::Critico);
    EXPECT_FALSE(fx::gCnnBanco.aberta());
    EXPECT_FALSE(QFileInfo::exists(uso));

    // The lock file made while the folder took writes, then the folder made
    // read-only: the start goes on.
    ASSERT_TRUE(QFile::setPermissions(amb.pastaDados(), modos));
    {
        TravaUso antes(amb.caminhoBanco());
        ASSERT_EQ(antes.obter(TravaUso::Modo::Compartilhado), TravaUso::Resultado::Obtida);
    }
    ASSERT_TRUE(QFile::setPermissions(amb.pastaDados(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    amb.roteiro().limpar();
    {
        PelosModos pelosModos;
        frmLogin login;
        EXPECT_NE(login.Form_Load(), frmLogin::Inicio::Encerrar) << amb.roteiro().textos().join(u'|').toStdString();
    }
    ASSERT_TRUE(QFile::setPermissions(amb.pastaDados(), modos));
    fx::gCnnBanco.fechar();
    fx::UsoDoBanco::liberar();
}

} // namespace
