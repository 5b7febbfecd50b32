/*
 * Turns the title records of a remittance file into new titles. registroTitulo picks the records,
 * dadosDoRegistro merges each one with the screen's choices, and criarTitulosRemessa saves them in
 * order through gravarTitulo inside one Transacao. The first refused record, zero value, failed
 * save or caught exception ends the loop through the local falhar, which empties the list of
 * titles, records the index and appends the not-processed box. Returning before confirmar leaves
 * the transaction unconfirmed. The helpers only read fixed columns through campo and the bankfiles
 * detail layout.
 */
#include "titles/reuse/titulosremessa.h"

#include "bankfiles/layout_remessa.h"
#include "core/arquivos/cp1252.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "titles/reuse/leiturareuso.h"

namespace fx::titles::reuso {
namespace {

namespace D = bankfiles::remessa::detalhe;
using bankfiles::campo;

using plataforma::Icone;

// Only the text and icon are set. The exception path adds the engine's text afterwards.
plataforma::Caixa caixaReuso(const QString &texto, Icone icone)
{
    plataforma::Caixa c;
    c.texto = texto;
    c.icone = icone;
    return c;
}

// A failed step's text with the database's own text below it.
QString textoFalha(const QString &mensagem, const QString &causa)
{
    return causa.trimmed().isEmpty() ? mensagem : mensagem + QStringLiteral("\n\n") + causa;
}

// The number a run of digits holds, leading zeros dropped; nothing when the
// text is not made of digits or has more than 18 of them.
std::optional<qint64> numeroDigitos(const QString &texto)
{
    // The 18-digit limit keeps the number below the qint64 maximum, which has 19 digits, so
    // toLongLong cannot overflow.
    if (texto.isEmpty() || texto.size() > 18 || !soDigitos(texto))
        return std::nullopt;
    return texto.toLongLong();
}

} // namespace

std::optional<Dinheiro> valorRegistro(const QString &registro)
{
    const QString digitos = campo(registro, D::Valor);
    // A field that is not exactly D::Valor.largura digits gives no value rather than a wrong one.
    // criarTitulosRemessa then refuses it when no value was typed.
    if (digitos.size() != D::Valor.largura || !soDigitos(digitos))
        return std::nullopt;
    return Dinheiro::lerDigitos(digitos, 2);
}

bool registroTitulo(const QString &registro)
{
    return campo(registro, D::TipoRegistro) == QLatin1String("1") && campo(registro, D::Ocorrencia) == QLatin1String("01");
}

QString substituirPosicoes(const QString &seuNumero, const std::array<QString, PosicoesSeuNumero> &posicoes)
{
    QString r = seuNumero;
    // Stops at whichever is shorter, the ten positions or the seu número, so the field never
    // grows. Only the first character of a choice is used: "ABC" with position 2 set to "X" gives
    // "AXC".
    for (int i = 0; i < PosicoesSeuNumero && i < r.size(); ++i)
        if (!posicoes.at(size_t(i)).isEmpty())
            r[i] = posicoes.at(size_t(i)).at(0);
    return r;
}

DadosTitulo dadosDoRegistro(const QString &registro, const EscolhasReuso &e)
{
    DadosTitulo t;
    t.tipoCobranca = e.tipoCobranca;
    t.respImpressao = e.respImpressao;
    t.codCedente = campo(registro, D::CodigoCedente);
    t.nossoNumeroAutomatico = true;
    t.codBloqueto = e.codBloqueto;
    t.codCarteira = e.codCarteira;
    t.numDocumento = e.numDocumento;
    t.dataEmissao = e.dataEmissao;
    t.seuNumero = substituirPosicoes(campo(registro, D::SeuNumero), e.posicoesSeuNumero);
    // A typed value replaces every record's own value. Only without one does the record's value,
    // possibly empty, reach the title.
    t.valor = e.valor ? e.valor : valorRegistro(registro);
    t.tipoVencimento = e.tipoVencimento;
    t.dataVencimento = e.dataVencimento;
    const QString aceite = Cp1252::maiusculas(campo(registro, D::Aceite));
    // After upper-casing, an "A" is stored as "S"; any other text is kept upper-cased.
    t.aceite = aceite == QLatin1String("A") ? QStringLiteral("S") : aceite;
    t.identificacao = QString();

    // The payer as the file has it: name, address and city with the blanks
    // of their columns (the payer register takes them trimmed).
    PessoaTitulo &s = t.sacado;
    const QString tipo = campo(registro, D::TipoInscricao);
    const QString inscricao = campo(registro, D::Inscricao);
    if (tipo == QLatin1String("01")) {
        s.tipo = QStringLiteral("F");
        // A CPF is written in the file with three leading zeros.
        const std::optional<qint64> n = numeroDigitos(inscricao);
        // Example: digits 00012345678901 become 12345678901, written back as 11 digits. A shorter
        // number is zero-padded to 11, and text that is not digits is kept as read.
        s.inscricao = n ? QStringLiteral("%1").arg(*n, 11, 10, QLatin1Char('0')) : inscricao;
    } else if (tipo == QLatin1String("02")) {
        s.tipo = QStringLiteral("J");
        s.inscricao = inscricao;
    } else if (tipo == QLatin1String("99")) {
        s.tipo = QStringLiteral("O");
        s.inscricao = inscricao;
    }
    s.nome = campo(registro, D::Nome);
    s.endereco = campo(registro, D::Endereco);
    s.cep = campo(registro, D::Cep);
    s.cidade = campo(registro, D::Cidade);
    s.uf = campo(registro, D::Uf);
    s.incluirSeNovo = true;

    t.comSacador = e.comSacador;
    if (e.comSacador) {
        t.sacador.tipo = e.tipoSacador;
        t.sacador.inscricao = e.inscricaoSacador;
        t.sacador.nome = e.nomeSacador;
    }
    // Set outside the if, so even a drawer that is saved is not registered.
    t.sacador.incluirSeNovo = false;

    t.instrucoes = e.instrucoes;
    t.dataInstrucao01 = DataInstrucao01::Zero;
    t.mensagens = e.mensagens;
    return t;
}

std::optional<qint64> prazoRegistroCarteira(Conexao &conexao, const QString &codRemessa)
{
    const Registros rs = conexao.consultar(
        QStringLiteral("SELECT Prazo_Registro FROM TBCARTEIRA WHERE upper(Cod_Remessa) = upper(?)"), {codRemessa});
    if (rs.fim())
        return 0;
    if (rs.nulo(QStringLiteral("Prazo_Registro")))
        return std::nullopt;
    return rs.inteiro(QStringLiteral("Prazo_Registro"));
}

QString textoProgressoReuso(const QString &nossoNumero)
{
    return QStringLiteral("Incluíndo Título de Nosso Número ") + nossoNumero;
}

ResultadoReuso criarTitulosRemessa(Conexao &conexao, const QStringList &registros, const EscolhasReuso &escolhas,
                                   const ProgressoReuso &progresso)
{
    ResultadoReuso r;
    // Every failure goes through here, so a failed result never carries titles saved earlier in
    // the loop.
    const auto falhar = [&r](qint64 indice, const QList<plataforma::Caixa> &caixas) {
        r.falhou = true;
        r.titulos.clear();
        r.registroFalho = indice;
        r.mensagens = caixas;
        r.mensagens << caixaReuso(MensagemArquivoNaoProcessado, Icone::Critico);
    };

    // Declared outside the try so the catch blocks can report the record being handled; -1 means
    // the failure came from outside the loop.
    qint64 indice = -1;
    try {
        // Leaving the try by return or exception ends the transaction without confirmar, which
        // undoes the titles already saved.
        Transacao transacao(conexao);
        for (indice = 0; indice < registros.size(); ++indice) {
            const QString &registro = registros.at(indice);
            if (!registroTitulo(registro))
                continue;
            // The reading refuses such a record; records from anywhere else
            // are held to the same rule.
            if (const QString defeito = defeitoDoTituloReuso(registro); !defeito.isEmpty()) {
                falhar(indice,
                       {caixaReuso(
                           QStringLiteral("O registro da linha %1 do arquivo tem %2.").arg(QString::number(indice + 2), defeito),
                           Icone::Critico)});
                return r;
            }
            const DadosTitulo t = dadosDoRegistro(registro, escolhas);
            // Checked only when no value was typed. A missing or non-positive value stops the
            // whole file with an information box rather than a critical one.
            if (!escolhas.valor && (!t.valor || t.valor->unidades() <= 0)) {
                falhar(indice, {caixaReuso(MensagemValorZero, Icone::Informacao)});
                return r;
            }
            const ResultadoGravacao g = gravarTitulo(conexao, t);
            if (!g) {
                // The title's own transaction joined this one: its failure
                // has condemned it, and it is rolled back as it ends here.
                falhar(indice, {caixaReuso(g.falha == FalhaGravacao::NossoNumeroEsgotado ? MensagemNossoNumeroEsgotadoArquivo
                                                                                         : textoFalha(g.mensagem, g.causa),
                                           Icone::Critico)});
                return r;
            }
            r.titulos << g.titulos;
            if (progresso)
                progresso(g.titulos.last().nossoNumero);
        }
        // Reset before confirmar, so a failure while committing is reported with no record index.
        indice = -1;
        transacao.confirmar();
    } catch (const Erro &e) {
        plataforma::Caixa c = caixaReuso(e.descricao(), Icone::Critico);
        if (!e.textoDoMotor().vazio())
            c.textosDoMotor << e.textoDoMotor();
        falhar(indice, {c});
        return r;
    } catch (const std::exception &e) {
        falhar(indice, {caixaReuso(QString::fromLocal8Bit(e.what()), Icone::Critico)});
        return r;
    }

    // Success boxes are added only after the commit. A file with no title record leaves mensagens
    // empty.
    const qint64 n = r.titulos.size();
    if (n == 1)
        r.mensagens << caixaReuso(QStringLiteral("Foi importado 1 Título com sucesso."), Icone::Informacao);
    else if (n > 1)
        r.mensagens << caixaReuso(QStringLiteral("Foram importados ") + QString::number(n)
                                      + QStringLiteral(" Títulos com sucesso."),
                                  Icone::Informacao);
    return r;
}

} // namespace fx::titles::reuso
