#pragma once

// FrmTitulos_relaciona, "Relaciona Títulos": the titles not yet sent to the
// bank of one beneficiary, narrowed by a due-date range, with their count
// and total. The main window's title pop-up works on its ticked rows; the
// hidden columns carry the key (Cod_titulo) and the stamp the row was
// listed with (UA); with the row's nosso número and its beneficiary (kept
// beside the rows) they name the title listed and no other made since under
// its code. A title the bank collected without registration and was paid
// for (fx::sqlPagoSemRegistro: from the apply of that answer on, whatever
// answer of the bank follows it, before and after "Banco já tem") is no
// title waiting to be sent: its "Situação" names its payment, as the
// remittance list does, and the pop-up offers no
// "Alterar" for it (it is consulted, deleted and printed as the others).
// Every search that finds titles long overdue offers to clean them up at
// once. Prints "QMXRM71 - RELACIONA TÍTULOS DIGITADOS".

#include "core/procedimentos/titulos.h"
#include "core/valores/datas.h"
#include "shell/lista.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace fx {
class MaskField;
}

namespace fx::titles::lista {

class FrmTitulos_relaciona : public fx::ListaPadrao {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("FrmTitulos_relaciona");
    static inline const QString Titulo = QStringLiteral("QMXRM71 - RELACIONA TÍTULOS DIGITADOS");
    static inline const QString FimPagina = QStringLiteral("QMXRM01 - FIM");

    // Columns of lvwRelaciona (0 is the row's text). Situacao, shown after
    // the carteira, is empty but for a title paid without registration.
    enum Coluna {
        NossoNumero,
        SeuNumero,
        Pagador,
        Vencimento,
        Valor,
        Carteira,
        OrdenaValor,
        OrdenaData,
        CodTitulo,
        UA,
        Situacao
    };

    // The main window's items the search enables or disables.
    static const QStringList ItensComTitulo;

    explicit FrmTitulos_relaciona(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QComboBox *CmbCedente;
    MaskField *mskdata1;
    MaskField *mskdata2;

    // True until an activation has brought the title entry screen forward;
    // the consultation screen sets it again after deleting the last title.
    bool mbolPrimeiroActivate = false;

    void CmdPesquisa_Click() override;
    // Selects the first row of that Cod_titulo (exact text); nothing when none.
    void BprPosicionaLista(const QString &codTitulo) override;
    void Form_Activate() override;
    // The list keeps at least its designed width.
    void Form_Resize() override;

    // The printed report of the ticked rows, or of every row while
    // gbImprimeTodosTitulos is set. True when it was printed.
    bool BprImprimeRelatorio();

    // The Cod_titulo and stamp of a row, as listed.
    qint64 codTituloDaLinha(int linha) const;
    QString ultAtualizacaoDaLinha(int linha) const;
    // Whether the row was listed as a title the bank collected without
    // registration and was paid for.
    bool cobradoSemRegistroNaLinha(int linha) const;
    // The titles of those rows as listed (key, beneficiary, nosso número and
    // stamp), for writes that must reach each of them and no other.
    QList<TituloCarregado> titulosDasLinhas(const QList<int> &linhas) const;

    // The clean-up offer of a search, on its own: the bucket (60, 120, 180
    // or 0) for titles whose earliest dated due date is that many days ago.
    static int faixaVencidos(qint64 diasDesdeOMaisAntigo);

protected:
    bool filtroEmBranco() const override;

private:
    // Whether a ticked row is one cobradoSemRegistroNaLinha tells.
    bool marcadoCobradoSemRegistro() const;
    void mskdata1_Change();
    void mskdata2_Change();
    void mskdata_Validate(MaskField *campo, bool &Cancel);
    void mskdata_LostFocus(MaskField *campo);
    // The offer to clean up the titles overdue by the bucket, after a search
    // that found titles.
    void oferecerLimpeza();

    struct Listado {
        qint64 codTitulo;
        qint32 vencimento; // Data_Vencimento's day number when it reads as a date, else SemData
        qint32 cedente;    // the title's beneficiary: its place in m_cedentes
    };
    static constexpr qint32 SemData = std::numeric_limits<qint32>::min();
    std::vector<Listado> m_listados; // the last search's rows, in the statement's order
    QStringList m_cedentes;          // the beneficiaries of those rows, as stored, each once
    QString m_maisAntigo;            // earliest dated due date of the last search ("" = none)
};

} // namespace fx::titles::lista
