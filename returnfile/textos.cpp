// The sentences of the return file's reading and apply.

#include "returnfile/textos.h"

#include "core/erro.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/procedimentos/utilitarios.h"
#include "remittance/telas_dados.h"
#include "returnfile/limites.h"
#include "returnfile/resultado.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace fx::retorno {

using plataforma::Caixa;
using plataforma::Icone;

Caixa caixaRetorno(const QString &texto, Icone icone, const QString &titulo)
{
    Caixa c;
    c.texto = texto;
    c.icone = icone;
    c.titulo = titulo;
    return c;
}

Caixa caixaFalha(const std::exception &e)
{
    Caixa c = caixaRetorno(causaDaFalha(e), Icone::Nenhum);
    if (const TextoDoMotor motor = textoDoMotorDa(e); !motor.vazio())
        c.textosDoMotor << motor;
    return c;
}

Caixa caixaCabecalhoLongo()
{
    return caixaRetorno(QStringLiteral("Arquivo inválido. HEADER tem tamanho maior que 1000 bytes."), Icone::Critico);
}

Caixa caixaCabecalhoInvalido()
{
    return caixaRetorno(QStringLiteral("Arquivo inválido. Tipo de registro do HEADER inválido."), Icone::Critico);
}

Caixa caixaCedenteInvalido(const QString &codigo)
{
    return caixaRetorno(QStringLiteral("O arquivo possui o seguinte Código do Cedente inválido: ") + codigo
                            + QStringLiteral("\nImpressão não permitida."),
                        Icone::Critico, QStringLiteral("Aviso"));
}

Caixa caixaFalhaNnumcalc(qint16 codigo)
{
    return caixaRetorno(QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ")
                            + (codigo < 0 ? QString::number(codigo) : QLatin1Char(' ') + QString::number(codigo)),
                        Icone::Nenhum);
}

Caixa caixaCedenteNaoCadastrado(const QString &codigo)
{
    return caixaRetorno(QStringLiteral("O Cedente de Número '") + codigo
                            + QStringLiteral("' não está cadastrado no sistema. Efetue o cadastro dele para poder apropriar"
                                             " o arquivo retorno informado."),
                        Icone::Critico, QStringLiteral("AVISO"));
}

Caixa caixaLinhaLonga(int linha)
{
    return caixaRetorno(QStringLiteral("Arquivo inválido. A linha %1 tem mais de 500 caracteres.").arg(linha), Icone::Critico);
}

Caixa caixaLinhasDemais()
{
    return caixaRetorno(QStringLiteral("Arquivo inválido. O arquivo tem mais de 200.000 linhas depois do HEADER."),
                        Icone::Critico);
}

Caixa caixaRegistroInvalido(int linha, DefeitoRegistro defeito, const QString &data)
{
    QString texto;
    switch (defeito) {
    case DefeitoRegistro::Curto:
        texto = QStringLiteral("tem menos de 400 caracteres");
        break;
    case DefeitoRegistro::NossoNumero:
        texto = QStringLiteral("tem o nosso número inválido");
        break;
    case DefeitoRegistro::Ocorrencia:
        texto = QStringLiteral("tem o código de ocorrência inválido");
        break;
    case DefeitoRegistro::DataInvalida:
        texto = QStringLiteral("tem a data da ocorrência inválida");
        break;
    case DefeitoRegistro::DataAdiante:
        texto = QStringLiteral("tem a data da ocorrência inválida: %1 é mais de %2 dias depois de hoje")
                    .arg(data)
                    .arg(DiasDepoisDeHoje);
        break;
    case DefeitoRegistro::Motivos:
        texto = QStringLiteral("tem o motivo das ocorrências inválido");
        break;
    }
    return caixaRetorno(
        QStringLiteral("Arquivo inválido. O registro de título da linha %1 %2.").arg(QString::number(linha), texto),
        Icone::Critico);
}

QString textoTotal(qsizetype itens, const QString &total)
{
    return QStringLiteral("Foram listado(s) ") + QString::number(itens) + QStringLiteral(" Título(s) para impressão no total de ")
           + total;
}

namespace {

// The most lines a box names in one list; the rest are counted.
constexpr qsizetype MaximoNomeados = 200;

QString listaNomeada(const QStringList &linhas)
{
    QStringList l = linhas.mid(0, MaximoNomeados);
    if (linhas.size() > MaximoNomeados)
        l << QStringLiteral("... e mais %1.").arg(linhas.size() - MaximoNomeados);
    return l.join(u'\n');
}

// Which answer of the bank comes after another in a title's life.
const QString OrdemDasRespostas = QStringLiteral(
    "(uma resposta de data posterior, ou do mesmo dia que vem depois na ordem do dia: primeiro a rejeição da entrada, depois"
    " a confirmação da entrada, depois as outras respostas)");

// The records left; those that moved their title, collected without
// registration, to its carteira say so apart: their answer was kept and the
// title moved, only its occurrence stayed.
QStringList textosDeixados(const QList<RegistroDeixado> &deixados)
{
    QStringList linhas;
    QStringList movidos;
    for (const RegistroDeixado &d : deixados)
        if (d.carteira == 0)
            linhas << QStringLiteral("%1: ocorrência %2 de %3; o título tem a ocorrência %4 de %5.")
                          .arg(d.nossoNumero, d.ocorrencia, d.dataOcorrencia, d.ocorrenciaDoTitulo, d.dataDoTitulo);
        else
            movidos << QStringLiteral("%1: ocorrência %2 de %3, carteira %4; o título tem a ocorrência %5 de %6.")
                           .arg(d.nossoNumero, d.ocorrencia, d.dataOcorrencia, QString::number(d.carteira), d.ocorrenciaDoTitulo,
                                d.dataDoTitulo);
    QStringList textos;
    if (!linhas.isEmpty())
        textos << QStringLiteral("%1 registro(s) do arquivo não foram apropriados: o título já tem uma resposta do banco que"
                                 " vem depois deles, que foi mantida %2.\n")
                          .arg(QString::number(linhas.size()), OrdemDasRespostas)
                      + listaNomeada(linhas);
    if (!movidos.isEmpty())
        textos << QStringLiteral("%1 registro(s) do arquivo dizem que o banco cobrou o título sem registro: a resposta do"
                                 " banco foi guardada e o título passou para a carteira da cobrança sem registro, mas a"
                                 " ocorrência do título não mudou, pois ele já tem uma resposta do banco que vem depois"
                                 " deles, que foi mantida %2.\n")
                          .arg(QString::number(movidos.size()), OrdemDasRespostas)
                      + listaNomeada(movidos);
    return textos;
}

// A record whose answer was not written again.
QString linhaDeApropriado(const RegistroApropriado &r)
{
    return QStringLiteral("%1: ocorrência %2 de %3").arg(r.nossoNumero, r.ocorrencia, r.dataOcorrencia);
}

QString textoNaoEnviados(const QStringList &titulos)
{
    return QStringLiteral("Atenção: %1 título(s) estão registrados no banco, que confirmou neste arquivo a entrada que uma"
                          " remessa levou, mas o sistema os tem como não enviados (essa remessa foi desfeita, ou foi retirada"
                          " pela restauração de um backup). Não os inclua em uma nova remessa, pois seriam registrados de novo"
                          " no banco. Confira com o banco a situação de cada um:\n")
               .arg(titulos.size())
           + listaNomeada(titulos);
}

QString textoJaApropriados(const QList<RegistroApropriado> &registros)
{
    QStringList linhas;
    for (const RegistroApropriado &r : registros)
        linhas << linhaDeApropriado(r);
    return QStringLiteral("%1 registro(s) do arquivo já tinham sido apropriados antes (deste arquivo ou de outro) e não foram"
                          " gravados de novo:\n")
               .arg(registros.size())
           + listaNomeada(linhas);
}

QString textoDaVersaoAnterior(const QList<RegistroApropriado> &registros)
{
    QStringList linhas;
    for (const RegistroApropriado &r : registros)
        linhas << linhaDeApropriado(r);
    return QStringLiteral("%1 registro(s) do arquivo foram tomados como a resposta do banco que a versão anterior do programa"
                          " guardou do mesmo título, ocorrência e data, e não foram gravados: aquela versão não guardava o"
                          " próprio registro, e a resposta que ela guardou pode ter sido outro registro do título, da mesma"
                          " ocorrência e data. Confira com o banco a situação de cada título:\n")
               .arg(registros.size())
           + listaNomeada(linhas);
}

QString tipoDoPedido(const PedidoRespondido &p)
{
    return p.situacao == QLatin1String("B") ? QStringLiteral("baixa") : QStringLiteral("alteração");
}

// Answers as a request's line names them, by their dates (then codes),
// whatever their order in the file: "ocorrência 14 de 13/03/2024",
// "ocorrências 21 de 13/03/2024 e 30 de 13/03/2024"; one that may be to
// another request of the title, when `incertas` says so, "16 de 13/03/2024,
// que pode ser a outro pedido do título".
QString textoDasOcorrencias(QList<RespostaAoPedido> lista, bool incertas = true)
{
    std::sort(lista.begin(), lista.end(), [](const RespostaAoPedido &a, const RespostaAoPedido &b) {
        return std::pair{respostas::diaDe(a.dataOcorrencia), a.ocorrencia}
               < std::pair{respostas::diaDe(b.dataOcorrencia), b.ocorrencia};
    });
    QStringList partes;
    for (const RespostaAoPedido &r : lista)
        partes << (r.dataOcorrencia.isEmpty() ? r.ocorrencia : QStringLiteral("%1 de %2").arg(r.ocorrencia, r.dataOcorrencia))
                      + (incertas && r.incerta ? QStringLiteral(", que pode ser a outro pedido do título") : QString());
    return (lista.size() == 1 ? QStringLiteral("ocorrência ") : QStringLiteral("ocorrências ")) + emFrase(partes);
}

QString linhaDePedido(const PedidoRespondido &p, bool incertas = true)
{
    return QStringLiteral("%1: %2 (%3)").arg(p.nossoNumero, tipoDoPedido(p), textoDasOcorrencias(p.respostas, incertas));
}

// The lines of requests; `incertas`: an answer that may be another
// request's is said so (not where the paragraph says it of them all).
QString linhasDePedidos(const QList<PedidoRespondido> &pedidos, bool incertas = true)
{
    QStringList linhas;
    for (const PedidoRespondido &p : pedidos)
        linhas << linhaDePedido(p, incertas);
    return listaNomeada(linhas);
}

// The requests the bank answered for certain, doing what they asked: not to
// be sent again. A request done by an earlier file's answer is named with
// it too: a write-off done stays done, whatever refusal came after it.
QString textoPedidosNaoEnviados(QList<PedidoRespondido> pedidos)
{
    for (PedidoRespondido &p : pedidos)
        if (p.marca.feita && std::none_of(p.respostas.cbegin(), p.respostas.cend(), [&p](const RespostaAoPedido &r) {
                return r.ocorrencia == p.marca.feita->codigo && r.dataOcorrencia == p.marca.feita->data;
            }))
            p.respostas << RespostaAoPedido{p.marca.feita->codigo, p.marca.feita->data};
    return QStringLiteral("Atenção: o banco respondeu neste arquivo a %1 pedido(s) que uma remessa levou, mas que o sistema"
                          " tem como não enviados (essa remessa foi desfeita, ou foi retirada pela restauração de um"
                          " backup). Não os envie de novo em uma nova remessa, pois o banco os receberia duas vezes."
                          " Confira com o banco a situação de cada um:\n")
               .arg(pedidos.size())
           + linhasDePedidos(pedidos);
}

// The alterations whose mark holds, for certain, both an answer that did
// what they asked and one that refused it (of two fields, one refused), in
// this file or with an earlier one: each with what was done and what was
// refused, whatever the order of the records and files. Sent again as they
// are, what was done would be done twice.
QString textoPedidosEmParte(const QList<PedidoRespondido> &pedidos)
{
    QStringList linhas;
    for (const PedidoRespondido &p : pedidos) {
        const auto resposta = [](const remittance::RespostaMarcada &r) { return QList<RespostaAoPedido>{{r.codigo, r.data}}; };
        linhas << QStringLiteral("%1: %2 (%3, que o banco fez; %4, que o banco recusou)")
                      .arg(p.nossoNumero, tipoDoPedido(p), textoDasOcorrencias(resposta(*p.marca.feita)),
                           textoDasOcorrencias(resposta(*p.marca.recusa)));
    }
    return QStringLiteral("Atenção: o banco fez em parte e recusou em parte %1 pedido(s) que uma remessa"
                          " levou, mas que o sistema tem como não enviados (essa remessa foi desfeita, ou foi retirada pela"
                          " restauração de um backup). Confira com o banco o que foi feito e o motivo de cada recusa antes"
                          " de pedir de novo, em uma nova remessa, só o que foi recusado: enviados como estão, o banco"
                          " faria de novo o que já fez:\n")
               .arg(pedidos.size())
           + listaNomeada(linhas);
}

// The requests the bank refused for certain: what they asked was not done.
QString textoPedidosRecusados(const QList<PedidoRespondido> &pedidos)
{
    QStringList linhas;
    for (const PedidoRespondido &p : pedidos)
        linhas << linhaDePedido(p) + QStringLiteral(", que o banco recebeu e recusou: ") + remittance::naoFeito(p.tipo());
    return QStringLiteral("Atenção: o banco recusou neste arquivo %1 pedido(s) que uma remessa levou, mas que o sistema tem"
                          " como não enviados (essa remessa foi desfeita, ou foi retirada pela restauração de um backup)."
                          " O que eles pediam não foi feito. Confira com o banco o motivo de cada recusa antes de pedir o"
                          " mesmo de novo em uma nova remessa:\n")
               .arg(pedidos.size())
           + listaNomeada(linhas);
}

// The requests an answer may be to, or another request of the title; those
// a remittance carried only as the upgrade guessed (`adivinhados`), which a
// remittance of an earlier version may have carried.
QString textoPedidosIncertos(const QList<PedidoRespondido> &pedidos, bool adivinhados)
{
    return QStringLiteral("Atenção: o banco respondeu neste arquivo com uma resposta que pode ser a %1 pedido(s) que uma"
                          " remessa %2, mas que o sistema tem como não enviados (essa remessa foi desfeita, ou foi"
                          " retirada pela restauração de um backup), ou a outro pedido do título: não se sabe qual deles o"
                          " banco recebeu. A remessa perguntará antes de enviá-los. Confira com o banco a situação de cada"
                          " um:\n")
               .arg(QString::number(pedidos.size()), adivinhados ? QStringLiteral("pode ter levado") : QStringLiteral("levou"))
           + linhasDePedidos(pedidos, false);
}

} // namespace

Caixa caixaApropriacao(const ResultadoApropriacao &r)
{
    QList<PedidoRespondido> certos;
    QList<PedidoRespondido> emParte;
    QList<PedidoRespondido> recusados;
    QList<PedidoRespondido> incertos;
    QList<PedidoRespondido> adivinhados;
    // Each request as its mark tells it, over all of its answers: a
    // write-off done is done, whatever refusal came with or after it; a
    // refusal is told only when sure.
    for (PedidoRespondido p : r.pedidosNaoEnviados) {
        const remittance::TipoCandidato tipo = p.tipo();
        // The file's own answers count even where a record kept before
        // wrote no mark.
        for (const RespostaAoPedido &resposta : std::as_const(p.respostas))
            p.marca = p.marca.com(tipo, resposta.ocorrencia, resposta.dataOcorrencia, resposta.incerta);
        (p.adivinhado             ? adivinhados
         : p.marca.emParte(tipo)  ? emParte
         : p.marca.feito(tipo)    ? certos
         : p.incerto              ? incertos
         : p.marca.recusado(tipo) ? recusados
                                  : incertos)
            << p;
    }
    const bool avisos = !r.deixados.isEmpty() || !r.jaApropriados.isEmpty() || !r.daVersaoAnterior.isEmpty()
                        || !r.naoEnviados.isEmpty() || !r.pedidosNaoEnviados.isEmpty();
    if (r.alterados == 0 && !avisos)
        return caixaRetorno(NenhumTituloApropriado, Icone::Exclamacao);
    const QString verifique = QStringLiteral("Verifique a situação de cada título na tela de Relaciona Títulos Gerados.");
    if (!avisos)
        return caixaRetorno(QStringLiteral("Arquivo apropriado com sucesso. ") + verifique, Icone::Informacao);
    // The records whose answer no title took now: those applied before,
    // those taken as an earlier version's answer, those left.
    QStringList naoGravados;
    if (!r.jaApropriados.isEmpty())
        naoGravados << textoJaApropriados(r.jaApropriados);
    if (!r.daVersaoAnterior.isEmpty())
        naoGravados << textoDaVersaoAnterior(r.daVersaoAnterior);
    if (!r.deixados.isEmpty())
        naoGravados << textosDeixados(r.deixados);
    QStringList partes;
    if (r.alterados == 0) {
        // Nothing written: the first of them says why.
        QString primeira = QStringLiteral("Nada foi apropriado.");
        if (!naoGravados.isEmpty())
            primeira += u' ' + naoGravados.takeFirst();
        partes << primeira;
    } else {
        partes << QStringLiteral("Arquivo apropriado.");
    }
    partes << naoGravados;
    if (!r.naoEnviados.isEmpty())
        partes << textoNaoEnviados(r.naoEnviados);
    if (!certos.isEmpty())
        partes << textoPedidosNaoEnviados(certos);
    if (!emParte.isEmpty())
        partes << textoPedidosEmParte(emParte);
    if (!recusados.isEmpty())
        partes << textoPedidosRecusados(recusados);
    if (!incertos.isEmpty())
        partes << textoPedidosIncertos(incertos, false);
    if (!adivinhados.isEmpty())
        partes << textoPedidosIncertos(adivinhados, true);
    if (r.alterados > 0)
        partes << verifique;
    return caixaRetorno(partes.join(QStringLiteral("\n\n")), Icone::Exclamacao);
}

} // namespace fx::retorno
