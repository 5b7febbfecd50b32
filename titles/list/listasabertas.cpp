#include "titles/list/listasabertas.h"

#include "shell/atualizacao.h"

namespace fx::titles::lista {

QStringList listasDeTitulos()
{
    return {QStringLiteral("FrmTitulos_Limpeza_desfazer"),
            QStringLiteral("FrmTitulos_relaciona"),
            QStringLiteral("FrmAlteracaoTitulos_relaciona"),
            QStringLiteral("FrmImpressao_rel"),
            QStringLiteral("FrmRemessa_REL"),
            QStringLiteral("FrmRemessa_DESFAZER"),
            QStringLiteral("FrmTitulos_Limpeza")};
}

void BprAtualizaListasDeTitulos()
{
    for (const QString &nome : listasDeTitulos())
        AtualizaSeAberta(nome);
}

} // namespace fx::titles::lista
