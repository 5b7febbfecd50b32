#include "remittance/telas_recuperacao.h"

#include "core/dados/conexao.h"
#include "core/dados/travauso.h"
#include "core/erro.h"
#include "platform/plataforma.h"
#include "remittance/frases.h"
#include "remittance/recuperacoes.h"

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
// The most the take waits for another program that writes into the
// database: a moment of the window's. One that could not be made then is
// made again a while later.
constexpr int EsperaDaTomada = 100;
constexpr int NovaTomada = 2000;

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

std::function<void()> &remocaoDeTeste()
{
    static std::function<void()> remocao;
    return remocao;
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

// The program's connection waits at most a moment for another program's
// lock while this lives.
class EsperaCurta {
public:
    explicit EsperaCurta(Conexao &conexao)
        : m_conexao(conexao)
        , m_antes(conexao.tempoEspera())
    {
        m_conexao.definirTempoEspera(std::min(m_antes, EsperaDaTomada));
    }
    ~EsperaCurta() { m_conexao.definirTempoEspera(m_antes); }
    EsperaCurta(const EsperaCurta &) = delete;
    EsperaCurta &operator=(const EsperaCurta &) = delete;

private:
    Conexao &m_conexao;
    const int m_antes;
};

// What the look hands back: the outcomes with their texts, or its failure.
struct Vista {
    QList<Recuperacao> recuperacoes;
    QString falha;
};

// Every row, each file looked at and its text written, on the look's own
// connection, which only reads.
Vista olhar(const QString &caminhoBanco, int espera)
{
    Vista v;
    try {
        Conexao conexao(QStringLiteral("recuperacao"));
        conexao.definirTempoEspera(espera);
        conexao.abrirParaLer(caminhoBanco);
        const QList<RemessaGravada> gravadas = remessasGravadas(conexao);
        if (gravadas.isEmpty())
            return v;
        if (olharDeTeste())
            olharDeTeste()();
        v.recuperacoes = olharRemessas(conexao, gravadas);
    } catch (const std::exception &e) {
        v.falha = causaDaFalha(e);
    }
    return v;
}

// The user is told what the take and the removal did, in one box, and the
// files told ready with it: their rows taken only now, right before the
// box, so that a program that ends before leaves them to the next start.
// The ready rows' take waits a moment at most, and is made again a while
// later while another program holds the database.
void contar(const QPointer<QObject> &contexto, const std::shared_ptr<const QList<Recuperacao>> &contadas, int mais)
{
    semTransacao(contexto, [contexto, contadas, mais] {
        ProntasTomadas agora;
        {
            const EsperaCurta curta(gCnnBanco);
            agora = contarProntas(gCnnBanco, *contadas);
        }
        if (agora.ocupado) {
            QTimer::singleShot(NovaTomada, contexto.data(), [contexto, contadas, mais] { contar(contexto, contadas, mais); });
            return;
        }
        avisar(textoComAsQueEsperam(agora, *contadas, mais));
    });
}

// The files of the removals taken go, on a thread of their own; then their
// rows; then the user is told. The thread holds a use of the database of
// its own (core/dados/travauso.h) until its last removal is done, even past
// the end of the window: a restore, which may bring a remittance back as
// sent, is refused meanwhile, here or anywhere, so that no file it brings
// back is removed. Where that use cannot be had (a restore or an upgrade
// holds the database), no file goes now: the rows stay marked for the next
// recovery, which looks at them again.
void removerETerminar(const QPointer<QObject> &contexto, const ConclusaoDaRecuperacao &c)
{
    auto uso = std::make_shared<TravaUso>(gCnnBanco.caminho());
    if (uso->obter(TravaUso::Modo::Compartilhado) != TravaUso::Resultado::Obtida) {
        plataforma::erroPadrao(
            QStringLiteral("Os arquivos de remessa tomados para remoção ficam para a próxima recuperação: %1")
                .arg(uso->erro().isEmpty() ? QStringLiteral("a base de dados está em uso exclusivo") : uso->erro()));
        contar(contexto, std::make_shared<const QList<Recuperacao>>(c.contadas), c.mais);
        return;
    }
    auto naoRemovidas = std::make_shared<QList<Recuperacao>>();
    emOutraLinha(
        contexto.data(),
        [tomadas = c.tomadas, naoRemovidas, uso]() mutable {
            if (remocaoDeTeste())
                remocaoDeTeste()();
            *naoRemovidas = removerArquivosTomados(std::move(tomadas));
            uso->liberar();
        },
        [contexto, c, naoRemovidas] {
            semTransacao(contexto, [contexto, c, naoRemovidas] {
                {
                    // Rows that cannot go now are dropped by the next
                    // recovery, which finds their files gone.
                    const EsperaCurta curta(gCnnBanco);
                    (void)concluirRemocoes(gCnnBanco, c.tomadas);
                }
                contar(contexto, std::make_shared<const QList<Recuperacao>>(c.contadas + *naoRemovidas), c.mais);
            });
        });
}

// The take of the rows, on the program's connection once no write
// transaction is open, waiting a moment at most; made again a while later
// while another program holds the database. Nothing is told of what it did
// not do; a take that failed otherwise is left to the next start (its
// failure logged).
void tomar(const QPointer<QObject> &contexto, const std::shared_ptr<const QList<Recuperacao>> &recuperacoes)
{
    semTransacao(contexto, [contexto, recuperacoes] {
        ConclusaoDaRecuperacao c;
        {
            const EsperaCurta curta(gCnnBanco);
            c = tomarRemessas(gCnnBanco, *recuperacoes);
        }
        if (c.falhou) {
            if (c.ocupado)
                QTimer::singleShot(NovaTomada, contexto.data(), [contexto, recuperacoes] { tomar(contexto, recuperacoes); });
            else
                // Left to the next start, told in one sentence: the files
                // the user would have been told of wait.
                avisar(textoDaTomadaFalha(*recuperacoes, c));
            return;
        }
        if (c.tomadas.isEmpty()) {
            contar(contexto, std::make_shared<const QList<Recuperacao>>(c.contadas), c.mais);
            return;
        }
        removerETerminar(contexto, c);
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
    tomar(contexto, std::make_shared<const QList<Recuperacao>>(vista.recuperacoes));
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

void definirRemocaoDeTeste(std::function<void()> remocao) { remocaoDeTeste() = std::move(remocao); }

} // namespace fx::remittance
