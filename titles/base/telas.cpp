/*
 * Links the title screens to screens outside their folder, all reached by name through the screen
 * registry: refreshing the title list, opening the installed defaults editor, and showing the
 * one-title print dialog. The defaults editor lives in a function-local static.
 * definirEditorDadosPadrao replaces it and abrirEditorDadosPadrao calls it. imprimirTitulo gives
 * abrirImpressao the hidden fields to write and a hook that wires the dialog's stamp and refusal
 * boxes back to the title and to a shared flag before the dialog is shown. mostrarFalhaDeImpressao
 * turns a print failure into a critical box.
 */
#include "titles/base/telas.h"

#include "core/erro.h"
#include "core/procedimentos/titulos.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>

namespace fx::titles {
namespace {

std::function<bool(const FotoTela &)> &editorDadosPadrao()
{
    // A function-local static, so it exists before any caller sets or reads it; it is an empty
    // function until the defaults folder installs one.
    static std::function<bool(const FotoTela &)> abrir;
    return abrir;
}

} // namespace

void definirEditorDadosPadrao(std::function<bool(const FotoTela &)> abrir) { editorDadosPadrao() = std::move(abrir); }

bool abrirEditorDadosPadrao(const FotoTela &titulo)
{
    const std::function<bool(const FotoTela &)> &abrir = editorDadosPadrao();
    // An empty function answers false without being called.
    return abrir && abrir(titulo);
}

void atualizarListaTitulos(const QString &codTitulo)
{
    if (RegistroTelas *registro = RegistroTelas::atual())
        registro->atualizar(NomeListaTitulos, codTitulo);
}

void atualizarListaTitulosAoFechar()
{
    RegistroTelas *registro = RegistroTelas::atual();
    if (!registro || !registro->atualizarSeAberta(NomeListaTitulos))
        return;
    // A registered screen that is not a ListaPadrao, or a list with no rows, gets no row selected.
    if (auto *lista = qobject_cast<ListaPadrao *>(registro->tela(NomeListaTitulos)))
        if (lista->lvwRelaciona->quantidade() > 0)
            lista->lvwRelaciona->selecionar(0);
}

namespace {

// The print dialog, loaded fresh, with its hidden boxes written; shown
// modally once `antes` ran. Closed and raised again on a failure.
void abrirImpressao(const QList<std::pair<const char *, QString>> &campos, const QString &tipo,
                    const std::function<void(QWidget &)> &antes)
{
    RegistroTelas *registro = RegistroTelas::atual();
    // Only a registered dialog is requested. The QPointer turns null if the dialog is destroyed
    // while fields are written or `antes` runs, which the catch checks before closing it.
    QPointer<QWidget> dialogo = registro && registro->telaRegistrada(NomeImpressaoTitulo)
                                    ? registro->obterNova(NomeImpressaoTitulo)
                                    : nullptr;
    if (!dialogo)
        throw Erro(0, QStringLiteral("A impressão de títulos não está disponível."));
    try {
        for (const auto &[nome, valor] : campos) {
            auto *caixa = dialogo->findChild<QLineEdit *>(QString::fromLatin1(nome));
            if (!caixa)
                throw Erro(
                    Erro::ControleInexistente,
                    QStringLiteral("A tela %1 não tem o controle %2.").arg(NomeImpressaoTitulo, QString::fromLatin1(nome)));
            caixa->setText(valor);
        }
        // Runs after every field is written, so connections that `antes` makes do not fire for
        // those first writes.
        antes(*dialogo);
    } catch (...) {
        if (dialogo)
            dialogo->close();
        throw;
    }
    // Any kind except exactly "CCB" sets landscape: "CSB" gives true, "CCB" false, and an empty
    // kind true.
    dialogo->setProperty("paisagem", tipo != QLatin1String("CCB"));
    exibirModal(dialogo);
}

} // namespace

bool imprimirTitulo(TituloCarregado &titulo, const QString &tipo, const QString &resumoImpresso)
{
    // Kept by the connection as long as the dialog lives, which may be past
    // this call.
    const auto recusado = std::make_shared<bool>(false);
    abrirImpressao({{"txt_CCB_CSB", tipo},
                    {"txt_cod_titulo", QString::number(titulo.codTitulo)},
                    {"txt_cod_cedente", titulo.codCedente},
                    {"txt_nosso_numero", titulo.nossoNumero},
                    {"txt_ult_atualizacao", titulo.ultAtualizacao},
                    {"txt_resumo_impresso", resumoImpresso},
                    {"txt_recusado", QString()}},
                   tipo, [&titulo, recusado](QWidget &dialogo) {
                       // The stamp the dialog's mark gave the title, and its
                       // refusal of the title.
                       auto *carimbo = dialogo.findChild<QLineEdit *>(QStringLiteral("txt_ult_atualizacao"));
                       // Both boxes exist here: each is in the list of fields, and that loop
                       // throws before `antes` when one is missing.
                       QObject::connect(carimbo, &QLineEdit::textChanged, &dialogo,
                                        [&titulo](const QString &novo) { titulo.ultAtualizacao = novo; });
                       auto *recusa = dialogo.findChild<QLineEdit *>(QStringLiteral("txt_recusado"));
                       QObject::connect(recusa, &QLineEdit::textChanged, &dialogo,
                                        [recusado](const QString &texto) { *recusado = !texto.isEmpty(); });
                   });
    // The value the refusal box last set by the time exibirModal returns; false when the box never
    // changed.
    return *recusado;
}

void mostrarFalhaDeImpressao(const Erro &e)
{
    plataforma::Caixa caixa;
    caixa.texto = e.numero() == Erro::SemImpressora
                      ? QStringLiteral("Não foi possivel imprimir. Verifique se existe uma impressora instalada.")
                      : e.descricao();
    caixa.icone = plataforma::Icone::Critico;
    mostrarCaixaDaFalha(caixa, e);
}

} // namespace fx::titles
