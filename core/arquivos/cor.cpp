/*
 * Reads and writes the one key of cor.ini that holds the fields' alert colour, through the Ini
 * reader and writer. A value that cannot be used falls back to CorAlertaPadrao, and the colour
 * read is also left in gvCorAlerta.
 */
#include "core/arquivos/cor.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/ini.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"

namespace fx {

namespace {

const QString SecaoCor = QStringLiteral("alertacampos");
const QString ChaveCor = QStringLiteral("cor");
constexpr std::uint32_t MaiorCor = 0xFFFFFF;

} // namespace

QString arquivoCor() { return Caminhos::pastaDados() + QStringLiteral("/cor.ini"); }

std::uint32_t BprLeCorAlerta(QString *recusa)
{
    if (recusa)
        recusa->clear();
    QString valor;
    try {
        valor = Ini::lerOuRecusar(arquivoCor(), SecaoCor, ChaveCor);
    } catch (const Erro &e) {
        if (recusa)
            *recusa = e.descricao();
    }
    std::uint32_t cor = CorAlertaPadrao;
    // Only decimal digits pass, so a sign or a blank gives the default. For example "256" gives
    // 256, but "16777216" is above MaiorCor and gives the default. A number too large for
    // qulonglong leaves `ok` false.
    bool soDigitos = !valor.isEmpty();
    for (const QChar c : valor)
        soDigitos = soDigitos && c >= u'0' && c <= u'9';
    if (soDigitos) {
        bool ok = false;
        const qulonglong n = valor.toULongLong(&ok);
        if (ok && n <= MaiorCor)
            cor = std::uint32_t(n);
    }
    gvCorAlerta = cor;
    return cor;
}

// The mask drops the top byte: 0x01FF0000 is stored as 16711680.
void gravarCorAlerta(std::uint32_t cor) { Ini::escrever(arquivoCor(), SecaoCor, ChaveCor, QString::number(cor & MaiorCor)); }

} // namespace fx
