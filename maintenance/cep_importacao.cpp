#include "maintenance/cep_importacao.h"

#include "core/arquivos/cp1252.h"
#include "core/dados/compactacao.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace fx::maintenance {
namespace {

constexpr char FimDeArquivo = 0x1A; // the end-of-file mark old programs leave after the last line

bool byteDeTexto(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == FimDeArquivo; }

[[noreturn]] void recusar(const QString &texto) { throw Erro(ErroArquivoInvalido, texto); }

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
    const QByteArray bytes = arquivos::lerArquivoExterno(caminho, maximo);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (!byteDeTexto(static_cast<unsigned char>(bytes[i])))
            recusar(QStringLiteral("O arquivo %1 não é um arquivo texto: tem o byte de controle %2 na posição %3.")
                        .arg(caminho, QStringLiteral("%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0')),
                             QString::number(i + 1)));
    return bytes;
}

void paraCadaLinha(QByteArrayView bytes, const std::function<bool(const QString &linha, bool terminada)> &linha)
{
    const QByteArrayView texto = semMarcaFinal(bytes);
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = texto.indexOf('\n', inicio);
        const bool terminada = fim >= 0;
        const qsizetype proximo = terminada ? fim + 1 : texto.size();
        if (!terminada)
            fim = texto.size();
        qsizetype corte = fim;
        if (corte > inicio && texto[corte - 1] == '\r')
            --corte;
        if (!linha(Cp1252::decodificar(texto.sliced(inicio, corte - inicio)), terminada))
            return;
        inicio = proximo;
    }
}

void recusarUltimaLinhaCortada(const QString &caminho, qint64 numero)
{
    recusar(QStringLiteral("O arquivo %1 está incompleto: a linha %2, a última, termina no meio do registro, sem o "
                           "fim de linha.")
                .arg(caminho, QString::number(numero)));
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

Desfecho executarImportacao(Conexao &conexao, const ComandoImportacao &comando, const QString &caminho, Progresso &progresso)
{
    Desfecho desfecho;
    bool confirmada = false;
    {
        plataforma::CursorEspera cursor;
        // The wait window before the transaction: once it is open no event
        // runs, so a window shown only then is never painted, and neither
        // is the part of the main window the file dialog covered.
        gbImportacaoConcluida = false;
        try {
            progresso.mostrar(0, comando.descricaoEspera);
            Transacao transacao(conexao);
            desfecho = comando.importar(conexao, caminho, progresso);
            if (!desfecho.falhou) {
                transacao.confirmar();
                confirmada = true;
            }
            // A failed import leaves with the guard, which rolls back: the
            // tables keep the rows they had.
        } catch (const std::exception &e) {
            desfecho = comando.falha(causaDaFalha(e));
            if (const TextoDoMotor motor = textoDoMotorDa(e); !motor.vazio())
                desfecho.textosDoMotor << motor;
        }

        if (confirmada) {
            // Compaction only after the commit, on the open connection.
            try {
                BprCompactaBancoDados(conexao.caminho(), 5, QString(), comando.avisoCompactacao);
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
    return desfecho;
}

} // namespace fx::maintenance
