#include "remittance/frases.h"

#include "core/arquivos/errossistema.h"
#include "core/procedimentos/utilitarios.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>

namespace fx::remittance {

namespace {

QString caminhoMostrado(const QString &pasta, const QString &nome)
{
    return QDir::toNativeSeparators(QDir(pasta).filePath(nome));
}

// What the user does with a remittance whose file is not to be transmitted.
QString saidaDaRemessa(SituacaoDaRemessa situacao, const QString &arquivo)
{
    switch (situacao) {
    case SituacaoDaRemessa::Limpa:
        return QStringLiteral("Os títulos dessa remessa foram excluídos pela limpeza, e por isso ela não aparece para ser"
                              " desfeita: para gerá-la novamente, recupere-os em \"Ferramentas\" > \"Limpeza\" > \"Recuperar"
                              " Títulos\" e desfaça a remessa; se não for gerá-la novamente, apague o arquivo '%1'.")
            .arg(arquivo);
    case SituacaoDaRemessa::SemItens:
        return QStringLiteral("A remessa não tem mais itens que possam ser desfeitos: apague o arquivo '%1'.").arg(arquivo);
    case SituacaoDaRemessa::Desconhecida:
    case SituacaoDaRemessa::Desfazivel:
        break;
    }
    return QString();
}

// After "Não o transmita": what to do instead.
QString naoTransmita(SituacaoDaRemessa situacao, const QString &arquivo)
{
    if (situacao == SituacaoDaRemessa::Limpa || situacao == SituacaoDaRemessa::SemItens)
        return QStringLiteral(". ") + saidaDaRemessa(situacao, arquivo);
    return QStringLiteral(": desfaça a remessa e gere-a novamente.");
}

// The same, for a file not in this folder: only what can still be done,
// once the file is in no folder at this path on any computer.
QString saidaDoArquivoSumido(SituacaoDaRemessa situacao)
{
    switch (situacao) {
    case SituacaoDaRemessa::Limpa:
        return QStringLiteral(" Se ele não estiver em nenhum computador, e você não o moveu nem o transmitiu, recupere os títulos"
                              " dessa remessa em \"Ferramentas\" > \"Limpeza\" > \"Recuperar Títulos\", desfaça a remessa e"
                              " gere-a novamente.");
    case SituacaoDaRemessa::SemItens:
        return QString();
    case SituacaoDaRemessa::Desconhecida:
    case SituacaoDaRemessa::Desfazivel:
        break;
    }
    return QStringLiteral(" Se ele não estiver em nenhum computador, e você não o moveu nem o transmitiu, desfaça a remessa e"
                          " gere-a novamente.");
}

// Another computer may have a folder at the same path, with the file in it.
QString talvezEmOutroComputador()
{
    return QStringLiteral(" Se outro computador tiver uma pasta neste mesmo caminho, ele pode estar nela, e receberá seu nome"
                          " quando o programa iniciar naquele computador.");
}

// A file whose row stays: the next recovery tells whether it is ready.
QString aindaNaoTransmita()
{
    return QStringLiteral(" Não o transmita ainda: o próximo início do programa, ou a próxima remessa gerada nesta pasta, vai"
                          " conferi-lo e dizer se ele pode ser transmitido.");
}

// A remittance a restore held as sent again, whose file is under its name:
// a start may have told it ready before a restore took the remittance back,
// and the user transmitted it then (remessasGravadas doBackup).
QString voltouComORestore(const QString &remessa, const QString &nome)
{
    return QStringLiteral("A remessa %1 voltou a constar como enviada com o restore do banco de dados, e seu arquivo está com o"
                          " nome '%2'.")
        .arg(remessa, nome);
}
QString transmitidoAntesDoRestore()
{
    return QStringLiteral(" Ele pode ter sido transmitido antes do restore: se foi, não o transmita de novo; se não foi, acesse o"
                          " Lorvex para transmiti-lo.");
}

// What the user is told of a file: what became of it, and what the user
// does about it. A file of a row another database wrote (or this one at
// another path) is told by what became of it alone.
struct Aviso {
    QString fato;
    QString oQueFazer;          // joined to the fact as it stands (with its own leading space or punctuation)
    QString depois = QString(); // more of the fact, after what the user does
};

// A name as a row holds it, shown: a NUL or a line end would cut or break
// the sentence.
QString nomeMostrado(QString nome)
{
    for (QChar &c : nome)
        if (c.unicode() < 0x20)
            c = u'?';
    return nome;
}

// A sentence begun with its first letter upper-cased.
QString primeiraMaiuscula(QString texto)
{
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto;
}

Aviso avisoDaRegistrada(const Recuperacao &r, SituacaoDaRemessa situacao)
{
    const RemessaGravada &g = r.gravada;
    const QString remessa = QStringLiteral("%1 de %2").arg(g.numero).arg(g.data);
    const QString temporario = caminhoMostrado(g.pasta, g.temporario);
    const QString nome = caminhoMostrado(g.pasta, g.nome);
    switch (r.destino) {
    case DestinoGravado::Nomeado:
        // Its rows stay: it is told ready once the next recovery finds it
        // under its name, and takes them.
        if (r.erro != 0)
            return {QStringLiteral("O arquivo da remessa %1 recebeu seu nome, '%2', mas o disco não confirmou que o gravou: %3")
                        .arg(remessa, nome, arquivos::textoDoErroSistema(r.erro)),
                    aindaNaoTransmita()};
        return {QStringLiteral("O arquivo da remessa %1, que tinha ficado com o nome provisório '%2', recebeu seu nome: '%3'.")
                    .arg(remessa, temporario, nome),
                QStringLiteral(" Acesse o Lorvex para transmiti-lo.")};
    case DestinoGravado::NomeOcupado:
        return {QStringLiteral("O arquivo da remessa %1 ficou em '%2', porque já existe outro arquivo com o nome '%3'.")
                    .arg(remessa, temporario, nome),
                QStringLiteral(" Dê a ele um nome livre para transmiti-lo, ou desfaça a remessa e gere-a novamente.")};
    case DestinoGravado::NomeVazio:
        return {QStringLiteral("O arquivo da remessa %1 ficou em '%2', porque já existe um arquivo vazio com o nome '%3',"
                               " provavelmente deixado por uma geração de remessa interrompida.")
                    .arg(remessa, temporario, nome),
                QStringLiteral(" Esse arquivo vazio pode ser apagado; depois disso, o arquivo da remessa receberá seu nome no"
                               " próximo início do programa ou na próxima remessa gerada nesta pasta.")};
    case DestinoGravado::Alterado:
        return {QStringLiteral("O arquivo '%1', da remessa %2, não é mais o que a remessa gravou: ele foi alterado ou trocado por"
                               " outro, e por isso não recebeu o nome '%3'.")
                    .arg(temporario, remessa, nome),
                QStringLiteral(" Não o transmita") + naoTransmita(situacao, temporario)};
    case DestinoGravado::SemResumo:
        return {
            QStringLiteral("O arquivo da remessa %1 ficou em '%2' e não recebeu o nome '%3': o registro da remessa não"
                           " guarda o resumo do arquivo, e sem ele não se pode conferir que o arquivo é o que a remessa"
                           " gravou.")
                .arg(remessa, temporario, nome),
            QStringLiteral(" Confira-o: se for o da remessa, dê a ele o nome '%1' para transmiti-lo; senão, não o transmita%2")
                .arg(nome, naoTransmita(situacao, temporario))};
    case DestinoGravado::NomeadoComOutro: {
        const QString mantido = QStringLiteral(
                                    " O arquivo '%1', que ficou com o nome provisório dela, não é o que ela gravou e foi"
                                    " mantido; confira-o antes de apagá-lo.")
                                    .arg(temporario);
        if (g.doBackup)
            return {voltouComORestore(remessa, nome), transmitidoAntesDoRestore(), mantido};
        return {QStringLiteral("A remessa %1 foi registrada e seu arquivo está pronto com o nome '%2'.").arg(remessa, nome),
                QStringLiteral(" Acesse o Lorvex para transmiti-lo."), mantido};
    }
    case DestinoGravado::Falha:
        return {QStringLiteral("Não foi possível dar ao arquivo '%1', da remessa %2, o nome '%3': %4")
                    .arg(temporario, remessa, nome, arquivos::textoDoErroSistema(r.erro)),
                QString()};
    case DestinoGravado::NaoConferido:
        // The file is no longer under its temporary name: told where it is.
        return {QStringLiteral("Não foi possível conferir se o arquivo '%1' é o da remessa %2: %3")
                    .arg(nome, remessa, arquivos::textoDoErroSistema(r.erro)),
                QStringLiteral(" Confira-o antes de transmiti-lo.")};
    case DestinoGravado::JaNomeado:
        // Its run was stopped after the file took its name and before it
        // told its user: nobody has heard of this file yet. Told once, as
        // the row goes with it. A row a restore recorded again may be of a
        // file told ready before.
        if (g.resumo.isEmpty())
            return {QStringLiteral("O arquivo da remessa %1 não está mais em '%2'. O arquivo '%3' pode ser o dela, mas isso não"
                                   " pode ser conferido, porque o registro da remessa não guarda o resumo do arquivo")
                        .arg(remessa, temporario, nome),
                    QStringLiteral(": confira-o antes de transmiti-lo.")};
        if (g.doBackup)
            return {voltouComORestore(remessa, nome), transmitidoAntesDoRestore()};
        return {QStringLiteral("A remessa %1 foi registrada e seu arquivo está pronto com o nome '%2'.").arg(remessa, nome),
                QStringLiteral(" Acesse o Lorvex para transmiti-lo.")};
    case DestinoGravado::ForaDaPasta:
        // Told at every recovery, as the row stays: another computer may
        // have a folder at this path, with the file in it.
        return {
            QStringLiteral("O arquivo da remessa %1 não está nesta pasta: nem em '%2' nem em '%3'.").arg(remessa, temporario, nome)
                + talvezEmOutroComputador(),
            saidaDoArquivoSumido(situacao)};
    case DestinoGravado::NomeDeOutro:
        return {QStringLiteral("O arquivo da remessa %1 não está nesta pasta em '%2', e o arquivo '%3' não é o dela.")
                        .arg(remessa, temporario, nome)
                    + talvezEmOutroComputador(),
                saidaDoArquivoSumido(situacao)};
    default:
        break;
    }
    return {};
}

// The remittances a restore took back that carried titles or requests of a
// row's file, and what they carried of it: "a remessa 2 de 15/03/2024
// (arquivo '…'), que o restore do banco de dados desfez, também levou os
// títulos … desta remessa".
QString levadosPorRetomadas(const RemessaGravada &g)
{
    constexpr int Nomeadas = 3;
    QStringList quais;
    QList<respostas::ChaveItem> itens;
    for (const RetomadaComum &retomada : g.retomadas) {
        if (quais.size() < Nomeadas) {
            QString qual = QStringLiteral("a remessa %1 de %2").arg(QString::number(retomada.numero), nomeMostrado(retomada.data));
            if (!retomada.nome.isEmpty())
                qual += QStringLiteral(" (arquivo '%1')").arg(nomeMostrado(caminhoMostrado(retomada.pasta, retomada.nome)));
            quais << qual;
        }
        for (const respostas::ChaveItem &item : retomada.itens)
            juntarItemComum(itens, item);
    }
    if (g.retomadas.size() > Nomeadas)
        quais << QStringLiteral("mais %1").arg(g.retomadas.size() - Nomeadas);
    const bool uma = g.retomadas.size() == 1;
    return QStringLiteral("%1, que o restore do banco de dados desfez, também %2 %3 desta remessa")
        .arg(emFrase(quais), uma ? QStringLiteral("levou") : QStringLiteral("levaram"),
             respostas::itensEmPalavras(itens, respostas::FormaDosItens::Frase));
}

// A row's file whose chosen name the file of a remittance taken back has.
bool nomeDeRetomada(const RemessaGravada &g)
{
    const QString nome = QDir::cleanPath(QDir(g.pasta).filePath(g.nome));
    return std::any_of(g.retomadas.cbegin(), g.retomadas.cend(), [&nome](const RetomadaComum &r) {
        return !r.nome.isEmpty() && QDir::cleanPath(QDir(r.pasta).filePath(r.nome)) == nome;
    });
}

// The same of a remittance held as sent whose titles or requests a
// remittance a restore took back carried too (RemessaGravada::retomadas):
// that remittance's file may have reached the bank with them, so the file is
// never told plainly ready, nor to be generated again alone: the user is
// told that remittance, its file and what both carried, and what to do
// whether that file was transmitted or not. Where the undo lists nothing of
// the remittance (the bank has answered all of it), it is told as it was.
Aviso comRetomadas(const Recuperacao &r, Aviso aviso, SituacaoDaRemessa situacao)
{
    const RemessaGravada &g = r.gravada;
    if (g.retomadas.isEmpty() || situacao == SituacaoDaRemessa::SemItens)
        return aviso;
    const bool uma = g.retomadas.size() == 1;
    const QString daquela = uma ? QStringLiteral("o arquivo dela") : QStringLiteral("algum desses arquivos");
    const QString aquele = uma ? QStringLiteral("o arquivo dela") : QStringLiteral("os arquivos delas");
    const QString levados = levadosPorRetomadas(g);
    const QString desfazer = situacao == SituacaoDaRemessa::Limpa
                                 ? QStringLiteral("recupere os títulos desta remessa em \"Ferramentas\" > \"Limpeza\" >"
                                                  " \"Recuperar Títulos\", desfaça-a e gere-a novamente")
                                 : QStringLiteral("desfaça a remessa e gere-a novamente");
    const QString semEles = desfazer
                            + (uma ? QStringLiteral(" sem o que a remessa %1 de %2 levou")
                                         .arg(QString::number(g.retomadas.first().numero), nomeMostrado(g.retomadas.first().data))
                                   : QStringLiteral(" sem o que aquelas remessas levaram"));
    // What the user does about a file here when that file reached the bank.
    const QString esteNao = QStringLiteral("não transmita este: ") + (g.todosRetomados ? QStringLiteral("apague-o") : semEles);
    // The same about a remittance whose file is not to be transmitted.
    const QString nadaMais = g.todosRetomados ? QStringLiteral("não há mais nada a fazer por esta remessa") : semEles;
    // Both cases, each a sentence of its own.
    const auto casos = [&](const QString &seFoi, const QString &seNaoFoi) {
        return QStringLiteral(" Se %1 foi transmitido ao banco, %2. Se não foi, %3.").arg(daquela, seFoi, seNaoFoi);
    };
    switch (r.destino) {
    case DestinoGravado::Nomeado:
        if (r.erro != 0)
            return aviso;
        [[fallthrough]];
    case DestinoGravado::JaNomeado:
    case DestinoGravado::NomeadoComOutro: {
        const QString antes = g.doBackup ? QStringLiteral(" Ele pode ter sido transmitido antes do restore: se foi, não o"
                                                          " transmita de novo.")
                                         : QString();
        if (r.destino == DestinoGravado::JaNomeado && g.resumo.isEmpty()) {
            aviso.oQueFazer = QStringLiteral(": confira-o antes de transmiti-lo. %1.").arg(primeiraMaiuscula(levados))
                              + casos(QStringLiteral("não transmita este"), QStringLiteral("não transmita ") + aquele);
            return aviso;
        }
        if (r.destino != DestinoGravado::Nomeado && nomeDeRetomada(g)) {
            // The file under the chosen name, whole by this file's digest,
            // is that remittance's as well: one file, which may have been
            // transmitted.
            aviso.oQueFazer = antes
                              + QStringLiteral(" %1, e esse é também o nome do arquivo %2: se ele foi transmitido ao"
                                               " banco, não o transmita de novo; se não foi, acesse o Lorvex para"
                                               " transmiti-lo.")
                                    .arg(primeiraMaiuscula(levados),
                                         uma ? QStringLiteral("dela") : QStringLiteral("de uma delas"));
            return aviso;
        }
        aviso.oQueFazer = antes + QStringLiteral(" %1.").arg(primeiraMaiuscula(levados))
                          + casos(esteNao, QStringLiteral("não transmita %1, e %2")
                                               .arg(aquele, g.doBackup ? QStringLiteral("se este também não foi, acesse o"
                                                                                        " Lorvex para transmiti-lo")
                                                                       : QStringLiteral("acesse o Lorvex para transmitir este")));
        return aviso;
    }
    case DestinoGravado::NomeOcupado:
        aviso.oQueFazer =
            QStringLiteral(" %1.").arg(primeiraMaiuscula(levados))
            + casos(esteNao,
                    QStringLiteral("não transmita %1, e dê a este um nome livre para transmiti-lo, ou %2").arg(aquele, desfazer));
        return aviso;
    case DestinoGravado::Alterado:
        aviso.oQueFazer = QStringLiteral(" Não o transmita. %1.").arg(primeiraMaiuscula(levados))
                          + casos(nadaMais, QStringLiteral("não transmita %1, e %2").arg(aquele, desfazer));
        return aviso;
    case DestinoGravado::SemResumo:
        aviso.oQueFazer =
            QStringLiteral(" Confira-o: se não for o da remessa, não o transmita. %1.").arg(primeiraMaiuscula(levados))
            + casos(esteNao, QStringLiteral("não transmita %1, e, se este for o da remessa, dê a ele o nome '%2'"
                                            " para transmiti-lo; senão, %3")
                                 .arg(aquele, caminhoMostrado(g.pasta, g.nome), desfazer));
        return aviso;
    case DestinoGravado::NaoConferido:
        aviso.oQueFazer = QStringLiteral(" Confira-o antes de transmiti-lo. %1.").arg(primeiraMaiuscula(levados))
                          + casos(esteNao, QStringLiteral("não transmita ") + aquele);
        return aviso;
    case DestinoGravado::ForaDaPasta:
    case DestinoGravado::NomeDeOutro:
        // What to do once the file is in no folder, for both cases.
        aviso.oQueFazer = QStringLiteral(" Se ele não estiver em nenhum computador, e você não o moveu nem o transmitiu, veja"
                                         " que %1: se %2 foi transmitido ao banco, %3; se não foi, não transmita %4, e %5.")
                              .arg(levados, daquela, nadaMais, aquele, desfazer);
        return aviso;
    default:
        break;
    }
    return aviso;
}

Aviso avisoDaGravando(const Recuperacao &r)
{
    const QString temporario = caminhoMostrado(r.gravada.pasta, r.gravada.temporario);
    switch (r.destino) {
    case DestinoGravado::Sobra:
        return {QStringLiteral("O arquivo '%1' foi deixado por uma geração de remessa interrompida antes de ser registrada: ele"
                               " não é uma remessa.")
                    .arg(temporario),
                QStringLiteral(" Não o transmita; apague-o.")};
    case DestinoGravado::Estranho:
        return {QStringLiteral("O arquivo '%1' tem o nome de um arquivo de remessa cuja geração foi interrompida antes de ser"
                               " registrada, mas não tem o que ela gravava, e por isso não foi apagado.")
                    .arg(temporario),
                QStringLiteral(" Não o transmita como remessa; apague-o se não precisar dele.")};
    default:
        break;
    }
    return {};
}

// A row D, or a row R whose remittance the database no longer holds as
// sent (a restore of a backup made before it, an undo of an earlier
// version, its number given again to another run after such a restore): its
// file is no remittance of this database.
Aviso avisoDaDesfeita(const Recuperacao &r)
{
    const RemessaGravada &g = r.gravada;
    const QString temporario = caminhoMostrado(g.pasta, g.temporario);
    const QString remessa = QStringLiteral("%1 de %2").arg(g.numero).arg(g.data);
    const QString desfeita = g.numeroDeOutra
                                 ? QStringLiteral(
                                       "não consta como enviada neste banco de dados: a remessa %1 que consta como enviada é"
                                       " outra, de outro arquivo (o banco de dados foi restaurado de um backup feito antes"
                                       " desta, e o número dela foi dado de novo)")
                                       .arg(remessa)
                             : g.estado == EstadoGravado::Desfeita
                                 ? QStringLiteral("foi desfeita")
                                 : QStringLiteral("não consta como enviada neste banco de dados (ela foi desfeita, ou o banco de"
                                                  " dados foi restaurado de um backup feito antes dela)");
    switch (r.destino) {
    case DestinoGravado::Mantido:
        return {
            QStringLiteral("O arquivo '%1' ficou na pasta: a remessa %2, que o gravou, %3.").arg(temporario, remessa, desfeita),
            QStringLiteral(" Não o transmita; apague-o.")};
    case DestinoGravado::Alterado: {
        const QString porque = g.resumo.isEmpty()
                                   ? QStringLiteral("o registro dela não guarda o resumo do arquivo, por isso não se pode"
                                                    " conferir que ele é o que ela gravou, e ele")
                                   : QStringLiteral("ele não é mais o que ela gravou (foi alterado ou trocado por outro), por"
                                                    " isso");
        return {QStringLiteral("O arquivo '%1' ficou na pasta: a remessa %2, que o gravou, %3, e %4 não foi apagado.")
                    .arg(temporario, remessa, desfeita, porque),
                QStringLiteral(" Não o transmita; apague-o se não precisar dele.")};
    }
    case DestinoGravado::Nomeado:
    case DestinoGravado::JaNomeado:
    case DestinoGravado::NomeadoComOutro:
        // Named before its remittance was found no longer held as sent, or
        // before its undo.
        return {
            QStringLiteral("O arquivo '%1' é o da remessa %2, que %3").arg(caminhoMostrado(g.pasta, g.nome), remessa, desfeita),
            QStringLiteral(": não o transmita; apague-o se não precisar dele.")};
    case DestinoGravado::NaoConferido:
        return {QStringLiteral("Não foi possível conferir se o arquivo '%1' é o da remessa %2, que %3: %4")
                    .arg(caminhoMostrado(g.pasta, g.nome), remessa, desfeita, arquivos::textoDoErroSistema(r.erro)),
                QStringLiteral(" Se for, não o transmita; apague-o.")};
    case DestinoGravado::Falha:
        return {QStringLiteral("Não foi possível conferir o arquivo '%1', da remessa %2, que %3: %4")
                    .arg(temporario, remessa, desfeita, arquivos::textoDoErroSistema(r.erro)),
                QString()};
    default:
        break;
    }
    return {};
}

// What to do about the file of a row of this database at another path:
// `oQueFazer` (as it is joined to the fact) when this database was moved
// from there; nothing when it is a copy of one still in use there.
QString seMovidoOuCopiado(const QString &oQueFazer)
{
    QString fazer = oQueFazer.trimmed();
    if (fazer.startsWith(u':'))
        fazer = fazer.mid(1).trimmed();
    if (!fazer.isEmpty())
        fazer[0] = fazer[0].toLower();
    const QString copiado = QStringLiteral(" Se foi copiado de lá, e aquele ainda está em uso, o arquivo é daquele: não o"
                                           " transmita nem o apague daqui.");
    if (fazer.isEmpty())
        return copiado;
    return QStringLiteral(" Se este banco de dados foi movido de lá, %1").arg(fazer) + copiado;
}

// A row another database wrote, or this one at another path: the file may
// be that one's. Rows of earlier versions record no database.
bool deOutroBanco(const RemessaGravada &g) { return !g.desteBanco && !g.caminhoBanco.isEmpty(); }

// The remittance a row records, as the user knows it.
QString remessaDoRegistro(const RemessaGravada &g)
{
    if (g.estado == EstadoGravado::Gravando)
        return QStringLiteral("uma geração interrompida");
    return QStringLiteral("remessa %1 de %2").arg(g.numero).arg(g.data);
}

// The other rows of the same file, which keep it from being removed.
QString outrosRegistros(const QList<RemessaGravada> &outras)
{
    if (outras.isEmpty())
        return QString();
    constexpr int Mostrados = 3;
    QStringList quais;
    for (int i = 0; i < outras.size() && i < Mostrados; ++i)
        quais << remessaDoRegistro(outras.at(i));
    if (outras.size() > Mostrados)
        quais << QStringLiteral("e mais %1").arg(outras.size() - Mostrados);
    return (outras.size() == 1 ? QStringLiteral(" Outro registro de arquivo de remessa no banco de dados aponta este mesmo"
                                                " arquivo (%1): enquanto houver mais de um, ele não é apagado.")
                               : QStringLiteral(" Outros %1 registros de arquivo de remessa no banco de dados apontam este"
                                                " mesmo arquivo (%2): enquanto houver mais de um, ele não é apagado.")
                                     .arg(outras.size()))
        .arg(quais.join(QStringLiteral(", ")));
}

} // namespace

QString textoRecuperacao(const Recuperacao &r)
{
    const RemessaGravada &g = r.gravada;
    const SituacaoDaRemessa situacao = dependeDaSituacao(r) ? r.situacao : SituacaoDaRemessa::Desconhecida;
    if (r.destino == DestinoGravado::Danificado)
        return QStringLiteral("Um registro de arquivo de remessa no banco de dados foi descartado por não ser válido (%1):"
                              " '%2', com o nome '%3'. Nenhum arquivo foi alterado por ele.")
            .arg(r.defeito, nomeMostrado(caminhoMostrado(g.pasta, g.temporario)), nomeMostrado(g.nome));
    Aviso aviso;
    switch (estadoJulgado(g)) {
    case EstadoGravado::Registrada:
        aviso = comRetomadas(r, avisoDaRegistrada(r, situacao), situacao);
        break;
    case EstadoGravado::Gravando:
        aviso = avisoDaGravando(r);
        break;
    case EstadoGravado::Desfeita:
        aviso = avisoDaDesfeita(r);
        break;
    case EstadoGravado::Desconhecido:
        break;
    }
    if (aviso.fato.isEmpty())
        return QString();
    if (deOutroBanco(g))
        // Where that database was first, and what to do in either case, each
        // after its condition: a user who stops at the first sentence must
        // not transmit another database's file, and the one user whose
        // database was moved here must still hear what to do.
        return QStringLiteral("Este aviso é de um arquivo gravado com o banco de dados em '%1'. ")
                   .arg(QDir::toNativeSeparators(g.caminhoBanco))
               + aviso.fato + (aviso.oQueFazer.startsWith(u':') ? QStringLiteral(".") : QString()) + aviso.depois
               + seMovidoOuCopiado(aviso.oQueFazer) + outrosRegistros(r.outras);
    return aviso.fato + aviso.oQueFazer + aviso.depois + outrosRegistros(r.outras);
}

QString textoDaConclusao(const QList<Recuperacao> &contadas, int mais)
{
    QStringList textos;
    QStringList danificados;
    for (const Recuperacao &r : contadas) {
        if (r.texto.isEmpty())
            continue;
        if (r.destino == DestinoGravado::Danificado)
            danificados << r.texto;
        else
            textos << r.texto;
    }
    // Damaged rows by the hundred are one sentence.
    constexpr int DanificadosMostrados = 3;
    if (danificados.size() > DanificadosMostrados) {
        QStringList quais;
        for (const Recuperacao &r : contadas)
            if (r.destino == DestinoGravado::Danificado && quais.size() < DanificadosMostrados)
                quais << QStringLiteral("'%1', com o nome '%2' (%3)")
                             .arg(nomeMostrado(caminhoMostrado(r.gravada.pasta, r.gravada.temporario)),
                                  nomeMostrado(r.gravada.nome), r.defeito);
        textos << QStringLiteral("%1 registros de arquivo de remessa no banco de dados foram descartados por não serem válidos,"
                                 " entre eles %2. Nenhum arquivo foi alterado por eles.")
                      .arg(danificados.size())
                      .arg(quais.join(QStringLiteral("; ")));
    } else {
        textos << danificados;
    }
    // Each recovery tells the ones told least lately first
    // (gravadas.h remessasGravadas): those left out now come first next time.
    if (mais == 1)
        textos << QStringLiteral("Há mais um aviso sobre arquivos de remessa, que será dado no próximo início do programa.");
    else if (mais > 1 && mais <= AvisosPorRecuperacao)
        textos << QStringLiteral("Há mais %1 avisos sobre arquivos de remessa, que serão dados no próximo início do programa.")
                      .arg(mais);
    else if (mais > AvisosPorRecuperacao)
        textos << QStringLiteral("Há mais %1 avisos sobre arquivos de remessa, que serão dados, %2 de cada vez, nos próximos"
                                 " inícios do programa.")
                      .arg(mais)
                      .arg(AvisosPorRecuperacao);
    return textos.join(QStringLiteral("\r\n\r\n"));
}

QString textoDaTomadaFalha(const QList<Recuperacao> &esperam, const FalhaDaTomada &falha)
{
    QStringList arquivos;
    for (const Recuperacao &r : esperam) {
        if (r.destino == DestinoGravado::Danificado || r.texto.isEmpty())
            continue;
        // Where the file is now: under its name once the look gave it, else
        // under the name it was left with.
        const bool nomeado = r.destino == DestinoGravado::Nomeado || r.destino == DestinoGravado::JaNomeado
                             || r.destino == DestinoGravado::NomeadoComOutro;
        const QString arquivo = QStringLiteral("'%1'").arg(
            nomeMostrado(caminhoMostrado(r.gravada.pasta, nomeado ? r.gravada.nome : r.gravada.temporario)));
        if (!arquivos.contains(arquivo))
            arquivos << arquivo;
    }
    if (arquivos.isEmpty())
        return QString();
    // The cause's last paragraph: of a file of the database that could not
    // be made or opened, the system's reason, below the file named.
    QString causa = falha.causa.trimmed().section(QStringLiteral("\n\n"), -1).simplified();
    while (causa.endsWith(u'.'))
        causa.chop(1);
    if (!causa.isEmpty())
        causa = QStringLiteral(": %1").arg(causa.at(0).toLower() + causa.mid(1));
    const bool um = arquivos.size() == 1;
    // What to do comes first, the cause after it.
    const QString oQueFazer = falha.discoCheio
                                  ? QStringLiteral("libere espaço no disco do banco de dados, ou peça isso a quem cuida da rede,")
                              : falha.somenteLeitura
                                  ? QStringLiteral("permita a gravação no banco de dados e na sua pasta, ou peça"
                                                   " isso a quem cuida da rede,")
                                  : QStringLiteral("resolva a falha dita a seguir");
    return QStringLiteral("Não transmita ainda %1 %2: %3 e inicie o programa de novo, que vai conferi-%4 e dizer se %5 ser"
                          " transmitido%6. O banco de dados não pôde registrar o que foi feito com %7%8.")
        .arg(um ? QStringLiteral("o arquivo de remessa") : QStringLiteral("os arquivos de remessa"), enumerarNomes(arquivos),
             oQueFazer, um ? QStringLiteral("lo") : QStringLiteral("los"),
             um ? QStringLiteral("ele pode") : QStringLiteral("eles podem"), um ? QString() : QStringLiteral("s"),
             um ? QStringLiteral("ele") : QStringLiteral("eles"), causa);
}

int erroDoNome(const arquivos::ResultadoNome &n)
{
    switch (n.destino) {
    case arquivos::DestinoNome::Ocupado:
        return EEXIST;
    case arquivos::DestinoNome::Trocado:
        return EINVAL;
    case arquivos::DestinoNome::SemPasso:
        return EOPNOTSUPP;
    case arquivos::DestinoNome::Nomeado:
    case arquivos::DestinoNome::SemVez:
    case arquivos::DestinoNome::NaoDevolvido:
    case arquivos::DestinoNome::Falha:
        break;
    }
    return n.erro != 0 ? n.erro : EIO;
}

namespace {

// The folder's lock file, `.fxnomes.vez`, could not be opened: what it is,
// and that it may go while no program runs (the first naming there makes it
// again).
QString causaDaVez(const QString &caminho, int erro)
{
    const QString vez = QDir::toNativeSeparators(QFileInfo(caminho).absolutePath() + QLatin1Char('/')
                                                 + QLatin1String(arquivos::ArquivoDaVez));
    QString oQue;
    switch (erro) {
    case EINVAL:
    case ELOOP:
    case EISDIR:
    case ENXIO:
        oQue = QStringLiteral("não é um arquivo comum.");
        break;
    case EACCES:
    case EPERM:
        oQue = QStringLiteral("pertence a outro usuário ou não pode ser aberto por este: %1")
                   .arg(arquivos::textoDoErroSistema(erro));
        break;
    default:
        oQue = QStringLiteral("não pôde ser aberto: %1").arg(arquivos::textoDoErroSistema(erro));
        break;
    }
    return QStringLiteral("o arquivo '%1', que ordena as gravações nesta pasta, %2 Ele pode ser apagado quando nenhum programa"
                          " estiver em execução.")
        .arg(vez, oQue);
}

// The frame of a remittance committed whose file did not take its name.
QString remessaSemArquivoPronto(const RemessaGravada &g, const QString &causa, const QString &saida)
{
    return QStringLiteral("A remessa %1 de %2 foi registrada, mas o arquivo não ficou pronto. %3\r\n%4")
        .arg(g.numero)
        .arg(g.data, causa, saida);
}

// The file kept whole keeps its row: the next run in the folder, or the
// program's start, gives it its name once that is free.
QString saidaDoArquivoMantido(const QString &mantido, const QString &nome)
{
    return QStringLiteral("O arquivo gravado ficou em '%1'. Ele receberá o nome '%2' na próxima remessa gerada nesta"
                          " pasta, ou no próximo início do programa, quando esse nome estiver livre; ou desfaça a"
                          " remessa e gere-a novamente.")
        .arg(QDir::toNativeSeparators(mantido), QDir::toNativeSeparators(nome));
}

} // namespace

QString textoDoNome(const arquivos::ResultadoNome &n, const QString &caminho, const QString &temporario, bool substituivel)
{
    const QString provisorio = QDir::toNativeSeparators(temporario);
    QString frase = QStringLiteral("O arquivo não pôde receber o nome '%1': %2");
    QString causa;
    switch (n.destino) {
    case arquivos::DestinoNome::Ocupado:
        causa = substituivel ? QStringLiteral("o arquivo com esse nome não é mais o que foi confirmado para ser substituído.")
                             : QStringLiteral("outro arquivo recebeu esse nome enquanto a remessa era gerada.");
        break;
    case arquivos::DestinoNome::Trocado:
        causa = QStringLiteral("o nome provisório '%1' não leva mais ao arquivo gravado: outro foi posto no seu lugar"
                               " enquanto a remessa era gerada.")
                    .arg(provisorio);
        break;
    case arquivos::DestinoNome::SemPasso:
        causa = QStringLiteral("esta pasta não permite trocar um arquivo por outro de uma só vez, sem o risco de"
                               " substituir o arquivo de outra remessa gerada ao mesmo tempo.");
        break;
    case arquivos::DestinoNome::SemVez:
        if (n.erro == ETIMEDOUT)
            causa = QStringLiteral("outra gravação nesta pasta não terminou a tempo.");
        else if (n.erro == ENOLCK)
            causa = QStringLiteral("esta pasta não permite travar seus arquivos, e sem isso o arquivo confirmado não pode"
                                   " ser substituído sem o risco de substituir o de outra remessa gerada ao mesmo tempo.");
        else
            causa = causaDaVez(caminho, n.erro);
        break;
    case arquivos::DestinoNome::NaoDevolvido:
        // The file has the name; the file another hand had put there,
        // which the exchange took out, did not get it back.
        frase = QStringLiteral("O arquivo recebeu o nome '%1', mas %2");
        causa = QStringLiteral("outro arquivo, posto com esse nome enquanto a remessa era gerada, ficou com o nome"
                               " provisório '%1': %2")
                    .arg(provisorio, arquivos::textoDoErroSistema(erroDoNome(n)));
        break;
    case arquivos::DestinoNome::Nomeado:
    case arquivos::DestinoNome::Falha:
        causa = arquivos::textoDoErroSistema(erroDoNome(n));
        break;
    }
    return frase.arg(QDir::toNativeSeparators(caminho), causa);
}

QString textoDaRemessaSemNome(const RemessaGravada &g, const arquivos::ResultadoNome &n, const QString &caminho,
                              bool substituivel, const QString &mantido, bool apagado, Esquecimento esquecimento)
{
    const QString temporario = QDir(g.pasta).filePath(g.temporario);
    QString saida;
    if (mantido.isEmpty())
        saida = QStringLiteral("Desfaça a remessa e gere-a novamente.");
    else if (mantido == caminho && esquecimento == Esquecimento::Esquecida)
        saida = QStringLiteral("O arquivo gravado está com o nome '%1'; confira-o antes de transmiti-lo.")
                    .arg(QDir::toNativeSeparators(caminho));
    else if (mantido == caminho && esquecimento == Esquecimento::NaoEnviada)
        saida = QStringLiteral("A remessa foi desfeita enquanto seu arquivo recebia o nome '%1': não transmita esse arquivo;"
                               " apague-o se não precisar dele.")
                    .arg(QDir::toNativeSeparators(caminho));
    else if (mantido == caminho)
        // The row was not taken: the next recovery tells the file.
        saida = QStringLiteral("O arquivo gravado está com o nome '%1'.").arg(QDir::toNativeSeparators(caminho))
                + aindaNaoTransmita();
    else if (n.destino == arquivos::DestinoNome::SemVez || n.destino == arquivos::DestinoNome::SemPasso)
        // Nothing was replaced: the name is most likely still the agreed
        // file's, which only the user may now take away.
        saida = QStringLiteral("O arquivo gravado ficou em '%1'. Se o nome '%2' ainda for do arquivo que você confirmou"
                               " substituir, mova-o ou apague-o: o arquivo gravado receberá esse nome na próxima remessa"
                               " gerada nesta pasta, ou no próximo início do programa. Ou desfaça a remessa e gere-a"
                               " novamente.")
                    .arg(QDir::toNativeSeparators(mantido), QDir::toNativeSeparators(caminho));
    else
        saida = saidaDoArquivoMantido(mantido, caminho);
    // Neither name leads to the file, and no name is left to it at all: it
    // was removed, not put aside.
    const QString causa = n.destino == arquivos::DestinoNome::Trocado && apagado
                              ? QStringLiteral("O arquivo gravado em '%1' foi apagado antes de receber o nome '%2'.")
                                    .arg(QDir::toNativeSeparators(temporario), QDir::toNativeSeparators(caminho))
                              : textoDoNome(n, caminho, temporario, substituivel);
    return remessaSemArquivoPronto(g, causa, saida);
}

QString textoDaRemessaInterrompida(const RemessaGravada &g, const QString &causa, const QString &caminho, const QString &ondeEsta)
{
    if (ondeEsta == caminho)
        return QStringLiteral("A remessa %1 de %2 foi registrada e seu arquivo recebeu o nome '%3', mas a geração não"
                              " terminou: %4\r\nConfira o arquivo antes de transmiti-lo.")
            .arg(g.numero)
            .arg(g.data, QDir::toNativeSeparators(caminho), causa);
    return remessaSemArquivoPronto(g, causa,
                                   ondeEsta.isEmpty() ? QStringLiteral("Desfaça a remessa e gere-a novamente.")
                                                      : saidaDoArquivoMantido(ondeEsta, caminho));
}

QString textoDaRemessaNaoPronta(const RemessaGravada &g, const QString &caminho, int erroPasta, Esquecimento esquecimento)
{
    const QString nome = QDir::toNativeSeparators(caminho);
    if (erroPasta != 0)
        return QStringLiteral("Arquivo '%1' gerado, mas o disco não confirmou que o gravou: %2")
                   .arg(nome, arquivos::textoDoErroSistema(erroPasta))
               + aindaNaoTransmita();
    switch (esquecimento) {
    case Esquecimento::TomadaPorOutra:
        return textoDaRemessaDeOutraEstacao(caminho);
    case Esquecimento::NaoEnviada:
        return QStringLiteral("A remessa %1 de %2 foi desfeita enquanto seu arquivo recebia o nome '%3': não transmita esse"
                              " arquivo; apague-o se não precisar dele.")
            .arg(g.numero)
            .arg(g.data, nome);
    case Esquecimento::Falhou:
    case Esquecimento::Esquecida:
        break;
    }
    return QStringLiteral("Arquivo '%1' gerado, mas o banco de dados, ocupado por outro programa ou com uma falha, não pôde"
                          " registrar que ele está pronto.")
               .arg(nome)
           + aindaNaoTransmita();
}

QString textoDaRemessaDeOutraEstacao(const QString &caminho)
{
    return QStringLiteral("Arquivo '%1' gerado. Outra estação de trabalho deu a ele o seu nome e já avisou o usuário dela para"
                          " transmiti-lo: não o transmita outra vez daqui.")
        .arg(QDir::toNativeSeparators(caminho));
}

} // namespace fx::remittance
