#include "tests/support/gravadas.h"

#include "core/bibliotecas/estacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace fx::teste {

DonoDaGravada donoDestaEstacao(Conexao &conexao)
{
    const QString ler = QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA WHERE Chave = 1");
    QString texto = conexao.valorUnico(ler).toString();
    if (texto.isEmpty()) {
        conexao.executar(QStringLiteral("INSERT INTO TBREMESSA_MARCA (Chave, Marca) VALUES (1, 'textodobancodoteste1')"
                                        " ON CONFLICT (Chave) DO UPDATE SET Marca = excluded.Marca"));
        texto = conexao.valorUnico(ler).toString();
    }
    const QFileInfo banco(conexao.caminho());
    return {Estacao::identidade(), texto,
            banco.canonicalFilePath().isEmpty() ? banco.absoluteFilePath() : banco.canonicalFilePath()};
}

void inserirGravada(const Gravada &g, const DonoDaGravada &dono, Conexao &conexao)
{
    conexao.executar(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                                    " num_remessa, Resumo_arquivo, Situacao, Estacao, Texto_banco, Caminho_banco)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {g.temporario, g.pasta, g.nome, g.situacao == QLatin1String("G") ? QString() : g.data, g.numero, g.resumo,
                      g.situacao, dono.estacao, dono.textoBanco, dono.caminhoBanco});
}

void inserirGravadaDestaEstacao(const Gravada &gravada, Conexao &conexao)
{
    inserirGravada(gravada, donoDestaEstacao(conexao), conexao);
}

void pedidoEnviadoNaRemessa(qint64 numero, const QString &data, Conexao &conexao)
{
    conexao.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                    " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                    " num_remessa) SELECT coalesce(max(cod_alteracao), 0) + 1, '0001123456701', '00000999',"
                                    " '00', 'B', ?, ?, ?, ? FROM TBALTERACAO_TITULO"),
                     {data, data + QStringLiteral(" 08:00:00"), data, numero});
}

QString identidadeDeMaquina(int n) { return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0')); }

QString arquivoDeMaquina(const QString &caminho, int n)
{
    QFile f(caminho);
    const QByteArray linha = identidadeDeMaquina(n).toLatin1() + '\n';
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath()) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(linha) != linha.size()) {
        ADD_FAILURE() << "não foi possível gravar " << caminho.toStdString();
        return QString();
    }
    return caminho;
}

} // namespace fx::teste
