/*
 * Converts payers from an old dBase table into TBSACADO. BprConverteSacados checks the folder,
 * allowing one retry through the caller's callback, then locates the table and resolves its six
 * fields by name. It collects the rows not marked deleted and inserts them in one transaction,
 * checking each inscription with converterInscricao and each value against the column sizes. A
 * refused row adds a log line instead of stopping the run. The log is written only after the
 * commit, and every message box is collected in the result for the caller to show.
 */
#include "maintenance/conversao.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/log.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "maintenance/conversao_dbf.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <vector>

namespace fx::maintenance {
namespace {

// Records between two status-bar updates and repaints; the last record always gets one too.
constexpr qint64 RegistrosEntreAtualizacoes = 100;

// The register's column sizes: the payer screens refuse longer values,
// and so did the previous version's database.
constexpr qsizetype TamanhoNome = 35;
constexpr qsizetype TamanhoEndereco = 40;
constexpr qsizetype TamanhoCidade = 15;
constexpr qsizetype TamanhoCep = 8;
constexpr qsizetype TamanhoUf = 2;

// The fields the conversion reads.
struct Campos {
    // Each index stays -1 only until camposDe finds its field; camposDe throws rather than return
    // a -1.
    int inscricao = -1;
    int nome = -1;
    int endereco = -1;
    int cidade = -1;
    int cep = -1;
    int uf = -1;
};

// The first missing field throws ErroArquivoInvalido naming the table's path and the field, so no
// row is read from a table without all six.
Campos camposDe(const TabelaDbase &t)
{
    Campos c;
    const struct {
        const char *nome;
        int *indice;
    } lista[] = {{"S_CPFCGC", &c.inscricao}, {"S_NOMSAC", &c.nome}, {"S_ENDSAC", &c.endereco},
                 {"S_CIDSAC", &c.cidade},    {"S_CODCEP", &c.cep},  {"S_UFSAC", &c.uf}};
    for (const auto &l : lista) {
        *l.indice = t.campo(QString::fromLatin1(l.nome));
        if (*l.indice < 0)
            throw Erro(ErroArquivoInvalido, QStringLiteral("A tabela %1 não tem o campo %2.")
                                                .arg(QDir::toNativeSeparators(t.caminho()), QString::fromLatin1(l.nome)));
    }
    return c;
}

QString lido(const TabelaDbase &t, qint64 registro, int campo)
{
    // A null field reads as an empty string, so the size checks and the log treat it as blank.
    return t.nulo(registro, campo) ? QString() : t.texto(registro, campo);
}

// Opening the folder of the old table, tried again once when the user asks.
// False when the user gave up.
bool abrirPasta(const QString &pasta, const TentarDeNovo &tentarDeNovo)
{
    // At most two checks. After a first failure the callback is asked: true checks again, false or
    // no callback returns false. A second failure throws ErroCaminho with its cause.
    for (int tentativa = 0;; ++tentativa) {
        const QFileInfo info(pasta);
        QString causa;
        // An empty path, a missing path or a file counts as no folder; both read and execute
        // permission are needed to use it.
        if (pasta.isEmpty() || !info.exists() || !info.isDir())
            causa = QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(pasta);
        else if (!info.isReadable() || !info.isExecutable())
            causa = QStringLiteral("Permissão negada: %1").arg(pasta);
        if (causa.isEmpty())
            return true;
        if (tentativa >= 1)
            throw Erro(Erro::ErroCaminho, causa);
        if (!tentarDeNovo || !tentarDeNovo(causa))
            return false;
    }
}

} // namespace

// Up to 11 digits gives type "F" padded to 11, 12 to 14 digits gives "J" padded to 14, and more is
// refused. A blank value returns an empty result with no refusal.
InscricaoConvertida converterInscricao(const QString &valor, bool numerico)
{
    InscricaoConvertida r;
    const QString v = valor.trimmed();
    if (v.isEmpty())
        return r;
    QString digitos;
    if (numerico) {
        // A number as the table writes it: its value's digits count, so
        // leading zeros and a zero fraction do not.
        QString inteiro = v;
        const qsizetype ponto = v.indexOf(u'.');
        if (ponto >= 0) {
            inteiro = v.left(ponto);
            const QString fracao = v.mid(ponto + 1);
            // Only an empty or all-zero fraction keeps the integer part: "12345678909.00" keeps
            // 12345678909, while "123.5" clears it.
            if (!fracao.isEmpty() && (!soDigitos(fracao) || fracao.count(u'0') != fracao.size()))
                inteiro.clear();
        }
        // A leading plus sign is dropped; a minus sign stays and fails the digit check.
        if (inteiro.startsWith(u'+'))
            inteiro.remove(0, 1);
        if (!soDigitos(inteiro)) {
            r.recusa = QStringLiteral("Inscrição \"%1\" não é um número de CPF ou CNPJ").arg(v);
            return r;
        }
        qsizetype zeros = 0;
        // Leading zeros go but one digit always stays: "000" gives "0", and "0012345678901" gives
        // "12345678901" (11 digits, F).
        while (zeros < inteiro.size() - 1 && inteiro[zeros] == u'0')
            ++zeros;
        digitos = inteiro.mid(zeros);
    } else {
        // A text field keeps leading zeros; only dots, hyphens, slashes and spaces are dropped, so
        // "12.345.678/0001-00" gives 14 digits, type J.
        for (QChar c : v)
            if (c != u'.' && c != u'-' && c != u'/' && c != u' ')
                digitos += c;
        if (!soDigitos(digitos)) {
            r.recusa = QStringLiteral("Inscrição \"%1\" não é um número de CPF ou CNPJ").arg(v);
            return r;
        }
    }
    if (digitos.size() <= 11) {
        r.tipo = QStringLiteral("F");
        r.inscricao = digitos.rightJustified(11, u'0');
    } else if (digitos.size() <= 14) {
        r.tipo = QStringLiteral("J");
        r.inscricao = digitos.rightJustified(14, u'0');
    } else {
        r.recusa = QStringLiteral("Inscrição \"%1\" com mais de 14 dígitos").arg(v);
    }
    return r;
}

QString mensagemSacadosComFalhas(qint64 falhas)
{
    return QStringLiteral("O sistema não conseguiu importar os dados para %1 Sacados pois encontrou problemas em seus "
                          "dados ou eles já existiam na base atual. (para mais detalhes verifique o arquivo fxmain.log)"
                          "\n\nOs demais Sacados foram importados com sucesso.")
        .arg(falhas);
}

QString linhaLogSacado(const QString &motivo, const QString &inscricaoLida, const QString &nomeLido)
{
    // Logs the raw inscription and name as read, before any conversion.
    return QStringLiteral("Erro ao importar - %1 - CNPJ/CPF: %2 - %3").arg(motivo, inscricaoLida, nomeLido);
}

ConversaoSacados BprConverteSacados(Conexao &conexao, const QString &pasta, Progresso &progresso,
                                    const TentarDeNovo &tentarDeNovo)
{
    ConversaoSacados r;
    // Boxes are collected in the result, not shown; the caller shows them after the conversion.
    const auto caixa = [&r](const QString &texto, plataforma::Icone icone) {
        plataforma::Caixa c;
        c.texto = texto;
        c.icone = icone;
        r.mensagens << c;
    };
    // One stamp for every payer of the run.
    const QString carimbo = carimboAgora();
    // Giving up returns with convertido false and no box.
    if (!abrirPasta(pasta, tentarDeNovo))
        return r;
    // An empty path from localizar means the folder has no such table.
    const QString arquivo = TabelaDbase::localizar(pasta, TabelaSacadosDbase);
    if (arquivo.isEmpty())
        throw Erro(
            Erro::ErroCaminho,
            QStringLiteral("A pasta %1 não tem a tabela %2 (%2.dbf).").arg(QDir::toNativeSeparators(pasta), TabelaSacadosDbase));
    const TabelaDbase tabela(arquivo);
    const Campos campos = camposDe(tabela);
    // The field's type decides how converterInscricao reads every value.
    const bool inscricaoNumerica = tabela.numerico(campos.inscricao);

    // The rows that are not marked deleted.
    std::vector<qint64> registros;
    registros.reserve(std::size_t(tabela.registros()));
    for (qint64 i = 0; i < tabela.registros(); ++i)
        if (!tabela.excluido(i))
            registros.push_back(i);
    // With no live row nothing is written and no transaction opens; convertido stays false.
    if (registros.empty()) {
        caixa(MensagemSacadosSemDados, plataforma::Icone::Critico);
        return r;
    }

    // Pending events run once here, before the transaction opens, since none run while it is open.
    plataforma::processarEventos();
    progresso.painel(PainelSacadosInicio);

    const qint64 total = qint64(registros.size());
    QStringList linhasLog; // written once the transaction has ended
    {
        // An exception leaving this block ends the guard without confirmar, which rolls every
        // insert of the run back.
        Transacao transacao(conexao);
        progresso.mostrar(double(total), DescricaoEsperaSacados);
        for (qint64 n = 1; n <= total; ++n) {
            progresso.valor(double(n));
            // With 250 records the panel changes at 100, 200 and 250.
            if (n % RegistrosEntreAtualizacoes == 0 || n == total) {
                progresso.painel(QStringLiteral("Importando Sacado %1 de %2").arg(n).arg(total));
                progresso.atualizar();
            }
            const qint64 registro = registros[std::size_t(n - 1)];
            QString inscricaoLida;
            QString nomeLido;
            QString motivo;
            try {
                // Read inside the try but declared outside it, so the log line still carries them
                // when a later step throws.
                inscricaoLida = lido(tabela, registro, campos.inscricao);
                nomeLido = lido(tabela, registro, campos.nome);
                const QString endereco = lido(tabela, registro, campos.endereco);
                const QString cidade = lido(tabela, registro, campos.cidade);
                const QString cep = lido(tabela, registro, campos.cep);
                const QString uf = lido(tabela, registro, campos.uf);
                const InscricaoConvertida inscricao = converterInscricao(inscricaoLida, inscricaoNumerica);
                // The first check that fails is the only reason logged: a row with both a long
                // name and a long city logs only the name.
                if (!inscricao.recusa.isEmpty())
                    motivo = inscricao.recusa;
                else if (nomeLido.size() > TamanhoNome)
                    motivo = QStringLiteral("Nome com mais de %1 caracteres").arg(TamanhoNome);
                else if (endereco.size() > TamanhoEndereco)
                    motivo = QStringLiteral("Endereço com mais de %1 caracteres").arg(TamanhoEndereco);
                else if (cidade.size() > TamanhoCidade)
                    motivo = QStringLiteral("Cidade com mais de %1 caracteres").arg(TamanhoCidade);
                else if (cep.size() > TamanhoCep)
                    motivo = QStringLiteral("CEP com mais de %1 caracteres").arg(TamanhoCep);
                else if (uf.size() > TamanhoUf)
                    motivo = QStringLiteral("UF com mais de %1 caracteres").arg(TamanhoUf);
                else if (!conexao.executarUm(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, "
                                                            "Nome_sacado, Endereco_sacado, Cidade_sacado, CEP_Sacado, UF_sacado, "
                                                            "Ult_atualizacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                             {inscricao.inscricao, inscricao.tipo, nomeLido, endereco, cidade, cep, uf, carimbo}))
                    motivo = QStringLiteral("Nenhuma linha foi incluída");
            } catch (const Erro &e) {
                // A refused row leaves the transaction open; anything that
                // ended it (or any failure of the database as a whole) ends
                // the conversion.
                const bool recusaDoBanco = dados::violacaoDeRegra(e);
                // Rethrown when the transaction has ended, or when the error is neither a file or
                // path refusal nor a rule violation of the database. Other errors refuse only this
                // row.
                if (!conexao.transacaoAberta()
                    || (e.numero() != ErroArquivoInvalido && e.numero() != Erro::ErroCaminho && !recusaDoBanco))
                    throw;
                // A duplicate key is logged as an existing payer; any other refusal logs its
                // cause, or its description when it has none.
                if (dados::chaveDuplicada(e))
                    motivo = MotivoSacadoExistente;
                else
                    motivo = e.causa().isEmpty() ? e.descricao() : e.causa();
            }
            if (!motivo.isEmpty())
                linhasLog << linhaLogSacado(motivo, inscricaoLida, nomeLido);
        }
        // Commits even when rows were refused; those rows are simply absent from TBSACADO.
        transacao.confirmar();
    }

    QString falhaLog;
    // The first failing write stops the remaining log lines and becomes a box of its own; the
    // committed rows stay.
    try {
        for (const QString &linha : std::as_const(linhasLog))
            BprGravaLog(arquivoLog(), linha);
    } catch (const std::exception &e) {
        falhaLog = causaDaFalha(e);
    }
    if (linhasLog.isEmpty())
        caixa(MensagemSacadosSucesso, plataforma::Icone::Informacao);
    else
        caixa(mensagemSacadosComFalhas(linhasLog.size()), plataforma::Icone::Critico);
    if (!falhaLog.isEmpty())
        caixa(QStringLiteral("Erro ao gravar o arquivo fxmain.log.\n\n") + falhaLog, plataforma::Icone::Critico);
    // Set whenever the transaction committed, refused rows or not.
    r.convertido = true;
    return r;
}

} // namespace fx::maintenance
