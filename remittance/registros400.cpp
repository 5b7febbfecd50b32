/*
 * Builds the 400-column records of a remittance file and writes them, one after the other, to a
 * SaidaRegistros sink, which numbers them. Registro400 keeps a text of 400 blanks, and each field
 * is written into it in place: the value is cut or padded, and control characters become blanks.
 * Each writer fills fresh records for one item: the header, a title with its instructions,
 * messages and drawer, alteration and write-off requests, or the trailer. The message writer is
 * the exception: it reuses one record and clears it with limpar before each group of three lines.
 * zeros, ddmmaa and digitosValor format the numbers, and digitosValor throws Erro::Estouro when an
 * amount does not fit its field. registrosDaMensagem and registrosDaAlteracao count records by the
 * same rules the writers use: the blank-line test for messages, and the threshold of 89 for drawer
 * codes.
 */
#include "remittance/registros400.h"

#include "bankfiles/layout_remessa.h"
#include "core/arquivos/cp1252.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/quebralinhas.h"
#include "core/valores/datas.h"

#include <QMap>

#include <algorithm>

namespace fx::remittance {

namespace {

// Upper case is always the bank's code page's own: a letter whose
// upper-case form the code page lacks ("µ") stays as typed.
QString letraMaiuscula(const QString &texto) { return Cp1252::maiusculas(texto.trimmed()); }

// The code's one character in upper case when the code, trimmed, is one
// ASCII character; 0 otherwise. Compared with an ASCII letter or digit it
// answers as letraMaiuscula would (no other character of the code page has
// an ASCII upper case), without making a text for every record.
char16_t letraAscii(QStringView texto)
{
    const QStringView t = texto.trimmed();
    // An empty code, a longer code or a non-ASCII code gives 0, which no case label elsewhere
    // matches: "Fx" and "é" both give 0.
    if (t.size() != 1 || t.front().unicode() >= 0x80)
        return 0;
    const char16_t u = t.front().unicode();
    // Only a–z are shifted down by 0x20, so 'f' gives 'F'. Digits and other ASCII characters pass
    // as they are, so '1' stays '1'.
    return u >= u'a' && u <= u'z' ? char16_t(u - 0x20) : u;
}

// "F" CPF, "J" CNPJ, "O" other: the inscription kind as the file writes it.
QString tipoInscricao(const QString &tipo)
{
    // Any other code, including an empty one or one of two letters, gives an empty text.
    // porInscricao takes that as no inscription at all.
    switch (letraAscii(tipo)) {
    case u'F':
        return QStringLiteral("01");
    case u'J':
        return QStringLiteral("02");
    case u'O':
        return QStringLiteral("99");
    default:
        return QString();
    }
}

// Eight digits of nosso número followed by two check digits, each zero-padded: "123" and "4" give
// "0000012304". zeros keeps a longer part whole, so the field cuts the result.
QString nossoNumero10(const QString &nosso, const QString &nc) { return zeros(nosso.trimmed(), 8) + zeros(nc.trimmed(), 2); }

// A prazo of 7 gives "07". A value of 123 stays "123" and the field cuts it.
QString doisDigitos(qint64 n) { return zeros(QString::number(n), 2); }

} // namespace

// The constructor calls this. Resizing first lets an empty text reach 400 columns, so every
// record, new or reused, starts as 400 blanks.
void Registro400::limpar()
{
    // Blanks written over the record's own memory: filling the text anew one
    // character at a time costs more than the fields put into it.
    if (m_texto.size() != bankfiles::TamanhoRegistro)
        m_texto.resize(bankfiles::TamanhoRegistro);
    std::fill_n(reinterpret_cast<char16_t *>(m_texto.data()), bankfiles::TamanhoRegistro, u' ');
}

void Registro400::por(int coluna, int largura, QStringView valor)
{
    // A field inside the record is written in place.
    const qsizetype inicio = qsizetype(coluna) - 1;
    // The in-place path needs the whole field inside the text. Any other case goes through the
    // copy and QString::replace below.
    if (inicio >= 0 && largura >= 0 && inicio + largura <= m_texto.size()) {
        QChar *destino = m_texto.data() + inicio;
        const QChar *origem = valor.constData();
        // A longer value is cut: "ABCDEFG" into width 5 gives "ABCDE". A shorter one is padded
        // with blanks by the second loop.
        const qsizetype n = std::min<qsizetype>(valor.size(), largura);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = origem[i].unicode();
            // C0 controls, DEL and the C1 range 0x80–0x9F become blanks. Characters from 0xA0 up
            // are kept, and the sink decides whether the code page carries them.
            destino[i] = (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0)) ? QLatin1Char(' ') : origem[i];
        }
        for (qsizetype i = n; i < largura; ++i)
            destino[i] = QLatin1Char(' ');
        return;
    }
    // The same cutting, blanking and padding as above, done on a copy.
    QString campo = valor.left(largura).toString();
    for (QChar &c : campo)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
            c = QLatin1Char(' ');
    if (campo.size() < largura)
        campo += QString(largura - campo.size(), QLatin1Char(' '));
    m_texto.replace(coluna - 1, largura, campo);
}

void Registro400::porSequencia(qint64 numero)
{
    constexpr int largura = bankfiles::remessa::Sequencia.largura;
    constexpr qint64 limite = 1000000; // 10^largura
    static_assert(largura == 6);
    // A number outside 0–999999, or a record that is not 400 long, goes through zeros and por. The
    // field then keeps the first six characters: 1000000 is written as "100000".
    if (numero < 0 || numero >= limite || m_texto.size() != bankfiles::TamanhoRegistro) {
        por(bankfiles::remessa::Sequencia, zeros(QString::number(numero), largura));
        return;
    }
    // The digits with their leading zeros straight into their columns.
    char16_t *destino = reinterpret_cast<char16_t *>(m_texto.data()) + (bankfiles::remessa::Sequencia.coluna - 1);
    // The digits fill from the right: 42 writes '2' in the last column, then '4', then four zeros,
    // giving "000042".
    for (int i = largura - 1; i >= 0; --i) {
        destino[i] = char16_t(u'0' + numero % 10);
        numero /= 10;
    }
}

RecusaDeCaractere::RecusaDeCaractere(qint64 sequencia, const QString &caractere)
    : Erro(Cp1252::CaractereRecusado,
           QStringLiteral("O registro %1 do arquivo de remessa tem um caractere que o banco não aceita: '%2'.")
               .arg(sequencia)
               .arg(caractere))
    , m_caractere(caractere)
{ }

// ("7", 3) gives "007". ("1234", 3) stays "1234". An empty text gives all zeros.
QString zeros(const QString &digitos, int largura)
{
    if (digitos.size() >= largura)
        return digitos;
    return QString(largura - digitos.size(), QLatin1Char('0')) + digitos;
}

QString ddmmaa(const QString &dataTexto)
{
    // The text is trimmed before it is read. A failed read gives an empty text, which por writes
    // as blanks.
    const auto data = Data::lerDdMmAaaa(QStringView(dataTexto).trimmed());
    if (!data)
        return QString();
    // A negative year goes to Data's own digitosDdMmAa instead of the digit arithmetic below.
    if (data->ano() < 0)
        return data->digitosDdMmAa();
    // Six digits in one text rather than three joined.
    QString r(6, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(r.data());
    const int partes[] = {data->dia(), data->mes(), data->ano() % 100};
    for (int i = 0; i < 3; ++i) {
        // Each part becomes two digits: day 5, month 3 and a year whose remainder is 24 give
        // "050324".
        d[2 * i] = char16_t(u'0' + partes[i] / 10 % 10);
        d[2 * i + 1] = char16_t(u'0' + partes[i] % 10);
    }
    return r;
}

QString digitosValor(Dinheiro valor, int largura, const QString &campo)
{
    // digitos gives no value when the amount does not fit largura. The error then shows the amount
    // with thousands separators and names the field.
    const auto d = valor.digitos(largura);
    if (!d)
        throw Erro(
            Erro::Estouro,
            QStringLiteral("Valor %1 não cabe no campo %2 do arquivo de remessa.").arg(valor.formatar(u"#,##0.00"), campo));
    return *d;
}

QString textoVersao()
{
#ifdef FX_VERSAO_REMESSA
    // The macro is pasted next to the literals, so it must itself expand to a string literal.
    return QStringLiteral("QZ VERSAO (" FX_VERSAO_REMESSA ")");
#else
    return QStringLiteral("QZ VERSAO (1.0.0.0)");
#endif
}

// --- header and trailer -------------------------------------------------------

void BprGravaHeader(SaidaRegistros &saida, const HeaderRemessa &h)
{
    namespace L = bankfiles::remessa::header;
    Registro400 r;
    r.por(L::Identificacao, QStringLiteral("01REMESSA"));
    r.por(L::CodigoCedente, h.codCedente);
    r.por(L::NomeCedente, Cp1252::maiusculas(h.nomeCedente));
    r.por(L::Banco, QStringLiteral("907QUORVELA"));
    r.por(L::DataGeracao, h.dia.digitosDdMmAa());
    // The discount code and its mark are written only for a discount remittance; otherwise both
    // fields stay blank.
    if (h.desconto) {
        r.por(L::CodigoDesconto, QStringLiteral("8808"));
        r.por(L::MarcaDesconto, QStringLiteral("X"));
    }
    r.por(L::Versao, textoVersao());
    saida.gravar(r);
}

void BprGravaTrailer(SaidaRegistros &saida, Dinheiro total)
{
    namespace L = bankfiles::remessa::trailer;
    Registro400 r;
    r.por(L::TipoRegistro, QStringLiteral("9"));
    // A zero or negative total leaves the field blank rather than zeros, so digitosValor never
    // sees a negative total here.
    if (total > Dinheiro())
        r.por(L::Total, digitosValor(total, L::Total.largura, QStringLiteral("total do trailer")));
    saida.gravar(r);
}

// --- title ----------------------------------------------------------------------

namespace {

namespace D = bankfiles::remessa::detalhe;

// The inscription fields: kind, then the digits to 14.
void porInscricao(Registro400 &r, const QString &tipo, const QString &codigo)
{
    const QString t = tipoInscricao(tipo);
    // An unknown kind writes neither the kind nor the digits, so both fields stay blank.
    if (t.isEmpty())
        return;
    r.por(D::TipoInscricao, t);
    r.por(D::Inscricao, zeros(codigo.trimmed(), D::Inscricao.largura));
}

// The payer's (or the drawer's) fields after the inscription.
void porPessoa(Registro400 &r, const PessoaRemessa &p, const QString &codigo)
{
    // The code is passed separately so that the drawer writer can hand over the code it has
    // already trimmed.
    porInscricao(r, p.tipo, codigo);
    r.por(D::Nome, p.nome);
    r.por(D::Endereco, p.endereco);
    r.por(D::Cep, zeros(p.cep.trimmed(), D::Cep.largura));
    // The city and the state are written in the code page's upper case; the name and the address
    // go as typed.
    r.por(D::Cidade, Cp1252::maiusculas(p.cidade));
    r.por(D::Uf, Cp1252::maiusculas(p.uf));
}

void porInstrucoes(Registro400 &r, const TituloRemessa &t)
{
    const QString letraMai = Cp1252::maiusculas(t.letraCarteira);
    // The carteira is compared in upper case, so "r" counts as R.
    const bool carteiraRS = letraMai == QLatin1String("R") || letraMai == QLatin1String("S");
    const bool carteiraAH = letraMai == QLatin1String("A") || letraMai == QLatin1String("H");
    // In descending order of their file code; only the first two rows have
    // a code slot.
    int linha = 0;
    for (const InstrucaoRemessa &ins : t.instrucoes) {
        // linha counts every instruction, including those whose case writes no code, so a third
        // instruction never reaches a code slot.
        ++linha;
        const QString &codigo = ins.codRemessa;
        const QString data = ddmmaa(ins.data);
        const QString prazo = doisDigitos(ins.prazo);
        auto porCodigoNaLinha = [&] {
            if (linha == 1)
                r.por(D::Instrucao1, codigo);
            else if (linha == 2)
                r.por(D::Instrucao2, codigo);
        };
        auto porCodigoComData = [&] {
            // Row 1 writes a blank, the code cut or padded to two, then two blanks; row 2 writes
            // three blanks and then the code. A code of "9" gives " 9   " and "   9", which the
            // field then fits.
            if (linha == 1)
                r.por(D::InstrucaoComData,
                      QLatin1Char(' ') + codigo.leftJustified(2, QLatin1Char(' '), true) + QStringLiteral("  "));
            else if (linha == 2)
                r.por(D::InstrucaoComData, QStringLiteral("   ") + codigo);
        };
        switch (ins.codigo) {
        case 1:
            r.por(D::Abatimento, digitosValor(ins.valor, D::Abatimento.largura, QStringLiteral("abatimento")));
            break;
        case 2:
            r.por(D::DataDesconto, data);
            r.por(D::Desconto, digitosValor(ins.valor, D::Desconto.largura, QStringLiteral("desconto")));
            break;
        case 4:
            // A discount without a date: the date field carries six zeros instead of blanks.
            r.por(D::DataDesconto, QStringLiteral("000000"));
            r.por(D::Desconto, digitosValor(ins.valor, D::Desconto.largura, QStringLiteral("desconto")));
            break;
        case 8:
            // Interest type 0 goes with an amount. Case 10 writes type 1 with a percentage in the
            // same field.
            r.por(D::TipoJuros, QStringLiteral("0"));
            r.por(D::Juros, digitosValor(ins.valor, D::Juros.largura, QStringLiteral("juros")));
            break;
        case 9:
            r.por(D::TipoJuros, QStringLiteral("0"));
            r.por(D::Juros, digitosValor(ins.valor, D::Juros.largura, QStringLiteral("juros")));
            // The date is written across DataInstrucao through FimInstrucao as one field, so the
            // rest of that span is blanked.
            r.por(D::DataInstrucao, D::FimInstrucao, data);
            porCodigoComData();
            break;
        case 10: {
            // The percentage with two decimals in the width of Juros.
            const auto d = ins.percentual.digitos(D::Juros.largura, 2);
            if (!d)
                throw Erro(Erro::Estouro, QStringLiteral("Percentual de comissão de permanência fora do campo."));
            r.por(D::TipoJuros, QStringLiteral("1"));
            r.por(D::Juros, *d);
            break;
        }
        case 12:
        case 13: {
            // Carteiras R and S take the percentage with three decimals
            // across the fine's percentage and days.
            const auto d = carteiraRS ? ins.percentual.digitos(D::PercentualMulta.largura + D::PrazoMulta.largura, 3)
                                      : ins.percentual.digitos(D::PercentualMulta.largura, 1);
            if (!d)
                throw Erro(Erro::Estouro, QStringLiteral("Percentual de multa fora do campo."));
            if (carteiraRS) {
                // For R and S, the three-decimal digits span both the percentage field and the
                // days field. No day count and no code slot are written.
                r.por(D::PercentualMulta, D::PrazoMulta, *d);
            } else {
                // Other carteiras place the code, one decimal in the percentage field, and the
                // prazo in the days field.
                porCodigoNaLinha();
                r.por(D::PercentualMulta, *d);
                r.por(D::PrazoMulta, prazo);
            }
            break;
        }
        case 14:
            porCodigoComData();
            // The date is left-justified to its own field, then the fine's amount follows, written
            // as one text across the span.
            r.por(D::DataInstrucao, D::FimInstrucao,
                  data.leftJustified(D::DataInstrucao.largura, QLatin1Char(' '))
                      + digitosValor(ins.valor, D::ValorMulta.largura, QStringLiteral("multa")));
            break;
        case 15:
        case 16:
            porCodigoNaLinha();
            r.por(D::PrazoDevolucao, prazo);
            break;
        case 17:
            porCodigoNaLinha();
            break;
        default:
            break;
        }
        // For A and H, the interest type is set back to 0 after every instruction, over the "1" of
        // case 10.
        if (carteiraAH)
            r.por(D::TipoJuros, QStringLiteral("0"));
        // For R and S, the interest type and amount are blanked after every instruction, erasing
        // what cases 8 to 10 wrote.
        if (carteiraRS)
            r.por(D::TipoJuros, D::Juros, QString());
    }
    // R and S also blank the return term at the end, even one that case 15 or 16 wrote.
    if (carteiraRS)
        r.por(D::PrazoDevolucao, QString());
}

} // namespace

namespace {
void gravarMensagens(SaidaRegistros &saida, const TituloRemessa &t, const QString &nn10);
} // namespace

void BprGravaDetalheTitulo(SaidaRegistros &saida, const TituloRemessa &t)
{
    const QString nn10 = nossoNumero10(t.nossoNumero, t.ncNossoNumero);
    // A blank drawer code means no drawer: the drawer text here and the occurrence-14 record below
    // are both skipped.
    const QString codSacador = t.sacador.codigo.trimmed();

    Registro400 r;
    r.por(D::TipoRegistro, QStringLiteral("1"));
    r.por(D::CodigoCedente, t.codCedente);
    r.por(D::ChaveCliente, t.chaveCliente);
    r.por(D::NossoNumero, nn10);
    // The drawer's code and name share this field with the beneficiary message. A message written
    // further down replaces them.
    if (!codSacador.isEmpty())
        r.por(D::SacadorOuMensagem, codSacador + QLatin1Char(' ') + t.sacador.nome);
    r.por(D::Carteira, t.letraCarteira);
    r.por(D::Ocorrencia, QStringLiteral("01"));
    r.por(D::SeuNumero, t.seuNumero);
    // Only 'D' (in either case), '1' or '9' fill the due date; any other kind leaves it blank.
    const char16_t tipoVenc = letraAscii(t.tipoVencimento);
    if (tipoVenc == u'D')
        r.por(D::Vencimento, ddmmaa(t.dataVencimento));
    else if (tipoVenc == u'1')
        r.por(D::Vencimento, QStringLiteral("AVISTA"));
    else if (tipoVenc == u'9')
        r.por(D::Vencimento, QStringLiteral("APREST"));
    r.por(D::Valor, digitosValor(t.valor, D::Valor.largura, QStringLiteral("valor do título")));
    r.por(D::Banco, QStringLiteral("907"));
    // A print responsibility of 'C' forces document kind 08 over the title's own code.
    if (letraAscii(t.respImpressao) == u'C')
        r.por(D::EspecieDocumento, QStringLiteral("08"));
    else
        r.por(D::EspecieDocumento, t.codDocumento);
    const QString aceite = letraMaiuscula(t.aceite);
    // An aceite of "S" goes to the file as "A". Any other value goes upper-cased, so "n" becomes
    // "N".
    r.por(D::Aceite, aceite == QLatin1String("S") ? QStringLiteral("A") : aceite);
    r.por(D::Emissao, ddmmaa(t.dataEmissao));
    porInstrucoes(r, t);
    porPessoa(r, t.sacado, t.sacado.codigo);
    if (t.mensagemCedente)
        r.por(D::SacadorOuMensagem, t.mensagemCedente->trimmed());
    // The detail record is written first, then its message records, then the drawer record; that
    // is the title's order in the file.
    saida.gravar(r);

    gravarMensagens(saida, t, nn10);

    // The drawer record carries only the keys, occurrence 14 and the drawer's person fields, with
    // the trimmed code as its inscription.
    if (!codSacador.isEmpty()) {
        Registro400 s;
        s.por(D::TipoRegistro, QStringLiteral("1"));
        s.por(D::CodigoCedente, t.codCedente);
        s.por(D::ChaveCliente, t.chaveCliente);
        s.por(D::NossoNumero, nn10);
        s.por(D::Ocorrencia, QStringLiteral("14"));
        porPessoa(s, t.sacador, codSacador);
        saida.gravar(s);
    }
}

// --- messages ---------------------------------------------------------------------

namespace {

// A message line that carries no text once its tabs are blanks: it goes
// into the next line's carriage control instead of a slot.
bool linhaSemTexto(QStringView linha) { return linha.trimmed().isEmpty(); }

// The message records of a title whose nosso número field is `nn10`.
void gravarMensagens(SaidaRegistros &saida, const TituloRemessa &t, const QString &nn10)
{
    namespace M = bankfiles::remessa::mensagem;
    for (const MensagemRemessa &mensagem : t.mensagens) {
        // Receipt messages ("C") are skipped here and write no records of their own.
        if (localDoRecibo(mensagem.local))
            continue;
        // A place other than V or F writes no occurrence code, so that field stays blank.
        const char16_t local = letraAscii(mensagem.local);
        // One record is reused for the whole message: fixos clears it and rewrites the keys before
        // each group of three lines.
        Registro400 r;
        auto fixos = [&] {
            r.limpar();
            r.por(M::TipoRegistro, QStringLiteral("1"));
            r.por(M::TipoInscricao, QStringLiteral("02"));
            r.por(M::InscricaoCedente, t.inscricaoCedente);
            r.por(M::CodigoCedente, t.codCedente);
            r.por(M::ChaveCliente, t.chaveCliente);
            r.por(M::NossoNumero, nn10);
            r.por(M::Carteira, t.letraCarteira);
            if (local == u'V')
                r.por(M::Ocorrencia, QStringLiteral("98"));
            else if (local == u'F')
                r.por(M::Ocorrencia, QStringLiteral("94"));
        };
        fixos();
        // The carriage control of the next line: blank, or "0" after one
        // line without text, "-" after more.
        char16_t pendente = u' ';
        int slot = 0;
        // Tabs go into the record as blanks, like every control character.
        PercorreLinhas(mensagem.texto, t.larguraMensagem, [&](QStringView linha) {
            if (linhaSemTexto(linha)) {
                // Blank lines before a text line: the first turns ' ' into '0', a second turns it
                // into '-', and any more keep '-'.
                pendente = pendente == u' ' ? u'0' : u'-';
                return;
            }
            r.por(M::Controle[slot], QStringView(&pendente, 1));
            r.por(M::Linha[slot], linha);
            pendente = u' ';
            // When the third slot is filled, the record is written and restarted. Seven text lines
            // therefore give records of 3, 3 and 1 lines.
            if (slot == 2) {
                saida.gravar(r);
                fixos();
                slot = 0;
            } else {
                ++slot;
            }
        });
        // A partly filled record is written at the end. Trailing blank lines only change pendente,
        // and a message without text writes no record.
        if (slot > 0)
            saida.gravar(r);
    }
}

} // namespace

// 'c' or 'C' after trimming; "CC" and an empty text do not count.
bool localDoRecibo(QStringView local) { return letraAscii(local) == u'C'; }

qint64 registrosDaMensagem(QStringView texto, int largura)
{
    // Only lines with text are counted, and (lines + 2) / 3 rounds up: 7 lines give 3 records, 0
    // lines give 0, as gravarMensagens fills its slots.
    qint64 linhas = 0;
    PercorreLinhas(texto, largura, [&linhas](QStringView linha) {
        if (!linhaSemTexto(linha))
            ++linhas;
    });
    // Three lines a record.
    return (linhas + 2) / 3;
}

qint64 registrosDaMensagem(QByteArrayView utf8, int largura)
{
    // Most messages are one line that fits, which needs no decoding: a
    // character takes one byte or more, so a text without line breaks of no
    // more bytes than the width is one line. It has text when it holds a byte
    // of ASCII other than white space (such a byte is always a character of
    // its own); one of blanks alone has none.
    if (!utf8.contains('\r') && !utf8.contains('\n') && (largura <= 0 || utf8.size() <= largura)) {
        // ascii stays true only while every byte is below 0x80. The first ASCII byte that is not
        // white space answers 1 at once.
        bool ascii = true;
        for (const char c : utf8) {
            if (uchar(c) >= 0x80)
                ascii = false;
            else if (!QChar::isSpace(uchar(c)))
                return 1;
        }
        // A text of ASCII white space alone has no record. One with a non-ASCII byte is decoded,
        // because whether that character counts as white space is settled only after decoding.
        if (ascii)
            return 0;
    }
    return registrosDaMensagem(QString::fromUtf8(utf8), largura);
}

void BprGravaMensagens(SaidaRegistros &saida, const TituloRemessa &t)
{
    // The message records only, keyed by the same nosso número the detail uses, without the detail
    // or drawer records.
    gravarMensagens(saida, t, nossoNumero10(t.nossoNumero, t.ncNossoNumero));
}

// --- requests -------------------------------------------------------------------------

namespace {

// These are the keys shared by every request record; the chave cliente is not set here.
Registro400 comunsDoPedido(const QString &codCedente, const QString &nn10, const QString &ocorrencia)
{
    Registro400 r;
    r.por(D::TipoRegistro, QStringLiteral("1"));
    r.por(D::CodigoCedente, codCedente);
    r.por(D::NossoNumero, nn10);
    r.por(D::Ocorrencia, ocorrencia);
    return r;
}

} // namespace

qint64 registrosDaAlteracao(const QList<qint64> &codigos)
{
    // Each code up to 89 takes one record, and any codes above 89 add one drawer record in all:
    // codes {4, 6, 90, 92} give 2 + 1 = 3.
    const auto campos = std::count_if(codigos.cbegin(), codigos.cend(), [](qint64 c) { return c <= 89; });
    return campos + (campos < codigos.size() ? 1 : 0);
}

qint64 registrosDaAlteracao(const AlteracaoRemessa &alteracao)
{
    QList<qint64> codigos;
    codigos.reserve(alteracao.campos.size());
    for (const CampoAlterado &c : alteracao.campos)
        codigos << c.codigo;
    return registrosDaAlteracao(codigos);
}

void BprGravaDetalheAlteracao(SaidaRegistros &saida, const AlteracaoRemessa &a)
{
    const QString nn10 = nossoNumero10(a.nossoNumero, a.ncNossoNumero);
    // The drawer's fields by code. For a repeated code, insert keeps the last content.
    QMap<qint64, QString> sacador;
    bool temSacador = false;
    for (const CampoAlterado &c : a.campos) {
        if (c.codigo > 89) {
            temSacador = true;
            sacador.insert(c.codigo, c.conteudo);
        }
    }
    if (temSacador) {
        Registro400 r = comunsDoPedido(a.codCedente, nn10, QStringLiteral("24"));
        // Codes 90 and 91 are the kind and the inscription. A code that is missing reads as an
        // empty text, so without 90 no inscription is written.
        porInscricao(r, sacador.value(90), sacador.value(91));
        r.por(D::Nome, sacador.value(92));
        r.por(D::Endereco, sacador.value(93));
        // The CEP is written only when code 95 was sent, because zeros on an empty text would fill
        // the field with zeros.
        if (sacador.contains(95))
            r.por(D::Cep, zeros(sacador.value(95).trimmed(), D::Cep.largura));
        r.por(D::Cidade, Cp1252::maiusculas(sacador.value(94)));
        r.por(D::Uf, sacador.value(96));
        saida.gravar(r);
    }
    // Each remaining code writes its own record, with that code as the occurrence, in the order of
    // campos. A code not in the switch writes only the common keys.
    for (const CampoAlterado &c : a.campos) {
        if (c.codigo > 89)
            continue;
        const QString &conteudo = c.conteudo;
        // The occurrence is the field code in two digits: 6 gives "06".
        Registro400 r = comunsDoPedido(a.codCedente, nn10, doisDigitos(c.codigo));
        switch (c.codigo) {
        case 4:
        case 5: {
            const auto valor = bankfiles::remessa::valorAbatimentoPedido(conteudo);
            if (!valor)
                throw Erro(dados::ErroComando, QStringLiteral("Valor de abatimento inválido no pedido de alteração %1: '%2'.")
                                                   .arg(a.codAlteracao)
                                                   .arg(conteudo));
            r.por(D::Abatimento, digitosValor(*valor, D::Abatimento.largura, QStringLiteral("abatimento")));
            break;
        }
        case 6: {
            const QString data = ddmmaa(conteudo);
            // A content that is not a readable date is written trimmed as it stands.
            r.por(D::Vencimento, data.isEmpty() ? conteudo.trimmed() : data);
            break;
        }
        case 7:
            r.por(D::ChaveCliente, conteudo);
            break;
        case 8: {
            const QString t = conteudo.trimmed();
            const bool numerico = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar ch) { return ch.isDigit(); });
            // Content made only of digits is zero-padded to the field; anything else goes as
            // typed, cut or padded with blanks.
            r.por(D::SeuNumero, numerico ? zeros(t, D::SeuNumero.largura) : conteudo);
            break;
        }
        case 16:
            r.por(D::PrazoDevolucao, zeros(conteudo.trimmed(), D::PrazoDevolucao.largura));
            break;
        case 18:
            r.por(D::Nome, conteudo);
            break;
        case 19:
            r.por(D::Endereco, conteudo);
            break;
        case 20:
            r.por(D::Cidade, conteudo);
            break;
        case 21:
            // The CEP goes as typed here, unlike the drawer's, which is zero-padded.
            r.por(D::Cep, conteudo);
            break;
        default:
            break;
        }
        saida.gravar(r);
    }
}

void BprGravaDetalheBaixa(SaidaRegistros &saida, const BaixaRemessa &b)
{
    Registro400 r = comunsDoPedido(b.codCedente, nossoNumero10(b.nossoNumero, b.ncNossoNumero), QStringLiteral("02"));
    // A write-off carries occurrence 02 and thirteen zeros as its value, beside the common keys.
    r.por(D::Valor, QStringLiteral("0000000000000"));
    saida.gravar(r);
}

} // namespace fx::remittance
