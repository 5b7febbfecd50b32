#include "maintenance/backup.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/caminhos.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/log.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "core/dados/copiapaginas.h"
#include "core/dados/erros.h"
#include "core/dados/tabelas.h"
#include "core/procedimentos/arquivosguardados.h"
#include "core/valores/relogio.h"
#include "maintenance/restore.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::backup {

namespace {

bool umDosTresTipos(int numero)
{
    return numero == Erro::PermissaoNegada || numero == Erro::DiscoCheio || numero == Erro::ErroCaminho;
}

// The error number of a failed copy.
int numeroDaCopia(const dados::FalhaCopia &f)
{
    const int numero = dados::numeroDoCodigo(f.codigo);
    switch (numero) {
    case dados::BancoOcupado: // another workstation is writing to the database
        return Erro::PermissaoNegada;
    case Erro::ErroCaminho: // a file of the copy could not be made or opened
    case dados::ErroDisco: {
        // The system's cause decides when it is a refused access, a full disk
        // or a read-only disk; a disk that fails a read or a write otherwise
        // is told as such, and a file that could not be made by its cause.
        const int sistema = f.erroSistema ? numeroDoErroDeSistema(f.erroSistema) : 0;
        if (umDosTresTipos(sistema))
            return sistema;
        return numero == dados::ErroDisco ? dados::ErroDisco : Erro::FalhaInterna;
    }
    default:
        return numero;
    }
}

Erro falhaCopia(const dados::FalhaCopia &f, const QString &caminho)
{
    const int numero = numeroDaCopia(f);
    const int tipo = dados::numeroDoCodigo(f.codigo);
    const QString onde = QStringLiteral("Não foi possível gravar o backup em %1.").arg(caminho);
    // A file of the copy that is no file (a FIFO, a device, a folder) is
    // named with what it is.
    if (!f.recusa.isEmpty())
        return Erro(arquivos::ErroArquivoRecusado, onde + QStringLiteral("\n\n") + f.recusa);
    // A file the copy could not open or make is told by the system's cause.
    if (tipo == Erro::ErroCaminho) {
        if (f.erroSistema)
            return Erro(numero, onde + QStringLiteral("\n\n") + arquivos::textoDoErroSistema(f.erroSistema));
        return dados::erroDoMotor(numero, onde + QStringLiteral(" Não foi possível criar o arquivo da cópia ou o seu diário."),
                                  f.codigo, dados::textoDoCodigo(f.codigo));
    }
    // So is a read or a write the system refused for a reason of its own.
    if (tipo == dados::ErroDisco && numero != dados::ErroDisco)
        return Erro(numero, onde + QStringLiteral("\n\n") + arquivos::textoDoErroSistema(f.erroSistema));
    return dados::erroDoMotor(numero, onde + QLatin1Char(' ') + dados::fraseDoCodigo(f.codigo), f.codigo,
                              dados::textoDoCodigo(f.codigo));
}

// The failure of a call of the system while the backup is written.
Erro falhaDoSistema(int erro, const QString &destino)
{
    return Erro(numeroDoErroDeSistema(erro),
                QStringLiteral("Não foi possível gravar o backup em %1.\n\n%2").arg(destino, arquivos::textoDoErroSistema(erro)));
}

// A copy's temporary file: the target's name, ".parcial-" and six letters
// or digits.
const arquivos::FormaTemporario FormaParcial{QByteArrayLiteral(".parcial-"), QByteArray()};

// The failure of a read of the database or of the copy, told as the
// copy's: the backup was not written to `destino`.
Erro falhaDeLeitura(const Erro &e, const QString &destino)
{
    if (e.codigoBanco() == 0)
        return Erro(e.numero(), QStringLiteral("Não foi possível gravar o backup em %1.\n\n%2").arg(destino, e.descricao()));
    dados::FalhaCopia f;
    f.codigo = e.codigoBanco();
    return dados::erroDoMotor(numeroDaCopia(f),
                              QStringLiteral("Não foi possível gravar o backup em %1. ").arg(destino)
                                  + dados::fraseDoCodigo(e.codigoBanco()),
                              e.codigoBanco(), e.causa());
}

// The database of the system's shape that a copy is checked against,
// opened read only and itself checked before anything is written, as the
// upgrade tool checks the same file: the engine's check, then every table,
// column and index of the schema the program works on. A file in its place that cannot be
// opened, is empty, damaged, another program's or of another shape is told
// by its name, never as the database copied. Raises fx::Erro.
void abrirSistema(Conexao &referencia, const QString &sistema)
{
    try {
        referencia.abrirSomenteLeitura(sistema);
    } catch (const Erro &e) {
        if (e.numero() == dados::BancoDanificado)
            throw Erro(Erro::FalhaInterna, MensagemSistemaInvalido.arg(sistema, e.descricao()), e.codigoBanco(), e.causa());
        throw Erro(Erro::FalhaInterna,
                   QStringLiteral("O backup não foi feito: não foi possível abrir o banco de dados do sistema %1, com que a "
                                  "cópia é conferida.\n\n%2")
                       .arg(sistema, e.descricao()),
                   e.codigoBanco(), e.causa());
    }
    QString problema;
    TextoDoMotor motor;
    try {
        const QString verificacao = referencia.valorUnico(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (verificacao.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) {
            problema = dados::fraseDoCodigo(dados::CodigoBancoDanificado);
            motor = {dados::CodigoBancoDanificado, verificacao};
        } else if (const Ausencias faltam = ausencias(referencia); faltam.falha) {
            problema = faltam.falha->descricao();
            motor = faltam.falha->textoDoMotor();
        } else {
            problema = faltam.lista();
        }
    } catch (const Erro &e) {
        problema = e.descricao();
        motor = e.textoDoMotor();
    }
    if (problema.isEmpty())
        return;
    throw dados::erroDoMotor(Erro::FalhaInterna, MensagemSistemaInvalido.arg(sistema, problema), motor.codigo, motor.texto);
}

// The check the restore makes of a backup (restauracao::verificarArquivo),
// made of the copy in its temporary file before it takes the target's name,
// against `referencia`, the database of the system's shape (abrirSistema).
// The copy holds every page as the database holds it, so the copy of a
// database that is damaged, or whose tables, columns or values are not the
// system's (one bit changed in a page may do either), is no backup the
// restore would take: it is the database that is told as damaged. Raises
// fx::Erro: dados::BancoDanificado naming the database, with the check's
// report as the error's cause; the failure of a read of the copy as a
// failure of the copy.
void verificarCopia(const QByteArray &temporario, const QString &banco, Conexao &referencia, const QString &destino)
{
    const auto falhaDaLeitura = [&destino](const Erro &e) { return falhaDeLeitura(e, destino); };
    // It only reads: the engine writes nothing into it nor beside it.
    Conexao copia(QStringLiteral("backup_verificacao"));
    std::optional<restauracao::RecusaDoArquivo> recusa;
    try {
        copia.abrirSomenteLeitura(QFile::decodeName(temporario));
        restauracao::EsquemaBackup esquema;
        recusa = restauracao::verificarArquivo(copia, referencia, esquema);
    } catch (const Erro &e) {
        if (e.numero() != dados::BancoDanificado)
            throw falhaDaLeitura(e);
        recusa = restauracao::RecusaDoArquivo{
            restauracao::RecusaDoArquivo::Motivo::Danificado, QString(),
            e.causa().isEmpty() ? TextoDoMotor{e.codigoBanco(), e.descricao()} : e.textoDoMotor(), std::nullopt};
    }
    if (!recusa)
        return;
    if (recusa->motivo == restauracao::RecusaDoArquivo::Motivo::Leitura)
        throw falhaDaLeitura(*recusa->erro);
    // The check's report (the engine's, in English, or why the copy is no
    // backup of the system) goes to the log with the box.
    throw dados::erroDoMotor(dados::BancoDanificado,
                             MensagemBancoDanificado.arg(banco) + QStringLiteral("\n\n")
                                 + dados::fraseDoCodigo(dados::CodigoBancoDanificado),
                             recusa->motor.codigo, recusa->motor.texto);
}

// The file the program keeps that `destino` is, if it is one. A record of
// kept files that cannot be read for damage leaves only its rows unjudged
// (every other kept file was judged first), and the copy of a damaged
// database fails its check and takes no name: the copy goes on, to tell the
// database damaged. Another failure to read it is the copy's.
std::optional<guardados::ArquivoGuardado> guardadoNoDestino(
    const std::function<std::optional<guardados::ArquivoGuardado>()> &julgar, const QString &destino)
{
    try {
        return julgar();
    } catch (const Erro &e) {
        if (e.numero() != dados::BancoDanificado)
            throw falhaDeLeitura(e, destino);
        return std::nullopt;
    }
}

std::optional<guardados::ArquivoGuardado> guardadoNoDestino(Conexao &conexao, const QString &destino)
{
    return guardadoNoDestino([&] { return guardados::arquivoGuardado(conexao, destino); }, destino);
}

std::optional<guardados::ArquivoGuardado> guardadoNoDestino(Conexao &conexao, const arquivos::Pasta &pasta, const QString &nome,
                                                            const QString &destino)
{
    return guardadoNoDestino([&] { return guardados::arquivoGuardado(conexao, pasta, nome, destino); }, destino);
}

// A folder that holds a folder's id (identidadepasta.h): one a remittance
// run wrote into, which the transmission program reads.
bool pastaDeRemessas(const arquivos::Pasta &pasta)
{
    struct stat st { };
    return pasta.aberta() && ::fstatat(pasta.fd(), arquivos::ArquivoDaIdentidade, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The copy's temporary name no longer leads to the copy written.
Erro trocado(const QString &destino, const QByteArray &temporario)
{
    return Erro(arquivos::ErroArquivoRecusado,
                QStringLiteral("Não foi possível gravar o backup em %1.\n\nO nome provisório '%2' não leva mais à cópia gravada: "
                               "outro arquivo foi posto no seu lugar enquanto a cópia era gravada.")
                    .arg(destino, QFile::decodeName(temporario)));
}

// The naming of the copy, when it did not give the copy its name.
void naoNomeado(const arquivos::ResultadoNome &n, const QString &destino, const QByteArray &temporario)
{
    const QString onde = QStringLiteral("Não foi possível gravar o backup em %1.\n\n").arg(destino);
    switch (n.destino) {
    case arquivos::DestinoNome::Nomeado:
    case arquivos::DestinoNome::NaoDevolvido: // the copy has its name; the other file stays where it is
        return;
    case arquivos::DestinoNome::Ocupado:
        throw AlvoRecusado(arquivos::ErroArquivoRecusado,
                           onde
                               + QStringLiteral("Outro arquivo está com esse nome agora, e foi mantido. Informe outro arquivo."));
    case arquivos::DestinoNome::Trocado:
        throw trocado(destino, temporario);
    case arquivos::DestinoNome::SemPasso:
        throw AlvoRecusado(
            arquivos::ErroArquivoRecusado,
            onde
                + QStringLiteral("A pasta não permite substituir um arquivo sem o risco de substituir outro: o arquivo "
                                 "existente foi mantido. Informe outro arquivo."));
    case arquivos::DestinoNome::SemVez:
        throw AlvoRecusado(
            arquivos::ErroArquivoRecusado,
            onde
                + QStringLiteral("O arquivo existente foi mantido: não foi possível ter a vez da pasta para substituí-lo. "
                                 "Tente novamente ou informe outro arquivo.\n\n")
                + arquivos::textoDoErroSistema(n.erro));
    case arquivos::DestinoNome::Falha:
        break;
    }
    throw falhaDoSistema(n.erro, destino);
}

void copiarBancoEmUso(Conexao &conexao, const QString &destino, const std::optional<Substituivel> &substituivel)
{
    if (conexao.aberta())
        copiarBanco(conexao, destino, {}, {}, substituivel);
    else
        copiarArquivo(conexao.caminho(), destino, {}, {}, substituivel);
}

// A box of the backup.
plataforma::Caixa caixaBackup(const QString &texto, plataforma::Icone icone, plataforma::Botoes botoes = plataforma::Botoes::Ok,
                              const QString &titulo = plataforma::TituloAplicacao)
{
    plataforma::Caixa c;
    c.texto = texto;
    c.titulo = titulo;
    c.icone = icone;
    c.botoes = botoes;
    return c;
}

} // namespace

QString nomeProposto(const QString &caminhoBanco, const QDateTime &momento)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    return QFileInfo(caminhoBanco).fileName()
           + QString::asprintf(".%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

void criarPasta(const QString &pasta)
{
    if (QFileInfo(pasta).isDir())
        return;
    const QByteArray caminho = QFile::encodeName(pasta);
    if (::mkdir(caminho.constData(), 0770) != 0) {
        const int e = errno;
        if (e == EEXIST && QFileInfo(pasta).isDir())
            return; // made by another program in the meantime
        throw Erro(e == EEXIST ? Erro::ErroCaminho : numeroDoErroDeSistema(e),
                   QStringLiteral("Não foi possível criar a pasta %1.\n\n%2").arg(pasta, arquivos::textoDoErroSistema(e)));
    }
    // The mode of mkdir passes through the umask.
    ::chmod(caminho.constData(), 0770);
}

int numeroDoErroDeSistema(int erroSistema)
{
    switch (erroSistema) {
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return Erro::PermissaoNegada;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Erro::DiscoCheio;
    case EROFS:
    case EISDIR:
        return Erro::ErroCaminho;
    default:
        // Told by its own cause: a folder that does not exist, a disk that
        // fails, too many open files...
        return Erro::FalhaInterna;
    }
}

QString bancoDoSistema() { return Caminhos::bancoDoSistema(); }

void copiarBanco(Conexao &origem, const QString &destino, const std::function<void()> &aMeio, const QString &sistema,
                 const std::optional<Substituivel> &substituivel)
{
    if (!origem.aberta())
        throw Erro(dados::ConexaoFechada, QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (origem.transacaoAberta())
        throw Erro(dados::OperacaoInvalida, QStringLiteral("O backup não pode ser feito com uma transação aberta."));
    const QFileInfo alvo(destino);
    const auto erroDeCaminho = [&destino] {
        return Erro(Erro::ErroCaminho, QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(destino));
    };
    if (destino.isEmpty() || alvo.fileName().isEmpty())
        throw erroDeCaminho();
    // The target's folder, opened once: what is judged below, the copy and
    // its name are all in it, whatever its path (or a link on it) leads to
    // meanwhile.
    const arquivos::Pasta pasta(QFile::encodeName(alvo.absolutePath()));
    if (!pasta.aberta())
        throw falhaDoSistema(pasta.erro(), destino);
    const QByteArray nome = QFile::encodeName(alvo.fileName());
    if (struct stat st{}; ::fstatat(pasta.fd(), nome.constData(), &st, 0) == 0 && S_ISDIR(st.st_mode))
        throw erroDeCaminho();
    // Not even a file the user agreed to replace, when the program keeps it.
    if (const std::optional<guardados::ArquivoGuardado> guardado = guardadoNoDestino(origem, pasta, alvo.fileName(), destino))
        throw AlvoRecusado(dados::OperacaoInvalida,
                           guardado->frase + QStringLiteral(": o backup não foi feito. Informe outro arquivo."));
    if (pastaDeRemessas(pasta))
        throw AlvoRecusado(dados::OperacaoInvalida, MensagemPastaDeRemessas.arg(alvo.absolutePath())
                                                        + QStringLiteral(": o backup não foi feito. Informe outro arquivo."));

    // What the copy is checked against, before anything is written.
    Conexao referencia(QStringLiteral("backup_sistema"));
    abrirSistema(referencia, sistema.isEmpty() ? bancoDoSistema() : sistema);

    // A temporary file beside the target, which takes the target's name only
    // when the copy is whole, locked for as long as the copy runs.
    QByteArray temporario;
    const arquivos::Descritor fd = arquivos::criarTemporario(pasta, nome, FormaParcial, temporario);
    if (!fd.aberto())
        throw falhaDoSistema(errno, destino);
    struct stat aberto { };
    // Only what this copy made goes: its temporary file, known by its
    // inode, while its name still leads to it, and the journal the engine
    // keeps beside it. Never a file of that form it did not make.
    const auto removerOProprio = [&] {
        if (!arquivos::mesmoArquivo(pasta, temporario, aberto))
            return;
        ::unlinkat(pasta.fd(), temporario.constData(), 0);
        ::unlinkat(pasta.fd(), (temporario + "-journal").constData(), 0);
    };
    if (::fstat(fd.fd(), &aberto) != 0) {
        const int erro = errno;
        // Its name as it was made: nothing can have taken it yet.
        ::unlinkat(pasta.fd(), temporario.constData(), 0);
        throw falhaDoSistema(erro, destino);
    }

    try {
        // The engine opens the copy by a path into the folder opened.
        const QByteArray caminho = pasta.caminhoFixo(temporario);
        // Asked to stop half-way, the copy runs aMeio after half the pages.
        dados::copiarPaginas(origem, caminho, aMeio, [&destino](const dados::FalhaCopia &f) { return falhaCopia(f, destino); });
        // Only the copy is checked and takes the name, never what was put
        // under its temporary name while it was written or checked (a link,
        // a FIFO, a folder).
        const auto exigirACopia = [&] {
            if (!arquivos::mesmoArquivo(pasta, temporario, aberto))
                throw trocado(destino, pasta.caminhoDe(temporario));
        };
        exigirACopia();
        verificarCopia(caminho, origem.caminho(), referencia, destino);
        exigirACopia();
        // Named as every file the program writes for the user: onto a free
        // name, or in place of the very file the user agreed to replace.
        struct stat escrito { };
        if (::fstat(fd.fd(), &escrito) != 0)
            throw falhaDoSistema(errno, destino);
        const qint64 tamanho = qint64(escrito.st_size);
        const arquivos::ResultadoNome n = substituivel ? arquivos::substituirAcordado(pasta, temporario, nome, fd.fd(), tamanho,
                                                                                      dev_t(substituivel->dispositivo),
                                                                                      ino_t(substituivel->inode))
                                                       : arquivos::nomearSemSubstituir(pasta, temporario, nome, fd.fd(), tamanho);
        naoNomeado(n, destino, pasta.caminhoDe(temporario));
    } catch (...) {
        // What was put in the copy's place is not the copy's to remove.
        removerOProprio();
        throw;
    }
    // The new name reaches the disk with its folder; until it has, a power
    // cut may take the backup away, so a folder that refuses is a backup
    // that failed (the whole copy keeps its name, for the next try to
    // replace).
    if (const int erro = arquivos::sincronizarPasta(pasta); erro != 0)
        throw falhaDoSistema(erro, destino);
}

void copiarArquivo(const QString &origem, const QString &destino, const std::function<void()> &aMeio, const QString &sistema,
                   const std::optional<Substituivel> &substituivel)
{
    Conexao conexao(QStringLiteral("backup"));
    conexao.abrir(origem);
    copiarBanco(conexao, destino, aMeio, sistema, substituivel);
    conexao.fechar();
}

QString reabrirBanco(Conexao &conexao)
{
    if (conexao.aberta())
        return QString();
    try {
        conexao.abrir();
        return QString();
    } catch (const Erro &e) {
        return dados::textoParaCaixa(e);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

Execucao executar(const std::function<void()> &passo, const Pergunta &tentarDeNovo, const QString &titulo)
{
    const auto critica = [&titulo](const QString &texto) {
        return Execucao{false, caixaBackup(texto, plataforma::Icone::Critico, plataforma::Botoes::Ok, titulo)};
    };
    for (;;) {
        try {
            passo();
            return Execucao{true, std::nullopt};
        } catch (const Erro &e) {
            switch (e.numero()) {
            case Erro::PermissaoNegada:
                return critica(MensagemEmUso);
            case Erro::DiscoCheio: {
                plataforma::Caixa c = caixaBackup(MensagemDiscoCheio, plataforma::Icone::Exclamacao, plataforma::Botoes::SimNao,
                                                  titulo);
                c.padrao = plataforma::Resposta::Nao;
                if (tentarDeNovo && tentarDeNovo(c))
                    continue; // the user frees some space and the step runs again
                return Execucao{};
            }
            case Erro::ErroCaminho:
                return critica(MensagemSemPermissao);
            default: {
                Execucao x = critica(e.descricao());
                if (!e.textoDoMotor().vazio())
                    x.falha->textosDoMotor << e.textoDoMotor();
                return x;
            }
            }
        } catch (const std::exception &e) {
            return critica(QString::fromUtf8(e.what()));
        }
    }
}

Resultado gerarBackup(Conexao &conexao, const QString &usuario, const Respostas &respostas, const Copia &copiaDada)
{
    using plataforma::Botoes;
    using plataforma::Icone;
    Resultado r;
    const auto perguntar = [&respostas](const plataforma::Caixa &c) { return respostas.perguntar && respostas.perguntar(c); };
    const auto avisar = [&respostas](const plataforma::Caixa &c) {
        if (respostas.avisar)
            respostas.avisar(c);
    };
    // A step that failed ends the backup with its box.
    const auto executarPasso = [&](const std::function<void()> &passo) {
        Execucao e = executar(passo, perguntar);
        if (e.falha)
            r.mensagens << *e.falha;
        return e.executado;
    };

    if (BprEstacaoAgencia() || !perguntar(caixaBackup(PerguntaGerar, Icone::Exclamacao, Botoes::SimNao))) {
        r.feito = true;
        return r;
    }
    avisar(caixaBackup(Conselho, Icone::Informacao, Botoes::Ok, QStringLiteral("Aviso")));

    const QString pasta = Caminhos::pastaBackup();
    if (!executarPasso([&pasta] { criarPasta(pasta); }))
        return r;

    QString destino;
    std::optional<Substituivel> substituivel;
    const Copia copia = copiaDada
                            ? copiaDada
                            : Copia([&conexao, &substituivel](const QString &d) { copiarBancoEmUso(conexao, d, substituivel); });
    for (;;) {
        plataforma::DialogoArquivo d;
        d.titulo = TituloDialogo;
        d.pastaInicial = pasta;
        d.nomeArquivo = nomeProposto(conexao.caminho(), Relogio::agora());
        d.filtros = {QStringLiteral("Todos Arquivos (*)")};
        // No default extension: the name is the one the user sees. The
        // question about an existing file is asked below.
        d.confirmaSobrescrever = false;
        const auto escolhido = respostas.escolherArquivo ? respostas.escolherArquivo(d) : std::nullopt;
        if (!escolhido || escolhido->isEmpty())
            return r;
        destino = QFileInfo(*escolhido).isRelative() ? QFileInfo(pasta + QLatin1Char('/') + *escolhido).absoluteFilePath()
                                                     : *escolhido;
        // A file the program keeps: the dialog comes back.
        std::optional<guardados::ArquivoGuardado> guardado;
        if (!executarPasso([&] { guardado = guardadoNoDestino(conexao, destino); }))
            return r;
        if (guardado) {
            avisar(caixaBackup(guardado->frase + QStringLiteral(". Informe outro arquivo."), Icone::Exclamacao));
            continue;
        }
        // A folder of remittance files: the dialog comes back.
        const QFileInfo existente(destino);
        if (pastaDeRemessas(arquivos::Pasta(QFile::encodeName(existente.absolutePath())))) {
            avisar(caixaBackup(MensagemPastaDeRemessas.arg(existente.absolutePath()) + QStringLiteral(". Informe outro arquivo."),
                               Icone::Exclamacao));
            continue;
        }
        // The file the user is asked about: the one under the name now
        // (never through a link), and no other, is the one replaced.
        substituivel.reset();
        if (existente.exists() && !existente.isDir()) {
            if (struct stat st{}; ::lstat(QFile::encodeName(destino).constData(), &st) == 0 && S_ISREG(st.st_mode))
                substituivel = Substituivel{quint64(st.st_dev), quint64(st.st_ino)};
            plataforma::Caixa c = caixaBackup(existente.fileName() + QStringLiteral(" já existe.\nDeseja substituí-lo?"),
                                              Icone::Exclamacao, Botoes::SimNao, TituloDialogo);
            c.padrao = plataforma::Resposta::Nao;
            if (!perguntar(c))
                continue; // back to the dialog, for another name
        }
        // A target the copy itself refuses (a file the program keeps or a
        // folder of remittance files there now, another file under the name,
        // a folder that cannot replace a file safely): the user is told why,
        // the file there kept, and the dialog comes back.
        std::optional<AlvoRecusado> recusa;
        const Execucao copiado = executar(
            [&] {
                try {
                    copia(destino);
                } catch (const AlvoRecusado &e) {
                    recusa = e;
                }
            },
            perguntar);
        if (recusa) {
            avisar(caixaBackup(recusa->descricao(), Icone::Exclamacao));
            continue;
        }
        if (copiado.falha)
            r.mensagens << *copiado.falha;
        if (!copiado.executado)
            return r;
        break;
    }
    r.feito = true;
    r.destino = destino;

    // The copy exists: the backup has succeeded. A log line that cannot be
    // written is told apart.
    QString falhaLog;
    try {
        BprGravaLog(arquivoLog(), usuario + QStringLiteral(" gerou o arquivo de BACKUP: '") + destino + QStringLiteral("'  "));
    } catch (const std::exception &e) {
        const Erro *erro = dynamic_cast<const Erro *>(&e);
        falhaLog = erro ? erro->descricao() : QString::fromUtf8(e.what());
    }
    r.mensagens << caixaBackup(QStringLiteral("Backup '") + destino + QStringLiteral("' efetuado com sucesso."),
                               Icone::Informacao);
    if (!falhaLog.isEmpty())
        r.mensagens << caixaBackup(
            QStringLiteral("O backup foi gravado, mas não foi possível registrá-lo no arquivo fxmain.log.\n\n") + falhaLog,
            Icone::Exclamacao);
    return r;
}

} // namespace fx::backup
