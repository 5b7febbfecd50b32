/*
 * Turns an errno value into what the user is told: textoDoErroSistema gives a Portuguese sentence,
 * and numeroDoErroSistema gives the fx::Erro number the caller raises with it. The two switches
 * are kept apart, so one errno gets its sentence and its number separately, and a caller passes
 * the same value to both. Several errno values share a sentence or a number.
 */
#include "core/arquivos/errossistema.h"

#include "core/erro.h"

#include <cerrno>

namespace fx::arquivos {

QString textoDoErroSistema(int erro)
{
    // Values the system gives the same meaning to for the user share a case, such as ENOSPC and
    // EDQUOT (a quota reached reads as a full disk). Any value with no case falls to the default,
    // which names the number itself.
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Não há espaço livre no disco para gravar o arquivo.");
    case EFBIG:
        return QStringLiteral("O arquivo ficou maior do que o limite permitido para ele.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Não há permissão de acesso ao arquivo ou à pasta.");
    case EROFS:
        return QStringLiteral("O disco ou a pasta está somente para leitura.");
    case ENOENT:
        return QStringLiteral("O arquivo ou a pasta não existe.");
    case ENOTDIR:
        return QStringLiteral("Uma parte do caminho não é uma pasta.");
    case EISDIR:
        return QStringLiteral("O caminho indicado é uma pasta, não um arquivo.");
    case ELOOP:
        return QStringLiteral("O caminho passa por um atalho (link simbólico) não aceito.");
    case ENAMETOOLONG:
        return QStringLiteral("O nome do arquivo ou do caminho é longo demais.");
    case EEXIST:
        return QStringLiteral("Já existe um arquivo com esse nome.");
    case ENOTEMPTY:
        return QStringLiteral("A pasta não está vazia.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("O arquivo está em uso por outro programa.");
    case EAGAIN:
        return QStringLiteral("O arquivo está bloqueado por outro programa. Tente novamente em instantes.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Há arquivos abertos demais no sistema.");
    case ENOMEM:
        return QStringLiteral("Não há memória suficiente para a operação.");
    case EIO:
        return QStringLiteral("Erro de leitura ou gravação no disco.");
    case EXDEV:
        return QStringLiteral("O arquivo não pode ser movido para outro disco.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("O dispositivo não está disponível.");
    case EINVAL:
        return QStringLiteral("A operação não é aceita para esse arquivo.");
    case EINTR:
        return QStringLiteral("A operação foi interrompida.");
    default:
        return QStringLiteral("Erro do sistema número %1.").arg(erro);
    }
}

int numeroDoErroSistema(int erro)
{
    // The number groups errno values more broadly than the sentences do: EFBIG joins the full
    // disk, and EROFS joins the refused access. Any value not listed here, including EAGAIN, EBUSY
    // and EIO, gives FalhaInterna even though it has its own sentence.
    switch (erro) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Erro::DiscoCheio;
    case EACCES:
    case EPERM:
    case EROFS:
        return Erro::PermissaoNegada;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return Erro::ErroCaminho;
    default:
        return Erro::FalhaInterna;
    }
}

} // namespace fx::arquivos
