#include "maintenance/telas_copias.h"

#include "core/dados/conexao.h"
#include "core/dados/travauso.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "platform/plataforma.h"
#include "shell/espera.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/usobanco.h"

#include <QLabel>
#include <QPointer>

namespace fx::maintenance {

namespace {

// The wait window over the restore: shown before the copies begin, its
// caption and bar set at every table and repainted at once (no events run
// while the copy holds the database), closed at the end.
class EsperaRestore : public restauracao::Acompanhamento {
public:
    explicit EsperaRestore(RegistroTelas &registro)
        : m_registro(registro)
    { }

    void iniciar() override
    {
        gbImportacaoConcluida = false;
        m_janela = m_registro.obter<FrmEspera>(QStringLiteral("FrmEspera"));
        if (!m_janela)
            return;
        m_janela->ProgressBar1->definirMax(100);
        m_janela->ProgressBar1->definirValue(0);
        m_janela->mostrar();
    }

    void etapa(const QString &legenda, double posicao) override
    {
        if (!m_janela)
            return;
        m_janela->Lbldescricao->setText(legenda);
        m_janela->ProgressBar1->definirValue(posicao);
        m_janela->repaint();
    }

    void encerrar() override
    {
        gbImportacaoConcluida = true;
        if (m_janela)
            m_janela->close();
    }

private:
    RegistroTelas &m_registro;
    QPointer<FrmEspera> m_janela;
};

} // namespace

restauracao::Opcoes opcoesRestoreComCaixas(const QString &tituloCaixas)
{
    restauracao::Opcoes o;
    o.continuar = [tituloCaixas](plataforma::Caixa relatorio, const QString &pergunta) {
        relatorio.titulo = tituloCaixas;
        plataforma::mensagem(relatorio);
        return plataforma::pergunta(pergunta, true, tituloCaixas);
    };
    o.avisoCompactacao = [](const QString &mensagem, const QString &titulo) {
        plataforma::mensagem(mensagem, plataforma::Botoes::Ok, plataforma::Icone::Critico, titulo);
    };
    return o;
}

backup::Respostas respostasBackupComCaixas()
{
    backup::Respostas r;
    r.perguntar = [](const plataforma::Caixa &c) { return plataforma::mensagem(c) == plataforma::Resposta::Sim; };
    r.avisar = [](const plataforma::Caixa &c) { plataforma::mensagem(c); };
    r.escolherArquivo = [](const plataforma::DialogoArquivo &d) { return plataforma::salvarArquivo(d); };
    return r;
}

void registrarTelasCopias(RegistroTelas &registro)
{
    registro.registrarProcedimento(FrmPrincipal::ProcBackup, [](const QVariantList &) {
        const bool feito = BprBackup(gsUsuario);
        // A failed backup is no reason to go on without the database: when
        // it is closed (an earlier failure left it so) it is opened again, and
        // the user is told when it cannot be.
        if (!feito) {
            if (const QString causa = backup::reabrirBanco(gCnnBanco); !causa.isEmpty())
                mostrarFalha(backup::MensagemSemReabrir, causa);
        }
        return QVariant(feito);
    });
    registro.registrarProcedimento(FrmPrincipal::ProcRestore, [&registro](const QVariantList &argumentos) {
        EsperaRestore espera(registro);
        return QVariant(BprRestore(argumentos.value(0).toString(), &espera));
    });
    registro.registrarProcedimento(FrmPrincipal::ProcAvisoRestore, [](const QVariantList &argumentos) {
        plataforma::CursorEspera cursor;
        return QVariant(restauracao::avisoDeRemessasDesfeitas(
            restauracao::remessasQueORestoreDesfaz(gCnnBanco, argumentos.value(0).toString())));
    });
}

} // namespace fx::maintenance

namespace fx {

bool BprBackup(const QString &usuario) { return BprBackup(usuario, {}); }

bool BprBackup(const QString &usuario, const backup::Copia &copia)
{
    const backup::Resultado r = backup::gerarBackup(gCnnBanco, usuario, maintenance::respostasBackupComCaixas(), copia);
    for (const plataforma::Caixa &c : r.mensagens)
        plataforma::mensagem(c);
    return r.feito;
}

bool BprRestore(const QString &arquivo, restauracao::Acompanhamento *acompanhamento)
{
    restauracao::Opcoes o = maintenance::opcoesRestoreComCaixas(plataforma::TituloAplicacao);
    o.acompanhamento = acompanhamento;
    // The run's hold on the use of the database it restores into, which the
    // restore makes exclusive while it writes.
    if (TravaUso *uso = UsoDoBanco::travaDoPrograma(); uso && uso->arquivo() == TravaUso::arquivoDe(gCnnBanco.caminho()))
        o.uso = uso;
    const restauracao::Resultado r = restauracao::restaurar(gCnnBanco, arquivo, o);
    if (r.avisar) {
        plataforma::Caixa caixa;
        caixa.texto = r.mensagem;
        caixa.icone = plataforma::Icone::Nenhum;
        caixa.textosDoMotor = r.textosDoMotor;
        plataforma::mensagem(caixa);
    }
    return r.confirmado();
}

} // namespace fx
