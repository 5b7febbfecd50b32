// Reading the bank's return file and applying its occurrences.

#include "returnfile/retorno.h"
#include "returnfile/layout_retorno.h"

#include "core/arquivos/cp1252.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/utilitarios.h"
#include "platform/plataforma.h"
#include "core/dados/comando.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>

namespace fx::retorno {
namespace {

namespace H = layout::header;
namespace D = layout::detalhe;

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

// The file's lines by its own rule: a line ends at a CR, and an LF right
// after it belongs to the line end; an LF alone is part of the line. At most
// LimiteCabecalho + 1 bytes of a line are kept, whatever its length.
class LinhasRetorno {
public:
    explicit LinhasRetorno(const QString &caminho) : m_arquivo(caminho)
    {
        if (!m_arquivo.open(QIODevice::ReadOnly))
            throw Erro(m_arquivo.exists() ? Erro::PermissaoNegada : Erro::ErroCaminho,
                       QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, m_arquivo.errorString()));
    }

    // False at the end of the file; `tamanho` gets the line's whole length.
    bool lerLinha(QString &linha, qsizetype &tamanho)
    {
        tamanho = 0;
        if (!preencher())
            return false;
        QByteArray guardado;
        for (;;) {
            if (m_pos >= m_buf.size() && !preencher())
                break;
            const char *d = m_buf.constData() + m_pos;
            const qsizetype n = m_buf.size() - m_pos;
            const void *cr = std::memchr(d, '\r', size_t(n));
            const qsizetype k = cr ? static_cast<const char *>(cr) - d : n;
            tamanho += k;
            const qsizetype cabe = std::max<qsizetype>(0, LimiteCabecalho + 1 - guardado.size());
            guardado.append(d, std::min(cabe, k));
            m_pos += k;
            if (cr) {
                ++m_pos;
                if (m_pos >= m_buf.size())
                    preencher();
                if (m_pos < m_buf.size() && m_buf.at(m_pos) == '\n')
                    ++m_pos;
                break;
            }
        }
        linha = Cp1252::decodificar(guardado);
        return true;
    }

private:
    bool preencher()
    {
        if (m_pos < m_buf.size())
            return true;
        m_buf = m_arquivo.read(1 << 16);
        m_pos = 0;
        if (m_buf.isEmpty() && m_arquivo.error() != QFileDevice::NoError)
            throw Erro(Erro::ErroCaminho,
                       QStringLiteral("Erro ao ler o arquivo %1: %2").arg(m_arquivo.fileName(), m_arquivo.errorString()));
        return !m_buf.isEmpty();
    }

    QFile m_arquivo;
    QByteArray m_buf;
    qsizetype m_pos = 0;
};

// A line kept as a record: its first 400 characters, blank-filled.
QString registroDe(const QString &linha)
{
    // Empty lines share one blank record.
    static const QString branco(TamanhoRegistro, u' ');
    if (linha.isEmpty())
        return branco;
    QString r(TamanhoRegistro, u' ');
    std::copy_n(linha.constData(), std::min<qsizetype>(linha.size(), TamanhoRegistro), r.data());
    return r;
}

// The number at the start of a text as the old runtime read it: blanks
// skipped, digits up to the first other character; 0 when none.
qint64 valorNumerico(QStringView texto)
{
    qint64 v = 0;
    int digitos = 0;
    for (QChar c : texto) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        if (digitos < 18) {
            v = v * 10 + (c.unicode() - u'0');
            ++digitos;
        }
    }
    return v;
}

// Motives: five pairs, each two digits or two blanks.
bool motivosValidos(const QString &m)
{
    if (m.size() != 10)
        return false;
    for (int i = 0; i < 10; i += 2) {
        const QString par = m.mid(i, 2);
        if (par != QStringLiteral("  ") && !soDigitos(par))
            return false;
    }
    return true;
}

QString textoNnumcalc(qint16 codigo)
{
    return QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ")
           + (codigo < 0 ? QString::number(codigo) : QLatin1Char(' ') + QString::number(codigo));
}

// The title's value in cents, when its field holds a number: eleven digits
// of whole reais, then two of centavos.
std::optional<Dinheiro> valorDoRegistro(const QString &registro)
{
    const QString valor = campo(registro, D::Valor);
    const QString inteiro = valor.left(D::Valor.largura - 2).trimmed();
    QString centavos = valor.right(2);
    while (centavos.endsWith(u' '))
        centavos.chop(1);
    if (!soDigitos(inteiro) || !soDigitos(centavos))
        return std::nullopt;
    if (centavos.size() == 1)
        centavos.append(u'0');
    return Dinheiro::deUnidades(inteiro.toLongLong() * 100 + centavos.toLongLong());
}

QString dataMostrada(const QString &ddmmaa)
{
    return ddmmaa.left(2) + u'/' + ddmmaa.mid(2, 2) + QStringLiteral("/20") + ddmmaa.mid(4, 2);
}

QString dataOrdenada(const QString &ddmmaa)
{
    return QStringLiteral("20") + ddmmaa.mid(4, 2) + ddmmaa.mid(2, 2) + ddmmaa.left(2);
}

// The texts a nosso número may be stored as: its digits with every count of
// leading zeros up to eight; always eight of them, the last repeated, so
// that one prepared statement serves every number and its index is used.
QVariantList formasNossoNumero(qint64 numero)
{
    QVariantList formas;
    const QString s = QString::number(numero);
    for (qsizetype n = s.size(); n <= 8; ++n)
        formas << QStringLiteral("%1").arg(s, int(n), QLatin1Char('0'));
    while (formas.size() < 8)
        formas << formas.last();
    return formas;
}

const char *const ChaveTitulo = " WHERE Cod_cedente = ? AND Nosso_Numero IN (?, ?, ?, ?, ?, ?, ?, ?)";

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
        codigo = QStringLiteral("%1").arg(valorNumerico(doze), 13, 10, QLatin1Char('0'));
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

// What is wrong with a title record; empty when nothing.
QString defeitoDoRegistro(const QString &registro, qsizetype tamanho)
{
    if (tamanho < TamanhoRegistro)
        return QStringLiteral("tem menos de 400 caracteres");
    if (!soDigitos(campo(registro, D::NossoNumero)))
        return QStringLiteral("tem o nosso número inválido");
    if (!soDigitos(campo(registro, D::Ocorrencia)))
        return QStringLiteral("tem o código de ocorrência inválido");
    if (!motivosValidos(campo(registro, D::Motivos)))
        return QStringLiteral("tem o motivo das ocorrências inválido");
    return {};
}

void lerCorpo(const QString &caminho, LeituraRetorno &r)
{
    LinhasRetorno arquivo(caminho);
    QString linha;
    qsizetype tamanho = 0;
    if (arquivo.lerLinha(linha, tamanho)) {
        if (tamanho > LimiteCabecalho) {
            r.fim = FimLeitura::CabecalhoLongo;
            r.mensagens << caixaRetorno(QStringLiteral("Arquivo inválido. HEADER tem tamanho maior que 1000 bytes."),
                                        Icone::Critico);
            return;
        }
        const QString cabecalho = registroDe(linha);
        if (campo(cabecalho, H::Identificacao).trimmed() != LiteralCabecalho) {
            r.fim = FimLeitura::CabecalhoInvalido;
            r.mensagens << caixaRetorno(QStringLiteral("Arquivo inválido. Tipo de registro do HEADER inválido."),
                                        Icone::Critico);
            return;
        }
        QString codigo = campo(cabecalho, H::CodigoCedente);
        r.fim = verificarCodigo(codigo, r.mensagens);
        if (r.fim == FimLeitura::CedenteInvalido || r.fim == FimLeitura::FalhaNnumcalc) {
            r.apropriar = false;
            return;
        }
        plataforma::processarEventos();
        Registros rs = gCnnBanco.consultar(
            QStringLiteral("SELECT cod_cedente, nome_cedente FROM TBCEDENTE WHERE Cod_cedente = ?"), {codigo});
        if (rs.vazio()) {
            r.fim = FimLeitura::CedenteNaoCadastrado;
            r.apropriar = false;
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
    r.total = Dinheiro();
    r.apropriar = false;

    ComandoSql existe(gCnnBanco,
                                 (QByteArrayLiteral("SELECT 1 FROM TBTITULO") + ChaveTitulo).constData());
    // The code tables are only read: one description per occurrence and
    // motives is enough for the whole file.
    QHash<QString, QString> descricoes;
    const QString cedente = r.codigoCedente.left(11) + u'-' + r.codigoCedente.mid(11, 2);
    int numeroLinha = 1;
    // A file refused for its shape: what was kept so far stays, nothing is
    // listed or applicable.
    const auto recusar = [&r](FimLeitura fim, const QString &texto) {
        r.fim = fim;
        r.itens.clear();
        r.apropriar = false;
        r.mensagens << caixaRetorno(texto, Icone::Critico);
    };
    while (arquivo.lerLinha(linha, tamanho)) {
        ++numeroLinha;
        if (tamanho > LimiteLinha) {
            recusar(FimLeitura::LinhaLonga,
                    QStringLiteral("Arquivo inválido. A linha %1 tem mais de 500 caracteres.").arg(numeroLinha));
            return;
        }
        // Every line is kept as a whole record: a file of far more lines
        // than any return file (bare line ends, say) would fill the memory.
        if (r.registros.size() >= LimiteRegistros) {
            recusar(FimLeitura::LinhasDemais,
                    QStringLiteral("Arquivo inválido. O arquivo tem mais de 200.000 linhas depois do HEADER."));
            return;
        }
        const QString registro = registroDe(linha);
        r.registros << registro;
        if (campo(registro, D::TipoRegistro) != QLatin1String("1"))
            continue;
        if (const QString defeito = defeitoDoRegistro(registro, tamanho); !defeito.isEmpty()) {
            recusar(FimLeitura::RegistroInvalido,
                    QStringLiteral("Arquivo inválido. O registro de título da linha %1 %2.").arg(QString::number(numeroLinha), defeito));
            return;
        }
        ItemRetorno item;
        const QString nosso = campo(registro, D::NossoNumero);
        item.nossoNumero = nosso.left(8) + u'-' + nosso.mid(8, 2);
        item.ocorrencia = campo(registro, D::Ocorrencia);
        item.motivos = campo(registro, D::Motivos);
        item.cedente = cedente;
        const QVariantList formas = formasNossoNumero(nosso.left(8).toLongLong());
        existe.vincular({r.codigoCedente, formas[0], formas[1], formas[2], formas[3], formas[4], formas[5],
                         formas[6], formas[7]});
        item.encontrado = existe.proxima();
        existe.encerrar();
        if (item.encontrado) {
            r.apropriar = true;
            const QString chave = item.ocorrencia + u'|' + item.motivos;
            auto it = descricoes.constFind(chave);
            if (it == descricoes.cend()) {
                QString falha;
                it = descricoes.insert(chave, BprDescricaoOcorrencia(item.ocorrencia, item.motivos, &falha));
                if (!falha.isEmpty())
                    r.mensagens << caixaRetorno(falha, Icone::Nenhum);
            }
            item.historico = *it;
            const QString motivos = item.motivos.trimmed();
            item.icone = soDigitos(motivos) ? 1 : 3;
            const QString venc = campo(registro, D::Vencimento);
            item.vencimento = dataMostrada(venc);
            item.ordenaData1 = dataOrdenada(venc);
            if (const auto v = valorDoRegistro(registro)) {
                item.valor = v->formatar(u"#,##0.00");
                item.ordenaValor1 = QStringLiteral("%1,%2")
                                        .arg(v->unidades() / 100, 30, 10, QLatin1Char('0'))
                                        .arg(v->unidades() % 100, 2, 10, QLatin1Char('0'));
                r.total += *v;
            }
            const QString credito = campo(registro, D::DataCredito);
            if (!credito.trimmed().isEmpty()) {
                item.dataCredito = dataMostrada(credito);
                item.ordenaData2 = dataOrdenada(credito);
            }
        } else {
            item.historico = NaoCadastrado;
            item.icone = 1;
        }
        const QString especie = campo(registro, D::Especie).left(4);
        if (especie == QStringLiteral("8059")) {
            item.especie = QStringLiteral("805998");
            item.historico = QStringLiteral("CCB - Sem Registro");
            item.icone = 1;
        } else if (especie == QStringLiteral("8058")) {
            item.especie = QStringLiteral("805807");
            item.historico = QStringLiteral("CSB - Sem Registro");
            item.icone = 1;
        }
        r.itens << item;
    }
    r.fim = FimLeitura::Concluida;
    r.apropriar = true;
    r.textoTotal = QStringLiteral("Foram listado(s) ") + QString::number(r.itens.size())
                   + QStringLiteral(" Título(s) para impressão no total de ") + r.total.formatar(u"#,##0.00");
}

} // namespace

QString colunas(const QString &registro, int de, int ate)
{
    return registro.mid(de - 1, ate - de + 1);
}

LeituraRetorno lerArquivoRetorno(const QString &caminho)
{
    LeituraRetorno r;
    try {
        lerCorpo(caminho, r);
    } catch (const std::exception &e) {
        r.fim = FimLeitura::Erro;
        r.mensagens << caixaRetorno(causaDaFalha(e), Icone::Nenhum);
    }
    return r;
}

qint64 apropriarItens(const QString &codigoCedente, const QList<ItemRetorno> &itens)
{
    Transacao t;
    if (itens.isEmpty()) {
        t.confirmar();
        return 0;
    }
    if (!soDigitos(codigoCedente) || codigoCedente.size() != 13)
        throw Erro(dados::ErroComando, QStringLiteral("Código do cedente inválido: ") + codigoCedente);
    ComandoSql ocorrencia(
        gCnnBanco,
        (QByteArrayLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?") + ChaveTitulo)
            .constData());
    ComandoSql ocorrenciaExcluido(
        gCnnBanco, (QByteArrayLiteral("UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?")
                    + ChaveTitulo)
                       .constData());
    ComandoSql semRegistro(
        gCnnBanco, (QByteArrayLiteral("UPDATE TBTITULO SET Cod_Carteira = ?, Nome_sacado = 'Sem Registro'") + ChaveTitulo)
                       .constData());
    ComandoSql semRegistroExcluido(
        gCnnBanco,
        (QByteArrayLiteral("UPDATE TBTITULO_EXCLUIDO SET Cod_Carteira = ?, Nome_sacado = 'Sem Registro'") + ChaveTitulo)
            .constData());
    qint64 alterados = 0;
    for (const ItemRetorno &item : itens) {
        const QString nosso = item.nossoNumero.left(8);
        if (!soDigitos(nosso) || nosso.size() != 8 || !soDigitos(item.ocorrencia) || item.ocorrencia.size() != 2
            || !motivosValidos(item.motivos))
            throw Erro(dados::ErroComando, QStringLiteral("O título %1 tem o código de ocorrência ou os motivos inválidos.")
                                               .arg(item.nossoNumero));
        const QString rejeitada = item.motivos.trimmed().isEmpty() ? QStringLiteral("0") : item.motivos;
        const QVariantList f = formasNossoNumero(nosso.toLongLong());
        const qint64 codigo = item.ocorrencia.toLongLong();
        alterados += ocorrencia.executar({codigo, rejeitada, codigoCedente, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        alterados += ocorrenciaExcluido.executar(
            {codigo, rejeitada, codigoCedente, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        const QString especie = item.especie.left(4);
        const int carteira = especie == QStringLiteral("8059") ? 12 : especie == QStringLiteral("8058") ? 13 : 0;
        if (carteira != 0) {
            semRegistro.executar({carteira, codigoCedente, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
            semRegistroExcluido.executar({carteira, codigoCedente, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        }
    }
    t.confirmar();
    return alterados;
}

ApropriacaoRetorno apropriarArquivo(const LeituraRetorno &leitura)
{
    ApropriacaoRetorno a;
    try {
        apropriarItens(leitura.codigoCedente, leitura.itens);
    } catch (const std::exception &e) {
        a.mensagem = caixaRetorno(causaDaFalha(e), Icone::Nenhum);
        return a;
    }
    a.apropriado = true;
    a.mensagem = caixaRetorno(QStringLiteral("Arquivo apropriado com sucesso. Verifique a situação de cada título na"
                                             " tela de Relaciona Títulos Gerados."),
                              Icone::Informacao);
    return a;
}

} // namespace fx::retorno
