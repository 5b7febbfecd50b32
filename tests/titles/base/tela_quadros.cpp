// The parts of the title screens filled from a stored title and read back:
// the payer's and the drawer's frames (types, masks, zeros, refused values)
// and the instruction area (the stack of a stored title's instructions),
// all without running a handler; and an instruction read from the picture of
// a screen as from the area itself.

#include "maskfield/maskfield.h"
#include "shell/twips.h"
#include "tests/support/ambiente.h"
#include "titles/base/fototela.h"
#include "titles/base/quadroinstrucoes.h"
#include "titles/base/quadropessoa.h"
#include "titles/base/telatitulo.h"
#include "titles/base/titulolido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

using titles::InstrucaoLida;
using titles::InstrucaoNaTela;
using titles::PessoaTitulo;
using titles::QuadroInstrucoes;
using titles::QuadroPessoa;

// A title screen with the family's frames only.
class TelaComQuadros : public titles::TelaTitulo {
public:
    // Builds only the payer, drawer and instruction frames, so each test reaches tela.pagador,
    // tela.sacador and tela.instrucoes on a fresh screen without the rest of a title screen.
    TelaComQuadros()
    {
        montarPagador();
        montarSacador();
        montarInstrucoes();
    }
};

// Counts every signal a frame's controls send while it is filled.
struct Sinais {
    // Each lambda holds this, so the counter must stay where it was built while the frame is
    // filled; vezes sums the signals of every control connected, so zero after preencher means no
    // handler could have run.
    explicit Sinais(QuadroPessoa &q)
    {
        // An option the frame lacks is null and is skipped.
        for (QRadioButton *o : {q.cnpj, q.cpf, q.outros})
            if (o)
                QObject::connect(o, &QRadioButton::toggled, [this] { ++vezes; });
        for (fx::MaskField *m : {q.inscricao, q.cep})
            QObject::connect(m, &fx::MaskField::Change, [this] { ++vezes; });
        QObject::connect(q.uf, &QComboBox::currentIndexChanged, [this] { ++vezes; });
    }
    int vezes = 0;
};

// Name, address and city are fixed for every case; the state defaults to lowercase "sp" so that
// each case also checks it is read back as "SP".
PessoaTitulo pessoa(const QString &tipo, const QString &inscricao, const QString &cep = QStringLiteral("01310100"),
                    const QString &uf = QStringLiteral("sp"))
{
    return {tipo, inscricao, QStringLiteral("FULANO"), QStringLiteral("RUA A, 1"), cep, QStringLiteral("SAO PAULO"), uf};
}

TEST(QuadroPessoaPreenchido, OPagadorToma_OTipoAMascaraEOsDigitosDoTitulo)
{
    // tamanhoOutros is the frame's length for "Outros"; tipo and inscricao are what ler must
    // return. For example, "J" with "191" comes back padded to 14 digits, an "O" of 15 characters
    // at length 14 loses its last one, "12A" refused by the CNPJ mask and the unknown type "X"
    // both read back empty.
    const struct {
        const char *caso;
        PessoaTitulo guardado;
        int tamanhoOutros;
        QString tipo;      // read back
        QString inscricao; // read back
    } casos[] = {
        {"CNPJ sem zeros à esquerda", pessoa(QStringLiteral("J"), QStringLiteral("191")), 15, QStringLiteral("J"),
         QStringLiteral("00000000000191")},
        {"CPF em minúscula e com brancos", pessoa(QStringLiteral(" f"), QStringLiteral(" 52998224725 ")), 15, QStringLiteral("F"),
         QStringLiteral("52998224725")},
        {"outros como guardado", pessoa(QStringLiteral("O"), QStringLiteral("ABC 12")), 15, QStringLiteral("O"),
         QStringLiteral("ABC 12")},
        {"outros no tamanho da tela", pessoa(QStringLiteral("O"), QStringLiteral("123456789012345")), 14, QStringLiteral("O"),
         QStringLiteral("12345678901234")},
        {"CNPJ que a máscara recusa", pessoa(QStringLiteral("J"), QStringLiteral("12A")), 15, QStringLiteral("J"), QString()},
        {"tipo desconhecido", pessoa(QStringLiteral("X"), QStringLiteral("191")), 15, QString(), QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TelaComQuadros tela;
        QuadroPessoa &q = *tela.pagador;
        // Set before preencher, so the length limit applies while filling.
        q.tamanhoOutros = c.tamanhoOutros;
        Sinais sinais(q);
        q.preencher(c.guardado);
        // Filling must not emit a single toggled, Change or index signal.
        EXPECT_EQ(sinais.vezes, 0) << "nenhum tratador roda ao preencher";
        const PessoaTitulo lido = q.ler();
        EXPECT_EQ(lido.tipo, c.tipo);
        EXPECT_EQ(lido.inscricao, c.inscricao);
        EXPECT_EQ(lido.nome, QStringLiteral("FULANO"));
        EXPECT_EQ(lido.endereco, QStringLiteral("RUA A, 1"));
        EXPECT_EQ(lido.cep, QStringLiteral("01310100"));
        EXPECT_EQ(lido.cidade, QStringLiteral("SAO PAULO"));
        EXPECT_EQ(lido.uf, QStringLiteral("SP"));
    }
}

// The drawer frame trims the inscription but does not pad it, and a CEP or state it refuses reads
// back empty, with no state item chosen.
TEST(QuadroPessoaPreenchido, OSacadorGuardaOsDigitosComoVieramEUmCepOuUFRecusadosFicamVazios)
{
    TelaComQuadros tela;
    QuadroPessoa &s = *tela.sacador;
    s.preencher(pessoa(QStringLiteral("F"), QStringLiteral(" 191 "), QStringLiteral("0131A100"), QStringLiteral("XX")));
    PessoaTitulo lido = s.ler();
    EXPECT_EQ(lido.tipo, QStringLiteral("F"));
    EXPECT_EQ(lido.inscricao, QStringLiteral("191")) << "o sacador não ganha zeros";
    EXPECT_EQ(lido.cep, QString());
    EXPECT_EQ(lido.uf, QString());
    EXPECT_EQ(s.uf->currentIndex(), -1);

    // A type it does not know keeps the drawer's type and mask.
    TelaComQuadros outra;
    outra.sacador->preencher(pessoa(QString(), QStringLiteral("11222333000181")));
    lido = outra.sacador->ler();
    EXPECT_EQ(lido.tipo, QStringLiteral("J"));
    EXPECT_EQ(lido.inscricao, QStringLiteral("11222333000181"));
}

// preencherInscricao sets only the type and number, leaving the name empty; preencherDados then
// fills the rest without touching the inscription, trimming the CEP and uppercasing the state;
// esvaziar clears both parts and deselects the state.
TEST(QuadroPessoaPreenchido, OsDadosDoCadastroSobreAInscricaoDoTitulo)
{
    TelaComQuadros tela;
    QuadroPessoa &q = *tela.pagador;
    q.preencherInscricao(QStringLiteral("J"), QStringLiteral("11222333000181"));
    EXPECT_TRUE(q.nome->text().isEmpty());
    PessoaTitulo cadastro;
    cadastro.nome = QStringLiteral("DO CADASTRO");
    cadastro.cep = QStringLiteral(" 90010000 ");
    cadastro.uf = QStringLiteral("rs");
    q.preencherDados(cadastro);
    const PessoaTitulo lido = q.ler();
    EXPECT_EQ(lido.inscricao, QStringLiteral("11222333000181"));
    EXPECT_EQ(lido.nome, QStringLiteral("DO CADASTRO"));
    EXPECT_EQ(lido.cep, QStringLiteral("90010000"));
    EXPECT_EQ(lido.uf, QStringLiteral("RS"));
    q.esvaziar();
    EXPECT_EQ(q.ler().inscricao, QString());
    EXPECT_EQ(q.ler().nome, QString());
    EXPECT_EQ(q.uf->currentIndex(), -1);
}

// Sets only the code and type; every other field keeps its default.
InstrucaoLida lida(int codigo, const QString &tipo)
{
    InstrucaoLida i;
    i.codigo = codigo;
    i.tipo = tipo;
    return i;
}

TEST(QuadroInstrucoesPreenchido, AsInstrucoesDoTituloEmpilhamNaOrdemLidaComSeusValores)
{
    InstrucaoLida multa = lida(12, QStringLiteral("Multa"));
    multa.prazo = QStringLiteral("5");
    multa.percentual = Percentual::ler(u"2,5");
    InstrucaoLida abatimento = lida(1, QStringLiteral("Abatimento"));
    abatimento.data = QStringLiteral("0");
    abatimento.valor = Dinheiro::ler(u"1234,5");
    InstrucaoLida desconto = lida(3, QStringLiteral("Desconto"));
    desconto.data = QStringLiteral("05/04/2024");
    desconto.percentual = Percentual::ler(u"2");
    // Read order: 12, 1, the frameless code 99, then 3; 99 has no frame of its own on the screen.
    const QList<InstrucaoLida> lidas{multa, abatimento, lida(99, QStringLiteral("Outra")), desconto};

    // Frames stack from 120 twips, 350 apart: 12 at 120, 1 at 470. When 99 is ignored, 3 takes the
    // next slot at 820; when 99 takes its place, it holds 820 and 3 moves to 1170.
    const struct {
        const char *caso;
        QuadroInstrucoes::CodigoSemQuadro semQuadro;
        int topoDesconto; // twips
    } casos[] = {
        {"código sem quadro ignorado", QuadroInstrucoes::CodigoSemQuadro::Ignorado, 820},
        {"código sem quadro ocupa seu lugar", QuadroInstrucoes::CodigoSemQuadro::OcupaLugar, 1170},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TelaComQuadros tela;
        QuadroInstrucoes &q = *tela.instrucoes;
        int caixas = 0;
        QObject::connect(&q, &QuadroInstrucoes::caixaAlterada, [&caixas] { ++caixas; });
        q.preencher(lidas, c.semQuadro);
        EXPECT_EQ(caixas, 0) << "nenhuma caixa roda seu tratador";
        // Expected tops go through the same twips conversion as the frame, so the check does not
        // depend on screen density.
        EXPECT_EQ(q.Fra_instrucao(12)->y(), twips::paraPixels(120));
        EXPECT_EQ(q.Fra_instrucao(1)->y(), twips::paraPixels(470));
        EXPECT_EQ(q.Fra_instrucao(3)->y(), twips::paraPixels(c.topoDesconto));
        // At least one frame is shown, so the placeholder stays hidden.
        EXPECT_FALSE(q.picespacoInstrucao->isVisibleTo(&tela));
        // Only instructions 1, 3 and 12 end up ticked and visible; 99 ticks nothing.
        for (int nn = 1; nn <= QuadroInstrucoes::NumeroInstrucoes; ++nn) {
            const bool doTitulo = nn == 1 || nn == 3 || nn == 12;
            EXPECT_EQ(q.chkInstrucao(nn)->isChecked(), doTitulo) << nn;
            EXPECT_EQ(q.Fra_instrucao(nn)->isVisibleTo(&tela), doTitulo) << nn;
        }
        EXPECT_EQ(q.chkInstrucao(12)->text(), QStringLiteral("Multa"));
        EXPECT_TRUE(q.chkInstrucao(12)->font().bold());
        EXPECT_EQ(q.txtPrazo_instr12->text(), QStringLiteral("5"));
        // The stored 2.5 shows with one decimal, as 12 and 13 use, while instruction 3's "2" shows
        // as "2,00".
        EXPECT_EQ(q.txtPerc_instr12->text(), QStringLiteral("2,5")) << "12 e 13 com uma casa";
        // 1234,5 shows with a thousands dot and two decimals, and the field stays enabled because
        // its row is ticked.
        EXPECT_EQ(q.txtValor_instr01->text(), QStringLiteral("1.234,50"));
        EXPECT_TRUE(q.txtValor_instr01->isEnabled());
        // A stored date of "0" for instruction 01 reads back as no date.
        EXPECT_EQ(q.instrucao(1).data, QString()) << "a data 0 da instrução 01 é nenhuma";
        EXPECT_EQ(q.MSKDATA_INSTR_03->Text(), QStringLiteral("05/04/2024"));
        EXPECT_EQ(q.txtPerc_Instr03->text(), QStringLiteral("2,00"));
    }
}

TEST(QuadroInstrucoesPreenchido, OEspacoReservadoAparecePorQueNadaFoiMostrado)
{
    const struct {
        const char *caso;
        QList<InstrucaoLida> lidas;
        QuadroInstrucoes::CodigoSemQuadro semQuadro;
        bool espaco;
    } casos[] = {
        {"sem instruções", {}, QuadroInstrucoes::CodigoSemQuadro::OcupaLugar, true},
        {"só um código sem quadro, ignorado",
         {lida(99, QStringLiteral("Outra"))},
         QuadroInstrucoes::CodigoSemQuadro::Ignorado,
         true},
        {"só um código sem quadro, no seu lugar",
         {lida(99, QStringLiteral("Outra"))},
         QuadroInstrucoes::CodigoSemQuadro::OcupaLugar,
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TelaComQuadros tela;
        // Starts the placeholder in the opposite state, so the check proves preencher set it
        // rather than it being left as built.
        tela.instrucoes->picespacoInstrucao->setVisible(!c.espaco);
        tela.instrucoes->preencher(c.lidas, c.semQuadro);
        EXPECT_EQ(tela.instrucoes->picespacoInstrucao->isVisibleTo(&tela), c.espaco);
    }
}

// The photo of the screen must give, for each instruction, what the frame itself returns.
TEST(QuadroInstrucoesPreenchido, AFotoDaTelaGuardaCadaInstrucaoComoOQuadro)
{
    TelaComQuadros tela;
    QuadroInstrucoes &q = *tela.instrucoes;
    // Instruction 2 is ticked with a date and a value, 13 with a term and a three-decimal
    // percentage, and 9 unticked with values that the test expects to read back empty.
    q.definirInstrucao(2, InstrucaoNaTela{true, QStringLiteral("05/04/2024"), QString(), QString(), QStringLiteral("7,50")});
    q.definirInstrucao(13, InstrucaoNaTela{true, QString(), QStringLiteral("10"), QStringLiteral("2,125"), QString()});
    q.definirInstrucao(9, InstrucaoNaTela{false, QStringLiteral("01/05/2024"), QString(), QString(), QStringLiteral("1,00")});
    const titles::FotoTela foto = tela.fotoTela();
    // Compares every instruction, including those never set, so untouched rows must also match.
    for (int nn = 1; nn <= QuadroInstrucoes::NumeroInstrucoes; ++nn) {
        SCOPED_TRACE(nn);
        const InstrucaoNaTela daFoto = titles::instrucaoNaFoto(foto, nn);
        const InstrucaoNaTela doQuadro = q.instrucao(nn);
        EXPECT_EQ(daFoto.marcada, doQuadro.marcada);
        EXPECT_EQ(daFoto.data, doQuadro.data);
        EXPECT_EQ(daFoto.prazo, doQuadro.prazo);
        EXPECT_EQ(daFoto.percentual, doQuadro.percentual);
        EXPECT_EQ(daFoto.valor, doQuadro.valor);
    }
    EXPECT_EQ(titles::instrucaoNaFoto(foto, 2).data, QStringLiteral("05/04/2024"));
    // The percentage is kept as set, longer than typing allows.
    EXPECT_EQ(titles::instrucaoNaFoto(foto, 13).percentual, QStringLiteral("2,125")) << "mais longo do que se digita";
    EXPECT_FALSE(titles::instrucaoNaFoto(foto, 9).marcada);
    EXPECT_EQ(titles::instrucaoNaFoto(foto, 9).valor, QString()) << "uma desmarcada fica vazia";
}

} // namespace
} // namespace fx::teste
