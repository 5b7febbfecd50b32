/*
 * Sends each call that waits for the user (boxes, prompts, the file, folder and colour dialogs,
 * the printer set-up) to the backend in use, after checking the installed transaction query. The
 * backend in use is the installed one, else the production one. Boxes also pass the installed
 * observer just before the backend shows them. The installed backend, the query and the observer
 * are function-local statics, each replaced through its setter. Progresso and CursorEspera open in
 * their constructors and close in their destructors.
 */
#include "platform/plataforma.h"

#include <cstdio>
#include <utility>

namespace fx::plataforma {

Backend &backendProducao(); // producao.cpp

namespace {
// A function-local static exists from its first use, whatever order the files' statics are
// initialised in.
Backend *&instalado()
{
    static Backend *b = nullptr;
    return b;
}

TransacaoAberta &consultaTransacao()
{
    static TransacaoAberta c;
    return c;
}

AoMostrar &observadorCaixas()
{
    static AoMostrar o;
    return o;
}
} // namespace

// Checked on every call, so instalar(nullptr) returns to production with nothing else to undo.
Backend &backend() { return instalado() ? *instalado() : backendProducao(); }
void instalar(Backend *b) { instalado() = b; }

void Backend::pedidoEmTransacao(const QString &descricao)
{
    erroPadrao(QStringLiteral("Pedido ao usuário com uma transação aberta: ") + descricao);
}

void Backend::abrirProgresso(const QString &) { }
void Backend::etapaProgresso(const QString &, double) { }
void Backend::fecharProgresso() { }
void Backend::bipe() { }

TransacaoAberta definirTransacaoAberta(TransacaoAberta consulta)
{
    // std::exchange hands back the previous query, so a caller can put it back when done.
    return std::exchange(consultaTransacao(), std::move(consulta));
}

AoMostrar definirAoMostrar(AoMostrar observador) { return std::exchange(observadorCaixas(), std::move(observador)); }

void verificarSemTransacao(const QString &descricao)
{
    // The first test skips an empty std::function, which would throw bad_function_call if called.
    if (consultaTransacao() && consultaTransacao()())
        backend().pedidoEmTransacao(descricao);
}

void erroPadrao(const QString &texto)
{
    QString linha = texto;
    // CR LF is replaced first so it becomes one blank, not two: "a\r\nb" gives "a b".
    linha.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    linha.replace(u'\n', u' ');
    linha.replace(u'\r', u' ');
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(TituloAplicacao), qUtf8Printable(linha));
    std::fflush(stderr);
}

Resposta mensagem(const Caixa &caixa)
{
    // The check runs before the observer and the backend, and the box is shown even when a
    // transaction is open.
    verificarSemTransacao(QStringLiteral("caixa \"%1\"").arg(caixa.texto));
    if (observadorCaixas())
        observadorCaixas()(caixa);
    return backend().mensagem(caixa);
}

Resposta mensagem(const QString &texto, Botoes botoes, Icone icone, const QString &titulo)
{
    Caixa c;
    c.texto = texto;
    c.titulo = titulo;
    c.icone = icone;
    c.botoes = botoes;
    return mensagem(c);
}

void aviso(const QString &texto, const QString &titulo) { mensagem(texto, Botoes::Ok, Icone::Informacao, titulo); }

void erro(const QString &texto, const QString &titulo) { mensagem(texto, Botoes::Ok, Icone::Critico, titulo); }

bool pergunta(const QString &texto, bool simPadrao, const QString &titulo)
{
    Caixa c;
    c.texto = texto;
    c.titulo = titulo;
    c.icone = Icone::Pergunta;
    c.botoes = Botoes::SimNao;
    // With simPadrao false, Não is preselected; any answer but Sim, Escape included, gives false.
    c.padrao = simPadrao ? Resposta::Sim : Resposta::Nao;
    return mensagem(c) == Resposta::Sim;
}

void permissaoNegada()
{
    mensagem(QStringLiteral("Você não tem permissão para efetuar essa operação."), Botoes::Ok, Icone::Exclamacao,
             QStringLiteral("Permissão negada"));
}

std::optional<QString> entrada(const QString &p, const QString &titulo, const QString &padrao)
{
    verificarSemTransacao(QStringLiteral("entrada \"%1\"").arg(p));
    return backend().entrada(p, titulo, padrao);
}
std::optional<QString> abrirArquivo(const DialogoArquivo &d)
{
    verificarSemTransacao(QStringLiteral("diálogo de abrir arquivo \"%1\"").arg(d.titulo));
    return backend().abrirArquivo(d);
}
std::optional<QString> salvarArquivo(const DialogoArquivo &d)
{
    verificarSemTransacao(QStringLiteral("diálogo de salvar arquivo \"%1\"").arg(d.titulo));
    return backend().salvarArquivo(d);
}
std::optional<QString> escolherPasta(const QString &t, const QString &p)
{
    verificarSemTransacao(QStringLiteral("diálogo de escolher pasta \"%1\"").arg(t));
    return backend().escolherPasta(t, p);
}
std::optional<QColor> escolherCor(const QColor &inicial)
{
    verificarSemTransacao(QStringLiteral("diálogo de cor"));
    return backend().escolherCor(inicial);
}
bool configurarImpressora()
{
    verificarSemTransacao(QStringLiteral("configuração de impressora"));
    return backend().configurarImpressora();
}
// No transaction check here: starting a job waits for nobody.
std::unique_ptr<TrabalhoImpressao> iniciarImpressao(const OpcoesImpressao &o) { return backend().iniciarImpressao(o); }
void processarEventos() { backend().processarEventos(); }
void bipe() { backend().bipe(); }

// Since the destructor closes it, every exit path closes the window, an exception included.
Progresso::Progresso(const QString &titulo) { backend().abrirProgresso(titulo); }
Progresso::~Progresso() { backend().fecharProgresso(); }
void Progresso::etapa(const QString &legenda, double posicao) { backend().etapaProgresso(legenda, posicao); }

CursorEspera::CursorEspera() { backend().cursorEspera(true); }
CursorEspera::~CursorEspera() { backend().cursorEspera(false); }

} // namespace fx::plataforma
