// The login window: the database fxconfig.INI names, the first start
// without login, and user and password with three attempts.

#include "shell/frmlogin.h"
#include "shell/inicio.h"
#include "shell/splash.h"
#include "shell/usobanco.h"
#include "shell/usuarios.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/caminhos.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "core/dados/tabelas.h"
#include "core/procedimentos/usuariosinternos.h"
#include "tests/shell/inicio_apoio.h"
#include "tests/support/vigia.h"

#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>

namespace {

using fx::frmLogin;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;

class Login : public inicioapoio::Teste {
protected:
    // The session as the login leaves it before a user logs in.
    void SetUp() override
    {
        fx::gsUsuario.clear();
        fx::gsPerfil.clear();
    }
};

TEST(LoginBanco, FalhaAoAbrirEncerraComMensagemQueNomeiaOIni)
{
    const struct {
        const char *caso;
        std::function<void(fx::teste::Ambiente &)> preparar;
        const char *detalhe; // words of the text after the first line
    } casos[] = {
        {"sem fxconfig.INI", [](fx::teste::Ambiente &a) { QFile::remove(a.arquivoConfig()); }, "fxconfig.INI"},
        {"fxconfig.INI em branco", [](fx::teste::Ambiente &) { fx::Configuracao::gravarCaminhoBanco(QString()); },
         "fxconfig.INI"},
        {"caminho de arquivo inexistente",
         [](fx::teste::Ambiente &a) { fx::Configuracao::gravarCaminhoBanco(a.pastaDados() + QStringLiteral("/outro.mdb")); },
         "outro.mdb"},
        {"banco sem uma das tabelas",
         [](fx::teste::Ambiente &) { fx::gCnnBanco.executar(QStringLiteral("DROP TABLE TBTITULO_MENSAGEM_EXCLUIDO")); },
         "TBTITULO_MENSAGEM_EXCLUIDO"},
        // What a member of the data folder's group can put in the place of
        // a file the start reads: it is refused at once, by name.
        {"fxconfig.INI como FIFO",
         [](fx::teste::Ambiente &a) {
             QFile::remove(a.arquivoConfig());
             ASSERT_EQ(::mkfifo(QFile::encodeName(a.arquivoConfig()).constData(), 0660), 0);
         },
         "fxconfig.INI.\n\nO caminho indicado é um pipe nomeado (FIFO)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        fx::teste::Ambiente amb;
        c.preparar(amb);
        fx::gCnnBanco.fechar();
        amb.roteiro().responder(Resposta::Ok);

        frmLogin login;
        {
            fx::teste::Vigia vigia(c.caso, std::chrono::seconds(10));
            EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
        }
        const auto caixa = amb.roteiro().ultima();
        EXPECT_TRUE(
            caixa.texto.startsWith(QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\n")))
            << caixa.texto.toStdString();
        EXPECT_TRUE(caixa.texto.contains(QStringLiteral("fxconfig.INI")));
        EXPECT_TRUE(caixa.texto.contains(QString::fromUtf8(c.detalhe))) << caixa.texto.toStdString();
        EXPECT_EQ(caixa.icone, Icone::Critico);
        EXPECT_FALSE(fx::gCnnBanco.aberta());
        EXPECT_EQ(amb.roteiro().mostradas().size(), 1);
    }
}

// The login's box for a database of an earlier version: what to do first,
// then why, and the names of what it lacks in a paragraph of their own.
const QString TextoDeVersaoAnterior = QStringLiteral(
    "Feche o programa em todas as estações, copie o fxupgrade e o fxdata_NEW.mdb desta versão para a pasta da base de dados "
    "indicada em fxconfig.INI e execute o fxupgrade lá: essa base de dados é de uma versão anterior do programa, e o "
    "fxupgrade traz os dados dela para esta versão.\n\nO que as versões seguintes acrescentaram e ela não tem: %1.");

// A database made by an earlier version lacks only what later versions
// added (tables, columns of the tables the first version had, indexes): the
// login's box begins with what brings it over (close the program on every
// workstation, run fxupgrade), says that it is of an earlier version, and
// names what it lacks only after that. A database that lacks anything the
// first version had is told as damaged or not this program's, by what it
// lacks, even when it also lacks what came later.
TEST(LoginBanco, BancoDeVersaoAnteriorDizQueOFxupgradeOTraz)
{
    const QString &anterior = TextoDeVersaoAnterior;
    const QString danificada = QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\nA base de "
                                              "dados está danificada ou não é deste programa. %1");
    const struct {
        const char *caso;
        QStringList comandos;
        QString texto; // empty: the login goes on
    } casos[] = {
        {"banco inteiro", {}, QString()},
        {"sem TBREMESSA_MARCA", {QStringLiteral("DROP TABLE TBREMESSA_MARCA")}, anterior.arg(QStringLiteral("TBREMESSA_MARCA"))},
        {"sem as duas tabelas",
         {QStringLiteral("DROP TABLE TBREMESSA_GRAVADA"), QStringLiteral("DROP TABLE TBREMESSA_MARCA")},
         anterior.arg(QStringLiteral("TBREMESSA_GRAVADA, TBREMESSA_MARCA"))},
        {"da versão anterior, que registrava a estação e não a pasta",
         {QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA RENAME COLUMN Id_pasta TO Estacao")},
         anterior.arg(QStringLiteral("TBREMESSA_GRAVADA.Id_pasta"))},
        {"sem as colunas do registro",
         {QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA DROP COLUMN Resumo_arquivo"),
          QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA DROP COLUMN Situacao"),
          QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA DROP COLUMN Id_pasta"),
          QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA DROP COLUMN Texto_banco"),
          QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA DROP COLUMN Caminho_banco"),
          QStringLiteral("DROP TABLE TBREMESSA_MARCA")},
         anterior.arg(QStringLiteral("TBREMESSA_MARCA, TBREMESSA_GRAVADA.Resumo_arquivo, TBREMESSA_GRAVADA.Situacao,"
                                     " TBREMESSA_GRAVADA.Id_pasta, TBREMESSA_GRAVADA.Texto_banco,"
                                     " TBREMESSA_GRAVADA.Caminho_banco"))},
        {"da versão anterior, sem a data da resposta do banco nem a marca do arquivo de outra remessa",
         {QStringLiteral("ALTER TABLE TBTITULO RENAME COLUMN data_ocorrencia TO data_antiga"),
          QStringLiteral("ALTER TABLE TBTITULO_EXCLUIDO RENAME COLUMN data_ocorrencia TO data_antiga"),
          QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA RENAME COLUMN Outro_arquivo TO antiga")},
         anterior.arg(QStringLiteral("TBTITULO.data_ocorrencia, TBREMESSA_GRAVADA.Outro_arquivo,"
                                     " TBTITULO_EXCLUIDO.data_ocorrencia"))},
        // The last version's: what a remittance carried, without the mark
        // of an item the upgrade guessed. Every return apply and undo would
        // fail on it.
        {"da última versão, sem a marca do item incerto",
         {QStringLiteral("ALTER TABLE TBREMESSA_ITEM DROP COLUMN Incerto")},
         anterior.arg(QStringLiteral("TBREMESSA_ITEM.Incerto"))},
        // The indexes of the versions before: the titles by their
        // remittance's number alone, and the requests not by their
        // remittance. The upgrade makes them.
        {"com os índices de uma versão anterior",
         {QStringLiteral("DROP INDEX ix_tbtitulo_numero_registro"),
          QStringLiteral("CREATE INDEX ix_tbtitulo_numero_registro ON TBTITULO (numero_registro)"),
          QStringLiteral("DROP INDEX ix_tbalteracao_titulo_remessa")},
         anterior.arg(QStringLiteral("o índice ix_tbtitulo_numero_registro, o índice ix_tbalteracao_titulo_remessa"))},
        {"com um índice de outra unicidade",
         {QStringLiteral("DROP INDEX ux_tbtitulo_nosso_numero"),
          QStringLiteral("CREATE INDEX ux_tbtitulo_nosso_numero ON TBTITULO (Cod_cedente, Nosso_Numero)")},
         anterior.arg(QStringLiteral("o índice ux_tbtitulo_nosso_numero"))},
        {"sem TBTITULO",
         {QStringLiteral("DROP TABLE TBTITULO")},
         danificada.arg(QStringLiteral("Tabelas não encontradas: TBTITULO."))},
        {"sem TBTITULO nem TBREMESSA_MARCA",
         {QStringLiteral("DROP TABLE TBTITULO"), QStringLiteral("DROP TABLE TBREMESSA_MARCA")},
         danificada.arg(QStringLiteral("Tabelas não encontradas: TBTITULO, TBREMESSA_MARCA."))},
        {"sem uma coluna que toda versão teve, e sem o que veio depois",
         {QStringLiteral("ALTER TABLE TBSACADO DROP COLUMN Cidade_sacado"),
          QStringLiteral("ALTER TABLE TBREMESSA_ITEM DROP COLUMN Incerto"), QStringLiteral("DROP INDEX ix_tbremessa_dia")},
         danificada.arg(QStringLiteral("Colunas não encontradas: TBSACADO.Cidade_sacado, TBREMESSA_ITEM.Incerto. Índices "
                                       "não encontrados: ix_tbremessa_dia."))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        fx::teste::Ambiente amb;
        for (const QString &comando : c.comandos)
            fx::gCnnBanco.executar(comando);
        fx::gCnnBanco.fechar();
        amb.roteiro().responder(Resposta::Ok);

        frmLogin login;
        const frmLogin::Inicio inicio = login.Form_Load();
        if (c.texto.isEmpty()) {
            EXPECT_NE(inicio, frmLogin::Inicio::Encerrar) << amb.roteiro().textos().join(u'|').toStdString();
            EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
            EXPECT_TRUE(fx::gCnnBanco.aberta());
            continue;
        }
        EXPECT_EQ(inicio, frmLogin::Inicio::Encerrar);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        const QString texto = amb.roteiro().ultima().texto;
        EXPECT_EQ(texto, c.texto);
        if (texto.contains(QStringLiteral("versão anterior"))) {
            // The action is what the clerk reads first; no table, column or
            // index is named before it is told.
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Feche o programa em todas as estações,"))) << texto.toStdString();
            const QString primeiro = texto.section(QStringLiteral("\n\n"), 0, 0);
            EXPECT_TRUE(primeiro.contains(QStringLiteral("execute o fxupgrade"))) << texto.toStdString();
            EXPECT_FALSE(primeiro.contains(QStringLiteral("TB"))) << texto.toStdString();
            EXPECT_FALSE(primeiro.contains(QStringLiteral("índice"))) << texto.toStdString();
        }
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_FALSE(fx::gCnnBanco.aberta());
    }
}

// Every table, every column and every index of the schema the program works
// on, each taken in turn from a database (a column renamed, so that its
// indexes and checks stay whole with it): the login opens none of them. One
// that lacks only what came with a later version (a table or column the
// first version had not, or an index) is sent to fxupgrade, naming it; one
// that lacks what every version had is told as damaged or not this
// program's. The cases are read from the built database, so a table, column
// or index added to the schema joins them.
TEST(LoginBanco, CadaTabelaColunaEIndiceDoEsquemaQueFaltaRecusaOBanco)
{
    const QString inicioDoTexto = QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\n");
    const auto anterior = [](const QStringList &falta) { return TextoDeVersaoAnterior.arg(falta.join(QStringLiteral(", "))); };
    const auto danificada = [&inicioDoTexto](const QString &lista) {
        return inicioDoTexto + QStringLiteral("A base de dados está danificada ou não é deste programa. ") + lista;
    };
    struct Caso {
        QString caso;
        QString comando;
        QString texto;
    };
    QList<Caso> casos;
    int daPrimeira = 0;
    int posteriores = 0;
    {
        fx::Conexao c(QStringLiteral("esquema"));
        c.abrirSomenteLeitura(fx::teste::Ambiente::bancoConstruido());
        QStringList tabelas;
        c.ler(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"), {},
              [&tabelas](const fx::Linha &l) { tabelas << l.texto(0); });
        for (const QString &t : std::as_const(tabelas)) {
            const bool tabelaDaPrimeira = fx::daPrimeiraVersao(t);
            casos.append({QStringLiteral("sem a tabela %1").arg(t), QStringLiteral("DROP TABLE %1").arg(t),
                          tabelaDaPrimeira ? danificada(QStringLiteral("Tabelas não encontradas: %1.").arg(t)) : anterior({t})});
            QStringList colunas;
            c.ler(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {t},
                  [&colunas](const fx::Linha &l) { colunas << l.texto(0); });
            for (const QString &coluna : std::as_const(colunas)) {
                // The column's indexes take its new name: their form is
                // not the schema's, and they are named too.
                QStringList indices;
                c.ler(QStringLiteral("SELECT m.name FROM sqlite_master AS m, pragma_index_info(m.name) AS i WHERE m.type ="
                                     " 'index' AND m.sql IS NOT NULL AND m.tbl_name = ? AND i.name = ? ORDER BY m.rowid"),
                      {t, coluna}, [&indices](const fx::Linha &l) { indices << l.texto(0); });
                const QString nome = t + u'.' + coluna;
                QString texto;
                if (fx::daPrimeiraVersao(t, coluna)) {
                    ++daPrimeira;
                    QString lista = QStringLiteral("Colunas não encontradas: %1.").arg(nome);
                    if (!indices.isEmpty())
                        lista += QStringLiteral(" Índices não encontrados: %1.").arg(indices.join(QStringLiteral(", ")));
                    texto = danificada(lista);
                } else {
                    ++posteriores;
                    QStringList falta{nome};
                    for (const QString &i : std::as_const(indices))
                        falta << QStringLiteral("o índice %1").arg(i);
                    texto = anterior(falta);
                }
                casos.append({QStringLiteral("sem %1").arg(nome),
                              QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %2_antiga").arg(t, coluna), texto});
            }
        }
        c.ler(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"), {},
              [&](const fx::Linha &l) {
                  const QString i = l.texto(0);
                  casos.append({QStringLiteral("sem o índice %1").arg(i), QStringLiteral("DROP INDEX %1").arg(i),
                                anterior({QStringLiteral("o índice %1").arg(i)})});
              });
        c.fechar();
    }
    // Both kinds are there: the first version's columns, and what came
    // after it (the last version's mark of an item the upgrade guessed
    // among them).
    EXPECT_GT(daPrimeira, 0);
    EXPECT_GT(posteriores, 0);
    EXPECT_TRUE(std::any_of(casos.cbegin(), casos.cend(), [&anterior](const Caso &c) {
        return c.caso == QLatin1String("sem TBREMESSA_ITEM.Incerto")
               && c.texto == anterior({QStringLiteral("TBREMESSA_ITEM.Incerto")});
    }));

    // One data folder, its database copied again from the built one for
    // each case.
    fx::teste::Ambiente amb;
    fx::gCnnBanco.fechar();
    for (const Caso &c : std::as_const(casos)) {
        SCOPED_TRACE(c.caso.toStdString());
        ASSERT_TRUE(QFile::remove(amb.caminhoBanco()));
        ASSERT_TRUE(QFile::copy(fx::teste::Ambiente::bancoConstruido(), amb.caminhoBanco()));
        ASSERT_TRUE(QFile::setPermissions(amb.caminhoBanco(), QFile::ReadOwner | QFile::WriteOwner));
        {
            fx::Conexao banco(QStringLiteral("caso"));
            banco.abrir(amb.caminhoBanco());
            banco.executar(QStringLiteral("PRAGMA synchronous = OFF")); // the change needs no disk of its own
            banco.executar(c.comando);
            banco.fechar();
        }
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);

        frmLogin login;
        EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto, c.texto);
        EXPECT_FALSE(fx::gCnnBanco.aberta());
        fx::UsoDoBanco::liberar();
    }
}

// A database whose record of the remittance files has its pages written
// over (a disk that failed under it): its tables and columns are all
// there, but the table cannot be read. The login tells it as damaged, in
// the words of any damaged database, with the engine's own text in the log;
// it is never sent to the upgrade tool as one of an earlier version.
TEST(LoginBanco, BancoComPaginasEstragadasDizQueEstaDanificado)
{
    fx::teste::Ambiente amb;
    qint64 tamanho = 0;
    QList<qint64> paginas;
    {
        tamanho = fx::gCnnBanco.valorUnico(QStringLiteral("PRAGMA page_size")).toLongLong();
        fx::Registros rs = fx::gCnnBanco.consultar(
            QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'TBREMESSA_GRAVADA' ORDER BY pageno"));
        for (; !rs.fim(); rs.proximo())
            paginas << rs.valor(0).toLongLong();
    }
    fx::gCnnBanco.fechar();
    ASSERT_FALSE(paginas.isEmpty());
    {
        QFile f(amb.caminhoBanco());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        for (const qint64 pagina : paginas) {
            ASSERT_TRUE(f.seek((pagina - 1) * tamanho));
            ASSERT_EQ(f.write(QByteArray(int(tamanho), '\xff')), tamanho);
        }
    }
    amb.roteiro().responder(Resposta::Ok);

    frmLogin login;
    EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << amb.roteiro().textos().join(u'|').toStdString();
    const auto caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto, QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\nO arquivo não é "
                                          "um banco de dados válido ou está danificado."));
    EXPECT_FALSE(caixa.texto.contains(QStringLiteral("versão anterior")));
    EXPECT_EQ(caixa.icone, Icone::Critico);
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral("malformed"))) << amb.textoDoLog().toStdString();
    EXPECT_FALSE(fx::gCnnBanco.aberta());
}

// What a member of the data folder's group can put in the place of
// fxopcoes.ini, and one grown past the bound of the program's files: the
// start ends before any window, its one box saying on its first line which
// file cannot be read and why; the database, which has no part in it, is
// neither blamed nor opened.
TEST(LoginOpcoes, IlegivelEncerraOInicioComOArquivoESuaCausaNaPrimeiraLinha)
{
    const struct {
        const char *caso;
        std::function<void()> preparar;
        QString causa;
    } casos[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(fx::Opcoes::arquivo()).constData(), 0660), 0); },
         QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.")},
        {"atalho para /dev/zero", [] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), fx::Opcoes::arquivo())); },
         QStringLiteral("O caminho passa por um atalho (link simbólico) não aceito.")},
        {"além do limite",
         [] {
             QFile f(fx::Opcoes::arquivo());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_EQ(f.write(QByteArray(fx::ArquivoTexto::LimiteArquivoPrograma + 1, ';')),
                       fx::ArquivoTexto::LimiteArquivoPrograma + 1);
         },
         QStringLiteral("O arquivo é grande demais")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        fx::teste::Ambiente amb;
        c.preparar();
        fx::gCnnBanco.fechar();
        amb.roteiro().responder(Resposta::Ok);

        fx::RegistroTelas registro;
        fx::Inicio inicio(registro, {});
        QSignalSpy encerrar(&inicio, &fx::Inicio::encerrar);
        {
            fx::teste::Vigia vigia(c.caso, std::chrono::seconds(10));
            inicio.comecar();
        }
        ASSERT_EQ(encerrar.count(), 1);
        EXPECT_EQ(encerrar.at(0).at(0).toInt(), 1);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        const auto caixa = amb.roteiro().ultima();
        const QString primeira = caixa.texto.section(u'\n', 0, 0);
        EXPECT_TRUE(primeira.startsWith(QStringLiteral("Não foi possível abrir o arquivo %1. ").arg(fx::Opcoes::arquivo())))
            << caixa.texto.toStdString();
        EXPECT_TRUE(primeira.contains(c.causa)) << caixa.texto.toStdString();
        EXPECT_TRUE(caixa.texto.endsWith(frmLogin::MensagemSemOpcoes)) << caixa.texto.toStdString();
        EXPECT_FALSE(caixa.texto.contains(QStringLiteral("base de dados"))) << caixa.texto.toStdString();
        EXPECT_EQ(caixa.icone, Icone::Critico);
        EXPECT_FALSE(fx::gCnnBanco.aberta());
        EXPECT_FALSE(inicio.login()->isVisible());
        EXPECT_EQ(inicio.splash(), nullptr);
    }
}

TEST(LoginBanco, ComMenosRDepoisDaFalhaOfereceOCaminhoDaRede)
{
    fx::teste::Ambiente amb;
    const QString certo = amb.caminhoBanco();
    fx::Configuracao::gravarCaminhoBanco(amb.pastaDados() + QStringLiteral("/sumiu.mdb"));
    fx::gCnnBanco.fechar();
    amb.roteiro().responder(Resposta::Ok).arquivo(certo).responder(Resposta::Ok);

    frmLogin login({QStringLiteral("-R")});
    EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
    // The next start finds the database chosen.
    EXPECT_EQ(fx::Configuracao::caminhoBanco(), certo);
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    EXPECT_EQ(amb.roteiro().mostradas().size(), 2);
}

TEST_F(Login, PrimeiroInicioSemLoginComoAdministradorInterno)
{
    // The shipped database holds only the three built-in users; a built-in
    // user with a password in fxopcoes.ini still does not count as a real one.
    inicioapoio::definirSenhaInterna(fx::UsuariosInternos::Treinamento, QStringLiteral("treino"));
    frmLogin login;
    EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::SemLogin);
    EXPECT_EQ(fx::gsUsuario, fx::UsuariosInternos::Administrador);
    EXPECT_EQ(fx::gsPerfil, QStringLiteral("A"));
    EXPECT_TRUE(fx::gbAdminObrigatorio);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

    // Also with no user at all.
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBLOGIN"));
    frmLogin outro;
    EXPECT_EQ(outro.Form_Load(), frmLogin::Inicio::SemLogin);
}

TEST_F(Login, SenhaCertaEntraComOUsuarioEOPerfilDaTabela)
{
    inicioapoio::criarUsuario(QStringLiteral("Maria"), QStringLiteral("s3nh@ boa"), QStringLiteral("u"));
    frmLogin login;
    ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
    QSignalSpy autenticado(&login, &frmLogin::autenticado);
    QSignalSpy encerrar(&login, &frmLogin::encerrar);

    login.txtUsuario->setText(QStringLiteral("  maria "));
    login.txtSenha->setText(QStringLiteral("s3nh@ boa"));
    login.cmdOk_Click();

    EXPECT_EQ(autenticado.count(), 1);
    EXPECT_EQ(encerrar.count(), 0);
    EXPECT_EQ(fx::gsUsuario, QStringLiteral("Maria")); // as stored
    EXPECT_EQ(fx::gsPerfil, QStringLiteral("U"));
    EXPECT_FALSE(fx::gbAdminObrigatorio);
    EXPECT_TRUE(login.txtSenha->text().isEmpty()); // the password does not stay on screen
}

TEST_F(Login, TresFalhasEncerram)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("A"));
    frmLogin login;
    ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
    QSignalSpy autenticado(&login, &frmLogin::autenticado);
    QSignalSpy encerrar(&login, &frmLogin::encerrar);

    const struct {
        const char *usuario;
        const char *senha;
    } tentativas[] = {
        {"JOAO", "errada"},
        {"NINGUEM", "certa"}, // a user that does not exist counts the same
        {"JOAO", "CERTA"},    // passwords compare exactly
    };
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok).responder(Resposta::Ok);
    for (const auto &t : tentativas) {
        login.txtUsuario->setText(QString::fromUtf8(t.usuario));
        login.txtSenha->setText(QString::fromUtf8(t.senha));
        login.cmdOk_Click();
    }
    EXPECT_EQ(amb.roteiro().textos(),
              (QStringList{QStringLiteral("Usuário ou senha inválidos."), QStringLiteral("Usuário ou senha inválidos."),
                           QStringLiteral("Usuário ou senha inválidos. O número de tentativas foi esgotado e o "
                                          "sistema será encerrado.")}));
    EXPECT_EQ(autenticado.count(), 0);
    EXPECT_EQ(encerrar.count(), 1);
    EXPECT_TRUE(fx::gsUsuario.isEmpty());

    // Once ended, the right password no longer logs in.
    login.txtUsuario->setText(QStringLiteral("JOAO"));
    login.txtSenha->setText(QStringLiteral("certa"));
    login.cmdOk_Click();
    EXPECT_EQ(autenticado.count(), 0);
}

TEST_F(Login, CamposVaziosNaoContamComoTentativa)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("A"));
    frmLogin login;
    ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
    amb.roteiro().aceitarAvisos(true);
    for (int i = 0; i < 4; ++i) {
        login.txtUsuario->setText(i % 2 ? QStringLiteral("JOAO") : QString());
        login.txtSenha->clear();
        login.cmdOk_Click();
    }
    EXPECT_EQ(login.tentativasRestantes(), frmLogin::MaximoTentativas);
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{QStringLiteral("Informe o usuário."), QStringLiteral("Informe a senha."),
                                                   QStringLiteral("Informe o usuário."), QStringLiteral("Informe a senha.")}));
}

// A configuration the start cannot read is what the network-path switch
// mends: the refusal says why, and the dialog opens in the data folder,
// not wherever the unreadable file would have pointed.
TEST(LoginBanco, ConfiguracaoIlegivelComMenosRAbreODialogoNaPastaDeDados)
{
    fx::teste::Ambiente amb;
    const QString certo = amb.caminhoBanco();
    {
        QFile f(amb.arquivoConfig());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("/srv/outro/fxdata.mdb\r\n") + QByteArray(fx::ArquivoTexto::LimiteArquivoPrograma, ';'));
    }
    fx::gCnnBanco.fechar();
    amb.roteiro().responder(Resposta::Ok).arquivo(certo).responder(Resposta::Ok);

    frmLogin login({QStringLiteral("-r")});
    EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 2);
    const QString recusa = amb.roteiro().mostradas().at(0).texto;
    EXPECT_TRUE(recusa.contains(
        QStringLiteral("Não foi possível abrir o arquivo %1.\n\nO arquivo é grande demais").arg(amb.arquivoConfig())))
        << recusa.toStdString();
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    EXPECT_EQ(amb.roteiro().dialogosMostrados().at(0).dialogo.pastaInicial, amb.pastaDados());
    // The next start finds the database chosen.
    EXPECT_EQ(fx::Configuracao::caminhoBanco(), certo);
}

TEST_F(Login, UsuarioInternoSoEntraComSenhaDoArquivoDeOpcoes)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    // The shipped row of the built-in administrator has an empty Senha:
    // without a hash in fxopcoes.ini no password opens it, not even an empty-looking one.
    {
        frmLogin login;
        ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
        QSignalSpy autenticado(&login, &frmLogin::autenticado);
        amb.roteiro().responder(Resposta::Ok);
        login.txtUsuario->setText(fx::UsuariosInternos::Administrador);
        login.txtSenha->setText(QStringLiteral(" "));
        login.cmdOk_Click();
        EXPECT_EQ(autenticado.count(), 0);
    }
    inicioapoio::definirSenhaInterna(fx::UsuariosInternos::Supervisao, QStringLiteral("sup-2024"));
    frmLogin login;
    ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
    QSignalSpy autenticado(&login, &frmLogin::autenticado);
    login.txtUsuario->setText(QStringLiteral("superv"));
    login.txtSenha->setText(QStringLiteral("sup-2024"));
    login.cmdOk_Click();
    EXPECT_EQ(autenticado.count(), 1);
    EXPECT_EQ(fx::gsUsuario, fx::UsuariosInternos::Supervisao);
    EXPECT_EQ(fx::gsPerfil, QStringLiteral("A"));
}

TEST_F(Login, LembreteMostraSoADica)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"),
                              QStringLiteral("a de sempre"));
    frmLogin login;
    ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
    amb.roteiro().aceitarAvisos(true);
    login.txtUsuario->setText(QStringLiteral("joao"));
    login.cmdLembrete_Click();
    login.txtUsuario->setText(QStringLiteral("OUTRO"));
    login.cmdLembrete_Click();
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{QStringLiteral("Lembrete: a de sempre"),
                                                   QStringLiteral("Não há lembrete cadastrado para este usuário.")}));
}

} // namespace
