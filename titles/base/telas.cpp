#include "titles/base/telas.h"

#include "core/erro.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"

#include <QLineEdit>
#include <QPointer>

namespace fx::titles {
namespace {

std::function<bool(const FotoTela &)> &editorDadosPadrao()
{
    static std::function<bool(const FotoTela &)> abrir;
    return abrir;
}

} // namespace

void definirEditorDadosPadrao(std::function<bool(const FotoTela &)> abrir) { editorDadosPadrao() = std::move(abrir); }

bool abrirEditorDadosPadrao(const FotoTela &titulo)
{
    const std::function<bool(const FotoTela &)> &abrir = editorDadosPadrao();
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
    if (auto *lista = qobject_cast<ListaPadrao *>(registro->tela(NomeListaTitulos)))
        if (lista->lvwRelaciona->quantidade() > 0)
            lista->lvwRelaciona->selecionar(0);
}

void imprimirTitulo(const QString &codTitulo, const QString &tipo)
{
    RegistroTelas *registro = RegistroTelas::atual();
    QPointer<QWidget> dialogo = registro && registro->telaRegistrada(NomeImpressaoTitulo)
                                    ? registro->obterNova(NomeImpressaoTitulo)
                                    : nullptr;
    if (!dialogo)
        throw Erro(0, QStringLiteral("A impressão de títulos não está disponível."));
    const auto escrever = [&](const char *nome, const QString &valor) {
        if (auto *caixa = dialogo->findChild<QLineEdit *>(QString::fromLatin1(nome)))
            caixa->setText(valor);
        else
            throw Erro(Erro::ControleInexistente,
                       QStringLiteral("A tela %1 não tem o controle %2.").arg(NomeImpressaoTitulo, QString::fromLatin1(nome)));
    };
    try {
        escrever("txt_CCB_CSB", tipo);
        escrever("txt_cod_titulo", codTitulo);
    } catch (...) {
        if (dialogo)
            dialogo->close();
        throw;
    }
    dialogo->setProperty("paisagem", tipo != QLatin1String("CCB"));
    exibirModal(dialogo);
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
