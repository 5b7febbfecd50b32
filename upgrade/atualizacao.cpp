#include "upgrade/atualizacao.h"

#include "core/dados/conexao.h"
#include "core/dados/tabelas.h"
#include "core/valores/relogio.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "core/dados/travauso.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace fx::atualizacao {

namespace {

using plataforma::Botoes;
using plataforma::Icone;

// How long the exclusive test waits for a program that is just reading.
constexpr int kEsperaTesteExclusivo = 1000;

QString textoDoSistema(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

QString descricao(const std::exception &e)
{
    const Erro *erro = dynamic_cast<const Erro *>(&e);
    return erro ? erro->descricao() : QString::fromUtf8(e.what());
}

// A box of the tool, also written to standard error.
void mostrar(const QString &texto)
{
    plataforma::erroPadrao(QStringLiteral("fxupgrade: ") + texto);
    plataforma::mensagem(texto, Botoes::Ok, Icone::Critico, TituloCaixas);
}

// A rename within the folder; raises fx::Erro with the system's cause.
void renomear(const QString &de, const QString &para)
{
    if (::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0) {
        const int e = errno;
        throw Erro(backup::numeroDoErroDeSistema(e),
                   QStringLiteral("Não foi possível renomear %1 para %2: %3").arg(de, para, textoDoSistema(e)));
    }
}

// Creates the backup folder (one level) when it does not exist.
void criarPasta(const QString &pasta)
{
    if (QFileInfo(pasta).isDir())
        return;
    if (::mkdir(QFile::encodeName(pasta).constData(), ModoPasta) != 0) {
        const int e = errno;
        throw Erro(e == EEXIST ? Erro::ErroCaminho : backup::numeroDoErroDeSistema(e),
                   QStringLiteral("Não foi possível criar a pasta %1: %2").arg(pasta, textoDoSistema(e)));
    }
}

// Why the new version's database cannot be used; empty when it can.
QString problemaDoBancoNovo(const QString &arquivo)
{
    try {
        Conexao c(QStringLiteral("atualizacao_novo"));
        c.abrir(arquivo);
        const QString verificacao = c.valorUnico(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (verificacao.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return verificacao;
        const QStringList ausentes = tabelasAusentes(c);
        c.fechar();
        if (!ausentes.isEmpty())
            return QStringLiteral("Tabelas não encontradas: %1.").arg(ausentes.join(QStringLiteral(", ")));
        return QString();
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
    sqlite3 *h = c.handle();
    const int rc = sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        c.fechar();
        return true;
    }
    const QString causa = QString::fromUtf8(sqlite3_errmsg(h));
    c.fechar();
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return false;
    throw Erro(Erro::FalhaProvedor, causa);
}

// Sets a mode and checks that it holds; the failure's text, or empty.
QString definirModo(const QString &caminho, unsigned modo)
{
    const QByteArray c = QFile::encodeName(caminho);
    if (::chmod(c.constData(), modo) != 0) {
        const int e = errno;
        return QStringLiteral("%1: %2").arg(caminho, textoDoSistema(e));
    }
    struct stat st {};
    if (::stat(c.constData(), &st) != 0) {
        const int e = errno;
        return QStringLiteral("%1: %2").arg(caminho, textoDoSistema(e));
    }
    if ((st.st_mode & 07777) != modo)
        return QStringLiteral("%1: o modo ficou %2 em vez de %3")
            .arg(caminho, QString::number(st.st_mode & 07777, 8), QString::number(modo, 8));
    return QString();
}

// The backup copy of the database file. A database that another program
// keeps locked beyond the wait is a file in use, as a copy refused for it.
void copiarBanco(const QString &banco, const QString &destino)
{
    try {
        backup::copiarArquivo(banco, destino);
    } catch (const Erro &e) {
        if (e.numero() == dados::BancoOcupado)
            throw Erro(Erro::PermissaoNegada, e.descricao());
        throw;
    }
}

} // namespace

bool BprBackupAutomatico(const QString &pasta, QString &caminhoCopia, const Opcoes &o)
{
    caminhoCopia.clear();
    const QString banco = pasta + QLatin1Char('/') + NomeBanco;
    if (!QFileInfo::exists(banco))
        return true; // a first installation: nothing to copy
    const QString pastaBackup = QFileInfo(pasta + QStringLiteral("/../backup")).absoluteFilePath();
    // The hourglass while a step runs, not over the box of its failure.
    if (!backup::executarComTratamento(
            [&pastaBackup] {
                plataforma::CursorEspera cursor;
                criarPasta(pastaBackup);
            },
            TituloCaixas))
        return false;
    const QString destino = pastaBackup + QLatin1Char('/') + backup::nomeProposto(banco, Relogio::agora());
    const Copia copia = o.copia ? o.copia : Copia(&copiarBanco);
    if (!backup::executarComTratamento(
            [&] {
                plataforma::CursorEspera cursor;
                copia(banco, destino);
            },
            TituloCaixas))
        return false;
    caminhoCopia = destino;
    return true;
}

bool Main(const QString &pastaRecebida, const Opcoes &o)
{
    const QString pasta = QFileInfo(pastaRecebida).absoluteFilePath();
    const QString banco = pasta + QLatin1Char('/') + NomeBanco;
    const QString novo = pasta + QLatin1Char('/') + NomeBancoNovo;
    const QString anterior = banco + SufixoAnterior;

    std::optional<plataforma::CursorEspera> cursor;
    cursor.emplace();
    const auto falhar = [&cursor](const QString &texto) {
        cursor.reset();
        mostrar(texto);
        return false;
    };

    // Where the files stand, so that a failure puts back what was moved.
    enum class Etapa { Intacta, AnteriorAfastada, NovaNoLugar };
    Etapa etapa = Etapa::Intacta;
    bool haviaBanco = false;
    const auto recolocar = [&](const QString &porque) {
        if (etapa == Etapa::NovaNoLugar && !QFileInfo::exists(novo)) {
            // The new database back under its name, so that the upgrade can
            // be run again; when it cannot go, the old one replaces it below.
            try {
                renomear(banco, novo);
            } catch (const Erro &) {
            }
        }
        if (haviaBanco && etapa != Etapa::Intacta) {
            try {
                renomear(anterior, banco);
            } catch (const Erro &e) {
                return falhar(Mensagens::SemRecolocar.arg(porque, anterior, e.descricao()));
            }
        }
        etapa = Etapa::Intacta;
        return falhar(porque);
    };

    // Outside the try: held while a failure puts the files back.
    TravaUso trava(banco);
    try {
        if (QFileInfo::exists(pasta + QLatin1Char('/') + NomePrograma))
            return falhar(Mensagens::PastaDoPrograma.arg(pasta));
        if (!QFileInfo(novo).isFile())
            return falhar(Mensagens::SemBancoNovo.arg(novo));
        if (QFileInfo::exists(anterior))
            return falhar(Mensagens::AtualizacaoInterrompida.arg(anterior));
        if (const QString problema = problemaDoBancoNovo(novo); !problema.isEmpty())
            return falhar(Mensagens::BancoNovoInvalido.arg(novo, problema));

        // No main program may run on the database from here to the end.
        switch (trava.obter(TravaUso::Modo::Exclusivo)) {
        case TravaUso::Resultado::Obtida:
            break;
        case TravaUso::Resultado::EmUso:
            return falhar(Mensagens::EmUso);
        case TravaUso::Resultado::Falhou:
            return falhar(Mensagens::SemTrava.arg(trava.erro()));
        }

        haviaBanco = QFileInfo::exists(banco);
        QString copia;
        // The backup and the restore show their own boxes and keep the
        // hourglass only while they work.
        cursor.reset();
        const bool copiado = BprBackupAutomatico(pasta, copia, o);
        cursor.emplace();
        if (!copiado) {
            // Its box has told why.
            cursor.reset();
            plataforma::erroPadrao(QStringLiteral("fxupgrade: o backup automático não foi feito; a base de dados não foi "
                                                  "alterada."));
            return false;
        }

        if (haviaBanco) {
            bool livre = false;
            try {
                livre = ninguemUsa(banco);
            } catch (const std::exception &e) {
                return falhar(Mensagens::FalhaTroca.arg(descricao(e)));
            }
            if (!livre)
                return falhar(Mensagens::EmUso);
            try {
                renomear(banco, anterior);
            } catch (const Erro &e) {
                return falhar(Mensagens::FalhaTroca.arg(e.descricao()));
            }
            etapa = Etapa::AnteriorAfastada;
        }
        try {
            renomear(novo, banco);
        } catch (const Erro &e) {
            return recolocar(Mensagens::FalhaTroca.arg(e.descricao()));
        }
        etapa = Etapa::NovaNoLugar;

        if (haviaBanco) {
            restauracao::Resultado r;
            {
                Conexao destino(QStringLiteral("atualizacao_destino"));
                Conexao origem(QStringLiteral("atualizacao_origem"));
                try {
                    destino.abrir(banco);
                } catch (const Erro &e) {
                    return recolocar(Mensagens::FalhaRestore.arg(e.descricao(), copia));
                }
                restauracao::Opcoes ro;
                ro.destino = &destino;
                ro.origem = &origem;
                ro.chaveSacado = restauracao::ChaveSacado::InscricaoComoGravada;
                ro.tituloCaixas = TituloCaixas;
                ro.mostrarFalhas = false; // told below, with what became of the files
                cursor.reset();
                r = restauracao::restaurar(copia, ro);
                cursor.emplace();
                destino.fechar();
            }
            if (!r.confirmado())
                return recolocar(r.desfecho == restauracao::Desfecho::Interrompido
                                     ? Mensagens::RestoreInterrompido.arg(copia)
                                     : Mensagens::FalhaRestore.arg(r.mensagem, copia));
            // Committed: a compaction that failed leaves a good database.
            if (!r.mensagem.isEmpty())
                plataforma::erroPadrao(QStringLiteral("fxupgrade: a base de dados não foi compactada: ") + r.mensagem);
        }

        QStringList falhasModo;
        for (const auto &[caminho, modo] : {std::pair{banco, ModoBanco}, std::pair{pasta, ModoPasta}})
            if (const QString f = definirModo(caminho, modo); !f.isEmpty())
                falhasModo << f;
        etapa = Etapa::Intacta; // the upgrade is done: nothing is put back from here

        // The new database holds the old data and the backup copy keeps the
        // old file: the old file can go.
        QString falhaApagar;
        if (QFile arquivoAnterior(anterior); haviaBanco && !arquivoAnterior.remove())
            falhaApagar = arquivoAnterior.errorString();
        trava.liberar();

        if (!falhasModo.isEmpty())
            return falhar(Mensagens::SemPermissoes.arg(falhasModo.join(QLatin1Char('\n'))));
        if (!falhaApagar.isEmpty())
            return falhar(Mensagens::AnteriorNaoApagada.arg(anterior, falhaApagar));
        return true;
    } catch (const std::exception &e) {
        if (etapa != Etapa::Intacta)
            return recolocar(Mensagens::FalhaTroca.arg(descricao(e)));
        return falhar(descricao(e));
    }
}

} // namespace fx::atualizacao
