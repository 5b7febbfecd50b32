#pragma once

// TelaTitulo: the family of title screens. The entry screen, the edit
// screen, the consultation screen, the request screens, the defaults editor
// and the screen that makes titles from a remittance file all show a title
// with the same groups of controls under the same names: the modality and
// printing-party options, the beneficiary, bloqueto, carteira and document
// lists with the rows kept beside them, the title's data, the payer and the
// drawer, the 18 bank instructions and the three printed messages. Each
// member is told by its differences from the entry screen.
//
// TelaTitulo is composed of parts of its own: the payer's and the drawer's
// frames (QuadroPessoa, pagador and sacador) and the instruction area
// (QuadroInstrucoes, instrucoes), each with its controls, its layout, its
// filling from a stored title and its reading back. What the family itself
// keeps:
//  - the builders of the groups (montar...), each making its controls (or
//    its part) with the family's names, captions, lengths and masks; a
//    member builds the groups it has and lays them out in its own window;
//  - the option groups and the title's data;
//  - the three code-table lists and their row records (colCmbBloqueto,
//    colCmbCarteira, colCmbDocumento): BprMontaBloquetos, BprMontaCarteiras,
//    BprMontaDocumentos and the chosen row of each;
//  - what the instruction boxes and "Selecionar" do (the family's hooks);
//  - the three message places: their buttons opening the message picker;
//  - the drawer frame's opening and closing (HabilitaSacador) and the
//    read-only switch BprHabilitaCampos;
//  - the payer and drawer look-up and pickers, inside fx::protegido;
//  - the wiring of the fields' leave checks (ligarCheck, aplicarResultado,
//    checarLista, checarCep), open to the members;
//  - filling from a stored title: list rows chosen by code, options, dates,
//    and messages set without running any handler (the parts fill
//    themselves the same way).
//
// A member overrides what it does differently: the captions and first
// choices of its option groups, the wording of the frames (partesQuadro),
// whether a lone list row is chosen (escolheLinhaUnica), which pickers it
// opens (criarSeletorInstrucoes, criarSeletorMensagens; the instruction
// picker offers the screen's own modality), whether closing the
// drawer frame empties it, the refusal of instruction 16, and its own
// whole-screen check (BprCritica).
//
// Every handler that reads the database runs inside fx::protegido: no error
// leaves it for Qt's event loop.

#include "titles/base/controlestitulo.h"
#include "titles/base/quadroinstrucoes.h"
#include "titles/base/quadropessoa.h"
#include "titles/base/tabelastitulo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace fx {
class MaskField;
}

namespace fx::messages {
class SeletorInstrucoes;
class SeletorMensagens;
} // namespace fx::messages

namespace fx::titles {

struct DadosTitulo;
struct FalhaCritica;
struct FotoTela;
struct InstrucaoTitulo;
struct MensagensTitulo;
struct ResultadoCampo;

class TelaTitulo : public QWidget {
    Q_OBJECT
public:
    ~TelaTitulo() override;

    static constexpr int NumeroInstrucoes = QuadroInstrucoes::NumeroInstrucoes;
    // Species whose carteiras take no interest instruction (08 to 10).
    static const QStringList EspeciesSemJuros;

    // --- "Modalidade de Cobrança", "Impressão Bloqueto", "Nosso Número" -------
    QGroupBox *Frame4 = nullptr;
    QRadioButton *OptCobranca = nullptr;
    QRadioButton *optDesconto = nullptr;
    QGroupBox *Frame5 = nullptr;
    QRadioButton *optImprimeBanco = nullptr;
    QRadioButton *OptImprimeCliente = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *OptAutomatico = nullptr;
    QRadioButton *OptManual = nullptr;

    // --- "Título": the four lists ----------------------------------------------
    QGroupBox *Frame3 = nullptr;
    QLabel *lblCedente = nullptr;
    QComboBox *CmbCedente = nullptr;
    QLabel *lblBloqueto = nullptr;
    QComboBox *CmbBloqueto = nullptr;
    QLabel *lblCarteira = nullptr;
    QComboBox *cmbCarteira = nullptr;
    QLabel *lblDocumento = nullptr;
    QComboBox *cmbDocumento = nullptr;

    // --- "Dados Título" -------------------------------------------------------------
    QGroupBox *Frame9 = nullptr;
    QLabel *lblDataEmissao = nullptr;
    fx::MaskField *mskdataEmissao = nullptr;
    QLabel *lblSeuNumero = nullptr;
    QLineEdit *txtseuNumero = nullptr;
    QLabel *lblValorTitulo = nullptr;
    QLineEdit *txtValorTitulo = nullptr;
    QLabel *lblVencimento = nullptr;
    QComboBox *CmbVCTO = nullptr;
    fx::MaskField *mskVencimento = nullptr;
    QLabel *lblAceite = nullptr;
    QComboBox *cmbAceite = nullptr;
    QLabel *lblIdentificacao = nullptr;
    QLineEdit *txtIdentificacao = nullptr;
    QLabel *lblNossoNumero = nullptr;
    QLineEdit *txtNosso_numero = nullptr;
    QLineEdit *txtNC_nossonumero = nullptr;
    // The due dates of the kinds "À Vista" and "Apresentação", never shown.
    fx::MaskField *mskVencimento_AVISTA = nullptr;
    fx::MaskField *mskVencimento_APRESENTACAO = nullptr;

    // --- "Pagador" and "Sacador": the payer's and the drawer's frames -------------------
    QuadroPessoa *pagador = nullptr;
    QuadroPessoa *sacador = nullptr;

    // --- "Instruções": the instruction area ------------------------------------------
    QuadroInstrucoes *instrucoes = nullptr;

    // --- "Mensagens" -----------------------------------------------------------------------
    QGroupBox *framsgfrente = nullptr;
    QPushButton *cmdSelMensagemFrente = nullptr;
    QPushButton *CmdMsgVerso = nullptr;
    QPushButton *cmdmsgcedente = nullptr;
    QCheckBox *ChkMsgfrente = nullptr;
    QCheckBox *ChkMsgverso = nullptr;
    QCheckBox *chkMsgCedente = nullptr;
    QPlainTextEdit *txtmensagem_Frente = nullptr;
    QPlainTextEdit *txtmensagem_Verso = nullptr;
    QPlainTextEdit *txtmensagem_Cedente = nullptr;

    // --- the lists and their rows -----------------------------------------------------------
    QList<RegistroBloqueto> colCmbBloqueto;
    QList<RegistroCarteira> colCmbCarteira;
    QList<RegistroDocumento> colCmbDocumento;
    // The row of the list's chosen item (its item data is the row's position,
    // counted from 1); nullptr when no item is chosen, or when the text typed
    // into the list is not the chosen item's.
    const RegistroBloqueto *bloquetoEscolhido() const;
    const RegistroCarteira *carteiraEscolhida() const;
    const RegistroDocumento *documentoEscolhido() const;

    // Refill the lists from the code tables (a fill with exactly one row
    // chooses it, which runs the list's Click, unless the member says not:
    // escolheLinhaUnica). Database failures raise fx::Erro.
    void BprMontaBloquetos(const QString &Tipo_cobranca, const QString &responsavel_impressao);
    void BprMontaCarteiras();
    void BprMontaDocumentos();
    // The beneficiary list, from TBCEDENTE ordered by code and name; true when
    // it holds exactly one beneficiary (the caller chooses it).
    bool BprMontaCedentes();
    // The beneficiary code of the chosen text: its first 15 characters
    // without the dashes.
    QString codigoCedente() const;

    // --- the title being shown ------------------------------------------------------------------
    // The modality and printing party of the screen's own options ("C"/"D",
    // "B"/"C"; empty when neither option is chosen).
    QString modalidadeEscolhida() const;
    QString impressaoEscolhida() const;
    // --- filling from a stored title -------------------------------------------------------------
    // Each setter leaves the controls' handlers unrun (their signals are
    // blocked), so that filling raises no field check and no box. A member
    // that reacts to a control some other way asks preenchendo() and stays
    // quiet while it is true; a Preenchimento holds it for its scope.
    class Preenchimento {
    public:
        explicit Preenchimento(TelaTitulo &tela);
        ~Preenchimento();
        Preenchimento(const Preenchimento &) = delete;
        Preenchimento &operator=(const Preenchimento &) = delete;

    private:
        TelaTitulo &m_tela;
    };
    bool preenchendo() const { return m_preenchendo > 0; }

    // The list row whose code is the stored one (the beneficiary by its 13
    // digits, the bloqueto by Cod_Bloqueto, the carteira by Cod_Carteira, the
    // document by Num_Documento) chosen without its Click; false when the
    // list has no such row, and the list is left as it was.
    bool escolherCedentePorCodigo(const QString &codCedente);
    bool escolherBloquetoPorCodigo(qint64 codBloqueto);
    bool escolherCarteiraPorCodigo(qint64 codCarteira);
    bool escolherDocumentoPorCodigo(qint64 numDocumento);
    // The options from the stored letters, any case: "C"/"D" and "B"/"C";
    // another letter changes nothing.
    void escolherModalidade(const QString &tipoCobranca);
    void escolherImpressao(const QString &respImpressao);
    void escolherNossoNumero(bool automatico);
    // The nosso número and its check digits as stored, shown with their
    // zeros (8 and 2 digits); the number's box takes any length.
    void definirNossoNumero(const QString &nossoNumero, const QString &digitos);
    // The issue date as stored ("dd/mm/yyyy"); a blank one, or one the field
    // refuses, leaves it empty.
    void definirDataEmissao(const QString &data);
    // The due-date kind ("D" a date, "1" "À Vista", "9" "Apresentação") chosen
    // in its list (its text shown even where the list lacks it) and its date
    // ("dd/mm/yyyy") in the kind's field, the other two emptied (a date the
    // field refuses leaves it empty); the typed due date is enabled only for
    // "D".
    void definirVencimento(const QString &tipoVencimento, const QString &data);
    // The aceite as stored, upper-cased: its row chosen, its text shown.
    void definirAceite(const QString &aceite);
    // A message place ("F" front, "V" back, "B" or "C" the beneficiary's):
    // its box ticked (and enabled) with the text, or unticked and emptied for
    // a blank text; as the message picker leaves it.
    void definirMensagem(const QString &letra, const QString &texto);

    // --- procedures the family shares ----------------------------------------------------------
    // Enables or disables the screen's input controls (a read-only screen
    // before it is filled). It changes no value.
    void BprHabilitaCampos(bool habilitar);
    // Opens (true) or closes (false) the drawer frame; closing empties the
    // drawer when the member says so (esvaziaSacadorAoFechar).
    void HabilitaSacador(bool habilitar);

    // Removes every instruction (QuadroInstrucoes::limpar).
    virtual void BprLimpaInstrucoes();
    // The carteira rule on instructions 08 to 10: locked (disabled and
    // unticked) for the species without interest, enabled otherwise.
    void aplicarTravaJuros();
    bool carteiraSemJuros() const;

    // The Click of box nn (also when code changes it): its frame's fields
    // follow it, the protest refused when the member says so.
    virtual void chkInstrucao_Click(int nn);
    // "Selecionar".
    void cmdInstrucoes_Click();

    // The message buttons: "F" front, "V" back, "B" beneficiary's part.
    void abrirSeletorMensagem(const QString &letra);

    // The payer look-up (the hidden button's Click) and the drawer's; the
    // drawer's answers the register row it copied into the drawer's fields,
    // nothing when it copied none (not complete, not registered, declined or
    // failed).
    void CmdPesquisa_Click();
    std::optional<SacadoCadastrado> BprPesquisaSacador();
    // The payer picker buttons.
    void CmdPesquisa_Sacado_Click();
    void CmdPesquisa_Sacador_Click();

    // True only while the screen itself rewrites a value's text: the change
    // rules of the title value and of the abatement then do nothing.
    bool ChvFormatandoValor = false;

protected:
    explicit TelaTitulo(QWidget *pai = nullptr);

    // A group of two options: its caption, the options' captions and the
    // one chosen when built (0 the first, 1 the second, -1 neither).
    struct GrupoOpcoes {
        QString legenda;
        QString primeira;
        QString segunda;
        int escolhida = 0;
    };
    // The entry screen's groups: "Modalidade de Cobrança" (Cobrança chosen),
    // "Impressão Bloqueto" (Banco chosen), "Nosso Número" (automatic chosen).
    static GrupoOpcoes grupoModalidade();
    static GrupoOpcoes grupoImpressao();
    static GrupoOpcoes grupoNossoNumero();

    // The builders: each makes its group, names its controls and returns the
    // group. A member lays them out. The option groups take their captions
    // and first choice from the member (the controls keep their names).
    QGroupBox *montarModalidade(const GrupoOpcoes &g = grupoModalidade());
    QGroupBox *montarImpressao(const GrupoOpcoes &g = grupoImpressao());
    QGroupBox *montarNossoNumero(const GrupoOpcoes &g = grupoNossoNumero());
    QGroupBox *montarListas();
    QGroupBox *montarDadosTitulo();
    QGroupBox *montarPagador();
    QGroupBox *montarSacador(QuadroPessoa::Forma forma = QuadroPessoa::Forma::Completa);
    QGroupBox *montarInstrucoes();
    QGroupBox *montarMensagens();

    // What the member does differently.
    // The parts of instruction nn's frame (1 .. 18); the family's table
    // (partesInstrucao) unless the member words a label otherwise. The
    // fields keep their names and kinds. Read while the frames are built.
    virtual QList<ParteInstrucao> partesQuadro(int nn) const;
    // Whether a list filled with exactly one row chooses it (running the
    // list's Click); the entry screen's lists do, a read-only member's not.
    bool escolheLinhaUnica = true;
    virtual messages::SeletorInstrucoes *criarSeletorInstrucoes();
    virtual messages::SeletorMensagens *criarSeletorMensagens();
    // Whether closing the drawer frame empties the drawer's fields.
    virtual bool esvaziaSacadorAoFechar() const { return true; }
    // Ticking box 16 is refused while the payer type is "Outros" (true: the
    // box was unticked again).
    virtual bool recusaProtesto();
    // The member's own controls in BprHabilitaCampos (the parcels of the
    // entry screen).
    virtual void habilitarCamposProprios(bool) { }

public:
    // The defaults editor wrote the title model file (`apagado`: deleted it)
    // while this screen is open; a member that fills new titles from the
    // model takes note.
    virtual void modeloAlterado(bool apagado) { (void)apagado; }

protected:
    // --- for the members' own checks and saves -------------------------------------------------
    // The emission date's leave check alone, run again once the focus has
    // left (the defaults editor's and the reuse screen's).
    void ligarCheckDataEmissao();
    // The 18 instructions (their values read from the fields, [0] is
    // instruction 01) and the three messages as the screen holds them, for a
    // save.
    void lerInstrucoesEMensagens(std::array<InstrucaoTitulo, NumeroInstrucoes> &instrucoes, MensagensTitulo &mensagens) const;
    // The leave checks of instruction fields: each field of the table,
    // with its instruction number, checked by `checar` (the answer applied
    // as aplicarResultado does; not run again when the focus has left).
    template <class Campo, class Checar>
    void ligarChecksInstrucao(const QList<std::pair<int, Campo *>> &campos, Checar checar)
    {
        for (const std::pair<int, Campo *> &p : campos) {
            const int nn = p.first;
            Campo *campo = p.second;
            ligarCheck(
                campo, [this, nn, campo, checar](bool &c) { aplicarResultado(campo, checar(nn, campo), c); }, false);
        }
    }

    // --- the field wiring ---------------------------------------------------------------------
    // Connects a field's leave check (and, with repetirAoSair, runs it again
    // when the focus has left); a failure inside it is reported.
    void ligarCheck(QWidget *campo, std::function<void(bool &)> check, bool repetirAoSair);
    // Applies a field check's answer to the field: its text rewritten, the
    // mark set or cleared, the message, the focus, the refusal, the selection.
    void aplicarResultado(QWidget *campo, const ResultadoCampo &r, bool &Cancel);
    // Rewrites a field's text with ChvFormatandoValor set.
    void escreverCampo(QWidget *campo, const QString &texto);
    // The list pattern: empty marked (false), a text that is no row refused
    // (false, Cancel), a row chosen (true).
    bool checarLista(QComboBox *lista, const QString &dicaVazia, bool &Cancel);
    // A CEP left: empty marked (city and UF emptied), not 8 digits marked,
    // otherwise looked up (UF and city rewritten) and the chosen carteira's
    // species rule applied.
    void checarCep(MaskField *cep, QComboBox *uf, QLineEdit *cidade, const QString &dicaVazia);
    // A list left with a text that is no row of it: the user is told to
    // choose an option of the list.
    void avisarForaDaListaAoSair(QComboBox *lista);
    // The document list left: empty marked, a text that is no row refused,
    // a row chosen unmarked.
    void cmbDocumento_Validate(bool &Cancel);
    // The title value while typed: entered without points (at most 14
    // characters, selected), a value complete by its digits rewritten and the
    // focus sent to the due-date list.
    void ligarDigitacaoValorTitulo();
    // The title value left: a value not empty shown with its points.
    void formatarValorTituloAoSair();
    // Helpers of the handlers.
    // Chooses the option when it is enabled (a disabled one is skipped).
    static void escolherSeHabilitada(QRadioButton *opcao);

    // --- what the entry, edit and consultation screens share --------------------------------
public:
    // What the complete checks read: every named control's state, the chosen
    // carteira's registration term and the chosen document's drawer demand.
    FotoTela fotoTela() const;
    // The issue date left: checked against today; a good date gives the due
    // date of "À Vista" and "Apresentação" (the hidden one of the chosen
    // kind) 15 days from today, the other two emptied.
    void mskdataEmissao_Validate(bool &Cancel);
    // The payer's inscription changed (not while filling): the name emptied,
    // and while the inscription is shorter than its type's digits (15 for
    // "Outros") the address, CEP, city and UF too.
    void mskInscricao_sac_Change();

protected:
    // A complete check's answer shown: its box (none for an empty message),
    // the focus sent to its control.
    void mostrarFalhaCritica(const FalhaCritica &f);
    // The title as the screen holds it, for a save: the beneficiary and the
    // lists' rows, the title's data, the payer, the drawer (in use while its
    // inscription is open), the instructions and the messages. The modality,
    // the printing party and the nosso número are the member's.
    void lerTituloDaTela(DadosTitulo &d) const;
    // The shown text of a masked date, "" when nothing is typed.
    static QString textoDataTela(const MaskField *campo);
    // The Click of an option run when it becomes chosen, of a list when one
    // of its rows is chosen (by the user or by code; emptying a list chooses
    // nothing), inside fx::protegido.
    void ligarOpcao(QRadioButton *opcao, std::function<void()> clique);
    void ligarLista(QComboBox *lista, std::function<void()> clique);
    // The same with a member's own handler.
    template <class Tela>
    void ligarOpcao(QRadioButton *opcao, void (Tela::*clique)())
    {
        ligarOpcao(opcao, std::function<void()>([tela = static_cast<Tela *>(this), clique] { (tela->*clique)(); }));
    }
    template <class Tela>
    void ligarLista(QComboBox *lista, void (Tela::*clique)())
    {
        ligarLista(lista, std::function<void()>([tela = static_cast<Tela *>(this), clique] { (tela->*clique)(); }));
    }
    // The due date of the chosen kind as shown, "" when none is typed.
    QString vencimentoDaTela() const;
    // The common step of the modality and printing options: carteira and
    // document lists emptied and disabled, the bloquetos of the chosen
    // modality and printing party (the remembered ones when none is chosen)
    // filled again.
    void esvaziarCascata();
    // The chosen bloqueto's message flags: a place it allows gets its button,
    // any other place its box unticked and its button disabled.
    void aplicarMensagensDoBloqueto(const RegistroBloqueto &b);
    // The chosen document's drawer rule: a document with a drawer opens its
    // frame and closes the beneficiary's message place (box unticked, text
    // emptied); one without closes the frame and opens the message place.
    void aplicarRegraDocumento();
    // The drawer frame opened or closed as the document asks; the member
    // may open or close more of the drawer's fields with it.
    virtual void habilitarSacador(bool habilitar) { HabilitaSacador(habilitar); }

private:
    QGroupBox *montarGrupoOpcoes(const GrupoOpcoes &g, const char *nomeGrupo, QRadioButton *&primeira, const char *nomePrimeira,
                                 QRadioButton *&segunda, const char *nomeSegunda);
    void abrirSeletorSacado(const QString &tag, QLineEdit *nome, QWidget *endereco, QWidget *inscricao);
    // The position (from 0) in the list's rows of the combo's chosen item;
    // -1 when none.
    static int linhaEscolhida(const QComboBox *combo, qsizetype linhas);

    int m_preenchendo = 0;
};

} // namespace fx::titles
