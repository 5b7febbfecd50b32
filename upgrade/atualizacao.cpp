#include "upgrade/atualizacao.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/log.h"
#include "core/arquivos/nomeacao.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/dados/tabelas.h"
#include "core/dados/travauso.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/valores/datas.h"
#include "core/valores/relogio.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::atualizacao {

namespace {

using plataforma::Botoes;
using plataforma::Icone;

// How long the exclusive test waits for a program that is just reading.
constexpr int kEsperaTesteExclusivo = 1000;

// The text of a failure for the tool's box that tells it; an error of the
// database engine has its own text go to the log with that box.
QString descricao(const std::exception &e) { return dados::textoParaCaixa(e); }

// A box of the tool (EcoNoErroPadrao writes it to standard error too), with
// the engine's texts of the failure it tells, for the log.
void mostrar(const QString &texto, const QList<TextoDoMotor> &textosDoMotor = {})
{
    plataforma::Caixa caixa;
    caixa.texto = texto;
    caixa.titulo = TituloCaixas;
    caixa.icone = Icone::Critico;
    caixa.textosDoMotor = textosDoMotor;
    plataforma::mensagem(caixa);
}

// While the upgrade runs, every box, the tool's own and those of the backup
// and of the restore, is also written to standard error: a run that nobody
// watches tells there what it stopped on.
class EcoNoErroPadrao : public plataforma::Backend {
public:
    EcoNoErroPadrao()
        : m_anterior(plataforma::backend())
        , m_producao(&m_anterior == &plataforma::backendProducao())
    {
        plataforma::instalar(this);
    }
    ~EcoNoErroPadrao() override { plataforma::instalar(m_producao ? nullptr : &m_anterior); }
    EcoNoErroPadrao(const EcoNoErroPadrao &) = delete;
    EcoNoErroPadrao &operator=(const EcoNoErroPadrao &) = delete;

    // Runs before every box and prompt (the upgrade closes its progress
    // window: no box is shown over it).
    void antesDeCaixa(std::function<void()> acao) { m_antesDeCaixa = std::move(acao); }

    plataforma::Resposta mensagem(const plataforma::Caixa &caixa) override
    {
        if (m_antesDeCaixa)
            m_antesDeCaixa();
        plataforma::erroPadrao(Caminhos::NomeAtualizador + QStringLiteral(": ") + caixa.texto);
        return m_anterior.mensagem(caixa);
    }
    std::optional<QString> entrada(const QString &pergunta, const QString &titulo, const QString &padrao) override
    {
        if (m_antesDeCaixa)
            m_antesDeCaixa();
        plataforma::erroPadrao(Caminhos::NomeAtualizador + QStringLiteral(": ") + pergunta);
        return m_anterior.entrada(pergunta, titulo, padrao);
    }
    std::optional<QString> abrirArquivo(const plataforma::DialogoArquivo &d) override { return m_anterior.abrirArquivo(d); }
    std::optional<QString> salvarArquivo(const plataforma::DialogoArquivo &d) override { return m_anterior.salvarArquivo(d); }
    std::optional<QString> escolherPasta(const QString &titulo, const QString &pastaInicial) override
    {
        return m_anterior.escolherPasta(titulo, pastaInicial);
    }
    std::optional<QColor> escolherCor(const QColor &inicial) override { return m_anterior.escolherCor(inicial); }
    bool configurarImpressora() override { return m_anterior.configurarImpressora(); }
    std::unique_ptr<plataforma::TrabalhoImpressao> iniciarImpressao(const plataforma::OpcoesImpressao &o) override
    {
        return m_anterior.iniciarImpressao(o);
    }
    void cursorEspera(bool ligado) override { m_anterior.cursorEspera(ligado); }
    void processarEventos() override { m_anterior.processarEventos(); }
    void pedidoEmTransacao(const QString &descricao) override { m_anterior.pedidoEmTransacao(descricao); }
    void abrirProgresso(const QString &titulo) override { m_anterior.abrirProgresso(titulo); }
    void etapaProgresso(const QString &legenda, double posicao) override { m_anterior.etapaProgresso(legenda, posicao); }
    void fecharProgresso() override { m_anterior.fecharProgresso(); }

private:
    plataforma::Backend &m_anterior;
    bool m_producao;
    std::function<void()> m_antesDeCaixa;
};

// The stop that only the tests of a killed upgrade ask for (atualizacao.h):
// the moment FXUPGRADE_PARADA names.
bool paradaEm(const char *momento)
{
    static const QString pedida = qEnvironmentVariable("FXUPGRADE_PARADA");
    return !pedida.isEmpty() && pedida == QLatin1String(momento);
}

void pararSePedido(const char *momento)
{
    if (paradaEm(momento))
        ::raise(SIGSTOP);
}

// The restore followed: each of its steps shown (`mostrar`), and the stops
// the tests ask for among its copies, inside the transaction (after the
// titles), and inside the compaction's statement.
class AcompanhamentoDoRestore : public restauracao::Acompanhamento {
public:
    AcompanhamentoDoRestore(Conexao &destino, std::function<void(const QString &, double)> mostrar)
        : m_destino(destino)
        , m_mostrar(std::move(mostrar))
    { }

    void etapa(const QString &legenda, double posicao) override
    {
        m_mostrar(legenda, posicao);
        if (legenda.contains(QLatin1String("TBSACADO")))
            pararSePedido("restauracao");
        if (legenda == restauracao::LegendaCompactacao && paradaEm("compactacao"))
            m_destino.definirAcompanhamento(100, [] { ::raise(SIGSTOP); });
    }

private:
    Conexao &m_destino;
    std::function<void(const QString &, double)> m_mostrar;
};

// A rename within the folder, under the folder's turn as every naming of
// the program there that may replace a file (core/arquivos/nomeacao.h), or without it where it
// cannot be had; raises fx::Erro with the system's cause.
void renomear(const QString &de, const QString &para)
{
    const arquivos::VezDaPasta vez(QFile::encodeName(QFileInfo(para).absolutePath()));
    if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0) {
        const int e = errno;
        throw Erro(backup::numeroDoErroDeSistema(e),
                   QStringLiteral("Não foi possível renomear %1 para %2: %3").arg(de, para, arquivos::textoDoErroSistema(e)));
    }
}

// The folder's entries on the disk (the renames of the swap).
void sincronizar(const QString &pasta)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Why the tool cannot make, rename and remove files in the folder; empty
// when it can.
QString semGravacao(const QString &pasta)
{
    if (::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) == 0)
        return QString();
    // Said between brackets, inside the box's sentence.
    QString causa = arquivos::textoDoErroSistema(errno);
    if (causa.endsWith(QLatin1Char('.')))
        causa.chop(1);
    return causa;
}

// Why the new version's database cannot be used; empty when it can.
QString problemaDoBancoNovo(const QString &arquivo)
{
    try {
        Conexao c(QStringLiteral("atualizacao_novo"));
        c.abrir(arquivo);
        // The check's report is the engine's, in English: it goes to the
        // log with the box, which tells a damaged database in the words
        // the program always uses for one.
        const QString verificacao = c.valorUnico(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (verificacao.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return descricao(dados::erroDoMotor(dados::BancoDanificado, dados::fraseDoCodigo(dados::CodigoBancoDanificado),
                                                dados::CodigoBancoDanificado, verificacao));
        // The new version's database has every table, column and index of
        // the schema the program works on: one of an earlier version is not
        // it. A look-up it failed is told as that failure, not as something
        // it lacks.
        const Ausencias faltam = ausencias(c);
        c.fechar();
        if (faltam.falha)
            return descricao(*faltam.falha);
        return faltam.lista();
    } catch (const std::exception &e) {
        return descricao(e);
    }
}

// The exclusive test: true when no connection of any program is reading or
// writing the database (an idle one cannot be seen: the lock of core/dados/travauso.h
// stands for it). Other failures raise fx::Erro.
bool ninguemUsa(const QString &banco)
{
    Conexao c(QStringLiteral("atualizacao_teste"));
    c.definirTempoEspera(kEsperaTesteExclusivo);
    try {
        c.abrir(banco);
    } catch (const Erro &e) {
        if (e.numero() == dados::BancoOcupado)
            return false;
        throw;
    }
    const bool livre = c.semOutroUso();
    c.fechar();
    return livre;
}

// Sets a mode and checks that it holds; the failure's text, or empty.
QString definirModo(const QString &caminho, unsigned modo)
{
    const QByteArray c = QFile::encodeName(caminho);
    if (::chmod(c.constData(), modo) != 0) {
        const int e = errno;
        return QStringLiteral("%1: %2").arg(caminho, arquivos::textoDoErroSistema(e));
    }
    struct stat st { };
    if (::stat(c.constData(), &st) != 0) {
        const int e = errno;
        return QStringLiteral("%1: %2").arg(caminho, arquivos::textoDoErroSistema(e));
    }
    if ((st.st_mode & 07777) != modo)
        return QStringLiteral("%1: o modo ficou %2 em vez de %3")
            .arg(caminho, QString::number(st.st_mode & 07777, 8), QString::number(modo, 8));
    return QString();
}

// The backup copy of the database file, checked as the restore checks a
// backup against the new database beside it, the one the restore goes into.
// A database that another program keeps locked beyond the wait is a file in
// use, as a copy refused for it.
void copiarBanco(const QString &banco, const QString &destino)
{
    const QString novo = QFileInfo(banco).absolutePath() + QLatin1Char('/') + Caminhos::NomeBancoNovo;
    try {
        std::function<void()> aMeio;
        if (paradaEm("backup"))
            aMeio = [] { pararSePedido("backup"); };
        backup::copiarArquivo(banco, destino, aMeio, novo);
    } catch (const Erro &e) {
        if (e.numero() == dados::BancoOcupado)
            throw Erro(Erro::PermissaoNegada, e.descricao());
        throw;
    }
}

// A step of the backup copy, with the backup's boxes: the question on a full
// disk, then the failure's box.
bool executarPassoDoBackup(const std::function<void()> &passo)
{
    const backup::Execucao e = backup::executar(
        passo, [](const plataforma::Caixa &c) { return plataforma::mensagem(c) == plataforma::Resposta::Sim; }, TituloCaixas);
    if (e.falha)
        plataforma::mensagem(*e.falha);
    return e.executado;
}

// One run of the upgrade: its folder's files, the hourglass, the lock, and
// what the steps leave for the next ones. Each step shows its failure and
// returns false; the run stops there.
class Atualizacao {
public:
    Atualizacao(const QString &pastaRecebida, const Opcoes &o)
        : m_o(o)
        , m_pasta(QFileInfo(pastaRecebida).absoluteFilePath())
        , m_banco(m_pasta + QLatin1Char('/') + Caminhos::NomeBanco)
        , m_novo(m_pasta + QLatin1Char('/') + Caminhos::NomeBancoNovo)
        , m_anterior(m_banco + SufixoAnterior)
        , m_cursor(std::in_place)
        , m_trava(m_banco)
    {
        m_eco.antesDeCaixa([this] { m_progresso.reset(); });
    }
    Atualizacao(const Atualizacao &) = delete;
    Atualizacao &operator=(const Atualizacao &) = delete;

    bool executar();

private:
    void etapa(const QString &legenda, double posicao = -1);
    void registrarRespostasSemData();
    bool falhar(const QString &texto, const QList<TextoDoMotor> &textosDoMotor = {});
    bool recolocar(const QString &porque);
    bool verificarPasta();
    bool obterTrava();
    bool retomarInterrompida();
    bool verificarBancoNovo();
    bool fazerBackup();
    bool restaurarNoBancoNovo();
    bool recusarDanificado(const QList<TextoDoMotor> &textosDoMotor);
    bool afastarAnterior();
    bool trocar();
    QString apagarAnterior();
    QStringList definirPermissoes();

    const Opcoes &m_o;
    const QString m_pasta;
    const QString m_banco;
    const QString m_novo;
    const QString m_anterior;
    EcoNoErroPadrao m_eco;
    std::optional<plataforma::CursorEspera> m_cursor;
    // From the backup copy to the swap; closed before any box (a step
    // after it opens it again).
    std::optional<plataforma::Progresso> m_progresso;
    // True while the old database is aside and the new one has not taken its
    // name: a failure then puts the old one back.
    bool m_afastada = false;
    bool m_haviaBanco = false;
    QString m_copia;              // the backup copy's path
    struct stat m_copiaFeita { }; // the copy this run made, as it was named
    // The answers the restore kept undated, for the log once the new
    // database took the live one's place.
    QList<restauracao::RespostaSemData> m_semData;
    // Held to the end, also while a failure puts the files back.
    TravaUso m_trava;
};

// A step shown in the progress window (opened when it is not, never while
// the restore's transaction is open: a box closes it only when no
// transaction is, and the restore's questions open it again) and told on
// standard error, so that a run nobody watches says what it is doing.
void Atualizacao::etapa(const QString &legenda, double posicao)
{
    if (!m_progresso)
        m_progresso.emplace(TituloCaixas);
    m_progresso->etapa(legenda, posicao);
    plataforma::erroPadrao(Caminhos::NomeAtualizador + QStringLiteral(" - ") + legenda);
}

// Each answer whose date was removed, named in the log of the data folder
// (and on standard error when the log cannot be written).
void Atualizacao::registrarRespostasSemData()
{
    const QString log = m_pasta + QStringLiteral("/fxmain.log");
    for (const restauracao::RespostaSemData &r : std::as_const(m_semData)) {
        const QString linha = Mensagens::DataRemovida.arg(r.nossoNumero, 8, 10, QLatin1Char('0')).arg(r.cedente, r.data);
        try {
            BprGravaLog(log, Caminhos::NomeAtualizador + QStringLiteral(": ") + linha);
        } catch (const Erro &e) {
            plataforma::erroPadrao(Caminhos::NomeAtualizador + QStringLiteral(": ") + linha);
            plataforma::erroPadrao(Caminhos::NomeAtualizador + QStringLiteral(": ") + e.descricao());
        }
    }
}

bool Atualizacao::falhar(const QString &texto, const QList<TextoDoMotor> &textosDoMotor)
{
    m_cursor.reset();
    mostrar(texto, textosDoMotor);
    return false;
}

bool Atualizacao::recolocar(const QString &porque)
{
    m_afastada = false;
    try {
        renomear(m_anterior, m_banco);
        sincronizar(m_pasta);
    } catch (const Erro &e) {
        return falhar(Mensagens::SemRecolocar.arg(porque, m_anterior, e.descricao()));
    }
    return falhar(porque);
}

// Not the program's own folder, and one the tool can write in.
bool Atualizacao::verificarPasta()
{
    if (QFileInfo::exists(m_pasta + QLatin1Char('/') + Caminhos::NomePrograma))
        return falhar(Mensagens::PastaDoPrograma.arg(m_pasta));
    if (const QString causa = semGravacao(m_pasta); !causa.isEmpty())
        return falhar(Mensagens::PastaSemGravacao.arg(m_pasta, causa));
    return true;
}

// No main program may run on the database from here to the end.
bool Atualizacao::obterTrava()
{
    switch (m_trava.obter(TravaUso::Modo::Exclusivo)) {
    case TravaUso::Resultado::Obtida:
        break;
    case TravaUso::Resultado::EmUso:
        return falhar(Mensagens::EmUso);
    case TravaUso::Resultado::Falhou:
        return falhar(Mensagens::SemTrava.arg(m_trava.erro()));
    }
    return true;
}

// An upgrade killed between the two renames of its swap. The old
// database goes back under its name, unless another file took it.
bool Atualizacao::retomarInterrompida()
{
    if (QFileInfo::exists(m_anterior)) {
        if (QFileInfo::exists(m_banco) || QFileInfo(m_banco).isSymLink())
            return falhar(Mensagens::AtualizacaoInterrompida.arg(m_anterior, m_banco));
        try {
            renomear(m_anterior, m_banco);
        } catch (const Erro &e) {
            return falhar(Mensagens::SemRecolocarInterrompida.arg(m_anterior, e.descricao()));
        }
        sincronizar(m_pasta);
        plataforma::erroPadrao(Caminhos::NomeAtualizador
                               + QStringLiteral(": uma atualização anterior não terminou; a base de dados "
                                                "anterior voltou para %1 e a atualização recomeça.")
                                     .arg(m_banco));
    }
    return true;
}

bool Atualizacao::verificarBancoNovo()
{
    if (!QFileInfo(m_novo).isFile())
        return falhar(Mensagens::SemBancoNovo.arg(m_novo));
    // Opening it also rolls back what a killed restore left half done.
    if (const QString problema = problemaDoBancoNovo(m_novo); !problema.isEmpty())
        return falhar(Mensagens::BancoNovoInvalido.arg(m_novo, problema));
    return true;
}

// Whether there is an old database is known before its backup copy is made.
bool Atualizacao::fazerBackup()
{
    m_haviaBanco = QFileInfo::exists(m_banco);
    if (m_haviaBanco)
        etapa(LegendaBackup, 0);
    // The backup and the restore show their own boxes and keep the
    // hourglass only while they work.
    m_cursor.reset();
    const bool copiado = BprBackupAutomatico(m_pasta, m_copia, m_o);
    m_cursor.emplace();
    if (copiado && !m_copia.isEmpty() && ::lstat(QFile::encodeName(m_copia).constData(), &m_copiaFeita) != 0)
        m_copiaFeita = {}; // no copy of this run's is known under its name
    if (!copiado) {
        // Its box has told why.
        m_cursor.reset();
        plataforma::erroPadrao(Caminhos::NomeAtualizador
                               + QStringLiteral(": o backup automático não foi feito; a base de dados não foi "
                                                "alterada."));
        return false;
    }
    return true;
}

// The old data into the new database, under its own name: the live
// database stays where it is until this has committed.
bool Atualizacao::restaurarNoBancoNovo()
{
    restauracao::Resultado r;
    {
        Conexao destino(QStringLiteral("atualizacao_destino"));
        Conexao origem(QStringLiteral("atualizacao_origem"));
        try {
            destino.abrir(m_novo);
        } catch (const Erro &e) {
            return falhar(Mensagens::FalhaRestore.arg(e.descricao(), m_copia), {e.textoDoMotor()});
        }
        if (paradaEm("restauracao") || paradaEm("compactacao")) {
            // Few pages in memory, so that the work half done reaches
            // the file and its journal, as on a large database.
            destino.executar(QStringLiteral("PRAGMA cache_size = 2"));
        }
        AcompanhamentoDoRestore acompanhamento(destino,
                                               [this](const QString &legenda, double posicao) { etapa(legenda, posicao); });
        restauracao::Opcoes ro;
        ro.origem = &origem;
        ro.acompanhamento = &acompanhamento;
        ro.chaveSacado = restauracao::ChaveSacado::InscricaoComoGravada;
        ro.levarRemessasGravadas = true;
        // An answer of the bank dated further ahead of the upgrade's day
        // than a return file may be is a bad date that would refuse every
        // later answer: it is kept as none.
        ro.ultimoDiaDasRespostas = Data::hoje().somarDias(DiasDepoisDeHoje);
        // No program uses the new database: the tool's exclusive hold on the
        // folder's database keeps every main program away while it writes.
        ro.uso = &m_trava;
        // The refused rows and the questions in the tool's boxes; a
        // failure is told below, with what became of the files.
        // The progress window goes while they are shown, and comes back
        // when the copy goes on, before its transaction opens: its steps
        // only repaint it.
        ro.continuar = [this](plataforma::Caixa relatorio, const QString &pergunta) {
            relatorio.titulo = TituloCaixas;
            plataforma::mensagem(relatorio);
            const bool continua = plataforma::pergunta(pergunta, true, TituloCaixas);
            if (continua)
                m_progresso.emplace(TituloCaixas);
            return continua;
        };
        m_cursor.reset();
        r = restauracao::restaurar(destino, m_copia, ro);
        m_cursor.emplace();
        destino.fechar();
    }
    if (r.arquivoInvalido)
        return recusarDanificado(r.textosDoMotor);
    if (!r.confirmado())
        return falhar(r.desfecho == restauracao::Desfecho::Interrompido ? Mensagens::RestoreInterrompido.arg(m_copia)
                                                                        : Mensagens::FalhaRestore.arg(r.mensagem, m_copia),
                      r.textosDoMotor);
    m_semData = r.respostasSemData;
    // Committed: a compaction that failed leaves a good database.
    if (!r.mensagem.isEmpty())
        plataforma::erroPadrao(Caminhos::NomeAtualizador + QStringLiteral(": ") + r.mensagem);
    return true;
}

// The restore refused what the backup copy holds (damaged, or not of the
// new database's shape): the copy holds the old database page by page, so
// it is the old database that is refused, by its name. The copy of a
// database that was refused is no backup: the one this run made is removed,
// under the backup folder's turn and only while its name still leads to it,
// so that repeated runs leave nothing behind.
bool Atualizacao::recusarDanificado(const QList<TextoDoMotor> &textosDoMotor)
{
    QString texto = Mensagens::BancoInvalido.arg(m_banco);
    const QString pastaCopia = QFileInfo(m_copia).absolutePath();
    const QByteArray copia = QFile::encodeName(m_copia);
    {
        const arquivos::VezDaPasta vez(QFile::encodeName(pastaCopia));
        if (m_copiaFeita.st_ino != 0 && arquivos::mesmoArquivo(copia, m_copiaFeita)) {
            if (::unlink(copia.constData()) != 0) {
                const int e = errno;
                texto += QStringLiteral("\n\n") + Mensagens::CopiaNaoApagada.arg(m_copia, arquivos::textoDoErroSistema(e));
            } else {
                sincronizar(pastaCopia);
            }
        }
    }
    return falhar(texto, textosDoMotor);
}

// The old database aside, once nobody uses it.
bool Atualizacao::afastarAnterior()
{
    bool livre = false;
    try {
        livre = ninguemUsa(m_banco);
    } catch (const std::exception &e) {
        return falhar(Mensagens::FalhaTroca.arg(descricao(e)));
    }
    if (!livre)
        return falhar(Mensagens::EmUso);
    try {
        renomear(m_banco, m_anterior);
    } catch (const Erro &e) {
        return falhar(Mensagens::FalhaTroca.arg(e.descricao()));
    }
    m_afastada = true;
    pararSePedido("troca");
    return true;
}

// The new database takes the live one's name.
bool Atualizacao::trocar()
{
    try {
        renomear(m_novo, m_banco);
    } catch (const Erro &e) {
        if (m_afastada)
            return recolocar(Mensagens::FalhaTroca.arg(e.descricao()));
        return falhar(Mensagens::FalhaTroca.arg(e.descricao()));
    }
    m_afastada = false; // the upgrade is done: nothing is put back from here
    sincronizar(m_pasta);
    return true;
}

// The new database holds the old data and the backup copy keeps the
// old file: the old file can go. Why it could not, or empty.
QString Atualizacao::apagarAnterior()
{
    QString falhaApagar;
    if (m_haviaBanco) {
        if (::unlink(QFile::encodeName(m_anterior).constData()) != 0)
            falhaApagar = arquivos::textoDoErroSistema(errno);
        else
            sincronizar(m_pasta);
    }
    return falhaApagar;
}

// The modes of the database and of its folder; the failures.
QStringList Atualizacao::definirPermissoes()
{
    QStringList falhasModo;
    for (const auto &[caminho, modo] : {std::pair{m_banco, ModoBanco}, std::pair{m_pasta, ModoPasta}})
        if (const QString f = definirModo(caminho, modo); !f.isEmpty())
            falhasModo << f;
    return falhasModo;
}

bool Atualizacao::executar()
{
    try {
        if (!verificarPasta() || !obterTrava() || !retomarInterrompida() || !verificarBancoNovo() || !fazerBackup())
            return false;
        if (m_haviaBanco && !restaurarNoBancoNovo())
            return false;
        etapa(LegendaTroca, 100);
        if (m_haviaBanco && !afastarAnterior())
            return false;
        if (!trocar())
            return false;
        registrarRespostasSemData();

        const QString falhaApagar = apagarAnterior();
        const QStringList falhasModo = definirPermissoes();
        m_trava.liberar();
        m_progresso.reset();

        if (!falhasModo.isEmpty())
            return falhar(Mensagens::SemPermissoes.arg(falhasModo.join(QLatin1Char('\n'))));
        if (!falhaApagar.isEmpty())
            return falhar(Mensagens::AnteriorNaoApagada.arg(m_anterior, falhaApagar, m_copia));
        return true;
    } catch (const std::exception &e) {
        if (m_afastada)
            return recolocar(Mensagens::FalhaTroca.arg(descricao(e)));
        return falhar(descricao(e));
    }
}

} // namespace

bool BprBackupAutomatico(const QString &pasta, QString &caminhoCopia, const Opcoes &o)
{
    caminhoCopia.clear();
    const QString banco = pasta + QLatin1Char('/') + Caminhos::NomeBanco;
    if (!QFileInfo::exists(banco))
        return true; // a first installation: nothing to copy
    const QString pastaBackup = QFileInfo(pasta + QStringLiteral("/../backup")).absoluteFilePath();
    // The hourglass while a step runs, not over the box of its failure.
    if (!executarPassoDoBackup([&pastaBackup] {
            plataforma::CursorEspera cursor;
            backup::criarPasta(pastaBackup);
        }))
        return false;
    const QString destino = pastaBackup + QLatin1Char('/') + backup::nomeProposto(banco, Relogio::agora());
    const Copia copia = o.copia ? o.copia : Copia(&copiarBanco);
    if (!executarPassoDoBackup([&] {
            plataforma::CursorEspera cursor;
            try {
                copia(banco, destino);
            } catch (const Erro &e) {
                // The copy writes a file of its own making: a file that is
                // no database, or a damaged one, is the old database, and it
                // is named, with what became of it.
                if (e.numero() != dados::BancoDanificado)
                    throw;
                throw Erro(e.numero(), Mensagens::BancoInvalido.arg(banco), e.codigoBanco(), e.causa());
            }
        }))
        return false;
    caminhoCopia = destino;
    return true;
}

bool Main(const QString &pastaRecebida, const Opcoes &o)
{
    Atualizacao atualizacao(pastaRecebida, o);
    return atualizacao.executar();
}

} // namespace fx::atualizacao
