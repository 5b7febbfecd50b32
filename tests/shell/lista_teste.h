/*
 * Connects ListaPadrao to a recorded main window through ServicosLista: servicos() builds closures
 * over the PrincipalFalsa, and the list calls them to set the status panel, fetch menus and items,
 * run commands and show modal screens. ListaTitulosTeste fills its list view from TBTITULO on each
 * search, keeps hidden text columns as sort keys, and prints through executarRelatorio with the
 * parameters parametros() builds. Because every closure holds a pointer to the PrincipalFalsa,
 * that object has to outlive any list built from its services and must not be moved once
 * servicos() has been called.
 */
#pragma once

// A list screen built on ListaPadrao for the tests: the live titles with a
// payer-name filter, a date and an amount column that sort through hidden
// "ordena" columns, a pop-up of four items, and a printed list in the
// report frame. Beside it, a stand-in for the main window's side of the
// list services, which records what the list asked of it.

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "shell/impressora.h"
#include "shell/lista.h"
#include "shell/relatorio.h"
#include <cmath>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

#include "tests/support/qtgtest.h"
#include <memory>
#include <ostream>

namespace fx::teste {

// The main window's part: a pop-up menu with its items, the status panel,
// the commands run and the modal screens shown.
struct PrincipalFalsa {
    // Named as definirPopup expects, so the list finds this menu through the menu service.
    std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();
    // Starts non-empty so a test can see the list overwrite it.
    QString painel1 = QStringLiteral("texto anterior");
    // Command names the list ran, in call order.
    QStringList comandos;
    QStringList modais;

    PrincipalFalsa()
    {
        menu->setObjectName(QStringLiteral("Mnupopup_Teste"));
        // One action per pop-up item, named as definirPopup and habilitarItens refer to them.
        for (const char *nome : {"MnuIncTeste", "MnuAltTeste", "MnuExcTeste", "MnuConsTeste", "MnuRelTeste"}) {
            QAction *a = menu->addAction(QString::fromLatin1(nome));
            a->setObjectName(QString::fromLatin1(nome));
        }
    }

    QAction *item(const QString &nome) const { return acaoDoMenu(menu.get(), nome); }

    ServicosLista servicos()
    {
        ServicosLista s;
        // Each closure captures this, so the services work only while this object lives at the
        // same address.
        s.definirPainel1 = [this](const QString &t) { painel1 = t; };
        s.item = [this](const QString &n) { return item(n); };
        // Only a request for this menu's exact name gets it; any other name gets nullptr.
        s.menu = [this](const QString &n) { return n == menu->objectName() ? menu.get() : nullptr; };
        s.executar = [this](const QString &n) { comandos << n; };
        s.mostrarModal = [this](const QString &t) { modais << t; };
        return s;
    }
};

class ListaTitulosTeste : public ListaPadrao {
public:
    // Values follow the order the columns are added below; the last two are added with width 0 and
    // hold the sort keys.
    enum Coluna { NossoNumero, Pagador, Vencimento, Valor, OrdenaData, OrdenaValor };

    explicit ListaTitulosTeste(ServicosLista servicos)
        : ListaPadrao(nullptr, std::move(servicos))
    {
        setObjectName(QStringLiteral("FrmTitulos_teste"));
        setWindowTitle(QStringLiteral("Relaciona Títulos"));
        TxtNome = new QLineEdit(fraFiltros);
        TxtNome->setObjectName(QStringLiteral("TxtNome"));
        posicionar(TxtNome, QRect(1200, 195, 4110, 360));

        lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1440);
        lvwRelaciona->adicionarColuna(QStringLiteral("Nome Pagador"), 4000);
        lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 1200);
        lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 1500);
        lvwRelaciona->adicionarColuna(QStringLiteral("ordena data"), 0);
        lvwRelaciona->adicionarColuna(QStringLiteral("ordena valor"), 0);
        // Sorting is redirected once by column name and once by index, so clicking Vencimento or
        // Valor sorts by a hidden key.
        redirecionarOrdenacao(Vencimento, QStringLiteral("ordena data"));
        redirecionarOrdenacao(Valor, OrdenaValor);
        // Rows are keyed by Nosso Número, the text that texto(i) returns and each printed row
        // starts with.
        definirColunaChave(NossoNumero);
        // Inclusion and report are always allowed; change and query need exactly one row, delete
        // at least one.
        definirPopup(QStringLiteral("Mnupopup_Teste"), {{QStringLiteral("MnuIncTeste"), regraPopup::sempre},
                                                        {QStringLiteral("MnuAltTeste"), regraPopup::exatamenteUma},
                                                        {QStringLiteral("MnuExcTeste"), regraPopup::umaOuMais},
                                                        {QStringLiteral("MnuConsTeste"), regraPopup::exatamenteUma},
                                                        {QStringLiteral("MnuRelTeste"), regraPopup::sempre}});
        definirComandoConsulta(QStringLiteral("MnuConsTeste"));
        definirTelaInclusao(QStringLiteral("FrmTitulo_inclusao"));
    }

    QLineEdit *TxtNome;
    // Public so tests can read the counters and set unica to switch to single marking.
    int pesquisas = 0;
    int ativacoes = 0;
    bool unica = false;

    void CmdPesquisa_Click() override
    {
        ++pesquisas;
        iniciarPesquisa();
        QString sql = QStringLiteral("SELECT Nosso_Numero, Nome_Sacado, Data_Vencimento, Valor_Titulo FROM TBTITULO");
        QVariantList valores;
        // The name filter is a prefix match in upper case, passed as a bound value: "sil" becomes
        // "SIL%".
        if (!TxtNome->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" WHERE Nome_Sacado LIKE ?");
            valores << TxtNome->text().toUpper() + QStringLiteral("%");
        }
        sql += QStringLiteral(" ORDER BY Cod_Titulo");
        Registros rs = gCnnBanco.consultar(sql, valores);
        const qint64 n = rs.quantidade();
        // Items that act on rows are enabled only when the search found any.
        habilitarItens({QStringLiteral("MnuAltTeste"), QStringLiteral("MnuExcTeste"), QStringLiteral("MnuConsTeste"),
                        QStringLiteral("MnuRelTeste")},
                       n > 0);
        // With no rows the list view is not loaded; only the label reports the result.
        if (n < 1) {
            LblRegs->setText(QStringLiteral("Nenhum Título foi encontrado"));
            return;
        }
        {
            // Carga lives only for the loading loop; the inner braces end it before the count
            // label is written.
            ListView::Carga carga(*lvwRelaciona);
            for (; !rs.fim(); rs.proximo()) {
                const QString venc = rs.texto(QStringLiteral("Data_Vencimento"));
                // Amounts become whole cents: 1234.5 gives 123450, shown as "1234,50".
                const qint64 centavos = qint64(std::llround(rs.real(QStringLiteral("Valor_Titulo")) * 100));
                // The last two cells are the sort keys: the date in year-month-day form, and the
                // cents padded to 25 digits so text order matches numeric order, e.g. 19 zeros
                // then 123450.
                lvwRelaciona->adicionar({rs.texto(QStringLiteral("Nosso_Numero")), rs.texto(QStringLiteral("Nome_Sacado")), venc,
                                         QString::number(centavos / 100) + QStringLiteral(",")
                                             + QString::number(centavos % 100).rightJustified(2, u'0'),
                                         paraAaaaMmDd(venc), QString::number(centavos).rightJustified(25, u'0')});
            }
        }
        // Singular wording for exactly one title.
        LblRegs->setText(n == 1 ? QStringLiteral("Foi encontrado 1 Título")
                                : QStringLiteral("Foram encontrados %1 Títulos").arg(n));
    }

    void Form_Activate() override
    {
        ++ativacoes;
        ListaPadrao::Form_Activate();
    }

    static ParametrosRelatorio parametros()
    {
        ParametrosRelatorio p;
        // fimPagina is the text that the page-end footer starts with.
        p.titulo = QStringLiteral("QMXRM99 - RELACIONA TÍTULOS DE TESTE");
        p.fimPagina = QStringLiteral("QMXRM99 - FIM");
        // Widths 12, 35, 10 and 15 match the row fields in BprImprimeRelatorio, so each heading
        // sits over its column.
        p.cabecalho << RelatorioPadraoLista::campos({{QStringLiteral("Nosso Número"), 12},
                                                     {QStringLiteral("Nome do Pagador"), 35},
                                                     {QStringLiteral("Vencimento"), 10},
                                                     {QStringLiteral("Valor"), 15}});
        // A small solid-colour logo, enough for the report to have a picture to draw.
        QImage logo(60, 20, QImage::Format_RGB32);
        logo.fill(QColor(0, 60, 140));
        p.logo = logo;
        return p;
    }

    // The printed list: the ticked rows (or all), in the list's order, with
    // the page-height rule.
    bool BprImprimeRelatorio(bool todas)
    {
        // executarRelatorio returns false after showing the failure message, as the report tests
        // check.
        return executarRelatorio(QStringLiteral("Relação de Títulos"), [&](Impressora &imp) {
            RelatorioPadraoLista r(imp, parametros());
            r.iniciar();
            // linhasParaImprimir gives the ticked rows, or every row when todas is true, in the
            // list's current order.
            for (int i : linhasParaImprimir(todas)) {
                // The page is checked before each row, so a row is never printed past the limit.
                if (r.passaDoFimDaPagina())
                    r.fecharPagina();
                r.imprimirLinha(RelatorioPadraoLista::campos({{lvwRelaciona->texto(i), 12},
                                                              {lvwRelaciona->subItem(i, Pagador), 35},
                                                              {lvwRelaciona->subItem(i, Vencimento), 10},
                                                              {lvwRelaciona->subItem(i, Valor), 15}}));
            }
            // After the last row the last page ends with the rule and the end text, not the
            // page-end footer.
            r.concluir();
        });
    }

protected:
    QWidget *campoFocoAtivacao() const override { return TxtNome; }
    bool filtroEmBranco() const override { return TxtNome->text().trimmed().isEmpty(); }
    // Single marking follows the public unica flag.
    bool marcacaoUnica() const override { return unica; }
};

} // namespace fx::teste
