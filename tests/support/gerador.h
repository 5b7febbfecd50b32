#pragma once

// Test data in bulk, the same for the same seed: beneficiaries with valid
// codes (their agencies in TBAgencia), payers with valid CPF and CNPJ,
// titles with instructions and messages, and cleaned-up batches (TBLIMPEZA
// and the _EXCLUIDO copies of the title tables). Each table's rows go in one
// transaction, through statements prepared once, so that 100 000 titles,
// 50 000 payers and 1 000 batches take seconds.
//
//   fx::teste::Ambiente amb;
//   fx::teste::Gerador g(42);
//   fx::teste::ParametrosGerador p;
//   p.cedentes = 3; p.sacados = 500; p.titulos = 2000; p.limpezas = 10;
//   fx::teste::ResumoGerado r = g.gerar(p);
//
// Dates count back from today on the program's clock (the test's clock), so
// they too repeat.

#include "core/dados/conexao.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace fx::teste {

// --- valid identifiers ---------------------------------------------------------
// The two check digits of a CPF (9 digits) and a CNPJ (12 digits) by the
// modulus-11 rule, appended: 11 and 14 digits.
QString cpfCompleto(const QString &base9);
QString cnpjCompleto(const QString &base12);
// A beneficiary code: agency (4 digits) + account (7 digits) + the bank's
// double check digit of those 11 digits; 13 digits.
QString codigoCedenteCompleto(const QString &agencia, const QString &conta);
// The bank's double check digit of a nosso número (8 digits): 2 digits.
QString digitosNossoNumero(const QString &nossoNumero);

struct ParametrosGerador {
    int cedentes = 3;
    int sacados = 50;
    int titulos = 200;             // live titles, spread over the beneficiaries and payers
    double fracaoEnviados = 0.2;   // share of the live titles already in a remittance
    double fracaoInstrucoes = 0.6; // share of titles with 1 or 2 instructions
    double fracaoMensagens = 0.3;  // share of titles with printed messages
    int limpezas = 0;              // clean-up batches
    int titulosPorLimpeza = 3;     // titles each batch moved to the _EXCLUIDO tables
    int diasEntreLimpezas = 1;     // batch i (1 = oldest) is dated (limpezas - i + 1) x this many days ago
};

struct CedenteGerado {
    QString codigo;  // 13 digits
    QString agencia; // 4 digits
    QString nome;
};

struct SacadoGerado {
    QString inscricao; // 11 (F) or 14 (J) digits
    QString tipo;      // "F" or "J"
    QString nome;
    QString endereco;
    QString cidade;
    QString cep;
    QString uf;
};

struct ResumoGerado {
    QList<CedenteGerado> cedentes;
    QList<SacadoGerado> sacados;
    qint64 titulos = 0;
    qint64 instrucoes = 0;
    qint64 mensagens = 0;
    qint64 limpezas = 0;
    qint64 titulosExcluidos = 0;
    qint64 instrucoesExcluidas = 0;
    qint64 mensagensExcluidas = 0;
};

class Gerador {
public:
    explicit Gerador(std::uint64_t semente = 1, Conexao &conexao = gCnnBanco);

    // Everything the parameters ask for, in order: beneficiaries, payers,
    // titles, batches.
    ResumoGerado gerar(const ParametrosGerador &p);

    // The pieces, for tests that need only some. Titles and batches use the
    // beneficiaries and payers this object generated before (at least one of
    // each must exist).
    QList<CedenteGerado> gerarCedentes(int quantidade);
    QList<SacadoGerado> gerarSacados(int quantidade);
    void gerarTitulos(int quantidade, const ParametrosGerador &p, ResumoGerado &resumo);
    void gerarLimpezas(int lotes, int titulosPorLote, int diasEntre, ResumoGerado &resumo);

    // The generator's numbers, for tests that want more of the same.
    std::uint64_t proximo();
    int inteiro(int minimo, int maximo); // both included
    bool sorteio(double probabilidade);

    const QList<CedenteGerado> &cedentes() const { return m_cedentes; }
    const QList<SacadoGerado> &sacados() const { return m_sacados; }

private:
    struct Titulo;
    QString nomePessoa();
    QString nomeEmpresa();
    void montarTitulo(Titulo &t, qint64 codTitulo, bool enviado);

    std::uint64_t m_estado;
    Conexao &m_conexao;
    QList<CedenteGerado> m_cedentes;
    QList<SacadoGerado> m_sacados;
    QList<qint64> m_ultimoNossoNumero; // per beneficiary
    qint64 m_proximoCodTitulo = 1;
    qint64 m_proximoLote = 1;
    qint64 m_sequenciaCpf = 0;
    qint64 m_sequenciaCnpj = 0;
};

} // namespace fx::teste
