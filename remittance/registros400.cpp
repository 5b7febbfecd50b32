#include "remittance/registros400.h"

#include "core/dados/comando.h"

#include "core/arquivos/cp1252.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/quebralinhas.h"
#include "core/valores/datas.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::remittance {

namespace {

// Upper case is always the bank's code page's own: a letter whose
// upper-case form the code page lacks ("µ") stays as typed.
QString letraMaiuscula(const QString &texto)
{
    return Cp1252::maiusculas(texto.trimmed());
}

// "F" CPF, "J" CNPJ, "O" other: the inscription kind as the file writes it.
QString tipoInscricao(const QString &tipo)
{
    const QString t = letraMaiuscula(tipo);
    if (t == QLatin1String("F"))
        return QStringLiteral("01");
    if (t == QLatin1String("J"))
        return QStringLiteral("02");
    if (t == QLatin1String("O"))
        return QStringLiteral("99");
    return QString();
}

// The inscription columns 219-234: kind, then the digits to 14.
void porInscricao(Registro400 &r, const QString &tipo, const QString &codigo)
{
    const QString t = tipoInscricao(tipo);
    if (t.isEmpty())
        return;
    r.por(219, 2, t);
    r.por(221, 14, zeros(codigo.trimmed(), 14));
}

QString nossoNumero10(const QString &nosso, const QString &nc)
{
    return zeros(nosso.trimmed(), 8) + zeros(nc.trimmed(), 2);
}

QString doisDigitos(qint64 n)
{
    return zeros(QString::number(n), 2);
}

} // namespace

void Registro400::por(int coluna, int largura, const QString &valor)
{
    // A field inside the record is written in place.
    const qsizetype inicio = qsizetype(coluna) - 1;
    if (inicio >= 0 && largura >= 0 && inicio + largura <= m_texto.size()) {
        QChar *destino = m_texto.data() + inicio;
        const QChar *origem = valor.constData();
        const qsizetype n = std::min<qsizetype>(valor.size(), largura);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = origem[i].unicode();
            destino[i] = (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0)) ? QLatin1Char(' ') : origem[i];
        }
        for (qsizetype i = n; i < largura; ++i)
            destino[i] = QLatin1Char(' ');
        return;
    }
    QString campo = valor.left(largura);
    for (QChar &c : campo)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0))
            c = QLatin1Char(' ');
    if (campo.size() < largura)
        campo += QString(largura - campo.size(), QLatin1Char(' '));
    m_texto.replace(coluna - 1, largura, campo);
}

void Registro400::porSequencia(qint64 numero)
{
    por(395, 6, zeros(QString::number(numero), 6));
}

QString zeros(const QString &digitos, int largura)
{
    if (digitos.size() >= largura)
        return digitos;
    return QString(largura - digitos.size(), QLatin1Char('0')) + digitos;
}

QString ddmmaa(const QString &dataTexto)
{
    const auto data = Data::lerDdMmAaaa(dataTexto.trimmed());
    return data ? data->digitosDdMmAa() : QString();
}

QString digitosValor(Dinheiro valor, int largura, const QString &campo)
{
    const auto d = valor.digitos(largura);
    if (!d)
        throw Erro(Erro::Estouro, QStringLiteral("Valor %1 não cabe no campo %2 do arquivo de remessa.")
                                      .arg(valor.formatar(u"#,##0.00"), campo));
    return *d;
}

// --- the file ---------------------------------------------------------------

namespace {

QString textoDoErro(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

int numeroDoErroDeGravacao(int erro)
{
    return erro == ENOSPC || erro == EDQUOT || erro == EFBIG ? Erro::DiscoCheio : Erro::ErroCaminho;
}

} // namespace

ArquivoRemessa400::ArquivoRemessa400(const QString &caminho) : m_caminho(caminho)
{
    QByteArray modelo = QFile::encodeName(caminho) + ".XXXXXX";
    m_fd = ::mkostemp(modelo.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int e = errno;
        throw Erro(Erro::ErroCaminho,
                   QStringLiteral("Não foi possível criar o arquivo '%1': %2").arg(caminho, textoDoErro(e)));
    }
    m_temporario = modelo;
    if (::fchmod(m_fd, 0660) != 0) {
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_temporario.constData());
        throw Erro(Erro::ErroCaminho,
                   QStringLiteral("Não foi possível criar o arquivo '%1': %2").arg(caminho, textoDoErro(e)));
    }
    m_buffer.reserve((1 << 20) + 4096);
}

ArquivoRemessa400::~ArquivoRemessa400()
{
    // Not concluded: the temporary file goes.
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporario.isEmpty())
        ::unlink(m_temporario.constData());
}

void ArquivoRemessa400::falhaGravacao(int erro) const
{
    throw Erro(numeroDoErroDeGravacao(erro),
               QStringLiteral("Erro ao gravar o arquivo de remessa: %1").arg(textoDoErro(erro)));
}

void ArquivoRemessa400::esvaziarBuffer()
{
    const char *dados = m_buffer.constData();
    qsizetype falta = m_buffer.size();
    while (falta > 0) {
        const ssize_t n = ::write(m_fd, dados, std::size_t(falta));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            falhaGravacao(errno);
        }
        dados += n;
        falta -= n;
    }
    // Keeps the buffer's memory for the next block.
    m_buffer.resize(0);
}

void ArquivoRemessa400::escrever(const QString &linha)
{
    if (m_fd < 0)
        throw Erro(Erro::ErroCaminho, QStringLiteral("O arquivo de remessa já foi fechado."));
    qsizetype recusado = -1;
    if (!Cp1252::acrescentarCodificado(linha, m_buffer, &recusado))
        throw Erro(Cp1252::CaractereRecusado,
                   QStringLiteral("O registro %1 do arquivo de remessa tem um caractere que o banco não aceita: '%2'.")
                       .arg(m_sequencia)
                       .arg(linha.mid(recusado, 1)));
    m_buffer += "\r\n";
    if (m_buffer.size() >= (1 << 20))
        esvaziarBuffer();
}

void ArquivoRemessa400::gravar(Registro400 &registro)
{
    if (m_sequencia > MaximoRegistros)
        throw Erro(Erro::Estouro, QStringLiteral("O arquivo de remessa passaria de %1 registros.").arg(MaximoRegistros));
    registro.porSequencia(m_sequencia);
    escrever(registro.texto());
    ++m_sequencia;
}

void ArquivoRemessa400::gravarLinhaLivre(const QString &linha)
{
    escrever(linha);
}

void ArquivoRemessa400::gravarNoDisco()
{
    if (m_noDisco)
        return;
    esvaziarBuffer();
    if (::fdatasync(m_fd) != 0)
        falhaGravacao(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        falhaGravacao(errno);
    m_noDisco = true;
}

void ArquivoRemessa400::concluir()
{
    gravarNoDisco();
    const QByteArray destino = QFile::encodeName(m_caminho);
    if (::rename(m_temporario.constData(), destino.constData()) != 0) {
        const int e = errno;
        throw Erro(Erro::ErroCaminho,
                   QStringLiteral("Erro ao gravar o arquivo de remessa '%1': %2").arg(m_caminho, textoDoErro(e)));
    }
    m_temporario.clear();
    // The new name reaches the disk with the folder.
    const QByteArray pasta = QFile::encodeName(QFileInfo(m_caminho).absolutePath());
    const int fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int e = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0 && errno != EINVAL)
            e = errno;
        ::close(fd);
    }
    if (e != 0)
        throw Erro(Erro::ErroCaminho,
                   QStringLiteral("Erro ao gravar o arquivo de remessa '%1': %2").arg(m_caminho, textoDoErro(e)));
}

// --- look-ups ----------------------------------------------------------------

struct ConsultasRemessa {
    explicit ConsultasRemessa(Conexao &conexao)
        : titulo(conexao,
                 "SELECT Cod_Titulo, Cod_cedente, Chave_Cliente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                 " Seu_Numero, tipo_vencimento, Data_Vencimento, Valor_Titulo, resp_impressao, Num_Documento,"
                 " Ind_Aceite, Data_Emissao, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado,"
                 " Cidade_Sacado, UF_Sacado, Tipo_Sacador, Cod_Sacador, Nome_Sacador, Endereco_Sacador,"
                 " cep_sacador, Cidade_Sacador, UF_Sacador,"
                 " (SELECT Descr_mensagem FROM TBTITULO_MENSAGEM m WHERE m.Cod_Titulo = t.Cod_Titulo"
                 "   AND m.Local_Impressao = 'C') AS msg_cedente"
                 " FROM TBTITULO t WHERE Cod_Titulo = ? AND Cod_cedente = ?"),
          instrucoes(conexao,
                     "SELECT DISTINCT i.cod_texto_instrucao, i.Data, i.prazo, i.percentual, i.valor, x.cod_remessa"
                     " FROM TBTITULO_INSTRUCAO i JOIN TBTEXTOS_INSTRUCAO x"
                     "   ON x.cod_texto_instrucao = i.cod_texto_instrucao"
                     " WHERE i.Cod_Titulo = ? ORDER BY x.cod_remessa DESC, i.cod_texto_instrucao"),
          mensagens(conexao,
                    "SELECT Local_Impressao, Descr_mensagem FROM TBTITULO_MENSAGEM"
                    " WHERE Cod_Titulo = ? ORDER BY Local_Impressao"),
          sacador(conexao, "SELECT Cod_Sacador FROM TBTITULO WHERE Cod_Titulo = ? AND Cod_cedente = ?")
    {
    }
    ComandoSql titulo;
    ComandoSql instrucoes;
    ComandoSql mensagens;
    ComandoSql sacador;
    QHash<QString, QString> inscricoes;
};

TabelasRemessa TabelasRemessa::ler(Conexao &conexao)
{
    TabelasRemessa t;
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT cod_carteira, Cod_Remessa FROM TBCARTEIRA"));
         !rs.fim(); rs.proximo())
        t.carteira.insert(rs.inteiro(QStringLiteral("cod_carteira")), rs.texto(QStringLiteral("Cod_Remessa")));
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT Numero_Documento, Cod_Remessa FROM TBDOCUMENTO"));
         !rs.fim(); rs.proximo())
        t.documento.insert(rs.inteiro(QStringLiteral("Numero_Documento")), rs.texto(QStringLiteral("Cod_Remessa")));
    for (Registros rs = conexao.consultar(
             QStringLiteral("SELECT cod_texto_instrucao, cod_remessa FROM TBTEXTOS_INSTRUCAO"));
         !rs.fim(); rs.proximo())
        t.instrucao.insert(rs.inteiro(QStringLiteral("cod_texto_instrucao")), rs.texto(QStringLiteral("cod_remessa")));
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT Tamanho_Linha FROM TBLOCAL_IMPRESSAO WHERE upper(Local_Impressao) = 'F'"));
    if (!rs.fim()) {
        t.larguraMensagem = int(rs.inteiro(QStringLiteral("Tamanho_Linha")));
        t.temLarguraMensagem = true;
    }
    t.consultas = std::make_shared<ConsultasRemessa>(conexao);
    return t;
}

QString textoVersao()
{
#ifdef FX_VERSAO_REMESSA
    return QStringLiteral("QZ VERSAO (" FX_VERSAO_REMESSA ")");
#else
    return QStringLiteral("QZ VERSAO (1.0.0.0)");
#endif
}

// --- header and trailer -------------------------------------------------------

void gravarHeader(ArquivoRemessa400 &arquivo, Conexao &conexao, const QString &codCedente, const Data &dia,
                  bool desconto)
{
    Registros rs = conexao.consultar(QStringLiteral("SELECT Nome_cedente FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                     {codCedente});
    if (rs.fim())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Cedente %1 não cadastrado: a remessa não foi gerada.").arg(codCedente));
    Registro400 r;
    r.por(1, 9, QStringLiteral("01REMESSA"));
    r.por(27, 13, codCedente);
    r.por(47, 30, Cp1252::maiusculas(rs.texto(QStringLiteral("Nome_cedente"))));
    r.por(77, 11, QStringLiteral("907QUORVELA"));
    r.por(95, 6, dia.digitosDdMmAa());
    if (desconto) {
        r.por(110, 4, QStringLiteral("8808"));
        r.por(115, 1, QStringLiteral("X"));
    }
    const QString versao = textoVersao();
    r.por(149, int(versao.size()), versao);
    arquivo.gravar(r);
}

void gravarTrailer(ArquivoRemessa400 &arquivo, Dinheiro total)
{
    Registro400 r;
    r.por(1, 1, QStringLiteral("9"));
    if (total > Dinheiro())
        r.por(28, 13, digitosValor(total, 13, QStringLiteral("total do trailer")));
    arquivo.gravar(r);
}

// --- title ----------------------------------------------------------------------

Dinheiro gravarDetalheTitulo(ArquivoRemessa400 &arquivo, Conexao &conexao, const TabelasRemessa &tabelas,
                             qint64 codTitulo, const QString &codCedente)
{
    ComandoSql &t = tabelas.consultas->titulo;
    t.vincular({codTitulo, codCedente});
    if (!t.proxima())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Título de código %1 não encontrado para o cedente %2: a remessa não foi gerada.")
                       .arg(codTitulo)
                       .arg(codCedente));
    auto tx = [&t](const char *coluna) { return t.texto(coluna); };
    const Dinheiro valorTitulo = Dinheiro::deReal(t.real("Valor_Titulo"));
    const QString chaveCliente = tx("Chave_Cliente");
    const QString nn10 = nossoNumero10(tx("Nosso_Numero"), tx("NC_Nosso_Numero"));
    const QString letra = tabelas.carteira.value(t.inteiro("Cod_Carteira"));
    const QString letraMai = Cp1252::maiusculas(letra);
    const bool carteiraRS = letraMai == QLatin1String("R") || letraMai == QLatin1String("S");
    const bool carteiraAH = letraMai == QLatin1String("A") || letraMai == QLatin1String("H");
    const QString codSacador = tx("Cod_Sacador").trimmed();

    Registro400 r;
    r.por(1, 1, QStringLiteral("1"));
    r.por(18, 13, tx("Cod_cedente"));
    r.por(38, 25, chaveCliente);
    r.por(63, 10, nn10);
    if (!codSacador.isEmpty())
        r.por(73, 32, codSacador + QLatin1Char(' ') + tx("Nome_Sacador"));
    r.por(108, 1, letra);
    r.por(109, 2, QStringLiteral("01"));
    r.por(111, 10, tx("Seu_Numero"));
    const QString tipoVenc = letraMaiuscula(tx("tipo_vencimento"));
    if (tipoVenc == QLatin1String("D"))
        r.por(121, 6, ddmmaa(tx("Data_Vencimento")));
    else if (tipoVenc == QLatin1String("1"))
        r.por(121, 6, QStringLiteral("AVISTA"));
    else if (tipoVenc == QLatin1String("9"))
        r.por(121, 6, QStringLiteral("APREST"));
    r.por(127, 13, digitosValor(valorTitulo, 13, QStringLiteral("valor do título")));
    r.por(140, 3, QStringLiteral("907"));
    if (letraMaiuscula(tx("resp_impressao")) == QLatin1String("C"))
        r.por(148, 2, QStringLiteral("08"));
    else
        r.por(148, 2, tabelas.documento.value(t.inteiro("Num_Documento")));
    const QString aceite = letraMaiuscula(tx("Ind_Aceite"));
    r.por(150, 1, aceite == QLatin1String("S") ? QStringLiteral("A") : aceite);
    r.por(151, 6, ddmmaa(tx("Data_Emissao")));

    // The instructions, in descending order of their file code; only the
    // first two rows have a code slot.
    ComandoSql &ins = tabelas.consultas->instrucoes;
    ins.vincular({codTitulo});
    for (int linha = 1; ins.proxima(); ++linha) {
        const qint64 cod = ins.inteiro("cod_texto_instrucao");
        const QString codigo = tabelas.instrucao.value(cod);
        const QString data = ddmmaa(ins.texto("Data"));
        const Dinheiro valor = Dinheiro::deReal(ins.real("valor"));
        const Percentual percentual = Percentual::deReal(ins.real("percentual"));
        const QString prazo = doisDigitos(ins.inteiro("prazo"));
        auto porCodigoNaLinha = [&] {
            if (linha == 1)
                r.por(157, 2, codigo);
            else if (linha == 2)
                r.por(159, 2, codigo);
        };
        auto porCodigoJuros = [&] {
            if (linha == 1)
                r.por(270, 5, QLatin1Char(' ') + codigo.leftJustified(2, QLatin1Char(' '), true) + QStringLiteral("  "));
            else if (linha == 2)
                r.por(270, 5, QStringLiteral("   ") + codigo);
        };
        switch (cod) {
        case 1:
            r.por(206, 13, digitosValor(valor, 13, QStringLiteral("abatimento")));
            break;
        case 2:
            r.por(174, 6, data);
            r.por(180, 13, digitosValor(valor, 13, QStringLiteral("desconto")));
            break;
        case 4:
            r.por(174, 6, QStringLiteral("000000"));
            r.por(180, 13, digitosValor(valor, 13, QStringLiteral("desconto")));
            break;
        case 8:
            r.por(161, 1, QStringLiteral("0"));
            r.por(162, 12, digitosValor(valor, 12, QStringLiteral("juros")));
            break;
        case 9:
            r.por(161, 1, QStringLiteral("0"));
            r.por(162, 12, digitosValor(valor, 12, QStringLiteral("juros")));
            r.por(372, 23, data);
            porCodigoJuros();
            break;
        case 10: {
            const auto d = percentual.digitos(12, 2);
            if (!d)
                throw Erro(Erro::Estouro, QStringLiteral("Percentual de comissão de permanência fora do campo."));
            r.por(161, 1, QStringLiteral("1"));
            r.por(162, 12, *d);
            break;
        }
        case 12:
        case 13: {
            const auto d = percentual.digitos(carteiraRS ? 5 : 3, carteiraRS ? 3 : 1);
            if (!d)
                throw Erro(Erro::Estouro, QStringLiteral("Percentual de multa fora do campo."));
            if (carteiraRS) {
                r.por(322, 5, *d);
            } else {
                porCodigoNaLinha();
                r.por(322, 3, *d);
                r.por(325, 2, prazo);
            }
            break;
        }
        case 14:
            porCodigoJuros();
            r.por(372, 23, data.leftJustified(6, QLatin1Char(' ')) +
                               digitosValor(valor, 13, QStringLiteral("multa")));
            break;
        case 15:
        case 16:
            porCodigoNaLinha();
            r.por(370, 2, prazo);
            break;
        case 17:
            porCodigoNaLinha();
            break;
        default:
            break;
        }
        if (carteiraAH)
            r.por(161, 1, QStringLiteral("0"));
        if (carteiraRS)
            r.por(161, 13, QString());
    }
    if (carteiraRS)
        r.por(370, 2, QString());

    porInscricao(r, tx("Tipo_Sacado"), tx("Cod_Sacado"));
    r.por(235, 35, tx("Nome_Sacado"));
    r.por(275, 40, tx("Endereco_Sacado"));
    r.por(327, 8, zeros(tx("cep_sacado").trimmed(), 8));
    r.por(335, 15, Cp1252::maiusculas(tx("Cidade_Sacado")));
    r.por(350, 2, Cp1252::maiusculas(tx("UF_Sacado")));
    if (!t.nulo("msg_cedente"))
        r.por(73, 32, tx("msg_cedente").trimmed());
    arquivo.gravar(r);

    gravarMensagens(arquivo, conexao, tabelas, codTitulo, QString(), tx("Cod_cedente"), chaveCliente, nn10, letra);

    if (!codSacador.isEmpty()) {
        Registro400 s;
        s.por(1, 1, QStringLiteral("1"));
        s.por(18, 13, tx("Cod_cedente"));
        s.por(38, 25, chaveCliente);
        s.por(63, 10, nn10);
        s.por(109, 2, QStringLiteral("14"));
        porInscricao(s, tx("Tipo_Sacador"), codSacador);
        s.por(235, 35, tx("Nome_Sacador"));
        s.por(275, 40, tx("Endereco_Sacador"));
        s.por(327, 8, zeros(tx("cep_sacador").trimmed(), 8));
        s.por(335, 15, Cp1252::maiusculas(tx("Cidade_Sacador")));
        s.por(350, 2, Cp1252::maiusculas(tx("UF_Sacador")));
        arquivo.gravar(s);
    }
    t.encerrar();
    return valorTitulo;
}

// --- messages ---------------------------------------------------------------------

namespace {

// A message line that carries no text once its tabs are blanks: it goes
// into the next line's carriage control instead of a slot.
bool linhaSemTexto(const QString &linha)
{
    return linha.trimmed().isEmpty();
}

// Without the front place's row the lines are wrapped at the width of a
// line slot.
int larguraDasMensagens(const TabelasRemessa &tabelas)
{
    return tabelas.temLarguraMensagem ? tabelas.larguraMensagem : 90;
}

} // namespace

void gravarMensagens(ArquivoRemessa400 &arquivo, Conexao &conexao, const TabelasRemessa &tabelas,
                     qint64 codTitulo, const QString &inscricaoCedente, const QString &codCedente,
                     const QString &chaveCliente, const QString &nossoNumero10, const QString &letraCarteira)
{
    ComandoSql &rs = tabelas.consultas->mensagens;
    rs.vincular({codTitulo});
    if (!rs.proxima())
        return;
    // The beneficiary's inscription, read once per beneficiary in a run.
    QString inscricao = inscricaoCedente;
    if (inscricao.isEmpty()) {
        auto &cache = tabelas.consultas->inscricoes;
        auto it = cache.find(codCedente);
        if (it == cache.end()) {
            Registros c = conexao.consultar(QStringLiteral("SELECT cod_inscricao FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                            {codCedente});
            it = cache.insert(codCedente, c.fim() ? QString() : zeros(c.texto(QStringLiteral("cod_inscricao")).trimmed(), 14));
        }
        inscricao = *it;
    }
    const int largura = larguraDasMensagens(tabelas);
    do {
        const QString local = letraMaiuscula(rs.texto("Local_Impressao"));
        if (local == QLatin1String("C"))
            continue;
        Registro400 r;
        auto fixos = [&] {
            r.limpar();
            r.por(1, 1, QStringLiteral("1"));
            r.por(2, 2, QStringLiteral("02"));
            r.por(4, 14, inscricao);
            r.por(18, 13, codCedente);
            r.por(38, 25, chaveCliente);
            r.por(63, 10, nossoNumero10);
            r.por(108, 1, letraCarteira);
            if (local == QLatin1String("V"))
                r.por(109, 2, QStringLiteral("98"));
            else if (local == QLatin1String("F"))
                r.por(109, 2, QStringLiteral("94"));
        };
        fixos();
        QString pendente;
        int slot = 1;
        const QStringList linhas = QuebraLinhas(rs.texto("Descr_mensagem"), largura);
        for (QString linha : linhas) {
            linha.replace(QLatin1Char('\t'), QLatin1Char(' '));
            if (linhaSemTexto(linha)) {
                pendente = pendente.isEmpty() ? QStringLiteral("0") : QStringLiteral("-");
                continue;
            }
            const int coluna = 111 + (slot - 1) * 91;
            r.por(coluna, 1, pendente.isEmpty() ? QStringLiteral(" ") : pendente);
            r.por(coluna + 1, 90, linha);
            pendente.clear();
            if (slot == 3) {
                arquivo.gravar(r);
                fixos();
                slot = 1;
            } else {
                ++slot;
            }
        }
        if (slot > 1)
            arquivo.gravar(r);
    } while (rs.proxima());
}

// --- counting ---------------------------------------------------------------------

qint64 registrosDoTitulo(const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente)
{
    ComandoSql &t = tabelas.consultas->sacador;
    t.vincular({codTitulo, codCedente});
    if (!t.proxima())
        return 0;
    qint64 n = t.texto("Cod_Sacador").trimmed().isEmpty() ? 1 : 2;
    t.encerrar();
    ComandoSql &rs = tabelas.consultas->mensagens;
    rs.vincular({codTitulo});
    const int largura = larguraDasMensagens(tabelas);
    while (rs.proxima()) {
        if (letraMaiuscula(rs.texto("Local_Impressao")) == QLatin1String("C"))
            continue;
        qint64 linhas = 0;
        for (const QString &linha : QuebraLinhas(rs.texto("Descr_mensagem"), largura))
            if (!linhaSemTexto(linha))
                ++linhas;
        // Three lines a record.
        n += (linhas + 2) / 3;
    }
    return n;
}

// --- requests -------------------------------------------------------------------------

namespace {

// The changed fields of an alteration request of the beneficiary, in
// ascending field code; a field code above 89 is one of the drawer's.
Registros camposAlterados(Conexao &conexao, qint64 codAlteracao, const QString &codCedente)
{
    return conexao.consultar(
        QStringLiteral("SELECT DISTINCT c.cod_campo, c.conteudo_campo, a.nosso_numero, a.nc_nosso_numero"
                       " FROM TBALTERACAO_TITULO a JOIN TBCAMPOS_ALTERADOS c ON c.cod_Alteracao = a.cod_alteracao"
                       " WHERE a.cod_alteracao = ? AND a.cod_cedente = ? AND upper(a.situacao_titulo) = 'A'"
                       " ORDER BY c.cod_campo"),
        {codAlteracao, codCedente});
}

Registro400 comunsDoPedido(const QString &codCedente, const QString &nn10, const QString &ocorrencia)
{
    Registro400 r;
    r.por(1, 1, QStringLiteral("1"));
    r.por(18, 13, codCedente);
    r.por(63, 10, nn10);
    r.por(109, 2, ocorrencia);
    return r;
}

} // namespace

void gravarDetalheAlteracao(ArquivoRemessa400 &arquivo, Conexao &conexao, qint64 codAlteracao,
                            const QString &codCedente)
{
    Registros rs = camposAlterados(conexao, codAlteracao, codCedente);
    if (rs.fim())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Pedido de alteração %1 sem campos alterados para o cedente %2: a remessa não foi"
                                  " gerada.")
                       .arg(codAlteracao)
                       .arg(codCedente));
    const QString nn10 =
        nossoNumero10(rs.texto(QStringLiteral("nosso_numero")), rs.texto(QStringLiteral("nc_nosso_numero")));
    QMap<qint64, QString> sacador;
    bool temSacador = false;
    for (; !rs.fim(); rs.proximo()) {
        const qint64 campo = rs.inteiro(QStringLiteral("cod_campo"));
        if (campo > 89) {
            temSacador = true;
            sacador.insert(campo, rs.texto(QStringLiteral("conteudo_campo")));
        }
    }
    if (temSacador) {
        Registro400 r = comunsDoPedido(codCedente, nn10, QStringLiteral("24"));
        porInscricao(r, sacador.value(90), sacador.value(91));
        r.por(235, 35, sacador.value(92));
        r.por(275, 40, sacador.value(93));
        if (sacador.contains(95))
            r.por(327, 8, zeros(sacador.value(95).trimmed(), 8));
        r.por(335, 15, Cp1252::maiusculas(sacador.value(94)));
        r.por(350, 2, sacador.value(96));
        arquivo.gravar(r);
    }
    for (rs.primeiro(); !rs.fim(); rs.proximo()) {
        const qint64 campo = rs.inteiro(QStringLiteral("cod_campo"));
        if (campo > 89)
            continue;
        const QString conteudo = rs.texto(QStringLiteral("conteudo_campo"));
        Registro400 r = comunsDoPedido(codCedente, nn10, doisDigitos(campo));
        switch (campo) {
        case 4:
        case 5: {
            const auto valor = Dinheiro::ler(conteudo.trimmed());
            if (!valor)
                throw Erro(dados::ErroComando,
                           QStringLiteral("Valor de abatimento inválido no pedido de alteração %1: '%2'.")
                               .arg(codAlteracao)
                               .arg(conteudo));
            r.por(206, 13, digitosValor(*valor, 13, QStringLiteral("abatimento")));
            break;
        }
        case 6: {
            const QString data = ddmmaa(conteudo);
            r.por(121, 6, data.isEmpty() ? conteudo.trimmed() : data);
            break;
        }
        case 7:
            r.por(38, 25, conteudo);
            break;
        case 8: {
            const QString t = conteudo.trimmed();
            const bool numerico = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
            r.por(111, 10, numerico ? zeros(t, 10) : conteudo);
            break;
        }
        case 16:
            r.por(370, 2, zeros(conteudo.trimmed(), 2));
            break;
        case 18:
            r.por(235, 35, conteudo);
            break;
        case 19:
            r.por(275, 40, conteudo);
            break;
        case 20:
            r.por(335, 15, conteudo);
            break;
        case 21:
            r.por(327, 8, conteudo);
            break;
        default:
            break;
        }
        arquivo.gravar(r);
    }
}

qint64 registrosDaAlteracao(Conexao &conexao, qint64 codAlteracao, const QString &codCedente)
{
    qint64 campos = 0;
    bool sacador = false;
    for (Registros rs = camposAlterados(conexao, codAlteracao, codCedente); !rs.fim(); rs.proximo()) {
        if (rs.inteiro(QStringLiteral("cod_campo")) > 89)
            sacador = true;
        else
            ++campos;
    }
    return campos + (sacador ? 1 : 0);
}

void gravarDetalheBaixa(ArquivoRemessa400 &arquivo, Conexao &conexao, qint64 codAlteracao,
                        const QString &codCedente)
{
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT nosso_numero, nc_nosso_numero FROM TBALTERACAO_TITULO"
                       " WHERE cod_alteracao = ? AND cod_cedente = ? AND upper(situacao_titulo) = 'B'"),
        {codAlteracao, codCedente});
    if (rs.fim())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Pedido de baixa %1 não encontrado para o cedente %2: a remessa não foi gerada.")
                       .arg(codAlteracao)
                       .arg(codCedente));
    Registro400 r = comunsDoPedido(
        codCedente, nossoNumero10(rs.texto(QStringLiteral("nosso_numero")), rs.texto(QStringLiteral("nc_nosso_numero"))),
        QStringLiteral("02"));
    r.por(127, 13, QStringLiteral("0000000000000"));
    arquivo.gravar(r);
}

} // namespace fx::remittance
