// What both table imports ask of the chosen file before reading it: a
// regular file (a device never ends, a FIFO would wait for a writer, a
// folder has no text) no larger than a table of the bank can be; and the
// texts of the file and its name reach the box as they are, "%1" included.

#include "maintenance/cadban.h"
#include "maintenance/cep.h"
#include "tests/maintenance/importacao_apoio.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using namespace importacaoapoio;

// Every expected CEP failure text is this prefix followed by the cause, so each case compares the
// whole box text and not just its cause; the cause starts after a blank line.
const QString InicioFalhaCep = QStringLiteral("Ocorreu um erro no Projeto fxmain\nMétodo BprCarrega_CepPortadora.\n\n");
// The CADBAN prefix puts the cause on the same line, after " - ", unlike the CEP prefix, which
// leaves a blank line first.
const QString InicioFalhaCadban = QStringLiteral("Ocorreu erro no Projeto fxlegacy.\nMétodo: BprCarrega_Agencia - ");

// Adds to the shared world one seeded row per imported table, a snapshot of those tables and
// sparse files of any size, so each refusal can be shown to have left every table untouched.
class ArquivosDasTabelas : public Teste {
protected:
    // One row in each imported table, which a refused file must leave.
    static void tabelasPreenchidas()
    {
        // The tables are emptied first so that every pass of a loop starts from the same three
        // rows, whatever an earlier pass or import wrote.
        for (const char *tabela : {"TBCEP_PORTADORA", "TBAgencia", "TBBanco"})
            fx::gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        fx::gCnnBanco.executar(
            QStringLiteral("INSERT INTO TBCEP_PORTADORA VALUES ('70000000', '72799999', 'BRASILIA DF', '237', '1234', 'B')"));
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBBanco VALUES ('907', 'BANCO ANTIGO', 'A')"));
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBAgencia VALUES ('907', '0042', 'AGENCIA ANTIGA', 'SANTOS', 'A')"));
    }
    // The rows of the three tables in the order they were inserted; a snapshot taken before the
    // import that equals one taken after shows that the refused file changed no row.
    static QList<QList<QStringList>> tabelas()
    {
        return {linhas(QStringLiteral("SELECT * FROM TBCEP_PORTADORA ORDER BY rowid")),
                linhas(QStringLiteral("SELECT * FROM TBBanco ORDER BY rowid")),
                linhas(QStringLiteral("SELECT * FROM TBAgencia ORDER BY rowid"))};
    }
    // A sparse file of the size, nothing written to the disk.
    QString arquivoVazado(const QString &nome, qint64 tamanho)
    {
        const QString caminho = amb.raiz() + QLatin1Char('/') + nome;
        QFile f(caminho);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and so
        // only compile in functions that return void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Growing the file with resize gives it its size without writing its bytes, and every byte
        // reads back as NUL; f closes when it leaves scope, before the import opens the path.
        EXPECT_TRUE(f.resize(tamanho));
        return caminho;
    }
};

TEST_F(ArquivosDasTabelas, SoUmArquivoComumDoTamanhoDeUmaTabelaELido)
{
    const QString fifo = amb.raiz() + QStringLiteral("/cepporta.fifo");
    // Nothing ever opens this FIFO for writing, so a plain read of it would wait forever; the
    // import has to refuse it by its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pasta = amb.raiz() + QStringLiteral("/tabelas");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString ligacao = amb.raiz() + QStringLiteral("/zeros.txt");
    // The link's own path appears in the expected message with the device cause, so the check
    // follows the link to /dev/zero and does not judge the link itself.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(ligacao).constData()), 0);
    // 64 × 1024 × 1024 + 1 = 67,108,865 bytes, one more than the limit of 67,108,864 that the
    // message states.
    const QString grande = arquivoVazado(QStringLiteral("grande.txt"), qint64(64) * 1024 * 1024 + 1);
    // Exactly at the limit: it passes the size check and is read, and its first byte, a NUL, is
    // what refuses it.
    const QString noLimite = arquivoVazado(QStringLiteral("nolimite.txt"), qint64(64) * 1024 * 1024);

    const struct {
        const char *caso;
        QString caminho;
        QString causa;
    } arquivos[] = {
        {"/dev/zero", QStringLiteral("/dev/zero"),
         QStringLiteral("Não foi possível abrir o arquivo /dev/zero.\n\nO caminho indicado é um dispositivo, não um arquivo.")},
        {"ligação para /dev/zero", ligacao,
         QStringLiteral("Não foi possível abrir o arquivo ") + ligacao
             + QStringLiteral(".\n\nO caminho indicado é um dispositivo, não um arquivo.")},
        {"FIFO sem quem escreva", fifo,
         QStringLiteral("Não foi possível abrir o arquivo ") + fifo
             + QStringLiteral(".\n\nO caminho indicado é um pipe nomeado (FIFO), não um arquivo.")},
        {"pasta", pasta,
         QStringLiteral("Não foi possível abrir o arquivo ") + pasta
             + QStringLiteral(".\n\nO caminho indicado é uma pasta, não um arquivo.")},
        {"1 byte além do limite", grande,
         QStringLiteral("Não foi possível abrir o arquivo ") + grande
             + QStringLiteral(".\n\nO arquivo é grande demais: tem 67.108.865 bytes, e o limite é de 67.108.864 bytes.")},
        // Read whole (64 MB of NUL): refused as no text, not for its size.
        {"no limite", noLimite,
         QStringLiteral("O arquivo ") + noLimite
             + QStringLiteral(" não é um arquivo texto: tem o byte de controle 00 na posição 1.")},
    };
    // Both menu items must refuse every file above in the same way, each with its own prefix.
    const struct {
        const char *comando;
        QString inicio;
    } comandos[] = {{"MnuCargaCEP", InicioFalhaCep}, {"MnuApropCADBAN", InicioFalhaCadban}};

    for (const auto &c : comandos) {
        for (const auto &a : arquivos) {
            SCOPED_TRACE(std::string(c.comando) + " " + a.caso);
            // Clears what earlier passes recorded, so that textos() holds only this pass's box.
            amb.roteiro().limpar();
            tabelasPreenchidas();
            const auto antes = tabelas();

            importar(QString::fromLatin1(c.comando), a.caminho);

            // Exactly one box is shown, with its prefix and cause and nothing more.
            EXPECT_EQ(amb.roteiro().textos(), QStringList{c.inicio + a.causa});
            EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
            EXPECT_EQ(tabelas(), antes);
            EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
            // The import counts as finished even when it refuses the file.
            EXPECT_TRUE(fx::gbImportacaoConcluida);
            // The wait form is not left loaded after the refusal.
            EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
        }
    }
}

// "%1" and "%2" in a line or in the file's name are text like any other: the
// box shows them where they are, and the numbers where theirs are.
TEST_F(ArquivosDasTabelas, MarcasDeArgumentoNoTextoChegamComoEstao)
{
    // A file name containing "%2 %1" would come out swapped or replaced if the message were built
    // by filling in arguments after the name was placed; byte 0x01 sits at position 1.
    const QString binario = arquivoBytes(QStringLiteral("cep %2 %1.txt"), QByteArray("\x01\r\n"));
    const QString grande = arquivoVazado(QStringLiteral("cadban %2.txt"), qint64(64) * 1024 * 1024 + 1);
    // These bytes have no line end, so the single line stops partway through a record.
    const QString cortado = arquivoBytes(QStringLiteral("cep %1%2.txt"), QByteArray("10019070001SAO PAULO SP0100000001999999"));
    const struct {
        const char *caso;
        const char *comando;
        QString caminho;
        QString mensagem;
    } casos[] = {
        {"localidade longa com %1 e %2", "MnuCargaCEP",
         arquivoBytes(QStringLiteral("cepporta.txt"), QByteArray("10019070001%1 %2 LOCALIDADE LONGA0100000001999999B\r\n")),
         InicioFalhaCep
             + QStringLiteral("Linha 1 do arquivo: a localidade \"%1 %2 LOCALIDADE LONGA\" tem mais de 20 caracteres.")},
        {"nome com %2 e %1, arquivo binário", "MnuCargaCEP", binario,
         InicioFalhaCep + QStringLiteral("O arquivo ") + binario
             + QStringLiteral(" não é um arquivo texto: tem o byte de controle 01 na posição 1.")},
        {"nome com %1%2, última linha cortada", "MnuCargaCEP", cortado,
         InicioFalhaCep + QStringLiteral("O arquivo ") + cortado
             + QStringLiteral(" está incompleto: a linha 1, a última, termina no meio do registro, sem o fim de linha.")},
        {"nome com %2, grande demais", "MnuApropCADBAN", grande,
         InicioFalhaCadban + QStringLiteral("Não foi possível abrir o arquivo ") + grande
             + QStringLiteral(".\n\nO arquivo é grande demais: tem 67.108.865 bytes, e o limite é de 67.108.864 bytes.")},
        {"código de agência %1%2", "MnuApropCADBAN",
         arquivoBytes(QStringLiteral("cadban.txt"),
                      (linhaCadban("907", "%1%2", "UM", "SAO PAULO", "BANCO") + QStringLiteral("\r\n")).toLatin1()),
         InicioFalhaCadban + QStringLiteral("Linha 1 do arquivo: o código de agência \"%1%2\" do banco 907 não tem 4 dígitos.")},
    };
    // Each case is checked on its own, with the recorded boxes cleared first.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        importar(QString::fromLatin1(c.comando), c.caminho);
        EXPECT_EQ(amb.roteiro().textos(), QStringList{c.mensagem});
    }
}

} // namespace
