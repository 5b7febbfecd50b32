// Reading a remittance file back for printing.

#include "printing/remessa.h"

#include "bankfiles/layout_remessa.h"
#include "bankfiles/linhas.h"
#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/cp1252.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "platform/plataforma.h"

#include <QByteArrayView>

namespace fx::impressao {
namespace {

namespace H = bankfiles::remessa::header;
namespace D = bankfiles::remessa::detalhe;
using bankfiles::campo;
using bankfiles::CodigoCedente;
using bankfiles::copiarLinha;
using bankfiles::TamanhoRegistro;

using plataforma::Icone;

// A box of the reading with the single OK button.
plataforma::Caixa caixaLeitura(const QString &texto, Icone icone, const QString &titulo = plataforma::TituloAplicacao)
{
    plataforma::Caixa c;
    c.texto = texto;
    c.icone = icone;
    c.titulo = titulo;
    return c;
}

// The next line of the file as text: its first 400 characters (all of it
// when shorter) in `linha`, its whole length in bytes in `tamanho`.
bool linhaDoArquivo(bankfiles::LinhasArquivo400 &arquivo, QString &linha, qsizetype &tamanho)
{
    // lerLinha hands back at most TamanhoRegistro bytes but reports the line's full byte length in
    // tamanho, which callers test against their own limits; false means no further line was read
    // and leaves linha untouched.
    QByteArrayView bytes;
    if (!arquivo.lerLinha(bytes, TamanhoRegistro, tamanho))
        return false;
    // Decoded with the CP1252 single-byte code page before the fixed-position fields are cut from
    // it by campo.
    linha = Cp1252::decodificar(bytes);
    return true;
}

// A six-digit date ddmmyy of the file as dd/mm/20yy; nothing when it is not
// a real date.
std::optional<QString> dataDoArquivo(const QString &ddmmaa)
{
    // The digit and length test comes first, so the date reader only ever sees exactly six digits;
    // "12a456" or "12345" return nothing at once.
    if (!soDigitos(ddmmaa) || ddmmaa.size() != 6)
        return std::nullopt;
    const auto d = Data::lerDigitosDdMmAa(ddmmaa);
    // Six digits that read as an impossible date, such as 310224 (day 31 of month 02), are refused
    // here as well.
    if (!d || !d->valida())
        return std::nullopt;
    return d->ddMmAaaa();
}

plataforma::Caixa caixaCodigoInvalido(const QString &codigo)
{
    return caixaLeitura(QStringLiteral("O arquivo possui o seguinte Código do Beneficiário inválido: ") + codigo
                            + QStringLiteral("\nImpressão não permitida."),
                        Icone::Critico, QStringLiteral("Aviso"));
}

// The filters, checked before the file is touched. True when they pass.
bool filtrosValidos(const FiltrosRemessa &f, LeituraRemessa &r)
{
    // Each refusal adds one information box, marks the reading as refused and names the filter
    // field to focus; returning false lets every check below end in a single return.
    const auto recusar = [&r](const QString &texto, FocoFiltro foco) {
        r.mensagens << caixaLeitura(texto, Icone::Informacao);
        r.fim = FimLeitura::FiltroRecusado;
        r.foco = foco;
        return false;
    };
    // A blank date is no filter; a typed date must pass the bank library's check before the two
    // dates are compared.
    if (!f.dataInicial.isEmpty() && !Bancos::dataValida(f.dataInicial))
        return recusar(QStringLiteral("Data inicial inválida"), FocoFiltro::DataInicial);
    if (!f.dataFinal.isEmpty() && !Bancos::dataValida(f.dataFinal))
        return recusar(QStringLiteral("Data final inválida"), FocoFiltro::DataFinal);
    if (!f.dataInicial.isEmpty() && !f.dataFinal.isEmpty()) {
        const auto ini = Data::lerDigitosDdMmAaaa(f.dataInicial);
        const auto fim = Data::lerDigitosDdMmAaaa(f.dataFinal);
        // The order is compared only when both dates read; equal dates pass.
        if (ini && fim && *fim < *ini)
            return recusar(QStringLiteral("A data final deve ser maior ou igual a data inicial"), FocoFiltro::DataFinal);
    }
    // Checked only when both bounds are typed, comparing the numbers numeroNoInicio takes from
    // each; a typed bound paired with a blank one is accepted.
    if (!f.nossoNumeroInicial.trimmed().isEmpty() && !f.nossoNumeroFinal.trimmed().isEmpty()
        && bankfiles::numeroNoInicio(f.nossoNumeroFinal) < bankfiles::numeroNoInicio(f.nossoNumeroInicial))
        return recusar(QStringLiteral("O nosso número final deve ser maior ou igual ao nosso número final"), FocoFiltro::Nenhum);
    return true;
}

// The beneficiary code of a record checked; a failure of the library is
// shown with its code.
CodigoCedente codigoCedenteConferido(QString &registro, const bankfiles::Campo400 &campo, QString &falha)
{
    // codigo receives the library's return code; falha is written only for FalhaBiblioteca and is
    // left as the caller passed it otherwise.
    qint16 codigo = 0;
    const CodigoCedente r = bankfiles::verificarCodigoCedente(registro, campo, &codigo);
    if (r == CodigoCedente::FalhaBiblioteca)
        falha = QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ") + QString::number(codigo);
    return r;
}

// A date filter's typed digits as the number yyyymmdd (0 when blank or not
// a date; a date the library accepted always reads).
qint64 dataFiltro(const QString &digitos)
{
    // For example, 05032024 gives 20240305, so the date filters in the read loop become plain
    // integer comparisons.
    const auto d = Data::lerDigitosDdMmAaaa(digitos);
    return d ? d->aaaaMmDd().toLongLong() : 0;
}

} // namespace

QString mensagemArquivoGrande()
{
    // The limit is the same constant that stops the read loop, printed with its digits grouped.
    return QStringLiteral("Arquivo grande demais: um arquivo remessa tem no máximo %1 linhas depois do HEADER. "
                          "Impressão não permitida.")
        .arg(arquivos::numeroAgrupado(LimiteRegistros));
}

LeituraRemessa BprMontaEstruturas(Conexao &conexao, const QString &caminho, const FiltrosRemessa &f)
{
    LeituraRemessa r;
    // Filters are checked before the file is opened, so a refused filter leaves registros and
    // every other result field untouched.
    if (!filtrosValidos(f, r))
        return r;

    // registros always ends with one blank slot of record width: each line read is copied into the
    // last slot and a new slot is appended after it, so after k detail lines the list holds k + 1
    // entries.
    r.registros = QStringList{QString(TamanhoRegistro, u' ')};
    bankfiles::LinhasArquivo400 arquivo(caminho, LimiteBytes);

    QString linha;
    qsizetype tamanho = 0;
    // The first line is the header. When no line can be read at all, the header checks below are
    // skipped and the loop starts directly.
    if (linhaDoArquivo(arquivo, linha, tamanho)) {
        // A header line longer than LimiteCabecalho bytes, or one whose identification field is
        // not 01REMESSA, ends the reading as an invalid file before anything is stored.
        if (tamanho > LimiteCabecalho || campo(linha, H::Identificacao) != QLatin1String("01REMESSA")) {
            r.mensagens << caixaLeitura(MensagemArquivoInvalido, Icone::Critico);
            r.fim = FimLeitura::ArquivoInvalido;
            return r;
        }
        r.cabecalho = copiarLinha(linha);
        QString falhaBiblioteca;
        // A valid code allows printing and reading goes on. An invalid code adds its box and falls
        // into the library-failure case, which adds the library's message only when one was
        // produced. Both stop the reading with nothing to print.
        switch (codigoCedenteConferido(r.cabecalho, H::CodigoCedente, falhaBiblioteca)) {
        case CodigoCedente::Valido:
            r.imprimir = true;
            break;
        case CodigoCedente::Invalido:
            r.mensagens << caixaCodigoInvalido(campo(r.cabecalho, H::CodigoCedente));
            [[fallthrough]];
        case CodigoCedente::FalhaBiblioteca:
            if (!falhaBiblioteca.isEmpty())
                r.mensagens << caixaLeitura(falhaBiblioteca, Icone::Nenhum);
            r.imprimir = false;
            r.fim = FimLeitura::CedenteInvalido;
            return r;
        }
        // The header's bank, beneficiary and date are stored in r before the TBCEDENTE lookup, so
        // they are returned even when that lookup refuses the file.
        const QString cedente = campo(r.cabecalho, H::CodigoCedente).trimmed();
        const QString data = campo(r.cabecalho, H::DataGeracao);
        r.cabecalhoLido = true;
        r.banco = campo(r.cabecalho, H::Banco).trimmed();
        r.cedente = cedente;
        r.dataArquivo = bankfiles::dataMostrada(data);
        if (!conexao.existe(QStringLiteral("SELECT 1 FROM TBCEDENTE WHERE Cod_cedente = ?"), {cedente})) {
            r.mensagens << caixaLeitura(QStringLiteral("O Beneficiário de Número '") + cedente
                                            + QStringLiteral("' não está cadastrado no sistema. Efetue o cadastro dele"
                                                             " para poder imprimir os Títulos do arquivo informado."),
                                        Icone::Critico, QStringLiteral("AVISO"));
            r.fim = FimLeitura::CedenteNaoCadastrado;
            return r;
        }
    }

    // Filter values are prepared once, outside the loop. A blank date becomes 0 here, but the
    // tests below look at the typed strings for blankness, not at these numbers.
    const qint64 inicio = dataFiltro(f.dataInicial);
    const qint64 fim = dataFiltro(f.dataFinal);
    const bool comNossoInicial = !f.nossoNumeroInicial.trimmed().isEmpty();
    const bool comNossoFinal = !f.nossoNumeroFinal.trimmed().isEmpty();
    const qint64 nossoInicial = bankfiles::numeroNoInicio(f.nossoNumeroInicial);
    const qint64 nossoFinal = bankfiles::numeroNoInicio(f.nossoNumeroFinal);
    const QString pagadorFiltro = f.nomePagador.trimmed();

    // A file refused while its lines are read: nothing listed, nothing to print.
    const auto recusar = [&r](FimLeitura fim, const QString &texto) {
        r.mensagens << caixaLeitura(texto, Icone::Critico);
        r.fim = fim;
        r.imprimir = false;
        r.titulos.clear();
        r.textoTotal = QString();
        return r;
    };
    // A title record that the remittance writer could not have written.
    const auto malformado = [&recusar] { return recusar(FimLeitura::ArquivoInvalido, MensagemArquivoInvalido); };

    while (linhaDoArquivo(arquivo, linha, tamanho)) {
        // Far more lines than any remittance holds: no remittance file, and
        // keeping them all would exhaust the memory.
        if (r.registros.size() > LimiteRegistros)
            return recusar(FimLeitura::ArquivoGrande, mensagemArquivoGrande());
        QString &registro = r.registros.last();
        registro = copiarLinha(linha);
        // Only type 1 records with occurrence 01 become titles; every other line is still kept in
        // registros but is neither checked nor listed.
        if (campo(registro, D::TipoRegistro) == QLatin1String("1") && campo(registro, D::Ocorrencia) == QLatin1String("01")) {
            QString falhaBiblioteca;
            // Same handling as for the header, except that the end is TituloCedenteInvalido and
            // titles listed so far are not cleared.
            switch (codigoCedenteConferido(registro, D::CodigoCedente, falhaBiblioteca)) {
            case CodigoCedente::Valido:
                r.imprimir = true;
                break;
            case CodigoCedente::Invalido:
                r.mensagens << caixaCodigoInvalido(campo(registro, D::CodigoCedente));
                [[fallthrough]];
            case CodigoCedente::FalhaBiblioteca:
                if (!falhaBiblioteca.isEmpty())
                    r.mensagens << caixaLeitura(falhaBiblioteca, Icone::Nenhum);
                r.imprimir = false;
                r.fim = FimLeitura::TituloCedenteInvalido;
                return r;
            }
            // Any species other than 08 refuses the whole file and clears the listing, but unlike
            // recusar it leaves imprimir true.
            if (campo(registro, D::EspecieDocumento) != QLatin1String("08")) {
                r.mensagens << caixaLeitura(MensagemTipoDocumento, Icone::Critico);
                r.fim = FimLeitura::TipoDocumento;
                r.imprimir = true;
                r.titulos.clear();
                r.textoTotal = QString();
                return r;
            }

            const QString nosso = campo(registro, D::NossoNumero).trimmed();
            const QString valorDigitos = campo(registro, D::Valor);
            // The value field is read with Dinheiro::lerDigitos and 2 as its second argument; an
            // empty result marks the record as malformed below.
            const auto valor = Dinheiro::lerDigitos(valorDigitos, 2);
            const QString vencimentoCampo = campo(registro, D::Vencimento);
            QString vencimento;
            qint64 vencimentoNumero = 0;
            // AVISTA and APREST, in any letter case, are kept in upper case and leave
            // vencimentoNumero at 0. An initial date filter therefore drops them (0 is below any
            // yyyymmdd number), while a final date filter alone keeps them. Any other value must
            // be a real ddmmyy date.
            if (vencimentoCampo.toUpper() == QLatin1String("AVISTA") || vencimentoCampo.toUpper() == QLatin1String("APREST")) {
                vencimento = vencimentoCampo.toUpper();
            } else if (const auto d = dataDoArquivo(vencimentoCampo)) {
                vencimento = *d;
                // The shown date is turned into yyyymmdd, for example 15/03/2024 into 20240315, to
                // compare with the filter numbers.
                vencimentoNumero = paraAaaaMmDd(vencimento).toLongLong();
            }
            // A ten-digit nosso número, a thirteen-digit value that reads and a due date that
            // resolved are all required; any failure refuses the whole file and clears the titles
            // listed so far.
            if (nosso.size() != 10 || !soDigitos(nosso) || valorDigitos.size() != 13 || !soDigitos(valorDigitos) || !valor
                || vencimento.isEmpty())
                return malformado();

            const QString pagador = campo(registro, D::Nome).trimmed();
            // The last two digits of the ten are dropped before the range test: 0001234567 gives
            // 12345, and the filter bounds are compared against that.
            const qint64 nossoSemDigitos = nosso.toLongLong() / 100;
            // All typed filters must hold together. The payer's name must match exactly after
            // trimming both sides, with letter case counted.
            const bool passa = (f.dataInicial.isEmpty() || vencimentoNumero >= inicio)
                               && (f.dataFinal.isEmpty() || vencimentoNumero <= fim)
                               && (!comNossoInicial || nossoSemDigitos >= nossoInicial)
                               && (!comNossoFinal || nossoSemDigitos <= nossoFinal)
                               && (pagadorFiltro.isEmpty() || pagador == pagadorFiltro);
            if (passa) {
                r.titulos.append({nosso, pagador, vencimento, *valor});
                r.total += *valor;
            }
        }
        // A fresh blank slot for the next line keeps the list ending in one unused entry.
        r.registros.append(QString(TamanhoRegistro, u' '));
    }

    // Reached when no further line is read; printing is allowed even when no title passed the
    // filters.
    r.fim = FimLeitura::Concluida;
    r.imprimir = true;
    // The count and the total cover only the titles that passed the filters, formatted with the
    // pattern #,##0.00.
    r.textoTotal = QStringLiteral("Foram listado(s) ") + QString::number(r.titulos.size())
                   + QStringLiteral(" Título(s) para impressão no total de ") + r.total.formatar(u"#,##0.00");
    return r;
}

} // namespace fx::impressao
