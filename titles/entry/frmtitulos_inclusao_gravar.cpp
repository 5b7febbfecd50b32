// Saving on the title entry screen: "Salvar" (one title or a series of
// parcels), "Salvar e Imprimir" (one title, then its boleto), the nosso
// número shown, and the screen made ready for the next title.

#include "titles/entry/frmtitulos_inclusao.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/titulos.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/twips.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/modelotitulo.h"
#include "titles/entry/telas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace fx::titles {

namespace {

QString comDigitos(const TituloGravado &t) { return t.nossoNumero + u'-' + t.ncNossoNumero; }

// What became of the automatic number the screen showed when the title got
// another one.
enum class NumeroMostrado {
    Tomado,       // another title holds it now: saved first on another workstation
    Pulado,       // no title holds it: the last number moved past it on another workstation
    Desconhecido, // it could not be looked up (told apart)
};

// The success told when the title did not get the automatic number shown:
// the user may have copied that one already, onto an invoice or a letter,
// and must know the number the title really got and whether the one shown
// belongs to another title or stays unused.
QString sucessoComOutroNumero(const QString &sucesso, const QString &mostrado, NumeroMostrado destino, const ResultadoGravacao &r)
{
    QString explicacao;
    switch (destino) {
    case NumeroMostrado::Tomado:
        explicacao = QStringLiteral("foi tomado por outro título antes da gravação");
        break;
    case NumeroMostrado::Pulado:
        explicacao = QStringLiteral("foi pulado e continua sem uso: o último nosso número do beneficiário avançou além dele"
                                    " em outra estação enquanto isso");
        break;
    case NumeroMostrado::Desconhecido:
        explicacao = QStringLiteral("não foi o gravado");
        break;
    }
    const QString inicio = QStringLiteral("\n\nO nosso número %1, mostrado na tela, %2; ").arg(mostrado, explicacao);
    if (r.titulos.size() == 1)
        return sucesso + inicio + QStringLiteral("este título recebeu o nosso número %1.").arg(comDigitos(r.titulos.first()));
    return sucesso + inicio
           + QStringLiteral("a primeira parcela recebeu o nosso número %1 e a última, o %2.")
                 .arg(comDigitos(r.titulos.first()), comDigitos(r.titulos.last()));
}

} // namespace

void FrmTitulos_inclusao::BprCalculaNossoNumero()
{
    if (CmbCedente->currentText().trimmed().isEmpty())
        return;
    // Only shown: the number saved is taken again inside the save.
    const numeracao::NumeroOuRecusa proximo = numeracao::espiarProximoNossoNumero(gCnnBanco, codigoCedente());
    if (!proximo) {
        txtNosso_numero->clear();
        txtNC_nossonumero->clear();
        plataforma::aviso(proximo.motivo());
        return;
    }
    const DigitosNossoNumero dv = calcularDigitosNossoNumero(proximo.texto());
    if (!dv.ok()) {
        plataforma::mensagem(dv.recusa, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        return;
    }
    txtNosso_numero->setText(proximo.texto());
    txtNC_nossonumero->setText(dv.digitos);
}

DadosTitulo FrmTitulos_inclusao::dadosDaTela(bool comParcelas) const
{
    DadosTitulo d;
    d.tipoCobranca = modalidadeEscolhida();
    if (d.tipoCobranca.isEmpty())
        d.tipoCobranca = gsTipoCobranca.toUpper();
    d.respImpressao = impressaoEscolhida();
    if (d.respImpressao.isEmpty())
        d.respImpressao = gsRespImpressao.toUpper();

    d.nossoNumeroAutomatico = OptAutomatico->isChecked();
    if (!d.nossoNumeroAutomatico)
        d.nossoNumero = txtNosso_numero->text().trimmed();

    lerTituloDaTela(d);
    // A new title's drawer is saved without the spaces around its name.
    d.sacador.nome = d.sacador.nome.trimmed();

    if (comParcelas && OptCobParcelada->isChecked()) {
        SerieParcelas s;
        // Read as the checks read them; a text they refuse reads as none.
        s.quantidade = int(std::clamp<qint64>(lerPrazo(TxtQtdParc->text()).value_or(0), 0, 1000));
        s.regra = optDia->isChecked() ? RegraVencimento::Dia : RegraVencimento::Prazo;
        s.dia = cmbDia->currentText().toInt();
        s.prazo = int(std::clamp<qint64>(lerPrazo(TxtPrazo->text()).value_or(0), 0, 100000));
        d.parcelas = s;
        d.tipoVencimento = QStringLiteral("D");
        d.dataVencimento = textoDataTela(mskVencimento);
    }
    return d;
}

void FrmTitulos_inclusao::mostrarFalhaGravacao(const ResultadoGravacao &r)
{
    switch (r.falha) {
    case FalhaGravacao::Banco:
        mostrarFalha(r.mensagem, r.causa);
        break;
    case FalhaGravacao::DigitoVerificador:
        plataforma::mensagem(r.mensagem, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        break;
    default:
        plataforma::aviso(r.mensagem.isEmpty() ? QStringLiteral("Erro ao incluir Título") : r.mensagem);
        break;
    }
}

bool FrmTitulos_inclusao::salvar(bool comParcelas)
{
    // The field being left first, then the whole screen; each has told the
    // user itself when it refuses.
    if (!validarControles(this))
        return false;
    if (BprCritica())
        return false;

    DadosTitulo d = dadosDaTela(comParcelas);
    // "Salvar e Imprimir" adds no drawer to the payer register.
    if (!comParcelas)
        d.sacador.incluirSeNovo = false;
    if (!impressaoEscolhida().isEmpty())
        gsRespImpressao = impressaoEscolhida();
    // The automatic number the screen shows, to tell the user when the title
    // got another one.
    const bool automatico = d.nossoNumeroAutomatico || d.parcelas;
    const QString numeroMostrado = automatico ? txtNosso_numero->text().trimmed() : QString();
    const QString digitosMostrados = txtNC_nossonumero->text().trimmed();

    ResultadoGravacao r;
    {
        plataforma::CursorEspera espera;
        r = gravarTitulo(gCnnBanco, d);
    }
    if (!r) {
        // Nothing was stored: the screen keeps everything typed.
        mostrarFalhaGravacao(r);
        return false;
    }

    mstrCodTitulo = QString::number(r.ultimoCodigo());
    const TituloGravado &primeiro = r.titulos.first();
    mtituloSalvo = {primeiro.codTitulo, d.codCedente, primeiro.nossoNumero, primeiro.ultAtualizacao};
    // The number the title got, which is not the one shown when another
    // workstation saved one meanwhile (a series: its first parcel's).
    if (automatico) {
        txtNosso_numero->setText(r.titulos.first().nossoNumero);
        txtNC_nossonumero->setText(r.titulos.first().ncNossoNumero);
    }
    const struct {
        int codigo;
        QLineEdit *caixa;
    } diferencas[] = {{2, txt_dif_instr_02}, {3, txt_dif_instr_03}, {9, txt_dif_instr_09}, {14, txt_dif_instr_14}};
    for (const auto &dif : diferencas)
        if (const std::optional<qint64> dias = r.diferencaDias.at(size_t(dif.codigo - 1)))
            dif.caixa->setText(QString::number(*dias));

    // Told only now that everything is committed.
    QString sucesso = d.parcelas ? MensagemTitulosCadastrados : MensagemTituloCadastrado;
    if (!numeroMostrado.isEmpty() && numeroMostrado != r.titulos.first().nossoNumero) {
        // Looked up as the database stands after the commit; a failure here
        // is no failure of the save, which is still told.
        NumeroMostrado destino = NumeroMostrado::Desconhecido;
        protegido(QStringLiteral("Erro ao verificar o nosso número mostrado na tela."), [&] {
            destino = numeracao::nossoNumeroEmTituloVivo(gCnnBanco, d.codCedente, numeroMostrado.toLongLong())
                          ? NumeroMostrado::Tomado
                          : NumeroMostrado::Pulado;
        });
        sucesso = sucessoComOutroNumero(sucesso, numeroMostrado + u'-' + digitosMostrados, destino, r);
    }
    plataforma::aviso(sucesso, TituloAviso);
    // The title list shows the new title, opened when it was closed; a
    // failure there is no failure of the save.
    protegido(QStringLiteral("Erro ao atualizar a lista de Títulos."), [this] { atualizarListaTitulos(mstrCodTitulo); });
    return true;
}

void FrmTitulos_inclusao::cmdSalvar_Click()
{
    if (salvar(true))
        prepararProximoTitulo();
}

void FrmTitulos_inclusao::CmdSalvarImprimir_Click()
{
    mbolTituloSalvo = false;
    mbolTituloSalvo = salvar(false);
    if (!mbolTituloSalvo || !bloquetoEscolhido())
        return;
    // The envelope (bloqueto 5) prints upright as "CCB"; every other one
    // across the page as "CSB".
    const QString tipo = bloquetoEscolhido()->codBloqueto == 5 ? QStringLiteral("CCB") : QStringLiteral("CSB");
    try {
        // The title as saved, and no other: another workstation may have
        // deleted it and saved another title under its freed code since.
        imprimirTitulo(mtituloSalvo, tipo);
    } catch (const Erro &e) {
        // The title stays stored and on the screen, unprinted.
        mbolTituloSalvo = false;
        mostrarFalhaDeImpressao(e);
        return;
    } catch (const std::exception &e) {
        mbolTituloSalvo = false;
        mostrarFalha(QString(), e);
        return;
    }
    mbolTituloSalvo = false;
    prepararProximoTitulo();
}

void FrmTitulos_inclusao::prepararProximoTitulo()
{
    protegido(QStringLiteral("Erro ao preparar a inclusão do próximo título."), [this] {
        BprLimpaTela();
        plataforma::processarEventos();
        BprLimpaInstrucoes();
        for (QCheckBox *c : {chkMsgCedente, ChkMsgfrente, ChkMsgverso})
            c->setChecked(false);
        pagador->cnpj->setChecked(true);
        if (CHV_USAR_DADOS_PADRAO) {
            QString recusaModelo;
            if (modeloExiste(&recusaModelo))
                BprBuscaDadosPadrao();
            else
                avisarModeloIlegivel(recusaModelo);
        }
        if (OptAutomatico->isChecked())
            BprCalculaNossoNumero();
        pagador->cnpj->setChecked(true);

        TentaFoco(mskdataEmissao);
        plataforma::processarEventos();
        // No selection, the caret at the start (where the selection began):
        // what is typed next fills the field from its first position.
        for (QLineEdit *t : {static_cast<QLineEdit *>(mskdataEmissao), txtValorTitulo, static_cast<QLineEdit *>(mskVencimento)})
            t->setCursorPosition(0);
        for (QComboBox *c : {CmbVCTO, cmbAceite})
            if (c->lineEdit())
                c->lineEdit()->deselect();
        plataforma::processarEventos();
        if (!mskdataEmissao->ClipText().isEmpty())
            TentaFoco(txtseuNumero);

        sacador->endereco->clear();
        sacador->cidade->clear();
        sacador->cep->setClipText(QString());
        sacador->uf->setCurrentIndex(-1);
        instrucoes->chkInstrucao(18)->resize(twips::paraPixels(1800), instrucoes->chkInstrucao(18)->height());
        definirCorFundo(pagador->inscricao, corFundoJanela());
        aplicarRegraDocumento();
    });
}

} // namespace fx::titles
