// What the folders register beside their screens, checked over the whole
// program: the main window's pop-up items of the screens they own, and the
// refresh of their lists, which reaches an open list by its name, leaves a
// closed one closed, and is what the restore runs on every open list.

#include "app/todasastelas.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "shell/atualizacao.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/usuarios.h"
#include "tests/support/ambiente.h"

#include <QAction>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

class TelasRegistro : public ::testing::Test {
protected:
    void SetUp() override { registrarTodasAsTelas(registro); }

    Ambiente amb;
    RegistroTelas registro;
};

// A row of each list, written straight into its table, and what the list
// shows of it: the row's text and the key that selects it ("" for the
// payers, whose list selects by inscription and type).
struct LinhaDeLista {
    const char *tela;
    const char *insercao;
    const char *texto;
    const char *chave;
};

constexpr LinhaDeLista Beneficiario{
    "FrmCedente_relaciona",
    "INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, cod_inscricao, endereco, Cidade, Cep, "
    "UF, Guarda_ultimo_nosso_numero, ult_atualizacao) VALUES ('0001234567801', 'BENEFICIARIO NOVO', 'J', "
    "'11222333000181', 'RUA A', 'SAO PAULO', '01310100', 'SP', 0, '01/02/2024 08:00:00')",
    "BENEFICIARIO NOVO", "0001.2345678-01"};
constexpr LinhaDeLista Pagador{
    "FrmSacado_relaciona",
    "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado, Cidade_sacado, "
    "CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado) VALUES ('52998224725', 'F', 'PAGADOR NOVO', 'RUA B', "
    "'SAO PAULO', '01310100', 'SP', '01/03/2024 09:00:00', 0)",
    "PAGADOR NOVO", ""};
constexpr LinhaDeLista Grupo{"FrmGrupoSacado_relaciona",
                             "INSERT INTO TBGRUPO_SACADO VALUES (7, 'GRUPO NOVO', '01/03/2024 09:00:00')", "GRUPO NOVO", "7"};
constexpr LinhaDeLista Mensagem{
    "FrmMensagens_relaciona",
    "INSERT INTO TBMENS_FRENTE (Cod_mensagem, Titulo_mensagem, Descr_mensagem, ult_atualizacao) VALUES (5, "
    "'MENSAGEM NOVA', 'Pague em dia.', '01/03/2024 09:00:00')",
    "MENSAGEM NOVA", "5"};
constexpr LinhaDeLista Listas[] = {Beneficiario, Pagador, Grupo, Mensagem};

int linhaDoTexto(const ListaPadrao &lista, const QString &texto)
{
    for (int i = 0; i < lista.lvwRelaciona->quantidade(); ++i)
        if (lista.lvwRelaciona->texto(i) == texto)
            return i;
    return -1;
}

TEST_F(TelasRegistro, AtualizarPeloNomeAlcancaCadaListaAbertaENadaFazComAFechada)
{
    for (const LinhaDeLista &c : Listas) {
        SCOPED_TRACE(c.tela);
        const QString nome = QString::fromLatin1(c.tela);
        const QString texto = QString::fromLatin1(c.texto);
        EXPECT_TRUE(registro.atualizacaoRegistrada(nome));

        EXPECT_FALSE(AtualizaSeAberta(nome));
        EXPECT_FALSE(registro.carregada(nome)) << "uma lista fechada continua fechada";

        auto *lista = registro.obter<ListaPadrao>(nome);
        ASSERT_NE(lista, nullptr);
        lista->CmdPesquisa_Click();
        EXPECT_EQ(linhaDoTexto(*lista, texto), -1);

        gCnnBanco.executar(QString::fromLatin1(c.insercao));
        EXPECT_TRUE(AtualizaSeAberta(nome, QString::fromLatin1(c.chave)));
        const int linha = linhaDoTexto(*lista, texto);
        EXPECT_GE(linha, 0) << "a lista aberta mostra a linha nova";
        if (*c.chave) {
            EXPECT_EQ(lista->lvwRelaciona->linhaSelecionada(), linha);
        }

        ASSERT_TRUE(registro.descarregar(nome));
        EXPECT_FALSE(AtualizaSeAberta(nome));
        EXPECT_FALSE(registro.carregada(nome));
    }
}

// A folder that registers both the list that pops a menu up and the screen
// an item drives has registered that item's command; an item no folder has
// filled cannot be enabled by anyone.
TEST_F(TelasRegistro, CadaItemDePopupDeTelasRegistradasTemSeuComando)
{
    FrmPrincipal principal(registro);
    principal.HabilitaComandosTitulo(true);
    int preenchidos = 0;
    for (const FrmPrincipal::ItemPopup &i : principal.itensPopup()) {
        SCOPED_TRACE(i.item.toStdString());
        if (registro.telaRegistrada(i.lista) && registro.telaRegistrada(i.tela)) {
            EXPECT_TRUE(principal.comandoDisponivel(i.item))
                << "a pasta de " << i.tela.toStdString() << " não registrou o comando";
            ++preenchidos;
        } else if (!principal.comandoDisponivel(i.item)) {
            QAction *a = principal.acao(i.item);
            a->setEnabled(true);
            EXPECT_FALSE(a->isEnabled());
        }
    }
    EXPECT_GT(preenchidos, 0);
}

// A stand-in for a screen to come whose refresh is no search (the undo of a
// remittance): it counts its refreshes and may fail.
class TelaAtualizada : public QWidget {
public:
    int atualizacoes = 0;
    bool durantePasso = false;
};

TEST_F(TelasRegistro, ORestauroAtualizaCadaTelaAbertaPelaSuaPropriaAtualizacao)
{
    // Each list opens with a row, so that none offers its inclusion.
    for (const LinhaDeLista &c : Listas)
        gCnnBanco.executar(QString::fromLatin1(c.insercao));
    for (const char *tela : {"FrmRemessa_DESFAZER", "FrmTitulos_Limpeza"}) {
        registro.registrarTela(QString::fromLatin1(tela), [](QWidget *) { return new TelaAtualizada; });
        registro.registrarAtualizacao(QString::fromLatin1(tela), [tela](QWidget *w, const QString &) {
            auto *t = static_cast<TelaAtualizada *>(w);
            ++t->atualizacoes;
            t->durantePasso = gbAtualizandoListas;
            if (qstrcmp(tela, "FrmTitulos_Limpeza") == 0)
                throw Erro(Erro::FalhaProvedor, QStringLiteral("tabela presa"));
        });
    }
    // The restore brings back one more row of every table.
    registro.registrarProcedimento(FrmPrincipal::ProcRestore, [](const QVariantList &) {
        gCnnBanco.executar(QStringLiteral(
            "INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, cod_inscricao, endereco, Cidade, "
            "Cep, UF, Guarda_ultimo_nosso_numero, ult_atualizacao) VALUES ('0009876543201', 'BENEFICIARIO RESTAURADO', "
            "'J', '11222333000181', 'RUA A', 'SAO PAULO', '01310100', 'SP', 0, '01/02/2024 08:00:00')"));
        gCnnBanco.executar(QStringLiteral(
            "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado, "
            "Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado) VALUES ('11222333000181', 'J', "
            "'PAGADOR RESTAURADO', 'RUA B', 'SAO PAULO', '01310100', 'SP', '01/03/2024 09:00:00', 0)"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (8, 'GRUPO RESTAURADO', '01/03/2024 09:00:00')"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBMENS_FRENTE (Cod_mensagem, Titulo_mensagem, Descr_mensagem, "
                                          "ult_atualizacao) VALUES (6, 'MENSAGEM RESTAURADA', 'x', "
                                          "'01/03/2024 09:00:00')"));
        return QVariant(true);
    });
    gsUsuario = QStringLiteral("GERENTE");
    gsPerfil = Usuarios::PerfilAdministrador;
    FrmPrincipal principal(registro);

    // Open: the beneficiary, payer and message lists and the two stand-ins;
    // the group list stays closed.
    registro.obter(QStringLiteral("FrmTitulos_Limpeza"));
    for (const char *tela : {"FrmCedente_relaciona", "FrmSacado_relaciona", "FrmMensagens_relaciona"})
        ASSERT_NE(registro.obter<ListaPadrao>(QString::fromLatin1(tela)), nullptr) << tela;
    registro.obter(QStringLiteral("FrmRemessa_DESFAZER"));

    amb.roteiro().arquivo(amb.raiz() + QStringLiteral("/backup/fxdata.mdb.20240301120000"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).responder(Resposta::Ok);
    principal.executar(QStringLiteral("MnuRestore"));

    const QStringList t = amb.roteiro().textos();
    ASSERT_EQ(t.size(), 3) << t.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(t.at(1), QStringLiteral("Restore efetuado com sucesso."));
    // A refresh that fails is told with the list's name; the others go on.
    EXPECT_EQ(t.at(2), QStringLiteral("Erro ao atualizar a lista FrmTitulos_Limpeza.\n\ntabela presa"));
    EXPECT_EQ(amb.roteiro().mostradas().at(2).icone, Icone::Critico);

    const struct {
        const char *tela;
        const char *texto;
    } restauradas[] = {{"FrmCedente_relaciona", "BENEFICIARIO RESTAURADO"},
                       {"FrmSacado_relaciona", "PAGADOR RESTAURADO"},
                       {"FrmMensagens_relaciona", "MENSAGEM RESTAURADA"}};
    for (const auto &r : restauradas) {
        auto *lista = qobject_cast<ListaPadrao *>(registro.tela(QString::fromLatin1(r.tela)));
        ASSERT_NE(lista, nullptr) << r.tela;
        EXPECT_GE(linhaDoTexto(*lista, QString::fromLatin1(r.texto)), 0) << r.tela;
    }
    for (const char *tela : {"FrmRemessa_DESFAZER", "FrmTitulos_Limpeza"}) {
        auto *t = static_cast<TelaAtualizada *>(registro.tela(QString::fromLatin1(tela)));
        ASSERT_NE(t, nullptr) << tela;
        EXPECT_EQ(t->atualizacoes, 1) << tela;
        EXPECT_TRUE(t->durantePasso) << tela;
    }
    EXPECT_FALSE(gbAtualizandoListas);
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmGrupoSacado_relaciona")));
}

} // namespace
} // namespace fx::teste
