// Reading the bank's return file and applying its occurrences.

#include "returnfile/retorno.h"
#include "bankfiles/layout_retorno.h"
#include "bankfiles/linhas.h"

#include "core/arquivos/cp1252.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "platform/plataforma.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <optional>

namespace fx::retorno {
namespace {

namespace H = bankfiles::retorno::header;
namespace D = bankfiles::retorno::detalhe;
using bankfiles::campo;
using bankfiles::Campo400;
using bankfiles::TamanhoRegistro;

using plataforma::Caixa;
using plataforma::Icone;

// A box of the return file with the single OK button.
Caixa caixaRetorno(const QString &texto, Icone icone, const QString &titulo = plataforma::TituloAplicacao)
{
    Caixa c;
    c.texto = texto;
    c.icone = icone;
    c.titulo = titulo;
    return c;
}

// A line kept as a record: its first 400 bytes, blank-filled.
struct Registro {
    std::array<char, TamanhoRegistro> bytes;

    void de(QByteArrayView linha) { bankfiles::copiarLinha(linha, bytes); }
    QByteArrayView campo(const Campo400 &c) const { return bankfiles::campo(QByteArrayView(bytes.data(), TamanhoRegistro), c); }
    QString texto() const { return Cp1252::decodificar(QByteArrayView(bytes.data(), TamanhoRegistro)); }
};

bool digitos(QByteArrayView b)
{
    if (b.isEmpty())
        return false;
    for (const char c : b)
        if (c < '0' || c > '9')
            return false;
    return true;
}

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

qint64 numeroDe(QByteArrayView digitos)
{
    qint64 v = 0;
    for (const char c : digitos)
        v = v * 10 + (c - '0');
    return v;
}

// Motives: five pairs, each two digits or two blanks.
bool motivosValidos(QByteArrayView m)
{
    if (m.size() != 10)
        return false;
    for (int i = 0; i < 10; i += 2) {
        const QByteArrayView par = m.sliced(i, 2);
        if (par != QByteArrayView("  ") && !digitos(par))
            return false;
    }
    return true;
}

bool motivosValidos(const QString &m)
{
    if (m.size() != 10)
        return false;
    char b[10];
    for (int i = 0; i < 10; ++i) {
        const char16_t c = m.at(i).unicode();
        if (c > 0x7f)
            return false;
        b[i] = char(c);
    }
    return motivosValidos(QByteArrayView(b, 10));
}

QString textoNnumcalc(qint16 codigo)
{
    return QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ")
           + (codigo < 0 ? QString::number(codigo) : QLatin1Char(' ') + QString::number(codigo));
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

// The texts a nosso número may be stored as: its digits with every count of
// leading zeros up to eight, the eight-digit form (the one the program
// writes) first; how many there are.
int formasNossoNumero(qint64 numero, std::array<QString, 8> &formas)
{
    const QString s = QString::number(numero);
    int n = 0;
    for (qsizetype largura = std::max<qsizetype>(8, s.size()); largura >= s.size(); --largura)
        formas[size_t(n++)] = QString(largura - s.size(), u'0') + s;
    return n;
}

// The header's code checked by its check digits, completed and shifted as the
// bank's files need. The messages of a refusal are added to `mensagens`.
FimLeitura verificarCodigo(QString &codigo, QList<Caixa> &mensagens)
{
    const auto recusarCodigo = [&codigo, &mensagens] {
        mensagens << caixaRetorno(QStringLiteral("O arquivo possui o seguinte Código do Cedente inválido: ") + codigo
                                      + QStringLiteral("\nImpressão não permitida."),
                                  Icone::Critico, QStringLiteral("Aviso"));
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
            mensagens << caixaRetorno(textoNnumcalc(d.codigo), Icone::Nenhum);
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
bool dataValida(QByteArrayView seis)
{
    if (seis.size() != 6 || !digitos(seis))
        return false;
    return Data::valida(int(numeroDe(seis.first(2))), int(numeroDe(seis.sliced(2, 2))), 2000 + int(numeroDe(seis.last(2))));
}

// What is wrong with a title record; empty when nothing.
QString defeitoDoRegistro(const Registro &registro, qsizetype tamanho)
{
    if (tamanho < TamanhoRegistro)
        return QStringLiteral("tem menos de 400 caracteres");
    if (!digitos(registro.campo(D::NossoNumero)))
        return QStringLiteral("tem o nosso número inválido");
    if (!digitos(registro.campo(D::Ocorrencia)))
        return QStringLiteral("tem o código de ocorrência inválido");
    // The date decides which of two answers of the bank a title keeps.
    if (!dataValida(registro.campo(D::DataOcorrencia)))
        return QStringLiteral("tem a data da ocorrência inválida");
    if (!motivosValidos(registro.campo(D::Motivos)))
        return QStringLiteral("tem o motivo das ocorrências inválido");
    return {};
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
                falhas << caixaRetorno(falha, Icone::Nenhum);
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
        const int n = formasNossoNumero(numero, m_formas);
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

const QString Ccb = QStringLiteral("805998");
const QString Csb = QStringLiteral("805807");
const QString HistoricoCcb = QStringLiteral("CCB - Sem Registro");
const QString HistoricoCsb = QStringLiteral("CSB - Sem Registro");

} // namespace

// The temporary file of the kept records.
class ArquivoDeRegistros {
public:
    // Records read back at a time by the iterator.
    static constexpr qsizetype PorBloco = 256;

    ArquivoDeRegistros()
        : m_arquivo(QDir::tempPath() + QStringLiteral("/retorno-XXXXXX.tmp"))
    {
        if (!m_arquivo.open())
            throw Erro(Erro::ErroCaminho, QStringLiteral("Não foi possível criar o arquivo temporário %1: %2")
                                              .arg(m_arquivo.fileTemplate(), m_arquivo.errorString()));
    }

    qsizetype quantidade() const { return m_quantidade; }

    void gravar(const char *dados, qsizetype registros)
    {
        const qint64 bytes = qint64(registros) * TamanhoRegistro;
        if (m_arquivo.write(dados, bytes) != bytes)
            throw Erro(
                Erro::ErroCaminho,
                QStringLiteral("Erro ao gravar o arquivo temporário %1: %2").arg(m_arquivo.fileName(), m_arquivo.errorString()));
        m_quantidade += registros;
    }

    // The records from `primeiro` on, at most `quantos`, as bytes.
    QByteArray ler(qsizetype primeiro, qsizetype quantos) const
    {
        if (primeiro < 0 || primeiro >= m_quantidade)
            throw Erro(Erro::Estouro, QStringLiteral("Registro %1 fora dos %2 guardados.").arg(primeiro).arg(m_quantidade));
        quantos = std::min(quantos, m_quantidade - primeiro);
        QByteArray b(quantos * TamanhoRegistro, Qt::Uninitialized);
        if (!m_arquivo.seek(qint64(primeiro) * TamanhoRegistro) || m_arquivo.read(b.data(), b.size()) != b.size())
            throw Erro(
                Erro::ErroCaminho,
                QStringLiteral("Erro ao ler o arquivo temporário %1: %2").arg(m_arquivo.fileName(), m_arquivo.errorString()));
        return b;
    }

private:
    mutable QTemporaryFile m_arquivo;
    qsizetype m_quantidade = 0;
};

// The records of a reading on their way to the temporary file, a block at
// a time; the file is made with the first record.
class GravadorDeRegistros {
public:
    void acrescentar(const Registro &r)
    {
        if (m_buffer.isEmpty())
            m_buffer.reserve(PorGravacao * TamanhoRegistro);
        m_buffer.append(r.bytes.data(), TamanhoRegistro);
        if (++m_pendentes == PorGravacao)
            descarregar();
    }

    qsizetype quantidade() const { return (m_arquivo ? m_arquivo->quantidade() : 0) + m_pendentes; }

    // Writes what is pending and hands the records to `destino`.
    void concluir(RegistrosGuardados &destino)
    {
        descarregar();
        destino.m_arquivo = m_arquivo;
    }

private:
    static constexpr qsizetype PorGravacao = 256;

    void descarregar()
    {
        if (m_pendentes == 0)
            return;
        if (!m_arquivo)
            m_arquivo = std::make_shared<ArquivoDeRegistros>();
        m_arquivo->gravar(m_buffer.constData(), m_pendentes);
        m_buffer.resize(0);
        m_pendentes = 0;
    }

    std::shared_ptr<ArquivoDeRegistros> m_arquivo;
    QByteArray m_buffer;
    qsizetype m_pendentes = 0;
};

qsizetype RegistrosGuardados::size() const { return m_arquivo ? m_arquivo->quantidade() : 0; }

QString RegistrosGuardados::at(qsizetype indice) const
{
    if (!m_arquivo)
        throw Erro(Erro::Estouro, QStringLiteral("Nenhum registro guardado."));
    return Cp1252::decodificar(m_arquivo->ler(indice, 1));
}

QString RegistrosGuardados::const_iterator::operator*() const
{
    if (m_bloco.isEmpty() || m_indice < m_inicioBloco || m_indice >= m_inicioBloco + m_bloco.size() / TamanhoRegistro) {
        if (!m_arquivo)
            throw Erro(Erro::Estouro, QStringLiteral("Nenhum registro guardado."));
        m_bloco = m_arquivo->ler(m_indice, ArquivoDeRegistros::PorBloco);
        m_inicioBloco = m_indice;
    }
    return Cp1252::decodificar(
        QByteArrayView(m_bloco.constData() + (m_indice - m_inicioBloco) * TamanhoRegistro, TamanhoRegistro));
}

namespace {

void lerCorpo(Conexao &conexao, const QString &caminho, qsizetype limiteLinhas, LeituraRetorno &r, GravadorDeRegistros &guardados)
{
    // No return file is larger than its header and its lines, each at its
    // longest, with their line ends.
    bankfiles::LinhasArquivo400 arquivo(caminho, limiteBytesRetorno(limiteLinhas));
    QByteArrayView linha;
    qsizetype tamanho = 0;
    Registro registro;
    if (arquivo.lerLinha(linha, TamanhoRegistro, tamanho)) {
        if (tamanho > LimiteCabecalho) {
            r.fim = FimLeitura::CabecalhoLongo;
            r.mensagens << caixaRetorno(QStringLiteral("Arquivo inválido. HEADER tem tamanho maior que 1000 bytes."),
                                        Icone::Critico);
            return;
        }
        registro.de(linha);
        const QString cabecalho = registro.texto();
        if (campo(cabecalho, H::Identificacao).trimmed() != LiteralCabecalho) {
            r.fim = FimLeitura::CabecalhoInvalido;
            r.mensagens << caixaRetorno(QStringLiteral("Arquivo inválido. Tipo de registro do HEADER inválido."), Icone::Critico);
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
            r.mensagens << caixaRetorno(QStringLiteral("O Cedente de Número '") + codigo
                                            + QStringLiteral("' não está cadastrado no sistema. Efetue o cadastro dele"
                                                             " para poder apropriar o arquivo retorno informado."),
                                        Icone::Critico, QStringLiteral("AVISO"));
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
    // Title records are most of a file's lines: the list is sized once.
    r.itens.reserve(qsizetype(std::min<qint64>(arquivo.tamanhoArquivo() / (TamanhoRegistro + 2) + 1, limiteLinhas)));
    qint64 total = 0;
    const QString cedente = r.codigoCedente.left(11) + u'-' + r.codigoCedente.mid(11, 2);
    int numeroLinha = 1;
    // A file refused for its shape: what was kept so far stays, nothing is
    // listed or applicable.
    const auto recusar = [&r](FimLeitura fim, const QString &texto) {
        r.fim = fim;
        r.itens.clear();
        r.mensagens << caixaRetorno(texto, Icone::Critico);
    };
    while (arquivo.lerLinha(linha, TamanhoRegistro, tamanho)) {
        ++numeroLinha;
        if (tamanho > LimiteLinha) {
            recusar(FimLeitura::LinhaLonga,
                    QStringLiteral("Arquivo inválido. A linha %1 tem mais de 500 caracteres.").arg(numeroLinha));
            return;
        }
        // The list holds a row for every title record and the temporary
        // file every line: a file of far more lines than any return file
        // (bare line ends, say) would fill both.
        if (guardados.quantidade() >= limiteLinhas) {
            recusar(FimLeitura::LinhasDemais,
                    QStringLiteral("Arquivo inválido. O arquivo tem mais de 200.000 linhas depois do HEADER."));
            return;
        }
        registro.de(linha);
        guardados.acrescentar(registro);
        if (registro.campo(D::TipoRegistro) != QByteArrayView("1"))
            continue;
        if (const QString defeito = defeitoDoRegistro(registro, tamanho); !defeito.isEmpty()) {
            recusar(FimLeitura::RegistroInvalido, QStringLiteral("Arquivo inválido. O registro de título da linha %1 %2.")
                                                      .arg(QString::number(numeroLinha), defeito));
            return;
        }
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
    r.total = Dinheiro::deUnidades(total);
    r.fim = FimLeitura::Concluida;
    r.apropriar = !r.itens.isEmpty();
    r.textoTotal = QStringLiteral("Foram listado(s) ") + QString::number(r.itens.size())
                   + QStringLiteral(" Título(s) para impressão no total de ") + r.total.formatar(u"#,##0.00");
}

} // namespace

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
        r.mensagens << caixaRetorno(causaDaFalha(e), Icone::Nenhum);
        if (const TextoDoMotor motor = textoDoMotorDa(e); !motor.vazio())
            r.mensagens.last().textosDoMotor << motor;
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

namespace {

// What the apply compares a row's answer with: the item's date as yyyymmdd,
// read once for each run of items of one date. An item without a date is
// later than any date.
class ChaveDaData {
public:
    const QString &de(const ItemRetorno &item)
    {
        if (item.dataOcorrencia != m_data || m_chave.isEmpty()) {
            if (item.dataOcorrencia.isEmpty()) {
                m_chave = QStringLiteral("99999999");
            } else {
                const std::optional<Data> d = Data::lerDdMmAaaa(item.dataOcorrencia);
                if (!d)
                    throw Erro(dados::ErroComando,
                               QStringLiteral("O título %1 tem a data da ocorrência inválida.").arg(item.nossoNumero));
                m_chave = d->aaaaMmDd();
            }
            m_data = item.dataOcorrencia;
        }
        return m_chave;
    }

private:
    QString m_data;
    QString m_chave;
};

} // namespace

ResultadoApropriacao apropriarRegistros(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens)
{
    ResultadoApropriacao r;
    Transacao t(conexao);
    if (itens.isEmpty()) {
        t.confirmar();
        return r;
    }
    if (!soDigitos(codigoCedente) || codigoCedente.size() != 13)
        throw Erro(dados::ErroComando, QStringLiteral("Código do cedente inválido: ") + codigoCedente);
    const QVariant cedente(codigoCedente);
    // Every row written gets the stamp that follows its own, so that a
    // title screen loaded before the apply cannot save its old carteira and
    // payer over the bank's answer. A cleaned-up title is restamped too: it
    // comes back with its stamp when the clean-up is undone.
    const QVariant agora(carimboAgora());
    // A row takes the item unless the bank dated the answer it holds after
    // the item: judged by each statement against the row as it stands in
    // this transaction, whatever another workstation applied before. An
    // empty date is before every date.
    const QString naoPosterior = sql::anoMesDia(QStringLiteral("data_ocorrencia")) + QStringLiteral(" <= ?");
    // Live titles: by the index of the beneficiary and nosso número, once
    // for each form the number may be stored as; each row written tells
    // whether the database holds it as sent.
    ComandoSql ocorrencia(conexao, QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?,"
                                                  " data_ocorrencia = ?, Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                  " WHERE Cod_cedente = ? AND Nosso_Numero = ? AND %1"
                                                  " RETURNING coalesce(numero_registro, 0)")
                                       .arg(naoPosterior));
    ComandoSql semRegistro(conexao, QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = ?, Nome_sacado = 'Sem Registro',"
                                                   " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                   " WHERE Cod_cedente = ? AND Nosso_Numero = ? AND %1")
                                        .arg(naoPosterior));
    // Cleaned-up titles: the beneficiary's are read once, inside the
    // transaction, from their index alone, and changed by their key.
    QMultiHash<QString, qint64> excluidos;
    conexao.ler(QStringLiteral("SELECT Cod_Titulo, Nosso_Numero FROM TBTITULO_EXCLUIDO WHERE Cod_cedente = ?"), {cedente},
                [&excluidos](const Linha &l) { excluidos.insert(l.texto(1), l.inteiro(0)); });
    ComandoSql ocorrenciaExcluido(conexao,
                                  QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?,"
                                                 " data_ocorrencia = ?, Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                 " WHERE Cod_Titulo = ? AND %1")
                                      .arg(naoPosterior));
    ComandoSql semRegistroExcluido(conexao, QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET Cod_Carteira = ?,"
                                                           " Nome_sacado = 'Sem Registro',"
                                                           " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                           " WHERE Cod_Titulo = ? AND %1")
                                                .arg(naoPosterior));
    // The date of the answer a live title keeps, read only for an item that
    // no row took.
    ComandoSql dataVivo(conexao, "SELECT data_ocorrencia FROM TBTITULO WHERE Cod_cedente = ? AND Nosso_Numero = ?");
    // Every answer to an instruction a title receives is kept, from its
    // first apply, with the remittances made before it: the undo of a
    // remittance judges by them which requests the bank can have answered.
    ComandoSql resposta(conexao, "INSERT OR IGNORE INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                 " data_ocorrencia, Ultima_remessa, Incerta) VALUES (?, ?, ?, ?, ?, 0)");
    const QVariant ultimaRemessa(
        conexao.valorUnico(QStringLiteral("SELECT coalesce(max(Cod_remessa), 0) FROM TBREMESSA")).toLongLong());
    const QString rejeitadaVazia = QStringLiteral("0");
    std::array<QString, 8> formas;
    QList<qint64> codigosExcluidos;
    ChaveDaData chaves;
    // The live titles held as not sent that took an item: their item text
    // and the last occurrence taken, by the nosso número's eight digits.
    QMap<QString, std::pair<QString, qint64>> semRemessa;
    for (const ItemRetorno &item : itens) {
        const QString nosso = item.nossoNumero.left(8);
        if (!soDigitos(nosso) || nosso.size() != 8 || !soDigitos(item.ocorrencia) || item.ocorrencia.size() != 2
            || !motivosValidos(item.motivos))
            throw Erro(dados::ErroComando,
                       QStringLiteral("O título %1 tem o código de ocorrência ou os motivos inválidos.").arg(item.nossoNumero));
        const QVariant chave(chaves.de(item));
        const QVariant data(item.dataOcorrencia);
        const QVariant rejeitada(item.motivos.trimmed().isEmpty() ? rejeitadaVazia : item.motivos);
        const qint64 numeroOcorrencia = qint64(item.ocorrencia.at(0).unicode() - u'0') * 10
                                        + (item.ocorrencia.at(1).unicode() - u'0');
        const QVariant codigo(numeroOcorrencia);
        const int n = formasNossoNumero(nosso.toLongLong(), formas);
        codigosExcluidos.clear();
        if (!excluidos.isEmpty())
            for (int i = 0; i < n; ++i)
                for (auto [it, fim] = excluidos.equal_range(formas[size_t(i)]); it != fim; ++it)
                    codigosExcluidos << *it;
        qint64 escritos = 0;
        for (int i = 0; i < n; ++i) {
            ocorrencia.vincular({codigo, rejeitada, data, agora, cedente, formas[size_t(i)], chave});
            while (ocorrencia.proxima()) {
                ++escritos;
                if (ocorrencia.linha().inteiro(0) == 0)
                    semRemessa.insert(nosso, {item.nossoNumero, numeroOcorrencia});
            }
            ocorrencia.encerrar();
        }
        for (const qint64 c : std::as_const(codigosExcluidos))
            escritos += ocorrenciaExcluido.executar({codigo, rejeitada, data, agora, c, chave});
        r.alterados += escritos;
        const QString especie = item.especie.left(4);
        const int carteira = especie == QStringLiteral("8059") ? 12 : especie == QStringLiteral("8058") ? 13 : 0;
        if (carteira != 0 && escritos > 0) {
            for (int i = 0; i < n; ++i)
                semRegistro.executar({carteira, agora, cedente, formas[size_t(i)], chave});
            for (const qint64 c : std::as_const(codigosExcluidos))
                semRegistroExcluido.executar({carteira, agora, c, chave});
        }
        bool recebido = escritos > 0;
        if (escritos == 0) {
            // No row took the item: either its title is none of the
            // beneficiary's, or every row of it holds a later answer.
            QString posterior;
            const auto maisTarde = [&posterior](const QString &d) {
                if (posterior.isEmpty() || Data::lerDdMmAaaa(d).value_or(Data()) > Data::lerDdMmAaaa(posterior).value_or(Data()))
                    posterior = d;
            };
            bool existe = false;
            for (const qint64 c : std::as_const(codigosExcluidos)) {
                existe = true;
                maisTarde(
                    conexao.valorUnico(QStringLiteral("SELECT data_ocorrencia FROM TBTITULO_EXCLUIDO WHERE Cod_Titulo = ?"), {c})
                        .toString());
            }
            for (int i = 0; i < n; ++i) {
                dataVivo.vincular({cedente, formas[size_t(i)]});
                if (dataVivo.proxima()) {
                    existe = true;
                    maisTarde(dataVivo.linha().texto(0));
                }
                dataVivo.encerrar();
            }
            if (existe)
                r.deixados << RegistroDeixado{item.nossoNumero, item.ocorrencia, item.dataOcorrencia, posterior};
            recebido = existe;
        }
        // A title received the answer even where it keeps a later one.
        if (recebido && ocorrenciaRetemPedido(numeroOcorrencia))
            resposta.executar({cedente, nosso.toLongLong(), codigo, data, ultimaRemessa});
    }
    for (const auto &[texto, ultima] : std::as_const(semRemessa))
        if (ocorrenciaProtegida(ultima))
            r.naoEnviados << texto;
    t.confirmar();
    return r;
}

qint64 apropriarItens(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens)
{
    return apropriarRegistros(conexao, codigoCedente, itens).alterados;
}

namespace {

// The most titles a box names in one list; the rest are counted.
constexpr qsizetype MaximoNomeados = 200;

QString listaNomeada(const QStringList &linhas)
{
    QStringList l = linhas.mid(0, MaximoNomeados);
    if (linhas.size() > MaximoNomeados)
        l << QStringLiteral("... e mais %1.").arg(linhas.size() - MaximoNomeados);
    return l.join(u'\n');
}

QString textoDeixados(const QList<RegistroDeixado> &deixados)
{
    QStringList linhas;
    for (const RegistroDeixado &d : deixados)
        linhas << QStringLiteral("%1: ocorrência %2 de %3; o título tem a resposta de %4.")
                      .arg(d.nossoNumero, d.ocorrencia, d.dataOcorrencia, d.dataDoTitulo);
    return QStringLiteral("%1 registro(s) do arquivo não foram apropriados: o banco os datou antes da resposta que o"
                          " título já tem, que foi mantida.\n")
               .arg(deixados.size())
           + listaNomeada(linhas);
}

QString textoNaoEnviados(const QStringList &titulos)
{
    return QStringLiteral("Atenção: %1 título(s) estão registrados no banco, que respondeu por eles neste arquivo, mas o"
                          " sistema os tem como não enviados (a remessa que os levou foi desfeita, ou não consta deste banco"
                          " de dados). Não os inclua em uma nova remessa, pois seriam registrados de novo no banco. Confira"
                          " com o banco a situação de cada um:\n")
               .arg(titulos.size())
           + listaNomeada(titulos);
}

} // namespace

ApropriacaoRetorno apropriarArquivo(Conexao &conexao, const LeituraRetorno &leitura)
{
    ApropriacaoRetorno a;
    if (!leitura.apropriar || leitura.itens.isEmpty()) {
        a.mensagem = caixaRetorno(NadaParaApropriar, Icone::Exclamacao);
        return a;
    }
    try {
        a.resultado = apropriarRegistros(conexao, leitura.codigoCedente, leitura.itens);
    } catch (const std::exception &e) {
        a.mensagem = caixaRetorno(causaDaFalha(e), Icone::Nenhum);
        if (const TextoDoMotor motor = textoDoMotorDa(e); !motor.vazio())
            a.mensagem.textosDoMotor << motor;
        return a;
    }
    const ResultadoApropriacao &r = a.resultado;
    if (r.alterados == 0) {
        a.mensagem = caixaRetorno(r.deixados.isEmpty() ? NenhumTituloApropriado
                                                       : QStringLiteral("Nada foi apropriado. ") + textoDeixados(r.deixados),
                                  Icone::Exclamacao);
        return a;
    }
    a.apropriado = true;
    const QString verifique = QStringLiteral("Verifique a situação de cada título na tela de Relaciona Títulos Gerados.");
    if (r.deixados.isEmpty() && r.naoEnviados.isEmpty()) {
        a.mensagem = caixaRetorno(QStringLiteral("Arquivo apropriado com sucesso. ") + verifique, Icone::Informacao);
        return a;
    }
    QStringList partes{QStringLiteral("Arquivo apropriado.")};
    if (!r.deixados.isEmpty())
        partes << textoDeixados(r.deixados);
    if (!r.naoEnviados.isEmpty())
        partes << textoNaoEnviados(r.naoEnviados);
    partes << verifique;
    a.mensagem = caixaRetorno(partes.join(QStringLiteral("\n\n")), Icone::Exclamacao);
    return a;
}

} // namespace fx::retorno
