/*
 * Fills a database with test data drawn from one splitmix64 stream per Gerador. The seed fixes the
 * sequence of draws, and dates are counted back from today. gerar runs four steps in order:
 * beneficiaries (cedentes), payers (sacados), titles, then cleanup batches. Each step runs in its
 * own Transacao and reuses Comando statements that are prepared once and bound again for each row.
 * Cedentes and sacados accumulate in m_cedentes and m_sacados, and titles pick from them by index.
 * m_ultimoNossoNumero runs parallel to m_cedentes and is written back to TBCEDENTE at the end of
 * each title step. The free functions compute CPF, CNPJ and bank check digits.
 */
#include "tests/support/gerador.h"

#include "bank/digitos.h"
#include "core/erro.h"
#include "core/valores/datas.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <optional>

namespace fx::teste {
namespace {

// --- check digits ----------------------------------------------------------------

// Modulus 11 with weights 2, 3, ... from the right up to `pesoMaximo`, then
// 2 again: remainder below 2 gives 0, otherwise 11 - remainder.
int digitoModulo11(const QString &digitos, int pesoMaximo)
{
    // Example with "123" and pesoMaximo 9: 3·2 + 2·3 + 1·4 = 16, 16 % 11 = 5, so the digit is 11 −
    // 5 = 6. A remainder of 0 or 1 gives 0, so the result is always a single digit.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size(); i-- > 0;) {
        soma += digitos[i].digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The two digits from digitos::digitoDuplo, joined as text; the number is passed as Latin-1 bytes.
QString digitoDuplo(const QString &numero)
{
    const QByteArray b = numero.toLatin1();
    const fx::digitos::DigitoDuplo d = fx::digitos::digitoDuplo(b.constData(), std::size_t(b.size()));
    return QString::number(d.primeiro) + QString::number(d.segundo);
}

// True when every character equals the first; an empty string also gives true.
bool digitosIguais(const QString &s)
{
    for (QChar c : s)
        if (c != s.front())
            return false;
    return true;
}

// --- statements prepared once ---------------------------------------------------------

class Comando {
public:
    // The statement is prepared once; a failure throws through falhar with the engine's message.
    Comando(sqlite3 *banco, const QString &sql)
        : m_banco(banco)
    {
        const QByteArray texto = sql.toUtf8();
        if (sqlite3_prepare_v2(banco, texto.constData(), int(texto.size()), &m_stmt, nullptr) != SQLITE_OK)
            falhar();
    }
    ~Comando() { sqlite3_finalize(m_stmt); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    // Each binder fills the next parameter, starting at 1, so the calls must follow the order of
    // the statement's placeholders.
    Comando &texto(const QString &v)
    {
        const QByteArray b = v.toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, so b may go out of scope right after.
        sqlite3_bind_text(m_stmt, ++m_indice, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Comando &inteiro(qint64 v)
    {
        sqlite3_bind_int64(m_stmt, ++m_indice, v);
        return *this;
    }
    Comando &real(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_indice, v);
        return *this;
    }
    Comando &nulo()
    {
        sqlite3_bind_null(m_stmt, ++m_indice);
        return *this;
    }
    void executar()
    {
        // One step per row; anything but SQLITE_DONE, including a returned row, counts as a
        // failure.
        const int rc = sqlite3_step(m_stmt);
        // Reset, cleared bindings and m_indice back to 0 ready the statement for the next row
        // before any throw, even when the step failed.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_indice = 0;
        if (rc != SQLITE_DONE)
            falhar();
    }

private:
    [[noreturn]] void falhar()
    {
        // Erro::FalhaProvedor carrying the connection's latest error text.
        throw Erro(Erro::FalhaProvedor, QStringLiteral("Gerador de dados: ") + QString::fromUtf8(sqlite3_errmsg(m_banco)));
    }

    sqlite3 *m_banco;
    sqlite3_stmt *m_stmt = nullptr;
    int m_indice = 0;
};

// Example: insercao("T", {"a", "b"}) gives "INSERT INTO T (a, b) VALUES (?, ?)".
QString insercao(const QString &tabela, const QStringList &colunas)
{
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

// 35 columns. The bind chains in gerarTitulos and gerarLimpezas supply values in exactly this
// order, so a column added or moved here must be matched in both chains.
const QStringList ColunasTitulo = {
    QStringLiteral("tipo_vencimento"), QStringLiteral("Cod_Titulo"),
    QStringLiteral("Tipo_cobranca"),   QStringLiteral("resp_impressao"),
    QStringLiteral("Cod_cedente"),     QStringLiteral("Nosso_Numero"),
    QStringLiteral("NC_Nosso_Numero"), QStringLiteral("Cod_Bloqueto"),
    QStringLiteral("Cod_Carteira"),    QStringLiteral("Num_Documento"),
    QStringLiteral("Data_Emissao"),    QStringLiteral("Seu_Numero"),
    QStringLiteral("Valor_Titulo"),    QStringLiteral("Data_Vencimento"),
    QStringLiteral("Ind_Aceite"),      QStringLiteral("Chave_Cliente"),
    QStringLiteral("Forma_Cobranca"),  QStringLiteral("Tipo_Sacado"),
    QStringLiteral("Cod_Sacado"),      QStringLiteral("Nome_Sacado"),
    QStringLiteral("Endereco_Sacado"), QStringLiteral("cep_sacado"),
    QStringLiteral("Cidade_Sacado"),   QStringLiteral("UF_Sacado"),
    QStringLiteral("Ind_Msg_Cedente"), QStringLiteral("Ind_Msg_frente"),
    QStringLiteral("Ind_Msg_verso"),   QStringLiteral("Ind_Impressao"),
    QStringLiteral("Ind_Instrucao"),   QStringLiteral("Ult_atualizacao"),
    QStringLiteral("numero_registro"), QStringLiteral("data_registro"),
    QStringLiteral("cod_ocorrencia"),  QStringLiteral("cod_ocorrencia_rejeitada"),
    QStringLiteral("COD_LIMPEZA"),
};

// Seven values; the last is the cleanup batch, 0 for live rows.
const QStringList ColunasInstrucao = {
    QStringLiteral("Cod_Titulo"),  QStringLiteral("cod_texto_instrucao"), QStringLiteral("Data"),
    QStringLiteral("prazo"),       QStringLiteral("percentual"),          QStringLiteral("valor"),
    QStringLiteral("COD_LIMPEZA"),
};

// Five values, with COD_LIMPEZA last.
const QStringList ColunasMensagem = {
    QStringLiteral("cod_titulo"),      QStringLiteral("Local_Impressao"), QStringLiteral("Descr_mensagem"),
    QStringLiteral("ult_atualizacao"), QStringLiteral("COD_LIMPEZA"),
};

// Invented names and places.
const std::array<const char *, 24> Prenomes = {
    "ANA",     "BRUNO",  "CARLA", "DANIEL", "EDUARDA",  "FABIO",  "GABRIELA", "HENRIQUE", "ISABEL", "JOAO",  "KARINA", "LUCAS",
    "MARIANA", "NELSON", "OLGA",  "PAULO",  "QUITERIA", "RAFAEL", "SILVIA",   "TIAGO",    "URSULA", "VITOR", "WANDA",  "ZECA"};
const std::array<const char *, 20> Sobrenomes = {"ALMEIDA", "BARROS",  "CARDOSO", "DUARTE",  "ESTEVES", "FONSECA",  "GUIMARAES",
                                                 "HOLANDA", "IZIDORO", "JARDIM",  "LACERDA", "MACEDO",  "NOGUEIRA", "OLIVEIRA",
                                                 "PEIXOTO", "QUEIROZ", "RIBEIRO", "SAMPAIO", "TAVARES", "VIEIRA"};
const std::array<const char *, 12> Ramos = {"COMERCIO",  "DISTRIBUIDORA", "INDUSTRIA", "SERVICOS", "TRANSPORTES", "CONFECCOES",
                                            "ALIMENTOS", "PAPELARIA",     "FERRAGENS", "MOVEIS",   "INFORMATICA", "CONSTRUCOES"};
const std::array<const char *, 10> Ruas = {"RUA DAS FLORES",   "AV CENTRAL",      "RUA DO COMERCIO", "AV DAS PALMEIRAS",
                                           "RUA SETE",         "TRAVESSA DO SOL", "RUA DA PRAIA",    "AV BRASIL",
                                           "RUA DOS ANDRADAS", "ALAMEDA SANTOS"};
struct Praca {
    const char *cidade;
    const char *uf;
    const char *prefixoCep;
};
// Each place's three-digit prefix gets five random digits to form an eight-digit CEP.
const std::array<Praca, 8> Pracas = {{{"SAO PAULO", "SP", "013"},
                                      {"RIO DE JANEIRO", "RJ", "200"},
                                      {"BELO HORIZONTE", "MG", "301"},
                                      {"SALVADOR", "BA", "400"},
                                      {"CURITIBA", "PR", "800"},
                                      {"PORTO ALEGRE", "RS", "900"},
                                      {"BRASILIA", "DF", "700"},
                                      {"FORTALEZA", "CE", "600"}}};

const QString TextoFrente = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO\r\nAPÓS O VENCIMENTO SOMENTE NO BANCO");
const QString TextoRecibo = QStringLiteral("OBRIGADO PELA PREFERÊNCIA");

// Pads with zeros on the left: preenchido(42, 4) is "0042". A number longer than digitos is kept
// whole.
QString preenchido(qint64 n, int digitos) { return QString::number(n).rightJustified(digitos, u'0'); }

} // namespace

// The second digit is computed over the base plus the first, so 9 digits become 11.
QString cpfCompleto(const QString &base9)
{
    const int d1 = digitoModulo11(base9, 11);
    const QString com1 = base9 + QString::number(d1);
    return com1 + QString::number(digitoModulo11(com1, 11));
}

// The same two-step scheme with weights restarting after 9, so 12 digits become 14.
QString cnpjCompleto(const QString &base12)
{
    const int d1 = digitoModulo11(base12, 9);
    const QString com1 = base12 + QString::number(d1);
    return com1 + QString::number(digitoModulo11(com1, 9));
}

// A 4-digit agency and a 7-digit account make eleven digits, followed by their two check digits,
// 13 in all.
QString codigoCedenteCompleto(const QString &agencia, const QString &conta)
{
    const QString onze = agencia + conta;
    return onze + digitoDuplo(onze);
}

QString digitosNossoNumero(const QString &nossoNumero) { return digitoDuplo(nossoNumero); }

// --- Gerador ---------------------------------------------------------------------------

struct Gerador::Titulo {
    qint64 codTitulo = 0;
    // Index into m_cedentes and, in parallel, into m_ultimoNossoNumero.
    int cedente = 0;
    // Index into m_sacados.
    int sacado = 0;
    QString tipoCobranca;
    QString nossoNumero;
    // The two check digits of nossoNumero.
    QString nc;
    Data emissao;
    Data vencimento;
    QString seuNumero;
    // Amount in cents; it is written as a real number of currency units, e.g. 123456 as 1234.56.
    qint64 centavos = 0;
    bool enviado = false;
    // 1 to 9 when the title was sent, otherwise 0.
    int numeroRegistro = 0;
    struct Instrucao {
        int codigo;
        QString data;
        qint64 prazo;
        double percentual;
        double valor;
    };
    // Emptied by montarTitulo, since one Titulo is reused for every row.
    QList<Instrucao> instrucoes;
    bool msgFrente = false;
    bool msgRecibo = false;
};

// The seed is mixed into the starting state. The first two draws then fix where the CPF and CNPJ
// sequences start, each in 0..999999.
Gerador::Gerador(std::uint64_t semente, Conexao &conexao)
    : m_estado(semente * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL)
    , m_conexao(conexao)
{
    // Where the inscription sequences start depends on the seed too.
    m_sequenciaCpf = qint64(proximo() % 1000000);
    m_sequenciaCnpj = qint64(proximo() % 1000000);
}

// Each call advances m_estado, so adding, removing or reordering any draw changes every value
// produced after it for the same seed.
std::uint64_t Gerador::proximo()
{
    // splitmix64: the same numbers on every compiler and library.
    std::uint64_t z = (m_estado += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Gerador::inteiro(int minimo, int maximo)
{
    // An empty or reversed range returns minimo without drawing, so the state does not advance.
    if (maximo <= minimo)
        return minimo;
    // The width is computed in 64 bits so that a full int range cannot overflow. inteiro(1, 9999)
    // returns 1 plus proximo() % 9999.
    const std::uint64_t faixa = std::uint64_t(std::int64_t(maximo) - minimo + 1);
    return int(std::int64_t(minimo) + std::int64_t(proximo() % faixa));
}

// The top 53 bits are scaled into [0, 1): sorteio(0.6) is true for about 60% of draws, sorteio(0)
// never and sorteio(1) always.
bool Gerador::sorteio(double probabilidade) { return double(proximo() >> 11) * (1.0 / 9007199254740992.0) < probabilidade; }

// Three draws, one first name and two surnames, which may come out the same.
QString Gerador::nomePessoa()
{
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(Prenomes[std::size_t(inteiro(0, int(Prenomes.size()) - 1))]),
             QLatin1String(Sobrenomes[std::size_t(inteiro(0, int(Sobrenomes.size()) - 1))]),
             QLatin1String(Sobrenomes[std::size_t(inteiro(0, int(Sobrenomes.size()) - 1))]));
}

QString Gerador::nomeEmpresa()
{
    return QStringLiteral("%1 %2 LTDA")
        .arg(QLatin1String(Ramos[std::size_t(inteiro(0, int(Ramos.size()) - 1))]),
             QLatin1String(Sobrenomes[std::size_t(inteiro(0, int(Sobrenomes.size()) - 1))]));
}

QList<CedenteGerado> Gerador::gerarCedentes(int quantidade)
{
    QList<CedenteGerado> novos;
    if (quantidade <= 0)
        return novos;
    // Agencies from earlier calls are excluded too.
    QSet<QString> agencias;
    for (const CedenteGerado &c : m_cedentes)
        agencias.insert(c.agencia);

    Transacao t(m_conexao);
    Comando agencia(m_conexao.handle(),
                    insercao(QStringLiteral("TBAgencia"),
                             {QStringLiteral("Cod_Banco"), QStringLiteral("Cod_Agencia"), QStringLiteral("Nome_Agencia"),
                              QStringLiteral("Municipio_Agencia"), QStringLiteral("Situacao_reg")}));
    Comando cedente(
        m_conexao.handle(),
        insercao(QStringLiteral("TBCEDENTE"),
                 {QStringLiteral("Cod_cedente"), QStringLiteral("Nome_cedente"), QStringLiteral("Tipo_inscricao_cedente"),
                  QStringLiteral("cod_inscricao"), QStringLiteral("endereco"), QStringLiteral("Cidade"), QStringLiteral("Cep"),
                  QStringLiteral("UF"), QStringLiteral("Guarda_ultimo_nosso_numero"), QStringLiteral("ult_atualizacao")}));
    const QString carimbo = DataHora(Data::hoje(), 8, 0, 0).carimbo();
    for (int i = 0; i < quantidade; ++i) {
        QString cod;
        do {
            cod = preenchido(inteiro(1, 9999), 4);
        } while (agencias.contains(cod) && agencias.size() < 9999);
        agencias.insert(cod);
        const Praca &praca = Pracas[std::size_t(inteiro(0, int(Pracas.size()) - 1))];

        // The agency row goes in before its cedente, within the same transaction.
        agencia.texto(QStringLiteral("907"))
            .texto(cod)
            .texto(QStringLiteral("AGENCIA ") + cod)
            .texto(QLatin1String(praca.cidade))
            .texto(QStringLiteral("A"))
            .executar();

        CedenteGerado c;
        c.agencia = cod;
        c.codigo = codigoCedenteCompleto(cod, preenchido(inteiro(1, 9999999), 7));
        c.nome = nomeEmpresa();
        // A CNPJ of the same sequence as the payers', so none repeats.
        const qint64 base = (43046721LL * m_sequenciaCnpj++ + 12345678LL) % 100000000LL;
        cedente.texto(c.codigo)
            .texto(c.nome)
            .texto(QStringLiteral("J"))
            .texto(cnpjCompleto(preenchido(base, 8) + QStringLiteral("0001")))
            .texto(QLatin1String(Ruas[std::size_t(inteiro(0, int(Ruas.size()) - 1))]) + QStringLiteral(", ")
                   + QString::number(inteiro(1, 2000)))
            .texto(QLatin1String(praca.cidade))
            .texto(QLatin1String(praca.prefixoCep) + preenchido(inteiro(0, 99999), 5))
            .texto(QLatin1String(praca.uf))
            .texto(QStringLiteral("0"))
            .texto(carimbo)
            .executar();
        novos << c;
    }
    // The lists grow only after the commit returns, so a throw leaves m_cedentes and
    // m_ultimoNossoNumero unchanged and of equal length.
    t.confirmar();
    m_cedentes += novos;
    // One counter per new cedente, starting at 0, kept parallel to m_cedentes.
    for (int i = 0; i < novos.size(); ++i)
        m_ultimoNossoNumero << 0;
    return novos;
}

QList<SacadoGerado> Gerador::gerarSacados(int quantidade)
{
    QList<SacadoGerado> novos;
    if (quantidade <= 0)
        return novos;
    novos.reserve(quantidade);
    Transacao t(m_conexao);
    Comando sacado(m_conexao.handle(),
                   insercao(QStringLiteral("TBSACADO"),
                            {QStringLiteral("Cod_inscricao_sacado"), QStringLiteral("Tipo_inscricao_sacado"),
                             QStringLiteral("Nome_sacado"), QStringLiteral("Endereco_sacado"), QStringLiteral("Cidade_sacado"),
                             QStringLiteral("CEP_sacado"), QStringLiteral("UF_sacado"), QStringLiteral("Ult_atualizacao")}));
    const QString carimbo = DataHora(Data::hoje(), 8, 30, 0).carimbo();
    for (int i = 0; i < quantidade; ++i) {
        SacadoGerado s;
        // About 60% of payers are persons and the rest companies.
        if (sorteio(0.6)) {
            // A permutation of the 9-digit bases: no base comes twice.
            QString base;
            do {
                // The multiplier is odd and not a multiple of 5, so over 10^9 consecutive values
                // of m_sequenciaCpf each base appears once. Bases whose digits are all equal are
                // skipped.
                base = preenchido((387420489LL * m_sequenciaCpf++ + 987654321LL) % 1000000000LL, 9);
            } while (digitosIguais(base));
            s.tipo = QStringLiteral("F");
            s.inscricao = cpfCompleto(base);
            s.nome = nomePessoa();
        } else {
            const qint64 base = (43046721LL * m_sequenciaCnpj++ + 12345678LL) % 100000000LL;
            s.tipo = QStringLiteral("J");
            s.inscricao = cnpjCompleto(preenchido(base, 8) + QStringLiteral("0001"));
            s.nome = nomeEmpresa();
        }
        const Praca &praca = Pracas[std::size_t(inteiro(0, int(Pracas.size()) - 1))];
        s.endereco = QLatin1String(Ruas[std::size_t(inteiro(0, int(Ruas.size()) - 1))]) + QStringLiteral(", ")
                     + QString::number(inteiro(1, 2000));
        // The city is limited to 15 characters; titles copy this same text.
        s.cidade = QString::fromLatin1(praca.cidade).left(15);
        s.cep = QLatin1String(praca.prefixoCep) + preenchido(inteiro(0, 99999), 5);
        s.uf = QLatin1String(praca.uf);
        sacado.texto(s.inscricao)
            .texto(s.tipo)
            .texto(s.nome.left(35))
            .texto(s.endereco)
            .texto(s.cidade)
            .texto(s.cep)
            .texto(s.uf)
            .texto(carimbo)
            .executar();
        novos << s;
    }
    t.confirmar();
    // Added only after the commit.
    m_sacados += novos;
    return novos;
}

// Needs m_cedentes and m_sacados to be non-empty. With an empty list, inteiro(0, -1) returns 0, an
// index that does not exist; both callers check first.
void Gerador::montarTitulo(Titulo &t, qint64 codTitulo, bool enviado)
{
    t.codTitulo = codTitulo;
    t.cedente = inteiro(0, int(m_cedentes.size()) - 1);
    t.sacado = inteiro(0, int(m_sacados.size()) - 1);
    t.tipoCobranca = sorteio(0.8) ? QStringLiteral("C") : QStringLiteral("D");
    // A counter per cedente: that cedente's third title gets "00000003".
    const qint64 numero = ++m_ultimoNossoNumero[t.cedente];
    t.nossoNumero = preenchido(numero, 8);
    t.nc = digitosNossoNumero(t.nossoNumero);
    // Issued 0 to 60 days before today, due 10 to 90 days after issue.
    t.emissao = Data::hoje().somarDias(-inteiro(0, 60));
    t.vencimento = t.emissao.somarDias(inteiro(10, 90));
    t.seuNumero = QStringLiteral("NF") + QString::number(inteiro(1, 99999999));
    // 1000 to 5000000 cents, that is 10.00 to 50000.00.
    t.centavos = inteiro(1000, 5000000);
    t.enviado = enviado;
    // The registration number is drawn only for sent titles, so sent and unsent titles use
    // different numbers of draws.
    t.numeroRegistro = enviado ? inteiro(1, 9) : 0;
    t.instrucoes.clear();
}

void Gerador::gerarTitulos(int quantidade, const ParametrosGerador &p, ResumoGerado &resumo)
{
    if (quantidade <= 0)
        return;
    // Thrown before any transaction opens.
    if (m_cedentes.isEmpty() || m_sacados.isEmpty())
        throw Erro(Erro::FalhaProvedor, QStringLiteral("Gerador de dados: títulos sem beneficiários ou pagadores."));

    sqlite3 *h = m_conexao.handle();
    Transacao guarda(m_conexao);
    Comando titulo(h, insercao(QStringLiteral("TBTITULO"), ColunasTitulo));
    Comando instrucao(h, insercao(QStringLiteral("TBTITULO_INSTRUCAO"), ColunasInstrucao));
    Comando mensagem(h, insercao(QStringLiteral("TBTITULO_MENSAGEM"), ColunasMensagem));
    Comando ultimo(h, QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = ? WHERE Cod_cedente = ?"));

    Titulo t;
    for (int i = 0; i < quantidade; ++i) {
        // m_proximoCodTitulo is shared with gerarLimpezas, so within one Gerador live and
        // cleaned-up titles never share a code.
        montarTitulo(t, m_proximoCodTitulo++, sorteio(p.fracaoEnviados));
        if (sorteio(p.fracaoInstrucoes)) {
            // Fine and protest, interest by date, or return: one or two of them.
            const int quantas = inteiro(1, 2);
            const int primeira = inteiro(0, 3);
            for (int k = 0; k < quantas; ++k) {
                switch ((primeira + k) % 4) {
                case 0:
                    t.instrucoes << Titulo::Instrucao{12, QString(), 5, 2.0, 0};
                    break;
                case 1:
                    t.instrucoes << Titulo::Instrucao{16, QString(), 10, 0, 0};
                    break;
                case 2:
                    // Dated the day after the due date.
                    t.instrucoes << Titulo::Instrucao{9, t.vencimento.somarDias(1).ddMmAaaa(), 0, 0, 0.5};
                    break;
                default:
                    t.instrucoes << Titulo::Instrucao{15, QString(), 30, 0, 0};
                    break;
                }
            }
        }
        t.msgFrente = sorteio(p.fracaoMensagens);
        // A receipt message comes only with a front message, for about half of those.
        t.msgRecibo = t.msgFrente && sorteio(0.5);

        const SacadoGerado &s = m_sacados[t.sacado];
        const QString carimbo = DataHora(t.emissao, 9, 0, 0).carimbo();
        // Binds 35 values in ColunasTitulo's order. msgRecibo fills Ind_Msg_Cedente and msgFrente
        // fills Ind_Msg_frente; the registration date is the day after issue, only when sent.
        titulo.texto(QStringLiteral("D"))
            .inteiro(t.codTitulo)
            .texto(t.tipoCobranca)
            .texto(QStringLiteral("B"))
            .texto(m_cedentes[t.cedente].codigo)
            .texto(t.nossoNumero)
            .texto(t.nc)
            .inteiro(1)
            .inteiro(t.tipoCobranca == u"C" ? 1 : 5)
            .inteiro(1)
            .texto(t.emissao.ddMmAaaa())
            .texto(t.seuNumero)
            .real(double(t.centavos) / 100.0)
            .texto(t.vencimento.ddMmAaaa())
            .texto(QStringLiteral("N"))
            .texto(QString())
            .texto(QStringLiteral("U"))
            .texto(s.tipo)
            .texto(s.inscricao)
            .texto(s.nome.left(35))
            .texto(s.endereco)
            .texto(s.cep)
            .texto(s.cidade)
            .texto(s.uf)
            .texto(t.msgRecibo ? QStringLiteral("S") : QStringLiteral("N"))
            .texto(t.msgFrente ? QStringLiteral("S") : QStringLiteral("N"))
            .texto(QStringLiteral("N"))
            .texto(t.enviado ? QStringLiteral("S") : QStringLiteral("N"))
            .texto(t.instrucoes.isEmpty() ? QStringLiteral("N") : QStringLiteral("S"))
            .texto(carimbo)
            .inteiro(t.numeroRegistro)
            .texto(t.enviado ? t.emissao.somarDias(1).ddMmAaaa() : QString())
            .inteiro(0)
            .texto(QString())
            .inteiro(0)
            .executar();
        // resumo is added to, never reset, so its counts are totals across calls.
        for (const Titulo::Instrucao &ins : t.instrucoes) {
            instrucao.inteiro(t.codTitulo)
                .inteiro(ins.codigo)
                .texto(ins.data)
                .inteiro(ins.prazo)
                .real(ins.percentual)
                .real(ins.valor)
                .inteiro(0)
                .executar();
            ++resumo.instrucoes;
        }
        if (t.msgFrente) {
            mensagem.inteiro(t.codTitulo).texto(QStringLiteral("F")).texto(TextoFrente).texto(carimbo).inteiro(0).executar();
            ++resumo.mensagens;
        }
        if (t.msgRecibo) {
            mensagem.inteiro(t.codTitulo).texto(QStringLiteral("C")).texto(TextoRecibo).texto(carimbo).inteiro(0).executar();
            ++resumo.mensagens;
        }
        ++resumo.titulos;
    }
    // After all titles, each cedente's last number is written back, padded to 8 digits, so that
    // TBCEDENTE matches m_ultimoNossoNumero; this covers every cedente, used or not.
    for (int c = 0; c < m_cedentes.size(); ++c)
        ultimo.texto(preenchido(m_ultimoNossoNumero[c], 8)).texto(m_cedentes[c].codigo).executar();
    guarda.confirmar();
}

void Gerador::gerarLimpezas(int lotes, int titulosPorLote, int diasEntre, ResumoGerado &resumo)
{
    if (lotes <= 0)
        return;
    // Batches without titles need neither list.
    if (titulosPorLote > 0 && (m_cedentes.isEmpty() || m_sacados.isEmpty()))
        throw Erro(Erro::FalhaProvedor, QStringLiteral("Gerador de dados: limpeza sem beneficiários ou pagadores."));

    sqlite3 *h = m_conexao.handle();
    Transacao guarda(m_conexao);
    Comando limpeza(h, QStringLiteral("INSERT INTO TBLIMPEZA VALUES (?, ?, ?, ?)"));
    Comando titulo(h, insercao(QStringLiteral("TBTITULO_EXCLUIDO"), ColunasTitulo));
    Comando instrucao(h, insercao(QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"), ColunasInstrucao));
    Comando mensagem(h, insercao(QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"), ColunasMensagem));
    Comando ultimo(h, QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = ? WHERE Cod_cedente = ?"));

    Titulo t;
    for (int i = 1; i <= lotes; ++i) {
        const qint64 lote = m_proximoLote++;
        // Example: lotes 3 and diasEntre 7 date the batches 21, 14 and 7 days before today at
        // 18:00, so the last batch is diasEntre days back, not today.
        const Data dia = Data::hoje().somarDias(-qint64(lotes - i + 1) * diasEntre);
        limpeza.inteiro(lote)
            .texto(DataHora(dia, 18, 0, 0).carimbo())
            .texto(QStringLiteral("TESTE"))
            .texto(QStringLiteral("LIMPEZA NORMAL"))
            .executar();
        ++resumo.limpezas;
        for (int k = 0; k < titulosPorLote; ++k) {
            // Cleaned-up titles were sent and settled before the batch.
            montarTitulo(t, m_proximoCodTitulo++, true);
            const SacadoGerado &s = m_sacados[t.sacado];
            const QString carimbo = DataHora(t.emissao, 9, 0, 0).carimbo();
            // The same 35 columns as a live title, with fixed values: front message, sent and
            // instruction flags all "S", occurrence 6, rejected occurrence "0", and the batch
            // number as COD_LIMPEZA.
            titulo.texto(QStringLiteral("D"))
                .inteiro(t.codTitulo)
                .texto(t.tipoCobranca)
                .texto(QStringLiteral("B"))
                .texto(m_cedentes[t.cedente].codigo)
                .texto(t.nossoNumero)
                .texto(t.nc)
                .inteiro(1)
                .inteiro(t.tipoCobranca == u"C" ? 1 : 5)
                .inteiro(1)
                .texto(t.emissao.ddMmAaaa())
                .texto(t.seuNumero)
                .real(double(t.centavos) / 100.0)
                .texto(t.vencimento.ddMmAaaa())
                .texto(QStringLiteral("N"))
                .texto(QString())
                .texto(QStringLiteral("U"))
                .texto(s.tipo)
                .texto(s.inscricao)
                .texto(s.nome.left(35))
                .texto(s.endereco)
                .texto(s.cep)
                .texto(s.cidade)
                .texto(s.uf)
                .texto(QStringLiteral("N"))
                .texto(QStringLiteral("S"))
                .texto(QStringLiteral("N"))
                .texto(QStringLiteral("S"))
                .texto(QStringLiteral("S"))
                .texto(carimbo)
                .inteiro(t.numeroRegistro)
                .texto(t.emissao.somarDias(1).ddMmAaaa())
                .inteiro(6)
                .texto(QStringLiteral("0"))
                .inteiro(lote)
                .executar();
            // Each cleaned-up title gets exactly one instruction, code 16 with 10 days, and one
            // front message, both tagged with the batch.
            instrucao.inteiro(t.codTitulo).inteiro(16).texto(QString()).inteiro(10).real(0).real(0).inteiro(lote).executar();
            mensagem.inteiro(t.codTitulo).texto(QStringLiteral("F")).texto(TextoFrente).texto(carimbo).inteiro(lote).executar();
            ++resumo.titulosExcluidos;
            ++resumo.instrucoesExcluidas;
            ++resumo.mensagensExcluidas;
        }
    }
    // Written back even when titulosPorLote is 0.
    for (int c = 0; c < m_cedentes.size(); ++c)
        ultimo.texto(preenchido(m_ultimoNossoNumero[c], 8)).texto(m_cedentes[c].codigo).executar();
    guarda.confirmar();
}

// The order matters: titles and cleanups pick from the cedentes and payers made first. Each step
// commits on its own, so a throw in a later step leaves the earlier steps in the database.
ResumoGerado Gerador::gerar(const ParametrosGerador &p)
{
    ResumoGerado r;
    r.cedentes = gerarCedentes(p.cedentes);
    r.sacados = gerarSacados(p.sacados);
    gerarTitulos(p.titulos, p, r);
    gerarLimpezas(p.limpezas, p.titulosPorLimpeza, p.diasEntreLimpezas, r);
    return r;
}

} // namespace fx::teste
