#include "platform/plataforma.h"

namespace fx::plataforma {

Backend &backendProducao(); // producao.cpp

namespace {
Backend *&instalado()
{
    static Backend *b = nullptr;
    return b;
}
} // namespace

Backend &backend() { return instalado() ? *instalado() : backendProducao(); }
void instalar(Backend *b) { instalado() = b; }

Resposta mensagem(const Caixa &caixa) { return backend().mensagem(caixa); }

Resposta mensagem(const QString &texto, Botoes botoes, Icone icone, const QString &titulo)
{
    Caixa c;
    c.texto = texto;
    c.titulo = titulo;
    c.icone = icone;
    c.botoes = botoes;
    return mensagem(c);
}

void aviso(const QString &texto, const QString &titulo)
{
    mensagem(texto, Botoes::Ok, Icone::Informacao, titulo);
}

void erro(const QString &texto, const QString &titulo)
{
    mensagem(texto, Botoes::Ok, Icone::Critico, titulo);
}

bool pergunta(const QString &texto, bool simPadrao, const QString &titulo)
{
    Caixa c;
    c.texto = texto;
    c.titulo = titulo;
    c.icone = Icone::Pergunta;
    c.botoes = Botoes::SimNao;
    c.padrao = simPadrao ? Resposta::Sim : Resposta::Nao;
    return mensagem(c) == Resposta::Sim;
}

void permissaoNegada()
{
    mensagem(QStringLiteral("Você não tem permissão para efetuar essa operação."), Botoes::Ok,
             Icone::Exclamacao, QStringLiteral("Permissão negada"));
}

std::optional<QString> entrada(const QString &p, const QString &titulo, const QString &padrao)
{
    return backend().entrada(p, titulo, padrao);
}
std::optional<QString> abrirArquivo(const DialogoArquivo &d) { return backend().abrirArquivo(d); }
std::optional<QString> salvarArquivo(const DialogoArquivo &d) { return backend().salvarArquivo(d); }
std::optional<QString> escolherPasta(const QString &t, const QString &p) { return backend().escolherPasta(t, p); }
std::optional<QColor> escolherCor(const QColor &inicial) { return backend().escolherCor(inicial); }
bool configurarImpressora() { return backend().configurarImpressora(); }
std::unique_ptr<TrabalhoImpressao> iniciarImpressao(const OpcoesImpressao &o)
{
    return backend().iniciarImpressao(o);
}
void processarEventos() { backend().processarEventos(); }

CursorEspera::CursorEspera() { backend().cursorEspera(true); }
CursorEspera::~CursorEspera() { backend().cursorEspera(false); }

} // namespace fx::plataforma
