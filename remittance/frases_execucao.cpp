/*
 * Builds the Portuguese sentences the remittance run shows its user: refusals before anything is
 * written, a mark that found no row, the progress and status-bar texts, and the closing result.
 * Each public function only formats the facts it is handed and reads or changes no other state.
 * textoDoResultado is the one that composes: the advice on which file to transmit first, then the
 * caller's main text, then the rows left out, then the rows an undone remittance also carried. The
 * anonymous helpers oQueTransmitir and quaisForamLevados both read the same LevadoAntes list for
 * those two parts. Paragraphs and lines are separated with CRLF.
 */
#include "remittance/frases_execucao.h"

#include "core/procedimentos/utilitarios.h"

#include <QDir>
#include <QStringList>

namespace fx::remittance {

namespace {

// Paths shown in these texts pass through here, so they read with the separators of the user's
// system.
QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

// `um` for one, otherwise `mais` with the count in its %1 ("um item", "3 itens").
QString umOuMais(qsizetype n, const QString &um, const QString &mais) { return n == 1 ? um : mais.arg(n); }

// The remittances a restore took back that carried the rows, each once, in
// the order the rows name them.
QList<RemessaRetomada> remessasDosLevados(const QList<LevadoAntes> &levados)
{
    // The linear contains check keeps the first-seen order and drops repeats by RemessaRetomada's
    // equality. It is quadratic, but the list stays as short as the rows carried twice.
    QList<RemessaRetomada> remessas;
    for (const LevadoAntes &l : levados)
        for (const RemessaRetomada &r : l.retomadas)
            if (!remessas.contains(r))
                remessas << r;
    return remessas;
}

// What to do with the run's file and the earlier one, first in the result.
// Where every row of the run is such a row, nothing is left to generate
// again without them: the run's file is not to be transmitted once the
// earlier one was, and the run is undone.
QString oQueTransmitir(const QList<LevadoAntes> &levados, bool todos)
{
    // The count of distinct earlier remittances decides the wording: with exactly one, its file
    // can be named; with several, the text can only speak of "one of them".
    const QList<RemessaRetomada> remessas = remessasDosLevados(levados);
    // Agrees in number with the rows carried twice, not with the remittances that carried them.
    const QString esses = levados.size() == 1 ? QStringLiteral("esse item") : QStringLiteral("esses itens");
    if (remessas.size() == 1) {
        const RemessaRetomada &r = remessas.first();
        // An earlier remittance with no recorded file name is named by its number and date
        // instead.
        const QString aquele = r.arquivo.isEmpty() ? QStringLiteral("o arquivo da remessa %1 de %2").arg(r.numero).arg(r.data)
                                                   : QStringLiteral("o arquivo '%1'").arg(r.arquivo);
        // Nothing in the run would be left after taking those rows out, so the advice is to undo
        // it rather than regenerate it. The single-argument arg fills every %1 with the same file.
        if (todos)
            return QStringLiteral("Transmita ao banco só um dos dois arquivos, este ou %1, que também levou tudo o que esta"
                                  " remessa leva: se %1 já foi transmitido, não transmita este e desfaça esta remessa; se não"
                                  " foi, não o transmita mais.")
                .arg(aquele);
        // The multi-argument arg fills every %1 with the earlier file, %2 with the row count ("um
        // item", "2 itens") and %3 with "esse item" or "esses itens".
        return QStringLiteral("Transmita ao banco só um dos dois arquivos, este ou %1, que também levou %2 desta remessa: se"
                              " %1 já foi transmitido, não transmita este, mas desfaça esta remessa e gere-a de novo sem %3;"
                              " se não foi, não o transmita mais.")
            .arg(aquele, umOuMais(levados.size(), QStringLiteral("um item"), QStringLiteral("%1 itens")), esses);
    }
    // With several earlier remittances there is no single file to name, so the advice is per row.
    if (todos)
        return QStringLiteral("Transmita ao banco só um arquivo de cada item, este ou o da remessa desfeita por um restore"
                              " que também o levou (essas remessas levaram tudo o que esta leva): se o arquivo de uma delas"
                              " já foi transmitido, não transmita este e desfaça esta remessa; se nenhum foi, não os"
                              " transmita mais.");
    return QStringLiteral("Transmita ao banco só um arquivo de cada item que remessas desfeitas por um restore também"
                          " levaram, este ou o de uma delas: se o arquivo de uma delas já foi transmitido, não transmita"
                          " este, mas desfaça esta remessa e gere-a de novo sem %1; se nenhum foi, não os transmita mais.")
        .arg(esses);
}

// The rows themselves, each with the earlier remittances and their files.
QString quaisForamLevados(const QList<LevadoAntes> &levados)
{
    // One line per row, naming each earlier remittance by number and date, and by its file where
    // one is recorded.
    QStringList linhas;
    for (const LevadoAntes &l : levados) {
        QStringList quais;
        for (const RemessaRetomada &r : l.retomadas)
            quais << QStringLiteral("%1 de %2").arg(r.numero).arg(r.data)
                         + (r.arquivo.isEmpty() ? QString() : QStringLiteral(" (arquivo '%1')").arg(r.arquivo));
        // The doubled %1 pluralizes both words at once: one remittance gives "na remessa", two
        // give "nas remessas".
        linhas << nomeDoCandidato(l.candidato)
                      + QStringLiteral(": levado também na%1 remessa%1 %2")
                            .arg(l.retomadas.size() == 1 ? QString() : QStringLiteral("s"), enumerarNomes(quais));
    }
    const bool um = levados.size() == 1;
    // The opening agrees with the row count: "Foi … um item" for one, "Foram … 3 itens" for three.
    return QStringLiteral("%1, como pedido, %2 que uma remessa desfeita por um restore também levou:\r\n%3")
        .arg(um ? QStringLiteral("Foi nesta remessa") : QStringLiteral("Foram nesta remessa"),
             umOuMais(levados.size(), QStringLiteral("um item"), QStringLiteral("%1 itens")),
             primeirasLinhas(linhas).join(QStringLiteral("\r\n")));
}

} // namespace

QString textoSemItens() { return QStringLiteral("Marque ao menos um Título na lista para gerar a remessa."); }

// `maximo` is the record limit the run checked against, shown as is.
QString textoLimiteDeRegistros(qint64 maximo)
{
    return QStringLiteral("Os itens marcados dariam mais de %1 registros, o máximo de um arquivo de remessa. Marque menos"
                          " Títulos e gere a remessa em partes.")
        .arg(maximo);
}

// `porque` arrives as a whole clause saying whose the file is, and the refusal is appended to it.
QString textoNomeRecusado(const QString &porque)
{
    return porque + QStringLiteral(": a remessa não foi gerada. Escolha outro nome.");
}

QString textoPastaNaoCriada(const QString &pasta, const QString &causa)
{
    return QStringLiteral("Não foi possível criar a pasta %1: %2").arg(nativo(pasta), causa);
}

QString textoPastaIlegivel(const QString &pasta, const QString &causa)
{
    return QStringLiteral("Não foi possível ler a pasta '%1': %2").arg(nativo(pasta), causa);
}

// The chained args fill the path, the number and the date in that order.
QString textoNomeDeOutraRemessa(const QString &caminho, qint64 numero, const QString &data)
{
    return QStringLiteral("O arquivo '%1' é agora o da remessa %2 de %3, gravada antes e que acaba de receber esse nome: a"
                          " remessa não foi gerada. Gere-a com outro nome de arquivo.")
        .arg(nativo(caminho))
        .arg(numero)
        .arg(data);
}

QString textoCedenteNaoCadastrado(const QString &codCedente)
{
    return QStringLiteral("Cedente %1 não cadastrado: a remessa não foi gerada.").arg(codCedente);
}

QString textoCaractereDoCedente(const QString &codCedente, const QString &caractere)
{
    return QStringLiteral("Cedente %1 tem um caractere que o banco não aceita ('%2'): a remessa não foi gerada.")
        .arg(codCedente, caractere);
}

// With `retomado` each row is listed on its own line with its "Atenção" mark; otherwise the rows
// are only named in one sentence. For one row this gives "um item marcado", "enviado" and "esse
// item"; for three it gives "3 itens marcados", "enviados" and "esses itens".
QString textoMarcadosDepoisDaPesquisa(const QList<CandidatoRemessa> &recusados, bool retomado)
{
    const bool um = recusados.size() == 1;
    const QString marcados = umOuMais(recusados.size(), QStringLiteral("um item marcado"), QStringLiteral("%1 itens marcados"));
    const QString esses = um ? QStringLiteral("esse item") : QStringLiteral("esses itens");
    if (!retomado) {
        QStringList nomes;
        for (const CandidatoRemessa &c : recusados)
            nomes << nomeDoCandidato(c);
        return QStringLiteral("O banco respondeu, depois que a lista foi pesquisada, por %1 que o sistema tem como não"
                              " enviado%2: %3. A remessa não foi gerada. Pesquise a lista de novo e confira com o banco"
                              " antes de enviar %4.")
            .arg(marcados, um ? QString() : QStringLiteral("s"), enumerarNomes(nomes), esses);
    }
    return QStringLiteral("Depois que a lista foi pesquisada, %1 que o sistema tem como não enviado%2 %3 a ter aviso em"
                          " \"Atenção\":\r\n%4\r\nA remessa não foi gerada. Pesquise a lista de novo e confira com o"
                          " banco antes de enviar %5.")
        .arg(marcados, um ? QString() : QStringLiteral("s"), um ? QStringLiteral("passou") : QStringLiteral("passaram"),
             linhasComAtencao(recusados, QStringLiteral("\r\n")), esses);
}

QString textoMarcaNaoGravada(MarcaDaRemessa marca, const QString &chave)
{
    // Each step keeps a %1 for the key, filled only after the switch. Each of the six enumerators
    // sets it.
    QString passo;
    switch (marca) {
    case MarcaDaRemessa::EnvioDosTitulos:
        passo = QStringLiteral("registrar o envio dos títulos a partir do %1");
        break;
    case MarcaDaRemessa::Titulos:
        passo = QStringLiteral("registrar os títulos a partir do %1");
        break;
    case MarcaDaRemessa::TitulosLevados:
        passo = QStringLiteral("registrar os títulos levados a partir do %1");
        break;
    case MarcaDaRemessa::EnvioDoPedido:
        passo = QStringLiteral("registrar o envio do pedido %1");
        break;
    case MarcaDaRemessa::PedidoLevado:
        passo = QStringLiteral("registrar o pedido %1 como levado");
        break;
    case MarcaDaRemessa::Cedente:
        passo = QStringLiteral("registrar a remessa no cedente %1");
        break;
    }
    // The key goes into the step first, then the whole step goes into the error sentence.
    return QStringLiteral("Erro ao %1: registro não encontrado ou já enviado em outra remessa.").arg(passo.arg(chave));
}

QString textoProgresso(int posicao, int total)
{
    return QStringLiteral("Gravando na remessa registro %1 de %2").arg(posicao).arg(total);
}

// Gerado leaves the switch and falls through to the plain "gerado" text at the end, which also
// answers any value outside the enumerators.
QString textoStatus(const QString &caminho, EstadoDoArquivo estado)
{
    switch (estado) {
    case EstadoDoArquivo::Gerado:
        break;
    case EstadoDoArquivo::SemConfirmacaoDoDisco:
        return QStringLiteral("Arquivo '%1' gerado sem a confirmação do disco").arg(nativo(caminho));
    case EstadoDoArquivo::Pronto:
        return QStringLiteral("Arquivo '%1' gerado com sucesso").arg(nativo(caminho));
    }
    return QStringLiteral("Arquivo '%1' gerado").arg(nativo(caminho));
}

// A branch workstation's file and a run that carried rows twice are only told to be written. The
// instruction to transmit is added only when neither holds. The branch text has no closing period.
QString textoDaRemessaPronta(const QString &caminho, bool agencia, bool levadosAntes)
{
    if (agencia)
        return QStringLiteral("Arquivo '%1' gerado com sucesso").arg(nativo(caminho));
    if (levadosAntes)
        return QStringLiteral("Arquivo '%1' gerado com sucesso.").arg(nativo(caminho));
    return QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.").arg(nativo(caminho));
}

// Assembles the message in a fixed order: what to transmit (only when some rows were carried
// twice), `principal`, the rows left out, and the rows carried twice.
QString textoDoResultado(const QString &principal, const QList<CandidatoRemessa> &deixados, const QList<LevadoAntes> &levados,
                         qsizetype itens)
{
    QString texto;
    // Sent on the user's word while a remittance a restore took back
    // carried them: the file just made and that one's must not both reach
    // the bank, which is said before anything else, whether or not the file
    // is told ready.
    if (!levados.isEmpty())
        texto = oQueTransmitir(levados, levados.size() >= itens) + QStringLiteral("\r\n\r\n");
    texto += principal;
    if (!deixados.isEmpty())
        texto += QStringLiteral("\r\n\r\nFicaram fora desta remessa, como pedido:\r\n")
                 + linhasComAtencao(deixados, QStringLiteral("\r\n"));
    // The rows themselves come last, after the advice that opens the message and the main text.
    if (!levados.isEmpty())
        texto += QStringLiteral("\r\n\r\n") + quaisForamLevados(levados);
    return texto;
}

} // namespace fx::remittance
