/*
 * Formats titles for the shared printed list. linhasDoTitulo turns the current row of a record set
 * into six fixed-width lines, and cabecalhoRelatorioTitulos builds heading lines with the same
 * widths so that each label sits over its field. imprimirRelatorioTitulos runs inside
 * executarRelatorio, asks tituloDaLinha for each selected row, and prints the lines through
 * RelatorioPadraoLista's block printing. It also sums the values it meets into the footer's total.
 */
#include "titles/list/relatorio.h"

#include "core/valores/dinheiro.h"
#include "shell/impressora.h"
#include "shell/principal.h"
#include "shell/relatorio.h"
#include "titles/base/formatos.h"

#include <optional>

namespace fx::titles::lista {
namespace {

using R = RelatorioPadraoLista;

// The lines of the title at the current row of `rs`, and its value when it
// has one.
QStringList linhasDoTitulo(const Registros &rs, bool comOcorrencia, std::optional<Dinheiro> &valor)
{
    // Every field is read as text by column name. The single-letter codes are uppercased before
    // they are mapped, so "s" and "S" both print SIM.
    const auto t = [&rs](const char *coluna) { return rs.texto(QString::fromLatin1(coluna)); };
    const auto simNao = [&t](const char *coluna) {
        const QString v = t(coluna).toUpper();
        // Any value other than S or N prints as a blank field.
        return v == QLatin1String("S") ? QStringLiteral("SIM") : v == QLatin1String("N") ? QStringLiteral("NÃO") : QString();
    };
    const QString tipoCobranca = t("Tipo_Cobranca").toUpper();
    const QString resp = t("resp_impressao").toUpper();
    const auto sacado = formatos::inscricaoRelatorio(t("Tipo_Sacado"), t("Cod_Sacado"));
    const auto sacador = formatos::inscricaoRelatorio(t("Tipo_Sacador"), t("Cod_Sacador"));
    // A title counts as registered only when data_registro is non-empty, and only then is its
    // remittance number printed.
    const bool registrado = !t("data_registro").isEmpty();
    // The out value is cleared first, so a title with a NULL value does not carry the previous
    // title's value into the total.
    valor.reset();
    if (!rs.nulo(QStringLiteral("Valor_Titulo")))
        valor = Dinheiro::deReal(rs.real(QStringLiteral("Valor_Titulo")));
    const QString numeroRemessa = registrado ? t("numero_registro") : QString();
    // The sent titles' occurrence takes the blanks the others keep after the
    // remittance number.
    const QString remessaEOcorrencia = comOcorrencia ? R::campo(numeroRemessa, 30) + R::campo(t("descricao_ocorrencia"), 26)
                                                     : R::campo(numeroRemessa, 26) + QString(30, u' ');
    // Tipo_Cobranca C or D and resp_impressao B or C map to names; any other code leaves the field
    // blank.
    return {R::campo(tipoCobranca == QLatin1String("C")   ? QStringLiteral("Cobrança")
                     : tipoCobranca == QLatin1String("D") ? QStringLiteral("Desconto")
                                                          : QString(),
                     30)
                + R::campo(resp == QLatin1String("B")   ? QStringLiteral("Banco")
                           : resp == QLatin1String("C") ? QStringLiteral("Cliente")
                                                        : QString(),
                           30)
                + R::campo(t("Nome_cedente"), 30)
                + R::campo(formatos::nossoNumeroComDigitos(t("Nosso_numero"), t("NC_Nosso_Numero"), u""), 30)
                + R::campo(t("descricao_bloqueto"), 45),
            R::campo(t("Descricao_especie"), 30) + R::campo(t("descricao_documento"), 30) + R::campo(t("Data_Emissao"), 30)
                + R::campo(t("Seu_Numero"), 30) + R::campo(t("Chave_Cliente"), 30),
            R::campo(t("Data_Vencimento"), 30) + R::campo(t("Ind_Aceite"), 30) + R::campo(sacado.first, 30)
                + R::campo(sacado.second, 30) + R::campo(t("Nome_sacado"), 30),
            R::campo(t("endereco_sacado"), 30) + R::campo(formatos::cep(t("cep_sacado")), 30) + R::campo(t("cidade_sacado"), 30)
                + R::campo(t("UF_sacado"), 30) + R::campo(sacador.first, 30),
            R::campo(sacador.second, 30) + R::campo(t("Nome_Sacador"), 30) + R::campo(simNao("Ind_Msg_Frente"), 30)
                + R::campo(simNao("Ind_msg_verso"), 30) + R::campo(simNao("Ind_Msg_Cedente"), 30),
            R::campo(simNao("Ind_instrucao"), 30) + R::campo(simNao("ind_impressao"), 30)
                + R::campo(registrado ? t("data_registro") : QString(), 30) + remessaEOcorrencia
                + R::campo((valor ? valor->formatar(u"#,###.00") : QString()).rightJustified(22), 30)};
}

} // namespace

QStringList cabecalhoRelatorioTitulos(bool comOcorrencia)
{
    const auto c = [](const char *texto, int largura) { return R::campo(QString::fromUtf8(texto), largura); };
    // Remittance plus occurrence takes 30 + 26 = 56 columns, and remittance plus blanks takes 26 +
    // 30 = 56, so the value column starts at the same place in both forms.
    const QString remessaEOcorrencia = comOcorrencia ? c("Nº Remessa", 30) + c("Ocorrência", 26)
                                                     : c("Nº Remessa", 26) + QString(30, u' ');
    // These widths match those in linhasDoTitulo line by line, so a width changed there needs the
    // same change here.
    return {c("Tipo Cobrança", 30) + c("Resp.Impressão", 30) + c("Beneficiário", 30) + c("Nosso Número", 30) + c("Bloqueto", 45),
            c("Carteira", 30) + c("Documento", 30) + c("Data Emissão", 30) + c("Seu Número", 30) + c("Ident.Tít. na Empresa", 30),
            c("Vencimento", 30) + c("Aceite", 30) + c("Tipo Inscrição", 30) + c("Inscr.Pagador", 30) + c("Nome Pagador", 30),
            c("Endereço Pagador", 30) + c("CEP Pagador", 30) + c("Cidade Pagador", 30) + c("UF Pagador", 30)
                + c("Tipo Inscr.Sacador", 30),
            c("Inscr.Sacador", 30) + c("Nome Sacador", 30) + c("MSG Frente", 30) + c("MSG Verso", 30) + c("MSG Beneficiário", 30),
            c("Instruções", 30) + c("Impresso", 30) + c("Data registro", 30) + remessaEOcorrencia
                + R::campo(QStringLiteral("Valor Título").rightJustified(22), 30)};
}

bool imprimirRelatorioTitulos(const RelatorioTitulos &relatorio, const QList<int> &linhas,
                              const std::function<Registros(int)> &tituloDaLinha)
{
    // The result of executarRelatorio is returned as is.
    return executarRelatorio(relatorio.documento, [&](Impressora &imp) {
        ParametrosRelatorio p;
        p.titulo = relatorio.titulo;
        p.fimPagina = relatorio.fimPagina;
        p.cabecalho = cabecalhoRelatorioTitulos(relatorio.comOcorrencia);
        p.linhasReserva = 11;
        // The logo is the main window's first image, set only when that window exists and its
        // image list is not empty.
        if (FrmPrincipal *principal = FrmPrincipal::atual(); principal && !principal->ImageList_logo().isEmpty())
            p.logo = principal->ImageList_logo().first();
        R r(imp, p);
        r.iniciar();
        // The total is shared by the block callback, which adds to it, and the footer callback,
        // which prints it.
        Dinheiro total;
        r.imprimirBlocos(
            linhas,
            [&](int linha) {
                const Registros rs = tituloDaLinha(linha);
                // A title no longer found yields no lines, so it is not printed but is still
                // counted by linhas.size() in the footer.
                if (rs.fim())
                    return QStringList();
                std::optional<Dinheiro> valor;
                QStringList bloco = linhasDoTitulo(rs, relatorio.comOcorrencia, valor);
                // A title with a NULL value adds nothing to the total.
                if (valor)
                    total = total + *valor;
                return bloco;
            },
            [&] {
                // The count is the number of selected rows, not the number of blocks printed. The
                // total is formatted with #,##0.00, while each row's value uses #,###.00.
                return QString(60, u' ') + QStringLiteral("QUANTIDADE DE TÍTULOS: ") + QString::number(linhas.size())
                       + QStringLiteral("       ") + QStringLiteral("VALOR TOTAL: ") + total.formatar(u"#,##0.00");
            });
    });
}

} // namespace fx::titles::lista
