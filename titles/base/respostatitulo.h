#pragma once

// The bank's answer that a title held as not sent holds (the bank
// registered it, or answered for it: a title collected without
// registration, paid), read as a screen is about to delete or change the
// title, and the questions those screens ask about it before they write.
// The answer is read from the database at that moment, not from what the
// screen loaded; the write that follows still refuses a title changed
// since it was loaded (the stamp-checked write). Nothing here shows
// anything.
//
//   const std::optional<titles::resposta::RespostaDoBanco> r = titles::resposta::respostaDoTitulo(conexao, carregado);
//   if (r && !plataforma::pergunta(titles::resposta::perguntaExclusao(*r), false))
//       return;

#include "core/procedimentos/titulos.h"

#include <QList>
#include <QString>

#include <optional>

namespace fx {

class Conexao;

namespace titles::resposta {

struct RespostaDoBanco {
    qint64 codigo = 0; // the occurrence: 2 for the entry confirmed
    QString texto;     // "ENTRADA CONFIRMADA em 14/03/2024" (respostas::textoResposta)
    bool registrado() const { return codigo == 2; }
};

// The answer of the bank that the title loaded holds now: the live title
// under its key with its beneficiary and nosso número (by value), whatever
// its stamp, while no remittance holds it as sent
// (respostas::sqlRespostaDoTitulo). Nothing when it holds none, or when the
// title is gone, sent, or another title is under its key. Raises fx::Erro.
std::optional<RespostaDoBanco> respostaDoTitulo(Conexao &conexao, const TituloCarregado &titulo);

// The same for several titles, each found by its key: the position in
// `titulos` and the answer of each one that holds one, in their order.
struct TituloRespondido {
    qsizetype indice = 0;
    RespostaDoBanco resposta;
};
QList<TituloRespondido> titulosRespondidos(Conexao &conexao, const QList<TituloCarregado> &titulos);

// The questions asked before such a title is written, answered "Sim" to
// write it ("Não" is their preselected button):
//   the deletion of the title ("... Deseja excluí-lo mesmo assim ?");
QString perguntaExclusao(const RespostaDoBanco &resposta);
//   the save of its edit ("... Deseja salvar a alteração mesmo assim ?");
QString perguntaAlteracao(const RespostaDoBanco &resposta);
//   the deletion of `marcados` titles at once, `respondidos` among them
//   (each named by `nome`, at most MaisNomeados of them, then how many
//   more): "Não" deletes none of the titles.
struct NomeRespondido {
    QString nome; // as the list shows the title: "00000002-64"
    RespostaDoBanco resposta;
};
inline constexpr qsizetype MaisNomeados = 10;
QString perguntaExclusaoDeVarios(const QList<NomeRespondido> &respondidos, qsizetype marcados);

} // namespace titles::resposta
} // namespace fx
