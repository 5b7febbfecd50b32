// A stored title read back whole, and the save of an edited title: the
// columns an edit writes, those it keeps, the rows it rewrites, and the
// refusals when another workstation changed, sent or deleted the title, or
// when a step fails half-way.

#include "tests/titles/edit/dados_apoio.h"

#include "core/dados/concorrencia.h"
#include "titles/base/titulolido.h"
#include "titles/edit/alteracao.h"

namespace fx::teste::edicao {
namespace {

using namespace fx::titles;

class EdicaoDados : public ::testing::Test {
protected:
    void SetUp() override { inserirCedente(); }

    // What the edit screen hands over for the stored title 1 when nothing
    // was changed on it but what the test sets.
    AlteracaoTitulo alteracaoDe(const TituloLido &t)
    {
        AlteracaoTitulo a;
        a.titulo = t.carregado();
        DadosTitulo &d = a.dados;
        d.tipoCobranca = t.tipoCobranca;
        d.respImpressao = t.respImpressao;
        d.codCedente = t.codCedente;
        d.codBloqueto = t.codBloqueto;
        d.codCarteira = t.codCarteira;
        d.numDocumento = t.numDocumento;
        d.dataEmissao = t.dataEmissao;
        d.seuNumero = t.seuNumero;
        d.valor = t.valor;
        d.tipoVencimento = t.tipoVencimento;
        d.dataVencimento = t.dataVencimento;
        d.aceite = t.aceite;
        d.identificacao = t.chaveCliente;
        d.sacado = {t.tipoSacado, t.codSacado, t.nomeSacado, t.enderecoSacado, t.cepSacado, t.cidadeSacado, t.ufSacado};
        d.comSacador = true;
        d.sacador = {t.tipoSacador, t.codSacador, t.nomeSacador, t.enderecoSacador, t.cepSacador, t.cidadeSacador, t.ufSacador};
        for (const InstrucaoLida &i : t.instrucoes) {
            InstrucaoTitulo &n = d.instrucao(i.codigo);
            n.marcada = true;
            n.data = i.data;
            n.valor = i.valor;
            n.percentual = i.percentual;
        }
        d.mensagens.frente = {t.mensagemFrente.has_value(), t.mensagemFrente.value_or(QString())};
        d.mensagens.cedente = {t.mensagemCedente.has_value(), t.mensagemCedente.value_or(QString())};
        return a;
    }
    AlteracaoTitulo alteracaoDoTitulo1()
    {
        const std::optional<TituloLido> t = lerTitulo(gCnnBanco, 1);
        EXPECT_TRUE(t.has_value());
        return t ? alteracaoDe(*t) : AlteracaoTitulo{};
    }

    Ambiente amb; // 15/03/2024 10:00:00
};

TEST_F(EdicaoDados, LeOTituloInteiroComoGuardado)
{
    TituloTeste t;
    t.valor = QVariant();
    t.forma = QStringLiteral("P");
    inserirTitulo(t);
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .completo = false});

    const std::optional<TituloLido> lido = lerTitulo(gCnnBanco, 1);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->codCedente, Cedente);
    EXPECT_EQ(lido->nossoNumero, QStringLiteral("00000123"));
    EXPECT_EQ(lido->numDocumento, 51);
    EXPECT_FALSE(lido->valor.has_value()); // NULL
    EXPECT_EQ(lido->ultAtualizacao, CarimboCarregado);
    EXPECT_EQ(lido->aceite, QStringLiteral("n"));
    EXPECT_TRUE(lido->parcela());
    EXPECT_EQ(lido->codSacador, QStringLiteral("11222333000181"));
    // The first message of each place; the place compared in upper case.
    EXPECT_EQ(lido->mensagemFrente, std::optional<QString>(QStringLiteral("Linha 1\r\nLinha 2 ")));
    EXPECT_EQ(lido->mensagemCedente, std::optional<QString>(QStringLiteral("Não receber")));
    EXPECT_FALSE(lido->mensagemVerso.has_value());
    // The instructions in the order they were written, each with its type.
    ASSERT_EQ(lido->instrucoes.size(), 2);
    EXPECT_EQ(lido->instrucoes[0].codigo, 9);
    EXPECT_EQ(lido->instrucoes[0].tipo, QStringLiteral("Juros"));
    EXPECT_EQ(lido->instrucoes[0].data, QStringLiteral("20/04/2024"));
    EXPECT_EQ(lido->instrucoes[0].valor->formatar(u"#,##0.00"), QStringLiteral("1,25"));
    EXPECT_EQ(lido->instrucoes[1].codigo, 1);
    EXPECT_EQ(lido->instrucoes[1].tipo, QStringLiteral("Abatimento"));
    EXPECT_EQ(lido->instrucoes[1].data, QStringLiteral("0"));

    const std::optional<TituloLido> nu = lerTitulo(gCnnBanco, 2);
    ASSERT_TRUE(nu.has_value());
    EXPECT_TRUE(nu->instrucoes.isEmpty());
    EXPECT_FALSE(nu->mensagemFrente.has_value());
    EXPECT_FALSE(lerTitulo(gCnnBanco, 3).has_value());
}

TEST_F(EdicaoDados, GravaOQueAEdicaoMudaEGuardaORestoComoEstava)
{
    inserirTitulo({.forma = QStringLiteral("P")});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ind_Impressao = 'S', data_registro = 'x', COD_LIMPEZA = 0"));
    AlteracaoTitulo a = alteracaoDoTitulo1();
    DadosTitulo &d = a.dados;
    d.valor = lerValor(u"1234,56");
    d.seuNumero = QStringLiteral("O'BRIEN");
    for (InstrucaoTitulo &i : d.instrucoes)
        i = {};
    d.instrucao(17).marcada = true;
    d.instrucao(1) = {true, QString(), std::nullopt, std::nullopt, lerValor(u"3,00")};
    d.mensagens.frente.texto = QStringLiteral("   ");
    // The drawer closed: its columns emptied, nobody registered for it.
    d.comSacador = false;
    d.sacado.inscricao = QStringLiteral("12345678909");
    d.sacado.nome = QStringLiteral(" NOVO PAGADOR ");

    const ResultadoAlteracao r = alterarTitulo(gCnnBanco, a);
    ASSERT_EQ(r.resultado, ResultadoAlteracaoTitulo::Gravado) << r.mensagem.toStdString() << r.causa.toStdString();

    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("1234.56"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Seu_Numero")), QStringLiteral("'O''BRIEN'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Instrucao")), QStringLiteral("'S'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Msg_frente")), QStringLiteral("'N'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Msg_Cedente")), QStringLiteral("'S'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Cod_Sacador")), QStringLiteral("''"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Nome_Sacador")), QStringLiteral("''"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("UF_Sacador")), QStringLiteral("''"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), QStringLiteral("'15/03/2024 10:00:00'"));
    // What an edit never writes.
    EXPECT_EQ(colunaTitulo(QStringLiteral("Nosso_Numero")), QStringLiteral("'00000123'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("NC_Nosso_Numero")), QStringLiteral("'37'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Forma_Cobranca")), QStringLiteral("'P'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Impressao")), QStringLiteral("'S'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("numero_registro")), QStringLiteral("0"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("data_registro")), QStringLiteral("'x'"));
    // Instruction 01 stores the bare 0 as its date; 17 carries nothing (the
    // REAL columns hold their zero as 0.0).
    EXPECT_EQ(instrucoesTitulo(), (QStringList{QStringLiteral("1,'0',0,0.0,3.0"), QStringLiteral("17,'',0,0.0,0.0")}));
    EXPECT_EQ(locaisMensagens(), QStringList{QStringLiteral("C")});
    // The new payer registered, trimmed; no drawer.
    EXPECT_EQ(despejo(QStringLiteral("TBSACADO")).size(), 1);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Nome_sacado FROM TBSACADO WHERE Cod_inscricao_sacado = '12345678909'")),
              QVariant(QStringLiteral("NOVO PAGADOR")));
}

// The payer and the drawer go into the payer register only when it holds no
// one of that inscription (read as a 15-digit number) and kind; someone
// registered is never changed.
TEST_F(EdicaoDados, PagadorESacadorNovosSaoCadastradosUmaVez)
{
    const struct {
        const char *nome;
        const char *tipoPagador;
        const char *pagador;   // the payer's inscription as typed
        bool comSacador;       // the drawer open
        const char *sacador;   // the drawer's inscription as typed
        QStringList esperados; // TBSACADO: inscription|kind|name, in that order
    } casos[] = {
        {"ja cadastrado", "F", "123", false, "", {QStringLiteral("000000000000123|F|JA CADASTRADO")}},
        {"outro tipo", "O", "123", false, "", {QStringLiteral("000000000000123|F|JA CADASTRADO"), QStringLiteral("123|O|PAGADOR")}},
        {"sacador novo",
         "F",
         "00000000123",
         true,
         "11222333000181",
         {QStringLiteral("000000000000123|F|JA CADASTRADO"), QStringLiteral("11222333000181|J|SACADOR LTDA")}},
        {"sacador fechado", "F", "123", false, "11222333000181", {QStringLiteral("000000000000123|F|JA CADASTRADO")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBSACADO"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                          " Ult_atualizacao) VALUES ('000000000000123', 'F', 'JA CADASTRADO', '')"));
        inserirTitulo({.completo = false});
        AlteracaoTitulo a = alteracaoDoTitulo1();
        a.dados.sacado.tipo = QString::fromLatin1(c.tipoPagador);
        a.dados.sacado.inscricao = QString::fromLatin1(c.pagador);
        a.dados.sacado.nome = QStringLiteral("PAGADOR");
        a.dados.comSacador = c.comSacador;
        a.dados.sacador.inscricao = QString::fromLatin1(c.sacador);
        const ResultadoAlteracao r = alterarTitulo(gCnnBanco, a);
        ASSERT_EQ(r.resultado, ResultadoAlteracaoTitulo::Gravado) << r.mensagem.toStdString() << r.causa.toStdString();
        QStringList linhas;
        for (Registros rs = gCnnBanco.consultar(
                 QStringLiteral("SELECT Cod_inscricao_sacado || '|' || Tipo_inscricao_sacado || '|' || Nome_sacado FROM TBSACADO"
                                " ORDER BY Cod_inscricao_sacado, Tipo_inscricao_sacado"));
             !rs.fim(); rs.proximo())
            linhas << rs.valor(0).toString();
        EXPECT_EQ(linhas, c.esperados);
    }
}

TEST_F(EdicaoDados, SemInstrucaoOTituloFicaSemLinhasEComIndicadorN)
{
    inserirTitulo({});
    AlteracaoTitulo a = alteracaoDoTitulo1();
    for (InstrucaoTitulo &i : a.dados.instrucoes)
        i = {};
    ASSERT_TRUE(alterarTitulo(gCnnBanco, a));
    EXPECT_TRUE(instrucoesTitulo().isEmpty());
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Instrucao")), QStringLiteral("'N'"));
}

// A title stored with an empty stamp passes the stamp test and gets one.
TEST_F(EdicaoDados, CarimboVazioPassaESeGrava)
{
    inserirTitulo({.ua = QString()});
    AlteracaoTitulo a = alteracaoDoTitulo1();
    ASSERT_TRUE(a.titulo.ultAtualizacao.isEmpty());
    a.dados.valor = lerValor(u"250,00");
    const ResultadoAlteracao r = alterarTitulo(gCnnBanco, a);
    ASSERT_EQ(r.resultado, ResultadoAlteracaoTitulo::Gravado) << r.mensagem.toStdString() << r.causa.toStdString();
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("250.0"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), QStringLiteral("'15/03/2024 10:00:00'"));
}

// Another workstation, on a connection of its own, changes the title between
// the load and the save: nothing of the save is written. The last two leave
// under the code another title with the stamp loaded, as a deletion and a
// new title within the same second do: of the same beneficiary (its next
// nosso número), or of another beneficiary whose numbering reached the
// same nosso número.
TEST_F(EdicaoDados, OutraEstacaoMudouEnviouOuExcluiuOTituloEnadaSeGrava)
{
    const struct {
        const char *nome;
        const char *sql;
        ResultadoAlteracaoTitulo esperado;
    } casos[] = {
        {"carimbo mudado", "UPDATE TBTITULO SET Ult_atualizacao = '14/03/2024 18:00:00'",
         ResultadoAlteracaoTitulo::AlteradoPorOutro},
        {"enviado ao banco", "UPDATE TBTITULO SET numero_registro = 7", ResultadoAlteracaoTitulo::AlteradoPorOutro},
        {"excluido", "DELETE FROM TBTITULO", ResultadoAlteracaoTitulo::Excluido},
        {"outro titulo sob o codigo", "UPDATE TBTITULO SET Nosso_Numero = '00000124', Seu_Numero = 'OUTRO'",
         ResultadoAlteracaoTitulo::AlteradoPorOutro},
        {"titulo de outro beneficiario sob o codigo", "UPDATE TBTITULO SET Cod_cedente = '0002765432109', Seu_Numero = 'OUTRO'",
         ResultadoAlteracaoTitulo::AlteradoPorOutro},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_MENSAGEM"));
        inserirTitulo({});
        AlteracaoTitulo a = alteracaoDoTitulo1();
        a.dados.valor = lerValor(u"999,00");
        a.dados.sacado.inscricao = QStringLiteral("12345678909");

        {
            Conexao outra(QStringLiteral("outra estacao"));
            outra.abrir(amb.caminhoBanco());
            outra.executar(QString::fromLatin1(c.sql));
            outra.fechar();
        }
        const QMap<QString, QStringList> antes = retrato();
        const ResultadoAlteracao r = alterarTitulo(gCnnBanco, a);
        EXPECT_EQ(r.resultado, c.esperado);
        if (c.esperado == ResultadoAlteracaoTitulo::Excluido) {
            EXPECT_EQ(r.mensagem, QStringLiteral("Erro ao alterar Titulo."));
        }
        EXPECT_EQ(retrato(), antes);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

TEST_F(EdicaoDados, UmaFalhaNoMeioDesfazTudo)
{
    inserirTitulo({});
    AlteracaoTitulo a = alteracaoDoTitulo1();
    a.dados.valor = lerValor(u"999,00");
    a.dados.sacado.inscricao = QStringLiteral("12345678909");
    falharAoInserir(QStringLiteral("TBTITULO_MENSAGEM"), 1);
    const QMap<QString, QStringList> antes = retrato();

    const ResultadoAlteracao r = alterarTitulo(gCnnBanco, a);
    EXPECT_EQ(r.resultado, ResultadoAlteracaoTitulo::Falha);
    EXPECT_EQ(r.mensagem, QStringLiteral("Erro ao incluir mensagens."));
    EXPECT_EQ(r.causa, QStringLiteral(
                           "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido."));
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

} // namespace
} // namespace fx::teste::edicao
