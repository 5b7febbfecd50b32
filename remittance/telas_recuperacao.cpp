#include "remittance/telas_recuperacao.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "platform/plataforma.h"
#include "remittance/frases.h"
#include "remittance/gravadas.h"
#include "remittance/telas_dados.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace fx::remittance {

namespace {

// How long the outcome waits for a write transaction to end before it is
// looked at again.
constexpr int EsperaTransacao = 200;

std::atomic<int> &linhasEmCurso()
{
    static std::atomic<int> n{0};
    return n;
}

std::function<void()> &olharDeTeste()
{
    static std::function<void()> olhar;
    return olhar;
}

// Runs `trabalho` on a thread of its own, and `depois` on the thread of
// `contexto` once it is done. The thread shares nothing it is not handed.
template <typename Trabalho, typename Depois>
void emOutraLinha(QObject *contexto, Trabalho &&trabalho, Depois &&depois)
{
    ++linhasEmCurso();
    QThread *linha = QThread::create([trabalho = std::forward<Trabalho>(trabalho)]() mutable {
        trabalho();
        --linhasEmCurso();
    });
    QObject::connect(linha, &QThread::finished, linha, &QObject::deleteLater);
    QObject::connect(linha, &QThread::finished, contexto, std::forward<Depois>(depois));
    linha->start();
}

// `fazer` on the program's connection once no write transaction is open:
// neither the rows' write nor a box while a command holds one.
void semTransacao(const QPointer<QObject> &contexto, const std::function<void()> &fazer)
{
    if (!contexto || !gCnnBanco.aberta())
        return;
    if (gCnnBanco.transacaoAberta()) {
        QTimer::singleShot(EsperaTransacao, contexto.data(), [contexto, fazer] { semTransacao(contexto, fazer); });
        return;
    }
    fazer();
}

void avisar(const QString &texto)
{
    if (!texto.isEmpty())
        plataforma::mensagem(texto, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
}

// What the look hands back: the outcomes with their texts, or its failure.
struct Vista {
    QList<Recuperacao> recuperacoes;
    QString falha;
};

// Every row, each file looked at and its text written, on the look's own
// connection.
Vista olhar(const QString &caminhoBanco, int espera)
{
    Vista v;
    try {
        Conexao conexao(QStringLiteral("recuperacao"));
        conexao.definirTempoEspera(espera);
        conexao.abrir(caminhoBanco);
        const QList<RemessaGravada> gravadas = remessasGravadas(conexao);
        if (gravadas.isEmpty())
            return v;
        if (olharDeTeste())
            olharDeTeste()();
        v.recuperacoes = recuperarArquivosGravados(gravadas);
        redigirRecuperacoes(conexao, v.recuperacoes);
    } catch (const std::exception &e) {
        v.falha = causaDaFalha(e);
    }
    return v;
}

// The files of the removals taken go on a thread of their own; what could
// not go is told.
void removerAoIniciar(const QPointer<QObject> &contexto, const QList<Recuperacao> &tomadas)
{
    auto contadas = std::make_shared<QList<Recuperacao>>();
    emOutraLinha(
        contexto.data(), [tomadas, contadas] { *contadas = removerArquivosTomados(tomadas); },
        [contexto, contadas] {
            if (!contadas->isEmpty())
                semTransacao(contexto, [contadas] { avisar(textoDaConclusao(*contadas, 0)); });
        });
}

void concluirAoIniciar(const QPointer<QObject> &contexto, const Vista &vista)
{
    if (!vista.falha.isEmpty()) {
        plataforma::erroPadrao(QStringLiteral("Erro ao ler os arquivos de remessa gravados: ") + vista.falha);
        return;
    }
    if (vista.recuperacoes.isEmpty())
        return;
    semTransacao(contexto, [contexto, recuperacoes = vista.recuperacoes] {
        const ConclusaoDaRecuperacao c = concluirRecuperacao(gCnnBanco, recuperacoes);
        avisar(textoDaConclusao(c.contadas, c.mais));
        if (!c.tomadas.isEmpty())
            removerAoIniciar(contexto, c.tomadas);
    });
}

} // namespace

void recuperarRemessasAoIniciar(QObject *contexto)
{
    if (!gCnnBanco.aberta())
        return;
    auto vista = std::make_shared<Vista>();
    emOutraLinha(
        contexto, [vista, caminho = gCnnBanco.caminho(), espera = gCnnBanco.tempoEspera()] { *vista = olhar(caminho, espera); },
        [alvo = QPointer<QObject>(contexto), vista] { concluirAoIniciar(alvo, *vista); });
}

bool recuperacaoEmCurso() { return linhasEmCurso() > 0; }

void definirOlharDeTeste(std::function<void()> olhar) { olharDeTeste() = std::move(olhar); }

} // namespace fx::remittance
