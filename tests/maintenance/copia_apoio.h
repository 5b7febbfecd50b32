#pragma once

// What the backup and restore tests share: each test's own world with the
// program's screens and commands registered and an administrator logged in,
// a database filled with a little of everything, backups made and altered,
// and whole tables read back for comparison.

#include "app/todasastelas.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "maintenance/backup.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/shell/inicio_apoio.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace copiaapoio {

// Every row of a table, each as the SQL literals of its values in column
// order (so a text '5' and a number 5 differ, and NULL shows), sorted.
inline QStringList despejo(fx::Conexao &c, const QString &tabela)
{
    QStringList colunas;
    fx::Registros rc = c.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabela});
    for (; !rc.fim(); rc.proximo())
        colunas << QStringLiteral("quote(\"%1\")").arg(rc.texto(QStringLiteral("name")));
    QStringList linhas;
    if (colunas.isEmpty())
        return linhas;
    fx::Registros rs = c.consultar(
        QStringLiteral("SELECT %1 FROM \"%2\"").arg(colunas.join(QStringLiteral(" || '|' || ")), tabela));
    for (; !rs.fim(); rs.proximo())
        linhas << rs.valor(0).toString();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Every table of the database, by name.
inline QMap<QString, QStringList> despejoCompleto(fx::Conexao &c = fx::gCnnBanco)
{
    QMap<QString, QStringList> tudo;
    fx::Registros rs = c.consultar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    for (; !rs.fim(); rs.proximo()) {
        const QString t = rs.texto(QStringLiteral("name"));
        tudo.insert(t, despejo(c, t));
    }
    return tudo;
}

// A backup of the open database, made as the backup command makes it.
inline QString criarBackup(const fx::teste::Ambiente &amb, const QString &nome = QStringLiteral("fxdata.mdb.20240301120000"))
{
    const QString caminho = amb.raiz() + QStringLiteral("/backup/") + nome;
    fx::backup::copiarBanco(fx::gCnnBanco, caminho);
    return caminho;
}

// Runs statements on a database file of the test (a backup being crafted).
inline void alterar(const QString &arquivo, const QStringList &comandos)
{
    fx::Conexao c(QStringLiteral("alteracao"));
    c.abrir(arquivo);
    for (const QString &s : comandos)
        c.executar(s);
    c.fechar();
}

inline qint64 contar(const QString &tabela, fx::Conexao &c = fx::gCnnBanco)
{
    return c.valorUnico(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toLongLong();
}

// A little of everything the restore copies, empties and keeps.
inline void povoar(int titulos = 60)
{
    fx::teste::Gerador g(7);
    fx::teste::ParametrosGerador p;
    p.cedentes = 3;
    p.sacados = 30;
    p.titulos = titulos;
    p.limpezas = 2;
    g.gerar(p);
    fx::Conexao &c = fx::gCnnBanco;
    const QString ced = g.cedentes().first().codigo;
    c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero, "
                              "situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa) VALUES "
                              "(1, ?, '00000001', '12', 'A', '10/03/2024', '10/03/2024 09:00:00', NULL, 0), "
                              "(2, ?, '2', '34', 'G', '11/03/2024', '11/03/2024 00:00:00', '11/03/2024', 3)"),
               {ced, ced});
    c.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo, ult_atualizacao) "
                              "VALUES (1, 6, '20/04/2024', '10/03/2024 09:00:00'), (1, 90, 'SACADOR D''AVILA', "
                              "'10/03/2024 09:00:00')"));
    for (const char *t : {"TBMENS_FRENTE", "TBMENS_VERSO", "TBMENS_CEDENTE"})
        c.executar(QStringLiteral("INSERT INTO %1 (Cod_mensagem, Titulo_mensagem, Descr_mensagem, ult_atualizacao) VALUES "
                                  "(1, 'AVISO', 'Pague em dia.\r\nObrigado.', '01/03/2024 08:00:00'), "
                                  "(2, 'JUROS', 'Após o vencimento, juros de 1%.', '02/03/2024 08:00:00')")
                       .arg(QLatin1String(t)));
    c.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (30)"));
    // The remittances made and the bank's answers to instructions.
    c.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                              " VALUES (1, ?, '11/03/2024', 3, 'sha256:120:0a1b'), (2, ?, '12/03/2024', 1, 'sha256:240:2c3d')"),
               {ced, ced});
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa, Incerta) VALUES (?, 2, 14, '12/03/2024', 2, 0), (?, 5, 10, '', 1, 1)"),
               {ced, ced});
    c.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (1, 'GRUPO UM', '01/03/2024 08:00:00')"));
    c.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA VALUES ('01000000', '01999999', 'SAO PAULO         SP', '907', "
                              "'0001', 'B')"));
    c.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, 'dica', 'A'), "
                              "(?, ?, '', 'U')"),
               {QStringLiteral("GERENTE"), fx::Senhas::gerarHash(QStringLiteral("senha-gerente")), QStringLiteral("OPERADOR"),
                fx::Senhas::gerarHash(QStringLiteral("senha-operador"))});
}

// The world of one test: its folders and database, every screen and command
// of the program registered, and an administrator logged in.
class Teste : public ::testing::Test {
protected:
    Teste() { fx::registrarTodasAsTelas(registro); }

    void entrar(const QString &codigo) { fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(codigo)); }

    fx::teste::Ambiente amb;
    fx::RegistroTelas registro;
};

} // namespace copiaapoio
