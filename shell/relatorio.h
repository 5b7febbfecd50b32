#pragma once

// The frame of the printed lists: the page header (logo, rules of em
// dashes, page number, the banner and the report's title centred, the
// reference and processing dates and the time, the report's own heading
// lines), the page end and the end of the report, in a fixed-pitch font
// counted in print columns.
//
// A list screen prints its report inside executarRelatorio(), which gives
// the hourglass, the success message and the error handling every report
// shares, and one print job that an error drops whole:
//
//   fx::executarRelatorio(QStringLiteral("Relação de Beneficiários"), [&](fx::Impressora &imp) {
//       fx::RelatorioPadraoLista r(imp, parametros);
//       r.iniciar();                        // printer set-up and the first header
//       for (int linha : linhasParaImprimir(gbImprimeTodosCedentes)) {
//           if (r.passaDoFimDaPagina())     // or r.contadorLinhas() > 57
//               r.fecharPagina();
//           r.imprimirLinha(fx::RelatorioPadraoLista::campos({{nome, 35}, {codigo, 15}, ...}));
//       }
//       r.concluir();                       // foot of the page, "FIM", end of the job
//   });
//
// A list whose every row prints as a block of lines, closed by a line of
// counts and totals, gives its blocks to imprimirBlocos() instead of the
// loop.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace fx {

class Impressora;

// The messages every printed list ends with.
inline const QString TextoRelatorioImpresso = QStringLiteral("Relatório impresso com sucesso.");
inline const QString TextoSemImpressora = QStringLiteral("Não foi encontrada impressora para efetuar a impressão.");

struct ParametrosRelatorio {
    QString titulo;    // e.g. "QMXRM31 - RELACIONA CADASTRO DE BENEFICIÁRIOS"
    QString fimPagina; // the id that closes a full page, e.g. "QMXRM31 - FIM"
    int largura = 170; // W, in print columns
    bool paisagem = true;
    QString fonte = QStringLiteral("Courier New");
    double tamanhoFonte = 7.5;
    QPointF posicaoLogo{100, 1}; // twips
    QImage logo;                 // none: no picture
    QStringList cabecalho;       // the report's heading lines, between two rules
    int linhasReserva = 7;       // k: a page is closed before a row when Y + k text heights pass its foot (7, 11 or 3)
};

class RelatorioPadraoLista {
public:
    static const QString Banner;      // "QMX - FATURIX QUORVELA"
    static const QString GuardaFinal; // "G=T1 60 DIAS"
    static const QString TextoFim;    // "FIM"

    RelatorioPadraoLista(Impressora &impressora, ParametrosRelatorio parametros);

    const ParametrosRelatorio &parametros() const { return m_p; }
    Impressora &impressora() { return m_imp; }

    // Printer set-up (twips, orientation, font and size) and the first page
    // header.
    void iniciar();
    // Scale, orientation and font only.
    void prepararImpressora();
    // One page header, in bold; the line counter becomes 7.
    void BprImprimeCabecalho();

    // The page-height rule: the print position plus k text heights of "W"
    // passes the foot of the page (k = linhasReserva unless given).
    bool passaDoFimDaPagina(int linhas = -1);
    // Closes the page (its end lines with the page-end id), starts a new one
    // and prints its header.
    void fecharPagina();
    // Prints one line of the report; the line counter grows by one.
    void imprimirLinha(const QString &linha);
    // Lines printed since the last header, plus the header's 7; 0 before the
    // first header.
    int contadorLinhas() const { return m_contador; }

    // Empty lines while the print position plus `linhas` heights of "W"
    // stays on the page, so that the end lines stand at its foot. Every
    // report keeps 7, whatever its page-break rule.
    void preencherAteORodape(int linhas = 7);
    // In bold: a rule, then the id, the blanks of the report's width and
    // "G=T1 60 DIAS".
    void imprimirRodape(const QString &id);
    // The end of the report: the foot of the page, the "FIM" lines, and the
    // end of the job.
    void concluir();

    // The body and end of a list printed in blocks, after iniciar(): before
    // each row a page is closed when linhasReserva more lines would pass its
    // foot; then the row's block, its lines and an empty one (a row without
    // lines prints nothing); after the last row, a rule and the closing line
    // in bold, on a new page when 3 more lines would pass the foot; then the
    // end of the report (concluir). `fecho` is asked for the closing line
    // once every block is printed.
    void imprimirBlocos(const QList<int> &linhas, const std::function<QStringList(int linha)> &bloco,
                        const std::function<QString()> &fecho);

    // A rule of W - 1 em dashes.
    QString regua() const;
    // The blanks between the end id and "G=T1 60 DIAS": half the width less
    // 16, rounded half to even (69 for 170, 42 for 115).
    int brancosRodape() const;
    // The column where a text of that length is centred on the line: W/2 -
    // length/2 rounded half to even, at least 1.
    int colunaCentralizada(int comprimento) const;
    // The column of the page, dates and time block: W - 23.
    int colunaDireita() const { return m_p.largura - 23; }

    // A field: the text left-aligned, padded with blanks or cut to the width.
    static QString campo(const QString &texto, int largura);
    // Fields joined by one blank.
    static QString campos(const QList<std::pair<QString, int>> &lista);
    // x rounded to the nearest whole number, a half to the even neighbour.
    static long long arredondarPar(double x);

private:
    Impressora &m_imp;
    ParametrosRelatorio m_p;
    int m_contador = 0;
};

// Runs a report: the hourglass while it prints; at the end "Relatório
// impresso com sucesso." (exclamation icon, the application's title). Any
// error stops it: the job is dropped (nothing printed), the pointer comes
// back, and the box (critical icon) shows "Não foi encontrada impressora
// para efetuar a impressão." for the printer's error 482, otherwise the
// error's own text. True when the report was printed.
bool executarRelatorio(const QString &nomeDocumento, const std::function<void(Impressora &)> &corpo);

} // namespace fx
