// The opening of the defaults editor: the title typed on the entry screen
// copied from its picture, or the model file read, and the instruction
// frames laid out.

#include "titles/defaults/frmdadospadrao.h"

#include "core/arquivos/modelo.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/posicionainstrucoes.h"
#include "shell/twips.h"
#include "titles/base/fototela.h"
#include "titles/base/modelotitulo.h"
#include "titles/base/numerostitulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles {
namespace {

// Chooses the first row whose text equals the value (trimmed) without regard
// to case; none when no row does.
void escolherIgual(QComboBox *combo, const QString &valor)
{
    combo->setCurrentIndex(combo->findText(valor.trimmed(), Qt::MatchFixedString));
}

// Chooses the first row whose row number (item data) is n; a number that is
// no row leaves the list as it was.
void escolherLinha(QComboBox *combo, int n)
{
    if (const int i = combo->findData(n); i >= 0)
        combo->setCurrentIndex(i);
}

} // namespace

// --- opening -------------------------------------------------------------------------------------

void FrmDadosPadrao::Form_Load()
{
    if (TelaTitulo *e = telaDeEntrada()) {
        // The lists' boxes and rows come from the entry screen: a list with
        // one row chooses nothing by itself while they are copied.
        escolheLinhaUnica = false;
        m_listasMarcam = false;
        // The entry screen's options, the shared modality and printing
        // party after them, and the bloqueto list for both.
        const FotoTela entrada = e->fotoTela();
        OptCobranca->setChecked(entrada.marcado(QStringLiteral("OptCobranca")));
        optDesconto->setChecked(entrada.marcado(QStringLiteral("optDesconto")));
        optImprimeBanco->setChecked(entrada.marcado(QStringLiteral("optImprimeBanco")));
        OptImprimeCliente->setChecked(entrada.marcado(QStringLiteral("OptImprimeCliente")));
        if (optImprimeBanco->isChecked())
            gsRespImpressao = QStringLiteral("B");
        else if (OptImprimeCliente->isChecked())
            gsRespImpressao = QStringLiteral("C");
        if (optDesconto->isChecked())
            gsTipoCobranca = QStringLiteral("D");
        else if (OptCobranca->isChecked())
            gsTipoCobranca = QStringLiteral("C");
        protegido(QString(), [this] {
            BprMontaBloquetos(gsTipoCobranca, gsRespImpressao);
            depoisDeMontar(chkBloqueto, CmbBloqueto);
        });
        protegido(QString(), [this] { AUXcmdDadosPadrao_Click(); });
        // The message buttons as the entry screen has them, whatever the
        // copy's bloqueto and document said.
        cmdSelMensagemFrente->setEnabled(entrada.habilitado(QStringLiteral("cmdSelMensagemFrente")));
        cmdmsgcedente->setEnabled(entrada.habilitado(QStringLiteral("cmdmsgcedente")));
        CmdMsgVerso->setEnabled(entrada.habilitado(QStringLiteral("CmdMsgVerso")));
    } else {
        escolheLinhaUnica = true;
        m_listasMarcam = true;
        BprBuscaDadosPadrao();
    }
    // Once open, a filled list chooses its lone row and ticks its box.
    escolheLinhaUnica = true;
    m_listasMarcam = true;
    disporInstrucoesAoAbrir();
}

void FrmDadosPadrao::disporInstrucoesAoAbrir()
{
    protegido(QStringLiteral("Erro ao abrir os Dados Padrão."), [this] { BprPosicionaInstrucoes(this); });
    dispoeInstrucoesDoModelo(190);
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *chk = instrucoes->chkInstrucao(nn);
        chk->move(twips::paraPixels(75), twips::paraPixels(nn == 17 ? 35 : 45));
        chk->setFocusPolicy(Qt::ClickFocus);
    }
    // The fields one after the other in the order of the frames, right
    // after "Selecionar"; their lengths are the family's.
    QWidget *anterior = instrucoes->cmdInstrucoes;
    for (const QString &nome : camposInstrucoes()) {
        QWidget *campo = instrucoes->controleInstrucao(nome);
        setTabOrder(anterior, campo);
        anterior = campo;
    }
    instrucoes->chkInstrucao(18)->resize(twips::paraPixels(1900), instrucoes->chkInstrucao(18)->height());
}

void FrmDadosPadrao::dispoeInstrucoesDoModelo(int topo)
{
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *chk = instrucoes->chkInstrucao(nn);
        if (!chk->isChecked())
            continue;
        instrucoes->mostrarMarcada(nn, topo, nn == 18 ? 1900 : 1500);
        instrucoes->picespacoInstrucao->setVisible(false);
        topo += 360;
    }
}

void FrmDadosPadrao::BprBuscaDadosPadrao()
{
    try {
        // The file read once for every key below.
        const ModeloLido modelo = lerModelo();
        // The modality as stored; blank is "Cobrança", another letter changes
        // nothing.
        const QString tipo = modelo.valor(chave::TipoCobranca).trimmed().toUpper();
        if (tipo.isEmpty() || tipo == u"C") {
            gsTipoCobranca = QStringLiteral("C");
            if (OptCobranca->isChecked())
                opcaoModalidade(QStringLiteral("C"));
            OptCobranca->setChecked(true);
        } else if (tipo == u"D") {
            optDesconto->setChecked(true);
        }
        // Another letter leaves the option chosen at creation; the shared
        // modality mirrors what the screen shows.
        if (const QString mostrada = modalidadeEscolhida(); !mostrada.isEmpty())
            gsTipoCobranca = mostrada;
        // The printing party upper-cased, so that a stored "c" still finds
        // the beneficiary's bloquetos.
        const QString impressao = modelo.valor(chave::TipoImpressao).trimmed().toUpper();
        if (impressao.isEmpty() || impressao == u"B") {
            if (optImprimeBanco->isChecked())
                opcaoImpressao(QStringLiteral("B"));
            optImprimeBanco->setChecked(true);
        } else if (impressao == u"C" && OptImprimeCliente->isEnabled()) {
            OptImprimeCliente->setChecked(true);
        }

        const DadosPadrao p = lerDadosPadrao(modelo);
        chkDataEmissao->setChecked(!p.dataEmissao.isEmpty());
        ChkValorTitulo->setChecked(!p.valorTitulo.isEmpty());
        ChkTipoVencimento->setChecked(!p.tipoVencimento.isEmpty());
        ChkDataVencimento->setChecked(!p.dataVencimento.isEmpty());
        ChkAceite->setChecked(!p.aceite.isEmpty());

        const auto lista = [this](const QString &nome, const LinhaModelo &l, QCheckBox *chk, QComboBox *combo) {
            if (l.vazia()) {
                chk->setChecked(false);
                seguirCaixa(chk, combo);
                return;
            }
            chk->setChecked(true);
            if (combo->count() > 0) {
                const std::optional<int> n = l.numero();
                if (!n)
                    throw Erro(13, descricaoLinhaInvalida(nome, l));
                // A number that is no row keeps the row the list had.
                escolherLinha(combo, *n);
            }
            seguirCaixa(chk, combo);
        };
        lista(chave::Bloqueto, p.bloqueto, chkBloqueto, CmbBloqueto);
        lista(chave::Carteira, p.carteira, chkCarteira, cmbCarteira);
        lista(chave::Documento, p.documento, chkDocumento, cmbDocumento);

        if (!p.dataEmissao.isEmpty())
            mskdataEmissao->setText(p.dataEmissao);
        if (!p.valorTitulo.isEmpty()) {
            txtValorTitulo->setMaxLength(32767);
            txtValorTitulo->setText(formatarTexto(p.valorTitulo, u"#,##0.00"));
        }
        if (!p.tipoVencimento.isEmpty())
            escolherIgual(CmbVCTO, p.tipoVencimento);
        if (!p.dataVencimento.isEmpty())
            mskVencimento->setText(p.dataVencimento);
        if (!p.aceite.isEmpty())
            escolherIgual(cmbAceite, p.aceite);

        definirMensagem(QStringLiteral("F"), p.mensagemFrente);
        definirMensagem(QStringLiteral("B"), p.mensagemCedente);
        definirMensagem(QStringLiteral("V"), p.mensagemVerso);

        const QString modalidade = OptCobranca->isChecked() ? QStringLiteral("C") : QStringLiteral("D");
        for (int nn : instrucoesDoModelo(modalidade)) {
            const InstrucaoPadrao &i = p.instrucao(nn);
            if (!i.preenchida())
                continue;
            if (nn != 1)
                instrucoes->picespacoInstrucao->setVisible(false);
            instrucoes->Fra_instrucao(nn)->setVisible(true);
            instrucoes->chkInstrucao(nn)->setChecked(true);
            instrucoes->definirInstrucao(nn, InstrucaoNaTela{true, i.data, i.prazo, i.percentual, i.valor});
        }
    } catch (const std::exception &e) {
        plataforma::mensagem(QString::fromStdString(e.what()), plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    }
}

void FrmDadosPadrao::AUXcmdDadosPadrao_Click()
{
    TelaTitulo *tela = telaDeEntrada();
    if (!tela)
        return;
    const FotoTela e = tela->fotoTela();
    try {
        if (e.marcado(QStringLiteral("OptCobranca")))
            OptCobranca->setChecked(true);
        else if (e.marcado(QStringLiteral("optDesconto")))
            optDesconto->setChecked(true);
        if (e.marcado(QStringLiteral("optImprimeBanco")))
            optImprimeBanco->setChecked(true);
        else if (e.marcado(QStringLiteral("OptImprimeCliente")))
            OptImprimeCliente->setChecked(true);

        copiarCampos(e);

        // The lists by position; their boxes follow what was copied.
        const auto lista = [this, &e](const char *daEntrada, QComboBox *combo, QCheckBox *chk) {
            const int i = e.ler(QString::fromLatin1(daEntrada)).indice;
            if (i >= combo->count())
                throw Erro(381, QStringLiteral("Índice de lista inválido: ") + QString::number(i));
            if (i >= 0)
                chk->setChecked(true);
            combo->setCurrentIndex(i);
            if (vazio(combo->currentText()))
                chk->setChecked(false);
            seguirCaixa(chk, combo);
        };
        lista("CmbBloqueto", CmbBloqueto, chkBloqueto);
        lista("cmbCarteira", cmbCarteira, chkCarteira);
        lista("cmbDocumento", cmbDocumento, chkDocumento);
    } catch (const std::exception &ex) {
        plataforma::mensagem(QString::fromStdString(ex.what()), plataforma::Botoes::Ok, plataforma::Icone::Informacao);
    }
}

void FrmDadosPadrao::copiarCampos(const FotoTela &e)
{
    BprLimpaInstrucoes();
    for (const QString &l : {QStringLiteral("B"), QStringLiteral("F"), QStringLiteral("V")})
        definirMensagem(l, QString());

    const QString emissao = e.clip(QStringLiteral("mskdataEmissao"));
    QString valor = e.texto(QStringLiteral("txtValorTitulo"));
    const QString tipo = e.texto(QStringLiteral("CmbVCTO"));
    const QString vencimento = e.clip(QStringLiteral("mskVencimento"));
    const QString aceite = e.texto(QStringLiteral("cmbAceite"));

    chkDataEmissao->setChecked(!vazio(emissao));
    ChkValorTitulo->setChecked(!vazio(valor));
    if (!vazio(valor))
        valor = formatarTexto(valor, u"#,##0.00");
    const bool semTipo = vazio(tipo) || (vencimento.isEmpty() && tipo.trimmed().toUpper() == u"DATA");
    ChkTipoVencimento->setChecked(!semTipo);
    ChkDataVencimento->setChecked(!vazio(vencimento));
    ChkAceite->setChecked(!vazio(aceite));

    // Only the instructions the model keeps; 03 hands over its value.
    for (int nn : {1, 2, 3, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17}) {
        InstrucaoNaTela v = instrucaoNaFoto(e, nn);
        if (!v.marcada)
            continue;
        if (nn == 3) {
            v.data.clear();
            v.percentual.clear();
        }
        instrucoes->Fra_instrucao(nn)->setVisible(true);
        instrucoes->chkInstrucao(nn)->setChecked(true);
        instrucoes->definirInstrucao(nn, v);
    }
    dispoeInstrucoesDoModelo(190);

    // The model's line breaks of the front and back messages come back;
    // the beneficiary's message is copied as it stands.
    if (e.marcado(QStringLiteral("ChkMsgfrente")))
        definirMensagem(QStringLiteral("F"),
                        decodificarQuebrasModelo(textoMensagem(e.texto(QStringLiteral("txtmensagem_Frente")))));
    if (e.marcado(QStringLiteral("ChkMsgverso")))
        definirMensagem(QStringLiteral("V"),
                        decodificarQuebrasModelo(textoMensagem(e.texto(QStringLiteral("txtmensagem_Verso")))));
    if (e.marcado(QStringLiteral("chkMsgCedente")))
        definirMensagem(QStringLiteral("B"), textoMensagem(e.texto(QStringLiteral("txtmensagem_Cedente"))));

    if (!vazio(emissao))
        mskdataEmissao->setClipText(emissao);
    if (!vazio(valor)) {
        txtValorTitulo->setMaxLength(32767);
        txtValorTitulo->setText(valor);
    }
    if (!semTipo)
        escolherIgual(CmbVCTO, tipo);
    if (!vazio(vencimento))
        mskVencimento->setClipText(vencimento);
    if (!vazio(aceite))
        escolherIgual(cmbAceite, aceite);
}

} // namespace fx::titles
