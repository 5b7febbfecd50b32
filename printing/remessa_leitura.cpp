// Reading a remittance file back for printing.

#include "printing/remessa.h"

#include "bankfiles/layout_remessa.h"
#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/cp1252.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "platform/plataforma.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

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

// The file line by line, never holding more of a line than the caller needs:
// a file without line ends (binary content) is read through in pieces. A
// line ends at LF; a CR right before its LF (or before the end of the file)
// belongs to the line end, any other CR to the line. The file is opened by
// the opener of outside files, with its bound.
class LeitorLinhas {
public:
    explicit LeitorLinhas(const QString &caminho)
        : m_arquivo(caminho, LimiteBytes)
    { }

    bool vazio() const { return m_arquivo.tamanho() == 0; }

    // The next line without its end, at most `limite` + 1 characters of it
    // kept; `tamanho` receives its whole length. False at the end of the file.
    bool lerLinha(QString &linha, qsizetype limite, qsizetype &tamanho)
    {
        if (m_pos >= m_fim && !encher())
            return false;
        QByteArray guardado;
        tamanho = 0;
        bool crPendente = false; // a CR at the end of the last piece: part of the line end or not
        for (;;) {
            if (m_pos >= m_fim && !encher())
                break;
            const char *d = m_buffer.constData() + m_pos;
            const qsizetype resta = m_fim - m_pos;
            const void *lf = std::memchr(d, '\n', size_t(resta));
            QByteArrayView v(d, lf ? static_cast<const char *>(lf) - d : resta);
            m_pos += v.size() + (lf ? 1 : 0);
            if (crPendente && (!v.isEmpty() || !lf)) {
                acrescentar(guardado, QByteArrayView("\r", 1), limite, tamanho);
                crPendente = false;
            }
            if (v.endsWith('\r')) {
                v.chop(1);
                crPendente = !lf;
            }
            acrescentar(guardado, v, limite, tamanho);
            if (lf)
                break;
        }
        linha = Cp1252::decodificar(guardado);
        return true;
    }

private:
    static void acrescentar(QByteArray &guardado, QByteArrayView v, qsizetype limite, qsizetype &tamanho)
    {
        tamanho += v.size();
        const qsizetype cabe = std::max<qsizetype>(0, limite + 1 - guardado.size());
        guardado.append(v.first(std::min(cabe, v.size())));
    }

    bool encher()
    {
        if (m_buffer.isEmpty())
            m_buffer.resize(1 << 16);
        m_fim = qsizetype(m_arquivo.ler(m_buffer.data(), m_buffer.size()));
        m_pos = 0;
        return m_fim > 0;
    }

    arquivos::ArquivoExterno m_arquivo;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_fim = 0;
};

// A six-digit date ddmmyy of the file as dd/mm/20yy; nothing when it is not
// a real date.
std::optional<QString> dataDoArquivo(const QString &ddmmaa)
{
    if (!soDigitos(ddmmaa) || ddmmaa.size() != 6)
        return std::nullopt;
    const auto d = Data::lerDigitosDdMmAa(ddmmaa);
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
    const auto recusar = [&r](const QString &texto, FocoFiltro foco) {
        r.mensagens << caixaLeitura(texto, Icone::Informacao);
        r.fim = FimLeitura::FiltroRecusado;
        r.foco = foco;
        return false;
    };
    if (!f.dataInicial.isEmpty() && !Bancos::dataValida(f.dataInicial))
        return recusar(QStringLiteral("Data inicial inválida"), FocoFiltro::DataInicial);
    if (!f.dataFinal.isEmpty() && !Bancos::dataValida(f.dataFinal))
        return recusar(QStringLiteral("Data final inválida"), FocoFiltro::DataFinal);
    if (!f.dataInicial.isEmpty() && !f.dataFinal.isEmpty()) {
        const auto ini = Data::lerDigitosDdMmAaaa(f.dataInicial);
        const auto fim = Data::lerDigitosDdMmAaaa(f.dataFinal);
        if (ini && fim && *fim < *ini)
            return recusar(QStringLiteral("A data final deve ser maior ou igual a data inicial"), FocoFiltro::DataFinal);
    }
    if (!f.nossoNumeroInicial.trimmed().isEmpty() && !f.nossoNumeroFinal.trimmed().isEmpty()
        && bankfiles::numeroNoInicio(f.nossoNumeroFinal) < bankfiles::numeroNoInicio(f.nossoNumeroInicial))
        return recusar(QStringLiteral("O nosso número final deve ser maior ou igual ao nosso número final"), FocoFiltro::Nenhum);
    return true;
}

// The beneficiary code of a record checked; a failure of the library is
// shown with its code.
CodigoCedente codigoCedenteConferido(QString &registro, const bankfiles::Campo400 &campo, QString &falha)
{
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
    const auto d = Data::lerDigitosDdMmAaaa(digitos);
    return d ? d->aaaaMmDd().toLongLong() : 0;
}

} // namespace

QString mensagemArquivoGrande()
{
    return QStringLiteral("Arquivo grande demais: um arquivo remessa tem no máximo %1 linhas depois do HEADER. "
                          "Impressão não permitida.")
        .arg(arquivos::numeroAgrupado(LimiteRegistros));
}

LeituraRemessa BprMontaEstruturas(Conexao &conexao, const QString &caminho, const FiltrosRemessa &f)
{
    LeituraRemessa r;
    if (!filtrosValidos(f, r))
        return r;

    r.registros = QStringList{QString(TamanhoRegistro, u' ')};
    LeitorLinhas arquivo(caminho);

    QString linha;
    qsizetype tamanho = 0;
    if (!arquivo.vazio() && arquivo.lerLinha(linha, LimiteCabecalho, tamanho)) {
        if (tamanho > LimiteCabecalho || campo(linha, H::Identificacao) != QLatin1String("01REMESSA")) {
            r.mensagens << caixaLeitura(MensagemArquivoInvalido, Icone::Critico);
            r.fim = FimLeitura::ArquivoInvalido;
            return r;
        }
        r.cabecalho = copiarLinha(linha);
        QString falhaBiblioteca;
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

    while (arquivo.lerLinha(linha, TamanhoRegistro, tamanho)) {
        // Far more lines than any remittance holds: no remittance file, and
        // keeping them all would exhaust the memory.
        if (r.registros.size() > LimiteRegistros)
            return recusar(FimLeitura::ArquivoGrande, mensagemArquivoGrande());
        QString &registro = r.registros.last();
        registro = copiarLinha(linha);
        if (campo(registro, D::TipoRegistro) == QLatin1String("1") && campo(registro, D::Ocorrencia) == QLatin1String("01")) {
            QString falhaBiblioteca;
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
            const auto valor = Dinheiro::lerDigitos(valorDigitos, 2);
            const QString vencimentoCampo = campo(registro, D::Vencimento);
            QString vencimento;
            qint64 vencimentoNumero = 0;
            if (vencimentoCampo.toUpper() == QLatin1String("AVISTA") || vencimentoCampo.toUpper() == QLatin1String("APREST")) {
                vencimento = vencimentoCampo.toUpper();
            } else if (const auto d = dataDoArquivo(vencimentoCampo)) {
                vencimento = *d;
                vencimentoNumero = paraAaaaMmDd(vencimento).toLongLong();
            }
            if (nosso.size() != 10 || !soDigitos(nosso) || valorDigitos.size() != 13 || !soDigitos(valorDigitos) || !valor
                || vencimento.isEmpty())
                return malformado();

            const QString pagador = campo(registro, D::Nome).trimmed();
            const qint64 nossoSemDigitos = nosso.toLongLong() / 100;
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
        r.registros.append(QString(TamanhoRegistro, u' '));
    }

    r.fim = FimLeitura::Concluida;
    r.imprimir = true;
    r.textoTotal = QStringLiteral("Foram listado(s) ") + QString::number(r.titulos.size())
                   + QStringLiteral(" Título(s) para impressão no total de ") + r.total.formatar(u"#,##0.00");
    return r;
}

} // namespace fx::impressao
