#include "remittance/dados_remessa.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/arquivos/cp1252.h"

namespace fx::remittance {

struct ConsultasRemessa {
    explicit ConsultasRemessa(Conexao &conexao)
        : titulo(conexao,
                 "SELECT Cod_Titulo, Cod_cedente, Chave_Cliente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                 " Seu_Numero, tipo_vencimento, Data_Vencimento, Valor_Titulo, resp_impressao, Num_Documento,"
                 " Ind_Aceite, Data_Emissao, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado,"
                 " Cidade_Sacado, UF_Sacado, Tipo_Sacador, Cod_Sacador, Nome_Sacador, Endereco_Sacador,"
                 " cep_sacador, Cidade_Sacador, UF_Sacador,"
                 " (SELECT Descr_mensagem FROM TBTITULO_MENSAGEM m WHERE m.Cod_Titulo = t.Cod_Titulo"
                 "   AND m.Local_Impressao = 'C') AS msg_cedente"
                 " FROM TBTITULO t WHERE Cod_Titulo = ? AND Cod_cedente = ?"),
          instrucoes(conexao,
                     "SELECT DISTINCT i.cod_texto_instrucao, i.Data, i.prazo, i.percentual, i.valor, x.cod_remessa"
                     " FROM TBTITULO_INSTRUCAO i JOIN TBTEXTOS_INSTRUCAO x"
                     "   ON x.cod_texto_instrucao = i.cod_texto_instrucao"
                     " WHERE i.Cod_Titulo = ? ORDER BY x.cod_remessa DESC, i.cod_texto_instrucao"),
          mensagens(conexao,
                    "SELECT Local_Impressao, Descr_mensagem FROM TBTITULO_MENSAGEM"
                    " WHERE Cod_Titulo = ? ORDER BY Local_Impressao"),
          sacador(conexao, "SELECT Cod_Sacador FROM TBTITULO WHERE Cod_Titulo = ? AND Cod_cedente = ?")
    {
    }
    ComandoSql titulo;
    ComandoSql instrucoes;
    ComandoSql mensagens;
    ComandoSql sacador;
    QHash<QString, QString> inscricoes;
};

TabelasRemessa TabelasRemessa::ler(Conexao &conexao)
{
    TabelasRemessa t;
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT cod_carteira, Cod_Remessa FROM TBCARTEIRA"));
         !rs.fim(); rs.proximo())
        t.carteira.insert(rs.inteiro(QStringLiteral("cod_carteira")), rs.texto(QStringLiteral("Cod_Remessa")));
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT Numero_Documento, Cod_Remessa FROM TBDOCUMENTO"));
         !rs.fim(); rs.proximo())
        t.documento.insert(rs.inteiro(QStringLiteral("Numero_Documento")), rs.texto(QStringLiteral("Cod_Remessa")));
    for (Registros rs = conexao.consultar(
             QStringLiteral("SELECT cod_texto_instrucao, cod_remessa FROM TBTEXTOS_INSTRUCAO"));
         !rs.fim(); rs.proximo())
        t.instrucao.insert(rs.inteiro(QStringLiteral("cod_texto_instrucao")), rs.texto(QStringLiteral("cod_remessa")));
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT Tamanho_Linha FROM TBLOCAL_IMPRESSAO WHERE upper(Local_Impressao) = 'F'"));
    if (!rs.fim()) {
        t.larguraMensagem = int(rs.inteiro(QStringLiteral("Tamanho_Linha")));
        t.temLarguraMensagem = true;
    }
    t.consultas = std::make_shared<ConsultasRemessa>(conexao);
    return t;
}

namespace {

// Without the front place's row the lines are wrapped at the width of a
// line slot.
int larguraDasMensagens(const TabelasRemessa &tabelas)
{
    return tabelas.temLarguraMensagem ? tabelas.larguraMensagem : 90;
}

// The beneficiary's inscription as 14 digits, read once per beneficiary in
// a run; empty when the beneficiary is not found.
QString inscricaoDoCedente(Conexao &conexao, const TabelasRemessa &tabelas, const QString &codCedente)
{
    auto &cache = tabelas.consultas->inscricoes;
    auto it = cache.find(codCedente);
    if (it == cache.end()) {
        Registros c = conexao.consultar(QStringLiteral("SELECT cod_inscricao FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                        {codCedente});
        it = cache.insert(codCedente,
                          c.fim() ? QString() : zeros(c.texto(QStringLiteral("cod_inscricao")).trimmed(), 14));
    }
    return *it;
}

// The changed fields of an alteration request of the beneficiary, in
// ascending field code; a field code above 89 is one of the drawer's.
Registros camposAlterados(Conexao &conexao, qint64 codAlteracao, const QString &codCedente)
{
    return conexao.consultar(
        QStringLiteral("SELECT DISTINCT c.cod_campo, c.conteudo_campo, a.nosso_numero, a.nc_nosso_numero"
                       " FROM TBALTERACAO_TITULO a JOIN TBCAMPOS_ALTERADOS c ON c.cod_Alteracao = a.cod_alteracao"
                       " WHERE a.cod_alteracao = ? AND a.cod_cedente = ? AND upper(a.situacao_titulo) = 'A'"
                       " ORDER BY c.cod_campo"),
        {codAlteracao, codCedente});
}

} // namespace

HeaderRemessa lerHeader(Conexao &conexao, const QString &codCedente, const Data &dia, bool desconto)
{
    Registros rs = conexao.consultar(QStringLiteral("SELECT Nome_cedente FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                     {codCedente});
    if (rs.fim())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Cedente %1 não cadastrado: a remessa não foi gerada.").arg(codCedente));
    return {codCedente, rs.texto(QStringLiteral("Nome_cedente")), dia, desconto};
}

TituloRemessa lerTitulo(Conexao &conexao, const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente)
{
    ComandoSql &t = tabelas.consultas->titulo;
    t.vincular({codTitulo, codCedente});
    if (!t.proxima())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Título de código %1 não encontrado para o cedente %2: a remessa não foi gerada.")
                       .arg(codTitulo)
                       .arg(codCedente));
    auto tx = [&t](const char *coluna) { return t.texto(coluna); };
    TituloRemessa r;
    r.codCedente = tx("Cod_cedente");
    r.chaveCliente = tx("Chave_Cliente");
    r.nossoNumero = tx("Nosso_Numero");
    r.ncNossoNumero = tx("NC_Nosso_Numero");
    r.letraCarteira = tabelas.carteira.value(t.inteiro("Cod_Carteira"));
    r.seuNumero = tx("Seu_Numero");
    r.tipoVencimento = tx("tipo_vencimento");
    r.dataVencimento = tx("Data_Vencimento");
    r.valor = Dinheiro::deReal(t.real("Valor_Titulo"));
    r.respImpressao = tx("resp_impressao");
    r.codDocumento = tabelas.documento.value(t.inteiro("Num_Documento"));
    r.aceite = tx("Ind_Aceite");
    r.dataEmissao = tx("Data_Emissao");
    r.sacado = {tx("Tipo_Sacado"), tx("Cod_Sacado"), tx("Nome_Sacado"), tx("Endereco_Sacado"),
                tx("cep_sacado"), tx("Cidade_Sacado"), tx("UF_Sacado")};
    r.sacador = {tx("Tipo_Sacador"), tx("Cod_Sacador"), tx("Nome_Sacador"), tx("Endereco_Sacador"),
                 tx("cep_sacador"), tx("Cidade_Sacador"), tx("UF_Sacador")};
    if (!t.nulo("msg_cedente"))
        r.mensagemCedente = tx("msg_cedente");
    t.encerrar();

    ComandoSql &ins = tabelas.consultas->instrucoes;
    ins.vincular({codTitulo});
    while (ins.proxima()) {
        InstrucaoRemessa i;
        i.codigo = ins.inteiro("cod_texto_instrucao");
        i.codRemessa = tabelas.instrucao.value(i.codigo);
        i.data = ins.texto("Data");
        i.prazo = ins.inteiro("prazo");
        i.percentual = Percentual::deReal(ins.real("percentual"));
        i.valor = Dinheiro::deReal(ins.real("valor"));
        r.instrucoes << i;
    }

    ComandoSql &ms = tabelas.consultas->mensagens;
    ms.vincular({codTitulo});
    while (ms.proxima())
        r.mensagens << MensagemRemessa{ms.texto("Local_Impressao"), ms.texto("Descr_mensagem")};
    if (!r.mensagens.isEmpty())
        r.inscricaoCedente = inscricaoDoCedente(conexao, tabelas, r.codCedente);
    r.larguraMensagem = larguraDasMensagens(tabelas);
    return r;
}

AlteracaoRemessa lerAlteracao(Conexao &conexao, qint64 codAlteracao, const QString &codCedente)
{
    Registros rs = camposAlterados(conexao, codAlteracao, codCedente);
    if (rs.fim())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Pedido de alteração %1 sem campos alterados para o cedente %2: a remessa não foi"
                                  " gerada.")
                       .arg(codAlteracao)
                       .arg(codCedente));
    AlteracaoRemessa a;
    a.codAlteracao = codAlteracao;
    a.codCedente = codCedente;
    a.nossoNumero = rs.texto(QStringLiteral("nosso_numero"));
    a.ncNossoNumero = rs.texto(QStringLiteral("nc_nosso_numero"));
    for (; !rs.fim(); rs.proximo())
        a.campos << CampoAlterado{rs.inteiro(QStringLiteral("cod_campo")), rs.texto(QStringLiteral("conteudo_campo"))};
    return a;
}

BaixaRemessa lerBaixa(Conexao &conexao, qint64 codAlteracao, const QString &codCedente)
{
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT nosso_numero, nc_nosso_numero FROM TBALTERACAO_TITULO"
                       " WHERE cod_alteracao = ? AND cod_cedente = ? AND upper(situacao_titulo) = 'B'"),
        {codAlteracao, codCedente});
    if (rs.fim())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Pedido de baixa %1 não encontrado para o cedente %2: a remessa não foi gerada.")
                       .arg(codAlteracao)
                       .arg(codCedente));
    return {codCedente, rs.texto(QStringLiteral("nosso_numero")), rs.texto(QStringLiteral("nc_nosso_numero"))};
}

qint64 registrosDoTitulo(const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente)
{
    ComandoSql &t = tabelas.consultas->sacador;
    t.vincular({codTitulo, codCedente});
    if (!t.proxima())
        return 0;
    qint64 n = t.texto("Cod_Sacador").trimmed().isEmpty() ? 1 : 2;
    t.encerrar();
    ComandoSql &rs = tabelas.consultas->mensagens;
    rs.vincular({codTitulo});
    const int largura = larguraDasMensagens(tabelas);
    while (rs.proxima()) {
        if (Cp1252::maiusculas(rs.texto("Local_Impressao").trimmed()) == QLatin1String("C"))
            continue;
        n += registrosDaMensagem(rs.texto("Descr_mensagem"), largura);
    }
    return n;
}

qint64 registrosDaAlteracao(Conexao &conexao, qint64 codAlteracao, const QString &codCedente)
{
    qint64 campos = 0;
    bool sacador = false;
    for (Registros rs = camposAlterados(conexao, codAlteracao, codCedente); !rs.fim(); rs.proximo()) {
        if (rs.inteiro(QStringLiteral("cod_campo")) > 89)
            sacador = true;
        else
            ++campos;
    }
    return campos + (sacador ? 1 : 0);
}

} // namespace fx::remittance
