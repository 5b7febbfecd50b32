#pragma once

// What the return file's reading and apply say: the texts of the list and
// of the boxes the screen shows once either is over. Each box has the
// single OK button; none is opened here.

#include "platform/plataforma.h"

#include <QString>

#include <exception>

namespace fx::retorno {

struct ResultadoApropriacao;

// The list's text for a record whose nosso número is no title of the beneficiary.
inline const QString NaoCadastrado = QStringLiteral("Nosso número não cadastrado no sistema.");
// The list's text for the two species without registration.
inline const QString HistoricoCcb = QStringLiteral("CCB - Sem Registro");
inline const QString HistoricoCsb = QStringLiteral("CSB - Sem Registro");

// The question the screen asks before the apply (Yes/No).
inline const QString PerguntaApropriar = QStringLiteral("Deseja apropriar o arquivo retorno ?");

// What the apply says when it wrote nothing.
inline const QString NadaParaApropriar = QStringLiteral("Nada foi apropriado: nenhum registro de título foi listado.");
inline const QString NenhumTituloApropriado = QStringLiteral(
    "Nada foi apropriado: nenhum título do arquivo foi encontrado no sistema.");

// A box of the return file.
plataforma::Caixa caixaRetorno(const QString &texto, plataforma::Icone icone,
                               const QString &titulo = plataforma::TituloAplicacao);

// A failure of the reading or of the apply: its cause, with the database
// engine's own text when it has one.
plataforma::Caixa caixaFalha(const std::exception &e);

// The reading's refusals of a file.
plataforma::Caixa caixaCabecalhoLongo();
plataforma::Caixa caixaCabecalhoInvalido();
plataforma::Caixa caixaCedenteInvalido(const QString &codigo);
plataforma::Caixa caixaFalhaNnumcalc(qint16 codigo);
plataforma::Caixa caixaCedenteNaoCadastrado(const QString &codigo);
plataforma::Caixa caixaLinhaLonga(int linha);
plataforma::Caixa caixaLinhasDemais();

// What is wrong with a title record.
enum class DefeitoRegistro {
    Curto,
    NossoNumero,
    Ocorrencia,
    DataInvalida,
    DataAdiante, // dated more than DiasDepoisDeHoje days after today
    Motivos,
};
// The refusal of a file for its title record on line `linha`; `data` is the
// record's date (dd/mm/yyyy) for a date too far ahead.
plataforma::Caixa caixaRegistroInvalido(int linha, DefeitoRegistro defeito, const QString &data = {});

// The list's footer: the count of title records and the total of the values.
QString textoTotal(qsizetype itens, const QString &total);

// The box of an apply that committed: what it wrote, what it left and why,
// and what the user must check; a bare success only when there is nothing
// else to say.
plataforma::Caixa caixaApropriacao(const ResultadoApropriacao &r);

} // namespace fx::retorno
