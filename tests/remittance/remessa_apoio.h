#pragma once

// What the remittance tests share: a registered beneficiary, titles and
// requests inserted as the entry and request screens store them, and the run
// called the way the remittance screen calls it.

#include "bankfiles/layout_remessa.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/nomeacao.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/utilitarios.h"
#include "remittance/desfazer_dados.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/remessa.h"
#include "remittance/telas_dados.h"
#include "tests/remittance/marca_listada.h"
#include "tests/support/ambiente.h"
#include "tests/support/linhas.h"
#include "tests/support/qtgtest.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace fx::teste::remessa400 {

inline const QString Cedente = QStringLiteral("0001123456701");

// The bytes this process has read so far, as the system counts them: what a
// reading took shows there whatever the disk caches.
inline qint64 bytesLidos()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : io.readAll().split('\n'))
        if (linha.startsWith("rchar: "))
            return linha.mid(7).toLongLong();
    return -1;
}

inline void inserirCedente(const QString &codigo, const QString &nome, const QString &inscricao)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                      " cod_inscricao) VALUES (?, ?, 'J', ?)"),
                       {codigo, nome, inscricao});
}

// A title with the given columns over plain defaults.
inline void inserirTitulo(qint64 cod, const QVariantMap &colunas)
{
    QVariantMap c{{QStringLiteral("Cod_Titulo"), cod},
                  {QStringLiteral("Cod_cedente"), Cedente},
                  {QStringLiteral("Nosso_Numero"), QStringLiteral("%1").arg(cod, 8, 10, QLatin1Char('0'))},
                  {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("00")},
                  {QStringLiteral("Cod_Carteira"), 1},
                  {QStringLiteral("Num_Documento"), 1},
                  {QStringLiteral("Tipo_cobranca"), QStringLiteral("C")},
                  {QStringLiteral("resp_impressao"), QStringLiteral("B")},
                  {QStringLiteral("tipo_vencimento"), QStringLiteral("D")},
                  {QStringLiteral("Data_Emissao"), QStringLiteral("15/03/2024")},
                  {QStringLiteral("Data_Vencimento"), QStringLiteral("10/04/2024")},
                  {QStringLiteral("Valor_Titulo"), 100.0},
                  {QStringLiteral("Ind_Aceite"), QStringLiteral("N")},
                  {QStringLiteral("Tipo_Sacado"), QStringLiteral("F")},
                  {QStringLiteral("Cod_Sacado"), QStringLiteral("12345678909")},
                  {QStringLiteral("Nome_Sacado"), QStringLiteral("PAGADOR")},
                  {QStringLiteral("numero_registro"), 0},
                  {QStringLiteral("Ult_atualizacao"), QStringLiteral("01/03/2024 09:00:00")}};
    for (auto it = colunas.begin(); it != colunas.end(); ++it)
        c.insert(it.key(), it.value());
    inserirLinha(QStringLiteral("TBTITULO"), c);
}

inline void inserirInstrucao(qint64 titulo, int instrucao, const QString &data, int prazo, double percentual, double valor)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (?, ?, ?, ?, ?, ?)"),
                       {titulo, instrucao, data, prazo, percentual, valor});
}

inline void inserirMensagem(qint64 titulo, const QString &local, const QString &texto)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (Cod_Titulo, Local_Impressao, Descr_mensagem)"
                                      " VALUES (?, ?, ?)"),
                       {titulo, local, texto});
}

// A request not yet sent, with its changed fields.
inline void inserirPedido(qint64 cod, const QString &situacao, const QString &nosso, const QString &nc,
                          const QList<QPair<int, QString>> &campos = {}, const QString &cedente = Cedente)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                      " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao,"
                                      " data_remessa, num_remessa) VALUES (?, ?, ?, ?, ?, '14/03/2024',"
                                      " '14/03/2024 08:00:00', '', 0)"),
                       {cod, cedente, nosso, nc, situacao});
    for (const auto &[campo, conteudo] : campos)
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                          " ult_atualizacao) VALUES (?, ?, ?, '14/03/2024 08:00:00')"),
                           {cod, campo, conteudo});
}

// The row the remittance screen lists for a title or a request as it is
// now: its key and its nosso número ("00001234-56"; empty when there is no
// row under the key). A row is ticked after its title or request is there.
inline remittance::CandidatoRemessa listado(remittance::TipoCandidato tipo, qint64 cod)
{
    Registros rs = gCnnBanco.consultar(
        tipo == remittance::TipoCandidato::Titulo
            ? QStringLiteral("SELECT Nosso_Numero, NC_Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = ?")
            : QStringLiteral("SELECT nosso_numero, nc_nosso_numero FROM TBALTERACAO_TITULO"
                             " WHERE cod_alteracao = ?"),
        {cod});
    if (rs.fim())
        return {tipo, cod, QString()};
    return {tipo, cod,
            rs.valor(0).toString().trimmed().rightJustified(8, QLatin1Char('0')) + QLatin1Char('-')
                + rs.valor(1).toString().trimmed().rightJustified(2, QLatin1Char('0'))};
}
inline remittance::CandidatoRemessa titulo(qint64 cod) { return listado(remittance::TipoCandidato::Titulo, cod); }
inline remittance::CandidatoRemessa alteracao(qint64 cod) { return listado(remittance::TipoCandidato::Alteracao, cod); }
inline remittance::CandidatoRemessa baixa(qint64 cod) { return listado(remittance::TipoCandidato::Baixa, cod); }
// A row the user agreed to send whatever its "Atenção" mark says, with the
// mark the list shows it with now.
inline remittance::CandidatoRemessa aceito(remittance::CandidatoRemessa candidato)
{
    return aceitoComoListado(gCnnBanco, std::move(candidato));
}

inline QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// What the run leaves in the database: the marks of every table it writes.
inline QStringList marcas()
{
    QStringList r;
    for (const char *sql :
         {"SELECT Cod_Titulo || ':' || coalesce(data_registro, '') || ':' || coalesce(numero_registro, 0) || ':' ||"
          " Ult_atualizacao FROM TBTITULO ORDER BY 1",
          "SELECT cod_alteracao || ':' || cod_cedente || ':' || nosso_numero || ':' || nc_nosso_numero || ':' ||"
          " situacao_titulo || ':' || data_situacao || ':' || ult_atualizacao || ':' || coalesce(data_remessa, '') ||"
          " ':' || num_remessa FROM TBALTERACAO_TITULO ORDER BY cod_alteracao",
          "SELECT Cod_cedente || ':' || data_ult_remessa || ':' || num_ult_remessa || ':' || ult_atualizacao"
          " FROM TBCEDENTE ORDER BY 1"})
        for (Registros rs = gCnnBanco.consultar(QString::fromLatin1(sql)); !rs.fim(); rs.proximo())
            r << rs.texto(rs.nomeColuna(0));
    return r;
}

// The folder's files, but the lock file of its turn of namings
// (core/arquivos/nomeacao.h) and the file of its id
// (core/arquivos/identidadepasta.h).
inline QStringList arquivosDaPasta(const QString &pasta)
{
    QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    nomes.removeAll(QLatin1String(arquivos::ArquivoDaVez));
    nomes.removeAll(QLatin1String(arquivos::ArquivoDaIdentidade));
    return nomes;
}

// What the program's start tells its user of the recorded files, as
// remittance/telas_recuperacao does it, on `conexao`, all at once.
inline QString recuperarAoIniciar(Conexao &conexao = gCnnBanco)
{
    return remittance::recuperarRemessas(conexao, remittance::remessasGravadas(conexao)).texto;
}

// The layout of a record of a remittance file by its kind and occurrence.
inline const bankfiles::Layout400 &layoutDoRegistro(const QString &registro, bool primeiro)
{
    namespace L = bankfiles::remessa;
    if (primeiro)
        return L::RegHeaderRemessa;
    if (bankfiles::campo(registro, L::trailer::TipoRegistro) == QLatin1String("9"))
        return L::RegTrailerRemessa;
    const QString ocorrencia = bankfiles::campo(registro, L::detalhe::Ocorrencia);
    if (ocorrencia == QLatin1String("01"))
        return L::RegDetalheRemessa;
    if (ocorrencia == QLatin1String("94") || ocorrencia == QLatin1String("98"))
        return L::RegMensagemRemessa;
    if (ocorrencia == QLatin1String("14"))
        return L::LayoutSacador;
    if (ocorrencia == QLatin1String("02"))
        return L::LayoutBaixa;
    return L::LayoutAlteracao;
}

// The column checker of a remittance file: a header first and a trailer
// last, every record of 400 columns ended by CR LF, numbered 1, 2, ... in
// its last columns, and within its kind's layout (blank fields blank,
// amounts in digits). The names of the layouts met go to `vistos` when
// given.
inline ::testing::AssertionResult cabeNosLayouts(const QByteArray &arquivo, QSet<QString> *vistos = nullptr)
{
    namespace L = bankfiles::remessa;
    using bankfiles::TipoCampo;
    QStringList linhas = Cp1252::decodificar(arquivo).split(QStringLiteral("\r\n"));
    if (linhas.takeLast() != QString())
        return ::testing::AssertionFailure() << "o último registro não termina em CR LF";
    if (linhas.size() < 2)
        return ::testing::AssertionFailure() << linhas.size() << " registro(s): sem header e trailer";
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString &registro = linhas.at(i);
        const bankfiles::Layout400 &layout = layoutDoRegistro(registro, i == 0);
        const auto falha = [&] { return ::testing::AssertionFailure() << "registro " << i + 1 << " (" << layout.nome << "): "; };
        if (registro.size() != bankfiles::TamanhoRegistro)
            return falha() << registro.size() << " colunas";
        if (bankfiles::campo(registro, L::Sequencia) != QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')))
            return falha() << "sequência " << bankfiles::campo(registro, L::Sequencia).toStdString();
        if (i == linhas.size() - 1 && &layout != &L::RegTrailerRemessa)
            return falha() << "o último registro não é o trailer";
        for (const bankfiles::Campo400 &c : layout.campos) {
            const QString valor = bankfiles::campo(registro, c);
            if (c.tipo == TipoCampo::Brancos && !valor.trimmed().isEmpty())
                return falha() << c.nome << " (coluna " << c.coluna << ") não está em branco";
            if (c.tipo == TipoCampo::Valor && !valor.trimmed().isEmpty() && !soDigitos(valor))
                return falha() << c.nome << " '" << valor.toStdString() << "'";
        }
        if (vistos)
            vistos->insert(QString::fromUtf8(layout.nome));
    }
    return ::testing::AssertionSuccess();
}

} // namespace fx::teste::remessa400
