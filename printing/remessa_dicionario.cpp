// The print dictionary of a title listed from a remittance file.

#include "printing/remessa.h"

#include "bankfiles/layout_remessa.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "titles/base/formatos.h"

#include <algorithm>

namespace fx::impressao {
namespace {

namespace D = bankfiles::remessa::detalhe;
namespace M = bankfiles::remessa::mensagem;
using bankfiles::Campo400;

// Reads the fields of the title's record, refusing with the title named.
class Registro {
public:
    // The record is held by reference, so the string passed in must outlive the Registro; the
    // nosso número serves only to name the title in refusals.
    Registro(const QString &texto, const QString &nossoNumero)
        : m_texto(texto)
        , m_nosso(nossoNumero)
    { }

    // aparado is the trimmed form, for fields whose padding must not reach the dictionary.
    QString campo(const Campo400 &c) const { return bankfiles::campo(m_texto, c); }
    // The fields `de` to `ate`, one after the other in the layout, as one.
    QString campo(const Campo400 &de, const Campo400 &ate) const { return bankfiles::campos(m_texto, de, ate); }
    QString aparado(const Campo400 &c) const { return campo(c).trimmed(); }
    QString aparado(const Campo400 &de, const Campo400 &ate) const { return campo(de, ate).trimmed(); }

    // Throws ErroComando every time. The phrase passed in reads after "tem" in the message, for
    // instance "valor inválido".
    [[noreturn]] void recusar(const QString &oque) const
    {
        throw Erro(dados::ErroComando, QStringLiteral("O Título de nosso número %1 do arquivo tem %2. Impressão não"
                                                      " permitida.")
                                           .arg(m_nosso, oque));
    }

    // A digit field of the file read exactly, with its implied decimals.
    Dinheiro valor(const Campo400 &c, const QString &nome) const
    {
        // The raw field is checked, so a blank inside the digits refuses the title. Digits
        // "0000000012345" read as 123.45 with the two implied decimals.
        const QString d = campo(c);
        const auto v = soDigitos(d) ? Dinheiro::lerDigitos(d, 2) : std::nullopt;
        if (!v)
            recusar(nome + QStringLiteral(" inválido"));
        return *v;
    }
    // The amount of an instruction: the remittance writer leaves the field
    // all blank when the title has no such instruction (and carteiras R and S
    // always blank the interest), so an all-blank field is no amount. Any
    // other character than a digit is still refused.
    Dinheiro valorDeInstrucao(const Campo400 &c, const QString &nome) const
    {
        // Only an all-blank field counts as no amount; a field mixing blanks and digits goes on to
        // valor and is refused.
        if (campo(c).trimmed().isEmpty())
            return Dinheiro();
        return valor(c, nome);
    }
    // A whole number field; blanks read as 0.
    qint64 numero(const Campo400 &c, const QString &nome) const
    {
        // Unlike valor, the field is trimmed first, so " 12" reads as 12 and an all-blank field
        // reads as 0.
        const QString d = aparado(c);
        if (d.isEmpty())
            return 0;
        if (!soDigitos(d))
            recusar(nome + QStringLiteral(" inválido"));
        return d.toLongLong();
    }
    // A date ddmmyy as dd/mm/20yy.
    QString data(const Campo400 &c, const QString &nome) const
    {
        const QString d = aparado(c);
        // Anything other than six digits is refused before parsing; "310124" gives 31/01/2024.
        const auto lida = (d.size() == 6 && soDigitos(d)) ? Data::lerDigitosDdMmAa(d) : std::nullopt;
        if (!lida || !lida->valida())
            recusar(nome + QStringLiteral(" inválida"));
        return lida->ddMmAaaa();
    }

private:
    // A reference into the caller's record list, valid while BprMontaDadosArquivo runs.
    const QString &m_texto;
    QString m_nosso;
};

// A number laid into its pattern with leading zeros ("00000-000",
// "000.000.000-00"): the digits read as a number first, so leading zeros of
// a wider field go.
QString noPadrao(const QString &digitos, QStringView padrao)
{
    QString semZeros = digitos;
    // The loop keeps the last digit, so an all-zero field still yields "0" rather than an empty
    // string.
    while (semZeros.size() > 1 && semZeros.startsWith(u'0'))
        semZeros.remove(0, 1);
    return titles::formatos::digitosNoPadrao(semZeros, padrao);
}

QString cep(const QString &texto)
{
    const QString d = texto.trimmed();
    // A CEP with anything but digits is printed as found rather than refused.
    return soDigitos(d) ? noPadrao(d, u"00000-000") : d;
}

QString inscricao(const QString &tipo, const QString &texto)
{
    const QString d = texto.trimmed();
    if (!soDigitos(d))
        return d;
    // Type "F" takes the CPF pattern and "J" the CNPJ one. Any other type, or a number containing
    // non-digits, prints unformatted.
    if (tipo == QLatin1String("F"))
        return noPadrao(d, u"000.000.000-00");
    if (tipo == QLatin1String("J"))
        return noPadrao(d, u"00.000.000/0000-00");
    return d;
}

// The title's record: the first title record of that nosso número.
qsizetype indiceDoTitulo(const QString &nossoNumero, const QStringList &registros)
{
    qsizetype indice = -1;
    for (qsizetype i = 0; i < registros.size(); ++i) {
        const QString &reg = registros.at(i);
        // Only a type-1 record with occurrence 01 counts, so message records for the same nosso
        // número are passed over. When there are duplicates, the first one wins.
        if (bankfiles::campo(reg, D::TipoRegistro) == QLatin1String("1")
            && bankfiles::campo(reg, D::Ocorrencia) == QLatin1String("01")
            && bankfiles::campo(reg, D::NossoNumero) == nossoNumero) {
            indice = i;
            break;
        }
    }
    // SemRegistroAtual, not ErroComando, so a title absent from the records is told apart from a
    // malformed one.
    if (indice < 0)
        throw Erro(dados::SemRegistroAtual,
                   QStringLiteral("O Título de nosso número %1 não foi encontrado no arquivo.").arg(nossoNumero));
    return indice;
}

// Issue date, aceite, numbers, amount and due date.
void definirDadosDoTitulo(DicImpressao &d, const Registro &r, const QString &nossoNumero)
{
    d.definir(chave::DtEmissao, r.data(D::Emissao, QStringLiteral("data de emissão")));
    // Any aceite other than "A", blanks included, prints as "N".
    d.definir(chave::IndAceite, r.aparado(D::Aceite).toUpper() == QLatin1String("A") ? QStringLiteral("S") : QStringLiteral("N"));
    // Of the ten digits, the first eight are the number and the last two follow a dot:
    // "1234567890" becomes "12345678.90".
    d.definir(chave::NossoNum, nossoNumero.left(8));
    d.definir(chave::NossoNumero, nossoNumero.left(8) + u'.' + nossoNumero.right(2));
    d.definir(chave::SeuNumero, r.aparado(D::SeuNumero));
    d.valor = r.valor(D::Valor, QStringLiteral("valor"));
    d.definir(chave::ValorTitulo, formatarValorBoleto(d.valor));
    // Compared untrimmed and upper-cased; the words AVISTA and APREST become the codes "V" and
    // "A", and anything else must be a valid date.
    const QString vencimento = r.campo(D::Vencimento).toUpper();
    if (vencimento == QLatin1String("AVISTA"))
        d.definir(chave::DtVencto, QStringLiteral("V"));
    else if (vencimento == QLatin1String("APREST"))
        d.definir(chave::DtVencto, QStringLiteral("A"));
    else
        d.definir(chave::DtVencto, r.data(D::Vencimento, QStringLiteral("data de vencimento")));
}

void definirSacado(DicImpressao &d, const Registro &r)
{
    d.definir(chave::SacadoCep, cep(r.campo(D::Cep)));
    d.definir(chave::SacadoCidade, r.aparado(D::Cidade));
    // Inscription type 01 takes the person pattern and 02 the company one; any other type leaves
    // the number unformatted.
    const QString tipoSacado = r.campo(D::TipoInscricao);
    d.definir(chave::SacadoDoc, inscricao(tipoSacado == QLatin1String("01")   ? QStringLiteral("F")
                                          : tipoSacado == QLatin1String("02") ? QStringLiteral("J")
                                                                              : QString(),
                                          r.campo(D::Inscricao)));
    d.definir(chave::SacadoLograd, r.aparado(D::Endereco));
    d.definir(chave::SacadoNome, r.aparado(D::Nome));
    d.definir(chave::SacadoUf, r.aparado(D::Uf));
}

// The beneficiary: its code as the file has it, then its register.
void definirCedente(Conexao &conexao, DicImpressao &d, const Registro &r)
{
    // Taken untrimmed and required to be all digits. The first 4 characters are the agency, the
    // next 7 the code, and the 2 after them its check digits.
    const QString codigoCedente = r.campo(D::CodigoCedente);
    if (!soDigitos(codigoCedente))
        r.recusar(QStringLiteral("código do beneficiário inválido"));
    const QString agencia = codigoCedente.left(4);
    d.definir(chave::CodAgencia, agencia);
    d.definir(chave::CodCedente, codigoCedente.mid(4, 7));
    d.definir(chave::NcCedente, codigoCedente.mid(11, 2));

    // The beneficiary's register.
    Registros ced = conexao.consultar(QStringLiteral("SELECT * FROM TBCEDENTE WHERE Cod_cedente = ?"), {codigoCedente});
    if (ced.fim())
        r.recusar(QStringLiteral("o beneficiário %1, que não está cadastrado").arg(codigoCedente));
    // The agency's check digits are printed in the beneficiary's code; a
    // library that cannot give them refuses the title.
    const Bancos::Digitos ncAgencia = Bancos::nnumcalc(agencia, 4);
    // The library's answer must be exactly two decimal digits. A failed calculation or any other
    // shape refuses the title, and the library's code goes into the message.
    if (!ncAgencia.calculados() || ncAgencia.digitos.size() != 2 || !soDigitos(ncAgencia.digitos))
        r.recusar(QStringLiteral("uma agência (%1) cujos dígitos não puderam ser calculados (código %2)")
                      .arg(agencia)
                      .arg(ncAgencia.codigo));
    const QString codCadastro = ced.texto(QStringLiteral("Cod_cedente"));
    // Fifteen characters: agency (4), its check digits (2) and 9 from position 4 of the registered
    // code. Only a 15-digit result gets the pattern; anything else prints as joined.
    const QString quinze = agencia + ncAgencia.digitos + codCadastro.mid(4, 9);
    d.definir(chave::CedenteCod, soDigitos(quinze) && quinze.size() == 15
                                     ? titles::formatos::digitosNoPadrao(quinze, u"0000-00 000000.0-00")
                                     : quinze);
    d.definir(chave::CedenteCep, cep(ced.texto(QStringLiteral("Cep"))));
    d.definir(chave::CedenteCidade, ced.texto(QStringLiteral("Cidade")).trimmed());
    d.definir(chave::CedenteDoc, inscricao(ced.texto(QStringLiteral("Tipo_inscricao_cedente")).toUpper(),
                                           ced.texto(QStringLiteral("cod_inscricao"))));
    d.definir(chave::CedenteLograd, ced.texto(QStringLiteral("endereco")).trimmed());
    d.definir(chave::CedenteNome, ced.texto(QStringLiteral("Nome_cedente")).trimmed());
    d.definir(chave::CedenteUf, ced.texto(QStringLiteral("UF")));
}

// Species of the carteira (by its remittance code) and abbreviation of
// the document kind ("08" is document 1); the place of payment.
void definirEspecie(Conexao &conexao, DicImpressao &d, const Registro &r)
{
    // Matched on cod_remessa; when several carteiras share it, the lowest cod_carteira wins.
    const QVariant especie = conexao.valorUnico(
        QStringLiteral("SELECT cod_especie FROM TBCARTEIRA WHERE cod_remessa = ? ORDER BY cod_carteira LIMIT 1"),
        {r.aparado(D::Carteira)});
    if (especie.isNull())
        r.recusar(QStringLiteral("uma carteira (código de remessa '%1') que não existe").arg(r.aparado(D::Carteira)));
    // The literal "08" maps to document 1 before any parsing. Any other value is read as a number
    // and looked up as it is, so an unknown kind is refused by the lookup.
    const qint64 documento = r.campo(D::EspecieDocumento) == QLatin1String("08")
                                 ? 1
                                 : r.numero(D::EspecieDocumento, QStringLiteral("tipo de documento"));
    const QVariant abreviatura = conexao.valorUnico(
        QStringLiteral("SELECT abreviatura_documento FROM TBDOCUMENTO WHERE Numero_Documento = ?"), {documento});
    if (abreviatura.isNull())
        r.recusar(QStringLiteral("um tipo de documento (%1) que não existe").arg(documento));
    d.definir(chave::EspecieDoc, especie.toString() + u'/' + abreviatura.toString());
    d.definir(chave::LocalPagto, TextoLocalPagamento);
}

// The instructions, in their fixed order, numbered without gaps.
void definirInstrucoes(DicImpressao &d, const Registro &r)
{
    // These reads all happen before any instruction is written, so a malformed field among them
    // refuses the title even when its instruction would not print.
    const Dinheiro abatimento = r.valorDeInstrucao(D::Abatimento, QStringLiteral("abatimento"));
    const Dinheiro desconto = r.valorDeInstrucao(D::Desconto, QStringLiteral("desconto"));
    const qint64 dataDesconto = r.numero(D::DataDesconto, QStringLiteral("data de desconto"));
    const Dinheiro juros = r.valorDeInstrucao(D::Juros, QStringLiteral("juros"));
    // A TipoJuros of "1" marks a monthly rate. For example, 1000.00 at rate 30.00 gives 1000.00 ×
    // 30.00 ÷ 3000 = 10.00 a day; any other type takes juros as the daily amount.
    const bool jurosMensais = r.campo(D::TipoJuros) == QLatin1String("1");
    const qint64 multa = r.numero(D::PercentualMulta, QStringLiteral("percentual de multa")); // one decimal
    const qint64 diasMulta = r.numero(D::PrazoMulta, QStringLiteral("prazo de multa"));
    const qint64 dias = r.numero(D::PrazoDevolucao, QStringLiteral("prazo"));
    const qint64 codigoA = r.numero(D::Instrucao1, QStringLiteral("instrução"));
    const qint64 codigoB = r.numero(D::Instrucao2, QStringLiteral("instrução"));
    // Any non-blank character in the area up to FimInstrucao marks it as dated. That picks
    // instruction 9 over 8 for interest and supplies the date for 9 and 14.
    const bool areaDatada = !r.aparado(D::DataInstrucao, D::FimInstrucao).isEmpty();
    const auto temCodigo = [&](qint64 c) { return codigoA == c || codigoB == c; };
    const auto dataDatada = [&] { return r.data(D::DataInstrucao, QStringLiteral("data de instrução")); };
    // A monthly rate gives the amount of one day: amount × rate ÷ 3000.
    const Dinheiro jurosDia = jurosMensais ? d.valor.vezes(juros, 3000) : juros;
    const QString zero = QStringLiteral("0");

    // n counts only instructions actually written, so the keys run 1, 2, 3 without gaps whatever
    // is skipped.
    int n = 0;
    const auto instrucao = [&](int codigo, const QString &data, const QString &prazo, Dinheiro valor, Percentual percentual) {
        d.definir(chave::instrucao(++n), BprTextoInstrucao(codigo, data, prazo, valor, percentual));
    };
    if (abatimento > Dinheiro())
        instrucao(1, QString(), zero, abatimento, Percentual());
    // A discount with a date prints as text 2 and one without as text 4; the two conditions
    // exclude each other.
    if (dataDesconto > 0 && desconto > Dinheiro())
        instrucao(2, r.data(D::DataDesconto, QStringLiteral("data de desconto")), zero, desconto, Percentual());
    if (desconto > Dinheiro() && dataDesconto == 0)
        instrucao(4, QString(), zero, desconto, Percentual());
    if (juros > Dinheiro() && !areaDatada)
        instrucao(8, QString(), zero, jurosDia, Percentual());
    if (juros > Dinheiro() && areaDatada)
        instrucao(9, dataDatada(), zero, jurosDia, Percentual());
    const Percentual percentualMulta = Percentual::deUnidades(multa * 1000);
    // Codes 18 and 20, found in either instruction field, select texts 12 and 13; both print when
    // both codes are present.
    if (multa > 0 && temCodigo(18))
        instrucao(12, QString(), QString::number(diasMulta), Dinheiro(), percentualMulta);
    if (multa > 0 && temCodigo(20))
        instrucao(13, QString(), QString::number(diasMulta), Dinheiro(), percentualMulta);
    // The writer puts instruction 14's amount right after its date.
    if (r.numero(D::InstrucaoComData, QStringLiteral("instrução datada")) == 78)
        instrucao(14, dataDatada(), zero, r.valorDeInstrucao(D::ValorMulta, QStringLiteral("valor da instrução datada")),
                  Percentual());
    // Codes 15 and 9 both carry the prazo, as texts 15 and 16, while code 23 gives text 17 with no
    // values.
    if (dias > 0 && temCodigo(15))
        instrucao(15, QString(), QString::number(dias), Dinheiro(), Percentual());
    if (dias > 0 && temCodigo(9))
        instrucao(16, QString(), QString::number(dias), Dinheiro(), Percentual());
    if (temCodigo(23))
        instrucao(17, QString(), zero, Dinheiro(), Percentual());
}

// The message records that follow the title's, while they carry its
// nosso número; lines past a side's 29 are left out.
void lerMensagens(DicImpressao &d, const QStringList &registros, qsizetype indice, const QString &nossoNumero)
{
    // Cleared first so only this title's lines end up in the dictionary.
    d.mensagens.limpar();
    int frente = 0, verso = 0;
    // The scan starts at the title record and stops at the first record whose message nosso-número
    // field differs.
    for (qsizetype i = indice; i < registros.size() && bankfiles::campo(registros.at(i), M::NossoNumero) == nossoNumero; ++i) {
        const QString &reg = registros.at(i);
        const QString ocorrencia = bankfiles::campo(reg, M::Ocorrencia);
        const bool ehFrente = ocorrencia == QLatin1String("94");
        // Occurrence 94 fills the front and 98 the back; other records in the run are skipped
        // without ending it.
        if (!ehFrente && ocorrencia != QLatin1String("98"))
            continue;
        for (const Campo400 &campoLinha : M::Linha) {
            const QString linha = bankfiles::campo(reg, campoLinha).trimmed();
            int &usadas = ehFrente ? frente : verso;
            // Blank lines take a slot as well, and lines past LinhasMensagem are counted but not
            // stored.
            if (usadas < LinhasMensagem)
                (ehFrente ? d.mensagens.frente : d.mensagens.verso)[size_t(usadas)] = linha;
            ++usadas;
        }
    }
}

} // namespace

DicImpressao BprMontaDadosArquivo(Conexao &conexao, const QString &nossoNumero, const QStringList &registros)
{
    // Checked before any record is searched: eight digits of number and two check digits.
    if (nossoNumero.size() != 10 || !soDigitos(nossoNumero))
        throw Erro(dados::ErroComando, QStringLiteral("Nosso número inválido: '%1'.").arg(nossoNumero));

    const qsizetype indice = indiceDoTitulo(nossoNumero, registros);
    const QString &texto = registros.at(indice);
    // r refers to the string inside registros, which lives for the whole call.
    const Registro r(texto, nossoNumero);
    DicImpressao d;

    // definirInstrucoes reads d.valor, which definirDadosDoTitulo sets, so that step must come
    // first. Any refusal throws, so no partial dictionary is returned.
    definirDadosDoTitulo(d, r, nossoNumero);
    definirSacado(d, r);
    definirCedente(conexao, d, r);
    definirEspecie(conexao, d, r);
    definirInstrucoes(d, r);
    // The drawer's code and name, or the beneficiary-receipt message.
    if (const QString msg = r.aparado(D::SacadorOuMensagem); !msg.isEmpty())
        d.definir(chave::CedenteMsg, msg);
    // Message lines come last and are read from the record list rather than from the title record.
    lerMensagens(d, registros, indice, nossoNumero);
    return d;
}

} // namespace fx::impressao
