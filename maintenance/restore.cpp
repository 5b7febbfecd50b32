#include "maintenance/restore.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/descritores.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/dados/funcoessql.h"
#include "core/dados/travauso.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/valores/datas.h"
#include "maintenance/restore_colunas.h"
#include "maintenance/restore_derivacao.h"
#include "maintenance/restore_gravadas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace fx::restauracao {

namespace {

const QString kPerguntaTitulos = QStringLiteral("Alguns Títulos não puderam ser copiados. Deseja continuar com o restore ?");
const QString kPerguntaDados = QStringLiteral("Alguns Dados não puderam ser copiados. Deseja continuar com o restore ?");

// The cleaned-up data, emptied in this order after the copies.
const QStringList kExcluidos = {
    QStringLiteral("TBTITULO_EXCLUIDO"),           QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"),
    QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"),  QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"),
    QStringLiteral("TBCAMPOS_ALTERADOS_EXCLUIDO"),
};

// How many refused rows one box lists.
constexpr int kLinhasNoRelatorio = 15;

QString legenda(const char *tabela) { return QStringLiteral("Importando a Tabela %1...").arg(QLatin1String(tabela)); }

void esvaziarExcluidos(Conexao &destino)
{
    for (const QString &t : kExcluidos)
        destino.executar(QStringLiteral("DELETE FROM main.%1").arg(t));
}

// Runs the whole plan once on the copy; the tables not copied whole. What a
// backup of an earlier version lacks is derived from what it holds, and the
// upgrade's answers dated too far ahead are kept undated (semData).
QStringList copiarTudo(Conexao &destino, CopiaBackup &copia, const EsquemaBackup &esquema, const Opcoes &o,
                       QList<RespostaSemData> &semData)
{
    Acompanhamento *acompanhamento = o.acompanhamento;
    QStringList incompletas;
    for (const EtapaPlano &e : planoDeCopia()) {
        if (!esquema.tem(e.tabela))
            continue; // a backup of a version without the purge period, or derived below
        if (acompanhamento && !e.legenda.isEmpty())
            acompanhamento->etapa(e.legenda, e.posicao);
        bool completa;
        if (e.tabela == QLatin1String("TBCEDENTE"))
            completa = copia.BprCopiaCedentes();
        else if (e.tabela == QLatin1String("TBLOGIN"))
            completa = copia.BprCopiaLogins();
        else
            completa = copia.BprCopiaTabela(e.tabela);
        if (!completa)
            incompletas << e.tabela;
    }
    derivarOQueFalta(destino, esquema, acompanhamento);
    semData = o.ultimoDiaDasRespostas ? semDatasAdiante(destino, *o.ultimoDiaDasRespostas) : QList<RespostaSemData>();
    return incompletas;
}

// The refused rows of one table, for the box shown before its question,
// with the engine's texts of the refusals it lists.
plataforma::Caixa relatorio(const QString &tabela, const QList<LinhaRecusada> &recusadas)
{
    plataforma::Caixa caixa;
    caixa.icone = plataforma::Icone::Critico;
    QStringList linhas{QStringLiteral("Erro ao incluir registro Nome_tabela: %1").arg(tabela)};
    int mostradas = 0;
    int total = 0;
    for (const LinhaRecusada &l : recusadas) {
        if (l.tabela.compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        ++total;
        if (mostradas < kLinhasNoRelatorio) {
            linhas << QStringLiteral("%1: %2").arg(l.chave, l.motivo);
            if (!l.motor.vazio() && !caixa.textosDoMotor.contains(l.motor))
                caixa.textosDoMotor << l.motor;
            ++mostradas;
        }
    }
    if (total > mostradas)
        linhas << QStringLiteral("... e mais %1 registro(s).").arg(total - mostradas);
    caixa.texto = linhas.join(QLatin1Char('\n'));
    return caixa;
}

// The database for the restore's write alone: this program's shared hold
// made exclusive, or the lock taken exclusively when this program holds
// none; given back as it was when the object goes.
class UsoExclusivo {
public:
    UsoExclusivo(TravaUso *doPrograma, const QString &banco)
        : m_doPrograma(doPrograma)
        , m_propria(banco)
    { }
    ~UsoExclusivo()
    {
        if (m_tornada)
            m_doPrograma->tornarCompartilhada();
    }
    UsoExclusivo(const UsoExclusivo &) = delete;
    UsoExclusivo &operator=(const UsoExclusivo &) = delete;

    TravaUso::Resultado obter()
    {
        if (!m_doPrograma)
            return m_propria.obter(TravaUso::Modo::Exclusivo);
        const bool jaExclusiva = m_doPrograma->modo() == TravaUso::Modo::Exclusivo;
        const TravaUso::Resultado r = m_doPrograma->tornarExclusiva();
        m_tornada = r == TravaUso::Resultado::Obtida && !jaExclusiva;
        return r;
    }
    QString erro() const { return m_doPrograma ? m_doPrograma->erro() : m_propria.erro(); }

private:
    TravaUso *m_doPrograma;
    TravaUso m_propria;
    bool m_tornada = false;
};

// One restore: the backup opened beside the open database, checked, copied
// into it and compacted, with the result built on the way.
class Restauracao {
public:
    Restauracao(Conexao &destino, const QString &arquivo, const Opcoes &o)
        : m_destino(destino)
        , m_arquivo(arquivo)
        , m_o(o)
        , m_origem(o.origem ? *o.origem : gCnnBackup)
        , m_acompanhamento(o.acompanhamento)
    { }

    Resultado executar();

private:
    void encerrar();
    Resultado terminar(Desfecho d, const QString &mensagem, const TextoDoMotor &motor = {});
    // Each check gives its refusal, or nothing when the restore may go on.
    std::optional<Resultado> verificarPedido();
    std::optional<Resultado> abrirBackup();
    std::optional<Resultado> verificarBackup(EsquemaBackup &esquema);
    std::optional<Resultado> obterUsoExclusivo();
    QList<qint64> registrosDoBackupATrazer();
    void concluirCopia(const QList<qint64> &aTrazer);
    QStringList primeiraPassagem(const EsquemaBackup &esquema, const OpcoesCopia &opcoesCopia);
    bool perguntarSobreIncompletas(const QStringList &incompletas);
    void segundaPassagem(const EsquemaBackup &esquema, const OpcoesCopia &opcoesCopia, const QStringList &incompletas);
    Resultado interromper();
    Resultado compactar();

    Conexao &m_destino;
    const QString &m_arquivo;
    const Opcoes &m_o;
    Conexao &m_origem;
    Acompanhamento *m_acompanhamento;
    Resultado m_r;
    bool m_acompanhando = false;
    bool m_confirmado = false;
    // Held from before the first write to the end.
    std::optional<UsoExclusivo> m_uso;
};

void Restauracao::encerrar()
{
    if (m_acompanhando && m_acompanhamento) {
        m_acompanhando = false;
        try {
            m_acompanhamento->encerrar();
        } catch (...) { }
    }
}

Resultado Restauracao::terminar(Desfecho d, const QString &mensagem, const TextoDoMotor &motor)
{
    try {
        m_origem.fechar();
    } catch (...) { }
    encerrar();
    m_r.desfecho = d;
    m_r.mensagem = mensagem;
    if (!motor.vazio())
        m_r.textosDoMotor << motor;
    m_r.avisar = true;
    return m_r;
}

// The file named and the database it goes into.
std::optional<Resultado> Restauracao::verificarPedido()
{
    // The file comes from outside: judged by the one opener of such files,
    // which waits on no FIFO and reads no device, and says why it refuses.
    try {
        const arquivos::ArquivoExterno arquivo(m_arquivo, std::numeric_limits<qint64>::max());
    } catch (const Erro &e) {
        return terminar(Desfecho::Recusado, e.descricao());
    }
    if (arquivos::mesmoArquivo(m_arquivo, m_destino.caminho()))
        return terminar(
            Desfecho::Recusado,
            QStringLiteral("O arquivo %1 é o próprio banco de dados em uso e não pode ser restaurado sobre ele.").arg(m_arquivo));
    if (!m_destino.aberta())
        return terminar(Desfecho::Falhou, QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (m_destino.transacaoAberta())
        return terminar(Desfecho::Falhou, QStringLiteral("O restore não pode começar com uma transação aberta."));
    return std::nullopt;
}

std::optional<Resultado> Restauracao::abrirBackup()
{
    if (m_acompanhamento)
        plataforma::processarEventos();
    try {
        // The user's backup is only read: nothing in it or beside it
        // changes, whatever journal mode or journal it has.
        m_origem.abrirSomenteLeitura(m_arquivo);
    } catch (const Erro &e) {
        // A disk that fails the first reads is told as such, not as a
        // file of another kind.
        if (e.numero() == dados::ErroDisco)
            return terminar(Desfecho::Recusado,
                            QStringLiteral("O arquivo %1 não pôde ser lido.\n\n%2").arg(m_arquivo, e.descricao()),
                            e.textoDoMotor());
        return terminar(Desfecho::Recusado,
                        QStringLiteral("O arquivo %1 não é um banco de dados do sistema.\n\n%2").arg(m_arquivo, e.descricao()),
                        e.textoDoMotor());
    }
    if (m_acompanhamento)
        plataforma::processarEventos();
    return std::nullopt;
}

// The file's own check, with the reason of its refusal for the user.
std::optional<Resultado> Restauracao::verificarBackup(EsquemaBackup &esquema)
{
    const auto recusa = verificarArquivo(m_origem, m_destino, esquema);
    if (!recusa)
        return std::nullopt;
    switch (recusa->motivo) {
    case RecusaDoArquivo::Motivo::Leitura:
        return terminar(Desfecho::Recusado,
                        QStringLiteral("O arquivo %1 não pôde ser lido.\n\n%2").arg(m_arquivo, recusa->erro->descricao()),
                        recusa->erro->textoDoMotor());
    case RecusaDoArquivo::Motivo::Danificado:
        // The check's report goes to the log with the sentence the user
        // reads.
        m_r.arquivoInvalido = true;
        return terminar(Desfecho::Recusado,
                        QStringLiteral("O arquivo %1 está danificado e não pode ser restaurado.").arg(m_arquivo), recusa->motor);
    case RecusaDoArquivo::Motivo::Forma:
        m_r.arquivoInvalido = true;
        return terminar(
            Desfecho::Recusado,
            QStringLiteral("O arquivo %1 não é um backup do banco de dados do sistema.\n\n%2").arg(m_arquivo, recusa->texto),
            recusa->motor);
    }
    return std::nullopt;
}

// Nothing is written while another program uses the database: one that
// began using it while the restore wrote would hold what the restore then
// replaced, and would number what it saves from there.
std::optional<Resultado> Restauracao::obterUsoExclusivo()
{
    m_uso.emplace(m_o.uso, m_destino.caminho());
    switch (m_uso->obter()) {
    case TravaUso::Resultado::Obtida:
        return std::nullopt;
    case TravaUso::Resultado::EmUso:
        return terminar(Desfecho::Recusado, MensagemEmUso);
    case TravaUso::Resultado::Falhou:
        break;
    }
    return terminar(Desfecho::Recusado, MensagemSemTrava.arg(m_uso->erro()));
}

// First pass: when every table is copied whole it is committed at
// once; otherwise it is rolled back, so that the questions are asked
// with nothing locked. The tables not copied whole.
QStringList Restauracao::primeiraPassagem(const EsquemaBackup &esquema, const OpcoesCopia &opcoesCopia)
{
    plataforma::CursorEspera cursor;
    Transacao t(m_destino);
    const QList<qint64> aTrazer = registrosDoBackupATrazer();
    CopiaBackup copia(m_destino, esquema, opcoesCopia);
    const QStringList incompletas = copiarTudo(m_destino, copia, esquema, m_o, m_r.respostasSemData);
    if (incompletas.isEmpty()) {
        concluirCopia(aTrazer);
        t.confirmar();
        m_confirmado = true;
    } else {
        m_r.recusadas = copia.recusadas();
        t.desfazer();
    }
    return incompletas;
}

// Before the copy, in its transaction: the backup's record of the files the
// restore may record again (acertarRemessasGravadas); none for the upgrade,
// which carries the whole record.
QList<qint64> Restauracao::registrosDoBackupATrazer()
{
    return m_o.levarRemessasGravadas ? QList<qint64>() : registrosATrazer(m_destino);
}

// After the copy, in its transaction: the cleaned-up data emptied, and the
// record of the remittance files carried (the upgrade) or made to agree
// with the restored data.
void Restauracao::concluirCopia(const QList<qint64> &aTrazer)
{
    esvaziarExcluidos(m_destino);
    if (m_o.levarRemessasGravadas)
        levarRemessasGravadas(m_destino);
    else
        acertarRemessasGravadas(m_destino, aTrazer);
}

// The report and the question of each table not copied whole, in the
// plan's order; false at the first No.
bool Restauracao::perguntarSobreIncompletas(const QStringList &incompletas)
{
    for (const EtapaPlano &e : planoDeCopia()) {
        if (!incompletas.contains(e.tabela))
            continue;
        if (!m_o.continuar || !m_o.continuar(relatorio(e.tabela, m_r.recusadas), e.pergunta))
            return false;
    }
    return true;
}

// Every answer was Yes: the same copy again, committed this time.
void Restauracao::segundaPassagem(const EsquemaBackup &esquema, const OpcoesCopia &opcoesCopia, const QStringList &incompletas)
{
    plataforma::CursorEspera cursor;
    Transacao t(m_destino);
    const QList<qint64> aTrazer = registrosDoBackupATrazer();
    CopiaBackup copia(m_destino, esquema, opcoesCopia);
    const QStringList segunda = copiarTudo(m_destino, copia, esquema, m_o, m_r.respostasSemData);
    for (const QString &tabela : segunda)
        if (!incompletas.contains(tabela))
            throw Erro(
                dados::NadaGravado,
                QStringLiteral("A tabela %1 deixou de poder ser copiada durante o restore; nada foi alterado.").arg(tabela));
    m_r.recusadas = copia.recusadas();
    concluirCopia(aTrazer);
    t.confirmar();
    m_confirmado = true;
}

// The user answered No: nothing was changed.
Resultado Restauracao::interromper()
{
    try {
        m_origem.fechar();
    } catch (...) { }
    encerrar();
    m_r.desfecho = Desfecho::Interrompido;
    return m_r;
}

// Committed: what fails from here on is told, and the restore has still
// succeeded.
Resultado Restauracao::compactar()
{
    m_r.desfecho = Desfecho::Restaurado;
    try {
        m_origem.fechar();
    } catch (...) { }
    // A compaction that fails leaves the restored data as it is; a failure
    // its disk-full message did not tell is told at the end.
    QString falha;
    TextoDoMotor motor;
    try {
        if (m_acompanhamento)
            m_acompanhamento->etapa(LegendaCompactacao, 100);
        plataforma::CursorEspera cursor;
        compactacao::executarComRepeticao([this] { m_destino.executar(QStringLiteral("VACUUM")); }, m_o.avisoCompactacao, &falha,
                                          &motor);
    } catch (const std::exception &e) {
        falha = causaDaFalha(e);
        motor = textoDoMotorDa(e);
    }
    if (!falha.isEmpty()) {
        m_r.mensagem = MensagemSemCompactar + QStringLiteral("\n\n") + falha;
        if (!motor.vazio())
            m_r.textosDoMotor << motor;
        m_r.avisar = true;
    }
    encerrar();
    return m_r;
}

Resultado Restauracao::executar()
{
    if (auto recusa = verificarPedido())
        return *recusa;

    try {
        if (auto recusa = abrirBackup())
            return *recusa;
        EsquemaBackup esquema;
        if (auto recusa = verificarBackup(esquema))
            return *recusa;
        if (auto recusa = obterUsoExclusivo())
            return *recusa;

        if (m_acompanhamento) {
            m_acompanhando = true;
            m_acompanhamento->iniciar();
        }
        const OpcoesCopia opcoesCopia{m_o.chaveSacado};
        CopiaBackup::Anexo anexo(m_destino, m_arquivo);

        const QStringList incompletas = primeiraPassagem(esquema, opcoesCopia);
        if (!m_confirmado) {
            m_r.tabelasIncompletas = incompletas;
            if (!perguntarSobreIncompletas(incompletas)) {
                anexo.desanexar();
                return interromper();
            }
            segundaPassagem(esquema, opcoesCopia, incompletas);
        }
        anexo.desanexar();
    } catch (const std::exception &e) {
        const Erro *erro = dynamic_cast<const Erro *>(&e);
        return terminar(m_confirmado ? Desfecho::Restaurado : Desfecho::Falhou,
                        erro ? erro->descricao() : QString::fromUtf8(e.what()), textoDoMotorDa(e));
    }
    return compactar();
}

} // namespace

std::optional<RecusaDoArquivo> verificarArquivo(Conexao &arquivo, Conexao &sistema, EsquemaBackup &esquema)
{
    const auto danificado = [](const TextoDoMotor &motor) {
        return RecusaDoArquivo{RecusaDoArquivo::Motivo::Danificado, QString(), motor, std::nullopt};
    };
    const auto naoLido = [](const Erro &e) {
        return RecusaDoArquivo{RecusaDoArquivo::Motivo::Leitura, QString(), e.textoDoMotor(), e};
    };
    const auto relatoDo = [](const Erro &e) {
        return e.causa().isEmpty() ? TextoDoMotor{e.codigoBanco(), e.descricao()} : e.textoDoMotor();
    };

    // A damaged file (cut short by a copy that did not end, or written
    // over) is refused whole, before its rows could be taken for rows the
    // open database refused. The check's report is the engine's, in
    // English, as the text of an error of the engine is. A disk that fails
    // the reading is told as such, not as damage.
    TextoDoMotor dano{dados::CodigoBancoDanificado, QString()};
    try {
        dano.texto = arquivo.valorUnico(QStringLiteral("PRAGMA quick_check(1)")).toString();
    } catch (const Erro &e) {
        if (e.numero() != dados::BancoDanificado)
            return naoLido(e);
        dano = relatoDo(e);
    }
    if (dano.texto.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) {
        // The check reports a page it could not read as one more line of
        // damage: every page is read again, and a disk that fails it is
        // told as such.
        try {
            (void)arquivo.valorUnico(QStringLiteral("SELECT count(*) FROM dbstat"));
        } catch (const Erro &e) {
            if (e.numero() == dados::ErroDisco)
                return naoLido(e);
        }
        return danificado(dano);
    }

    // A file whose pages are whole may still not be a backup of the system:
    // a column under another name (one bit of its table's description
    // changed is enough), or a value of another kind than its column's (one
    // bit of a record's header). Damage met while its rows are read is
    // damage all the same.
    try {
        QString motivo = esquema.ler(arquivo, sistema);
        if (motivo.isEmpty())
            motivo = esquema.verificarValores(arquivo);
        if (!motivo.isEmpty())
            return RecusaDoArquivo{RecusaDoArquivo::Motivo::Forma, motivo, {dados::CodigoBancoDanificado, motivo}, std::nullopt};
    } catch (const Erro &e) {
        if (e.numero() != dados::BancoDanificado)
            throw;
        return danificado(relatoDo(e));
    }
    return std::nullopt;
}

const QList<EtapaPlano> &planoDeCopia()
{
    // The bar stands at 99 for the beneficiaries and falls back to 70 after
    // them; the messages and the users both stand at 90; the remittances
    // made, the bank's answers to instructions and the purge period move
    // nothing.
    static const QList<EtapaPlano> plano = {
        {QStringLiteral("TBTITULO"), legenda("TBTITULO"), 5, kPerguntaTitulos},
        {QStringLiteral("TBTITULO_INSTRUCAO"), legenda("TBTITULO_INSTRUCAO"), 10, kPerguntaDados},
        {QStringLiteral("TBTITULO_MENSAGEM"), legenda("TBTITULO_MENSAGEM"), 20, kPerguntaDados},
        {QStringLiteral("TBALTERACAO_TITULO"), legenda("TBALTERACAO_TITULO"), 30, kPerguntaDados},
        {QStringLiteral("TBCAMPOS_ALTERADOS"), legenda("TBCAMPOS_ALTERADOS"), 40, kPerguntaDados},
        {QStringLiteral("TBREMESSA"), QString(), -1, kPerguntaDados},
        {QStringLiteral("TBREMESSA_ITEM"), QString(), -1, kPerguntaDados},
        {QStringLiteral("TBREMESSA_RETOMADA"), QString(), -1, kPerguntaDados},
        {QStringLiteral("TBTITULO_RESPOSTA"), QString(), -1, kPerguntaDados},
        {QStringLiteral("TBSACADO"), legenda("TBSACADO"), 50, kPerguntaDados},
        {QStringLiteral("TBCEDENTE"), legenda("TBCEDENTE"), 99, kPerguntaDados},
        {QStringLiteral("TBMENS_CEDENTE"), legenda("TBMENS_CEDENTE"), 70, kPerguntaDados},
        {QStringLiteral("TBMENS_FRENTE"), legenda("TBMENS_FRENTE"), 80, kPerguntaDados},
        {QStringLiteral("TBMENS_VERSO"), legenda("TBMENS_VERSO"), 90, kPerguntaDados},
        {QStringLiteral("TBLOGIN"), legenda("TBLOGIN"), 90, kPerguntaDados},
        {QStringLiteral("TBEXPURGO"), QString(), -1, kPerguntaDados},
    };
    return plano;
}

Resultado restaurar(Conexao &destino, const QString &arquivo, const Opcoes &o)
{
    return Restauracao(destino, arquivo, o).executar();
}

namespace {

// The digest of the file of the last remittance made under each date and
// number (TBREMESSA of `esquema`): the one its marks are now. A database of
// a version that did not keep them has none.
QHash<ChaveRemessaEnviada, QString> ultimosResumos(Conexao &conexao, const QString &esquema)
{
    QHash<ChaveRemessaEnviada, QString> r;
    if (!temColunas(colunasDe(conexao, esquema, QStringLiteral("TBREMESSA")),
                    {QStringLiteral("Cod_remessa"), QStringLiteral("data_remessa"), QStringLiteral("num_remessa"),
                     QStringLiteral("Resumo_arquivo")}))
        return r;
    conexao.ler(
        QStringLiteral("SELECT data_remessa, num_remessa, Resumo_arquivo FROM %1.TBREMESSA ORDER BY Cod_remessa").arg(esquema),
        {}, [&r](const Linha &l) {
            r.insert({l.texto(0), l.inteiro(1)}, l.texto(2));
        });
    return r;
}

// What the titles and requests of both databases say of their remittances,
// by date and number: which remittance has an item (a title by its
// beneficiary and nosso número, a request by its key) that the other
// database holds too, and which has one that the other holds otherwise (not
// sent, sent in another remittance, or another request under that key). An
// item one of them does not hold at all (made after the other's time, or
// cleaned up and purged since) says nothing.
struct ItensDasRemessas {
    QSet<ChaveRemessaEnviada> comuns;
    QSet<ChaveRemessaEnviada> diferentes;
};

ItensDasRemessas compararItens(Conexao &destino, const QString &arquivo)
{
    struct Marcas {
        QStringList tabelas; // the live table and its cleaned-up twin
        const char *data;
        const char *numero;
        const char *mesmoItem;
        const char *mesmosDados;
    };
    const Marcas marcas[] = {
        {{QStringLiteral("TBTITULO"), QStringLiteral("TBTITULO_EXCLUIDO")},
         "data_registro",
         "numero_registro",
         "y.Cod_cedente = x.Cod_cedente AND y.Nosso_Numero = x.Nosso_Numero",
         "1"},
        {{QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO")},
         "data_remessa",
         "num_remessa",
         "y.cod_alteracao = x.cod_alteracao",
         "x.cod_cedente = y.cod_cedente AND x.nosso_numero = y.nosso_numero AND x.situacao_titulo = y.situacao_titulo"},
    };
    ItensDasRemessas r;
    CopiaBackup::Anexo anexo(destino, arquivo);
    for (const Marcas &m : marcas) {
        const QString data = QLatin1String(m.data);
        const QString numero = QLatin1String(m.numero);
        const auto tem = [&](const QString &esquema, const QString &tabela) {
            return temColunas(colunasDe(destino, esquema, tabela), {data, numero});
        };
        for (const QString &x : m.tabelas) {
            if (!tem(QStringLiteral("main"), x))
                continue;
            for (const QString &y : m.tabelas) {
                if (!tem(EsquemaCopia, y))
                    continue;
                destino.ler(QStringLiteral("SELECT coalesce(x.%1, ''), coalesce(x.%2, 0), coalesce(y.%1, ''),"
                                           " coalesce(y.%2, 0), max(NOT (coalesce(x.%2, 0) = coalesce(y.%2, 0)"
                                           " AND coalesce(x.%1, '') = coalesce(y.%1, '') AND %3)) FROM main.%4 x"
                                           " JOIN %5.%6 y ON %7 WHERE x.%2 > 0 OR y.%2 > 0 GROUP BY 1, 2, 3, 4")
                                .arg(data, numero, QLatin1String(m.mesmosDados), x, EsquemaCopia, y, QLatin1String(m.mesmoItem)),
                            {}, [&r](const Linha &l) {
                                const bool difere = l.inteiro(4) != 0;
                                for (const int i : {0, 2}) {
                                    const ChaveRemessaEnviada chave{l.texto(i), l.inteiro(i + 1)};
                                    if (chave.second <= 0)
                                        continue;
                                    r.comuns.insert(chave);
                                    if (difere)
                                        r.diferentes.insert(chave);
                                }
                            });
            }
        }
    }
    anexo.desanexar();
    return r;
}

} // namespace

QList<RemessaDesfeitaPeloRestore> remessasQueORestoreDesfaz(Conexao &destino, const QString &arquivo)
{
    QList<RemessaDesfeitaPeloRestore> r;
    try {
        // Judged as the restore judges it before opening it: no FIFO, no
        // device, not the open database.
        {
            const arquivos::ArquivoExterno externo(arquivo, std::numeric_limits<qint64>::max());
        }
        if (!destino.aberta() || destino.transacaoAberta() || arquivos::mesmoArquivo(arquivo, destino.caminho()))
            return r;
        // What the backup holds as sent: a remittance whose titles it holds
        // only cleaned up is not sent again either (they do not come back).
        QSet<ChaveRemessaEnviada> doBackup;
        QHash<ChaveRemessaEnviada, QString> resumosDoBackup;
        {
            Conexao backup(QStringLiteral("restore_remessas"));
            backup.abrirSomenteLeitura(arquivo);
            doBackup = remessasEnviadas(backup);
            resumosDoBackup = ultimosResumos(backup, QStringLiteral("main"));
            backup.fechar();
        }
        // A remittance the backup holds under the same date and number is
        // the same one only when it carries the same: the same file (its
        // digest), or, where either database does not know its file, the
        // same titles and requests.
        const QHash<ChaveRemessaEnviada, QString> resumos = ultimosResumos(destino, QStringLiteral("main"));
        QList<ChaveRemessaEnviada> desfeitas;
        QList<ChaveRemessaEnviada> porItens;
        for (const ChaveRemessaEnviada &chave : remessasEnviadas(destino)) {
            if (!doBackup.contains(chave)) {
                desfeitas << chave;
                continue;
            }
            const QString aqui = resumos.value(chave);
            const QString la = resumosDoBackup.value(chave);
            if (aqui.isEmpty() || la.isEmpty())
                porItens << chave;
            else if (aqui != la)
                desfeitas << chave;
        }
        if (!porItens.isEmpty()) {
            const ItensDasRemessas itens = compararItens(destino, arquivo);
            for (const ChaveRemessaEnviada &chave : std::as_const(porItens))
                if (itens.diferentes.contains(chave) || !itens.comuns.contains(chave))
                    desfeitas << chave;
        }
        // Its files not yet told ready: the rows R of the files that carry
        // it.
        const QString arquivosDela =
            QStringLiteral("SELECT Pasta, Nome_arquivo FROM TBREMESSA_GRAVADA WHERE Situacao = 'R' AND data_remessa = ? AND"
                           " num_remessa = ? AND %1 ORDER BY rowid")
                .arg(arquivoEnviado(QStringLiteral("TBREMESSA_GRAVADA.data_remessa"),
                                    QStringLiteral("TBREMESSA_GRAVADA.num_remessa"),
                                    QStringLiteral("TBREMESSA_GRAVADA.Resumo_arquivo")));
        for (const ChaveRemessaEnviada &chave : std::as_const(desfeitas)) {
            RemessaDesfeitaPeloRestore d{chave.first, chave.second, {}};
            destino.ler(arquivosDela, {d.data, d.numero},
                        [&d](const Linha &l) { d.arquivos << QDir::toNativeSeparators(QDir(l.texto(0)).filePath(l.texto(1))); });
            r.append(d);
        }
    } catch (...) {
        // The restore reads the file again and tells what keeps it from it.
        return {};
    }
    // By date, then number.
    const auto ordem = [](const RemessaDesfeitaPeloRestore &d) { return std::make_pair(paraAaaaMmDd(d.data), d.numero); };
    std::sort(r.begin(), r.end(), [&ordem](const auto &a, const auto &b) { return ordem(a) < ordem(b); });
    return r;
}

QString avisoDeRemessasDesfeitas(const QList<RemessaDesfeitaPeloRestore> &remessas)
{
    if (remessas.isEmpty())
        return QString();
    // A box lists so many; the rest is counted.
    constexpr int Listadas = 20;
    const bool uma = remessas.size() == 1;
    QStringList linhas;
    for (const RemessaDesfeitaPeloRestore &d : remessas.mid(0, Listadas)) {
        QString linha = QStringLiteral("Remessa %1 de %2").arg(d.numero).arg(d.data);
        if (!d.arquivos.isEmpty())
            linha += QStringLiteral(" - arquivo '%1'").arg(d.arquivos.join(QStringLiteral("', '")));
        linhas << linha;
    }
    if (remessas.size() > Listadas)
        linhas << QStringLiteral("... e mais %1 remessas.").arg(remessas.size() - Listadas);
    const QString inicio = uma ? QStringLiteral("O arquivo selecionado não tem a remessa abaixo, que os dados atuais registram"
                                                " como enviada:")
                               : QStringLiteral("O arquivo selecionado não tem as remessas abaixo, que os dados atuais"
                                                " registram como enviadas:");
    const QString fim = uma ? QStringLiteral(
                            "Depois do restore, os títulos e pedidos dessa remessa voltarão a constar como não enviados, e a"
                            " próxima remessa os enviará novamente. Eles não devem ser transmitidos ao banco duas vezes: se o"
                            " arquivo dessa remessa já foi transmitido, desmarque esses títulos e pedidos na próxima remessa;"
                            " se não foi, não o transmita.")
                            : QStringLiteral(
                                "Depois do restore, os títulos e pedidos dessas remessas voltarão a constar como não enviados, e"
                                " a próxima remessa os enviará novamente. Eles não devem ser transmitidos ao banco duas vezes: se"
                                " o arquivo de uma dessas remessas já foi transmitido, desmarque os títulos e pedidos dela na"
                                " próxima remessa; se não foi, não o transmita.");
    return inicio + QStringLiteral("\n\n") + linhas.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + fim;
}

} // namespace fx::restauracao
