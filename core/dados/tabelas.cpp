#include "core/dados/tabelas.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/schema/catalogo.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace fx {

bool BprExisteTabela(const QString &nomeTabela) { return BprExisteTabela(nomeTabela, gCnnBackup); }

namespace {

// Raises fx::Erro when the catalogue cannot be read.
bool existeTabela(const QString &nomeTabela, Conexao &conexao)
{
    // The name is a bound value, looked up in the catalogue: whatever it
    // holds (an apostrophe, a statement) it is never run.
    return conexao.existe(QStringLiteral("SELECT 1 FROM sqlite_master"
                                         " WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE LIMIT 1"),
                          {nomeTabela});
}

QString aspas(const QString &identificador)
{
    QString s = identificador;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The schema the program works on, as the build read it from the database
// it made (core/schema/catalogo.h): each table with its columns, and each
// index with its form, in the schema's order.
struct EsquemaDoPrograma {
    struct Tabela {
        QString nome;
        QStringList colunas;
    };
    struct Indice {
        QString nome;
        QString tabela;
        QString forma;
    };
    QList<Tabela> tabelas;
    QList<Indice> indices;
};

struct LinhaColunaDoEsquema {
    const char *tabela;
    const char *coluna;
};
struct LinhaIndiceDoEsquema {
    const char *nome;
    const char *tabela;
    const char *forma;
};

#define FX_INDICE(nome, tabela, forma)
#define FX_COLUNA(tabela, coluna) {tabela, coluna},
constexpr LinhaColunaDoEsquema kColunasDoEsquema[] = {
#include "catalogo_esquema.inc"
};
#undef FX_COLUNA
#undef FX_INDICE

#define FX_COLUNA(tabela, coluna)
#define FX_INDICE(nome, tabela, forma) {nome, tabela, forma},
constexpr LinhaIndiceDoEsquema kIndicesDoEsquema[] = {
#include "catalogo_esquema.inc"
};
#undef FX_COLUNA
#undef FX_INDICE

const EsquemaDoPrograma &esquemaDoPrograma()
{
    static const EsquemaDoPrograma esquema = [] {
        EsquemaDoPrograma e;
        for (const LinhaColunaDoEsquema &l : kColunasDoEsquema) {
            const QString tabela = QString::fromUtf8(l.tabela);
            if (e.tabelas.isEmpty() || e.tabelas.last().nome != tabela)
                e.tabelas.append({tabela, {}});
            e.tabelas.last().colunas << QString::fromUtf8(l.coluna);
        }
        for (const LinhaIndiceDoEsquema &l : kIndicesDoEsquema)
            e.indices.append({QString::fromUtf8(l.nome), QString::fromUtf8(l.tabela), QString::fromUtf8(l.forma)});
        return e;
    }();
    return esquema;
}

// The first version's database: its tables, each with its columns, as that
// version made them. Every version since has had them. This list stays as
// it is: a table or column the schema gains is a later version's by being
// absent from it.
struct TabelaDaPrimeiraVersao {
    const char *nome;
    const char *colunas; // separated by spaces
};
constexpr TabelaDaPrimeiraVersao kPrimeiraVersao[] = {
    {"TBTITULO",
     "tipo_vencimento Cod_Titulo Tipo_cobranca resp_impressao Cod_cedente Nosso_Numero NC_Nosso_Numero Cod_Bloqueto"
     " Cod_Carteira Num_Documento Data_Emissao Seu_Numero Valor_Titulo Data_Vencimento Ind_Aceite Chave_Cliente"
     " Forma_Cobranca Tipo_Sacado Cod_Sacado Nome_Sacado Endereco_Sacado cep_sacado Cidade_Sacado UF_Sacado Tipo_Sacador"
     " Cod_Sacador Nome_Sacador Endereco_Sacador cep_sacador Cidade_Sacador UF_Sacador Ind_Msg_Cedente Ind_Msg_frente"
     " Ind_Msg_verso Ind_Impressao Ind_Instrucao Ult_atualizacao numero_registro data_registro cod_ocorrencia"
     " cod_ocorrencia_rejeitada COD_LIMPEZA"},
    {"TBTITULO_INSTRUCAO", "Cod_Titulo cod_texto_instrucao Data prazo percentual valor COD_LIMPEZA"},
    {"TBTITULO_MENSAGEM", "cod_titulo Local_Impressao Descr_mensagem ult_atualizacao COD_LIMPEZA"},
    {"TBALTERACAO_TITULO",
     "cod_alteracao cod_cedente nosso_numero nc_nosso_numero situacao_titulo data_situacao ult_atualizacao data_remessa"
     " num_remessa COD_LIMPEZA"},
    {"TBCAMPOS_ALTERADOS", "cod_Alteracao cod_campo conteudo_campo ult_atualizacao COD_LIMPEZA"},
    {"TBCEDENTE",
     "Cod_cedente Nome_cedente Tipo_inscricao_cedente cod_inscricao endereco Cidade Cep UF Guarda_ultimo_nosso_numero"
     " ult_atualizacao data_ult_remessa num_ult_remessa"},
    {"TBSACADO", "Cod_inscricao_sacado Tipo_inscricao_sacado Nome_sacado Endereco_sacado Cidade_sacado CEP_sacado UF_sacado"
                 " Ult_atualizacao cod_grupo_sacado"},
    {"TBGRUPO_SACADO", "cod_grupo_sacado nome_grupo_sacado ult_atualizacao"},
    {"TBMENS_FRENTE", "Cod_mensagem Titulo_mensagem Descr_mensagem ult_atualizacao"},
    {"TBMENS_VERSO", "Cod_mensagem Titulo_mensagem Descr_mensagem ult_atualizacao"},
    {"TBMENS_CEDENTE", "Cod_mensagem Titulo_mensagem Descr_mensagem ult_atualizacao"},
    {"TBLOGIN", "Cod_Usuario Senha lembrete perfil"},
    {"TBLIMPEZA", "COD_LIMPEZA Data_hora_limpeza Usuario_limpeza Tipo_limpeza"},
    {"TBEXPURGO", "QTDE_DIAS"},
    {"TBCARTEIRA", "cod_carteira cod_especie NC_especie Descricao_especie Prazo_Registro cod_remessa Tipo_cobranca"},
    {"TBBLOQUETO",
     "Cod_bloqueto descricao_bloqueto complemento Cod_carteira cod_documento ind_msg_frente ind_msg_verso ind_msg_cedente"
     " Tipo_cobranca responsavel_impressao"},
    {"TBDOCUMENTO", "Numero_Documento abreviatura_documento descricao_documento Ind_exige_sacador Cod_Remessa"},
    {"TBTEXTOS_INSTRUCAO", "cod_texto_instrucao cod_tipo_instrucao Descr_texto_instrucao cod_remessa"},
    {"TBTIPOS_INSTRUCAO", "cod_tipo_instrucao tipo_instrucao tipo_cobranca"},
    {"TBLOCAL_IMPRESSAO", "Local_Impressao Tamanho_Linha Maximo_Linhas"},
    {"TBOCORRENCIA", "cod_ocorrencia descricao_ocorrencia"},
    {"TBOCORRENCIA_REJEITADA", "cod_ocorrencia_rejeitada descricao_ocorrencia_REJEITADA"},
    {"TBCEP_PORTADORA", "Cod_Cep_Inicial Cod_Cep_Final Localidade Cod_Banco Cod_Agencia Tipo_Portadora"},
    {"TBBanco", "Cod_banco Nome_banco Situacao_reg"},
    {"TBAgencia", "Cod_Banco Cod_Agencia Nome_Agencia Municipio_Agencia Situacao_reg"},
};
// Its cleaned-up copies, which the build made with their tables' columns.
constexpr const char *kCopiasDaPrimeiraVersao[] = {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBALTERACAO_TITULO",
                                                   "TBCAMPOS_ALTERADOS"};

// The first version's columns by table, every name lower-cased.
const QHash<QString, QSet<QString>> &primeiraVersao()
{
    static const QHash<QString, QSet<QString>> tabelas = [] {
        QHash<QString, QSet<QString>> t;
        for (const TabelaDaPrimeiraVersao &p : kPrimeiraVersao) {
            QSet<QString> &colunas = t[QString::fromLatin1(p.nome).toLower()];
            for (const QString &c : QString::fromLatin1(p.colunas).split(QLatin1Char(' ')))
                colunas.insert(c.toLower());
        }
        for (const char *base : kCopiasDaPrimeiraVersao) {
            const QString nome = QString::fromLatin1(base).toLower();
            t.insert(nome + QStringLiteral("_excluido"), t.value(nome));
        }
        return t;
    }();
    return tabelas;
}

} // namespace

bool BprExisteTabela(const QString &nomeTabela, Conexao &conexao)
{
    if (!conexao.aberta())
        return false;
    try {
        return existeTabela(nomeTabela, conexao);
    } catch (const Erro &) {
        return false;
    }
}

QStringList tabelasEsperadas()
{
    QStringList r;
    for (const EsquemaDoPrograma::Tabela &t : esquemaDoPrograma().tabelas)
        r << t.nome;
    return r;
}

bool daPrimeiraVersao(const QString &tabela, const QString &coluna)
{
    const auto it = primeiraVersao().constFind(tabela.toLower());
    return it != primeiraVersao().constEnd() && (coluna.isEmpty() || it->contains(coluna.toLower()));
}

bool Ausencias::deVersaoAnterior() const
{
    if (nenhuma() || falha)
        return false;
    for (const QString &t : tabelas)
        if (daPrimeiraVersao(t))
            return false;
    for (const QString &c : colunas)
        if (daPrimeiraVersao(c.section(QLatin1Char('.'), 0, 0), c.section(QLatin1Char('.'), 1)))
            return false;
    // An index is the schema's way to find rows: a database without one, or
    // with an earlier form of it, holds its data whole, and the upgrade
    // makes it.
    return true;
}

QString Ausencias::lista() const
{
    QStringList partes;
    if (!tabelas.isEmpty())
        partes << QStringLiteral("Tabelas não encontradas: %1.").arg(tabelas.join(QStringLiteral(", ")));
    if (!colunas.isEmpty())
        partes << QStringLiteral("Colunas não encontradas: %1.").arg(colunas.join(QStringLiteral(", ")));
    if (!indices.isEmpty())
        partes << QStringLiteral("Índices não encontrados: %1.").arg(indices.join(QStringLiteral(", ")));
    return partes.join(QLatin1Char(' '));
}

QString Ausencias::texto() const
{
    if (falha)
        return falha->descricao();
    if (nenhuma())
        return QString();
    if (!deVersaoAnterior())
        return QStringLiteral("A base de dados está danificada ou não é deste programa. ") + lista();
    // What to do comes first, in the user's words; the names of what it
    // lacks, which tell the user nothing, after it, for whoever helps.
    QStringList falta = tabelas + colunas;
    for (const QString &i : indices)
        falta << QStringLiteral("o índice %1").arg(i);
    return QStringLiteral("Feche o programa em todas as estações, copie o fxupgrade e o fxdata_NEW.mdb desta versão para a "
                          "pasta da base de dados indicada em fxconfig.INI e execute o fxupgrade lá: essa base de dados é de "
                          "uma versão anterior do programa, e o fxupgrade traz os dados dela para esta versão.\n\nO que as "
                          "versões seguintes acrescentaram e ela não tem: %1.")
        .arg(falta.join(QStringLiteral(", ")));
}

Ausencias ausencias(Conexao &conexao)
{
    Ausencias a;
    // Only what the database says is not there is missing: a look-up it
    // fails (a damaged page, a disk that fails, a lock held beyond the wait)
    // is told as that failure, never as tables, columns or indexes an
    // earlier version lacked, which would send the user to the upgrade tool.
    try {
        // The database's catalogue, read as the build read the schema's.
        QHash<QString, QSet<QString>> colunasDoBanco; // by table, every name lower-cased
        conexao.ler(QString::fromLatin1(esquema::kConsultaColunas), {},
                    [&colunasDoBanco](const Linha &l) { colunasDoBanco[l.texto(0).toLower()].insert(l.texto(1).toLower()); });
        QHash<QString, QString> indicesDoBanco; // the form by name, lower-cased
        conexao.ler(QString::fromLatin1(esquema::kConsultaIndices), {},
                    [&indicesDoBanco](const Linha &l) { indicesDoBanco.insert(l.texto(0).toLower(), l.texto(2).toLower()); });

        const EsquemaDoPrograma &esquema = esquemaDoPrograma();
        QSet<QString> tabelasAusentes;
        QStringList leituras;
        for (const EsquemaDoPrograma::Tabela &t : esquema.tabelas) {
            const auto it = colunasDoBanco.constFind(t.nome.toLower());
            if (it == colunasDoBanco.constEnd()) {
                a.tabelas << t.nome;
                tabelasAusentes.insert(t.nome.toLower());
                continue;
            }
            QStringList valores;
            for (const QString &c : t.colunas) {
                if (it->contains(c.toLower()))
                    valores << QStringLiteral("quote(%1)").arg(aspas(c));
                else
                    a.colunas << t.nome + QLatin1Char('.') + c;
            }
            if (valores.isEmpty())
                valores << QStringLiteral("1");
            leituras << QStringLiteral("SELECT * FROM (SELECT %1 FROM %2 LIMIT 1)")
                            .arg(valores.join(QStringLiteral(" || ")), aspas(t.nome));
        }
        for (const EsquemaDoPrograma::Indice &i : esquema.indices) {
            if (tabelasAusentes.contains(i.tabela.toLower()))
                continue; // the missing table tells it already
            if (indicesDoBanco.value(i.nome.toLower()) != i.forma.toLower())
                a.indices << i.nome;
        }
        // The catalogue is whole even when a table's own pages are not: the
        // first row of each table is read, every column of it, in one
        // statement, so that a table the database cannot read is told here,
        // at the start.
        if (!leituras.isEmpty())
            (void)conexao.consultar(leituras.join(QStringLiteral(" UNION ALL ")));
    } catch (const Erro &e) {
        a = Ausencias();
        a.falha = e;
    }
    return a;
}

} // namespace fx
