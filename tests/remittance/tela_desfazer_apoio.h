#pragma once

// What the tests of the undo share: what a remittance carried, as its run
// records it (TBREMESSA_ITEM), and the bank's answers as a return's apply
// keeps them and pairs each with the item it answers
// (respostas::Pareamento), every answer a record of a file of its own.

#include "core/dados/conexao.h"
#include "core/procedimentos/respostasbanco.h"
#include "tests/remittance/tela_apoio.h"

namespace fx::teste::remessa {

// The items remittance `codRemessa` (the day's number `numero` of `data`)
// carried, as its run records them: the titles it registered and the
// requests it sent.
inline void levarItens(qint64 codRemessa, qint64 numero, const QString &data = DataRemessa)
{
    gCnnBanco.executar(QStringLiteral("INSERT OR IGNORE INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                      " Nosso_Numero, data_remessa, num_remessa) SELECT ?, 'G', Cod_Titulo, Cod_cedente,"
                                      " CAST(Nosso_Numero AS INTEGER), data_registro, numero_registro FROM TBTITULO"
                                      " WHERE numero_registro = ? AND data_registro = ?"),
                       {codRemessa, numero, data});
    gCnnBanco.executar(QStringLiteral("INSERT OR IGNORE INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                      " Nosso_Numero, data_remessa, num_remessa) SELECT ?, upper(situacao_titulo),"
                                      " cod_alteracao, cod_cedente, CAST(nosso_numero AS INTEGER), data_remessa, num_remessa"
                                      " FROM TBALTERACAO_TITULO WHERE num_remessa = ? AND data_remessa = ?"
                                      " AND upper(situacao_titulo) IN ('A', 'B')"),
                       {codRemessa, numero, data});
}

// The run's record of remittance `numero` of `data` and of what it carried,
// made after every remittance recorded before it; its Cod_remessa.
inline qint64 registrarComItens(qint64 numero, const QString &data = DataRemessa, const QString &cedente = Cedente)
{
    const qint64 cod = registrarRemessa(numero, data, cedente);
    levarItens(cod, numero, data);
    return cod;
}

// The bank's answer `codigo`, dated `data` ("dd/mm/yyyy", or empty), to the
// title of nosso número `nosso`, as a return applies it: kept and paired with
// the item it answers, and taken by the title (live, or cleaned up) with no
// motives ("0"). Each call is another record of the bank, unless `arquivo`
// names the record (the first of its file).
inline void responderPeloBanco(const QString &nosso, qint64 codigo, const QString &data, const QString &cedente = Cedente,
                               const QString &arquivo = QString())
{
    static qint64 registros = 0;
    Transacao t;
    respostas::Pareamento pareamento(gCnnBanco, cedente);
    const QString registro = arquivo.isEmpty() ? QStringLiteral("teste%1").arg(++registros) : arquivo;
    (void)pareamento.guardar({nosso.toLongLong(), codigo, data, registro, 1, registro, 1});
    for (const char *tabela : {"TBTITULO", "TBTITULO_EXCLUIDO"})
        gCnnBanco.executar(QStringLiteral("UPDATE %1 SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = '0', data_ocorrencia = ?"
                                          " WHERE Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = ?")
                               .arg(QLatin1String(tabela)),
                           {codigo, data, cedente, nosso.toLongLong()});
    t.confirmar();
}

} // namespace fx::teste::remessa
