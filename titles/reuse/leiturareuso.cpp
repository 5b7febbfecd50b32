/*
 * Reads a remittance file back into records and decides whether titles may be created from it,
 * using the database only for lookups. lerRemessaReuso builds a Leitura over a result it owns and
 * turns any thrown error into an Erro ending with a box. Leitura::ler reads and checks the header,
 * loads the desconto carteira codes, then stores every later line and checks the kind "1" records.
 * Each refusal is written through recusar or by hand, and the reading stops at the first one. The
 * result keeps whatever was filled before the stop.
 */
#include "titles/reuse/leiturareuso.h"

#include "bankfiles/layout_remessa.h"
#include "bankfiles/linhas.h"
#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/cp1252.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"

#include <QByteArrayView>
#include <QSet>

namespace fx::titles::reuso {
namespace {

namespace H = bankfiles::remessa::header;
namespace D = bankfiles::remessa::detalhe;
using bankfiles::campo;
using bankfiles::Campo400;
using bankfiles::CodigoCedente;
using bankfiles::remessa::LimiteCabecalho;

using plataforma::Icone;

// A line kept as a record: its text in Windows-1252, its first 400
// characters, padded with blanks. Nothing when it holds a control character
// (a NUL, a tab, a lone LF ...), which the remittance writer never writes:
// no remittance record, and such characters must not reach a title.
std::optional<QString> registroDe(QByteArrayView bytes)
{
    // Any byte below 0x20, or 0x7F, refuses the line; a tab (0x09) does. Bytes of 0x80 and up pass
    // and are decoded as Windows-1252.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    return bankfiles::copiarLinha(Cp1252::decodificar(bytes));
}

// Without a title argument, a box takes plataforma::TituloAplicacao.
plataforma::Caixa caixa(const QString &texto, Icone icone, const QString &titulo = plataforma::TituloAplicacao)
{
    plataforma::Caixa c;
    c.texto = texto;
    c.icone = icone;
    c.titulo = titulo;
    return c;
}

class Leitura {
public:
    Leitura(Conexao &conexao, LeituraReuso &r)
        : m_c(conexao)
        , m_r(r)
    { }

    void ler(const QString &caminho);

private:
    // A refusal sets comandos to false, so both commands are disabled rather than left as they
    // were.
    void recusar(FimLeituraReuso fim, const plataforma::Caixa &c)
    {
        m_r.fim = fim;
        m_r.mensagens << c;
        m_r.comandos = false;
    }
    // The check of a beneficiary code in place; false after a refusal.
    bool conferirCodigo(QString &registro, const Campo400 &campo);

    Conexao &m_c;
    LeituraReuso &m_r;
};

// Before the call, codigo is 0 and the result is FalhaBiblioteca, so a library failure reports
// whatever code the call left. A valid code sets comandos to true; a later refusal sets it back to
// false. The record is passed by reference so that the check can rewrite the code in place.
bool Leitura::conferirCodigo(QString &registro, const Campo400 &campo)
{
    qint16 codigo = 0;
    CodigoCedente r = CodigoCedente::FalhaBiblioteca;
    try {
        r = bankfiles::verificarCodigoCedente(registro, campo, &codigo);
    } catch (const Erro &e) {
        // The library cannot be loaded: the loader's text says which.
        recusar(FimLeituraReuso::FalhaBiblioteca, caixa(e.descricao(), Icone::Critico));
        return false;
    }
    // FalhaBiblioteca, or any value outside the enumeration, leaves the switch and ends in the
    // NNUMCALC box with the returned code.
    switch (r) {
    case CodigoCedente::Valido:
        m_r.comandos = true;
        return true;
    case CodigoCedente::Invalido:
        recusar(FimLeituraReuso::CodigoCedente,
                caixa(QStringLiteral("O arquivo possui o seguinte Código do Beneficiário inválido: ")
                          + bankfiles::campo(registro, campo) + QStringLiteral("\nInclusão não permitida."),
                      Icone::Critico, QStringLiteral("Aviso")));
        return false;
    case CodigoCedente::FalhaBiblioteca:
        break;
    }
    recusar(FimLeituraReuso::FalhaBiblioteca,
            caixa(QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ") + QString::number(codigo), Icone::Nenhum));
    return false;
}

void Leitura::ler(const QString &caminho)
{
    bankfiles::LinhasArquivo400 arquivo(caminho, LimiteBytesReuso);
    QByteArrayView bytes;
    qsizetype tamanho = 0;
    // The header is read with room for one byte past LimiteCabecalho, so a longer header is seen
    // and refused as invalid. A file with no line ends as Vazio, with no box and the commands
    // untouched.
    if (!arquivo.lerLinha(bytes, LimiteCabecalho + 1, tamanho)) {
        m_r.fim = FimLeituraReuso::Vazio;
        return;
    }

    // The header.
    const std::optional<QString> cabecalho = tamanho > LimiteCabecalho ? std::nullopt : registroDe(bytes);
    // A refusal here leaves comandos unset, so the screen keeps its commands as they were.
    if (!cabecalho || campo(*cabecalho, H::Identificacao) != QLatin1String("01REMESSA")) {
        m_r.fim = FimLeituraReuso::ArquivoInvalido;
        m_r.mensagens << caixa(MensagemRemessaInvalida, Icone::Critico);
        return;
    }
    // The header is stored before its check because the check edits m_r.cabecalho in place. The
    // cedente is read after the check, so it is the adjusted code.
    m_r.cabecalho = *cabecalho;
    if (!conferirCodigo(m_r.cabecalho, H::CodigoCedente))
        return;
    const QString cedente = campo(m_r.cabecalho, H::CodigoCedente);
    m_r.cedente = cedente;
    if (!m_c.existe(QStringLiteral("SELECT 1 FROM TBCEDENTE WHERE Cod_cedente = ?"), {cedente})) {
        recusar(FimLeituraReuso::CedenteNaoCadastrado,
                caixa(QStringLiteral("O Beneficiário de Número '") + cedente
                          + QStringLiteral("' não está cadastrado no sistema. Efetue o cadastro dele para poder efetuar a"
                                           " inclusão dos Títulos."),
                      Icone::Critico, QStringLiteral("AVISO")));
        return;
    }

    // The carteiras of the desconto modality, by their letter in the file.
    QSet<QString> descontos;
    // The desconto set holds the Cod_Remessa of every carteira whose Tipo_cobranca is "D" in any
    // case. The titles' carteira field is matched against it.
    for (Registros rs = m_c.consultar(QStringLiteral("SELECT Cod_Remessa FROM TBCARTEIRA WHERE upper(Tipo_cobranca) = 'D'"));
         !rs.fim(); rs.proximo())
        descontos.insert(rs.texto(QStringLiteral("Cod_Remessa")));

    bool desconto = false;
    bool cobranca = false;
    while (arquivo.lerLinha(bytes, bankfiles::TamanhoRegistro, tamanho)) {
        // The size is tested before a line is stored, so at most LimiteRegistrosReuso records are
        // kept and the next line refuses the file.
        if (m_r.registros.size() >= LimiteRegistrosReuso) {
            m_r.fim = FimLeituraReuso::ArquivoGrande;
            m_r.mensagens << caixa(mensagemRemessaGrande(), Icone::Critico);
            m_r.comandos = false;
            return;
        }
        const std::optional<QString> lido = registroDe(bytes);
        if (!lido) {
            m_r.fim = FimLeituraReuso::ArquivoInvalido;
            m_r.mensagens << caixa(MensagemRemessaInvalida, Icone::Critico);
            m_r.comandos = false;
            return;
        }
        // Every line is kept, the trailer and non-title records included. The reference lets the
        // code check adjust the stored copy rather than a temporary.
        m_r.registros << *lido;
        QString &registro = m_r.registros.last();
        if (campo(registro, D::TipoRegistro) != QLatin1String("1"))
            continue;
        if (!conferirCodigo(registro, D::CodigoCedente))
            return;
        // Every title of the file is created for the header's beneficiary,
        // whose registration was checked: a record of another one would
        // become a title of a beneficiary nobody checked.
        const QString codigo = campo(registro, D::CodigoCedente);
        if (codigo != cedente) {
            recusar(FimLeituraReuso::OutroCedente, caixa(QStringLiteral("O arquivo possui registros do Beneficiário '") + codigo
                                                             + QStringLiteral("', diferente do Beneficiário '") + cedente
                                                             + QStringLiteral("' do cabeçalho. Inclusão não permitida."),
                                                         Icone::Critico, QStringLiteral("Aviso")));
            return;
        }
        if (campo(registro, D::Ocorrencia) != QLatin1String("01"))
            continue;
        // A field that is not what the writer puts there would be stored
        // in the new title and refused by the next remittance.
        if (const QString defeito = defeitoDoTituloReuso(registro); !defeito.isEmpty()) {
            recusar(FimLeituraReuso::ArquivoInvalido,
                    caixa(QStringLiteral("Arquivo inválido. A linha %1 do arquivo tem %2. Importação não permitida.")
                              .arg(QString::number(m_r.registros.size() + 1), defeito),
                          Icone::Critico));
            return;
        }
        // The carteira of the title records only: a drawer record after
        // its title leaves column 108 blank.
        m_r.carteiraArquivo = campo(registro, D::Carteira);
        ++m_r.quantidadeTitulos;
        // A title whose carteira is not a desconto code counts as cobrança, so an unknown carteira
        // never adds desconto.
        const bool eDesconto = descontos.contains(campo(registro, D::Carteira));
        (eDesconto ? desconto : cobranca) = true;
        if (desconto && cobranca) {
            recusar(FimLeituraReuso::CobrancaEDesconto, caixa(MensagemCobrancaEDesconto, Icone::Critico));
            return;
        }
    }

    m_r.fim = FimLeituraReuso::Lida;
    m_r.tipoCobranca = desconto ? QStringLiteral("D") : QStringLiteral("C");
    // The printing party is read from the first stored record, which need not be a title: "08"
    // gives "C", anything else gives "B".
    if (!m_r.registros.isEmpty()) {
        m_r.comandos = true;
        m_r.instrucoes = true;
        m_r.respImpressao = campo(m_r.registros.first(), D::EspecieDocumento) == QLatin1String("08") ? QStringLiteral("C")
                                                                                                     : QStringLiteral("B");
    }
    // A file with no titles reads "Foram encontrados 0 Títulos ...".
    m_r.textoTotal = m_r.quantidadeTitulos == 1 ? QStringLiteral("Foi encontrado 1 Título no arquivo remessa informado.")
                                                : QStringLiteral("Foram encontrados ") + QString::number(m_r.quantidadeTitulos)
                                                      + QStringLiteral(" Títulos no arquivo remessa informado.");
}

} // namespace

QString mensagemRemessaGrande()
{
    // The limit is shown grouped by arquivos::numeroAgrupado.
    return QStringLiteral("Arquivo grande demais: um arquivo remessa tem no máximo %1 linhas depois do HEADER. "
                          "Importação não permitida.")
        .arg(arquivos::numeroAgrupado(LimiteRegistrosReuso));
}

// The fields are checked in a fixed order: value, payer kind, inscription, CEP. The first defect
// is returned. A digit field must fill its whole width with digits only, so a blank or a letter
// fails, as in the CEP "0131A100".
QString defeitoDoTituloReuso(const QString &registro)
{
    const auto digitos = [&registro](const Campo400 &c) {
        const QString v = campo(registro, c);
        return v.size() == c.largura && soDigitos(v);
    };
    const auto texto = [&registro](const char *nome, const Campo400 &c, const QString &espera) {
        return QStringLiteral("%1 \"%2\", que %3").arg(QString::fromUtf8(nome), campo(registro, c), espera);
    };
    if (!digitos(D::Valor))
        return texto("o valor do título", D::Valor, QStringLiteral("não tem %1 dígitos").arg(D::Valor.largura));
    const QString tipo = campo(registro, D::TipoInscricao);
    if (tipo != QLatin1String("01") && tipo != QLatin1String("02") && tipo != QLatin1String("99"))
        return texto("o tipo de inscrição do pagador", D::TipoInscricao,
                     QStringLiteral("não é 01 (CPF), 02 (CNPJ) nem 99 (outros)"));
    if (!digitos(D::Inscricao))
        return texto("a inscrição do pagador", D::Inscricao, QStringLiteral("não tem %1 dígitos").arg(D::Inscricao.largura));
    if (!digitos(D::Cep))
        return texto("o CEP do pagador", D::Cep, QStringLiteral("não tem %1 dígitos").arg(D::Cep.largura));
    return QString();
}

LeituraReuso lerRemessaReuso(Conexao &conexao, const QString &caminho)
{
    // Because the result is built before the reading, an exception keeps everything read so far,
    // and the error box is added after any earlier ones.
    LeituraReuso r;
    Leitura leitura(conexao, r);
    try {
        leitura.ler(caminho);
    } catch (const Erro &e) {
        r.fim = FimLeituraReuso::Erro;
        r.mensagens << caixa(e.descricao(), Icone::Nenhum);
        // The database engine's text, when there is one, is attached to that same error box.
        if (!e.textoDoMotor().vazio())
            r.mensagens.last().textosDoMotor << e.textoDoMotor();
    } catch (const std::exception &e) {
        r.fim = FimLeituraReuso::Erro;
        r.mensagens << caixa(QString::fromLocal8Bit(e.what()), Icone::Nenhum);
    }
    return r;
}

} // namespace fx::titles::reuso
