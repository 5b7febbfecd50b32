#include "maintenance/cep_importacao.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/cp1252.h"
#include "core/dados/compactacao.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace fx::maintenance {
namespace {

constexpr char FimDeArquivo = 0x1A; // the end-of-file mark old programs leave after the last line

bool byteDeTexto(unsigned char c)
{
    return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == FimDeArquivo;
}

[[noreturn]] void recusar(const QString &texto)
{
    throw Erro(ErroArquivoInvalido, texto);
}

// The bytes without the end-of-file marks that may follow the last line.
QByteArrayView semMarcaFinal(QByteArrayView bytes)
{
    qsizetype fim = bytes.size();
    while (fim > 0 && bytes[fim - 1] == FimDeArquivo)
        --fim;
    return bytes.first(fim);
}

} // namespace

QByteArray lerArquivoTabela(const QString &caminho, qint64 maximo)
{
    const QFileInfo info(caminho);
    if (info.exists() && info.isFile() && info.size() > maximo)
        recusar(QStringLiteral("O arquivo %1 tem %2 bytes, mais do que os %3 que uma tabela do banco pode ter.")
                    .arg(caminho)
                    .arg(info.size())
                    .arg(maximo));
    const QByteArray bytes = ArquivoTexto::lerBytes(caminho);
    if (bytes.size() > maximo) // it grew while it was being read
        recusar(QStringLiteral("O arquivo %1 tem mais do que os %2 bytes que uma tabela do banco pode ter.")
                    .arg(caminho)
                    .arg(maximo));
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (!byteDeTexto(static_cast<unsigned char>(bytes[i])))
            recusar(QStringLiteral("O arquivo %1 não é um arquivo texto: tem o byte de controle %2 na posição %3.")
                        .arg(caminho)
                        .arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0'))
                        .arg(i + 1));
    const QByteArrayView texto = semMarcaFinal(bytes);
    if (!texto.isEmpty() && texto.back() != '\n')
        recusar(QStringLiteral("O arquivo %1 está incompleto: a última linha termina sem o fim de linha.").arg(caminho));
    return bytes;
}

void paraCadaLinha(QByteArrayView bytes, const std::function<bool(const QString &linha)> &linha)
{
    const QByteArrayView texto = semMarcaFinal(bytes);
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = texto.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? texto.size() : fim + 1;
        if (fim < 0)
            fim = texto.size();
        qsizetype corte = fim;
        if (corte > inicio && texto[corte - 1] == '\r')
            --corte;
        if (!linha(Cp1252::decodificar(texto.sliced(inicio, corte - inicio))))
            return;
        inicio = proximo;
    }
}

QString numeroEstacao(double valor)
{
    QString texto = QString::number(valor, 'g', 15);
    const QString separador = QLocale().decimalPoint();
    if (separador != QStringLiteral("."))
        texto.replace(u'.', separador);
    return texto;
}

double valorLimitado(double valor, double maximo)
{
    if (std::isnan(valor) || valor < 0)
        return 0;
    return std::min(valor, std::max(maximo, 0.0));
}

void executarImportacao(const ComandoImportacao &comando, Progresso &progresso)
{
    const std::optional<QString> arquivo = plataforma::abrirArquivo(comando.dialogo);
    if (!arquivo || arquivo->isEmpty())
        return;

    Desfecho desfecho;
    bool confirmada = false;
    {
        plataforma::CursorEspera cursor;
        try {
            Transacao transacao;
            desfecho = comando.importar(*arquivo, progresso);
            if (!desfecho.falhou) {
                transacao.confirmar();
                confirmada = true;
            }
            // A failed import leaves with the guard, which rolls back: the
            // tables keep the rows they had.
        } catch (const std::exception &e) {
            desfecho = comando.falha(causaDaFalha(e));
        }

        if (confirmada) {
            // Compaction only after the commit, on the open connection.
            try {
                BprCompactaBancoDados(gCnnBanco.caminho(), 5, QString(),
                                      [](const QString &mensagem, const QString &titulo) {
                                          plataforma::erro(mensagem, titulo);
                                      });
            } catch (const std::exception &e) {
                plataforma::erroPadrao(QStringLiteral("Compactação depois da importação: ") + causaDaFalha(e));
            }
            if (comando.processarEventosNoFim)
                plataforma::processarEventos();
        }
    }

    if (!desfecho.painel.isEmpty())
        progresso.painel(desfecho.painel);
    gbImportacaoConcluida = true;
    progresso.fechar();
    if (!desfecho.mensagem.isEmpty())
        plataforma::mensagem(desfecho.mensagem, plataforma::Botoes::Ok, desfecho.icone);
}

} // namespace fx::maintenance
