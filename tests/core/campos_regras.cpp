// The field rules every data-entry screen shares: the UF list and the
// inscription's mask switch.

#include "tests/core/campos_apoio.h"

#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"

#include <QComboBox>

namespace {

using namespace fx;

TEST(RegrasListaUF, VinteESeteUnidadesEmOrdem)
{
    const QStringList &ufs = listaUF();
    ASSERT_EQ(ufs.size(), 27);
    QStringList ordenada = ufs;
    ordenada.sort();
    EXPECT_EQ(ufs, ordenada);
    EXPECT_EQ(ufs.first(), QStringLiteral("AC"));
    EXPECT_EQ(ufs.last(), QStringLiteral("TO"));
    QComboBox cmb;
    cmb.addItem(QStringLiteral("XX"));
    preencherListaUF(&cmb);
    EXPECT_EQ(cmb.count(), 27);
    EXPECT_TRUE(cmb.currentText().isEmpty());
}

TEST(RegrasMascaras, TrocaDeCnpjParaCpfGuardaOuNaoOsDigitos)
{
    MaskField campo;
    campo.setMask(MascarasPadrao::Cnpj);
    campo.setClipText(QStringLiteral("11222333000181"));

    // The inclusion keeps what the CPF mask takes.
    EXPECT_EQ(trocarMascaraInscricao(&campo, TipoInscricao::Cpf, true), 11);
    EXPECT_EQ(campo.Mask(), MascarasPadrao::Cpf);
    EXPECT_EQ(campo.ClipText(), QStringLiteral("11222333000"));

    // The edition leaves the field empty.
    EXPECT_EQ(trocarMascaraInscricao(&campo, TipoInscricao::Cnpj, false), 14);
    EXPECT_EQ(campo.Mask(), MascarasPadrao::Cnpj);
    EXPECT_TRUE(campo.ClipText().trimmed().isEmpty());
}

} // namespace
