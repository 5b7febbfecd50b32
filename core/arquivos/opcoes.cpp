/*
 * Reads the site settings from fxopcoes.ini, with each accessor reading the file anew through
 * Ini::ler, so an edit is seen at the next call.
 */
#include "core/arquivos/opcoes.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/caminhos.h"
#include "core/arquivos/ini.h"

namespace fx::Opcoes {

QString arquivo() { return Caminhos::pastaDados() + QStringLiteral("/fxopcoes.ini"); }

// The bytes are discarded; the read is made only for the failure it raises on an unreadable file.
void verificarArquivo() { (void)ArquivoTexto::lerBytesSeExistir(arquivo()); }

QStringList prefixosAgencia()
{
    QStringList prefixos;
    for (const auto chave : {u"prefixo_agencia_1", u"prefixo_agencia_2"}) {
        const QString valor = Ini::ler(arquivo(), u"estacao", chave).trimmed().toUpper();
        if (!valor.isEmpty())
            prefixos << valor;
    }
    return prefixos;
}

QString senhaUsuarioInterno(const QString &codigo) { return Ini::ler(arquivo(), u"usuarios", codigo).trimmed(); }

int tempoEsperaBanco()
{
    bool ok = false;
    const int ms = Ini::ler(arquivo(), u"banco", u"tempo_espera").trimmed().toInt(&ok);
    // Zero is kept as a valid wait; "abc" or "-5" gives 5000.
    return ok && ms >= 0 ? ms : TempoEsperaPadrao;
}

} // namespace fx::Opcoes
