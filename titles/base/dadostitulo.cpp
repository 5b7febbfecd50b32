/*
 * Reads the instruction numbers typed on the title screens and writes a title, or a series of
 * parcels, to the database in one transaction. gravarTitulo hands the data to Gravacao. Its
 * executar first checks the series or the typed nosso número, then opens the transaction. For each
 * parcel it takes a title code and a nosso número, inserts the TBTITULO row with its instructions
 * and messages, and advances the beneficiary's last nosso número. After the parcels it registers a
 * new payer and drawer. Every failure leaves as a Recusa or an Erro, with passo naming the step;
 * gravarTitulo turns it into a result with no titles while the transaction guard rolls back.
 */
#include "titles/base/dadostitulo.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/procedimentos/localimpressao.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/titulos.h"
#include "core/procedimentos/utilitarios.h"
#include "registers/sacado_dados.h"
#include "titles/base/numerostitulo.h"
#include "titles/base/tabelastitulo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fx::titles {

CamposInstrucao camposInstrucao(int codigo)
{
    // The fields of each instruction's sentence on the title screens
    // ("Pagto até <date>, desconto R$ <amount>", ...).
    CamposInstrucao c;
    // Worked: code 3 takes a date, a percentage and a value; code 12 takes a term and a
    // percentage. Any code not listed here, 17 among them, takes no field, so
    // gravarInstrucoesTitulo writes zeros for it.
    switch (codigo) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 8:
        c.valor = true;
        break;
    case 2:
    case 9:
    case 14:
        c.data = c.valor = true;
        break;
    case 3:
        c.data = c.percentual = c.valor = true;
        break;
    case 7:
        c.percentual = c.valor = true;
        break;
    case 10:
    case 18:
        c.percentual = true;
        break;
    case 11:
    case 15:
    case 16:
        c.prazo = true;
        break;
    case 12:
    case 13:
        c.prazo = c.percentual = true;
        break;
    default:
        break;
    }
    return c;
}

// These are exactly the four codes to which camposInstrucao gives a date.
bool instrucaoDatada(int codigo) { return codigo == 2 || codigo == 3 || codigo == 9 || codigo == 14; }

namespace {

// The read value in units of 10^-casas; nothing when it is no value or
// does not fit.
std::optional<std::int64_t> unidadesLidas(const NumeroDigitado &n, int casas)
{
    // A text with more decimals than asked is refused rather than rounded.
    if (!n.lido() || n.valor.casas > casas)
        return std::nullopt;
    // The scaling runs in 128 bits so that it cannot overflow before the range check. Worked: 125
    // units read at 1 decimal and scaled to 2 decimals become 1250.
    __int128 u = n.valor.unidades;
    for (int i = n.valor.casas; i < casas; ++i)
        u *= 10;
    if (u > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return static_cast<std::int64_t>(u);
}

} // namespace

std::optional<Dinheiro> lerValor(QStringView texto)
{
    if (const auto u = unidadesLidas(lerDecimal(texto, Dinheiro::casas), Dinheiro::casas))
        return Dinheiro::deUnidades(*u);
    return std::nullopt;
}

std::optional<Percentual> lerPercentual(QStringView texto, int casas)
{
    // The text may carry at most `casas` decimals, capped at the type's own, but the units always
    // come out at Percentual::casas. A one-decimal fine percentage and a two-decimal one therefore
    // share one scale.
    if (const auto u = unidadesLidas(lerDecimal(texto, std::min(casas, Percentual::casas)), Percentual::casas))
        return Percentual::deUnidades(*u);
    return std::nullopt;
}

std::optional<qint64> lerPrazo(QStringView texto)
{
    // Scaling to 0 decimals refuses any typed fraction, so a term is only ever a whole number of
    // days.
    if (const auto u = unidadesLidas(lerDias(texto), 0))
        return qint64(*u);
    return std::nullopt;
}

int casasPercentual(int codigo) { return codigo == 12 || codigo == 13 ? 1 : 2; }

bool DadosTitulo::algumaInstrucao() const
{
    for (const InstrucaoTitulo &i : instrucoes)
        if (i.marcada)
            return true;
    return false;
}

QList<Data> vencimentosParcelas(Data primeiro, const SerieParcelas &serie)
{
    QList<Data> r;
    // A count below one or an invalid first date yields an empty list; otherwise the list holds
    // exactly quantidade dates, starting with the first.
    if (serie.quantidade < 1 || !primeiro.valida())
        return r;
    r << primeiro;
    Data atual = primeiro;
    for (int parcela = 2; parcela <= serie.quantidade; ++parcela) {
        // Worked with day 31 and a first due date of 31 January: the next date is the last day of
        // February (28 or 29), then 31 March. With day 10 and a first date on the 1st, the next
        // date is the 10th of that same month.
        if (serie.regra == RegraVencimento::Dia) {
            int mes = atual.mes();
            int ano = atual.ano();
            // A first due date on the 1st, with another day chosen, is
            // followed by that day of the same month; otherwise the chosen
            // day of the next month.
            if (serie.dia == 1 || atual.dia() != 1) {
                if (++mes > 12) {
                    mes = 1;
                    ++ano;
                }
            }
            atual = Data(std::min(serie.dia, Data::diasDoMes(mes, ano)), mes, ano);
            // prepararSerie turns this throw into a refusal before the database is touched.
            if (!atual.valida())
                throw Erro(Erro::Estouro, QStringLiteral("Data de vencimento inválida"));
        } else {
            // Under the term rule, each parcel falls prazo days after the one before it.
            atual = atual.somarDias(serie.prazo);
        }
        r << atual;
    }
    return r;
}

QString seuNumeroParcela(const QString &seuNumero, int parcela, int quantidade)
{
    // Worked: "ABC" as parcel 3 of 12 becomes "ABC0312".
    return seuNumero + QStringLiteral("%1%2").arg(parcela, 2, 10, QLatin1Char('0')).arg(quantidade, 2, 10, QLatin1Char('0'));
}

QString mensagemTituloNossoNumeroExistente(qint64 nossoNumero, const QString &digitos)
{
    // The number is shown left-padded to 8 digits, followed by a dash and its check digits.
    return QStringLiteral("O Título de Nosso Número ") + QString::number(nossoNumero).rightJustified(8, u'0') + u'-' + digitos
           + QStringLiteral(" já existe para o Beneficiário informado. Inclusão não permitida.");
}

DigitosNossoNumero calcularDigitosNossoNumero(const QString &nossoNumero8)
{
    DigitosNossoNumero r;
    try {
        const Bancos::Digitos d = Bancos::nnumcalc(nossoNumero8, int(nossoNumero8.size()));
        bool ok = false;
        const int digitos = d.digitos.trimmed().toInt(&ok);
        // The library writes the two digits; the old callers read them as a
        // number written with two digits. Anything else is no answer.
        if (!d.calculados() || !ok || digitos < 0 || digitos > 99)
            r.recusa = MensagemFalhaNnumcalc + QString::number(d.codigo);
        else
            r.digitos = QStringLiteral("%1").arg(digitos, 2, 10, QLatin1Char('0'));
    } catch (const Erro &e) {
        // The library cannot be loaded: the loader's text says which.
        r.recusa = e.descricao();
    }
    return r;
}

namespace {

const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");

// Every S/N column of TBTITULO is written through these two texts.
QString flag(bool sim) { return sim ? Sim : Nao; }

// An absent amount becomes a null QVariant rather than a zero.
QVariant real(const std::optional<Dinheiro> &v) { return v ? QVariant(v->paraReal()) : QVariant(); }

QVariant real(const std::optional<Percentual> &v) { return v ? QVariant(v->paraReal()) : QVariant(); }

// A failure of one step, as the save reports it; everything is rolled back
// by the transaction guard as the exception leaves its scope.
struct Recusa {
    // Every Recusa thrown in this file leaves causa empty; only the Erro and std::exception
    // catches in gravarTitulo give a cause.
    FalhaGravacao falha;
    QString mensagem;
    QString causa;
};

// Ind_Impressao is always written as 'N'. The 36 placeholders follow the exact order of the list
// that gravarParcela passes, so a new column must go into both at the same position.
const QString InsertTitulo = QStringLiteral(
    "INSERT INTO TBTITULO (tipo_vencimento, Cod_Titulo, Tipo_cobranca, resp_impressao, Cod_cedente, Nosso_Numero,"
    " NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao, Seu_Numero, Valor_Titulo,"
    " Data_Vencimento, Ind_Aceite, Chave_Cliente, Forma_Cobranca, Tipo_Sacado, Cod_Sacado, Nome_Sacado,"
    " Endereco_Sacado, cep_sacado, Cidade_Sacado, UF_Sacado, Tipo_Sacador, Cod_Sacador, Nome_Sacador,"
    " Endereco_Sacador, cep_sacador, Cidade_Sacador, UF_Sacador, Ind_Msg_Cedente, Ind_Msg_frente, Ind_Msg_verso,"
    " Ind_Impressao, Ind_Instrucao, Ult_atualizacao)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
    " 'N', ?, ?)");
const QString DeleteInstrucoes = QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ?");
const QString InsertInstrucao = QStringLiteral(
    "INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo, percentual, valor)"
    " VALUES (?, ?, ?, ?, ?, ?)");
const QString InsertMensagem = QStringLiteral(
    "INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem, ult_atualizacao) VALUES (?, ?, ?, ?)");
const QString InsertSacado = QStringLiteral(
    "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado,"
    " Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

// One of these texts sits in Gravacao::passo whenever an exception leaves, and gravarTitulo then
// reports it as the message.
const QString ErroNumerar = QStringLiteral("Erro ao obter a numeração do título.");
const QString ErroTitulo = QStringLiteral("Erro ao incluir Título");
const QString ErroParcela = QStringLiteral("Erro ao incluir Parcela ");
const QString ErroInstrucoes = QStringLiteral("Erro ao incluir instruções.");
const QString ErroMensagens = QStringLiteral("Erro ao incluir mensagens.");
const QString ErroUltimoNossoNumero = QStringLiteral("Erro ao atualizar o último nosso número do beneficiário.");
const QString ErroSacado = QStringLiteral("Erro ao incluir o Pagador/Sacador.");
const QString ErroConfirmar = QStringLiteral("Erro ao confirmar a gravação do título.");
const QString DataVencimentoInvalida = QStringLiteral("Data de vencimento inválida");

// Runs one save: it reads the title, writes through the connection and fills the result, all held
// by reference, so it must not outlive gravarTitulo's frame.
class Gravacao {
public:
    Gravacao(Conexao &conexao, const DadosTitulo &titulo, ResultadoGravacao &resultado)
        : m_c(conexao)
        , m_t(titulo)
        , m_r(resultado)
    { }

    void executar();

    // The step running now: what the user reads when it fails.
    QString passo;

private:
    void prepararSerie();
    QString nossoNumeroDigitado() const;
    void gravarParcela(int parcela, const Data &vencimento);
    void gravarInstrucoes(qint64 codTitulo, int parcela, const Data &vencimento);
    void gravarMensagens(qint64 codTitulo);
    void cadastrar(const PessoaTitulo &p, const QString &tipo);

    Conexao &m_c;
    const DadosTitulo &m_t;
    ResultadoGravacao &m_r;
    // One timestamp is shared by every row of a save. m_vencimentos is filled only for a series,
    // and m_quantidade stays 1 for a single title.
    QString m_carimbo;
    QList<Data> m_vencimentos;
    int m_quantidade = 1;
};

void Gravacao::prepararSerie()
{
    // Called only when parcelas is present. Every check here throws before the transaction opens,
    // so a refusal writes nothing.
    const SerieParcelas &s = *m_t.parcelas;
    if (s.quantidade < 1 || s.quantidade > 99)
        throw Recusa{FalhaGravacao::DadosInvalidos, QStringLiteral("Quantidade de parcelas inválida"), {}};
    if (s.regra == RegraVencimento::Dia && (s.dia < 1 || s.dia > 31))
        throw Recusa{FalhaGravacao::DadosInvalidos, QStringLiteral("Dia inválido"), {}};
    if (s.regra == RegraVencimento::Prazo && s.prazo < 0)
        throw Recusa{FalhaGravacao::DadosInvalidos, QStringLiteral("Prazo inválido"), {}};
    const std::optional<Data> primeiro = Data::lerDdMmAaaa(m_t.dataVencimento.trimmed());
    if (!primeiro)
        throw Recusa{FalhaGravacao::DadosInvalidos, DataVencimentoInvalida, {}};
    try {
        m_vencimentos = vencimentosParcelas(*primeiro, s);
    } catch (const Erro &) {
        throw Recusa{FalhaGravacao::DadosInvalidos, DataVencimentoInvalida, {}};
    }
    m_quantidade = s.quantidade;

    // Each dated instruction keeps, on every parcel, the distance in days
    // from the parcel's due date that the user typed for the first one.
    for (int codigo = 1; codigo <= QuantidadeInstrucoes; ++codigo) {
        if (!instrucaoDatada(codigo))
            continue;
        // Worked: the first due date is on the 10th and instruction 02's date on the 5th, giving
        // -5, so a parcel due on a later 10th gets the 5th. An instruction date that does not
        // parse records no difference, and the later parcels then get an empty date.
        if (const std::optional<Data> d = Data::lerDdMmAaaa(m_t.instrucao(codigo).data.trimmed()))
            m_r.diferencaDias[size_t(codigo - 1)] = primeiro->diasAte(*d);
    }
}

QString Gravacao::nossoNumeroDigitado() const
{
    const QString n = m_t.nossoNumero.trimmed();
    // Worked: "00000123" passes and is written through textoNossoNumero(123). "0", "12a" and the
    // nine-digit "123456789" are refused.
    if (!soDigitos(n) || n.size() > 8 || n.toLongLong() == 0)
        throw Recusa{FalhaGravacao::NossoNumeroInvalido, MensagemNossoNumeroInvalido, {}};
    return numeracao::textoNossoNumero(n.toLongLong());
}

void Gravacao::executar()
{
    // A series always takes automatic numbers, so a typed nosso número is checked only for a
    // single title.
    const bool serie = m_t.parcelas.has_value();
    if (serie)
        prepararSerie();
    else if (!m_t.nossoNumeroAutomatico)
        nossoNumeroDigitado(); // refused before the database is touched

    m_carimbo = carimboAgora();
    // passo is set before the transaction opens, so a failure while opening it is reported as the
    // first parcel or the title.
    passo = serie ? ErroParcela + QStringLiteral("1") : ErroTitulo;
    // Nothing is written outside this guard. confirmar is the last step, and any exception before
    // it leaves the guard unconfirmed.
    Transacao transacao(m_c);
    for (int parcela = 1; parcela <= m_quantidade; ++parcela)
        gravarParcela(parcela, serie ? m_vencimentos.at(parcela - 1) : Data());

    passo = ErroSacado;
    // The payer and drawer are registered after every parcel, still inside the transaction.
    // cadastrarPessoaTitulo writes nothing for a person without an inscription or one already
    // registered.
    if (m_t.sacado.incluirSeNovo)
        cadastrar(m_t.sacado, m_t.sacado.tipo.trimmed().toUpper());
    if (m_t.comSacador && m_t.sacador.incluirSeNovo)
        cadastrar(m_t.sacador, tipoCadastroSacador(m_t.sacador.tipo));

    passo = ErroConfirmar;
    transacao.confirmar();
}

void Gravacao::gravarParcela(int parcela, const Data &vencimento)
{
    const bool serie = m_t.parcelas.has_value();

    passo = ErroNumerar;
    // Each parcel takes its own title code inside the same transaction.
    const qint64 codTitulo = numeracao::proximoCodTitulo(m_c);
    QString nossoNumero;
    if (serie || m_t.nossoNumeroAutomatico) {
        // The first number no title of the beneficiary holds, whatever the
        // screen showed: free as long as this transaction lasts.
        const numeracao::NumeroOuRecusa n = numeracao::proximoNossoNumero(m_c, m_t.codCedente);
        // An exhausted sequence gets the series' own message only for a series; a single title
        // shows the numbering's reason.
        if (n.tipo() == numeracao::TipoRecusa::Esgotado)
            throw Recusa{FalhaGravacao::NossoNumeroEsgotado, serie ? MensagemNossoNumeroEsgotadoParcelas : n.motivo(), {}};
        if (!n)
            throw Recusa{FalhaGravacao::NossoNumeroInvalido, n.motivo(), {}};
        nossoNumero = n.texto();
    } else {
        nossoNumero = nossoNumeroDigitado();
        // A number of a title already issued, even one since cleaned up,
        // would reach the bank twice.
        if (numeracao::nossoNumeroExiste(m_c, m_t.codCedente, nossoNumero.toLongLong()))
            throw Recusa{FalhaGravacao::NossoNumeroExistente, MensagemNossoNumeroExistente, {}};
    }
    // The check digits come from the 8-digit text. A digit or library failure refuses the whole
    // save.
    const DigitosNossoNumero dv = calcularDigitosNossoNumero(nossoNumero);
    if (!dv.ok())
        throw Recusa{FalhaGravacao::DigitoVerificador, dv.recusa, {}};

    TituloGravado g;
    g.codTitulo = codTitulo;
    g.nossoNumero = nossoNumero;
    g.ncNossoNumero = dv.digitos;
    // A series writes each parcel's seu número with its parcel and count suffix and its computed
    // due date; a single title writes both as typed.
    g.seuNumero = serie ? seuNumeroParcela(m_t.seuNumero, parcela, m_quantidade) : m_t.seuNumero;
    g.dataVencimento = serie ? vencimento.ddMmAaaa() : m_t.dataVencimento;
    g.ultAtualizacao = m_carimbo;

    const MensagensTitulo &m = m_t.mensagens;
    const PessoaTitulo &s = m_t.sacado;
    const PessoaTitulo vazio;
    // Without a drawer, an empty PessoaTitulo fills the drawer's columns.
    const PessoaTitulo &sr = m_t.comSacador ? m_t.sacador : vazio;
    passo = serie ? ErroParcela + QString::number(parcela) : ErroTitulo;
    // A series is written with due date type "D" and collection form "P"; a single title uses the
    // screen's due date type and "U".
    if (!m_c.executarUm(InsertTitulo, {serie ? QStringLiteral("D") : m_t.tipoVencimento,
                                       codTitulo,
                                       m_t.tipoCobranca.toUpper(),
                                       m_t.respImpressao.toUpper(),
                                       m_t.codCedente,
                                       g.nossoNumero,
                                       g.ncNossoNumero,
                                       m_t.codBloqueto,
                                       m_t.codCarteira,
                                       m_t.numDocumento,
                                       m_t.dataEmissao,
                                       g.seuNumero,
                                       real(m_t.valor),
                                       g.dataVencimento,
                                       m_t.aceite,
                                       m_t.identificacao,
                                       serie ? QStringLiteral("P") : QStringLiteral("U"),
                                       s.tipo.toUpper(),
                                       s.inscricao,
                                       s.nome,
                                       s.endereco,
                                       s.cep,
                                       s.cidade,
                                       s.uf,
                                       sr.tipo.toUpper(),
                                       sr.inscricao,
                                       sr.nome.trimmed(),
                                       sr.endereco,
                                       sr.cep,
                                       sr.cidade,
                                       sr.uf,
                                       flag(m.cedente.presente()),
                                       flag(m.frente.presente()),
                                       flag(m.verso.presente()),
                                       flag(m_t.algumaInstrucao()),
                                       m_carimbo}))
        throw Recusa{FalhaGravacao::Banco, passo, {}};

    // Instructions and messages go in after the title row, under the same code.
    gravarInstrucoes(codTitulo, parcela, vencimento);
    gravarMensagens(codTitulo);

    // The next parcel's number counts on from this one.
    passo = ErroUltimoNossoNumero;
    if (!BprAtualizaUltimoNossoNumero(m_c, m_t.codCedente, g.nossoNumero))
        throw Recusa{FalhaGravacao::Banco, passo, {}};

    // A parcel joins the result only after all of its writes succeed, and gravarTitulo empties the
    // list again on any later failure.
    m_r.titulos << g;
}

void Gravacao::gravarInstrucoes(qint64 codTitulo, int parcela, const Data &vencimento)
{
    passo = ErroInstrucoes;
    // The first parcel, or a single title, keeps its instructions exactly as typed.
    if (parcela == 1) {
        if (!gravarInstrucoesTitulo(m_c, codTitulo, m_t.instrucoes, m_t.dataInstrucao01))
            throw Recusa{FalhaGravacao::Banco, passo, {}};
        return;
    }
    // The dated instructions of the later parcels keep the distance from
    // the parcel's due date that the user typed for the first one.
    std::array<InstrucaoTitulo, QuantidadeInstrucoes> instrucoes = m_t.instrucoes;
    for (int codigo = 1; codigo <= QuantidadeInstrucoes; ++codigo) {
        if (!instrucaoDatada(codigo))
            continue;
        const std::optional<qint64> diferenca = m_r.diferencaDias[size_t(codigo - 1)];
        // A dated instruction with no recorded difference gets an empty date on the later parcels.
        instrucoes[size_t(codigo - 1)].data = diferenca ? vencimento.somarDias(*diferenca).ddMmAaaa() : QString();
    }
    if (!gravarInstrucoesTitulo(m_c, codTitulo, instrucoes, m_t.dataInstrucao01))
        throw Recusa{FalhaGravacao::Banco, passo, {}};
}

void Gravacao::gravarMensagens(qint64 codTitulo)
{
    passo = ErroMensagens;
    if (!gravarMensagensTitulo(m_c, codTitulo, m_t.mensagens, m_carimbo))
        throw Recusa{FalhaGravacao::Banco, passo, {}};
}

void Gravacao::cadastrar(const PessoaTitulo &p, const QString &tipo)
{
    // The failure is reported under whatever step passo holds, which is ErroSacado when executar
    // calls this.
    if (!cadastrarPessoaTitulo(m_c, p, tipo, m_carimbo))
        throw Recusa{FalhaGravacao::Banco, passo, {}};
}

} // namespace

// --- the row writers -------------------------------------------------------------------

bool gravarInstrucoesTitulo(Conexao &conexao, qint64 codTitulo,
                            const std::array<InstrucaoTitulo, QuantidadeInstrucoes> &instrucoes, DataInstrucao01 dataInstrucao01)
{
    // The instructions of a title are always written whole.
    conexao.executar(DeleteInstrucoes, {codTitulo});
    for (int codigo = 1; codigo <= QuantidadeInstrucoes; ++codigo) {
        const InstrucaoTitulo &i = instrucoes.at(size_t(codigo - 1));
        if (!i.marcada)
            continue;
        const CamposInstrucao campos = camposInstrucao(codigo);
        // The Data column holds the text of a dated instruction, or an empty string when that text
        // is blank. Instruction 01 with DataInstrucao01::Zero holds the integer 0. Every other
        // instruction holds an empty string.
        QVariant data = QString();
        if (campos.data)
            data = i.data.trimmed().isEmpty() ? QString() : i.data;
        else if (codigo == 1 && dataInstrucao01 == DataInstrucao01::Zero)
            data = qint64(0);
        // A field the instruction does not have is written as 0, while a missing value of a field
        // it does have becomes null.
        const QVariant zero = qint64(0);
        // The first failed insert stops the loop. Rows already written stay until the caller's
        // transaction rolls back.
        if (!conexao.executarUm(InsertInstrucao,
                                {codTitulo, codigo, data, campos.prazo ? (i.prazo ? QVariant(*i.prazo) : QVariant()) : zero,
                                 campos.percentual ? real(i.percentual) : zero, campos.valor ? real(i.valor) : zero}))
            return false;
    }
    return true;
}

bool gravarMensagensTitulo(Conexao &conexao, qint64 codTitulo, const MensagensTitulo &mensagens, const QString &carimbo)
{
    // The beneficiary's place is "C" in the title's rows ("B" in the models).
    const std::pair<const MensagemTitulo &, QString> locais[] = {
        {mensagens.frente, QStringLiteral("F")},
        {mensagens.verso, QStringLiteral("V")},
        {mensagens.cedente, LocalImpressaoPara(GrafiaLocal::Titulo, u"B")},
    };
    // Only present messages get a row: the front as "F", the back as "V".
    for (const auto &[msg, letra] : locais) {
        if (!msg.presente())
            continue;
        if (!conexao.executarUm(InsertMensagem, {codTitulo, letra, msg.texto, carimbo}))
            return false;
    }
    return true;
}

bool cadastrarPessoaTitulo(Conexao &conexao, const PessoaTitulo &p, const QString &tipo, const QString &carimbo)
{
    // Nobody to register without an inscription.
    if (p.inscricao.trimmed().isEmpty())
        return true;
    // A person found by the 15-character key and type counts as success, so repeated saves never
    // duplicate the register.
    if (conexao.existe(QStringLiteral("SELECT 1 FROM TBSACADO WHERE ") + registers::sacados::condicaoChave(),
                       {registers::sacados::chave15(p.inscricao), tipo}))
        return true;
    // Name, address and city are trimmed and the UF is upper-cased; the inscription and CEP are
    // written as given.
    return conexao.executarUm(InsertSacado, {p.inscricao, tipo, p.nome.trimmed(), p.endereco.trimmed(), p.cidade.trimmed(), p.cep,
                                             p.uf.toUpper(), carimbo});
}

ResultadoGravacao gravarTitulo(Conexao &conexao, const DadosTitulo &titulo)
{
    ResultadoGravacao r;
    Gravacao g(conexao, titulo, r);
    // A failed save reports no titles and no day differences, even for parcels whose writes had
    // already succeeded before the rollback.
    const auto falhar = [&r](FalhaGravacao falha, const QString &mensagem, const QString &causa) {
        r.falha = falha;
        r.mensagem = mensagem;
        r.causa = causa;
        r.titulos.clear();
        r.diferencaDias = {};
    };
    try {
        g.executar();
    } catch (const Recusa &recusa) {
        falhar(recusa.falha, recusa.mensagem, recusa.causa);
    } catch (const Erro &e) {
        falhar(FalhaGravacao::Banco, g.passo, dados::textoParaCaixa(e));
    } catch (const std::exception &e) {
        falhar(FalhaGravacao::Banco, g.passo, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        falhar(FalhaGravacao::Banco, g.passo, QString());
    }
    return r;
}

} // namespace fx::titles
