// Reading the bank's return file.

#include "returnfile/leitura.h"

#include "bankfiles/layout_retorno.h"
#include "bankfiles/linhas.h"
#include "core/arquivos/cp1252.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "returnfile/campos.h"
#include "returnfile/guardados.h"
#include "returnfile/textos.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace fx::retorno {
namespace {

namespace H = bankfiles::retorno::header;
namespace D = bankfiles::retorno::detalhe;
using bankfiles::campo;
using bankfiles::Campo400;
using bankfiles::TamanhoRegistro;

using plataforma::Caixa;

// A line kept as a record: its first 400 bytes, blank-filled.
struct Registro {
    std::array<char, TamanhoRegistro> bytes;

    void de(QByteArrayView linha) { bankfiles::copiarLinha(linha, bytes); }
    QByteArrayView campo(const Campo400 &c) const { return bankfiles::campo(QByteArrayView(bytes.data(), TamanhoRegistro), c); }
    QString texto() const { return Cp1252::decodificar(QByteArrayView(bytes.data(), TamanhoRegistro)); }
};

// The bytes whose character QString::trimmed() removes (Windows-1252: the
// controls from TAB to CR, the blank and the no-break space).
bool espaco(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b == ' ' || (b >= 0x09 && b <= 0x0d) || b == 0xa0;
}

QByteArrayView aparado(QByteArrayView b)
{
    while (!b.isEmpty() && espaco(b.front()))
        b = b.sliced(1);
    while (!b.isEmpty() && espaco(b.back()))
        b.chop(1);
    return b;
}

// The title's value in cents, when its field holds a number: eleven digits
// of whole reais (blanks at either end allowed), then two of centavos (the
// second one may be blank).
std::optional<qint64> centavosDoRegistro(const Registro &registro)
{
    const QByteArrayView valor = registro.campo(D::Valor);
    const QByteArrayView inteiro = aparado(valor.first(D::Valor.largura - 2));
    QByteArrayView centavos = valor.last(2);
    while (!centavos.isEmpty() && centavos.back() == ' ')
        centavos.chop(1);
    if (!digitos(inteiro) || !digitos(centavos))
        return std::nullopt;
    const qint64 c = numeroDe(centavos) * (centavos.size() == 1 ? 10 : 1);
    return numeroDe(inteiro) * 100 + c;
}

// A value as "#,##0.00" gives it in Brazilian notation (1.234,56), for the
// values of a file: never negative.
QString valorMostrado(qint64 centavos)
{
    char16_t b[32];
    int i = 32;
    b[--i] = char16_t(u'0' + centavos % 10);
    b[--i] = char16_t(u'0' + centavos / 10 % 10);
    b[--i] = u',';
    qint64 reais = centavos / 100;
    int grupo = 0;
    do {
        if (grupo == 3) {
            b[--i] = u'.';
            grupo = 0;
        }
        b[--i] = char16_t(u'0' + reais % 10);
        reais /= 10;
        ++grupo;
    } while (reais > 0);
    return QString(reinterpret_cast<const QChar *>(b + i), 32 - i);
}

// The value's sort text: 30 integer digits with leading zeros, ",", 2 decimals.
QString valorOrdenado(qint64 centavos)
{
    QString t(33, u'0');
    QChar *d = t.data();
    d[30] = u',';
    d[32] = QChar(u'0' + int(centavos % 10));
    d[31] = QChar(u'0' + int(centavos / 10 % 10));
    qint64 reais = centavos / 100;
    for (int i = 29; i >= 0 && reais > 0; --i, reais /= 10)
        d[i] = QChar(u'0' + int(reais % 10));
    return t;
}

// The header's code checked by its check digits, completed and shifted as the
// bank's files need. The messages of a refusal are added to `mensagens`.
FimLeitura verificarCodigo(QString &codigo, QList<Caixa> &mensagens)
{
    const auto recusarCodigo = [&codigo, &mensagens] {
        mensagens << caixaCedenteInvalido(codigo);
        return FimLeitura::CedenteInvalido;
    };
    if (codigo.trimmed().size() < 13) {
        const QString doze = codigo.left(12).trimmed();
        if (!soDigitos(doze))
            return recusarCodigo();
        codigo = QStringLiteral("%1").arg(bankfiles::numeroNoInicio(doze), 13, 10, QLatin1Char('0'));
    }
    if (!soDigitos(codigo) || codigo.size() != 13)
        return recusarCodigo();

    // nullopt: the library failed, and the code cannot be trusted.
    const auto confere = [&mensagens](const QString &c) -> std::optional<bool> {
        const Bancos::Digitos d = Bancos::nnumcalc(c.left(11), 11);
        if (!d.calculados()) {
            mensagens << caixaFalhaNnumcalc(d.codigo);
            return std::nullopt;
        }
        return d.digitos == c.right(2);
    };
    const auto primeira = confere(codigo);
    if (!primeira)
        return FimLeitura::FalhaNnumcalc;
    if (*primeira)
        return FimLeitura::Concluida;
    codigo = QLatin1Char('0') + codigo.left(12);
    const auto segunda = confere(codigo);
    if (!segunda)
        return FimLeitura::FalhaNnumcalc;
    return *segunda ? FimLeitura::Concluida : recusarCodigo();
}

// A date ddmmyy of the bank's files (years of this century) that the
// calendar has.
std::optional<Data> dataDoRegistro(QByteArrayView seis)
{
    if (seis.size() != 6 || !digitos(seis))
        return std::nullopt;
    const Data d(int(numeroDe(seis.first(2))), int(numeroDe(seis.sliced(2, 2))), 2000 + int(numeroDe(seis.last(2))));
    if (!d.valida())
        return std::nullopt;
    return d;
}

// What is wrong with a title record, if anything. `ultimoDia` is the latest
// date a record may carry.
std::optional<DefeitoRegistro> defeitoDoRegistro(const Registro &registro, qsizetype tamanho, Data ultimoDia)
{
    if (tamanho < TamanhoRegistro)
        return DefeitoRegistro::Curto;
    if (!digitos(registro.campo(D::NossoNumero)))
        return DefeitoRegistro::NossoNumero;
    if (!digitos(registro.campo(D::Ocorrencia)))
        return DefeitoRegistro::Ocorrencia;
    // The date decides which of two answers of the bank a title keeps: a
    // date the bank cannot have given yet would make the title refuse every
    // answer until that day.
    const std::optional<Data> data = dataDoRegistro(registro.campo(D::DataOcorrencia));
    if (!data)
        return DefeitoRegistro::DataInvalida;
    if (*data > ultimoDia)
        return DefeitoRegistro::DataAdiante;
    if (!motivosValidos(registro.campo(D::Motivos)))
        return DefeitoRegistro::Motivos;
    return std::nullopt;
}

// The texts that many items of one file share, made once: the same
// occurrence, motives, description or date is one string in memory
// however many rows show it.
class TextosCompartilhados {
public:
    QString ocorrencia(QByteArrayView doisDigitos)
    {
        QString &t = m_ocorrencias[size_t(numeroDe(doisDigitos))];
        if (t.isNull())
            t = QString::fromLatin1(doisDigitos);
        return t;
    }

    // Motives already checked: digits and blanks.
    QString motivos(QByteArrayView dez) { return compartilhado(m_motivos, dez); }

    // A ddmmyy field as shown (dd/mm/20yy) and as sorted (20yymmdd).
    const std::pair<QString, QString> &data(QByteArrayView seis)
    {
        const quint64 chave = chaveDe(seis);
        auto it = m_datas.find(chave);
        if (it == m_datas.end()) {
            const QString d = Cp1252::decodificar(seis);
            it = m_datas.insert(chave, {bankfiles::dataMostrada(d), bankfiles::dataOrdenada(d)});
        }
        return *it;
    }

    // The occurrence's description, asked of the code tables once per
    // occurrence and motives; a failure's text goes to `falhas` once.
    QString descricao(Conexao &conexao, const QString &ocorrencia, const QString &motivos, QList<Caixa> &falhas)
    {
        const QString chave = ocorrencia + u'|' + motivos;
        auto it = m_descricoes.constFind(chave);
        if (it == m_descricoes.cend()) {
            QString falha;
            it = m_descricoes.insert(chave, BprDescricaoOcorrencia(conexao, ocorrencia, motivos, &falha));
            if (!falha.isEmpty())
                falhas << caixaRetorno(falha, plataforma::Icone::Nenhum);
        }
        return *it;
    }

private:
    static quint64 chaveDe(QByteArrayView b)
    {
        quint64 k = 0;
        for (const char c : b)
            k = (k << 8) | static_cast<unsigned char>(c);
        return k;
    }
    static QString compartilhado(QHash<quint64, QString> &mapa, QByteArrayView b)
    {
        // Ten characters of digits and blanks: eleven symbols each.
        quint64 chave = 0;
        for (const char c : b)
            chave = chave * 11 + (c == ' ' ? 10 : quint64(c - '0'));
        auto it = mapa.find(chave);
        if (it == mapa.end())
            it = mapa.insert(chave, QString::fromLatin1(b));
        return *it;
    }

    std::array<QString, 100> m_ocorrencias;
    QHash<quint64, QString> m_motivos;
    QHash<quint64, std::pair<QString, QString>> m_datas;
    QHash<QString, QString> m_descricoes;
};

// Whether the beneficiary has a live title of a nosso número, in any of the
// forms it may be stored as: one look-up of the index for each form, the
// eight-digit one first, until one is found.
class ExistenciaTitulo {
public:
    ExistenciaTitulo(Conexao &conexao, const QString &codigoCedente)
        : m_cedente(codigoCedente)
        , m_comando(conexao, "SELECT 1 FROM TBTITULO WHERE Cod_cedente = ? AND Nosso_Numero = ?")
    { }

    bool existe(qint64 numero)
    {
        const int n = numeracao::formasNossoNumero(numero, m_formas);
        for (int i = 0; i < n; ++i) {
            m_comando.vincular({m_cedente, m_formas[size_t(i)]});
            const bool achou = m_comando.proxima();
            m_comando.encerrar();
            if (achou)
                return true;
        }
        return false;
    }

private:
    const QVariant m_cedente;
    ComandoSql m_comando;
    std::array<QString, 8> m_formas;
};

// A return file's identity: what the bank said in it. The SHA-256 of the
// header's columns the program reads (the literal and the beneficiary's
// code) and of every title record's 400 columns, in file order; not of its
// line ends, blank lines, lines of other kinds (the trailer, an end-of-file
// mark) or the header's other columns. Told as "registros:", the count of
// title records, ":" and the digest in lower-case hexadecimal: a form of its
// own, apart from the digests of a file's bytes ("sha256:...") the last
// version kept.
class IdentidadeDoArquivo {
public:
    void cabecalho(const Registro &r)
    {
        m_soma.addData(r.campo(H::Identificacao));
        m_soma.addData(r.campo(H::CodigoCedente));
    }
    void detalhe(const Registro &r)
    {
        m_soma.addData(QByteArrayView(r.bytes.data(), TamanhoRegistro));
        ++m_registros;
    }
    // The record's own identity: the digest of its columns 1-394, the
    // sequence number left out.
    void doRegistro(const Registro &r, std::array<char, 32> &resumo)
    {
        m_doRegistro.reset();
        m_doRegistro.addData(QByteArrayView(r.bytes.data(), TamanhoRegistro).first(D::Sequencia.coluna - 1));
        const QByteArrayView v = m_doRegistro.resultView();
        std::copy_n(v.data(), resumo.size(), resumo.begin());
    }
    qint64 registros() const { return m_registros; }
    QString resumo()
    {
        return QStringLiteral("registros:%1:%2").arg(QString::number(m_registros), QString::fromLatin1(m_soma.result().toHex()));
    }

private:
    QCryptographicHash m_soma{QCryptographicHash::Sha256};
    QCryptographicHash m_doRegistro{QCryptographicHash::Sha256};
    qint64 m_registros = 0;
};

// Each record's place among the records equal to it in its file (equal
// digests of columns 1-394), in file order: 1 for the first.
void numerarRepeticoes(QList<ItemRetorno> &itens)
{
    QList<qsizetype> ordem(itens.size());
    std::iota(ordem.begin(), ordem.end(), qsizetype(0));
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&itens](qsizetype a, qsizetype b) { return itens.at(a).resumoRegistro < itens.at(b).resumoRegistro; });
    for (qsizetype k = 0; k < ordem.size(); ++k) {
        const bool igual = k > 0 && itens.at(ordem.at(k)).resumoRegistro == itens.at(ordem.at(k - 1)).resumoRegistro;
        itens[ordem.at(k)].repeticao = igual ? itens.at(ordem.at(k - 1)).repeticao + 1 : 1;
    }
}

const QString Ccb = QStringLiteral("805998");
const QString Csb = QStringLiteral("805807");

void lerCorpo(Conexao &conexao, const QString &caminho, qsizetype limiteLinhas, LeituraRetorno &r, GravadorDeRegistros &guardados)
{
    // No return file is larger than its header and its lines, each at its
    // longest, with their line ends.
    bankfiles::LinhasArquivo400 arquivo(caminho, limiteBytesRetorno(limiteLinhas));
    IdentidadeDoArquivo identidade;
    QByteArrayView linha;
    qsizetype tamanho = 0;
    Registro registro;
    if (arquivo.lerLinha(linha, TamanhoRegistro, tamanho)) {
        if (tamanho > LimiteCabecalho) {
            r.fim = FimLeitura::CabecalhoLongo;
            r.mensagens << caixaCabecalhoLongo();
            return;
        }
        registro.de(linha);
        identidade.cabecalho(registro);
        const QString cabecalho = registro.texto();
        if (campo(cabecalho, H::Identificacao).trimmed() != LiteralCabecalho) {
            r.fim = FimLeitura::CabecalhoInvalido;
            r.mensagens << caixaCabecalhoInvalido();
            return;
        }
        QString codigo = campo(cabecalho, H::CodigoCedente);
        r.fim = verificarCodigo(codigo, r.mensagens);
        if (r.fim == FimLeitura::CedenteInvalido || r.fim == FimLeitura::FalhaNnumcalc)
            return;
        plataforma::processarEventos();
        Registros rs = conexao.consultar(QStringLiteral("SELECT cod_cedente, nome_cedente FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                         {codigo});
        if (rs.vazio()) {
            r.fim = FimLeitura::CedenteNaoCadastrado;
            r.mensagens << caixaCedenteNaoCadastrado(codigo);
            return;
        }
        plataforma::processarEventos();
        const QString cod = rs.texto(QStringLiteral("cod_cedente"));
        r.codigoCedente = codigo;
        r.nomeCedente = cod.left(4) + u'-' + cod.mid(4, 7) + u'-' + cod.mid(11, 2) + QStringLiteral(" - ")
                        + rs.texto(QStringLiteral("nome_cedente"));
    }

    // The look-ups of the whole file in one read transaction: the database
    // is locked once, not once for every title (the lock is let go now and
    // then for other workstations' writers).
    TransacaoLeitura leitura(conexao);
    ExistenciaTitulo existencia(conexao, r.codigoCedente);
    TextosCompartilhados textos;
    // The day the file is read, from the program's clock.
    const Data ultimoDia = Data::hoje().somarDias(DiasDepoisDeHoje);
    // Title records are most of a file's lines: the list is sized once.
    r.itens.reserve(qsizetype(std::min<qint64>(arquivo.tamanhoArquivo() / (TamanhoRegistro + 2) + 1, limiteLinhas)));
    qint64 total = 0;
    const QString cedente = r.codigoCedente.left(11) + u'-' + r.codigoCedente.mid(11, 2);
    int numeroLinha = 1;
    // A file refused for its shape: what was kept so far stays, nothing is
    // listed or applicable.
    const auto recusar = [&r](FimLeitura fim, const Caixa &caixa) {
        r.fim = fim;
        r.itens.clear();
        r.mensagens << caixa;
    };
    while (arquivo.lerLinha(linha, TamanhoRegistro, tamanho)) {
        ++numeroLinha;
        if (tamanho > LimiteLinha) {
            recusar(FimLeitura::LinhaLonga, caixaLinhaLonga(numeroLinha));
            return;
        }
        // The list holds a row for every title record and the temporary
        // file every line: a file of far more lines than any return file
        // (bare line ends, say) would fill both.
        if (guardados.quantidade() >= limiteLinhas) {
            recusar(FimLeitura::LinhasDemais, caixaLinhasDemais());
            return;
        }
        registro.de(linha);
        guardados.acrescentar(registro.bytes.data());
        if (registro.campo(D::TipoRegistro) != QByteArrayView("1"))
            continue;
        if (const std::optional<DefeitoRegistro> defeito = defeitoDoRegistro(registro, tamanho, ultimoDia)) {
            const QString data = *defeito == DefeitoRegistro::DataAdiante ? textos.data(registro.campo(D::DataOcorrencia)).first
                                                                          : QString();
            recusar(FimLeitura::RegistroInvalido, caixaRegistroInvalido(numeroLinha, *defeito, data));
            return;
        }
        identidade.detalhe(registro);
        ItemRetorno item;
        const QByteArrayView nosso = registro.campo(D::NossoNumero);
        item.nossoNumero = QString(11, Qt::Uninitialized);
        {
            QChar *d = item.nossoNumero.data();
            for (int i = 0; i < 8; ++i)
                d[i] = QLatin1Char(nosso[i]);
            d[8] = u'-';
            d[9] = QLatin1Char(nosso[8]);
            d[10] = QLatin1Char(nosso[9]);
        }
        item.ocorrencia = textos.ocorrencia(registro.campo(D::Ocorrencia));
        {
            const auto &data = textos.data(registro.campo(D::DataOcorrencia));
            item.dataOcorrencia = data.first;
            item.ordenaDataOcorrencia = data.second;
        }
        item.motivos = textos.motivos(registro.campo(D::Motivos));
        item.cedente = cedente;
        item.registro = identidade.registros();
        identidade.doRegistro(registro, item.resumoRegistro);
        item.encontrado = existencia.existe(numeroDe(nosso.first(8)));
        if (item.encontrado) {
            item.historico = textos.descricao(conexao, item.ocorrencia, item.motivos, r.mensagens);
            item.icone = digitos(aparado(registro.campo(D::Motivos))) ? 1 : 3;
            const auto &vencimento = textos.data(registro.campo(D::Vencimento));
            item.vencimento = vencimento.first;
            item.ordenaData1 = vencimento.second;
            if (const auto v = centavosDoRegistro(registro)) {
                item.valor = valorMostrado(*v);
                item.ordenaValor1 = valorOrdenado(*v);
                total += *v;
            }
            const QByteArrayView credito = registro.campo(D::DataCredito);
            if (!aparado(credito).isEmpty()) {
                const auto &c = textos.data(credito);
                item.dataCredito = c.first;
                item.ordenaData2 = c.second;
            }
        } else {
            item.historico = NaoCadastrado;
            item.icone = 1;
        }
        const QByteArrayView especie = registro.campo(D::Especie).first(4);
        if (especie == QByteArrayView("8059")) {
            item.especie = Ccb;
            item.historico = HistoricoCcb;
            item.icone = 1;
        } else if (especie == QByteArrayView("8058")) {
            item.especie = Csb;
            item.historico = HistoricoCsb;
            item.icone = 1;
        }
        r.itens.append(std::move(item));
        leitura.ceder();
    }
    guardados.concluir(r.registros);
    numerarRepeticoes(r.itens);
    r.resumo = identidade.resumo();
    r.total = Dinheiro::deUnidades(total);
    r.fim = FimLeitura::Concluida;
    r.apropriar = !r.itens.isEmpty();
    r.textoTotal = textoTotal(r.itens.size(), r.total.formatar(u"#,##0.00"));
}

} // namespace

QString textoDoResumo(const ItemRetorno &item)
{
    if (item.repeticao == 0)
        return QString();
    return QString::fromLatin1(QByteArray(item.resumoRegistro.data(), qsizetype(item.resumoRegistro.size())).toHex());
}

LeituraRetorno lerArquivoRetorno(Conexao &conexao, const QString &caminho, qsizetype limiteLinhas)
{
    LeituraRetorno r;
    GravadorDeRegistros guardados;
    try {
        lerCorpo(conexao, caminho, limiteLinhas, r, guardados);
        // A refused file keeps what was read before the refusal.
        guardados.concluir(r.registros);
    } catch (const std::exception &e) {
        r.fim = FimLeitura::Erro;
        r.mensagens << caixaFalha(e);
        try {
            guardados.concluir(r.registros);
        } catch (const std::exception &) {
            // The temporary file failed as well: the records written so far stay.
        }
    }
    // Nothing of a read that did not end well can be applied: a title
    // listed before the failure may have a later record that was never read.
    if (r.fim != FimLeitura::Concluida) {
        r.itens.clear();
        r.apropriar = false;
    }
    // The list was sized by the file's length: give back what blank or
    // other lines left unused.
    if (r.itens.capacity() - r.itens.size() > r.itens.size() / 8 + 16)
        r.itens.squeeze();
    return r;
}

} // namespace fx::retorno
