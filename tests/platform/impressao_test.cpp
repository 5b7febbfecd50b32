/*
 * Tests print jobs started through iniciarImpressao and through the production backend, with the
 * fixture's Roteiro installed as the backend and a fixed clock naming the PDFs. Each job is
 * started with opcoes, painted through escrever on its dispositivo, and then either ended with
 * terminar or dropped with abortar. The checks read back what the Roteiro recorded: its impressoes
 * list, the ultimoPdf path, the mostradas boxes and the queued answers. Each PDF is written in the
 * folder given by Caminhos::pastaDados, under the fixture's temporary program folder. The later
 * tests cover creating that folder, file modes under any umask, the user's chosen printer, and how
 * the test environment forgets that choice.
 */
#include "tests/platform/plataforma_teste.h"

#include "platform/impressao.h"
#include "tests/support/ambiente.h"
#include "tests/support/modos.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPrinterInfo>

namespace fx::plataforma::teste {
namespace {

using fx::teste::modoDe;
using fx::teste::UmaskDoTeste;

class ImpressaoTeste : public PlataformaTeste {
protected:
    // Builds print options with landscape always on, which the first test reads back as
    // r.opcoes.paisagem. forcarPdf defaults to false, so the job goes to a file only when the
    // caller asks for one or no printer is found.
    static OpcoesImpressao opcoes(const QString &nome, bool forcarPdf = false)
    {
        OpcoesImpressao o;
        o.nomeDocumento = nome;
        o.paisagem = true;
        o.forcarPdf = forcarPdf;
        return o;
    }

    // Paints one text per page with a single QPainter, calling novaPagina before every page except
    // the first. So n strings give n pages: two strings make one novaPagina call and r.paginas ==
    // 2. The painter ends when it leaves scope, before the caller calls terminar.
    static void escrever(TrabalhoImpressao &t, const QStringList &paginas)
    {
        QPainter p(t.dispositivo());
        p.setFont(QFont(QStringLiteral("Courier New"), 12));
        for (int i = 0; i < paginas.size(); ++i) {
            if (i > 0) {
                ASSERT_TRUE(t.novaPagina());
            }
            p.drawText(QPointF(200, 400), paginas[i]);
        }
    }

    // The path a PDF of this name should have: the name joined onto the folder returned by
    // Caminhos::pastaDados.
    static QString pdfEsperado(const QString &nome) { return QDir(fx::Caminhos::pastaDados()).filePath(nome); }
};

TEST_F(ImpressaoTeste, TrabalhoDoRoteiroGravaUmPdfLegivel)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";

    // Default options give a printer job, yet the Roteiro still writes a PDF that the test can
    // read back.
    auto t = iniciarImpressao(opcoes(QStringLiteral("Relatório de Sacados")));
    ASSERT_NE(t, nullptr);
    escrever(*t, {QStringLiteral("PÁGINA     -        001"), QStringLiteral("QMXRM31 - FIM")});
    EXPECT_TRUE(t->terminar());

    // It stands for the printer: no box about a file.
    EXPECT_FALSE(t->paraPdf());
    EXPECT_TRUE(m_roteiro.mostradas().isEmpty());

    // Exactly one job was recorded. Its page count of 2 comes from the two strings passed to
    // escrever.
    ASSERT_EQ(m_roteiro.impressoes().size(), 1);
    const ImpressaoRoteiro &r = *m_roteiro.impressoes().first();
    EXPECT_EQ(r.estado, ImpressaoRoteiro::Estado::Terminada);
    EXPECT_EQ(r.paginas, 2);
    EXPECT_TRUE(r.opcoes.paisagem);
    // The file name is the document name with its blanks turned to underscores, followed by the
    // fixed clock's date and time.
    EXPECT_EQ(m_roteiro.ultimoPdf(), pdfEsperado(QStringLiteral("Relatório_de_Sacados_20240305_140709.pdf")));

    // pdftotext lays blanks out by width: compare with single blanks.
    const QString texto = textoDoPdf(m_roteiro.ultimoPdf());
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("PÁGINA - 001"))) << texto.toStdString();
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("QMXRM31 - FIM"))) << texto.toStdString();
    // pdftotext ends each page with a form feed, so two pages give two \f characters.
    EXPECT_EQ(texto.count(u'\f'), 2) << "duas páginas";
}

TEST_F(ImpressaoTeste, NomeDoPdfVemDoDocumentoEDoRelogioSemRepetir)
{
    struct Caso {
        QString documento;
        QString arquivo;
    };
    // The clock is fixed, so repeats within the same second get the suffixes _2 and _3. The
    // characters '/', ':', '*' and blanks become '_', so '../../etc/x' stays inside the data
    // folder. An empty document name gets a default name.
    const Caso casos[] = {
        {QStringLiteral("Boletos"), QStringLiteral("Boletos_20240305_140709.pdf")},
        {QStringLiteral("Boletos"), QStringLiteral("Boletos_20240305_140709_2.pdf")}, // same second
        {QStringLiteral("Boletos"), QStringLiteral("Boletos_20240305_140709_3.pdf")},
        {QStringLiteral("Títulos a/receber: 05*03"), QStringLiteral("Títulos_a_receber__05_03_20240305_140709.pdf")},
        {QStringLiteral("../../etc/x"), QStringLiteral("_.._etc_x_20240305_140709.pdf")},
        {QString(), QStringLiteral("Faturix_20240305_140709.pdf")},
    };
    std::vector<std::unique_ptr<TrabalhoImpressao>> abertos; // open jobs hold their names
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento.toStdString());
        auto t = iniciarImpressao(opcoes(c.documento));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(m_roteiro.ultimoPdf(), pdfEsperado(c.arquivo));
        // The file exists as soon as the job starts, before anything is painted, and that is why
        // the next job's name must differ.
        EXPECT_TRUE(QFileInfo::exists(m_roteiro.ultimoPdf()));
        abertos.push_back(std::move(t));
    }
}

// abortar must work while a QPainter is still active on the device. It ends that painter, deletes
// the half-written file and marks the job as aborted.
TEST_F(ImpressaoTeste, AbortarApagaOPdfMesmoComPintorAberto)
{
    auto t = iniciarImpressao(opcoes(QStringLiteral("Boletos")));
    ASSERT_NE(t, nullptr);
    const QString pdf = m_roteiro.ultimoPdf();
    QPainter p(t->dispositivo()); // the command failed while painting
    p.drawText(QPointF(100, 100), QStringLiteral("meio boleto"));
    t->abortar();
    EXPECT_FALSE(p.isActive());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(m_roteiro.impressoes().first()->estado, ImpressaoRoteiro::Estado::Abortada);
    // Once aborted, the job cannot be ended as if it had printed.
    EXPECT_FALSE(t->terminar());
    // Neither abortar nor the refused terminar shows a box.
    EXPECT_TRUE(m_roteiro.mostradas().isEmpty());
}

// Destroying a job without calling terminar, here by unwinding from the throw, aborts it and
// removes its PDF. The painter is declared after the job, so it is destroyed first.
TEST_F(ImpressaoTeste, TrabalhoLargadoPorUmErroEAbortado)
{
    QString pdf;
    try {
        auto t = iniciarImpressao(opcoes(QStringLiteral("Boletos")));
        ASSERT_NE(t, nullptr);
        pdf = m_roteiro.ultimoPdf();
        QPainter p(t->dispositivo());
        p.drawText(QPointF(100, 100), QStringLiteral("primeiro título"));
        throw std::runtime_error("falha ao montar o segundo título");
    } catch (const std::runtime_error &) { }
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(m_roteiro.impressoes().first()->estado, ImpressaoRoteiro::Estado::Abortada);
}

// Calling abortar after a successful terminar keeps the finished PDF, and a second terminar
// returns false.
TEST_F(ImpressaoTeste, TerminadoNaoEApagadoPorAbortarDepois)
{
    auto t = iniciarImpressao(opcoes(QStringLiteral("Vazio")));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->terminar()); // nothing painted: still a readable document
    t->abortar();
    EXPECT_FALSE(t->terminar());
    QFile f(m_roteiro.ultimoPdf());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF starts with the five-byte header "%PDF-".
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
}

// Where the job goes to a file, the user is told the path once it is whole.
TEST_F(ImpressaoTeste, PdfAvisaOCaminhoAoTerminar)
{
    struct Caso {
        const char *nome;
        bool haImpressora;
        bool forcarPdf;
        QString aviso; // the box's words before the path
    };
    // The two ways a job goes to a file are no printer being simulated, or forcarPdf being asked
    // while a printer exists. Only the box's lead sentence differs between them.
    const Caso casos[] = {
        {"sem impressora", false, false, QStringLiteral("Não foi encontrada impressora. O documento foi gravado no arquivo:\n")},
        {"arquivo pedido", true, true, QStringLiteral("O documento foi gravado no arquivo:\n")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // limpar resets what the Roteiro recorded, so ultimoPdf and mostradas refer to this case
        // only.
        m_roteiro.limpar();
        m_roteiro.simularImpressora(c.haImpressora);
        auto t = iniciarImpressao(opcoes(QStringLiteral("Relatório"), c.forcarPdf));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->paraPdf());
        EXPECT_EQ(t->destino(), m_roteiro.ultimoPdf());
        escrever(*t, {QStringLiteral("FIM")});
        EXPECT_TRUE(m_roteiro.mostradas().isEmpty()) << "nada antes de terminar";
        // The box is shown during terminar, so its OK answer must be queued first. An answer left
        // unused would fail TearDown.
        m_roteiro.responder(Resposta::Ok);
        EXPECT_TRUE(t->terminar());
        ASSERT_EQ(m_roteiro.mostradas().size(), 1);
        const Caixa caixa = m_roteiro.ultima();
        EXPECT_EQ(caixa.texto, c.aviso + m_roteiro.ultimoPdf());
        EXPECT_TRUE(caixa.texto.contains(m_roteiro.ultimoPdf()));
        EXPECT_EQ(caixa.titulo, QStringLiteral("Impressão"));
        EXPECT_EQ(caixa.icone, Icone::Informacao);
        EXPECT_EQ(caixa.botoes, Botoes::Ok);
        EXPECT_TRUE(QFileInfo(m_roteiro.ultimoPdf()).size() > 0);
    }
    // The two AvisoPdf kinds must produce different words for the same path.
    EXPECT_NE(textoPdfGravado(QStringLiteral("/a.pdf"), AvisoPdf::SemImpressora),
              textoPdfGravado(QStringLiteral("/a.pdf"), AvisoPdf::ArquivoPedido));
}

// When the Roteiro is told to fail, iniciarImpressao returns null and records no job.
TEST_F(ImpressaoTeste, FalhaAoIniciarDaNulo)
{
    m_roteiro.falharImpressao(true);
    EXPECT_EQ(iniciarImpressao(opcoes(QStringLiteral("Boletos"))), nullptr);
    EXPECT_TRUE(m_roteiro.impressoes().isEmpty());
}

TEST_F(ImpressaoTeste, PastaDeDadosInutilizavelNaoIniciaOTrabalho)
{
    // A file where the data folder should be: nothing can be written there,
    // whoever runs the test.
    QFile ocupante(fx::Caminhos::pastaDados());
    ASSERT_TRUE(ocupante.open(QIODevice::WriteOnly));
    ocupante.close();
    EXPECT_EQ(iniciarImpressao(opcoes(QStringLiteral("Boletos"))), nullptr);
    // The production backend, asked for a file, also returns null when it has nowhere to write.
    EXPECT_EQ(backendProducao().iniciarImpressao(opcoes(QStringLiteral("Boletos"), true)), nullptr);
}

// The fixture's data folder does not exist yet, and starting a job creates it.
TEST_F(ImpressaoTeste, PastaDeDadosAusenteECriada)
{
    ASSERT_FALSE(QFileInfo::exists(fx::Caminhos::pastaDados()));
    auto t = iniciarImpressao(opcoes(QStringLiteral("Boletos")));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->terminar());
    EXPECT_TRUE(QFileInfo::exists(m_roteiro.ultimoPdf()));
}

// A PDF holds what the database holds: read and written by its owner and
// group only, as the database, and so is a data folder made for it.
TEST_F(ImpressaoTeste, PdfEPastaCriadaTemOModoDoBancoQualquerQueSejaAUmask)
{
    // The expected modes keep group write, which a 022 umask would clear, so the modes must be set
    // outright.
    const UmaskDoTeste umask(022);
    struct Caso {
        const char *nome;
        bool producao;
        bool pastaExiste;
    };
    const Caso casos[] = {
        {"roteiro, pasta de dados criada", false, false},
        {"producao, pasta de dados criada", true, false},
        {"producao, pasta de dados existente", true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        m_roteiro.limpar();
        const QString pasta = fx::Caminhos::pastaDados();
        // Each case starts with no data folder. The last case then creates the folder with mode
        // 0700.
        QDir(pasta).removeRecursively();
        if (c.pastaExiste) {
            ASSERT_TRUE(QDir().mkpath(pasta));
            ASSERT_TRUE(QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        auto t = c.producao ? backendProducao().iniciarImpressao(opcoes(QStringLiteral("Boletos"), true))
                            : iniciarImpressao(opcoes(QStringLiteral("Boletos")));
        ASSERT_NE(t, nullptr);
        // Production jobs report their path through destino.
        const QString pdf = c.producao ? t->destino() : m_roteiro.ultimoPdf();
        escrever(*t, {QStringLiteral("SACADO")});
        // Here only the production job, which is forced to a file, shows the written-file box that
        // needs a queued answer.
        if (c.producao)
            m_roteiro.responder(Resposta::Ok);
        EXPECT_TRUE(t->terminar());
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        EXPECT_EQ(modoDe(pdf), 0660u);
        // A folder the user made keeps the mode the user gave it.
        EXPECT_EQ(modoDe(pasta), c.pastaExiste ? 0700u : 0770u);
    }
}

// The production rule, with the box going to the script.
TEST_F(ImpressaoTeste, ProducaoPedidoDeArquivoGravaPdfNaPastaDeDados)
{
    // With forcarPdf set, the production backend writes to the data folder under the same naming
    // rule the Roteiro uses.
    auto t = backendProducao().iniciarImpressao(opcoes(QStringLiteral("Remessa"), true));
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->paraPdf());
    EXPECT_EQ(t->destino(), pdfEsperado(QStringLiteral("Remessa_20240305_140709.pdf")));
    escrever(*t, {QStringLiteral("CONFERÊNCIA")});
    m_roteiro.responder(Resposta::Ok);
    EXPECT_TRUE(t->terminar());
    EXPECT_EQ(m_roteiro.ultima().texto, QStringLiteral("O documento foi gravado no arquivo:\n") + t->destino());
    // The text check is optional, so the rest of the test still runs where pdftotext is missing.
    if (temPdftotext()) {
        EXPECT_TRUE(textoDoPdf(t->destino()).contains(QStringLiteral("CONFERÊNCIA")));
    }
}

TEST_F(ImpressaoTeste, ProducaoSemImpressoraCaiNoPdf)
{
    // Runs only where no printer is configured, so the production backend has to fall back to a
    // PDF.
    if (!impressoraAtual().isNull())
        GTEST_SKIP() << "esta máquina tem impressora";
    auto t = backendProducao().iniciarImpressao(opcoes(QStringLiteral("Boletos")));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->paraPdf());
    m_roteiro.responder(Resposta::Ok);
    EXPECT_TRUE(t->terminar());
    EXPECT_EQ(m_roteiro.ultima().texto,
              QStringLiteral("Não foi encontrada impressora. O documento foi gravado no arquivo:\n") + t->destino());
}

TEST_F(ImpressaoTeste, ImpressoraEscolhidaQueSumiuVoltaAoPadrao)
{
    // The stored choice is kept as given, but impressoraAtual ignores an unknown printer and
    // returns the system default.
    definirImpressoraEscolhida(QStringLiteral("impressora-que-nao-existe"));
    EXPECT_EQ(impressoraEscolhida(), QStringLiteral("impressora-que-nao-existe"));
    EXPECT_EQ(impressoraAtual().printerName(), QPrinterInfo::defaultPrinter().printerName());
    // A null QPrinterInfo gives no job.
    EXPECT_EQ(iniciarImpressora(QPrinterInfo(), opcoes(QStringLiteral("x"))), nullptr);
    // Clears the choice so that later tests see none.
    definirImpressoraEscolhida(QString());
}

// No test prints on the printer another test chose: the tests' environment
// forgets it as it is made and as it ends.
TEST_F(ImpressaoTeste, AmbienteDeTesteEsqueceAImpressoraEscolhida)
{
    definirImpressoraEscolhida(QStringLiteral("impressora-do-outro-usuario"));
    {
        // Constructing the environment forgets the choice made before it, and its destructor
        // forgets the one made inside it.
        fx::teste::Ambiente amb;
        EXPECT_TRUE(impressoraEscolhida().isEmpty());
        definirImpressoraEscolhida(QStringLiteral("impressora-deste-teste"));
    }
    EXPECT_TRUE(impressoraEscolhida().isEmpty());
    instalar(&m_roteiro); // the environment's end put the real dialogs back
}

} // namespace
} // namespace fx::plataforma::teste
