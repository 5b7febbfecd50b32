/*
 * Builds the print dictionary of one title from its own row and the rows of its beneficiary,
 * carteira, document type, instructions and messages. Numbers, CEPs, inscriptions and instruction
 * texts are formatted as the boleto shows them. Everything is read in one read transaction, and
 * each query is closed before the next; a missing row or an incomplete instruction throws an Erro
 * naming the title. Message text is split into fixed-width lines for the front and back.
 * resumoImpresso gives a digest that is equal for dictionaries with the same keys, values, amount
 * and message lines.
 */
#include "printing/dicionario.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/erro.h"

#include <QCryptographicHash>
#include <QStringList>

#include <optional>
#include <utility>

namespace fx::impressao {

namespace {

// A database value written with leading zeros to `largura` digits, as the
// number patterns of the boleto write it. A text that is not a number is
// printed as stored: a boleto with a wrong field still shows what was typed.
QString comZeros(const QString &armazenado, int largura)
{
    // " 00123 " with width 8 gives "00000123", and "0000" gives "00000000". A number longer than
    // the width keeps all its digits, so "123456789" stays nine digits. Non-ASCII digits count as
    // not a number.
    const QString t = armazenado.trimmed();
    if (t.isEmpty())
        return t;
    for (QChar c : t) {
        if (!c.isDigit() || c.unicode() > 127)
            return t;
    }
    QString semZeros = t;
    while (semZeros.size() > 1 && semZeros.startsWith(u'0'))
        semZeros.remove(0, 1);
    return semZeros.rightJustified(largura, u'0');
}

// A text where a number was expected.
constexpr int TipoIncompativel = 13;

// A column of the current row read as a record set reads it: NULL gives ''
// or 0, and so does a text that is not a number where one is wanted.
QString campoTexto(const ComandoSql &c, const char *coluna)
{
    // NULL reads as empty text.
    const QVariant v = c.valor(coluna);
    return v.isNull() ? QString() : v.toString();
}

qint64 campoInteiro(const ComandoSql &c, const char *coluna)
{
    const QVariant v = c.valor(coluna);
    bool ok = false;
    // NULL or a value that cannot be converted gives 0.
    const qint64 n = v.isNull() ? 0 : v.toLongLong(&ok);
    return ok ? n : 0;
}

double campoReal(const ComandoSql &c, const char *coluna)
{
    const QVariant v = c.valor(coluna);
    bool ok = false;
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    return ok ? d : 0;
}

Erro semRegistro(const QString &oque, qint64 codTitulo)
{
    // All missing-row errors share the SemRegistroAtual number; `oque` says which row was missing.
    return Erro(dados::SemRegistroAtual,
                QStringLiteral("Não foi encontrado %1 do título de código %2.").arg(oque).arg(codTitulo));
}

} // namespace

void MensagensBloqueto::limpar()
{
    // Clears every entry of both sides. preencher overwrites only the entries it fills, so this
    // must run first.
    for (auto &l : frente)
        l.clear();
    for (auto &l : verso)
        l.clear();
}

bool MensagensBloqueto::preencher(std::array<QString, LinhasMensagem> &lado, const QString &mensagem)
{
    // Each text line takes one entry per LarguraLinhaMensagem characters. A line two widths plus
    // one long takes three entries, and an empty line still takes one, because the chunk loop
    // always runs at least once.
    QString texto = mensagem;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList linhas = texto.split(u'\n');
    int entrada = 0;
    for (const QString &linha : linhas) {
        QString resto = linha;
        do {
            // Once the side is full, the rest is dropped and false is returned; the entries
            // already written stay.
            if (entrada >= LinhasMensagem)
                return false;
            lado[entrada++] = resto.left(LarguraLinhaMensagem);
            resto = resto.mid(LarguraLinhaMensagem);
        } while (!resto.isEmpty());
    }
    return true;
}

QString chave::instrucao(int n) { return QStringLiteral("instrucao_") + QString::number(n); }

QString DicImpressao::identificacao() const
{
    // For example, "nosso número 00012345.67 (seu número 890)". The part in parentheses appears
    // only when seu número is not blank.
    QString r = QStringLiteral("nosso número ") + texto(chave::NossoNumero);
    const QString seu = texto(chave::SeuNumero).trimmed();
    if (!seu.isEmpty())
        r += QStringLiteral(" (seu número %1)").arg(seu);
    return r;
}

QString formatarValorBoleto(Dinheiro valor) { return QStringLiteral("R$ ") + valor.formatar(u"#,##0.00"); }

QString formatarCep(const QString &cep)
{
    // "1310100" is padded to "01310100" and printed as "01310-100". A text that is not 8
    // characters starting with a digit is returned as comZeros left it.
    const QString d = comZeros(cep, 8);
    if (d.size() != 8 || d != comZeros(d, 8) || !d.front().isDigit())
        return d;
    return d.left(5) + u'-' + d.mid(5);
}

QString formatarInscricao(const QString &tipo, const QString &inscricao)
{
    // F pads to 11 digits and prints them grouped 3.3.3-2; J pads to 14 and prints 2.3.3/4-2. Any
    // other type returns the inscription untouched, not even trimmed.
    const QString t = tipo.trimmed().toUpper();
    if (t == QStringLiteral("F")) {
        const QString d = comZeros(inscricao, 11);
        if (d.size() == 11 && d.front().isDigit() && d == comZeros(d, 11))
            return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9);
        return d;
    }
    if (t == QStringLiteral("J")) {
        const QString d = comZeros(inscricao, 14);
        if (d.size() == 14 && d.front().isDigit() && d == comZeros(d, 14))
            return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12);
        return d;
    }
    return inscricao;
}

QString BprTextoInstrucao(int codigo, const QString &data, const QString &prazo, Dinheiro valor, Percentual percentual)
{
    const QString a = formatarValorBoleto(valor);
    const QString p = percentual.formatar(u"##0.00") + u'%';
    const QString &d = data;
    const QString &n = prazo;
    // The prazo is parsed only for codes 12, 13, 15 and 16, so a prazo that is not a number passes
    // with any other code. For those four codes, a value that is not a number or lies outside
    // -32768..32767 throws TipoIncompativel, and 0 selects the wording without days.
    auto temPrazo = [&]() {
        bool ok = false;
        const int dias = prazo.trimmed().toInt(&ok);
        if (!ok || dias < -32768 || dias > 32767)
            throw Erro(TipoIncompativel,
                       QStringLiteral("O prazo \"%1\" da instrução %2 não é um número.").arg(prazo).arg(codigo));
        return dias != 0;
    };
    switch (codigo) {
    case 1:
        return QStringLiteral("No pagamento, abater ") + a;
    case 2:
        return QStringLiteral("Pagto até ") + d + QStringLiteral(" desconto de ") + a;
    case 4:
        return QStringLiteral("Pagamento antecipado, desconto ao dia de ") + a;
    case 8:
        return QStringLiteral("Após vencimento, cobrar juro de ") + a + QStringLiteral(" ao dia");
    case 9:
        return QStringLiteral("Após ") + d + QStringLiteral(" juros ao dia de ") + a;
    case 10:
        return QStringLiteral("Após o vencimento, cobrar juro de ") + a + QStringLiteral(" ao dia");
    case 12:
        return temPrazo() ? QStringLiteral("Após ") + n + QStringLiteral(" dias do vencimento, cobrar multa de ") + p
                          : QStringLiteral("Após vencimento, cobrar multa de ") + p;
    case 13:
        return temPrazo() ? QStringLiteral("Após ") + n + QStringLiteral(" dias do vencimento, cobrar multa de ") + p
                                + QStringLiteral(" ao mês")
                          : QStringLiteral("Após vencimento, cobrar multa de ") + p + QStringLiteral(" ao mês");
    case 14:
        return QStringLiteral("Após ") + d + QStringLiteral(" cobrar multa de ") + a;
    case 15:
        return temPrazo() ? QStringLiteral("Devolver após ") + n + QStringLiteral(" dias do vencimento")
                          : QStringLiteral("Não receber após o vencimento");
    case 16:
        return temPrazo() ? QStringLiteral("Protestar caso impago ") + n + QStringLiteral(" dias do vencimento")
                          : QStringLiteral("Protestar caso impago após vencimento");
    case 17:
        return QStringLiteral("Não protestar");
    case 18:
        return QStringLiteral("Taxa de desconto: ") + p;
    // An unknown code gives an empty instruction text.
    default:
        return QString();
    }
}

DicImpressao BprMontaDadosTitulo(Conexao &conexao, qint64 codTitulo)
{
    DicImpressao d;
    d.codTitulo = codTitulo;
    d.mensagens.limpar();

    // One read transaction for the title's rows (joined by the job's own
    // when a whole job is built).
    TransacaoLeitura leitura(conexao);

    ComandoSql t(conexao, "SELECT * FROM TBTITULO WHERE COD_TITULO = ?");
    t.vincular({codTitulo});
    if (!t.proxima())
        throw semRegistro(QStringLiteral("o registro"), codTitulo);
    // The three columns that the later queries are keyed on must not be NULL.
    if (t.nulo("Cod_cedente") || t.nulo("Cod_Carteira") || t.nulo("Num_Documento"))
        throw Erro(dados::SemRegistroAtual,
                   QStringLiteral("O título de código %1 não tem beneficiário, carteira ou documento.").arg(codTitulo));
    const QString codCedente = campoTexto(t, "Cod_cedente");
    const qint64 codCarteira = campoInteiro(t, "Cod_Carteira");
    const qint64 numDocumento = campoInteiro(t, "Num_Documento");

    d.definir(chave::DtEmissao, campoTexto(t, "Data_Emissao"));
    d.definir(chave::IndAceite, campoTexto(t, "Ind_Aceite"));
    const QString nossoNum = comZeros(campoTexto(t, "Nosso_Numero"), 8);
    d.definir(chave::NossoNum, nossoNum);
    // Both parts are padded: the nosso número to 8 digits and its check digits to 2.
    d.definir(chave::NossoNumero, nossoNum + u'.' + comZeros(campoTexto(t, "NC_Nosso_Numero"), 2));
    d.definir(chave::SeuNumero, campoTexto(t, "Seu_Numero").trimmed());
    d.valor = Dinheiro::deReal(campoReal(t, "Valor_Titulo"));
    d.definir(chave::ValorTitulo, formatarValorBoleto(d.valor));
    // Type 1 stores V and type 9 stores A, both giving factor 0 in the bar code; type D stores the
    // due-date text. Any other type leaves chave::DtVencto unset.
    const QString tipoVencimento = campoTexto(t, "tipo_vencimento").trimmed().toUpper();
    if (tipoVencimento == QStringLiteral("1"))
        d.definir(chave::DtVencto, QStringLiteral("V"));
    else if (tipoVencimento == QStringLiteral("9"))
        d.definir(chave::DtVencto, QStringLiteral("A"));
    else if (tipoVencimento == QStringLiteral("D"))
        d.definir(chave::DtVencto, campoTexto(t, "Data_Vencimento"));
    d.definir(chave::SacadoCep, formatarCep(campoTexto(t, "cep_Sacado")));
    d.definir(chave::SacadoCidade, campoTexto(t, "Cidade_Sacado").trimmed());
    d.definir(chave::SacadoDoc, formatarInscricao(campoTexto(t, "Tipo_Sacado"), campoTexto(t, "Cod_Sacado")));
    d.definir(chave::SacadoLograd, campoTexto(t, "Endereco_Sacado").trimmed());
    d.definir(chave::SacadoNome, campoTexto(t, "Nome_Sacado").trimmed());
    d.definir(chave::SacadoUf, campoTexto(t, "UF_Sacado"));
    d.definir(chave::SacadorDoc, formatarInscricao(campoTexto(t, "Tipo_Sacador"), campoTexto(t, "Cod_Sacador")));
    d.definir(chave::SacadorNome, campoTexto(t, "Nome_Sacador"));

    // The beneficiary code is split by position into 4 characters of agency, 7 of account and the
    // rest as its check part. BprMontaCodigoBarras later requires the first two parts to be all
    // digits.
    d.definir(chave::CodAgencia, codCedente.mid(0, 4));
    d.definir(chave::CodCedente, codCedente.mid(4, 7));
    d.definir(chave::NcCedente, codCedente.mid(11));

    // Each command is closed before the next one is opened on the same connection.
    t.encerrar();

    ComandoSql c(conexao, "SELECT * FROM TBCEDENTE WHERE COD_CEDENTE = ?");
    c.vincular({codCedente});
    if (!c.proxima())
        throw semRegistro(QStringLiteral("o beneficiário"), codTitulo);
    d.definir(chave::CedenteCep, formatarCep(campoTexto(c, "Cep")));
    d.definir(chave::CedenteCidade, campoTexto(c, "Cidade").trimmed());
    const QString codigo13 = comZeros(campoTexto(c, "Cod_cedente"), 13);
    // A 13-digit beneficiary code prints grouped 4.7-2, as in 1234.5678901-23; any other value
    // prints as comZeros left it.
    d.definir(chave::CedenteCod, codigo13.size() == 13 && codigo13.front().isDigit()
                                     ? codigo13.left(4) + u'.' + codigo13.mid(4, 7) + u'-' + codigo13.mid(11)
                                     : codigo13);
    d.definir(chave::CedenteDoc, formatarInscricao(campoTexto(c, "Tipo_inscricao_cedente"), campoTexto(c, "cod_inscricao")));
    d.definir(chave::CedenteLograd, campoTexto(c, "endereco").trimmed());
    d.definir(chave::CedenteNome, campoTexto(c, "Nome_cedente").trimmed());
    d.definir(chave::CedenteUf, campoTexto(c, "UF"));

    c.encerrar();

    ComandoSql ca(conexao, "SELECT COD_ESPECIE FROM TBCARTEIRA WHERE COD_CARTEIRA = ?");
    ca.vincular({codCarteira});
    if (!ca.proxima())
        throw semRegistro(QStringLiteral("a carteira"), codTitulo);
    ComandoSql doc(conexao, "SELECT ABREVIATURA_DOCUMENTO FROM TBDOCUMENTO WHERE NUMERO_DOCUMENTO = ?");
    doc.vincular({numDocumento});
    if (!doc.proxima())
        throw semRegistro(QStringLiteral("o tipo de documento"), codTitulo);
    // The carteira's species and the document abbreviation, joined by a slash.
    d.definir(chave::EspecieDoc, campoTexto(ca, "COD_ESPECIE") + u'/' + campoTexto(doc, "ABREVIATURA_DOCUMENTO"));
    ca.encerrar();
    doc.encerrar();
    d.definir(chave::LocalPagto, TextoLocalPagamento);

    // The instructions in the order they were stored.
    ComandoSql ins(conexao, "SELECT COD_TEXTO_INSTRUCAO, DATA, PRAZO, PERCENTUAL, VALOR "
                            "FROM TBTITULO_INSTRUCAO WHERE COD_TITULO = ? ORDER BY rowid");
    ins.vincular({codTitulo});
    int n = 0;
    // n counts rows from 1. It names both the key instrucao_n and the instruction in the error
    // message. A NULL in any of the five columns fails the whole title.
    while (ins.proxima()) {
        ++n;
        for (const char *coluna : {"COD_TEXTO_INSTRUCAO", "DATA", "PRAZO", "PERCENTUAL", "VALOR"}) {
            if (ins.nulo(coluna))
                throw Erro(dados::SemRegistroAtual, QStringLiteral("A instrução %1 do título de código %2 está "
                                                                   "incompleta.")
                                                        .arg(n)
                                                        .arg(codTitulo));
        }
        const int codigo = int(campoInteiro(ins, "COD_TEXTO_INSTRUCAO"));
        const Percentual percentual = Percentual::deReal(campoReal(ins, "PERCENTUAL"));
        Dinheiro valor = Dinheiro::deReal(campoReal(ins, "VALOR"));
        if (codigo == 8 || codigo == 10) // daily interest: a thirtieth of the monthly rate, cut to whole cents
            valor = d.valor.vezes(percentual, 3000, Arredondamento::ParaBaixo);
        d.definir(chave::instrucao(n),
                  BprTextoInstrucao(codigo, campoTexto(ins, "DATA"), campoTexto(ins, "PRAZO"), valor, percentual));
    }
    ins.encerrar();

    ComandoSql m(conexao, "SELECT DESCR_MENSAGEM FROM TBTITULO_MENSAGEM WHERE COD_TITULO = ? AND LOCAL_IMPRESSAO = ?");
    // One prepared command serves all three places. Each call binds anew, reads at most one row
    // and closes the command, returning nothing when that place has no message.
    auto mensagem = [&](const QString &local) -> std::optional<QString> {
        m.vincular({codTitulo, local});
        std::optional<QString> texto;
        if (m.proxima())
            texto = campoTexto(m, "DESCR_MENSAGEM");
        m.encerrar();
        return texto;
    };
    // C fills the beneficiary's message key; F and V fill the front and back message lines.
    if (const auto m = mensagem(QStringLiteral("C")))
        d.definir(chave::CedenteMsg, *m);
    // A message longer than the side holds prints its first 29 lines.
    if (const auto m = mensagem(QStringLiteral("F")))
        MensagensBloqueto::preencher(d.mensagens.frente, *m);
    if (const auto m = mensagem(QStringLiteral("V")))
        MensagensBloqueto::preencher(d.mensagens.verso, *m);
    return d;
}

QString resumoImpresso(const DicImpressao &dicionario)
{
    QCryptographicHash resumo(QCryptographicHash::Sha256);
    // Each part with its length before it, so that no two dictionaries
    // run together into the same bytes.
    const auto parte = [&resumo](const QString &texto) {
        const QByteArray bytes = texto.toUtf8();
        resumo.addData(QByteArray::number(bytes.size()) + ':');
        resumo.addData(bytes);
    };
    // Keys are sorted first, so the digest does not depend on the map's order.
    QStringList chaves = dicionario.chaves.keys();
    chaves.sort();
    for (const QString &k : std::as_const(chaves)) {
        parte(k);
        parte(dicionario.chaves.value(k));
    }
    // The amount goes in as its integer units, then every line of both sides, empty ones included,
    // so changing where a blank line falls also changes the digest.
    parte(QString::number(dicionario.valor.unidades()));
    for (const auto *lado : {&dicionario.mensagens.frente, &dicionario.mensagens.verso})
        for (const QString &linha : *lado)
            parte(linha);
    // The 32-byte SHA-256 result as 64 hexadecimal characters.
    return QString::fromLatin1(resumo.result().toHex());
}

} // namespace fx::impressao
