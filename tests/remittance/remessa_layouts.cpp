// The remittance file's records against their layouts
// (bankfiles/layout_remessa.h, whose tables are tested in tests/bankfiles):
// the file written for the golden case keeps every record within its
// layout, the writer refuses a record that is not 400 columns, and the
// record writers format the values they are handed without any database.

#include "tests/remittance/remessa_apoio.h"

#include "bankfiles/layout_remessa.h"
#include "core/arquivos/cp1252.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "remittance/arquivoremessa.h"
#include "remittance/registros400.h"
#include "tests/support/arquivoremessa.h"

#include <QSet>
#include <QTemporaryDir>

namespace fx::teste::remessa400 {
namespace {

using bankfiles::campo;
using bankfiles::Campo400;
using bankfiles::Layout400;
using bankfiles::TipoCampo;
namespace L = bankfiles::remessa;

// The golden file's records must each fit a layout; vistos collects the layouts they matched, one
// entry per kind of record seen.
TEST(LayoutsDaRemessa, OArquivoDoCasoDeReferenciaCabeNosLayouts)
{
    const QByteArray arquivo = lerArquivo(QStringLiteral(FX_GOLDEN_REMESSA "/remessa_cobranca.txt"));
    QSet<QString> vistos;
    EXPECT_TRUE(cabeNosLayouts(arquivo, &vistos));
    // Each record ends in CR LF, so twelve pairs mean twelve records in the golden file.
    EXPECT_EQ(arquivo.count("\r\n"), 12);
    // Every kind of record is in the case.
    EXPECT_EQ(vistos.size(), 7);
}

// Each test gets its own temporary folder, deleted by QTemporaryDir along with the fixture, so no
// file left by one test reaches another.
class GravacaoDeRegistros : public ::testing::Test {
protected:
    QString caminho() const { return m_pasta.path() + QStringLiteral("/r.txt"); }
    QStringList arquivos() const { return arquivosDaPasta(m_pasta.path()); }
    QStringList registros() const
    {
        // The file is read back as CP1252 text and split on the CR LF that ends every record; the
        // last terminator leaves an empty piece, dropped next, so the list holds exactly the
        // records.
        QStringList l = Cp1252::decodificar(lerArquivo(caminho())).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

    QTemporaryDir m_pasta;
};

TEST_F(GravacaoDeRegistros, UmRegistroQueNaoTem400ColunasERecusadoENadaFica)
{
    {
        // Leaving this block destroys the file object without concluding it, and the check after
        // the block requires that this removes everything it wrote.
        remittance::ArquivoRemessa400 arquivo(caminho());
        // The trailer goes in first, so the refused record is number 2, which the expected message
        // names.
        remittance::BprGravaTrailer(arquivo, Dinheiro());
        // A field whose width runs past the sequence number.
        remittance::Registro400 r;
        // Starting at column 395 with width 10, the field ends at column 395 + 10 - 1 = 404, four
        // past the 400 the writer demands.
        r.por(Campo400{"largo_demais", 395, 10, TipoCampo::Numero}, QStringLiteral("1234567890"));
        try {
            // gravar must throw Erro; reaching the next line means the oversized record was
            // accepted.
            arquivo.gravar(r);
            ADD_FAILURE() << "o registro de 404 colunas foi gravado";
        } catch (const Erro &e) {
            EXPECT_EQ(e.descricao(), QStringLiteral("O registro 2 do arquivo de remessa tem 404 colunas em vez de 400."));
        }
        // The number is not used up by the refused record.
        EXPECT_EQ(arquivo.sequencia(), 2);
    }
    // The file was not concluded: neither it nor its temporary file stays.
    EXPECT_EQ(arquivos(), QStringList());
}

TEST_F(GravacaoDeRegistros, OsEscritoresFormatamOsValoresRecebidosSemBanco)
{
    remittance::TituloRemessa t;
    t.codCedente = Cedente;
    t.chaveCliente = QStringLiteral("CHAVE");
    // The nosso número is zero-padded to eight digits and followed by its check digit padded to
    // two: 123 and 4 give 0000012304.
    t.nossoNumero = QStringLiteral("123");
    t.ncNossoNumero = QStringLiteral("4");
    t.letraCarteira = QStringLiteral("K");
    t.seuNumero = QStringLiteral("SEU-1");
    t.tipoVencimento = QStringLiteral("d");
    // The date arrives as dd/mm/yyyy and is written as ddmmyy: 15/03/2027 becomes 150327.
    t.dataVencimento = QStringLiteral("15/03/2027");
    // The value is written as a count of units, zero-padded to thirteen digits: 123456 becomes
    // 0000000123456.
    t.valor = Dinheiro::deUnidades(123456);
    t.respImpressao = QStringLiteral("C");
    t.aceite = QStringLiteral("N");
    t.dataEmissao = QStringLiteral("01/03/2027");
    // A payer of type F with an 11-digit document gives inscription type 01 and the number padded
    // to fourteen digits; the city comes out in capitals with its accent kept.
    t.sacado = {QStringLiteral("F"),       QStringLiteral("12345678901"), QStringLiteral("Pagador"), QStringLiteral("Rua A"),
                QStringLiteral("1310100"), QStringLiteral("São Paulo"),   QStringLiteral("sp")};
    // A drawer with a document gets its own record (r[3], where type J gives 02) and also puts its
    // number and name in the detail's drawer-or-message field.
    t.sacador = {
        QStringLiteral("J"), QStringLiteral("99"), QStringLiteral("Sacador"), QString(), QString(), QString(), QString()};
    remittance::InstrucaoRemessa juros;
    juros.codigo = 8;
    juros.codRemessa = QStringLiteral("31");
    juros.valor = Dinheiro::deUnidades(150);
    t.instrucoes << juros;
    // The empty line is dropped, which leaves four lines at three per message record: um, dois and
    // tres go in r[1], and quatro goes alone in r[2] with its other lines blank.
    t.mensagens << remittance::MensagemRemessa{QStringLiteral("F"), QStringLiteral("um\n\ndois\ntres\nquatro")};
    t.inscricaoCedente = QStringLiteral("00012345000100");
    t.larguraMensagem = 90;

    // The write-off's number 77 and check digit 1 are padded the same way, to 0000007701, and its
    // value field is all zeros.
    remittance::BaixaRemessa b{Cedente, QStringLiteral("77"), QStringLiteral("1")};
    {
        remittance::ArquivoRemessa400 arquivo(caminho());
        remittance::BprGravaDetalheTitulo(arquivo, t);
        remittance::BprGravaDetalheBaixa(arquivo, b);
        teste::concluirArquivoRemessa(arquivo);
    }
    const QStringList r = registros();
    ASSERT_EQ(r.size(), 5); // detail, two message records, drawer, write-off
    namespace D = L::detalhe;
    namespace M = L::mensagem;
    EXPECT_EQ(campo(r[0], D::NossoNumero), QStringLiteral("0000012304"));
    EXPECT_EQ(campo(r[0], D::SacadorOuMensagem).trimmed(), QStringLiteral("99 Sacador"));
    EXPECT_EQ(campo(r[0], D::Vencimento), QStringLiteral("150327"));
    EXPECT_EQ(campo(r[0], D::Valor), QStringLiteral("0000000123456"));
    EXPECT_EQ(campo(r[0], D::EspecieDocumento), QStringLiteral("08"));
    EXPECT_EQ(campo(r[0], D::TipoJuros) + campo(r[0], D::Juros), QStringLiteral("0000000000150"));
    EXPECT_EQ(campo(r[0], D::TipoInscricao) + campo(r[0], D::Inscricao), QStringLiteral("0100012345678901"));
    EXPECT_EQ(campo(r[0], D::Cidade).trimmed(), QStringLiteral("SÃO PAULO"));
    // Message records carry occurrence 94 and the beneficiary's inscription, taken from
    // inscricaoCedente.
    EXPECT_EQ(campo(r[1], M::Ocorrencia), QStringLiteral("94"));
    EXPECT_EQ(campo(r[1], M::InscricaoCedente), QStringLiteral("00012345000100"));
    // Each message line is preceded by a control column, which here holds 0 before dois.
    EXPECT_EQ(campo(r[1], M::Controle[1]) + campo(r[1], M::Linha[1]).trimmed(), QStringLiteral("0dois"));
    EXPECT_EQ(campo(r[2], M::Linha[0]).trimmed(), QStringLiteral("quatro"));
    EXPECT_EQ(campo(r[2], M::Linha[1]).trimmed(), QString());
    EXPECT_EQ(campo(r[3], D::Ocorrencia), QStringLiteral("14"));
    EXPECT_EQ(campo(r[3], D::TipoInscricao) + campo(r[3], D::Inscricao), QStringLiteral("0200000000000099"));
    EXPECT_EQ(campo(r[4], D::Ocorrencia) + campo(r[4], D::NossoNumero) + campo(r[4], D::Valor),
              QStringLiteral("0200000077010000000000000"));
    // Every record decodes to exactly 400 characters, and an accented letter counts as one.
    for (const QString &x : r)
        EXPECT_EQ(x.size(), 400);
}

} // namespace
} // namespace fx::teste::remessa400
