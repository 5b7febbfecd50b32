/*
 * Validates, stores, reads and lists title alteration requests, which are a TBALTERACAO_TITULO row
 * plus its changed fields in TBCAMPOS_ALTERADOS. camposAlterados turns screen data into (code,
 * content) pairs, in the order ordemCampos gives, and criticarDados refuses bad input before any
 * write. Each write runs in a Transacao that is confirmed only at its end. Alter and delete first
 * check that the stored request still equals the one the screen loaded. They then write only where
 * ult_atualizacao still matches, and replace the fields as a whole. listarPedidos joins each
 * request to its title and wallet for the list screen. The remaining helpers parse and format
 * amounts and nosso número.
 */
#include "titles/alteration/pedidos.h"

#include "bankfiles/layout_remessa.h"
#include "core/bibliotecas/bancarias.h"
#include "core/dados/comando.h"
#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/titulos.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"

namespace fx::titles::alteracao {
namespace {

// Text made only of spaces counts as empty.
bool preenchido(const QString &texto) { return !texto.trimmed().isEmpty(); }

// Writes each field under the request key. A failed field throws, which leaves the caller's
// transaction unconfirmed.
void gravarCampos(Conexao &conexao, const QString &chave, const QList<CampoAlterado> &campos)
{
    for (const CampoAlterado &c : campos) {
        const QString codigo = QString::number(c.codigo);
        if (!BprIncluiCampoAlterado(conexao, chave, codigo, c.conteudo))
            throw Erro(dados::NadaGravado, mensagemErroIncluirCampo(codigo));
    }
}

// Passed to ConcorrenciaUltAtualizacao as the existence check for the request key, beside the
// conditional write.
const QString ExistePedido = QStringLiteral("SELECT 1 FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?");

// Why a request loaded by a screen may not be written over or deleted now;
// nothing when it may. Read inside the write's transaction, so nobody
// writes between this and the write. The stored request must be, row and
// changed fields, the one the screen loaded: its stamp alone would not do,
// since a deleted request's key goes to the next new one (the greatest + 1),
// whose stamp, written within the same second, can be the old one's.
std::optional<ResultadoEscrita> recusaDoCarregado(Conexao &conexao, const PedidoGravado &carregado)
{
    const std::optional<PedidoGravado> atual = lerPedido(conexao, carregado.cod);
    if (!atual)
        return ResultadoEscrita::Excluido;
    if (*atual != carregado)
        return ResultadoEscrita::AlteradoPorOutro;
    // A request that is unchanged but already sent is refused as well.
    if (atual->enviado())
        return ResultadoEscrita::JaEnviado;
    return std::nullopt;
}

} // namespace

// These are the field codes in the exact order camposAlterados appends them.
const QList<int> &ordemCampos()
{
    static const QList<int> ordem{8, 6, 7, 18, 19, 20, 21, 4, 5, 11, 9, 16, 10, 90, 91, 92, 93, 94, 95, 96};
    return ordem;
}

// Each field is added only when it is filled or its option is set. Flag fields (11, 9, 10) carry
// empty content. Field 16 is added whenever alterarDias is set, even with no days typed, which
// criticarDados refuses.
QList<CampoAlterado> camposAlterados(const DadosPedido &d)
{
    QList<CampoAlterado> r;
    const auto se = [&r](bool condicao, int codigo, const QString &conteudo) {
        if (condicao)
            r.append({codigo, conteudo});
    };
    se(preenchido(d.seuNumero), 8, d.seuNumero);
    // Vencimento field 6: "APRESENTAÇÃO" gives APREST and "À VISTA" gives AVISTA, the same codes
    // the list shows. "DATA", or any typed digits, gives the date. Otherwise no field 6 is added.
    const QString escolha = d.escolhaVencimento.trimmed().toUpper();
    if (escolha == QStringLiteral("APRESENTAÇÃO"))
        r.append({6, QStringLiteral("APREST")});
    else if (escolha == QStringLiteral("À VISTA"))
        r.append({6, QStringLiteral("AVISTA")});
    else if (escolha == QLatin1String("DATA") || !d.vencimentoDigitos.isEmpty())
        r.append({6, d.vencimento});
    se(preenchido(d.identificacao), 7, d.identificacao);
    se(preenchido(d.nomePagador), 18, d.nomePagador);
    se(preenchido(d.enderecoPagador), 19, d.enderecoPagador);
    se(preenchido(d.cidadePagador), 20, d.cidadePagador);
    se(preenchido(d.cepPagador), 21, d.cepPagador);
    se(preenchido(d.valorConceder), 4, d.valorConceder);
    se(preenchido(d.valorCancelar), 5, d.valorCancelar);
    se(d.naoCobrarJuros, 11, QString());
    se(d.protestarImediato, 9, QString());
    se(d.alterarDias, 16, d.numDias.trimmed());
    se(d.sustarProtesto, 10, QString());
    // Only F or J is kept as a sacador type; any other text adds no field 90.
    se(d.tipoSacador == QLatin1String("F") || d.tipoSacador == QLatin1String("J"), 90, d.tipoSacador);
    se(preenchido(d.inscricaoSacador), 91, d.inscricaoSacador);
    se(preenchido(d.nomeSacador), 92, d.nomeSacador);
    se(preenchido(d.enderecoSacador), 93, d.enderecoSacador);
    se(preenchido(d.cidadeSacador), 94, d.cidadeSacador);
    se(preenchido(d.cepSacador), 95, d.cepSacador);
    se(preenchido(d.ufSacador), 96, d.ufSacador);
    return r;
}

bool nadaPreenchido(const DadosPedido &d) { return camposAlterados(d).isEmpty(); }

std::optional<qint64> lerValor(const QString &texto)
{
    if (const auto v = Dinheiro::ler(texto.trimmed(), Pontos::Agrupamento))
        return v->unidades();
    return std::nullopt;
}

// Always two decimals, with digits grouped by three as the pattern gives.
QString formatarValor(qint64 centavos) { return Dinheiro::deUnidades(centavos).formatar(u"#,##0.00"); }

// An empty amount is not refused, because the field is optional. For unreadable text, the message
// depends on the decimals. "abc" has no comma and is asked for one. "10,505" has three digit
// decimals and is told to keep two. "1,2x" keeps two characters after the comma and is told it
// must be numeric.
std::optional<Recusa> recusaValor(const QString &texto, bool conceder)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const CampoRecusado campo = conceder ? CampoRecusado::ValorConceder : CampoRecusado::ValorCancelar;
    const QString nome = conceder ? QStringLiteral("O valor a conceder") : QStringLiteral("O valor a cancelar");
    const std::optional<qint64> v = lerValor(t);
    if (!v) {
        const qsizetype virgula = t.indexOf(u',');
        if (virgula < 0)
            return Recusa{QStringLiteral("Informe a vírgula separando a parte inteira da parte decimal."), {}, campo};
        const QString decimais = t.mid(virgula + 1);
        // A third decimal is a fraction of a cent the bank's record cannot
        // hold: refused, never rounded away.
        if (decimais.size() > 2 && soDigitos(decimais))
            return Recusa{nome + QStringLiteral(" deve ter 2 casas depois da vírgula"), {}, campo, true};
        if (decimais.size() > 2)
            return Recusa{QStringLiteral("A parte decimal deve ter somente 2 dígitos."), {}, campo};
        return Recusa{nome + QStringLiteral(" deve ser numérico"), {}, campo, true};
    }
    // A negative amount (pasted: the keys give no sign) is no rebate either.
    if (*v <= 0)
        return Recusa{nome + QStringLiteral(" deve ser maior do que zero"), {}, campo, true};
    // Positive with two decimals at most: only its size can keep the
    // remittance from carrying it (eleven whole digits).
    if (!bankfiles::remessa::valorAbatimentoPedido(t))
        return Recusa{nome + QStringLiteral(" deve ter no máximo 13 dígitos (11 inteiros e 2 casas decimais)"), {}, campo, true};
    return std::nullopt;
}

// Up to four digits after trimming: "0012" gives 12, while "12345" gives nothing.
std::optional<int> lerNumDias(const QString &texto)
{
    const QString t = texto.trimmed();
    if (!soDigitos(t) || t.size() > 4)
        return std::nullopt;
    return t.toInt();
}

// Checks run in order and the first refusal is returned. The amount checks replace recusaValor's
// detailed message with a generic one. The payer's CEP is checked only when including.
std::optional<Recusa> criticarDados(const DadosPedido &d, bool inclusao)
{
    if (nadaPreenchido(d))
        return Recusa{QStringLiteral("Informe pelo menos um campo para efetuar a alteração"), QStringLiteral("Aviso")};
    QString seu = d.seuNumero;
    if (BprSomenteZeros(seu))
        return Recusa{QStringLiteral("Seu número não pode ser somente zeros"), {}, CampoRecusado::SeuNumero, true};
    // Choosing DATA without typing any digits is refused before the date itself is checked.
    if (d.escolhaVencimento.trimmed().toUpper() == QLatin1String("DATA") && d.vencimentoDigitos.isEmpty())
        return Recusa{QStringLiteral("Informe a data de vencimento"), {}, CampoRecusado::Vencimento};
    if (!d.vencimentoDigitos.isEmpty() && !Bancos::dataValida(d.vencimentoDigitos))
        return Recusa{QStringLiteral("Data de vencimento inválida"), {}, CampoRecusado::Vencimento, true};
    if (inclusao && !d.cepPagador.isEmpty() && d.cepPagador.size() != 8)
        return Recusa{QStringLiteral("CEP inválido"), {}, CampoRecusado::CepPagador, true};
    if (recusaValor(d.valorConceder, true))
        return Recusa{QStringLiteral("Valor a conceder inválido"), {}, CampoRecusado::ValorConceder, true};
    if (recusaValor(d.valorCancelar, false))
        return Recusa{QStringLiteral("Valor a cancelar inválido"), {}, CampoRecusado::ValorCancelar, true};
    if (d.alterarDias && !lerNumDias(d.numDias))
        return Recusa{QStringLiteral("Informe o número de dias a ser alterado"), {}, CampoRecusado::NumDias};
    // The sacador type and inscription must be given together; either one alone is refused.
    const bool comTipo = d.tipoSacador == QLatin1String("F") || d.tipoSacador == QLatin1String("J");
    const bool comInscricao = preenchido(d.inscricaoSacador);
    if (comTipo && !comInscricao)
        return Recusa{QStringLiteral("Informe a inscrição do sacador"), {}, CampoRecusado::InscricaoSacador};
    if (comInscricao && !comTipo)
        return Recusa{QStringLiteral("Escolha CPF ou CNPJ para a inscrição do sacador"), {}, CampoRecusado::InscricaoSacador};
    if (!d.cepSacador.isEmpty() && d.cepSacador.size() != 8)
        return Recusa{QStringLiteral("O CEP do sacador deve ter 8 dígitos"), {}, CampoRecusado::CepSacador, true};
    return std::nullopt;
}

// The new key is taken inside the same transaction as the insert. The row gets today's date and a
// fresh stamp. Anything other than one inserted row throws before any field is written.
qint64 incluirPedido(Conexao &conexao, const NovoPedido &p, const QList<CampoAlterado> &campos)
{
    Transacao t(conexao);
    const qint64 cod = numeracao::proximoCodAlteracao(conexao);
    const qint64 n = conexao.executar(
        QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                       " situacao_titulo, data_situacao, ult_atualizacao) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {cod, p.cedente, p.nossoNumero, p.nc, p.situacao, hojeDdMmAaaa(), carimboRegistro()});
    if (n != 1)
        throw Erro(dados::NadaGravado, QStringLiteral("Erro ao incluir alteração"));
    gravarCampos(conexao, QString::number(cod), campos);
    t.confirmar();
    return cod;
}

// The update matches on both the key and the loaded stamp and moves the stamp on with
// carimboSeguinte. Any result other than Gravado returns before the fields are touched. The fields
// are then deleted and rewritten, so the stored set is exactly `campos`.
ResultadoEscrita alterarPedido(Conexao &conexao, const PedidoGravado &carregado, const QString &situacao,
                               const QList<CampoAlterado> &campos)
{
    Transacao t(conexao);
    if (const std::optional<ResultadoEscrita> r = recusaDoCarregado(conexao, carregado))
        return *r;
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(
        conexao,
        QStringLiteral("UPDATE TBALTERACAO_TITULO SET situacao_titulo = ?, data_situacao = ?, ult_atualizacao = ?"
                       " WHERE cod_alteracao = ? AND ult_atualizacao = ?"),
        {situacao, hojeDdMmAaaa(), carimboSeguinte(carregado.ultAtualizacao), carregado.cod, carregado.ultAtualizacao},
        ExistePedido, {carregado.cod});
    if (e.resultado != ResultadoConcorrencia::Gravado)
        return resultadoConcorrencia<ResultadoEscrita>(e.resultado);
    const QString chave = QString::number(carregado.cod);
    BprExcluiCamposAlterados(conexao, chave);
    gravarCampos(conexao, chave, campos);
    t.confirmar();
    return ResultadoEscrita::Gravado;
}

// Deleting a request that has already gone still removes its leftover fields and confirms,
// returning Excluido. Otherwise the fields are deleted first, and a failed conditional delete of
// the row returns with nothing confirmed.
ResultadoEscrita excluirPedido(Conexao &conexao, const PedidoGravado &carregado)
{
    Transacao t(conexao);
    const QString chave = QString::number(carregado.cod);
    const std::optional<ResultadoEscrita> recusa = recusaDoCarregado(conexao, carregado);
    if (recusa == ResultadoEscrita::Excluido) {
        // Gone meanwhile: what was left of its fields goes too.
        BprExcluiCamposAlterados(conexao, chave);
        t.confirmar();
        return ResultadoEscrita::Excluido;
    }
    if (recusa)
        return *recusa;
    BprExcluiCamposAlterados(conexao, chave);
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(
        conexao, QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = ? AND ult_atualizacao = ?"),
        {carregado.cod, carregado.ultAtualizacao}, ExistePedido, {carregado.cod});
    if (e.resultado != ResultadoConcorrencia::Gravado)
        return resultadoConcorrencia<ResultadoEscrita>(e.resultado); // the fields' deletion undone with it
    t.confirmar();
    return ResultadoEscrita::Gravado;
}

// The situation is upper-cased and the fields are ordered by code. recusaDoCarregado compares the
// whole value, fields included, so both reads must produce the same shape.
std::optional<PedidoGravado> lerPedido(Conexao &conexao, qint64 cod)
{
    const Registros rs = conexao.consultar(
        QStringLiteral("SELECT cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero, situacao_titulo,"
                       " data_situacao, data_remessa, num_remessa, ult_atualizacao FROM TBALTERACAO_TITULO"
                       " WHERE cod_alteracao = ?"),
        {cod});
    if (rs.vazio())
        return std::nullopt;
    PedidoGravado p;
    p.cod = rs.inteiro(QStringLiteral("cod_alteracao"));
    p.cedente = rs.texto(QStringLiteral("cod_cedente"));
    p.nossoNumero = rs.texto(QStringLiteral("nosso_numero"));
    p.nc = rs.texto(QStringLiteral("nc_nosso_numero"));
    p.situacao = rs.texto(QStringLiteral("situacao_titulo")).toUpper();
    p.dataSituacao = rs.texto(QStringLiteral("data_situacao"));
    p.dataRemessa = rs.texto(QStringLiteral("data_remessa"));
    p.numRemessa = rs.inteiro(QStringLiteral("num_remessa"));
    p.ultAtualizacao = rs.texto(QStringLiteral("ult_atualizacao"));
    conexao.ler(QStringLiteral("SELECT cod_campo, conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_Alteracao = ?"
                               " ORDER BY cod_campo"),
                {cod}, [&p](const Linha &l) {
                    p.campos.append({int(l.inteiro(0)), l.texto(1)});
                });
    return p;
}

// The beneficiary condition is optional. "AB" selects both situations, and any other code is
// compared by its upper-cased first letter. The LEFT JOINs keep requests that have no matching
// title, whose title columns come back null. The result returns newest stamp day first.
qint64 listarPedidos(Conexao &conexao, const FiltroLista &filtro, const std::function<void(const LinhaLista &)> &porLinha)
{
    QString onde;
    QVariantList valores;
    if (!filtro.cedente.isEmpty()) {
        onde = QStringLiteral(" WHERE a.cod_cedente = ?");
        valores << filtro.cedente;
    }
    onde += onde.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    if (filtro.situacao == QLatin1String("AB")) {
        onde += QStringLiteral("a.situacao_titulo IN ('A', 'B')");
    } else {
        onde += QStringLiteral("a.situacao_titulo = ?");
        valores << filtro.situacao.left(1).toUpper();
    }
    // The title is found through the unique index on (Cod_cedente,
    // Nosso_Numero): titles keep their nosso número as 8 digits, so the
    // request's is padded to them by its value.
    const QString sql =
        QStringLiteral("SELECT DISTINCT a.situacao_titulo, a.data_situacao, a.nosso_numero, a.nc_nosso_numero, a.data_remessa,"
                       " a.num_remessa, t.Seu_Numero, t.Nome_Sacado, t.tipo_vencimento, t.Data_Vencimento, t.Valor_Titulo,"
                       " c.Descricao_especie,"
                       " substr(a.ult_atualizacao, 7, 4) || substr(a.ult_atualizacao, 4, 2) || substr(a.ult_atualizacao, 1, 2)"
                       " AS ordenado, a.cod_alteracao"
                       " FROM TBALTERACAO_TITULO a"
                       " LEFT JOIN TBTITULO t ON t.Cod_cedente = a.cod_cedente"
                       " AND t.Nosso_Numero = printf('%08d', CAST(a.nosso_numero AS INTEGER))"
                       " LEFT JOIN TBCARTEIRA c ON c.cod_carteira = t.Cod_Carteira")
        + onde + QStringLiteral(" ORDER BY ordenado DESC");
    return conexao.ler(sql, valores, [&porLinha](const Linha &l) {
        LinhaLista r;
        r.situacao = l.texto(0).toUpper();
        r.dataSituacao = l.texto(1);
        r.nossoNumero = l.texto(2);
        r.nc = l.texto(3);
        r.dataRemessa = l.texto(4);
        r.numRemessa = l.inteiro(5);
        r.seuNumero = l.texto(6);
        r.nomePagador = l.texto(7);
        r.tipoVencimento = l.texto(8);
        r.vencimento = l.texto(9);
        r.valor = l.valor(10);
        r.carteira = l.texto(11);
        r.cod = l.inteiro(13);
        porLinha(r);
    });
}

// Without a dash, the digits are padded to 10 and split into 8 for the number and 2 for the check
// digits: "12345678" gives "0012345678", then "00123456" and "78". With a dash, exactly two digits
// must follow it, and the number is padded to 8: "123-45" gives "00000123", "45" and
// "00000123-45".
std::optional<NossoNumeroDigitado> lerNossoNumeroDigitado(QStringView texto)
{
    texto = texto.trimmed();
    // Digits without the zeros on their left, padded to `largura`; nothing
    // when more digits are left.
    const auto comZeros = [](QStringView t, qsizetype largura) -> std::optional<QString> {
        qsizetype i = 0;
        while (i < t.size() && t.at(i) == u'0')
            ++i;
        // Leading zeros are dropped first, so "000000000012" still fits in 10 digits.
        if (t.size() - i > largura)
            return std::nullopt;
        return t.mid(i).toString().rightJustified(largura, u'0');
    };
    const qsizetype traco = texto.indexOf(u'-');
    if (traco < 0) {
        if (!soDigitos(texto))
            return std::nullopt;
        const std::optional<QString> dez = comZeros(texto, 10);
        if (!dez)
            return std::nullopt;
        return NossoNumeroDigitado{dez->left(8), dez->mid(8), *dez};
    }
    const QStringView numero = texto.left(traco);
    const QStringView digitos = texto.mid(traco + 1);
    if (!soDigitos(numero) || !soDigitos(digitos) || digitos.size() != 2)
        return std::nullopt;
    const std::optional<QString> oito = comZeros(numero, 8);
    if (!oito)
        return std::nullopt;
    return NossoNumeroDigitado{*oito, digitos.toString(), *oito + u'-' + digitos.toString()};
}

// Any code other than A or B gives an empty text.
QString textoSituacao(const QString &situacao)
{
    const QString s = situacao.toUpper();
    if (s == QLatin1String("A"))
        return QStringLiteral("Alterado");
    if (s == QLatin1String("B"))
        return QStringLiteral("Baixado");
    return QString();
}

// Numeric parts are zero-padded, so "123" and "4" give "00000123-04". A part that is not numeric
// is kept as it is.
QString nossoNumeroComNc(const QString &nossoNumero, const QString &nc)
{
    const auto comZeros = [](const QString &t, int largura) {
        bool ok = false;
        const qint64 v = t.trimmed().toLongLong(&ok);
        return ok ? QString::number(v).rightJustified(largura, u'0') : t;
    };
    return comZeros(nossoNumero, 8) + u'-' + comZeros(nc, 2);
}

} // namespace fx::titles::alteracao
