/*
 * Prints the standard list frame through one Impressora. iniciar() sets the twips scale,
 * orientation and font, then prints the first header. Callers then alternate the page-break test
 * and fecharPagina() with imprimirLinha(). concluir() pads down to the foot, prints the FIM foot
 * and ends the job. The column helpers derive every position from m_p.largura. m_contador is reset
 * by iniciar(), set to 7 by each header and raised by each imprimirLinha(). executarRelatorio()
 * runs a body against an Impressora scoped to one block, and turns any Erro or std::exception into
 * a message box and a false result.
 */
#include "shell/relatorio.h"

#include "core/erro.h"
#include "core/valores/datas.h"
#include "platform/plataforma.h"
#include "shell/impressora.h"

#include <cmath>
#include <exception>
#include <optional>

namespace fx {

const QString RelatorioPadraoLista::Banner = QStringLiteral("QMX - FATURIX QUORVELA");
const QString RelatorioPadraoLista::GuardaFinal = QStringLiteral("G=T1 60 DIAS");
const QString RelatorioPadraoLista::TextoFim = QStringLiteral("FIM");

RelatorioPadraoLista::RelatorioPadraoLista(Impressora &impressora, ParametrosRelatorio parametros)
    : m_imp(impressora)
    , m_p(std::move(parametros))
{ }

long long RelatorioPadraoLista::arredondarPar(double x)
{
    const double abaixo = std::floor(x);
    const double resto = x - abaixo;
    if (resto < 0.5)
        return (long long)abaixo;
    if (resto > 0.5)
        return (long long)abaixo + 1;
    const long long n = (long long)abaixo;
    return (n % 2 == 0) ? n : n + 1;
}

// For example, ("ABC", 5) gives "ABC  " and ("ABCDEFG", 5) gives "ABCDE". A width of zero or less
// gives an empty string, which campos() still separates with a blank.
QString RelatorioPadraoLista::campo(const QString &texto, int largura)
{
    if (largura <= 0)
        return QString();
    return texto.left(largura).leftJustified(largura, u' ');
}

QString RelatorioPadraoLista::campos(const QList<std::pair<QString, int>> &lista)
{
    QStringList partes;
    partes.reserve(lista.size());
    for (const auto &[texto, largura] : lista)
        partes << campo(texto, largura);
    return partes.join(u' ');
}

// A width of 170 gives 169 dashes; a width of 0 or 1 gives an empty rule instead of a negative
// length.
QString RelatorioPadraoLista::regua() const { return QString(std::max(0, m_p.largura - 1), QChar(0x2014)); }

// Any width of 32 or less gives 0 blanks, because of the max.
int RelatorioPadraoLista::brancosRodape() const { return int(std::max(0LL, arredondarPar(m_p.largura / 2.0 - 16))); }

int RelatorioPadraoLista::colunaCentralizada(int comprimento) const
{
    // For a width of 170 and the 22-character banner: 85 - 11 = 74. The floor of 1 keeps a text
    // longer than the width from getting a column below 1.
    return int(std::max(1LL, arredondarPar(m_p.largura / 2.0 - comprimento / 2.0)));
}

void RelatorioPadraoLista::prepararImpressora()
{
    // Twips come first, so that the logo position and the CurrentY/ScaleHeight comparisons in this
    // class all use one unit.
    m_imp.definirEscala(EscalaImpressao::Twips);
    m_imp.definirPaisagem(m_p.paisagem);
    m_imp.definirTamanhoFonte(m_p.tamanhoFonte);
    m_imp.definirFonte(m_p.fonte);
}

void RelatorioPadraoLista::iniciar()
{
    // The header sets the counter to 7 straight after, so this reset only matters if the header
    // throws.
    m_contador = 0;
    prepararImpressora();
    BprImprimeCabecalho();
}

void RelatorioPadraoLista::BprImprimeCabecalho()
{
    // The date is read once, so DATA REF. and DATA PROC. always show the same day.
    const QString hoje = Data::hoje().ddMmAaaa();
    const QString hora = DataHora::agora().formatar(u"hh:nn:ss");
    const int direita = colunaDireita();

    m_imp.definirNegrito(true);
    m_imp.Print(QStringLiteral(" "));
    m_imp.Print(QStringLiteral(" "));
    // The logo does not move the print position.
    m_imp.PaintPicture(m_p.logo, m_p.posicaoLogo.x(), m_p.posicaoLogo.y());
    m_imp.Print(regua());
    m_imp.Tab(direita);
    // The page number is zero-padded to three digits, so page 7 prints "007". rightJustified does
    // not cut by default, so page 1000 prints all four digits.
    m_imp.Print(QStringLiteral("PÁGINA     -        ") + QString::number(m_imp.Page()).rightJustified(3, u'0'));
    m_imp.Tab(colunaCentralizada(int(Banner.size())));
    // The centred banner is printed with PrintContinua before the tab to the right-hand column, so
    // the reference date follows it in the same header pass.
    m_imp.PrintContinua(Banner);
    m_imp.Tab(direita);
    m_imp.Print(QStringLiteral("DATA REF.  - ") + hoje);
    m_imp.Tab(colunaCentralizada(int(m_p.titulo.size())));
    m_imp.PrintContinua(m_p.titulo);
    m_imp.Tab(direita);
    m_imp.Print(QStringLiteral("DATA PROC. - ") + hoje);
    m_imp.Tab(direita);
    m_imp.Print(QStringLiteral("HORA PROC. -   ") + hora);
    m_imp.Print(regua());
    for (const QString &linha : m_p.cabecalho)
        m_imp.Print(linha);
    m_imp.Print(regua());
    m_imp.definirNegrito(false);
    // The counter is 7 whatever the number of cabecalho lines.
    m_contador = 7;
}

bool RelatorioPadraoLista::passaDoFimDaPagina(int linhas)
{
    // A negative argument selects linhasReserva; 0 tests only the current position.
    const int k = linhas < 0 ? m_p.linhasReserva : linhas;
    // For example, with a "W" height of 180 and k = 7, the reserve is 1260. At CurrentY 10000 on a
    // ScaleHeight of 11000, 11260 > 11000, so the page is full.
    return m_imp.CurrentY() + k * m_imp.TextHeight(QStringLiteral("W")) > m_imp.ScaleHeight();
}

void RelatorioPadraoLista::imprimirRodape(const QString &id)
{
    m_imp.definirNegrito(true);
    m_imp.Print(regua());
    m_imp.Print(id + QString(brancosRodape(), u' ') + GuardaFinal);
    m_imp.definirNegrito(false);
}

void RelatorioPadraoLista::fecharPagina()
{
    // Full pages end with m_p.fimPagina; only the last page gets TextoFim, through concluir().
    imprimirRodape(m_p.fimPagina);
    // NewPage comes before the header, so the header starts the new page and the counter restarts
    // at 7.
    m_imp.NewPage();
    BprImprimeCabecalho();
}

void RelatorioPadraoLista::imprimirLinha(const QString &linha)
{
    m_imp.Print(linha);
    ++m_contador;
}

void RelatorioPadraoLista::preencherAteORodape(int linhas)
{
    const double altura = m_imp.TextHeight(QStringLiteral("W"));
    const double pagina = m_imp.ScaleHeight();
    // Bounded by the page: each empty line moves down by one line height.
    while (m_imp.CurrentY() + linhas * altura <= pagina)
        m_imp.Print();
}

void RelatorioPadraoLista::concluir()
{
    // The default of 7 stops padding while the two foot lines still fit.
    preencherAteORodape();
    imprimirRodape(TextoFim);
    m_imp.EndDoc();
}

void RelatorioPadraoLista::imprimirBlocos(const QList<int> &linhas, const std::function<QStringList(int)> &bloco,
                                          const std::function<QString()> &fecho)
{
    for (int linha : linhas) {
        // The test runs once per row, before its block, so a block longer than the reserve is not
        // split.
        if (passaDoFimDaPagina())
            fecharPagina();
        const QStringList texto = bloco(linha);
        // An empty block adds no separating blank line, though the page may already have been
        // closed above.
        if (texto.isEmpty())
            continue;
        for (const QString &l : texto)
            imprimirLinha(l);
        imprimirLinha(QString());
    }
    // Three lines keep the rule and the closing line together on one page.
    if (passaDoFimDaPagina(3))
        fecharPagina();
    imprimirLinha(regua());
    m_imp.definirNegrito(true);
    imprimirLinha(fecho());
    m_imp.definirNegrito(false);
    concluir();
}

bool executarRelatorio(const QString &nomeDocumento, const std::function<void(Impressora &)> &corpo)
{
    // The cursor is optional so it can be dropped before the error box, leaving the normal pointer
    // while the user reads.
    std::optional<plataforma::CursorEspera> ampulheta;
    ampulheta.emplace();
    // The error is kept and handled after the block, once the Impressora has been destroyed.
    std::optional<Erro> falha;
    {
        Impressora impressora(nomeDocumento);
        try {
            corpo(impressora);
            // A body that forgot the end still sends what it printed.
            impressora.EndDoc();
        } catch (const Erro &e) {
            falha = e;
        } catch (const std::exception &e) {
            // Other exceptions become error number 0, with what() decoded from the local 8-bit
            // encoding.
            falha = Erro(0, QString::fromLocal8Bit(e.what()));
        }
        // Leaving this block drops a job an error left open: nothing of a
        // failed report reaches the printer.
    }
    if (falha) {
        ampulheta.reset();
        // Only the printer error is swapped for the fixed text; standard error still gets the
        // original description.
        const QString texto = falha->numero() == Impressora::ErroImpressora ? TextoSemImpressora : falha->descricao();
        plataforma::erroPadrao(nomeDocumento + QStringLiteral(": ") + falha->descricao());
        plataforma::Caixa caixa;
        caixa.texto = texto;
        caixa.icone = plataforma::Icone::Critico;
        // The engine's text is added to the box only when it is not empty.
        if (!falha->textoDoMotor().vazio())
            caixa.textosDoMotor << falha->textoDoMotor();
        plataforma::mensagem(caixa);
        return false;
    }
    plataforma::mensagem(TextoRelatorioImpresso, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    ampulheta.reset();
    return true;
}

} // namespace fx
