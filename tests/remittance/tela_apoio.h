#pragma once

// What the tests of the remittance screens share: the title list's test
// world (the real date library, titles put straight into the tables) with
// the remittance screens registered too, and the rows a remittance leaves:
// a title's registration, its "G" log row and the requests it carried.

#include "remittance/telas.h"
#include "tests/titles/list/apoio.h"

namespace fx::teste::remessa {

using lista::Cedente;
using lista::contar;
using lista::inserirCedente;
using lista::inserirTitulo;
using lista::OutroCedente;
using lista::TituloTeste;

// The date every title of TituloTeste with a numeroRegistro is registered on.
inline const QString DataRemessa = QStringLiteral("02/03/2024");

inline void definirOcorrencia(qint64 codTitulo, qint64 codigo, const QString &motivos = QStringLiteral("0"))
{
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ? WHERE Cod_Titulo = ?"),
        {codigo, motivos, codTitulo});
}

// A row of TBALTERACAO_TITULO: the log of a sent title ("G", its nosso
// número without leading zeros) or a request ("A", "B").
inline void inserirAlteracao(qint64 cod, const QString &situacao, const QString &nosso, qint64 numRemessa,
                             const QString &dataRemessa = DataRemessa, const QString &cedente = Cedente)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                      " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                      " num_remessa) VALUES (?, ?, ?, '37', ?, ?, ?, ?, ?)"),
                       {cod, cedente, nosso, situacao, dataRemessa, dataRemessa + QStringLiteral(" 00:00:00"),
                        numRemessa ? dataRemessa : QString(), numRemessa});
}

class AmbienteRemessa : public lista::AmbienteLista {
protected:
    void SetUp() override
    {
        lista::AmbienteLista::SetUp();
        remittance::registrarTelas(*registro);
    }
};

} // namespace fx::teste::remessa
