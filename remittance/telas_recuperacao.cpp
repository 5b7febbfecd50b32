#include "remittance/telas_recuperacao.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "platform/plataforma.h"
#include "remittance/gravadas.h"
#include "remittance/telas_dados.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace fx::remittance {

namespace {

// How long the outcome waits for a write transaction to end before it is
// looked at again.
constexpr int EsperaTransacao = 200;

void concluirAoIniciar(const QPointer<QObject> &contexto, const QList<Recuperacao> &recuperacoes)
{
    if (!contexto || !gCnnBanco.aberta())
        return;
    // Neither the rows' write nor the box while a command holds a
    // transaction open: looked at again in a moment.
    if (gCnnBanco.transacaoAberta()) {
        QTimer::singleShot(EsperaTransacao, contexto.data(),
                           [contexto, recuperacoes] { concluirAoIniciar(contexto, recuperacoes); });
        return;
    }
    QString texto;
    try {
        texto = textoDaRecuperacao(gCnnBanco, concluirRecuperacao(gCnnBanco, recuperacoes));
    } catch (const std::exception &e) {
        plataforma::erroPadrao(QStringLiteral("Erro ao recuperar os arquivos de remessa: ") + causaDaFalha(e));
        return;
    }
    if (!texto.isEmpty())
        plataforma::mensagem(texto, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
}

} // namespace

void recuperarRemessasAoIniciar(QObject *contexto)
{
    QList<RemessaGravada> gravadas;
    try {
        gravadas = remessasGravadas(gCnnBanco);
    } catch (const std::exception &e) {
        plataforma::erroPadrao(QStringLiteral("Erro ao ler os arquivos de remessa gravados: ") + causaDaFalha(e));
        return;
    }
    if (gravadas.isEmpty())
        return;
    // Only the files are looked at on the thread; the connection stays on
    // its own. A thread that never ends (a folder that never answers) is
    // left to the end of the program.
    auto recuperacoes = std::make_shared<QList<Recuperacao>>();
    QThread *linha = QThread::create([gravadas, recuperacoes] { *recuperacoes = recuperarArquivosGravados(gravadas); });
    QObject::connect(linha, &QThread::finished, linha, &QObject::deleteLater);
    QObject::connect(linha, &QThread::finished, contexto,
                     [alvo = QPointer<QObject>(contexto), recuperacoes] { concluirAoIniciar(alvo, *recuperacoes); });
    linha->start();
}

} // namespace fx::remittance
