#include "maintenance/cadban.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"

#include <cmath>
#include <exception>

namespace fx::maintenance {
namespace {

// The progress estimate takes a line of the file as 138 bytes.
constexpr double BytesPorLinhaCadban = 138.0;
constexpr qint64 LinhasEntreRepinturasCadban = 200;
constexpr qsizetype ColunaNomeBanco = 113;

QString campo(QStringView linha, qsizetype coluna, qsizetype largura = -1)
{
    // Columns counted from 1; a line that ends first gives what it has.
    const qsizetype inicio = coluna - 1;
    if (inicio >= linha.size())
        return QString();
    QStringView parte = linha.sliced(inicio);
    if (largura >= 0 && parte.size() > largura)
        parte = parte.first(largura);
    return parte.toString();
}

QString semBrancos(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] == u' ')
        --fim;
    return texto.sliced(inicio, fim - inicio);
}

bool quatroDigitos(const QString &agencia)
{
    if (agencia.size() != 4)
        return false;
    for (QChar c : agencia)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// An agency line ends with its bank's name, from column 113. A last line
// that stops before it, or whose name is a shorter start of the name the
// same bank has on the line before, was cut short.
bool agenciaCompleta(const LinhaAgencia &a, const QString &bancoAnterior, const QString &nomeBancoAnterior)
{
    if (a.nomeBanco.isEmpty())
        return false;
    return !(a.banco == bancoAnterior && nomeBancoAnterior.size() > a.nomeBanco.size()
             && nomeBancoAnterior.startsWith(a.nomeBanco));
}

} // namespace

bool linhaAgencia(QStringView linha) { return linha.startsWith(u"BWLN10"); }

LinhaAgencia lerLinhaAgencia(QStringView linha)
{
    LinhaAgencia r;
    r.banco = campo(linha, 7, 3);
    r.agencia = campo(linha, 10, 4);
    r.nomeAgencia = semBrancos(campo(linha, 28, 30));
    r.municipio = semBrancos(campo(linha, 58, 38));
    r.nomeBanco = semBrancos(campo(linha, ColunaNomeBanco));
    return r;
}

Desfecho falhaCargaAgencia(const QString &causa)
{
    Desfecho d;
    d.falhou = true;
    d.mensagem = MensagemCadbanFalha + causa;
    d.icone = plataforma::Icone::Critico;
    return d;
}

Desfecho BprCarrega_Agencia(Conexao &conexao, const QString &caminho, Progresso &progresso)
{
    try {
        gbImportacaoConcluida = false;
        // The whole file is read and checked before a row is touched.
        const QByteArray bytes = lerArquivoTabela(caminho);
        const double maximo = std::floor(double(bytes.size()) / BytesPorLinhaCadban) + 100;
        progresso.mostrar(maximo, DescricaoEsperaCadban);

        conexao.executar(QStringLiteral("DELETE FROM TBAgencia"));
        conexao.executar(QStringLiteral("DELETE FROM TBBanco"));
        progresso.atualizar();

        qint64 lidas = 0;
        qint64 linhasAgencia = 0; // of every bank
        qint64 agencias = 0;      // written, of the kept banks
        qint64 desdeAtualizacao = 0;
        QString bancoAnterior;
        QString nomeBancoAnterior; // of the agency line before
        bool bancoImportado = false;
        bool recusada = false;
        paraCadaLinha(bytes, [&](const QString &linha, bool terminada) {
            progresso.valor(valorLimitado(double(lidas), maximo));
            ++lidas;
            if (++desdeAtualizacao >= LinhasEntreRepinturasCadban) {
                desdeAtualizacao = 0;
                progresso.atualizar();
            }
            if (!linhaAgencia(linha))
                return true;
            ++linhasAgencia;
            const LinhaAgencia a = lerLinhaAgencia(linha);
            if (!terminada && !agenciaCompleta(a, bancoAnterior, nomeBancoAnterior))
                recusarUltimaLinhaCortada(caminho, lidas);
            nomeBancoAnterior = a.nomeBanco;
            if (a.banco != bancoAnterior) {
                bancoAnterior = a.banco;
                bancoImportado = BancosImportados.contains(a.banco);
                // A bank's row is written by the first line of its first run;
                // a later run of the same bank finds it.
                if (bancoImportado && !conexao.existe(QStringLiteral("SELECT 1 FROM TBBanco WHERE Cod_banco = ?"), {a.banco})
                    && !conexao.executarUm(
                        QStringLiteral("INSERT INTO TBBanco (Cod_banco, Nome_banco, Situacao_reg) VALUES (?, ?, 'A')"),
                        {a.banco, a.nomeBanco}))
                    throw Erro(dados::NadaGravado,
                               QStringLiteral("Não foi possível incluir o banco %1 na TBBanco.").arg(a.banco));
            }
            if (!bancoImportado)
                return true;
            if (!quatroDigitos(a.agencia))
                throw Erro(ErroArquivoInvalido, QStringLiteral("Linha %1 do arquivo: o código de agência \"%2\" do banco "
                                                               "%3 não tem 4 dígitos.")
                                                    .arg(QString::number(lidas), a.agencia, a.banco));
            if (!conexao.executarUm(QStringLiteral("INSERT INTO TBAgencia (Cod_Banco, Cod_Agencia, Nome_Agencia, "
                                                   "Municipio_Agencia, Situacao_reg) VALUES (?, ?, ?, ?, 'A')"),
                                    {a.banco, a.agencia, a.nomeAgencia, a.municipio})) {
                recusada = true;
                return false;
            }
            ++agencias;
            return true;
        });
        progresso.valor(valorLimitado(double(lidas), maximo));

        Desfecho d;
        if (recusada) {
            d.mensagem = MensagemCadbanInclusao;
        } else if (linhasAgencia == 0) {
            d.mensagem = MensagemCadbanSemDados;
            d.painel = MensagemCadbanSemDados;
        } else if (agencias == 0) {
            // Emptying the tables for a file of other banks would refuse
            // every beneficiary code from then on.
            d.mensagem = MensagemCadbanSemAgencias;
            d.painel = MensagemCadbanSemAgencias;
        } else {
            d.falhou = false;
            d.mensagem = MensagemCadbanSucesso;
            d.icone = plataforma::Icone::Informacao;
            d.painel = MensagemCadbanSucesso;
        }
        return d;
    } catch (const Erro &e) {
        Desfecho d = falhaCargaAgencia(e.descricao());
        if (!e.textoDoMotor().vazio())
            d.textosDoMotor << e.textoDoMotor();
        return d;
    } catch (const std::exception &e) {
        return falhaCargaAgencia(QString::fromLocal8Bit(e.what()));
    }
}

ComandoImportacao comandoImportacaoCadban()
{
    ComandoImportacao c;
    c.descricaoEspera = DescricaoEsperaCadban;
    c.importar = &BprCarrega_Agencia;
    c.falha = &falhaCargaAgencia;
    c.processarEventosNoFim = true;
    return c;
}

} // namespace fx::maintenance
