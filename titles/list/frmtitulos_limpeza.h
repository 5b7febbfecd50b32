#pragma once

// The two screens of the clean-up, alike but for the tables they read and
// what their command does:
//  - FrmTitulos_Limpeza, "Limpeza de Títulos": the working titles of one
//    beneficiary, typed ("Digitado") or sent ("Gerado"); "Limpar" moves the
//    ticked ones into the clean-up tables under a new batch;
//  - FrmTitulos_Limpeza_desfazer, "Desfazer Limpeza de Títulos": the
//    cleaned-up titles not yet purged; "Desfazer Limpeza" brings the ticked
//    ones back.
// Both search again at every activation (so ticks never survive a switch to
// another window), compact the file after their run and refresh the other
// open lists of titles by name.

#include "shell/lista.h"
#include "titles/list/exclusao.h"
#include "titles/list/limpeza.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;

namespace fx {
class MaskField;
}

namespace fx::titles::lista {

class ListaLimpezaBase : public fx::ListaPadrao {
    Q_OBJECT
public:
    // Columns of lvwRelaciona (0 is the row's text, the nosso número and its
    // check digits; the hidden CodTitulo holds Cod_Titulo, whose beneficiary
    // and stamp as listed are kept beside the rows).
    enum Coluna {
        NossoNumero,
        DataRemessa,
        NumRemessa,
        SeuNumero,
        NomePagador,
        Vencimento,
        Valor,
        Carteira,
        OrdenaDataRemessa,
        OrdenaVencimento,
        OrdenaValor,
        Ocorrencia,
        CodTitulo
    };

    QComboBox *CmbCedente;
    QComboBox *CmbSituacao;
    MaskField *MskDtVencIni;
    MaskField *MskDtVencFim;
    QCheckBox *chkMarcar;
    QPushButton *CmdLimpar;

    void CmdPesquisa_Click() override;
    virtual void CmdLimpar_Click() = 0;
    void Form_Resize() override;
    void chkMarcar_Click();

    // The titles of the ticked rows as listed (key, beneficiary, nosso
    // número and stamp) with the rows' texts, in list order.
    QList<exclusao::TituloListado> titulosMarcados() const;

protected:
    ListaLimpezaBase(const QString &nome, const QString &tabela, QWidget *pai, ServicosLista servicos);
    // The window's own search after its run, when the registry did not reach it.
    void pesquisarSeNaoAtualizada();
    // What the run tells before each group of the ticked titles it moves:
    // the text and the nosso número of the group's first title in the
    // status bar's first panel.
    limpeza::AvisoGrupo avisoNoStatus(const QString &texto) const;

    QString m_tabela;             // TBTITULO or TBTITULO_EXCLUIDO
    int m_limparDaDireita = 2700; // "Limpar" left = window width - this (twips)

private:
    // A title of the last search, beside its row, in the statement's order
    // (a list holds up to millions: a few bytes each). The stamp is kept as
    // its characters when it is the program's 19 ASCII ones, as every stamp
    // written is; any other in m_carimbosForaDoPadrao.
    struct Listado {
        qint64 codTitulo;
        qint32 cedente; // the title's beneficiary: its place in m_cedentes
        std::array<char, 19> carimbo;
    };
    std::vector<Listado> m_listados;
    QStringList m_cedentes; // the beneficiaries of those rows, as stored, each once
    QHash<qint64, QString> m_carimbosForaDoPadrao;
};

class FrmTitulos_Limpeza : public ListaLimpezaBase {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmTitulos_Limpeza");
    explicit FrmTitulos_Limpeza(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QComboBox *cmbOcorrencia; // filled, never shown

    void CmdLimpar_Click() override;
};

class FrmTitulos_Limpeza_desfazer : public ListaLimpezaBase {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmTitulos_Limpeza_desfazer");
    explicit FrmTitulos_Limpeza_desfazer(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    void CmdLimpar_Click() override;
};

} // namespace fx::titles::lista
