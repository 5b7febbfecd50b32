// The data folder is shared by the group that uses the program, and any
// member can put something in the place of one of its files: a link to a
// file of the user's elsewhere, a link that leads nowhere, a FIFO, a link to
// a device. The program neither writes through a link (nor changes the mode
// of a file it did not make), nor waits on a FIFO, nor reads a device: it
// refuses at once, naming the file, or takes the file as absent where a
// missing one is; nor does it write into a file that has another name
// elsewhere (a hard link). A replacing write killed before its rename
// leaves its temporary file, which the next write of the same file
// removes, and only that.

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/modelo.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "tests/core/texto_apoio.h"
#include "tests/core/texto_arquivosdados.h"
#include "tests/support/ambiente.h"
#include "tests/support/limitesarquivo.h"
#include "tests/support/modos.h"
#include "tests/support/vigia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using textoapoio::arquivosDeDados;
using textoapoio::bytesDe;
using textoapoio::gravar;

// Long enough for a loaded machine; a reading that waits on a FIFO or
// reads /dev/zero never comes back at all.
constexpr std::chrono::seconds Prazo(10);

QStringList conteudoDaPasta(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The temporary files of the replacing writer beside `caminho`.
QStringList temporarios(const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    return QDir(arquivo.absolutePath())
        .entryList({arquivo.fileName() + QStringLiteral(".??????.gravando")}, QDir::AllEntries | QDir::Hidden | QDir::System,
                   QDir::Name);
}

// What lstat sees at a path: its type, and where a link leads.
struct Entrada {
    mode_t tipo = 0; // 0: nothing there
    QByteArray alvo;
    bool operator==(const Entrada &) const = default;
};

Entrada entradaDe(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st { };
    if (::lstat(nome.constData(), &st) != 0)
        return {};
    Entrada e{st.st_mode & S_IFMT, {}};
    if (S_ISLNK(st.st_mode)) {
        char alvo[4096];
        const ssize_t n = ::readlink(nome.constData(), alvo, sizeof alvo);
        e.alvo = QByteArray(alvo, n > 0 ? qsizetype(n) : 0);
    }
    return e;
}

void ligar(const QString &alvo, const QString &caminho)
{
    ASSERT_EQ(::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(caminho).constData()), 0);
}

// The text of the fx::Erro the work raised; empty when it raised none.
template <class Trabalho>
QString recusaDe(Trabalho &&trabalho)
{
    try {
        trabalho();
    } catch (const fx::Erro &e) {
        return e.descricao();
    }
    return {};
}

const QString CausaAtalho = QStringLiteral("O caminho passa por um atalho (link simbólico) não aceito.");
const QString CausaFifo = QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.");

class PastaCompartilhadaTest : public ::testing::Test {
protected:
    // A folder of the user's outside the data folder.
    QString fora() const
    {
        const QString pasta = amb.raiz() + QStringLiteral("/fora");
        QDir().mkpath(pasta);
        return pasta;
    }

    // The data folder as it was before a case: only fxconfig.INI was there,
    // naming the database.
    void repor(const QString &caminho) const
    {
        QFile::remove(caminho);
        if (caminho == amb.arquivoConfig())
            fx::Configuracao::gravarCaminhoBanco(amb.caminhoBanco());
    }

    fx::teste::Ambiente amb;
};

// A link in the place of each file, to a private file of the user's and to
// nothing: every writer refuses it, naming the file; the file it leads to
// keeps its bytes and its mode, a link that led nowhere still does, and no
// temporary file is left on either side.
TEST_F(PastaCompartilhadaTest, AtalhoNoLugarDoArquivoERecusadoEOAlvoFicaIntacto)
{
    const QByteArray segredo = "chave privada do usuário\r\n";
    for (const auto &a : arquivosDeDados) {
        for (const bool quebrado : {false, true}) {
            SCOPED_TRACE(std::string(a.nome) + (quebrado ? ", atalho para nada" : ", atalho para um arquivo 0600"));
            const QString caminho = a.caminho();
            QFile::remove(caminho);
            const QString alvo = fora() + (quebrado ? QStringLiteral("/nada-") : QStringLiteral("/alvo-"))
                                 + QFileInfo(caminho).fileName();
            if (!quebrado) {
                gravar(alvo, segredo);
                ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
            }
            ligar(alvo, caminho);
            const Entrada atalho = entradaDe(caminho);
            const QStringList dadosAntes = conteudoDaPasta(amb.pastaDados());
            const QStringList foraAntes = conteudoDaPasta(fora());

            const QString recusa = recusaDe(a.gravar);

            EXPECT_TRUE(recusa.contains(caminho)) << recusa.toStdString();
            EXPECT_TRUE(recusa.contains(CausaAtalho)) << recusa.toStdString();
            if (quebrado) {
                EXPECT_EQ(entradaDe(alvo), Entrada()) << "o atalho criou o arquivo a que levava";
            } else {
                EXPECT_EQ(bytesDe(alvo), segredo);
                EXPECT_EQ(fx::teste::modoDe(alvo), 0600u);
            }
            EXPECT_EQ(entradaDe(caminho), atalho);
            EXPECT_EQ(conteudoDaPasta(amb.pastaDados()), dadosAntes);
            EXPECT_EQ(conteudoDaPasta(fora()), foraAntes);
            QFile::remove(caminho);
            QFile::remove(alvo);
        }
    }
}

// A hard link in the place of each file, to a private file of the user's
// elsewhere: every writer leaves that file's bytes and mode as they were,
// and the entry becomes a file of its own that holds what was written (the
// log starts anew with its line, where it once went to the other file).
TEST_F(PastaCompartilhadaTest, LigacaoFisicaNoLugarDoArquivoNaoRecebeAGravacao)
{
    const QByteArray segredo = "chave privada do usuário\r\n";
    for (const auto &a : arquivosDeDados) {
        SCOPED_TRACE(a.nome);
        const QString caminho = a.caminho();
        QFile::remove(caminho);
        const QString alvo = fora() + QStringLiteral("/ligado-") + QFileInfo(caminho).fileName();
        gravar(alvo, segredo);
        ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
        ASSERT_EQ(::link(QFile::encodeName(alvo).constData(), QFile::encodeName(caminho).constData()), 0);

        EXPECT_EQ(recusaDe(a.gravar), QString());

        EXPECT_EQ(bytesDe(alvo), segredo);
        EXPECT_EQ(fx::teste::modoDe(alvo), 0600u);
        struct stat st { };
        ASSERT_EQ(::lstat(QFile::encodeName(caminho).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 1u);
        const QByteArray gravado = bytesDe(caminho);
        EXPECT_TRUE(gravado.endsWith("\r\n")) << gravado.toStdString();
        if (QFileInfo(caminho).fileName() == u"fxmain.log") {
            EXPECT_TRUE(gravado.startsWith("Backup efetuado ")) << gravado.toStdString();
        }
        EXPECT_EQ(temporarios(caminho), QStringList());
        repor(caminho);
        QFile::remove(alvo);
    }
}

// Each file as a FIFO nobody writes to and as a link to /dev/zero: each
// reading comes back at once, telling the file and why, or taking the file
// as absent where a missing one is (the settings of fxopcoes.ini, which the
// start checks first); each writer refuses. The FIFO and the link stay.
TEST_F(PastaCompartilhadaTest, FifoOuDispositivoNoLugarDoArquivoNaoPrendeNemELido)
{
    const struct {
        const char *nome;
        std::function<QString()> caminho;
        // What the user is told.
        std::function<QString()> ler;
    } leituras[] = {
        {"modelo.fxt", fx::arquivoModelo,
         [] { return recusaDe([] { (void)fx::BprLeDadosPadrao(QStringLiteral("Tipo_Cobranca")); }); }},
        {"modelo.fxt, lido de uma vez", fx::arquivoModelo, [] { return recusaDe([] { (void)fx::lerModelo(); }); }},
        {"cor.ini", fx::arquivoCor,
         [] {
             fx::gvCorAlerta = 0x123456;
             QString recusa;
             EXPECT_EQ(fx::BprLeCorAlerta(&recusa), fx::CorAlertaPadrao);
             EXPECT_EQ(fx::gvCorAlerta, fx::CorAlertaPadrao);
             return recusa;
         }},
        {"fxopcoes.ini", fx::Opcoes::arquivo,
         [] {
             EXPECT_EQ(fx::Opcoes::prefixosAgencia(), QStringList());
             EXPECT_EQ(fx::Opcoes::senhaUsuarioInterno(QStringLiteral("ADMIN")), QString());
             EXPECT_EQ(fx::Opcoes::tempoEsperaBanco(), fx::Opcoes::TempoEsperaPadrao);
             fx::gCnnBanco.fechar();
             const QString recusa = recusaDe([] { fx::Configuracao::abrirBanco(); });
             EXPECT_FALSE(fx::gCnnBanco.aberta());
             return recusa;
         }},
        {"fxconfig.INI", fx::Configuracao::arquivo, [] { return recusaDe([] { (void)fx::Configuracao::caminhoBanco(); }); }},
    };
    const struct {
        const char *nome;
        std::function<void(const QString &)> criar;
        QString causaLeitura;
        QString causaGravacao;
    } especiais[] = {
        {"FIFO", [](const QString &c) { ASSERT_EQ(::mkfifo(QFile::encodeName(c).constData(), 0660), 0); }, CausaFifo, CausaFifo},
        {"atalho para /dev/zero", [](const QString &c) { ligar(QStringLiteral("/dev/zero"), c); }, CausaAtalho, CausaAtalho},
    };
    for (const auto &e : especiais) {
        for (const auto &l : leituras) {
            const std::string caso = std::string(l.nome) + " como " + e.nome + ", lido";
            SCOPED_TRACE(caso);
            const QString caminho = l.caminho();
            QFile::remove(caminho);
            e.criar(caminho);
            const Entrada antes = entradaDe(caminho);
            QString recusa;
            {
                fx::teste::Vigia vigia(caso, Prazo);
                recusa = l.ler();
            }
            EXPECT_TRUE(recusa.contains(caminho)) << recusa.toStdString();
            EXPECT_TRUE(recusa.contains(e.causaLeitura)) << recusa.toStdString();
            EXPECT_EQ(entradaDe(caminho), antes);
            repor(caminho);
        }
        for (const auto &a : arquivosDeDados) {
            const std::string caso = std::string(a.nome) + " como " + e.nome + ", gravado";
            SCOPED_TRACE(caso);
            const QString caminho = a.caminho();
            QFile::remove(caminho);
            e.criar(caminho);
            const Entrada antes = entradaDe(caminho);
            const QStringList pastaAntes = conteudoDaPasta(amb.pastaDados());
            QString recusa;
            {
                fx::teste::Vigia vigia(caso, Prazo);
                recusa = recusaDe(a.gravar);
            }
            EXPECT_TRUE(recusa.contains(caminho)) << recusa.toStdString();
            EXPECT_TRUE(recusa.contains(e.causaGravacao)) << recusa.toStdString();
            EXPECT_EQ(entradaDe(caminho), antes);
            EXPECT_EQ(conteudoDaPasta(amb.pastaDados()), pastaAntes);
            repor(caminho);
        }
    }
}

// A replacing write killed between its temporary file and the rename (a
// process that ends without unwinding), and a leftover killed before it
// gave its file the program's mode: the next write of the same file removes
// both and leaves the file whole. A file the user named like the temporary
// files without their ending (a copy "modelo.fxt.backup") stays.
TEST_F(PastaCompartilhadaTest, GravacaoInterrompidaDeixaTemporarioQueAProximaGravacaoRemove)
{
    for (const auto &a : arquivosDeDados) {
        const QString caminho = a.caminho();
        if (QFileInfo(caminho).fileName() == u"fxmain.log")
            continue; // lines are added to the file itself
        SCOPED_TRACE(a.nome);
        const auto r = fx::teste::noFilho({}, [&] {
            auto *interrompido = new fx::ArquivoTexto::Gravador(caminho, fx::ArquivoTexto::Modo::Substituir);
            interrompido->escreverLinha(u"[DADOSPADRAO]");
        });
        ASSERT_TRUE(r.terminou) << r.falha.toStdString();
        ASSERT_FALSE(r.lancou) << r.texto.toStdString();
        const QString semModo = caminho + QStringLiteral(".Ab12Cd.gravando");
        gravar(semModo, "[DADOSPADRAO]\r\nTipo_");
        ASSERT_EQ(::chmod(QFile::encodeName(semModo).constData(), 0600), 0);
        ASSERT_EQ(temporarios(caminho).size(), 2);
        const QString copia = caminho + QStringLiteral(".backup");
        gravar(copia, "do usuário");

        a.gravar();

        EXPECT_EQ(temporarios(caminho), QStringList());
        EXPECT_EQ(bytesDe(copia), QByteArray("do usuário"));
        EXPECT_TRUE(bytesDe(caminho).endsWith("\r\n")) << bytesDe(caminho).toStdString();
    }
}

// What a write removes: only regular files of its own pattern
// ("<name>.", six letters or digits and ".gravando", the same case), never
// a file of the user's named like it without the ending, a link (nor
// what it leads to), a FIFO or a folder, never another file's leftover, and
// never the temporary file of a write still running.
TEST_F(PastaCompartilhadaTest, SoSaemOsTemporariosAbandonadosDoMesmoArquivo)
{
    const QString dados = amb.pastaDados();
    const QString alvo = fora() + QStringLiteral("/modelo-do-usuario.fxt");
    gravar(alvo, "[DADOSPADRAO]\r\n");
    enum class Tipo { Comum, Atalho, Fifo, Pasta };
    const struct {
        const char *nome;
        Tipo tipo;
        bool removido;
    } casos[] = {
        {"modelo.fxt.Ab12Cd.gravando", Tipo::Comum, true},   {"modelo.fxt.zzzzzz.gravando", Tipo::Comum, true},
        {"modelo.fxt.123456.gravando", Tipo::Comum, true},   {"modelo.fxt.Ab12C.gravando", Tipo::Comum, false},
        {"modelo.fxt.Ab12Cde.gravando", Tipo::Comum, false}, {"modelo.fxt.Ab-2Cd.gravando", Tipo::Comum, false},
        {"modelo.fxt.Ab12Cd.gravandox", Tipo::Comum, false}, {"modelo.fxt.Ab12Cd", Tipo::Comum, false},
        {"modelo.fxt.backup", Tipo::Comum, false},           {"modelo.fxt.gravando", Tipo::Comum, false},
        {"modelo.fxt.Ab12Cd.novo", Tipo::Comum, false},      {"MODELO.FXT.Ab12Cd.gravando", Tipo::Comum, false},
        {"xmodelo.fxt.Ab12Cd.gravando", Tipo::Comum, false}, {"cor.ini.Ab12Cd.gravando", Tipo::Comum, false},
        {"modelo.fxt.Lnk123.gravando", Tipo::Atalho, false}, {"modelo.fxt.Fifo12.gravando", Tipo::Fifo, false},
        {"modelo.fxt.Pasta1.gravando", Tipo::Pasta, false},
    };
    for (const auto &c : casos) {
        const QString caminho = dados + u'/' + QLatin1String(c.nome);
        switch (c.tipo) {
        case Tipo::Comum:
            gravar(caminho, "sobra");
            break;
        case Tipo::Atalho:
            ligar(alvo, caminho);
            break;
        case Tipo::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0660), 0);
            break;
        case Tipo::Pasta:
            ASSERT_TRUE(QDir().mkpath(caminho));
            break;
        }
    }
    fx::ArquivoTexto::Gravador emCurso(fx::arquivoModelo(), fx::ArquivoTexto::Modo::Substituir);
    emCurso.escreverLinha(u"[DADOSPADRAO]");
    const QStringList antes = temporarios(fx::arquivoModelo());
    QString temporarioEmCurso;
    for (const QString &nome : antes)
        if (!std::any_of(std::begin(casos), std::end(casos), [&](const auto &c) { return nome == QLatin1String(c.nome); }))
            temporarioEmCurso = nome;
    ASSERT_FALSE(temporarioEmCurso.isEmpty());

    {
        fx::teste::Vigia vigia("gravação com um FIFO entre os temporários", Prazo);
        fx::Ini::escrever(fx::arquivoModelo(), fx::SecaoDadosPadrao, u"aceite", u"S");
    }

    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(entradaDe(dados + u'/' + QLatin1String(c.nome)) == Entrada(), c.removido);
    }
    EXPECT_EQ(bytesDe(alvo), QByteArray("[DADOSPADRAO]\r\n"));
    EXPECT_TRUE(QFileInfo::exists(dados + u'/' + temporarioEmCurso)) << "a gravação em curso perdeu o seu arquivo temporário";

    // The write still running ends well, over the one made meanwhile.
    emCurso.escreverLinha(u"Tipo_Cobranca=C");
    EXPECT_NO_THROW(emCurso.concluir());
    EXPECT_EQ(bytesDe(fx::arquivoModelo()), QByteArray("[DADOSPADRAO]\r\nTipo_Cobranca=C\r\n"));
    EXPECT_FALSE(QFileInfo::exists(dados + u'/' + temporarioEmCurso));
}

} // namespace
