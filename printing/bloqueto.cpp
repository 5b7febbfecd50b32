/*
 * Turns print dictionaries into one print job of boletos. Every bar code is composed first and the
 * refusals are collected. Only then is a platform job opened and each accepted boleto drawn
 * through one shared Pagina, whose slot and cursor carry the layout from one boleto to the next.
 * Any failure while drawing aborts the whole job, so printed titles are reported only for a job
 * that finished. The database entry points build the dictionaries inside one read transaction, map
 * positions back to the caller's list and merge refusals in input order. textosDasFalhas turns a
 * result into message-box texts.
 */
#include "printing/bloqueto.h"

#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "platform/plataforma.h"
#include "printing/codigobarras.h"
#include "printing/impressao_dados.h"
#include "printing/pagina.h"
#include "printing/secoes.h"

#include <QPainter>
#include <QPrinter>

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace fx::impressao {

namespace {

// Page capacity by layout: 2 for EnvelopeSemMensagem and Carne2, 3 for Carne3, and 1 for the other
// two envelope layouts. desenhaBloqueto compares Pagina::slot with this number to decide when to
// turn the page.
int boletosPorPagina(Layout layout)
{
    switch (layout) {
    case Layout::EnvelopeSemMensagem:
    case Layout::Carne2:
        return 2;
    case Layout::Carne3:
        return 3;
    default:
        return 1;
    }
}

// One boleto into the job: its slot on the page, then its sections.
void desenhaBloqueto(Pagina &p, const DicImpressao &d, const CodigosBoleto &codigos, Layout layout, bool imagens,
                     const std::function<void()> &novaPagina)
{
    // With Carne3, boletos one to three take slots 1, 2 and 3 on the first page, each 3 mm below
    // the last. The fourth finds slot 3 >= 3, asks for a new page and restarts in slot 1 at y 2.
    // The first boleto of a job never turns a page, because the job's first page is already open.
    if (p.iniciada) {
        if (p.slot >= boletosPorPagina(layout)) {
            novaPagina();
            p.cursorY = 2;
            p.slot = 1;
        } else {
            // 3 mm below the previous boleto's last cut line.
            p.cursorY += 3;
            ++p.slot;
        }
    } else {
        p.slot = 1;
        p.cursorY = 2;
        p.tamanhoFonte = 8;
        p.iniciada = true;
    }
    // Each boleto starts from the same horizontal frame, undoing the shifted margins that a Carne2
    // slip left behind.
    p.cursorX = 2;
    p.margemEsquerda = 2;
    p.margemDireita = 192;

    const bool comMensagem = layout == Layout::EnvelopeComMensagem || layout == Layout::EnvelopeFrenteVerso;
    if (comMensagem) {
        // Message layouts reserve a box from y 2 to y 129 for the front message. The cursor then
        // jumps past the box, however many message lines were used.
        p.BprImprimeRotulo(2, 2, 190, 127, QString());
        p.fonte(FonteValor, p.tamanhoFonte + 2);
        p.cursorY += 6;
        for (const QString &linha : d.mensagens.frente)
            p.BprImprimeTexto(linha, 3.5, p.cursorY);
        p.cursorY = 129;
    }

    // Only EnvelopeSemMensagem adds the delivery receipt below the payer's receipt.
    BprImprimeReciboPagador(p, d, layout);
    if (layout == Layout::EnvelopeSemMensagem)
        BprImprimeReciboEntrega(p, d);

    if (layout == Layout::Carne2 || layout == Layout::Carne3) {
        p.linha(true, 1);
        p.traco(p.cursorX + 1, p.cursorY, p.cursorX + 1, p.cursorY + 90);
    } else {
        p.BprImprimeLinha(p.cursorY + 2, true, false);
    }
    // On the landscape Carne2 page the compensation slip sits 3 mm further right and may run to x
    // 277. The left margin follows the cursor so that the slip's lines start there.
    if (layout == Layout::Carne2) {
        p.margemDireita = 277;
        p.cursorX += 3;
        p.margemEsquerda = p.cursorX;
    }
    if (layout == Layout::EnvelopeComMensagem)
        p.cursorY += 4;

    // The last argument asks for the compact slip only in Carne3.
    BprImprimeFichaCompensacao(p, d, codigos, layout == Layout::Carne3);

    p.margemEsquerda = 2;
    if (comMensagem)
        p.cursorY += 15;
    p.BprImprimeLinha(p.cursorY + 5, true, false);

    // The back side uses the same novaPagina, so a page it opens is counted in the job's pages,
    // and a printer that refuses the page aborts the job.
    if (layout == Layout::EnvelopeFrenteVerso) {
        BprImprimeVersoCorreio(p, d, imagens, novaPagina);
        // The back side fills its page: the next boleto starts a new one.
        p.slot = boletosPorPagina(layout);
    }
}

} // namespace

ResultadoImpressao BprImprimeBloqueto(const QList<DicImpressao> &dicionarios, const OpcoesBloquetos &opcoes)
{
    ResultadoImpressao r;

    // Every code is composed and checked before anything is drawn, so a
    // library that fails never leaves a half-printed job.
    std::vector<std::optional<CodigosBoleto>> codigos(size_t(dicionarios.size()));
    for (qsizetype i = 0; i < dicionarios.size(); ++i) {
        try {
            codigos[size_t(i)] = BprMontaCodigoBarras(dicionarios[i]);
        } catch (const Erro &e) {
            r.recusas << RecusaBloqueto{i, dicionarios[i].codTitulo, e.descricao()};
        }
    }
    // With imprimirAceitos false, a single refusal returns before any job is opened. terminado
    // stays false and numeroErro stays 0, so the caller learns of it only from recusas.
    if (!r.recusas.isEmpty() && !opcoes.imprimirAceitos)
        return r;
    // When everything is refused, which includes the empty list where both counts are 0, no job is
    // opened either.
    if (r.recusas.size() == dicionarios.size())
        return r;

    plataforma::OpcoesImpressao o;
    o.nomeDocumento = opcoes.nomeDocumento;
    // Only Carne2 prints on a landscape page.
    o.paisagem = opcoes.layout == Layout::Carne2;
    o.forcarPdf = opcoes.forcarPdf;
    std::unique_ptr<plataforma::TrabalhoImpressao> trabalho = plataforma::iniciarImpressao(o);
    if (!trabalho) {
        r.numeroErro = Erro::SemImpressora;
        r.erro = TextoSemImpressora;
        return r;
    }
    // The destination is kept before drawing so that the message for a failed finish can name it.
    r.destino = trabalho->destino();

    QList<qsizetype> impressos;
    // Counts from the job's first page, and each successful novaPagina adds one. A two-slot layout
    // with five boletos ends at 3.
    int paginas = 1;
    try {
        QPagedPaintDevice *dispositivo = trabalho->dispositivo();
        // The layouts are measured from the paper's corner, not from the
        // printable area.
        if (auto *impressora = dynamic_cast<QPrinter *>(dispositivo))
            impressora->setFullPage(true);
        QPainter pintor;
        if (!pintor.begin(dispositivo))
            throw Erro(Erro::SemImpressora, TextoSemImpressora);
        Pagina pagina(pintor);
        // novaPagina throws instead of returning, so a printer that refuses a page unwinds out of
        // desenhaBloqueto into the catch below.
        auto novaPagina = [&]() {
            if (!trabalho->novaPagina())
                throw Erro(Erro::SemImpressora, QStringLiteral("A impressora recusou uma nova página."));
            ++paginas;
        };
        for (qsizetype i = 0; i < dicionarios.size(); ++i) {
            // Refused dictionaries keep their place in the list but are skipped. antesDeCada and
            // impressos both use i, the position in dicionarios.
            if (!codigos[size_t(i)])
                continue;
            if (opcoes.antesDeCada)
                opcoes.antesDeCada(i);
            desenhaBloqueto(pagina, dicionarios[i], *codigos[size_t(i)], opcoes.layout, opcoes.imagensVerso, novaPagina);
            impressos << i;
        }
        pintor.end();
    } catch (const Erro &e) {
        trabalho->abortar();
        r.numeroErro = e.numero();
        r.erro = e.descricao();
        return r;
    } catch (const std::exception &e) {
        trabalho->abortar();
        r.numeroErro = -1;
        r.erro = QString::fromLocal8Bit(e.what());
        return r;
    }
    // Finishing can still fail after every page was drawn, and then nothing is reported as
    // printed.
    if (!trabalho->terminar()) {
        r.numeroErro = Erro::SemImpressora;
        r.erro = QStringLiteral("A impressão não pôde ser concluída em %1.").arg(r.destino);
        return r;
    }
    r.terminado = true;
    r.paginas = paginas;
    r.indicesImpressos = impressos;
    for (qsizetype i : impressos)
        r.impressos << dicionarios[i].codTitulo;
    return r;
}

namespace {

// imprimirTitulos, with `confere` asked first in the job's read: false
// prints nothing (outroTitulo).
ResultadoImpressao imprimirLidos(Conexao &conexao, const QList<qint64> &codigos, const OpcoesBloquetos &opcoes,
                                 const std::function<bool()> &confere)
{
    QList<DicImpressao> dicionarios;
    QList<RecusaBloqueto> recusas;
    QList<qsizetype> posicoes; // each dictionary's position in `codigos`
    {
        // The whole job is read in one read transaction, let go before
        // anything is drawn.
        TransacaoLeitura leitura(conexao);
        // confere runs inside the read, so its check and the dictionaries see the same database
        // state. When it returns false, the result carries only outroTitulo, with no refusals.
        if (confere && !confere()) {
            ResultadoImpressao r;
            r.outroTitulo = true;
            return r;
        }
        for (qsizetype i = 0; i < codigos.size(); ++i) {
            try {
                // A title that fails to build is left out of dicionarios, so positions in
                // dicionarios and in codigos diverge. With three codes and the second failing,
                // posicoes is {0, 2}.
                dicionarios << BprMontaDadosTitulo(conexao, codigos[i]);
                posicoes << i;
            } catch (const Erro &e) {
                // Told in the box of textosDasFalhas.
                recusas << RecusaBloqueto{i, codigos[i], dados::textoParaCaixa(e)};
            }
        }
    }
    ResultadoImpressao r;
    // Printing goes ahead when no title failed to build, or when imprimirAceitos allows printing
    // the rest. If every title failed, dicionarios is empty and BprImprimeBloqueto returns without
    // opening a job.
    if (recusas.isEmpty() || opcoes.imprimirAceitos) {
        OpcoesBloquetos o = opcoes;
        if (opcoes.antesDeCada)
            o.antesDeCada = [&](qsizetype i) { opcoes.antesDeCada(posicoes[i]); };
        r = BprImprimeBloqueto(dicionarios, o);
        // Indices returned by BprImprimeBloqueto are dictionary positions and are mapped through
        // posicoes. In the example above, dictionary 1 becomes code 2.
        for (auto &recusa : r.recusas)
            recusa.indice = posicoes[recusa.indice];
        for (auto &i : r.indicesImpressos)
            i = posicoes[i];
    } else {
        // Refused before anything was drawn: the codes of the others are
        // still checked, so the user hears of every title at once.
        for (qsizetype i = 0; i < dicionarios.size(); ++i) {
            try {
                BprMontaCodigoBarras(dicionarios[i]);
            } catch (const Erro &e) {
                r.recusas << RecusaBloqueto{posicoes[i], dicionarios[i].codTitulo, e.descricao()};
            }
        }
    }
    // Build refusals and code refusals are merged and sorted by position, so the box lists titles
    // in the order the caller gave them.
    r.recusas = recusas + r.recusas;
    std::sort(r.recusas.begin(), r.recusas.end(),
              [](const RecusaBloqueto &a, const RecusaBloqueto &b) { return a.indice < b.indice; });
    return r;
}

} // namespace

ResultadoImpressao imprimirTitulos(Conexao &conexao, const QList<qint64> &codigos, const OpcoesBloquetos &opcoes)
{
    // No check here: every code is printed as it reads now.
    return imprimirLidos(conexao, codigos, opcoes, {});
}

ResultadoImpressao imprimirTituloMostrado(Conexao &conexao, const TituloMostrado &titulo, const OpcoesBloquetos &opcoes)
{
    // A single code, checked by impressoComoCarregado inside the same read that builds its
    // dictionary.
    return imprimirLidos(conexao, {titulo.titulo.codTitulo}, opcoes, [&] { return impressoComoCarregado(conexao, titulo); });
}

QStringList textosDasFalhas(const ResultadoImpressao &r)
{
    QStringList textos;
    if (!r.recusas.isEmpty()) {
        // One box for all the refused titles, however many a batch had.
        constexpr qsizetype Mostrados = 10;
        QStringList linhas;
        // With 13 refusals, the box shows the first 10 messages and a last line telling of 3 more.
        for (qsizetype i = 0; i < r.recusas.size() && i < Mostrados; ++i)
            linhas << r.recusas[i].mensagem;
        if (r.recusas.size() > Mostrados)
            linhas << QStringLiteral("... e mais %1 título(s).").arg(r.recusas.size() - Mostrados);
        textos << linhas.join(u'\n');
    }
    // A job error appears only for a job that did not finish. A result with only outroTitulo
    // yields no text.
    if (!r.terminado && !r.erro.isEmpty())
        textos << r.erro;
    return textos;
}

} // namespace fx::impressao
