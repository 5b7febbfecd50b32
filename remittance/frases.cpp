#include "remittance/frases.h"

#include "core/arquivos/errossistema.h"

#include <QDir>
#include <QFileInfo>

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

// The same, for a file gone: only what can still be done.
QString saidaDoArquivoSumido(SituacaoDaRemessa situacao)
{
    switch (situacao) {
    case SituacaoDaRemessa::Limpa:
        return QStringLiteral(" Se você não o moveu nem o transmitiu, recupere os títulos dessa remessa em \"Ferramentas\" >"
                              " \"Limpeza\" > \"Recuperar Títulos\", desfaça a remessa e gere-a novamente.");
    case SituacaoDaRemessa::SemItens:
        return QString();
    case SituacaoDaRemessa::Desconhecida:
    case SituacaoDaRemessa::Desfazivel:
        break;
    }
    return QStringLiteral(" Se você não o moveu nem o transmitiu, desfaça a remessa e gere-a novamente.");
}

QString textoDaRegistrada(const Recuperacao &r, SituacaoDaRemessa situacao)
{
    const RemessaGravada &g = r.gravada;
    const QString remessa = QStringLiteral("%1 de %2").arg(g.numero).arg(g.data);
    const QString temporario = caminhoMostrado(g.pasta, g.temporario);
    const QString nome = caminhoMostrado(g.pasta, g.nome);
    switch (r.nomeacao.destino) {
    case DestinoGravado::Nomeado:
        if (r.nomeacao.erro != 0)
            return QStringLiteral("O arquivo da remessa %1 recebeu seu nome, '%2', mas o disco não confirmou que o gravou: %3"
                                  " Confira o arquivo antes de transmiti-lo.")
                .arg(remessa, nome, arquivos::textoDoErroSistema(r.nomeacao.erro));
        return QStringLiteral("O arquivo da remessa %1, que tinha ficado com o nome provisório '%2', recebeu seu nome: '%3'."
                              " Acesse o Lorvex para transmiti-lo.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::NomeOcupado:
        return QStringLiteral("O arquivo da remessa %1 ficou em '%2', porque já existe outro arquivo com o nome '%3'. Dê a ele"
                              " um nome livre para transmiti-lo, ou desfaça a remessa e gere-a novamente.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::NomeVazio:
        return QStringLiteral("O arquivo da remessa %1 ficou em '%2', porque já existe um arquivo vazio com o nome '%3',"
                              " provavelmente deixado por uma geração de remessa interrompida. Esse arquivo vazio pode ser"
                              " apagado; depois disso, o arquivo da remessa receberá seu nome no próximo início do programa ou"
                              " na próxima remessa gerada nesta pasta.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::Alterado:
        return QStringLiteral("O arquivo '%1', da remessa %2, não é mais o que a remessa gravou: ele foi alterado ou trocado"
                              " por outro, e por isso não recebeu o nome '%3'. Não o transmita%4")
            .arg(temporario, remessa, nome, naoTransmita(situacao, temporario));
    case DestinoGravado::SemResumo:
        return QStringLiteral("O arquivo da remessa %1 ficou em '%2' e não recebeu o nome '%3': o registro da remessa não"
                              " guarda o resumo do arquivo, e sem ele não se pode conferir que o arquivo é o que a remessa"
                              " gravou. Confira-o: se for o da remessa, dê a ele o nome '%3' para transmiti-lo; senão, não o"
                              " transmita%4")
            .arg(remessa, temporario, nome, naoTransmita(situacao, temporario));
    case DestinoGravado::NomeadoComOutro:
        return QStringLiteral("A remessa %1 foi registrada e seu arquivo está pronto com o nome '%2'. Acesse o Lorvex para"
                              " transmiti-lo. O arquivo '%3', que ficou com o nome provisório dela, não é o que ela gravou e"
                              " foi mantido; confira-o antes de apagá-lo.")
            .arg(remessa, nome, temporario);
    case DestinoGravado::Falha:
        return QStringLiteral("Não foi possível dar ao arquivo '%1', da remessa %2, o nome '%3': %4")
            .arg(temporario, remessa, nome, arquivos::textoDoErroSistema(r.nomeacao.erro));
    case DestinoGravado::NaoConferido:
        // The file is no longer under its temporary name: told where it is.
        return QStringLiteral("Não foi possível conferir se o arquivo '%1' é o da remessa %2: %3 Confira-o antes de"
                              " transmiti-lo.")
            .arg(nome, remessa, arquivos::textoDoErroSistema(r.nomeacao.erro));
    case DestinoGravado::JaNomeado:
        // Its run was stopped after the file took its name and before it
        // told its user: nobody has heard of this file yet. Told once, as
        // the row goes with it.
        if (g.resumo.isEmpty())
            return QStringLiteral("O arquivo da remessa %1 não está mais em '%2'. O arquivo '%3' pode ser o dela, mas isso não"
                                  " pode ser conferido, porque o registro da remessa não guarda o resumo do arquivo: confira-o"
                                  " antes de transmiti-lo.")
                .arg(remessa, temporario, nome);
        return QStringLiteral("A remessa %1 foi registrada e seu arquivo está pronto com o nome '%2'. Acesse o Lorvex para"
                              " transmiti-lo.")
            .arg(remessa, nome);
    case DestinoGravado::Perdido:
        // Told once, as the row goes: the remittance stands as sent.
        return QStringLiteral("O arquivo da remessa %1 não está mais em '%2' nem em '%3'.%4")
            .arg(remessa, temporario, nome, saidaDoArquivoSumido(situacao));
    case DestinoGravado::NomeDeOutro:
        return QStringLiteral("O arquivo da remessa %1 não está mais em '%2', e o arquivo '%3' não é o dela.%4")
            .arg(remessa, temporario, nome, saidaDoArquivoSumido(situacao));
    case DestinoGravado::Removido:
    case DestinoGravado::Ausente:
    case DestinoGravado::Mantido:
    case DestinoGravado::EmUso:
    case DestinoGravado::NaoVisto:
        break;
    }
    return QString();
}

} // namespace

QString textoRecuperacao(const Recuperacao &r, SituacaoDaRemessa situacao)
{
    const RemessaGravada &g = r.gravada;
    const QString temporario = caminhoMostrado(g.pasta, g.temporario);
    switch (g.estado) {
    case EstadoGravado::Registrada:
        return textoDaRegistrada(r, situacao);
    case EstadoGravado::Gravando:
        // Told once: it is nobody's remittance.
        if (r.nomeacao.destino == DestinoGravado::Mantido)
            return QStringLiteral("O arquivo '%1' tem o nome de um arquivo de remessa cuja geração foi interrompida antes de"
                                  " ser registrada, mas não tem o que ela gravava, e por isso não foi apagado. Não o transmita"
                                  " como remessa; apague-o se não precisar dele.")
                .arg(temporario);
        break;
    case EstadoGravado::Desfeita:
        // Told until it is gone: the remittance was undone, and this file is
        // not what it wrote.
        if (r.nomeacao.destino == DestinoGravado::Mantido) {
            const QString porque = g.resumo.isEmpty()
                                       ? QStringLiteral("o registro dela não guarda o resumo do arquivo, por isso não se pode"
                                                        " conferir que ele é o que ela gravou, e ele")
                                       : QStringLiteral("ele não é mais o que ela gravou (foi alterado ou trocado por outro), por"
                                                        " isso");
            return QStringLiteral("O arquivo '%1' ficou na pasta: a remessa %2 de %3, que o gravou, foi desfeita, e %4 não foi"
                                  " apagado. Não o transmita; apague-o se não precisar dele.")
                .arg(temporario)
                .arg(g.numero)
                .arg(g.data, porque);
        }
        // Told once, as the row goes.
        if (r.nomeacao.destino == DestinoGravado::JaNomeado)
            return QStringLiteral("O arquivo '%1' é o da remessa %2 de %3, que foi desfeita: não o transmita; apague-o se não"
                                  " precisar dele.")
                .arg(caminhoMostrado(g.pasta, g.nome))
                .arg(g.numero)
                .arg(g.data);
        break;
    }
    return QString();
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
            causa = QStringLiteral("o arquivo '%1', que ordena as gravações nesta pasta, não pôde ser aberto: %2")
                        .arg(QDir::toNativeSeparators(QFileInfo(caminho).absolutePath() + QLatin1Char('/')
                                                      + QLatin1String(arquivos::ArquivoDaVez)),
                             arquivos::textoDoErroSistema(n.erro));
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

QString arquivoMantido(const arquivos::ResultadoNome &n, const QString &caminho, const QString &temporario)
{
    switch (n.destino) {
    case arquivos::DestinoNome::Nomeado:
    case arquivos::DestinoNome::NaoDevolvido:
        return caminho;
    case arquivos::DestinoNome::Trocado:
        return QString();
    case arquivos::DestinoNome::Ocupado:
    case arquivos::DestinoNome::SemPasso:
    case arquivos::DestinoNome::SemVez:
    case arquivos::DestinoNome::Falha:
        break;
    }
    return temporario;
}

QString textoDaRemessaSemNome(const RemessaGravada &g, const arquivos::ResultadoNome &n, const QString &caminho,
                              bool substituivel)
{
    const QString temporario = QDir(g.pasta).filePath(g.temporario);
    const QString mantido = arquivoMantido(n, caminho, temporario);
    const QString nome = QDir::toNativeSeparators(caminho);
    QString saida;
    if (mantido.isEmpty())
        saida = QStringLiteral("Desfaça a remessa e gere-a novamente.");
    else if (mantido == caminho)
        saida = QStringLiteral("O arquivo gravado está com o nome '%1'; confira-o antes de transmiti-lo.").arg(nome);
    else
        // The file kept whole keeps its row: the next run in the folder, or
        // the program's start, gives it its name once that is free.
        saida = QStringLiteral("O arquivo gravado ficou em '%1'. Ele receberá o nome '%2' na próxima remessa gerada nesta"
                               " pasta, ou no próximo início do programa, quando esse nome estiver livre; ou desfaça a"
                               " remessa e gere-a novamente.")
                    .arg(QDir::toNativeSeparators(mantido), nome);
    return QStringLiteral("A remessa %1 de %2 foi registrada, mas o arquivo não ficou pronto. %3\r\n%4")
        .arg(g.numero)
        .arg(g.data, textoDoNome(n, caminho, temporario, substituivel), saida);
}

} // namespace fx::remittance
