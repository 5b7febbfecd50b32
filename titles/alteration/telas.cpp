/*
 * Wires the alteration requests' list and request screens to the screen registry. Factories build
 * each screen inside protegido, and menu commands act on the list's ticked rows. Each command
 * finds the open list through RegistroTelas::atual() and reads its ticked rows, and umaMarcada
 * turns none or several into a warning. A row whose text starts with "G" is a title a remittance
 * sent, so consulting or deleting it acts on the registered title itself. Other rows load their
 * request by its key into a fresh edit or consultation screen.
 */
#include "titles/alteration/telas.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/titulos.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "titles/alteration/frmalteracaotitulos.h"
#include "titles/alteration/frmalteracaotitulos_relaciona.h"
#include "titles/base/tabelastitulo.h"

#include <QComboBox>
#include <QPushButton>

namespace fx::titles::alteracao {
namespace {

// The list screen registered under its name, or null when no registry is current or the screen
// found is not that list; every helper below reaches the ticked rows through it.
FrmAlteracaoTitulos_relaciona *listaAberta()
{
    RegistroTelas *r = RegistroTelas::atual();
    return r ? qobject_cast<FrmAlteracaoTitulos_relaciona *>(r->tela(FrmAlteracaoTitulos_relaciona::Nome)) : nullptr;
}

// A closed list gives no rows, so callers treat it like nothing ticked.
QList<int> marcadasNaLista()
{
    FrmAlteracaoTitulos_relaciona *l = listaAberta();
    return l ? l->linhasMarcadas() : QList<int>{};
}

// None or several ticked: the message; exactly one: its row.
std::optional<int> umaMarcada(const QString &nenhuma, const QString &varias)
{
    const QList<int> m = marcadasNaLista();
    if (m.isEmpty()) {
        plataforma::aviso(nenhuma);
        return std::nullopt;
    }
    if (m.size() > 1) {
        plataforma::aviso(varias);
        return std::nullopt;
    }
    return m.first();
}

// A row whose text starts with "G", in either case, was written by a remittance for a sent title
// and has no request of its own to load. Callers reach it only after umaMarcada found a ticked row
// in the open list.
bool linhaDeTituloEnviado(int linha) { return listaAberta()->lvwRelaciona->texto(linha).startsWith(u'G', Qt::CaseInsensitive); }

// The registered title behind a sent title's row.
void consultarTituloOriginal(int linha)
{
    RegistroTelas *r = RegistroTelas::atual();
    // Without that procedure registered, the user is told the title consultation is not available,
    // and nothing else happens.
    if (!r || !r->procedimentoRegistrado(FrmPrincipal::ProcConsultaTituloOriginal)) {
        plataforma::aviso(MensagemConsultaTituloIndisponivel);
        return;
    }
    FrmAlteracaoTitulos_relaciona *l = listaAberta();
    // The arguments are the first 8 characters of the row's nosso número column, which leave out
    // the "-NN" check digits the list shows, and the beneficiary combo's text as shown.
    r->chamar(
        FrmPrincipal::ProcConsultaTituloOriginal,
        {l->lvwRelaciona->subItem(linha, FrmAlteracaoTitulos_relaciona::NossoNumero).left(8), l->CmbCedente->currentText()});
    // If the consultation opened a FrmTitulos_CONSULTA_EXCLUI screen, its CmdImprimir_Excluir
    // button is relabelled "Imprimir".
    if (QWidget *consulta = r->tela(QStringLiteral("FrmTitulos_CONSULTA_EXCLUI")))
        if (auto *b = consulta->findChild<QPushButton *>(QStringLiteral("CmdImprimir_Excluir")))
            b->setText(QStringLiteral("Imprimir"));
}

// Runs the menu handler inside protegido under one generic error text, so a failure inside the
// handler is reported there.
Comando comandoPedido(void (*f)())
{
    return [f] { protegido(QStringLiteral("Erro ao executar o comando."), f); };
}

// Builds one request screen for the given mode; if construction fails inside protegido, tela stays
// null and the registry gets nullptr.
FabricaTela fabrica(FrmAlteracaoTitulos::Modo modo)
{
    return [modo](QWidget *) -> QWidget * {
        QWidget *tela = nullptr;
        protegido(QStringLiteral("Erro ao abrir a Alteração de Títulos."), [&] { tela = new FrmAlteracaoTitulos(modo); });
        return tela;
    };
}

} // namespace

bool BprExplodeAlteracaoTitulo(const QString &nomeTela)
{
    RegistroTelas *r = RegistroTelas::atual();
    FrmAlteracaoTitulos_relaciona *l = listaAberta();
    if (!r || !l)
        return false;
    const QList<int> m = l->linhasMarcadas();
    if (m.isEmpty())
        return false;
    // Only the first ticked row is used, and the request's key is asked of the list rather than
    // read from the row's text.
    const qint64 cod = l->codAlteracaoDaLinha(m.first());
    auto *tela = r->obterNova<FrmAlteracaoTitulos>(nomeTela);
    if (!tela)
        return false;
    // In consultation mode the window title decides deletion: a title starting with "E", such as
    // "Exclui ...", turns it on.
    const bool consulta = tela->modo() == FrmAlteracaoTitulos::Modo::Consulta;
    bool carregada = false;
    protegido(QStringLiteral("Erro ao carregar a alteração."), [&] { carregada = tela->carregar(cod); });
    if (!carregada) {
        tela->close();
        return false;
    }
    if (consulta)
        tela->definirExclusao(tela->windowTitle().left(1).toUpper() == QLatin1String("E"));
    return true;
}

void MnuAlt_alt_TIT_Click()
{
    // BprExplodeAlteracaoTitulo reads the first ticked row again; umaMarcada has just made sure it
    // is the only one.
    if (umaMarcada(QStringLiteral("Marque um registro na lista para efetuar a alteração"),
                   QStringLiteral("Marque somente um registro na lista para efetuar a alteração")))
        BprExplodeAlteracaoTitulo(FrmAlteracaoTitulos::NomeEdicao);
}

namespace {
// Loads the ticked request into the consultation screen, which serves both consulting and
// deleting. The title's first letter "E" picks deletion. Callers have already checked that exactly
// one row is ticked, so first() has a row.
void consultaOuExclusao(const QString &titulo)
{
    RegistroTelas *r = RegistroTelas::atual();
    FrmAlteracaoTitulos_relaciona *l = listaAberta();
    if (!r || !l)
        return;
    const qint64 cod = l->codAlteracaoDaLinha(l->linhasMarcadas().first());
    auto *tela = r->obterNova<FrmAlteracaoTitulos>(FrmAlteracaoTitulos::NomeConsulta);
    if (!tela)
        return;
    tela->setWindowTitle(titulo.toUpper());
    bool carregada = false;
    protegido(QStringLiteral("Erro ao carregar a alteração."), [&] { carregada = tela->carregar(cod); });
    if (!carregada) {
        tela->close();
        return;
    }
    tela->definirExclusao(titulo.startsWith(u'E'));
}
} // namespace

void MnuCons_alt_tit_Click()
{
    const auto linha = umaMarcada(QStringLiteral("Marque um registro na lista para efetuar a consulta"),
                                  QStringLiteral("Marque somente um registro na lista para efetuar a consulta"));
    if (!linha)
        return;
    // A sent title's row has no request behind it, so the registered title itself is consulted.
    if (linhaDeTituloEnviado(*linha))
        consultarTituloOriginal(*linha);
    else
        consultaOuExclusao(QStringLiteral("Consulta Alteração de Título Registrado"));
}

void MnuExclui_alt_TIT_Click()
{
    const auto linha = umaMarcada(QStringLiteral("Marque um Registro na lista para efetuar a exclusão"),
                                  QStringLiteral("Marque somente um registro na lista para efetuar a exclusão"));
    if (!linha)
        return;
    if (!linhaDeTituloEnviado(*linha)) {
        consultaOuExclusao(QStringLiteral("Exclui Alteração de Título registrado"));
        return;
    }
    // A sent title's row is deleted as the title itself, after confirmation, by beneficiary code
    // and 8-digit nosso número.
    if (!plataforma::pergunta(QStringLiteral("Confirma exclusão do Título com a situação gerado ?")))
        return;
    FrmAlteracaoTitulos_relaciona *l = listaAberta();
    const QString nosso = l->lvwRelaciona->subItem(*linha, FrmAlteracaoTitulos_relaciona::NossoNumero).left(8);
    // The beneficiary code is taken from the combo's shown item, whereas the consultation passes
    // the shown text unchanged.
    const QString cedente = codigoDoItemCedente(l->CmbCedente->currentText());
    bool excluido = false;
    // An fx::Erro from the deletion is shown with its text and ends the command before the list is
    // refreshed; other exceptions reach comandoPedido's protegido.
    try {
        excluido = BprExcluiTituloCompleto(gCnnBanco, cedente, nosso);
    } catch (const Erro &e) {
        plataforma::erro(QStringLiteral("Erro ao excluir Titulo") + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
        return;
    }
    if (excluido)
        plataforma::aviso(QStringLiteral("Título excluído com sucesso."));
    // The list is refreshed even when BprExcluiTituloCompleto reports nothing deleted.
    protegido(QStringLiteral("Erro ao atualizar a lista de alterações."), [] { Atualiza(FrmAlteracaoTitulos_relaciona::Nome); });
}

void MnuRelat_AlteracaoTIT_Click()
{
    FrmAlteracaoTitulos_relaciona *l = listaAberta();
    if (!l)
        return;
    // Cleared first, so a refused question leaves it false. After "Sim" it is true only when no
    // row is ticked, and then the report covers every request rather than the ticked ones.
    gbImprimeTodasAlteracoes = false;
    const bool algumaMarcada = !l->linhasMarcadas().isEmpty();
    const QString texto = algumaMarcada
                              ? QStringLiteral("Deseja imprimir o relatório com as alterações de títulos selecionadas ?")
                              : QStringLiteral("Deseja imprimir o relatório com todas as alterações de títulos ?");
    if (plataforma::mensagem(texto, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, QStringLiteral("Impressão"))
        != plataforma::Resposta::Sim)
        return;
    gbImprimeTodasAlteracoes = !algumaMarcada;
    l->BprImprimeRelatorio();
}

void MnuConsulta_Titulo_alterado_Click()
{
    // The hidden command consults the title of the first ticked row, without umaMarcada's count
    // check or the "G" test.
    const QList<int> m = marcadasNaLista();
    if (!m.isEmpty())
        consultarTituloOriginal(m.first());
}

// Registers the list and its refresh under the same name, then the three request screens by mode.
// It also registers the procedure that loads a stored request into the screen named by its first
// argument, and the five pop-up commands.
void registrarTelas(RegistroTelas &r)
{
    r.registrarTela(FrmAlteracaoTitulos_relaciona::Nome, [](QWidget *) -> QWidget * {
        QWidget *tela = nullptr;
        protegido(QStringLiteral("Erro ao abrir a lista de Alterações de Títulos."),
                  [&] { tela = new FrmAlteracaoTitulos_relaciona; });
        return tela;
    });
    r.registrarAtualizacao(FrmAlteracaoTitulos_relaciona::Nome, atualizacaoDeLista());
    r.registrarTela(FrmAlteracaoTitulos::NomeInclusao, fabrica(FrmAlteracaoTitulos::Modo::Inclusao));
    r.registrarTela(FrmAlteracaoTitulos::NomeEdicao, fabrica(FrmAlteracaoTitulos::Modo::Edicao));
    r.registrarTela(FrmAlteracaoTitulos::NomeConsulta, fabrica(FrmAlteracaoTitulos::Modo::Consulta));
    r.registrarProcedimento(FrmPrincipal::ProcAlteracaoTitulo,
                            [](const QVariantList &a) { return QVariant(BprExplodeAlteracaoTitulo(a.value(0).toString())); });
    r.registrarComando(QStringLiteral("MnuAlt_alt_TIT"), comandoPedido(&MnuAlt_alt_TIT_Click));
    r.registrarComando(QStringLiteral("MnuCons_alt_tit"), comandoPedido(&MnuCons_alt_tit_Click));
    r.registrarComando(QStringLiteral("MnuExclui_alt_TIT"), comandoPedido(&MnuExclui_alt_TIT_Click));
    r.registrarComando(QStringLiteral("MnuRelat_AlteracaoTIT"), comandoPedido(&MnuRelat_AlteracaoTIT_Click));
    r.registrarComando(QStringLiteral("MnuConsulta_Titulo_alterado"), comandoPedido(&MnuConsulta_Titulo_alterado_Click));
}

} // namespace fx::titles::alteracao
