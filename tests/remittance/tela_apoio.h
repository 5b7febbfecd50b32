#pragma once

// What the tests of the remittance screens share: the title list's test
// world (the real date library, titles put straight into the tables) with
// the remittance screens registered too, the rows a remittance leaves (a
// title's registration, its "G" log row, the requests it carried and the
// run's record of the remittance) and the bank's answers applied as a
// return applies them.

#include "remittance/frmremessa_rel.h"
#include "remittance/telas.h"
#include "returnfile/retorno.h"
#include "tests/titles/list/apoio.h"

#include <QComboBox>
#include <QPushButton>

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

// The run's record of remittance `numero` of `dataRemessa` (TBREMESSA), made
// after every remittance recorded before it; its Cod_remessa.
inline qint64 registrarRemessa(qint64 numero, const QString &dataRemessa = DataRemessa, const QString &cedente = Cedente)
{
    const qint64 cod =
        gCnnBanco.valorUnico(QStringLiteral("SELECT coalesce(max(Cod_remessa), 0) + 1 FROM TBREMESSA")).toLongLong();
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                      " VALUES (?, ?, ?, ?)"),
                       {cod, cedente, dataRemessa, numero});
    return cod;
}

// One answer of the bank in a return file: the title's nosso número (8
// digits), the occurrence and the date the bank gave it ("dd/mm/yyyy"),
// and the species of a title collected without registration ("805998").
struct RespostaBanco {
    QString nosso;
    qint64 ocorrencia = 0;
    QString data;
    QString especie = QString();
};

// The answers applied as the return's apply applies a file of the
// beneficiary's, in this order, through `conexao` (another workstation's,
// say).
inline retorno::ResultadoApropriacao aplicarRetornoEm(Conexao &conexao, const QList<RespostaBanco> &respostas,
                                                      const QString &cedente = Cedente)
{
    QList<retorno::ItemRetorno> itens;
    for (const RespostaBanco &r : respostas) {
        retorno::ItemRetorno item;
        item.nossoNumero = r.nosso + QStringLiteral("-37");
        item.ocorrencia = QStringLiteral("%1").arg(r.ocorrencia, 2, 10, QLatin1Char('0'));
        item.dataOcorrencia = r.data;
        item.motivos = QString(10, u' ');
        item.especie = r.especie;
        item.encontrado = true;
        itens << item;
    }
    return retorno::apropriarRegistros(conexao, cedente, itens);
}

// The same through the program's connection.
inline retorno::ResultadoApropriacao aplicarRetorno(const QList<RespostaBanco> &respostas, const QString &cedente = Cedente)
{
    return aplicarRetornoEm(gCnnBanco, respostas, cedente);
}

// The remittance list searched again for every row ("Todos"), as the user
// does it.
inline void pesquisarTodos(remittance::FrmRemessa_REL &t)
{
    t.Form_Activate();
    t.CmbSituacao->setCurrentIndex(3); // "Todos"
    t.CmdPesquisa->click();
}

// "nosso número|Atenção" of each row of the remittance list, as listed.
inline QStringList atencoesDaLista(const remittance::FrmRemessa_REL &t)
{
    using R = remittance::FrmRemessa_REL;
    QStringList r;
    for (int i = 0; i < t.lvwRelaciona->quantidade(); ++i)
        r << t.lvwRelaciona->celula(i, R::NossoNumero) + u'|' + t.lvwRelaciona->celula(i, R::Atencao);
    return r;
}

// Ticks the rows of the remittance list named by nosso número and kind
// ("00000010-37R", "…A", "…B"), and only them.
inline void marcarLinhas(remittance::FrmRemessa_REL &t, const QStringList &linhas)
{
    using R = remittance::FrmRemessa_REL;
    for (int i = 0; i < t.lvwRelaciona->quantidade(); ++i)
        t.lvwRelaciona->definirMarcado(
            i, linhas.contains(t.lvwRelaciona->celula(i, R::NossoNumero) + t.lvwRelaciona->celula(i, R::Tipo)));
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
