// A series of parcels typed on the title entry screen: the due dates by day
// of the month or by term, the seu número suffixes, consecutive numbers, the
// dated instruction moving with each parcel; and what "Parcelado" does to
// the screen.

#include "tests/titles/entry/tela_apoio.h"

namespace fx::teste::titulos {
namespace {

class Parcelas : public TelaTituloTeste { };

struct CasoParcelas {
    const char *nome;
    bool porDia;
    const char *diaOuPrazo;
    const char *primeiro;   // typed as ddmmyyyy
    const char *instrucao2; // the discount date typed for the first parcel
    QStringList vencimentos;
    QStringList datasInstrucao;
};

TEST_F(Parcelas, SerieGravaVencimentosSufixosENumerosConsecutivos)
{
    // Typed on the issue day, so that no discount date lies in the past.
    amb.definirAgora(QDateTime(QDate(2024, 1, 10), QTime(10, 0)));
    const CasoParcelas casos[] = {
        {"dia 31 desde o fim de janeiro",
         true,
         "31",
         "31012024",
         "26012024",
         {QStringLiteral("31/01/2024"), QStringLiteral("29/02/2024"), QStringLiteral("31/03/2024")},
         {QStringLiteral("26/01/2024"), QStringLiteral("24/02/2024"), QStringLiteral("26/03/2024")}},
        {"dia 15 desde o dia 1",
         true,
         "15",
         "01032024",
         "25022024",
         {QStringLiteral("01/03/2024"), QStringLiteral("15/03/2024"), QStringLiteral("15/04/2024")},
         {QStringLiteral("25/02/2024"), QStringLiteral("10/03/2024"), QStringLiteral("10/04/2024")}},
        {"prazo de 30 dias",
         false,
         "30",
         "15012024",
         "10012024",
         {QStringLiteral("15/01/2024"), QStringLiteral("14/02/2024"), QStringLiteral("15/03/2024")},
         {QStringLiteral("10/01/2024"), QStringLiteral("09/02/2024"), QStringLiteral("10/03/2024")}},
    };
    for (const CasoParcelas &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case on a fresh screen and empty tables.
        registro->destruirTodas();
        for (const char *t : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000041'"));
        refrescosLista.clear();
        amb.roteiro().limpar();

        ASSERT_TRUE(abrir());
        clicar(tela->OptCobParcelada);
        ASSERT_TRUE(tela->TxtQtdParc->isEnabled());
        EXPECT_TRUE(tela->optPrazo->isChecked());
        EXPECT_EQ(tela->CmbVCTO->count(), 1);
        EXPECT_FALSE(tela->CmdSalvarImprimir->isVisible());
        digitar(tela->TxtQtdParc, QStringLiteral("3"));
        if (caso.porDia) {
            clicar(tela->optDia);
            EXPECT_FALSE(tela->TxtPrazo->isEnabled());
            escolher(tela->cmbDia, QString::fromLatin1(caso.diaOuPrazo));
        } else {
            digitar(tela->TxtPrazo, QString::fromLatin1(caso.diaOuPrazo));
        }
        digitar(tela->mskdataEmissao, QStringLiteral("10012024"));
        digitar(tela->txtseuNumero, QStringLiteral("NF12"));
        digitar(tela->txtValorTitulo, QStringLiteral("250,00"));
        digitar(tela->mskVencimento, QString::fromLatin1(caso.primeiro));
        escolherInstrucoes({2, 17});
        digitar(tela->instrucoes->mskData_instr02, QString::fromLatin1(caso.instrucao2));
        digitar(tela->instrucoes->txtValor_instr02, QStringLiteral("3,00"));
        escolherMensagem(tela->cmdSelMensagemFrente, {QStringLiteral("Parcela do contrato")});
        completarObrigatorios(QStringLiteral("NF12"));

        amb.roteiro().responder(plataforma::Resposta::Ok);
        clicar(tela->cmdSalvar);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Títulos cadastrados com sucesso.")});

        EXPECT_EQ(coluna(QStringLiteral("SELECT Cod_Titulo || '|' || Nosso_Numero || '|' || Seu_Numero || '|' ||"
                                        " Data_Vencimento || '|' || Forma_Cobranca || '|' || tipo_vencimento || '|' ||"
                                        " Valor_Titulo FROM TBTITULO ORDER BY Cod_Titulo")),
                  (QStringList{QStringLiteral("1|00000042|NF120103|%1|P|D|250.0").arg(caso.vencimentos[0]),
                               QStringLiteral("2|00000043|NF120203|%1|P|D|250.0").arg(caso.vencimentos[1]),
                               QStringLiteral("3|00000044|NF120303|%1|P|D|250.0").arg(caso.vencimentos[2])}));
        EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000044")));
        // Every parcel carries the instructions, its discount date at the
        // same distance from its own due date, and the message.
        EXPECT_EQ(coluna(QStringLiteral("SELECT Cod_Titulo || '|' || cod_texto_instrucao || '|' || Data || '|' || valor"
                                        " FROM TBTITULO_INSTRUCAO ORDER BY Cod_Titulo, cod_texto_instrucao")),
                  (QStringList{QStringLiteral("1|2|%1|3.0").arg(caso.datasInstrucao[0]), QStringLiteral("1|17||0.0"),
                               QStringLiteral("2|2|%1|3.0").arg(caso.datasInstrucao[1]), QStringLiteral("2|17||0.0"),
                               QStringLiteral("3|2|%1|3.0").arg(caso.datasInstrucao[2]), QStringLiteral("3|17||0.0")}));
        EXPECT_EQ(coluna(QStringLiteral("SELECT cod_titulo || Local_Impressao || Descr_mensagem FROM TBTITULO_MENSAGEM"
                                        " ORDER BY cod_titulo")),
                  (QStringList{QStringLiteral("1FParcela do contrato"), QStringLiteral("2FParcela do contrato"),
                               QStringLiteral("3FParcela do contrato")}));
        EXPECT_EQ(tela->txt_dif_instr_02->text(), QStringLiteral("-5"));
        // The list selects the last parcel.
        EXPECT_EQ(refrescosLista, QStringList{QStringLiteral("3")});
        EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000045"));
        // The series stays chosen, its fields emptied.
        EXPECT_TRUE(tela->OptCobParcelada->isChecked());
        EXPECT_TRUE(tela->TxtQtdParc->text().isEmpty());
    }
}

// Another workstation saves a title of the beneficiary with a number typed
// there while the series is typed. The number shown taken by that title, or
// passed over (the typed number moved the beneficiary's last past it, and no
// title holds it): the parcels take the next free numbers, and the success
// says what became of the number shown and which numbers the first and the
// last parcel got.
TEST_F(Parcelas, NumeroMostradoTomadoOuPuladoPorOutraEstacaoEhDitoComOsDaSerie)
{
    amb.definirAgora(QDateTime(QDate(2024, 1, 10), QTime(10, 0)));
    const struct {
        const char *caso;
        const char *digitado; // on the other workstation
        QString comONumeroMostrado;
        QStringList gravados; // seu número | nosso número, by code
    } casos[] = {
        {"tomado",
         "42",
         QStringLiteral("foi tomado por outro título antes da gravação; a primeira parcela recebeu o nosso número 00000043-78 e"
                        " a última, o 00000045-78."),
         {QStringLiteral("OUTRA|00000042"), QStringLiteral("NF120103|00000043"), QStringLiteral("NF120203|00000044"),
          QStringLiteral("NF120303|00000045")}},
        {"pulado",
         "50",
         QStringLiteral("foi pulado e continua sem uso: o último nosso número do beneficiário avançou além dele em outra"
                        " estação enquanto isso; a primeira parcela recebeu o nosso número 00000051-78 e a última, o"
                        " 00000053-78."),
         {QStringLiteral("OUTRA|00000050"), QStringLiteral("NF120103|00000051"), QStringLiteral("NF120203|00000052"),
          QStringLiteral("NF120303|00000053")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        registro->destruirTodas();
        for (const char *t : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBSACADO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000041'"));
        amb.roteiro().limpar();

        ASSERT_TRUE(abrir());
        ASSERT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));
        clicar(tela->OptCobParcelada);
        digitar(tela->TxtQtdParc, QStringLiteral("3"));
        digitar(tela->TxtPrazo, QStringLiteral("30"));
        digitar(tela->mskdataEmissao, QStringLiteral("10012024"));
        digitar(tela->txtseuNumero, QStringLiteral("NF12"));
        digitar(tela->txtValorTitulo, QStringLiteral("250,00"));
        digitar(tela->mskVencimento, QStringLiteral("15012024"));
        completarObrigatorios(QStringLiteral("NF12"));
        ASSERT_TRUE(gravarNaOutraEstacao(QStringLiteral("OUTRA"), QString::fromLatin1(caso.digitado)));
        amb.roteiro().limpar();
        amb.roteiro().responder(plataforma::Resposta::Ok);
        clicar(tela->cmdSalvar);

        EXPECT_EQ(textos(), QStringList{QStringLiteral("Títulos cadastrados com sucesso.\n\nO nosso número 00000042-78, mostrado"
                                                       " na tela, ")
                                        + caso.comONumeroMostrado});
        EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero || '|' || Nosso_Numero FROM TBTITULO ORDER BY Cod_Titulo")),
                  caso.gravados);
    }
}

TEST_F(Parcelas, ParceladoComSeuNumeroLongoAvisaEMantemOTexto)
{
    ASSERT_TRUE(abrir());
    digitar(tela->txtseuNumero, QStringLiteral("ABCDEFG"));
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->OptCobParcelada);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("PARCELADO: SEU NUMERO deve ter no maximo 6 caracteres")});
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Exclamacao);
    EXPECT_TRUE(tela->OptCobParcelada->isChecked());
    EXPECT_EQ(tela->txtseuNumero->text(), QStringLiteral("ABCDEFG"));
    EXPECT_EQ(QApplication::focusWidget(), tela->txtseuNumero);
    // Shortened by the user, it cannot grow past 6 again. (Entering the
    // field selected its text; End puts the caret after it.)
    QTest::keyClick(tela->txtseuNumero, Qt::Key_End);
    QTest::keyClick(tela->txtseuNumero, Qt::Key_Backspace);
    QTest::keyClick(tela->txtseuNumero, Qt::Key_Backspace);
    teclar(tela->txtseuNumero, QStringLiteral("XY"));
    EXPECT_EQ(tela->txtseuNumero->text(), QStringLiteral("ABCDEX"));

    // "Único" gives the three due-date kinds back, the kind chosen kept.
    clicar(tela->OptCobUnica);
    EXPECT_EQ(tela->CmbVCTO->count(), 3);
    EXPECT_EQ(tela->CmbVCTO->currentText(), QStringLiteral("Data"));
    EXPECT_FALSE(tela->TxtQtdParc->isEnabled());
}

TEST_F(Parcelas, NumeroInformadoDesfazAEscolhaDeParceladoEGravaUmTitulo)
{
    ASSERT_TRUE(abrir());
    clicar(tela->OptCobParcelada);
    clicar(tela->OptManual);
    EXPECT_FALSE(tela->OptCobParcelada->isChecked());
    EXPECT_FALSE(tela->OptCobParcelada->isEnabled());
    EXPECT_FALSE(tela->OptCobUnica->isChecked());
    EXPECT_TRUE(tela->txtNosso_numero->isEnabled());
    EXPECT_TRUE(tela->txtNosso_numero->text().isEmpty());

    digitar(tela->txtNosso_numero, QStringLiteral("7"));
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    completarObrigatorios(QStringLiteral("N7"));
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    // One title with the typed number and check digits computed at the
    // save; the beneficiary's last number never moves back.
    EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero || NC_Nosso_Numero || Forma_Cobranca FROM TBTITULO")),
              QStringList{QStringLiteral("0000000778U")});
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000041")));

    // Back to automatic: the next number of the beneficiary, "Parcelado"
    // offered again.
    clicar(tela->OptAutomatico);
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));
    EXPECT_TRUE(tela->OptCobParcelada->isEnabled());
}

} // namespace
} // namespace fx::teste::titulos
