// The beneficiary list window and its printed list.

#include "registers/cedente.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/filtros.h"
#include "registers/cedente_dados.h"
#include "shell/imagens.h"
#include "shell/impressora.h"
#include "shell/principal.h"
#include "shell/relatorio.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace fx::registers {

namespace {
// The menu items that act on listed rows. The constructor and any search that finds nothing switch
// them off, and a search that finds at least one row switches them on, so they are never offered
// over an empty list.
const QStringList ItensDependentesDeLinhas = {QStringLiteral("MnuAltCed"), QStringLiteral("MnuExcCed"),
                                              QStringLiteral("MnuConsCed"), QStringLiteral("MnuRelCed")};

// Formats an inscription by its type letter. "F" pads to 11 digits and puts a hyphen before the
// last two, and "J" pads to 14 and splits them 8/4/2. For example, "J" with "12345678000199" gives
// "12345678/0001-99", and "F" with "1234567890" gives "012345678-90". Longer input is not cut, so
// the extra characters end up in the last part. Any other letter, including a lowercase one, gives
// an empty string.
QString formatarInscricao(const QString &tipo, const QString &inscricao)
{
    if (tipo == QStringLiteral("F")) {
        const QString c = inscricao.trimmed().rightJustified(11, u'0');
        return c.left(9) + u'-' + c.mid(9);
    }
    if (tipo == QStringLiteral("J")) {
        const QString c = inscricao.trimmed().rightJustified(14, u'0');
        return c.left(8) + u'/' + c.mid(8, 4) + u'-' + c.mid(12);
    }
    return QString();
}

// Pads the postal code with zeros to 8 characters and puts a hyphen after the fifth. For example,
// "1310100" becomes "01310-100", and an empty value becomes "00000-000".
QString formatarCep(const QString &cep)
{
    const QString c = cep.trimmed().rightJustified(8, u'0');
    return c.left(5) + u'-' + c.mid(5);
}
} // namespace

// Builds the name filter inside the filter frame and then the eight list columns. Only the name
// and code columns get a visible width.
FrmCedente_relaciona::FrmCedente_relaciona(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(TelaCedenteLista);
    setWindowTitle(QStringLiteral("Relaciona Beneficiários"));

    LblNomCed = new QLabel(QStringLiteral("Beneficiário:"), fraFiltros);
    LblNomCed->setObjectName(QStringLiteral("LblNomCed"));
    posicionar(LblNomCed, QRect(285, 300, 900, 240));
    TxtNomeCedente = new QLineEdit(fraFiltros);
    TxtNomeCedente->setObjectName(QStringLiteral("TxtNomeCedente"));
    TxtNomeCedente->setMaxLength(50);
    TxtNomeCedente->setToolTip(QStringLiteral("Nome do Cedente"));
    posicionar(TxtNomeCedente, QRect(1200, 195, 4110, 360));
    instalarFiltroTecla(TxtNomeCedente, filtroComEnter(FiltroTeclaTexto));

    lvwRelaciona->adicionarColuna(QStringLiteral("Nome Beneficiário"), 4440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Código"), 1440);
    // These columns have zero width, so they stay out of sight. They still hold their texts, which
    // BprImprimeRelatorio reads back through subItem to print the full record.
    lvwRelaciona->adicionarColuna(QStringLiteral("Tipo Inscrição"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Inscrição"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Endereço"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Cidade"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("CEP"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("UF"), 0);

    // Rows are identified by the code column.
    definirColunaChave(Codigo);
    // Include and print are always offered. Change, delete and view are offered only when exactly
    // one row is selected.
    definirPopup(QStringLiteral("Mnupopup_Cedente"), {{QStringLiteral("MnuIncCed"), regraPopup::sempre},
                                                      {QStringLiteral("MnuAltCed"), regraPopup::exatamenteUma},
                                                      {QStringLiteral("MnuExcCed"), regraPopup::exatamenteUma},
                                                      {QStringLiteral("MnuConsCed"), regraPopup::exatamenteUma},
                                                      {QStringLiteral("MnuRelCed"), regraPopup::sempre}});
    definirComandoConsulta(QStringLiteral("MnuConsCed"));
    definirTelaInclusao(TelaCedenteInclusao);

    // The list is empty until the first search, so the row items start disabled.
    habilitarItens(ItensDependentesDeLinhas, false);
}

QWidget *FrmCedente_relaciona::campoFocoAtivacao() const { return TxtNomeCedente; }

// Counts as blank when the field is empty or holds only spaces.
bool FrmCedente_relaciona::filtroEmBranco() const { return TxtNomeCedente->text().trimmed().isEmpty(); }

void FrmCedente_relaciona::CmdPesquisa_Click()
{
    iniciarPesquisa();
    // The typed name is passed as it stands, untrimmed. How it matches is decided by
    // cedentes::listar.
    Registros rs = cedentes::listar(gCnnBanco, TxtNomeCedente->text());
    const qint64 n = rs.quantidade();
    if (n < 1) {
        LblRegs->setText(QStringLiteral("Nenhum Beneficiário foi encontrado"));
        habilitarItens(ItensDependentesDeLinhas, false);
        return;
    }
    habilitarItens(ItensDependentesDeLinhas, true);
    {
        // The braces make the load guard end right after the rows are added, before the count
        // label is written.
        ListView::Carga carga(*lvwRelaciona);
        lvwRelaciona->reservar(int(n));
        for (; !rs.fim(); rs.proximo()) {
            // The type letter is trimmed and uppercased once. It serves both the type name and
            // formatarInscricao, whose comparison is case-sensitive. An unknown letter leaves both
            // the type and the inscription columns empty.
            const QString tipo = rs.texto(QStringLiteral("Tipo_inscricao_cedente")).trimmed().toUpper();
            QString nomeTipo;
            if (tipo == QStringLiteral("F"))
                nomeTipo = QStringLiteral("CPF");
            else if (tipo == QStringLiteral("J"))
                nomeTipo = QStringLiteral("CNPJ");
            lvwRelaciona->adicionar({rs.texto(QStringLiteral("Nome_Cedente")),
                                     formatarCodigoCedente(rs.texto(QStringLiteral("Cod_Cedente"))), nomeTipo,
                                     formatarInscricao(tipo, rs.texto(QStringLiteral("Cod_Inscricao"))),
                                     rs.texto(QStringLiteral("Endereco")), rs.texto(QStringLiteral("Cidade")),
                                     formatarCep(rs.texto(QStringLiteral("CEP"))), rs.texto(QStringLiteral("UF"))});
        }
    }
    // Here n is at least 1, so only the singular and plural wordings are needed.
    LblRegs->setText(n == 1 ? QStringLiteral("Foi encontrado 1 Beneficiário")
                            : QStringLiteral("Foram encontrados ") + QString::number(n) + QStringLiteral(" Beneficiários"));
}

bool FrmCedente_relaciona::BprImprimeRelatorio()
{
    ParametrosRelatorio p;
    p.titulo = Titulo;
    p.fimPagina = FimPagina;
    p.largura = 170;
    // The main window's first logo image is preferred. When there is no main window or its list is
    // empty, the default report logo is used.
    if (FrmPrincipal *principal = FrmPrincipal::atual(); principal && !principal->ImageList_logo().isEmpty())
        p.logo = principal->ImageList_logo().first();
    else
        p.logo = Imagens::logoRelatorio();
    // The header and each printed line use the same eight widths, in the same order. Changing one
    // without the other misaligns the columns.
    p.cabecalho << RelatorioPadraoLista::campos({{QStringLiteral("Nome do Beneficiário"), 35},
                                                 {QStringLiteral("Código"), 15},
                                                 {QStringLiteral("Tipo Inscr."), 4},
                                                 {QStringLiteral("Inscrição"), 17},
                                                 {QStringLiteral("Endereço"), 40},
                                                 {QStringLiteral("Cidade"), 20},
                                                 {QStringLiteral("CEP"), 9},
                                                 {QStringLiteral("UF"), 2}});
    // The rows to print are chosen from the state of the print-all group box.
    const QList<int> linhas = linhasParaImprimir(gbImprimeTodosCedentes);
    return executarRelatorio(QStringLiteral("Relação de Beneficiários"), [&](Impressora &imp) {
        RelatorioPadraoLista r(imp, p);
        r.iniciar();
        for (int i : linhas) {
            // Before each line, the page is closed when the current one has run past its end.
            if (r.passaDoFimDaPagina())
                r.fecharPagina();
            r.imprimirLinha(RelatorioPadraoLista::campos({{lvwRelaciona->texto(i), 35},
                                                          {lvwRelaciona->subItem(i, Codigo), 15},
                                                          {lvwRelaciona->subItem(i, TipoInscr), 4},
                                                          {lvwRelaciona->subItem(i, Inscricao), 17},
                                                          {lvwRelaciona->subItem(i, Endereco), 40},
                                                          {lvwRelaciona->subItem(i, Cidade), 20},
                                                          {lvwRelaciona->subItem(i, Cep), 9},
                                                          {lvwRelaciona->subItem(i, Uf), 2}}));
        }
        // The value returned is whatever executarRelatorio reports for the run.
        r.concluir();
    });
}

} // namespace fx::registers
