/*
 * Draws the sections of a boleto page onto one shared Pagina: the payer's receipt, the delivery
 * receipt, the compensation slip and the back side for mailing. Each section starts at the page's
 * cursor and reads its values from the title's dictionary by key. The Pagina's cursor, fonts and
 * margins are shared state: each section narrows the margins for its own columns and moves the
 * cursor as it prints. The payer's receipt restores the right margin it found and leaves the
 * cursor either beside itself or below it. A compact compensation slip takes its left edge from
 * that cursor, so it can follow a receipt printed to its left. The back side first opens its own
 * page through a callback.
 */
#include "printing/secoes.h"

#include "core/valores/datas.h"

namespace fx::impressao {

namespace {

// A name followed by a suffix that is never cut ("Fulano [123.456.789-01]",
// "Cidade/UF"): the name gives way so that both fit a cell of `largura`.
QString composto(Pagina &p, const QString &nome, const QString &sufixo, double largura)
{
    // The suffix keeps its full measured width and the name gets what remains less 3: a 60-wide
    // cell with a 20-wide suffix leaves the name 37.
    const double w = p.larguraTexto(sufixo);
    return p.BprAjustaTexto(nome, largura - w - 3) + sufixo;
}

QString comDocumento(Pagina &p, const QString &nome, const QString &documento, double largura)
{
    // The document goes after the name as " [doc]" and is never shortened; only the name gives
    // way.
    return composto(p, nome, QStringLiteral(" [") + documento + u']', largura);
}

} // namespace

void BprImprimeReciboPagador(Pagina &p, const DicImpressao &d, Layout layout)
{
    // The top row and the right margin are saved so the receipt can end by putting the cursor back
    // at its top and restoring the margin for whatever prints next.
    const double y0 = p.cursorY;
    const double r0 = p.margemDireita;
    const double l = p.margemEsquerda;
    // The receipt's right edge depends on the layout: 192 by default, 142 for EnvelopeSemMensagem,
    // 77 for Carne2 and 42 for Carne3. The right margin is narrowed to it while the fields print.
    double r = 192;
    switch (layout) {
    case Layout::EnvelopeSemMensagem:
        r = 142;
        break;
    case Layout::Carne2:
        r = 77;
        break;
    case Layout::Carne3:
        r = 42;
        break;
    default:
        break;
    }
    p.margemDireita = r;
    p.cursorX = l;
    // Column widths follow from the receipt width: with l = 2 and r = 192, w = 190, w4 = 47.5 and
    // w7 ≈ 27.14.
    const double w = r - l;
    const double w4 = w / 4;
    const double w7 = w / 7;
    const bool envelope = layout == Layout::EnvelopeComMensagem || layout == Layout::EnvelopeFrenteVerso;
    const bool carne = layout == Layout::Carne2 || layout == Layout::Carne3;

    p.cursorY = y0 + 1;
    p.BprImprimeLogotipo(layout == Layout::Carne3);

    const QString titulo = QStringLiteral("RECIBO DO PAGADOR");
    if (envelope) {
        p.tamanho(7);
        // Placed at (r - width - 1) / 2, which centres the text between 0 and r - 1 rather than
        // between l and r.
        p.BprImprimeTexto(TextoSac, (r - p.larguraTexto(TextoSac) - 1) / 2, y0 + 1);
        p.BprImprimeTexto(TextoOuvidoria, (r - p.larguraTexto(TextoOuvidoria) - 1) / 2, 0);
        p.tamanho(8);
        p.imprimeDireita(titulo, r, y0 + 4);
    } else if (layout == Layout::EnvelopeSemMensagem) {
        p.tamanho(8);
        p.imprimeDireita(titulo, r, y0 + 4);
        p.tamanho(4);
        p.BprImprimeTexto(TextoSac, l + 38, y0 + 1);
        p.imprimeDireita(TextoOuvidoria, r, y0 + 2);
    } else if (layout == Layout::Carne2) {
        p.tamanho(7);
        p.imprimeDireita(titulo, r, y0);
    } else {
        p.tamanho(5);
        p.imprimeDireita(titulo, r, y0, 0);
    }

    // The rule under the heading lies 6 below the top on Carne3 and 8 on the other layouts.
    p.BprImprimeLinha(y0 + (layout == Layout::Carne3 ? 6 : 8), false, true);
    // The value font is set again at the current size, since the heading branches above changed
    // the size.
    p.fonte(FonteValor, p.tamanhoFonte);

    const QString sacadoNome = d.texto(chave::SacadoNome);
    const QString cedenteNome = d.texto(chave::CedenteNome);
    if (!carne) {
        // principal is the width left of the last quarter, 142.5 when w = 190. CIDADE, UF and CEP
        // get principal - 2·w7, w7 and w7 (88.21 + 27.14 + 27.14), adding up to the same
        // principal.
        const double principal = w - w4;
        p.BprImprimeCampo(QStringLiteral("PAGADOR"), comDocumento(p, sacadoNome, d.texto(chave::SacadoDoc), principal),
                          principal);
        p.BprImprimeCampo(QStringLiteral("VENCIMENTO"), d.texto(chave::DtVencto));
        p.BprImprimeCampo(QStringLiteral("BENEFICIÁRIO"), comDocumento(p, cedenteNome, d.texto(chave::CedenteDoc), principal),
                          principal);
        p.BprImprimeCampo(QStringLiteral("AGÊNCIA/CÓDIGO BENEFICIÁRIO"), d.texto(chave::CedenteCod));
        p.BprImprimeCampo(QStringLiteral("ENDEREÇO BENEFICIÁRIO"), d.texto(chave::CedenteLograd), principal);
        p.BprImprimeCampo(QStringLiteral("NOSSO NÚMERO"), d.texto(chave::NossoNumero));
        p.BprImprimeCampo(QStringLiteral("CIDADE"), d.texto(chave::CedenteCidade), principal - w7 - w7);
        p.BprImprimeCampo(QStringLiteral("UF"), d.texto(chave::CedenteUf), w7);
        p.BprImprimeCampo(QStringLiteral("CEP"), d.texto(chave::CedenteCep), w7);
        p.BprImprimeCampo(QStringLiteral("NÚMERO DO DOCUMENTO"), d.texto(chave::SeuNumero));
        if (envelope) {
            p.BprImprimeCampo(QStringLiteral("DATA EMISSÃO"), d.texto(chave::DtEmissao), w7);
            p.BprImprimeCampo(QStringLiteral("ESPÉCIE DOC"), d.texto(chave::EspecieDoc), w7);
            p.BprImprimeCampo(QStringLiteral("ESPÉCIE"), QStringLiteral("REAL"), w7);
            p.BprImprimeCampo(QStringLiteral("QUANTIDADE"), QString(), w7);
            // Its width is what remains up to the last w4 of the line after the four w7 fields
            // before it.
            p.BprImprimeCampo(QStringLiteral("(=) VALOR PAGO"), QString(), r - p.cursorX - w4);
        } else {
            p.BprImprimeCampo(QStringLiteral("DATA EMISSÃO"), d.texto(chave::DtEmissao), w4);
            p.BprImprimeCampo(QStringLiteral("ESPÉCIE DOC"), d.texto(chave::EspecieDoc), w4);
            p.BprImprimeCampo(QStringLiteral("(=) VALOR PAGO"), QString(), w4);
        }
        p.BprImprimeCampo(QStringLiteral("(=) VALOR DO DOCUMENTO"), d.texto(chave::ValorTitulo));
    } else {
        p.BprImprimeCampo(QStringLiteral("VENCIMENTO"), d.texto(chave::DtVencto));
        p.BprImprimeCampo(QStringLiteral("NOSSO NÚMERO"), d.texto(chave::NossoNumero));
        p.BprImprimeCampo(QStringLiteral("NÚMERO DOCUMENTO"), d.texto(chave::SeuNumero));
        p.BprImprimeCampo(QStringLiteral("(=) VALOR DO DOCUMENTO"), d.texto(chave::ValorTitulo));
        p.BprImprimeCampo(QStringLiteral("(=) VALOR PAGO"), QString());
        p.BprImprimeCampo(QStringLiteral("AGÊNCIA/CÓDIGO BENEFICIÁRIO"), d.texto(chave::CedenteCod));
        p.BprImprimeCampo(QStringLiteral("BENEFICIÁRIO"), cedenteNome);
        p.BprImprimeCampo(QStringLiteral("CPF/CNPJ BENEFICIÁRIO"), d.texto(chave::CedenteDoc));
        // The address is the longest value of the compact stub: it alone
        // prints smaller there.
        if (layout == Layout::Carne3)
            p.tamanhoFonte -= 3;
        p.BprImprimeCampo(QStringLiteral("ENDEREÇO BENEFICIÁRIO"), d.texto(chave::CedenteLograd));
        if (layout == Layout::Carne3)
            p.tamanhoFonte += 3;
        p.BprImprimeCampo(QStringLiteral("CEP"), d.texto(chave::CedenteCep));
        // After the address's smaller size is restored, the value font is applied again at the
        // restored size.
        p.fonte(FonteValor, p.tamanhoFonte);
        p.BprImprimeCampo(QStringLiteral("CIDADE/UF"),
                          composto(p, d.texto(chave::CedenteCidade), u'/' + d.texto(chave::CedenteUf), w), 0);
        p.BprImprimeCampo(QStringLiteral("PAGADOR"), sacadoNome);
    }

    // f is the row below the last field; the footer labels are placed from it.
    const double f = p.cursorY;
    p.fonte(FonteRotulo, 4);
    p.BprImprimeTexto(QStringLiteral("SACADOR/AVALISTA"), l + 1, f + 1);
    const QString autenticacao = QStringLiteral("AUTENTICAÇÃO MECÂNICA NO VERSO");
    if (!carne) {
        p.imprimeDireita(autenticacao, r, f + 1);
    } else {
        p.tamanho(6);
        // The carnê headings print no phone lines, so they go here, below the fields, at size 6,
        // followed by the authentication note at size 4.
        p.BprImprimeTexto(TextoSac, l + 1, p.cursorY + 3);
        p.BprImprimeTexto(TextoOuvidoria, l + 1, 0);
        p.tamanho(4);
        p.BprImprimeTexto(autenticacao, l + 1, p.cursorY + 3);
    }

    // The cursor goes just right of the receipt, at its top, so the next section can print beside
    // it. When r + 1 passes the saved right margin there is no room, and the cursor moves to the
    // left margin 5 below the footer. With r = 192 and a right margin of 192, 193 > 192 sends the
    // next section below.
    p.cursorX = r + 1;
    p.cursorY = y0;
    p.margemDireita = r0;
    if (r + 1 > r0) {
        p.cursorX = l;
        p.cursorY = f + 5;
    }
}

void BprImprimeReciboEntrega(Pagina &p, const DicImpressao &d)
{
    const double y0 = p.cursorY;
    const double x0 = p.cursorX;
    p.linha(true, 1);
    p.traco(x0 + 1, y0, x0 + 1, y0 + 45);
    p.margemEsquerda = x0 + 3;
    const double r = p.margemDireita;
    p.cursorX = p.margemEsquerda;
    // Half a millimetre down, the bank number keeps clear of both the
    // title above it and the rule below it.
    p.cursorY = y0 + 0.5;
    p.BprImprimeLogotipo(true);
    p.tamanho(5);
    p.imprimeDireita(QStringLiteral("RECIBO DE ENTREGA"), r, y0);
    p.BprImprimeLinha(y0 + 5, false, true);
    p.BprImprimeCampo(QStringLiteral("BENEFICIÁRIO"), d.texto(chave::CedenteCod));
    p.BprImprimeCampo(QStringLiteral("NOSSO NÚMERO"), d.texto(chave::NossoNumero));
    p.BprImprimeCampo(QStringLiteral("DATA VENCIMENTO"), d.texto(chave::DtVencto));
    p.BprImprimeCampo(QStringLiteral("VALOR DOCUMENTO"), d.texto(chave::ValorTitulo));
    p.BprImprimeCampo(QStringLiteral("PAGADOR"), d.texto(chave::SacadoNome));
    p.fonte(FonteRotulo, 4);
    // DATA DE ENTREGA and ASSINATURA share the row 36 below the top, at the two ends of the stub.
    p.imprimeDireita(QStringLiteral("DATA DE ENTREGA"), r, y0 + 36);
    p.BprImprimeTexto(QStringLiteral("ASSINATURA"), p.margemEsquerda + 1, y0 + 36);
    // The left margin is set to 2, not to its value on entry, and the cursor goes to the stub's
    // bottom, 45 below its top.
    p.margemEsquerda = 2;
    p.cursorY = y0 + 45;
}

void BprImprimeFichaCompensacao(Pagina &p, const DicImpressao &d, const CodigosBoleto &codigos, bool compacto)
{
    // A compact slip starts 3 right of the cursor and ends at 192. After a Carne3 receipt (r = 42)
    // the cursor stands at 43, so the slip starts at 46.
    if (compacto) {
        p.margemDireita = 192;
        p.margemEsquerda = p.cursorX + 3;
    }
    const double l = p.margemEsquerda;
    const double r = p.margemDireita;
    const double y0 = p.cursorY;
    const double w = r - l;
    // m is the main column, three quarters of the width, and the last quarter holds the value
    // column. With l = 2 and r = 192: w = 190, m = 142.5, c5 = 28.5 and c4 = 35.625. t is the
    // height of the heading band, 6 compact and 8 full.
    const double m = w - w / 4;
    const double c5 = m / 5;
    const double c4 = m / 4;
    const double t = compacto ? 6 : 8;

    p.cursorX = l;
    p.cursorY = y0 + 1;
    p.BprImprimeLogotipo(compacto);
    p.italico(true);
    p.tamanho(compacto ? 10 : 12);
    p.imprimeDireita(codigos.linhaFormatada, r, y0 + (compacto ? 2 : 3));

    p.BprImprimeLinha(y0 + t, false, true);
    // The right margin is narrowed to l + m so the left column's fields stay inside the main
    // column.
    p.margemDireita = l + m;
    p.fonte(FonteTitulo, compacto ? 10 : 12, true, true);
    p.imprimeDireita(QStringLiteral("QMX"), l + m, y0 + t + 1);

    p.cursorX = l;
    p.cursorY = y0 + t;
    p.BprImprimeCampo(QStringLiteral("LOCAL DE PAGAMENTO"), d.texto(chave::LocalPagto), m);
    p.fonte(FonteValor, p.tamanhoFonte);
    p.BprImprimeCampo(QStringLiteral("BENEFICIÁRIO"), comDocumento(p, d.texto(chave::CedenteNome), d.texto(chave::CedenteDoc), m),
                      m);
    p.BprImprimeCampo(QStringLiteral("DATA EMISSÃO"), d.texto(chave::DtEmissao), c5);
    p.BprImprimeCampo(QStringLiteral("NÚMERO DO DOCUMENTO"), d.texto(chave::SeuNumero), c5);
    p.BprImprimeCampo(QStringLiteral("ESPÉCIE DOC"), d.texto(chave::EspecieDoc), c5);
    p.BprImprimeCampo(QStringLiteral("ACEITE"), d.texto(chave::IndAceite), c5);
    // The processing date is the day of printing, not a date taken from the dictionary.
    p.BprImprimeCampo(QStringLiteral("DATA PROCESSAMENTO"), Data::hoje().ddMmAaaa());
    p.BprImprimeCampo(QStringLiteral("USO DO BANCO"), QString(), c4);
    p.BprImprimeCampo(QStringLiteral("ESPÉCIE"), QStringLiteral("REAL"), c4);
    p.BprImprimeCampo(QStringLiteral("QUANTIDADE"), QString(), c4);
    p.BprImprimeCampo(QStringLiteral("VALOR"), QString());

    // The instructions box spans the main column, 30 high, starting 24 below the heading band.
    p.BprImprimeRotulo(l, y0 + t + 24, m, 30, QStringLiteral("INSTRUÇÕES (Informações de responsabilidade do beneficiário)"));
    p.fonte(FonteValor, p.tamanhoFonte);
    // A message counts only when its key exists and holds non-blank text; it tightens the spacing
    // of the instructions below.
    const bool temMensagem = d.contem(chave::CedenteMsg) && !d.texto(chave::CedenteMsg).trimmed().isEmpty();
    for (int n = 1; n <= 4; ++n) {
        const QString instrucao = d.texto(chave::instrucao(n));
        if (instrucao.trimmed().isEmpty())
            continue;
        // Blank instructions take no space. The first printed slot moves 2 only when it is
        // instruction 1; with a message every later one moves 1, without one each moves 2. All
        // four plus a message give 2, 1, 1, 1.
        p.cursorY += (n == 1 || !temMensagem) ? 2 : 1;
        p.BprImprimeTexto(instrucao, l + 1, p.cursorY);
    }
    if (temMensagem) {
        // 1 mm between lines here as between the instructions above, so that
        // four instructions and the message keep clear of the box's border.
        p.cursorY += 1;
        p.BprImprimeTexto(QStringLiteral("***** MENSAGEM DO BENEFICIÁRIO *****"), l + 1, p.cursorY);
        p.cursorY += 1;
        QString mensagem = d.texto(chave::CedenteMsg);
        // CRLF becomes LF so the split on '\n' leaves no trailing '\r' on any printed line.
        mensagem.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString &linha : mensagem.split(u'\n'))
            p.BprImprimeTexto(linha, l + 1, p.cursorY);
    }

    // Back to the top of the band for the value column: the margins become l + m to r so the
    // fields from VENCIMENTO down stack beside the left column.
    p.cursorY = y0 + t;
    p.margemDireita = r;
    p.margemEsquerda = l + m;
    p.cursorX = l + m;
    p.BprImprimeCampo(QStringLiteral("VENCIMENTO"), d.texto(chave::DtVencto));
    p.BprImprimeCampo(QStringLiteral("AGÊNCIA/CÓDIGO BENEFICIÁRIO"), d.texto(chave::CedenteCod));
    p.BprImprimeCampo(QStringLiteral("NOSSO NÚMERO"), d.texto(chave::NossoNumero));
    p.BprImprimeCampo(QStringLiteral("(=) VALOR DOCUMENTO"), d.texto(chave::ValorTitulo));
    p.BprImprimeCampo(QStringLiteral("(-) DESCONTO/ABATIMENTO"), QString());
    p.BprImprimeCampo(QStringLiteral("(-) OUTRAS DEDUÇÕES"), QString());
    p.BprImprimeCampo(QStringLiteral("(+) MORA E MULTA"), QString());
    p.BprImprimeCampo(QStringLiteral("(+) OUTROS ACRÉSCIMOS"), QString());
    p.BprImprimeCampo(QStringLiteral("(=) VALOR COBRADO"), QString());

    p.margemEsquerda = l;
    // The payer block starts at a fixed 54 below the heading band, whatever space the instructions
    // used.
    p.cursorY = y0 + t + 54;
    p.fonte(FonteRotulo, 4);
    p.BprImprimeTexto(QStringLiteral("PAGADOR"), l + 1, p.cursorY + 1);
    p.fonte(FonteValor, p.tamanhoFonte);
    // linha1 is the name's row, linha2 the row after it and linha3 the row after the address, so
    // the right-aligned document and city print on the same rows as the name and the address.
    const double linha1 = p.cursorY;
    p.BprImprimeTexto(p.BprAjustaTexto(d.texto(chave::SacadoNome), m - 15), l + 1, linha1);
    const double linha2 = p.cursorY;
    p.imprimeDireita(QStringLiteral("CPF/CNPJ:") + d.texto(chave::SacadoDoc), r, linha1);
    p.BprImprimeTexto(p.BprAjustaTexto(d.texto(chave::SacadoCep) + u' ' + d.texto(chave::SacadoLograd), m - 15), l + 1, linha2);
    const double linha3 = p.cursorY;
    const QString uf = QStringLiteral(" - ") + d.texto(chave::SacadoUf);
    // The city is fitted to the last quarter (w - m) less the width of " - UF", so the state
    // always prints whole.
    const QString cidade = p.BprAjustaTexto(d.texto(chave::SacadoCidade), (w - m) - p.larguraTexto(uf)) + uf;
    p.imprimeDireita(cidade, r, linha2);
    p.fonte(FonteRotulo, 4);
    p.BprImprimeTexto(QStringLiteral("SACADOR/AVALISTA"), l + 1, linha3 + 2);
    // The rule that closes the slip lies 1 below the cursor left by SACADOR/AVALISTA; the barcode
    // and the slip title start 2 below it.
    const double base = p.cursorY + 1;
    p.BprImprimeLinha(base, false, true);

    p.cursorX = l + 1;
    p.cursorY = base + 2;
    p.BprDesenhaCodigoBarras(codigos.codigoBarras);

    p.fonte(FonteTitulo, compacto ? 6 : 8, true);
    p.imprimeDireita(QStringLiteral("FICHA DE COMPENSAÇÃO"), r, base + 2);
    p.fonte(FonteRotulo, 4);
    // The authentication note goes 8 below the cursor left by the title.
    p.imprimeDireita(QStringLiteral("AUTENTICAÇÃO MECÂNICA"), r, p.cursorY + 8);
    p.cursorX = l;
    p.cursorY += 1;
}

void BprImprimeVersoCorreio(Pagina &p, const DicImpressao &d, bool imagens, const std::function<void()> &novaPagina)
{
    // The new page comes first; everything below is drawn on it.
    novaPagina();
    const double r = p.margemDireita;
    p.fonte(FonteValor, p.tamanhoFonte + 2);
    p.cursorX = 2;
    p.cursorY = 2;
    // The first 22 lines of the back message; empty ones keep their place.
    for (int i = 0; i < 22; ++i)
        p.BprImprimeTexto(d.mensagens.verso[size_t(i)], 3, p.cursorY);
    p.BprImprimeLinha(92, true, false);
    p.imagem(imagemLogotipo(), 2, 97, 35, 6);

    // The image is optional, but the frame over the same 190×42 area at (2, 108) is always drawn,
    // so the layout is the same with or without images.
    if (imagens)
        p.imagem(imagemVerso1(), 2, 108, 190, 42);
    p.BprImprimeRotulo(2, 108, 190, 42, QString());
    p.fonte(FonteValor, p.tamanhoFonte);
    p.cursorY += 42;
    p.BprImprimeTexto(d.texto(chave::SacadoNome), 3, p.cursorY);
    p.BprImprimeTexto(d.texto(chave::SacadoLograd), 3, p.cursorY);
    p.BprImprimeTexto(d.texto(chave::SacadoCep), 3, p.cursorY);
    p.BprImprimeTexto(d.texto(chave::SacadoCidade) + QStringLiteral(" - ") + d.texto(chave::SacadoUf), 3, p.cursorY);
    p.BprImprimeTexto(QString(), 3, p.cursorY);
    // The frame runs from the cursor below the address lines down to 5 above 192, the row of the
    // next rule.
    p.BprImprimeRotulo(2, p.cursorY, 190, 192 - p.cursorY - 5, QString());
    p.BprImprimeLinha(192, true, false);

    p.fonte(FonteTitulo, 8, true);
    p.BprImprimeTexto(QStringLiteral("MOTIVOS DA NÃO ENTREGA (P/ uso da Empresa Entregadora)"), 7, 195);
    p.sublinhado(true);
    p.imprimeDireita(QStringLiteral("PARA USO DO CORREIO"), r, 195, 0);
    p.fonte(FonteRotulo, 5);
    const double linha1 = p.cursorY + 3;
    // Nine reasons in three rows of three. Each gets a 4×4 box at x = 2 + 30·j, y = linha1 + 7·i,
    // with its text 5 right and 1 down; Falecido (i = 2, j = 1) sits at x 32, y linha1 + 14.
    const QString itens[3][3] = {
        {QStringLiteral("Mudou-se"), QStringLiteral("Ausente"), QStringLiteral("Não existe Nº")},
        {QStringLiteral("Recusado"), QStringLiteral("Não procurado"), QStringLiteral("Endereço insuficiente")},
        {QStringLiteral("Desconhecido"), QStringLiteral("Falecido"), QStringLiteral("Outros (anotar no verso)")},
    };
    p.linha(false, 1);
    for (int i = 0; i < 3; ++i) {
        const double y = linha1 + 7 * i;
        for (int j = 0; j < 3; ++j) {
            const double x = 2 + 30 * j;
            p.caixa(x, y, 4, 4);
            p.BprImprimeTexto(itens[i][j], x + 5, y + 1);
        }
    }
    // linha3 is the third row of boxes. The Data, Entregador and Nº fields start at x 92, 4 above
    // it, with widths 25, 50 and the rest.
    const double linha3 = linha1 + 14;
    p.cursorX = 92;
    p.cursorY = linha3 - 4;
    p.BprImprimeCampo(QStringLiteral("Data"), QString(), 25);
    p.BprImprimeCampo(QStringLiteral("Entregador"), QString(), 50);
    p.BprImprimeCampo(QStringLiteral("Nº de se."), QString());

    if (imagens)
        p.imagem(imagemVerso2(), 2, linha3 + 9, 190, 42);
    // Same pattern as the payer's frame: optional image, frame always drawn, 9 below the third
    // row, with the beneficiary's address inside.
    p.BprImprimeRotulo(2, linha3 + 9, 190, 42, QString());
    p.fonte(FonteValor, p.tamanhoFonte);
    p.cursorY += 42;
    p.BprImprimeTexto(d.texto(chave::CedenteNome), 3, p.cursorY);
    p.BprImprimeTexto(d.texto(chave::CedenteLograd), 3, p.cursorY);
    p.BprImprimeTexto(d.texto(chave::CedenteCep), 3, p.cursorY);
    p.BprImprimeTexto(d.texto(chave::CedenteCidade) + QStringLiteral(" - ") + d.texto(chave::CedenteUf), 3, p.cursorY);
}

} // namespace fx::impressao
