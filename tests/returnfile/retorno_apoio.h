#pragma once

// What the return file tests share: a registered beneficiary whose code has
// the real check digits, titles in both title tables, and return files
// written by the test, record by record.

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "returnfile/retorno.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/qtgtest.h"

#include <QFile>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace fx::teste::retorno400 {

// The first eleven characters of the file's beneficiary and of another one.
// The texts of the boxes an engine left for its screen, in order.
inline QStringList textosDasCaixas(const QList<fx::plataforma::Caixa> &caixas)
{
    QStringList t;
    for (const auto &c : caixas)
        t << c.texto;
    return t;
}

inline const QString Base = QStringLiteral("00011234567");
inline const QString BaseOutro = QStringLiteral("00021234567");

// What the user is told of a file applied with nothing more to say.
inline const QString Sucesso = QStringLiteral("Arquivo apropriado com sucesso. Verifique a situação de cada título na tela de"
                                              " Relaciona Títulos Gerados.");
// The head of the box's list of records applied before, with their count as %1.
inline const QString JaApropriados = QStringLiteral(
    "%1 registro(s) do arquivo já tinham sido apropriados antes (deste arquivo ou de outro) e não foram gravados de novo:\n");

// The code with its check digits from the bank's library (installed first).
inline QString comDigitos(const QString &base) { return base + Bancos::nnumcalc(base, 11).digitos; }

inline void inserirCedente(const QString &codigo, const QString &nome)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                      " cod_inscricao) VALUES (?, ?, 'J', '12345000100')"),
                       {codigo, nome});
}

// A sent title in TBTITULO (or its cleaned-up copy).
inline void inserirTitulo(const QString &tabela, qint64 cod, const QString &cedente, const QString &nosso)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero,"
                                      " Cod_Carteira, Num_Documento, Valor_Titulo, Nome_Sacado, numero_registro,"
                                      " data_registro, cod_ocorrencia, cod_ocorrencia_rejeitada, Ult_atualizacao)"
                                      " VALUES (?, ?, ?, '00', 1, 1, 10.0, 'PAGADOR', 1, '14/03/2024', 0, '',"
                                      " '01/03/2024 09:00:00')")
                           .arg(tabela),
                       {cod, cedente, nosso});
}

// A line of `texto` put at column `coluna` (from 1) of a blank record.
inline void por(QString &registro, int coluna, const QString &texto) { registro.replace(coluna - 1, texto.size(), texto); }

inline QString cabecalho(const QString &campoCodigo)
{
    QString r(400, u' ');
    por(r, 1, QStringLiteral("02RETORNO01COBRANCA"));
    por(r, 27, campoCodigo);
    por(r, 395, QStringLiteral("000001"));
    return r;
}

struct Detalhe {
    QString nosso = QStringLiteral("0001234500");
    QString ocorrencia = QStringLiteral("06");
    QString data = QStringLiteral("140324"); // the occurrence's, ddmmyy
    QString motivos = QString(10, u' ');
    QString especie = QStringLiteral("000000");
    QString vencimento = QStringLiteral("311225");
    QString valor = QStringLiteral("0000000123456");
    QString credito = QStringLiteral("      ");
};

inline QString detalhe(const Detalhe &d, int sequencia)
{
    QString r(400, u' ');
    por(r, 1, QStringLiteral("1"));
    por(r, 18, QStringLiteral("000112345670"));
    por(r, 30, d.especie);
    por(r, 63, d.nosso);
    por(r, 109, d.ocorrencia);
    por(r, 111, d.data);
    por(r, 147, d.vencimento);
    por(r, 153, d.valor);
    por(r, 296, d.credito);
    por(r, 383, d.motivos);
    por(r, 395, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')));
    return r;
}

inline QString trailer(int sequencia)
{
    QString r(400, u' ');
    por(r, 1, QStringLiteral("9"));
    por(r, 395, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')));
    return r;
}

// One title record of a short test file: nosso número with its check
// digits, occurrence, date ddmmyy, species.
struct Reg {
    const char *nosso;
    const char *ocorrencia;
    const char *data;
    const char *especie = "000000";
};

// A file of the beneficiary `codigo` with these records: header, a detail
// each (its seu número `lote`, when given, telling two files of the same
// records apart) and trailer.
inline QStringList linhasDosRegistros(const QString &codigo, const QList<Reg> &registros, int lote = 0)
{
    QStringList linhas{cabecalho(codigo)};
    for (const Reg &r : registros) {
        Detalhe d;
        d.nosso = QString::fromLatin1(r.nosso);
        d.ocorrencia = QString::fromLatin1(r.ocorrencia);
        d.data = QString::fromLatin1(r.data);
        d.especie = QString::fromLatin1(r.especie);
        linhas << detalhe(d, int(linhas.size()) + 1);
        if (lote > 0)
            por(linhas.last(), 117, QStringLiteral("%1").arg(lote, 10, 10, QLatin1Char('0')));
    }
    linhas << trailer(int(linhas.size()) + 1);
    return linhas;
}

// The lines joined by `fim` (and ended by it when `fimNoFinal`), as bytes.
inline QString gravarArquivo(const Ambiente &amb, const QString &nome, const QStringList &linhas, const QByteArray &fim = "\r\n",
                             bool fimNoFinal = true)
{
    const QString caminho = amb.pastaDados() + QLatin1Char('/') + nome;
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        f.write(linhas[i].toLatin1());
        if (i + 1 < linhas.size() || fimNoFinal)
            f.write(fim);
    }
    return caminho;
}

// The four columns the apply writes, of every title of both tables, in one
// text to compare before and after.
inline QStringList fotografiaTitulos()
{
    QStringList linhas;
    for (const char *tabela : {"TBTITULO", "TBTITULO_EXCLUIDO"}) {
        Registros rs = gCnnBanco.consultar(
            QStringLiteral("SELECT Cod_Titulo, cod_ocorrencia, cod_ocorrencia_rejeitada, Cod_Carteira, Nome_Sacado,"
                           " Ult_atualizacao FROM %1 ORDER BY Cod_Titulo")
                .arg(QLatin1String(tabela)));
        for (; !rs.fim(); rs.proximo()) {
            QStringList c{QLatin1String(tabela)};
            for (int i = 0; i < rs.colunas(); ++i)
                c << rs.valor(i).toString();
            linhas << c.join(u'|');
        }
    }
    return linhas;
}

// A registered beneficiary with titles in both tables, and a good file of
// five title records for it.
class RetornoBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
        codigo = comDigitos(Base);
        outro = comDigitos(BaseOutro);
        inserirCedente(codigo, QStringLiteral("EMPRESA MODELO"));
        inserirCedente(outro, QStringLiteral("OUTRA EMPRESA"));
        inserirTitulo(QStringLiteral("TBTITULO"), 1, codigo, QStringLiteral("00012345"));
        inserirTitulo(QStringLiteral("TBTITULO"), 2, codigo, QStringLiteral("12346"));
        // Another beneficiary's title with the number of a line of the file.
        inserirTitulo(QStringLiteral("TBTITULO"), 3, outro, QStringLiteral("00012347"));
        inserirTitulo(QStringLiteral("TBTITULO"), 4, codigo, QStringLiteral("00012348"));
        // A cleaned-up title of the file's beneficiary.
        inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"), 5, codigo, QStringLiteral("00012349"));
    }

    QStringList linhasBoas() const
    {
        Detalhe a; // 12345: occurrence 06, no motives, 1.234,56
        Detalhe b;
        b.nosso = QStringLiteral("0001234601");
        b.ocorrencia = QStringLiteral("03");
        b.motivos = QStringLiteral("0102      ");
        b.valor = QStringLiteral("0000000000001");
        b.credito = QStringLiteral("020124");
        Detalhe c; // the other beneficiary's number
        c.nosso = QStringLiteral("0001234702");
        Detalhe d; // without registration
        d.nosso = QStringLiteral("0001234803");
        d.especie = QStringLiteral("805900");
        Detalhe e; // cleaned up
        e.nosso = QStringLiteral("0001234904");
        e.ocorrencia = QStringLiteral("09");
        return {cabecalho(codigo), detalhe(a, 2), detalhe(b, 3), detalhe(c, 4), detalhe(d, 5), detalhe(e, 6), trailer(7)};
    }

    Ambiente amb;
    QString codigo;
    QString outro;
};

} // namespace fx::teste::retorno400
