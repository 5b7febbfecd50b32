// "Salvar" on the title entry screen, driven as the user drives it: one
// title with every kind of field, a new payer and drawer joining the payer
// register, the rows compared column by column; the title list refreshed
// (opened when closed) with the new title; the screen ready for the next
// title; a failure half-way leaving nothing and telling no success.

#include "tests/titles/entry/tela_apoio.h"

#include "tests/support/falhadisco.h"

#include <QFile>

namespace fx::teste::titulos {
namespace {

using titles::FrmTitulos_inclusao;

const QString Carimbo = QStringLiteral("15/03/2024 10:00:00");

class SalvarTitulo : public TelaTituloTeste {
protected:
    // Every kind of field: the lists (document 51 takes a drawer), dates,
    // value, aceite, identification, a new payer, a new drawer, instructions
    // with amounts, dates, percentages and days, the front and back messages.
    void preencherTituloCompleto()
    {
        ASSERT_TRUE(abrir());
        // One beneficiary: chosen at opening, its next number shown.
        ASSERT_EQ(tela->CmbCedente->currentIndex(), 0);
        EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));
        EXPECT_EQ(tela->txtNC_nossonumero->text(), QStringLiteral("78"));
        // The first bloqueto, carteira and document chosen at opening.
        EXPECT_EQ(tela->CmbBloqueto->currentText(), QStringLiteral("EMITIDO PELO BANCO (00)"));
        EXPECT_EQ(tela->cmbCarteira->currentText(), QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
        EXPECT_EQ(tela->cmbDocumento->currentText(), QStringLiteral("DM - DUPLICATA MERCANTIL"));
        EXPECT_FALSE(tela->sacador->inscricao->isEnabled());

        escolher(tela->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
        ASSERT_TRUE(tela->sacador->inscricao->isEnabled());
        EXPECT_FALSE(tela->cmdmsgcedente->isEnabled());

        digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
        digitar(tela->txtseuNumero, QStringLiteral("NF-123"));
        digitar(tela->txtValorTitulo, QStringLiteral("1.234,56"));
        digitar(tela->mskVencimento, QStringLiteral("15042024"));
        escolher(tela->cmbAceite, QStringLiteral("S"));
        EXPECT_EQ(QApplication::focusWidget(), tela->txtIdentificacao);
        teclar(tela->txtIdentificacao, QStringLiteral("PEDIDO 77"));

        pagadorNovo(QStringLiteral("12345678000195"), QStringLiteral("D'Avila Comercio"), QStringLiteral("Rua das Flores, 10"),
                    QStringLiteral("01310100"));
        EXPECT_EQ(tela->pagador->cidade->text(), QStringLiteral("SAO PAULO"));
        EXPECT_EQ(tela->pagador->uf->currentText(), QStringLiteral("SP"));

        clicar(tela->sacador->cpf);
        digitar(tela->sacador->inscricao, QStringLiteral("52998224725"));
        tab();
        ASSERT_TRUE(tela->sacador->nome->isEnabled());
        teclar(tela->sacador->nome, QStringLiteral("  Maria Souza"));
        digitar(tela->sacador->endereco, QStringLiteral("Av. Brasil, 200"));
        digitar(tela->sacador->cep, QStringLiteral("01310000"));
        tab();

        escolherInstrucoes({16, 1, 12, 3});
        for (int nn : {1, 3, 12, 16})
            ASSERT_TRUE(tela->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
        digitar(tela->instrucoes->txtValor_instr01, QStringLiteral("10,00"));
        digitar(tela->instrucoes->MSKDATA_INSTR_03, QStringLiteral("10042024"));
        digitar(tela->instrucoes->txtPerc_Instr03, QStringLiteral("2,5"));
        digitar(tela->instrucoes->txtValor_instr03, QStringLiteral("20,00"));
        digitar(tela->instrucoes->txtPrazo_instr12, QStringLiteral("5"));
        digitar(tela->instrucoes->txtPerc_instr12, QStringLiteral("2,1"));
        digitar(tela->instrucoes->txtPrazo_instr16, QStringLiteral("10"));

        escolherMensagem(tela->cmdSelMensagemFrente, {QStringLiteral("Linha 1"), QStringLiteral("Linha 2")});
        escolherMensagem(tela->CmdMsgVerso, {QStringLiteral("Verso do boleto")});
        EXPECT_TRUE(tela->ChkMsgfrente->isChecked());
        EXPECT_TRUE(tela->ChkMsgverso->isChecked());
    }
};

TEST_F(SalvarTitulo, TituloComTodosOsCamposGravaCadaColunaENovoPagadorESacador)
{
    preencherTituloCompleto();
    ASSERT_FALSE(HasFatalFailure());
    amb.roteiro().limpar();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->cmdSalvar);

    // Told once, after the commit; nothing asked while the transaction was open.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());

    const QList<QVariantMap> titulos = linhas(QStringLiteral("SELECT * FROM TBTITULO"));
    ASSERT_EQ(titulos.size(), 1);
    const QString vazio;
    conferirLinha(titulos[0],
                  {
                      {QStringLiteral("tipo_vencimento"), QStringLiteral("D")},
                      {QStringLiteral("Cod_Titulo"), qint64(1)},
                      {QStringLiteral("Tipo_cobranca"), QStringLiteral("C")},
                      {QStringLiteral("resp_impressao"), QStringLiteral("B")},
                      {QStringLiteral("Cod_cedente"), Cedente},
                      {QStringLiteral("Nosso_Numero"), QStringLiteral("00000042")},
                      {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("78")},
                      {QStringLiteral("Cod_Bloqueto"), qint64(1)},
                      {QStringLiteral("Cod_Carteira"), qint64(1)},
                      {QStringLiteral("Num_Documento"), qint64(51)},
                      {QStringLiteral("Data_Emissao"), QStringLiteral("15/03/2024")},
                      {QStringLiteral("Seu_Numero"), QStringLiteral("NF-123")},
                      {QStringLiteral("Valor_Titulo"), 1234.56},
                      {QStringLiteral("Data_Vencimento"), QStringLiteral("15/04/2024")},
                      {QStringLiteral("Ind_Aceite"), QStringLiteral("S")},
                      {QStringLiteral("Chave_Cliente"), QStringLiteral("PEDIDO 77")},
                      {QStringLiteral("Forma_Cobranca"), QStringLiteral("U")},
                      {QStringLiteral("Tipo_Sacado"), QStringLiteral("J")},
                      {QStringLiteral("Cod_Sacado"), QStringLiteral("12345678000195")},
                      {QStringLiteral("Nome_Sacado"), QStringLiteral("DAVILA COMERCIO")},
                      {QStringLiteral("Endereco_Sacado"), QStringLiteral("RUA DAS FLORES, 10")},
                      {QStringLiteral("cep_sacado"), QStringLiteral("01310100")},
                      {QStringLiteral("Cidade_Sacado"), QStringLiteral("SAO PAULO")},
                      {QStringLiteral("UF_Sacado"), QStringLiteral("SP")},
                      {QStringLiteral("Tipo_Sacador"), QStringLiteral("F")},
                      {QStringLiteral("Cod_Sacador"), QStringLiteral("52998224725")},
                      {QStringLiteral("Nome_Sacador"), QStringLiteral("MARIA SOUZA")},
                      {QStringLiteral("Endereco_Sacador"), QStringLiteral("AV. BRASIL, 200")},
                      {QStringLiteral("cep_sacador"), QStringLiteral("01310000")},
                      {QStringLiteral("Cidade_Sacador"), QStringLiteral("SAO PAULO")},
                      {QStringLiteral("UF_Sacador"), QStringLiteral("SP")},
                      {QStringLiteral("Ind_Msg_Cedente"), QStringLiteral("N")},
                      {QStringLiteral("Ind_Msg_frente"), QStringLiteral("S")},
                      {QStringLiteral("Ind_Msg_verso"), QStringLiteral("S")},
                      {QStringLiteral("Ind_Impressao"), QStringLiteral("N")},
                      {QStringLiteral("Ind_Instrucao"), QStringLiteral("S")},
                      {QStringLiteral("Ult_atualizacao"), Carimbo},
                      {QStringLiteral("numero_registro"), qint64(0)},
                      {QStringLiteral("cod_ocorrencia"), qint64(0)},
                      {QStringLiteral("COD_LIMPEZA"), qint64(0)},
                  },
                  "TBTITULO");

    const QVariant nulo;
    const QVariant zero = qint64(0);
    const QVariant zeroReal = 0.0;
    const struct {
        qint64 codigo;
        QVariant data, prazo, percentual, valor;
    } esperadas[] = {
        // In code order, whatever order they were chosen in.
        {1, vazio, zero, zeroReal, 10.0},
        {3, QStringLiteral("10/04/2024"), zero, 2.5, 20.0},
        {12, vazio, qint64(5), 2.1, zeroReal},
        {16, vazio, qint64(10), zeroReal, zeroReal},
    };
    const QList<QVariantMap> instrucoes = linhas(QStringLiteral("SELECT * FROM TBTITULO_INSTRUCAO ORDER BY rowid"));
    ASSERT_EQ(instrucoes.size(), qsizetype(std::size(esperadas)));
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const auto &e = esperadas[i];
        conferirLinha(instrucoes[qsizetype(i)],
                      {{QStringLiteral("Cod_Titulo"), qint64(1)},
                       {QStringLiteral("cod_texto_instrucao"), e.codigo},
                       {QStringLiteral("Data"), e.data},
                       {QStringLiteral("prazo"), e.prazo},
                       {QStringLiteral("percentual"), e.percentual},
                       {QStringLiteral("valor"), e.valor}},
                      qPrintable(QStringLiteral("TBTITULO_INSTRUCAO %1").arg(e.codigo)));
    }

    const QList<QVariantMap> mensagens = linhas(QStringLiteral("SELECT * FROM TBTITULO_MENSAGEM ORDER BY rowid"));
    ASSERT_EQ(mensagens.size(), 2);
    conferirLinha(mensagens[0],
                  {{QStringLiteral("cod_titulo"), qint64(1)},
                   {QStringLiteral("Local_Impressao"), QStringLiteral("F")},
                   {QStringLiteral("Descr_mensagem"), QStringLiteral("Linha 1\r\nLinha 2")},
                   {QStringLiteral("ult_atualizacao"), Carimbo}},
                  "TBTITULO_MENSAGEM F");
    conferirLinha(mensagens[1],
                  {{QStringLiteral("cod_titulo"), qint64(1)},
                   {QStringLiteral("Local_Impressao"), QStringLiteral("V")},
                   {QStringLiteral("Descr_mensagem"), QStringLiteral("Verso do boleto")},
                   {QStringLiteral("ult_atualizacao"), Carimbo}},
                  "TBTITULO_MENSAGEM V");

    // Both people were new: they join the register, trimmed, the drawer
    // with the register's type.
    const QList<QVariantMap> sacados = linhas(QStringLiteral("SELECT * FROM TBSACADO ORDER BY Tipo_inscricao_sacado DESC"));
    ASSERT_EQ(sacados.size(), 2);
    conferirLinha(sacados[0],
                  {{QStringLiteral("Cod_inscricao_sacado"), QStringLiteral("12345678000195")},
                   {QStringLiteral("Tipo_inscricao_sacado"), QStringLiteral("J")},
                   {QStringLiteral("Nome_sacado"), QStringLiteral("DAVILA COMERCIO")},
                   {QStringLiteral("Endereco_sacado"), QStringLiteral("RUA DAS FLORES, 10")},
                   {QStringLiteral("Cidade_sacado"), QStringLiteral("SAO PAULO")},
                   {QStringLiteral("CEP_sacado"), QStringLiteral("01310100")},
                   {QStringLiteral("UF_sacado"), QStringLiteral("SP")},
                   {QStringLiteral("Ult_atualizacao"), Carimbo},
                   {QStringLiteral("cod_grupo_sacado"), zero}},
                  "TBSACADO pagador");
    conferirLinha(sacados[1],
                  {{QStringLiteral("Cod_inscricao_sacado"), QStringLiteral("52998224725")},
                   {QStringLiteral("Tipo_inscricao_sacado"), QStringLiteral("F")},
                   {QStringLiteral("Nome_sacado"), QStringLiteral("MARIA SOUZA")},
                   {QStringLiteral("Endereco_sacado"), QStringLiteral("AV. BRASIL, 200")},
                   {QStringLiteral("Cidade_sacado"), QStringLiteral("SAO PAULO")},
                   {QStringLiteral("CEP_sacado"), QStringLiteral("01310000")},
                   {QStringLiteral("UF_sacado"), QStringLiteral("SP")},
                   {QStringLiteral("Ult_atualizacao"), Carimbo}},
                  "TBSACADO sacador");

    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000042")));

    // The title list was closed: the save opened it and asked it to select
    // the new title.
    EXPECT_TRUE(registro->carregada(titles::NomeListaTitulos));
    EXPECT_EQ(refrescosLista, QStringList{QStringLiteral("1")});
    EXPECT_EQ(tela->mstrCodTitulo, QStringLiteral("1"));

    // Ready for the next title: the title's own fields, the payer, the
    // drawer, the instructions and messages emptied; the lists kept; the next
    // number shown; the focus on the issue date.
    EXPECT_TRUE(tela->mskdataEmissao->ClipText().isEmpty());
    EXPECT_TRUE(tela->txtseuNumero->text().isEmpty());
    EXPECT_TRUE(tela->txtValorTitulo->text().isEmpty());
    EXPECT_TRUE(tela->mskVencimento->ClipText().isEmpty());
    EXPECT_TRUE(tela->txtIdentificacao->text().isEmpty());
    EXPECT_TRUE(tela->cmbAceite->currentText().isEmpty());
    EXPECT_EQ(tela->cmbAceite->currentIndex(), -1);
    EXPECT_TRUE(tela->pagador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(tela->pagador->nome->text().isEmpty());
    EXPECT_TRUE(tela->sacador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(tela->sacador->nome->text().isEmpty());
    EXPECT_TRUE(tela->sacador->endereco->text().isEmpty());
    for (int nn = 1; nn <= 18; ++nn) {
        EXPECT_FALSE(tela->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
        EXPECT_TRUE(tela->instrucoes->Fra_instrucao(nn)->isHidden()) << nn;
    }
    EXPECT_TRUE(tela->instrucoes->txtValor_instr01->text().isEmpty());
    EXPECT_FALSE(tela->ChkMsgfrente->isChecked());
    EXPECT_FALSE(tela->ChkMsgverso->isChecked());
    EXPECT_EQ(tela->cmbDocumento->currentText(), QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
    EXPECT_TRUE(tela->sacador->inscricao->isEnabled());
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000043"));
    EXPECT_EQ(QApplication::focusWidget(), tela->mskdataEmissao);
}

TEST_F(SalvarTitulo, PagadorJaCadastradoComMenosZerosNaoEhIncluidoDeNovo)
{
    // The register keeps the inscription without its leading zero and the
    // type in lower case: the look-up finds it, fills the payer, and the save
    // adds nobody.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                      " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao)"
                                      " VALUES ('1222333000128', 'j', 'MERCADO CENTRAL', 'AV PAULISTA, 1000',"
                                      " 'SAO PAULO', '01310100', 'sp', '01/03/2024 09:00:00')"));
    ASSERT_TRUE(abrir());
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->txtValorTitulo, QStringLiteral("100,00"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    digitar(tela->pagador->inscricao, QStringLiteral("01222333000128"));
    tab();
    EXPECT_EQ(tela->pagador->nome->text(), QStringLiteral("MERCADO CENTRAL"));
    EXPECT_FALSE(tela->pagador->nome->isEnabled());
    EXPECT_EQ(tela->pagador->endereco->text(), QStringLiteral("AV PAULISTA, 1000"));
    EXPECT_EQ(tela->pagador->uf->currentText(), QStringLiteral("SP"));

    completarObrigatorios(QStringLiteral("MC-1"));
    amb.roteiro().aceitarAvisos(true);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Nome_Sacado || '|' || Cod_Sacado || '|' || UF_Sacado FROM TBTITULO")),
              QStringList{QStringLiteral("MERCADO CENTRAL|01222333000128|SP")});
}

TEST_F(SalvarTitulo, FalhaNoMeioNaoDeixaLinhaNemSucessoEATelaGuardaODigitado)
{
    preencherTituloCompleto();
    ASSERT_FALSE(HasFatalFailure());
    // The message rows fail once the title and its instructions are written.
    gCnnBanco.executar(QStringLiteral("CREATE TRIGGER falha_mensagem BEFORE INSERT ON TBTITULO_MENSAGEM"
                                      " BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    amb.roteiro().limpar();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->cmdSalvar);

    const QStringList mostrados = textos();
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_FALSE(mostrados.first().contains(QStringLiteral("sucesso")));
    EXPECT_TRUE(mostrados.first().contains(QStringLiteral("Erro ao incluir mensagens."))) << mostrados.first().toStdString();
    EXPECT_TRUE(mostrados.first().endsWith(
        QStringLiteral("O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.")))
        << mostrados.first().toStdString();
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": disco cheio"))) << amb.textoDoLog().toStdString();
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());

    for (const char *tabela : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBSACADO"})
        EXPECT_EQ(contar(QString::fromLatin1(tabela)), 0) << tabela;
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000041")));
    EXPECT_FALSE(registro->carregada(titles::NomeListaTitulos));
    EXPECT_TRUE(refrescosLista.isEmpty());

    // Nothing typed is lost: the user can put it right and save again.
    EXPECT_EQ(tela->txtseuNumero->text(), QStringLiteral("NF-123"));
    EXPECT_EQ(tela->pagador->nome->text(), QStringLiteral("DAVILA COMERCIO"));
    EXPECT_TRUE(tela->instrucoes->chkInstrucao(12)->isChecked());
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("2,1"));
    EXPECT_TRUE(tela->ChkMsgfrente->isChecked());

    gCnnBanco.executar(QStringLiteral("DROP TRIGGER falha_mensagem"));
    amb.roteiro().limpar();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 2);
}

// Two workstations typing titles of one beneficiary: the other one saves
// first and takes the number this screen shows. "Salvar" is not refused:
// the title takes the next free number, and the success names it and says
// that the one shown was taken, since the user may have copied that one.
TEST_F(SalvarTitulo, NumeroMostradoTomadoPorOutraEstacaoGravaComOSeguinte)
{
    ASSERT_TRUE(abrir());
    ASSERT_TRUE(tela->OptAutomatico->isChecked());
    ASSERT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));
    completarObrigatorios(QStringLiteral("MEU-1"));

    {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        titles::DadosTitulo d = tituloCompleto();
        d.seuNumero = QStringLiteral("OUTRA-1");
        const titles::ResultadoGravacao r = titles::gravarTitulo(outra, d);
        ASSERT_TRUE(r) << r.mensagem.toStdString() << r.causa.toStdString();
        ASSERT_EQ(r.titulos.first().nossoNumero, QStringLiteral("00000042"));
        outra.fechar();
    }
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));

    QStringList numeroNaTela;
    amb.roteiro().limpar();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    amb.roteiro().aoMostrar([&](const plataforma::Caixa &) {
        numeroNaTela << tela->txtNosso_numero->text() + u'-' + tela->txtNC_nossonumero->text();
    });
    clicar(tela->cmdSalvar);
    amb.roteiro().aoMostrar({});

    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.\n\nO nosso número 00000042-78, mostrado na"
                                                   " tela, foi tomado por outro título antes da gravação; este título recebeu o"
                                                   " nosso número 00000043-78.")});
    EXPECT_EQ(numeroNaTela, QStringList{QStringLiteral("00000043-78")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero || '|' || Nosso_Numero || '|' || NC_Nosso_Numero FROM TBTITULO"
                                    " ORDER BY Cod_Titulo")),
              (QStringList{QStringLiteral("OUTRA-1|00000042|78"), QStringLiteral("MEU-1|00000043|78")}));
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000043")));
    EXPECT_EQ(refrescosLista, QStringList{QStringLiteral("2")});
    // Ready for the next title, with the number after both.
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000044"));
}

// Another workstation saves a title of the beneficiary with a number typed
// there while this screen shows 00000042. The success tells what became of
// the number shown: a title holds it (the one typed there), or the typed
// number moved the beneficiary's last past it and no title holds it: then
// it was passed over and stays unused, and nothing is said of a title taking
// it. A lower number typed there moves nothing: the plain success.
TEST_F(SalvarTitulo, NumeroDigitadoEmOutraEstacaoDizOQueFoiDoNumeroMostrado)
{
    const QString sucesso = QStringLiteral("Título cadastrado com sucesso.");
    const struct {
        const char *caso;
        const char *digitado; // on the other workstation
        const char *gravado;  // the number this screen's title gets
        QString mensagem;
        QString ultimo;             // the stored last after both
        QStringList donoDoMostrado; // the seu número of the title holding 00000042
    } casos[] = {
        {"um número menor", "7", "00000042", sucesso, QStringLiteral("00000042"), {QStringLiteral("MEU-1")}},
        {"o número mostrado",
         "42",
         "00000043",
         sucesso
             + QStringLiteral("\n\nO nosso número 00000042-78, mostrado na tela, foi tomado por outro título antes da gravação;"
                              " este título recebeu o nosso número 00000043-78."),
         QStringLiteral("00000043"),
         {QStringLiteral("OUTRA-1")}},
        {"um número maior",
         "50",
         "00000051",
         sucesso
             + QStringLiteral("\n\nO nosso número 00000042-78, mostrado na tela, foi pulado e continua sem uso: o último nosso"
                              " número do beneficiário avançou além dele em outra estação enquanto isso; este título recebeu o"
                              " nosso número 00000051-78."),
         QStringLiteral("00000051"),
         {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        registro->destruirTodas();
        for (const char *tabela : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBSACADO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000041'"));
        amb.roteiro().limpar();

        ASSERT_TRUE(abrir());
        ASSERT_TRUE(tela->OptAutomatico->isChecked());
        ASSERT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));
        completarObrigatorios(QStringLiteral("MEU-1"));
        ASSERT_TRUE(gravarNaOutraEstacao(QStringLiteral("OUTRA-1"), QString::fromLatin1(c.digitado)));

        amb.roteiro().limpar();
        amb.roteiro().responder(plataforma::Resposta::Ok);
        clicar(tela->cmdSalvar);

        EXPECT_EQ(textos(), QStringList{c.mensagem});
        EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO WHERE Seu_Numero = 'MEU-1'")),
                  QStringList{QString::fromLatin1(c.gravado)});
        EXPECT_EQ(ultimoNossoNumero(), QVariant(c.ultimo));
        // Who holds the number shown: nobody when it was passed over.
        EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero FROM TBTITULO WHERE Nosso_Numero = '00000042'")), c.donoDoMostrado);
    }
}

// The look-up of the number shown, made after the commit, fails (the disk
// fails the read it makes): the title stays saved, the failure has its own
// box, and the success is still told with the number the title got.
TEST_F(SalvarTitulo, NumeroMostradoQueNaoSePodeConsultarNaoTiraOSucesso)
{
    const QString copia = amb.raiz() + QStringLiteral("/antes.mdb");
    gCnnBanco.fechar();
    ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), copia));
    long long leituras = 0; // of the database file, up to the success box
    // The first round counts the reads; the second, from the same file,
    // fails the last one before the success box: the look-up's.
    for (const bool falhar : {false, true}) {
        SCOPED_TRACE(falhar);
        registro->destruirTodas();
        ASSERT_TRUE(reporBanco(amb.caminhoBanco(), copia));
        gCnnBanco.abrir();
        ASSERT_TRUE(abrir());
        ASSERT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));
        completarObrigatorios(QStringLiteral("MEU-1"));
        {
            Conexao outra(QStringLiteral("outra estacao"));
            outra.abrir(amb.caminhoBanco());
            titles::DadosTitulo d = tituloCompleto();
            d.seuNumero = QStringLiteral("OUTRA-1");
            d.nossoNumeroAutomatico = false;
            d.nossoNumero = QStringLiteral("50");
            ASSERT_TRUE(titles::gravarTitulo(outra, d));
            outra.fechar();
        }

        FalhaDeDisco disco(amb.caminhoBanco(), FalhaDeDisco::Operacao::Leitura, falhar ? leituras : 0, false);
        gCnnBanco.abrir();
        amb.roteiro().limpar();
        amb.roteiro().responder(plataforma::Resposta::Ok).responder(plataforma::Resposta::Ok);
        amb.roteiro().aoMostrar([&](const plataforma::Caixa &c) {
            if (!falhar && c.texto.startsWith(QStringLiteral("Título cadastrado")))
                leituras = disco.vistas();
        });
        clicar(tela->cmdSalvar);
        amb.roteiro().aoMostrar({});
        ASSERT_GT(leituras, 0);

        const QString sucesso = QStringLiteral(
            "Título cadastrado com sucesso.\n\nO nosso número 00000042-78, mostrado na tela, ");
        if (falhar) {
            EXPECT_TRUE(disco.falhou());
            EXPECT_EQ(
                textos(),
                (QStringList{QStringLiteral("Erro ao verificar o nosso número mostrado na tela.\n\nErro de leitura ou"
                                            " gravação no disco."),
                             sucesso + QStringLiteral("não foi o gravado; este título recebeu o nosso número 00000051-78.")}));
        } else {
            ASSERT_EQ(textos().size(), 1);
            EXPECT_TRUE(textos().first().startsWith(sucesso + QStringLiteral("foi pulado"))) << textos().first().toStdString();
        }
        EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO WHERE Seu_Numero = 'MEU-1'")),
                  QStringList{QStringLiteral("00000051")});
        EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000051")));
    }
}

// The beneficiary entered again after its titles were cleaned up: its last
// number starts at 0 while cleaned-up and live titles hold the first
// numbers. The screen shows the first free one, and "Salvar" saves it at the
// first press with the plain success.
TEST_F(SalvarTitulo, UltimoNumeroAtrasDosTitulosMostraEGravaOPrimeiroLivre)
{
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '0'"));
    qint64 cod = 90;
    for (const auto &[tabela, numero] : {std::pair{"TBTITULO_EXCLUIDO", "00000001"}, std::pair{"TBTITULO_EXCLUIDO", "00000002"},
                                         std::pair{"TBTITULO", "00000003"}})
        gCnnBanco.executar(
            QStringLiteral("INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero, COD_LIMPEZA) VALUES (?, ?, ?, 1)")
                .arg(QLatin1String(tabela)),
            {cod++, Cedente, QString::fromLatin1(numero)});
    ASSERT_TRUE(abrir());
    ASSERT_TRUE(tela->OptAutomatico->isChecked());
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000004"));
    completarObrigatorios(QStringLiteral("MEU-1"));

    amb.roteiro().limpar();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->cmdSalvar);

    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO WHERE Seu_Numero = 'MEU-1'")),
              QStringList{QStringLiteral("00000004")});
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000004")));
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000005"));
}

TEST_F(SalvarTitulo, ListaAbertaEhAtualizadaComONovoTitulo)
{
    ASSERT_NE(registro->obter(titles::NomeListaTitulos), nullptr);
    ASSERT_TRUE(abrir());
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    completarObrigatorios(QStringLiteral("L1"));
    amb.roteiro().aceitarAvisos(true);
    clicar(tela->cmdSalvar);
    completarObrigatorios(QStringLiteral("L2"));
    clicar(tela->cmdSalvar);
    EXPECT_EQ(refrescosLista, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO ORDER BY Cod_Titulo")),
              (QStringList{QStringLiteral("00000042"), QStringLiteral("00000043")}));

    // Closing the screen refreshes the open list once more.
    refrescosLista.clear();
    clicar(tela->CmdCancel);
    EXPECT_FALSE(registro->carregada(FrmTitulos_inclusao::Nome));
    EXPECT_EQ(refrescosLista, QStringList{QString()});
}

} // namespace
} // namespace fx::teste::titulos
