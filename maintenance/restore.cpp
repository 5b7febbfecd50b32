#include "maintenance/restore.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/descritores.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/dados/funcoessql.h"
#include "core/dados/travauso.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "maintenance/restore_colunas.h"
#include "maintenance/restore_derivacao.h"
#include "maintenance/restore_frases.h"
#include "maintenance/restore_gravadas.h"
#include "maintenance/restore_retomadas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include <sys/stat.h>

namespace fx::restauracao {

namespace {

// The cleaned-up data, emptied in this order after the copies.
const QStringList kExcluidos = {
    QStringLiteral("TBTITULO_EXCLUIDO"),           QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"),
    QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"),  QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"),
    QStringLiteral("TBCAMPOS_ALTERADOS_EXCLUIDO"),
};

// How many refused rows one box lists.
constexpr int kLinhasNoRelatorio = 15;

QString legenda(const char *tabela) { return legendaDaTabela(QLatin1String(tabela)); }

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
    QList<LinhaDoRelatorio> mostradas;
    qsizetype total = 0;
    for (const LinhaRecusada &l : recusadas) {
        if (l.tabela.compare(tabela, Qt::CaseInsensitive) != 0)
            continue;
        ++total;
        if (mostradas.size() < kLinhasNoRelatorio) {
            mostradas.append({l.chave, l.motivo});
            if (!l.motor.vazio() && !caixa.textosDoMotor.contains(l.motor))
                caixa.textosDoMotor << l.motor;
        }
    }
    caixa.texto = textoDoRelatorio(tabela, mostradas, total - mostradas.size());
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
    Retomadas remessasDoBackupRetomadas();
    void concluirCopia(const QList<qint64> &aTrazer, const Retomadas &retomadas);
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
        return terminar(Desfecho::Recusado, textoDaRecusa(Recusa::ProprioBanco, m_arquivo));
    if (!m_destino.aberta())
        return terminar(Desfecho::Falhou, textoDaRecusa(Recusa::ConexaoFechada, m_arquivo));
    if (m_destino.transacaoAberta())
        return terminar(Desfecho::Falhou, textoDaRecusa(Recusa::TransacaoAberta, m_arquivo));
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
        return terminar(
            Desfecho::Recusado,
            textoDaRecusa(e.numero() == dados::ErroDisco ? Recusa::NaoLido : Recusa::NaoEBanco, m_arquivo, e.descricao()),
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
        return terminar(Desfecho::Recusado, textoDaRecusa(Recusa::NaoLido, m_arquivo, recusa->erro->descricao()),
                        recusa->erro->textoDoMotor());
    case RecusaDoArquivo::Motivo::Danificado:
        // The check's report goes to the log with the sentence the user
        // reads.
        m_r.arquivoInvalido = true;
        return terminar(Desfecho::Recusado, textoDaRecusa(Recusa::Danificado, m_arquivo), recusa->motor);
    case RecusaDoArquivo::Motivo::Forma:
        m_r.arquivoInvalido = true;
        return terminar(Desfecho::Recusado, textoDaRecusa(Recusa::NaoEBackup, m_arquivo, recusa->texto), recusa->motor);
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
    const Retomadas retomadas = remessasDoBackupRetomadas();
    CopiaBackup copia(m_destino, esquema, opcoesCopia);
    const QStringList incompletas = copiarTudo(m_destino, copia, esquema, m_o, m_r.respostasSemData);
    if (incompletas.isEmpty()) {
        concluirCopia(aTrazer, retomadas);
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

// Before the copy, in its transaction: the remittances the restore takes
// back, and those the open database kept from earlier restores; none for
// the upgrade, which carries the backup's record as it is.
Retomadas Restauracao::remessasDoBackupRetomadas()
{
    return m_o.levarRemessasGravadas ? Retomadas() : retomadasAGuardar(m_destino);
}

// After the copy, in its transaction: the cleaned-up data emptied, the
// remittances taken back kept, and the record of the remittance files
// carried (the upgrade) or made to agree with the restored data.
void Restauracao::concluirCopia(const QList<qint64> &aTrazer, const Retomadas &retomadas)
{
    esvaziarExcluidos(m_destino);
    if (m_o.levarRemessasGravadas) {
        levarRemessasGravadas(m_destino);
    } else {
        guardarRetomadas(m_destino, retomadas, carimboAgora());
        acertarRemessasGravadas(m_destino, aTrazer);
    }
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
    const Retomadas retomadas = remessasDoBackupRetomadas();
    CopiaBackup copia(m_destino, esquema, opcoesCopia);
    const QStringList segunda = copiarTudo(m_destino, copia, esquema, m_o, m_r.respostasSemData);
    for (const QString &tabela : segunda)
        if (!incompletas.contains(tabela))
            throw Erro(dados::NadaGravado, textoDaTabelaQueDeixouDeSerCopiada(tabela));
    m_r.recusadas = copia.recusadas();
    concluirCopia(aTrazer, retomadas);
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
        {QStringLiteral("TBTITULO"), legenda("TBTITULO"), 5, PerguntaTitulos},
        {QStringLiteral("TBTITULO_INSTRUCAO"), legenda("TBTITULO_INSTRUCAO"), 10, PerguntaDados},
        {QStringLiteral("TBTITULO_MENSAGEM"), legenda("TBTITULO_MENSAGEM"), 20, PerguntaDados},
        {QStringLiteral("TBALTERACAO_TITULO"), legenda("TBALTERACAO_TITULO"), 30, PerguntaDados},
        {QStringLiteral("TBCAMPOS_ALTERADOS"), legenda("TBCAMPOS_ALTERADOS"), 40, PerguntaDados},
        {QStringLiteral("TBREMESSA"), QString(), -1, PerguntaDados},
        {QStringLiteral("TBREMESSA_ITEM"), QString(), -1, PerguntaDados},
        {QStringLiteral("TBREMESSA_RETOMADA"), QString(), -1, PerguntaDados},
        {QStringLiteral("TBTITULO_RESPOSTA"), QString(), -1, PerguntaDados},
        {QStringLiteral("TBSACADO"), legenda("TBSACADO"), 50, PerguntaDados},
        {QStringLiteral("TBCEDENTE"), legenda("TBCEDENTE"), 99, PerguntaDados},
        {QStringLiteral("TBMENS_CEDENTE"), legenda("TBMENS_CEDENTE"), 70, PerguntaDados},
        {QStringLiteral("TBMENS_FRENTE"), legenda("TBMENS_FRENTE"), 80, PerguntaDados},
        {QStringLiteral("TBMENS_VERSO"), legenda("TBMENS_VERSO"), 90, PerguntaDados},
        {QStringLiteral("TBLOGIN"), legenda("TBLOGIN"), 90, PerguntaDados},
        {QStringLiteral("TBEXPURGO"), QString(), -1, PerguntaDados},
    };
    return plano;
}

Resultado restaurar(Conexao &destino, const QString &arquivo, const Opcoes &o)
{
    return Restauracao(destino, arquivo, o).executar();
}

namespace {

// With the backup attached: the items of `itens` the backup does not hold as
// not sent, with what it holds of each (a live row before a cleaned-up one).
// Each kind in one statement, each item found by its key (a request) or by
// the beneficiary and each form its nosso número may be stored as (a title),
// by the backup's indexes.
QList<RemessaDesfeitaPeloRestore::NoBackup> outrosNoBackup(Conexao &destino, const QList<respostas::ChaveItem> &itens)
{
    using NoBackup = RemessaDesfeitaPeloRestore::NoBackup;
    // What each table of the backup holds of each item, by its place in
    // `itens`: the remittance it was sent by (0 for none).
    QHash<qsizetype, std::pair<qint64, QString>> vivos;
    QHash<qsizetype, bool> limpos;
    QStringList titulos;
    QStringList pedidos;
    std::array<QString, 8> formas;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const respostas::ChaveItem &item = itens.at(i);
        if (item.tipo == respostas::TipoItem::Entrada) {
            const int n = numeracao::formasNossoNumero(item.nossoNumero, formas);
            for (int f = 0; f < n; ++f)
                titulos << QStringLiteral("[%1,\"%2\",\"%3\"]").arg(i).arg(item.codCedente, formas[size_t(f)]);
        } else {
            pedidos << QStringLiteral("[%1,%2,\"%3\",%4,\"%5\"]")
                           .arg(i)
                           .arg(item.codItem)
                           .arg(item.codCedente)
                           .arg(item.nossoNumero)
                           .arg(respostas::letraDoTipo(item.tipo));
        }
    }
    struct Tabela {
        const char *nome;
        bool limpa;
        bool titulo;
    };
    const Tabela tabelas[] = {{"TBTITULO", false, true},
                              {"TBTITULO_EXCLUIDO", true, true},
                              {"TBALTERACAO_TITULO", false, false},
                              {"TBALTERACAO_TITULO_EXCLUIDO", true, false}};
    for (const Tabela &t : tabelas) {
        const QStringList &chaves = t.titulo ? titulos : pedidos;
        const QString data = t.titulo ? QStringLiteral("data_registro") : QStringLiteral("data_remessa");
        const QString numero = t.titulo ? QStringLiteral("numero_registro") : QStringLiteral("num_remessa");
        if (chaves.isEmpty() || !temColunas(colunasDe(destino, EsquemaCopia, QLatin1String(t.nome)), {data, numero}))
            continue;
        const QString onde = t.titulo ? QStringLiteral("y.Cod_cedente = json_extract(j.value, '$[1]')"
                                                       " AND y.Nosso_Numero = json_extract(j.value, '$[2]')")
                                      : QStringLiteral("y.cod_alteracao = json_extract(j.value, '$[1]')"
                                                       " AND y.cod_cedente = json_extract(j.value, '$[2]')"
                                                       " AND CAST(y.nosso_numero AS INTEGER) = json_extract(j.value, '$[3]')"
                                                       " AND upper(y.situacao_titulo) = json_extract(j.value, '$[4]')");
        destino.ler(QStringLiteral("SELECT json_extract(j.value, '$[0]'), coalesce(y.%1, 0), coalesce(y.%2, '')"
                                   " FROM json_each(?) j CROSS JOIN %3.%4 y WHERE %5")
                        .arg(numero, data, EsquemaCopia, QLatin1String(t.nome), onde),
                    {u'[' + chaves.join(u',') + u']'}, [&](const Linha &l) {
                        const qsizetype i = l.inteiro(0);
                        if (t.limpa)
                            limpos.insert(i, true);
                        else if (!vivos.contains(i) || l.inteiro(1) > 0)
                            vivos.insert(i, {l.inteiro(1), l.texto(2)});
                    });
    }
    QList<NoBackup> r;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const auto vivo = vivos.constFind(i);
        if (vivo != vivos.cend() && vivo->first <= 0)
            continue; // held as not sent: it comes back so
        NoBackup n;
        n.item = itens.at(i);
        if (vivo != vivos.cend()) {
            n.estado = NoBackup::Estado::Enviado;
            n.numero = vivo->first;
            n.data = vivo->second;
        } else {
            n.estado = limpos.contains(i) ? NoBackup::Estado::Limpo : NoBackup::Estado::Ausente;
        }
        r << n;
    }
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
        CopiaBackup::Anexo anexo(destino, arquivo);
        const QList<RemessaRetomada> retomadas = remessasRetomadas(destino);
        QList<QList<RemessaDesfeitaPeloRestore::NoBackup>> noBackup;
        for (const RemessaRetomada &retomada : retomadas)
            noBackup << outrosNoBackup(destino, retomada.itens);
        anexo.desanexar();
        // Their files not yet told ready: the rows R of the files that
        // carry them, read at once.
        QHash<ChaveRemessaEnviada, QStringList> naoProntos;
        if (!retomadas.isEmpty())
            destino.ler(
                QStringLiteral("SELECT data_remessa, num_remessa, Pasta, Nome_arquivo FROM TBREMESSA_GRAVADA"
                               " WHERE Situacao = 'R' AND num_remessa > 0 AND %1 ORDER BY rowid")
                    .arg(arquivoEnviado(QStringLiteral("TBREMESSA_GRAVADA.data_remessa"),
                                        QStringLiteral("TBREMESSA_GRAVADA.num_remessa"),
                                        QStringLiteral("TBREMESSA_GRAVADA.Resumo_arquivo"))),
                {}, [&naoProntos](const Linha &l) {
                    naoProntos[{l.texto(0), l.inteiro(1)}] << QDir::toNativeSeparators(QDir(l.texto(2)).filePath(l.texto(3)));
                });
        for (qsizetype i = 0; i < retomadas.size(); ++i) {
            const RemessaRetomada &retomada = retomadas.at(i);
            RemessaDesfeitaPeloRestore d;
            d.outrosNoBackup = noBackup.at(i);
            d.data = retomada.data;
            d.numero = retomada.numero;
            if (!retomada.nome.isEmpty())
                d.arquivo = QDir::toNativeSeparators(QDir(retomada.pasta).filePath(retomada.nome));
            d.arquivos = naoProntos.value({d.data, d.numero});
            d.itens = retomada.itens;
            r.append(d);
        }
    } catch (...) {
        // The restore reads the file again and tells what keeps it from it.
        return {};
    }
    return r;
}

QString avisoDeRemessasDesfeitas(const QList<RemessaDesfeitaPeloRestore> &remessas)
{
    using NoBackup = RemessaDesfeitaPeloRestore::NoBackup;
    using Tipo = DestinoDosItens::Tipo;
    FatosDoAviso fatos;
    for (const RemessaDesfeitaPeloRestore &d : remessas) {
        fatos.algumFica = fatos.algumFica || !d.outrosNoBackup.isEmpty();
        fatos.algumVolta = fatos.algumVolta || d.outrosNoBackup.size() < d.itens.size() || d.itens.isEmpty();
    }
    for (const RemessaDesfeitaPeloRestore &d : remessas) {
        RemessaDoAviso r;
        r.data = d.data;
        r.numero = d.numero;
        if (!d.arquivo.isEmpty())
            r.arquivos << d.arquivo;
        for (const QString &a : d.arquivos)
            if (!r.arquivos.contains(a))
                r.arquivos << a;
        r.itens = d.itens;
        // Each item by what the restored data hold of it: those that come
        // back, then the others, grouped by where they stay.
        r.destinos = {DestinoDosItens{}};
        const auto em = [&r](const DestinoDosItens &destino, const respostas::ChaveItem &item) {
            for (DestinoDosItens &g : r.destinos)
                if (g.tipo == destino.tipo && g.numero == destino.numero && g.data == destino.data) {
                    g.itens << item;
                    return;
                }
            r.destinos.append(destino);
            r.destinos.last().itens << item;
        };
        for (const respostas::ChaveItem &item : d.itens) {
            // The same request (or entry): the marks give no remittance's
            // key.
            const auto fica = std::find_if(d.outrosNoBackup.cbegin(), d.outrosNoBackup.cend(),
                                           [&item](const NoBackup &n) { return n.item.pedido() == item.pedido(); });
            if (fica == d.outrosNoBackup.cend())
                em({}, item);
            else if (fica->estado == NoBackup::Estado::Enviado)
                em({Tipo::Enviado, fica->data, fica->numero, {}}, item);
            else
                em({fica->estado == NoBackup::Estado::Limpo ? Tipo::Limpo : Tipo::Ausente, QString(), 0, {}}, item);
        }
        fatos.remessas << r;
    }
    return textoDoAviso(fatos);
}

} // namespace fx::restauracao
