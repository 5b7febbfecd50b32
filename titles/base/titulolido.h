#pragma once

// A stored title read back whole: its TBTITULO row, the first message of
// each place and its instruction rows with their types. The screens that
// show a stored title (the edit screen, the consultations) fill themselves
// from it; nothing here touches a widget.
//
//   const std::optional<titles::TituloLido> t = titles::lerTitulo(conexao, codTitulo);
//   if (!t)
//       ... the title is gone ...
//
// Texts come as stored (a NULL as ""), the stamp exactly as stored (the
// stamp-checked write compares it as it is), money and rates in the core's
// fixed-point types.

#include "core/procedimentos/titulos.h"
#include "core/valores/dinheiro.h"
#include "titles/base/dadostitulo.h"

#include <QList>
#include <QString>

#include <optional>

namespace fx {

class Conexao;

namespace titles {

// One TBTITULO_INSTRUCAO row of the title.
struct InstrucaoLida {
    int codigo = 0;                       // cod_texto_instrucao
    QString data;                         // as stored ("dd/mm/yyyy", "", or "0" for instruction 01)
    QString prazo;                        // as stored, as text ("" for NULL)
    std::optional<Percentual> percentual; // nothing for NULL
    std::optional<Dinheiro> valor;        // nothing for NULL
    QString tipo;                         // the instruction's type, as TBTIPOS_INSTRUCAO names it
};

struct TituloLido {
    qint64 codTitulo = 0;
    QString tipoVencimento;
    QString tipoCobranca;
    QString respImpressao;
    QString codCedente;
    QString nossoNumero;
    QString ncNossoNumero;
    qint64 codBloqueto = 0;
    qint64 codCarteira = 0;
    qint64 numDocumento = 0;
    QString dataEmissao;
    QString seuNumero;
    std::optional<Dinheiro> valor; // nothing for NULL
    QString dataVencimento;
    QString aceite;
    QString chaveCliente;
    QString formaCobranca; // "U" a single title, "P" a parcel of a series
    QString tipoSacado;
    QString codSacado;
    QString nomeSacado;
    QString enderecoSacado;
    QString cepSacado;
    QString cidadeSacado;
    QString ufSacado;
    QString tipoSacador;
    QString codSacador;
    QString nomeSacador;
    QString enderecoSacador;
    QString cepSacador;
    QString cidadeSacador;
    QString ufSacador;
    QString indMsgFrente;
    QString indMsgVerso;
    QString indMsgCedente;
    QString indImpressao;
    QString indInstrucao;
    QString ultAtualizacao; // exactly as stored
    qint64 numeroRegistro = 0;

    // The first stored message of each place ("F", "V" and the
    // beneficiary's "C"); nothing when the title has no row of the place.
    std::optional<QString> mensagemFrente;
    std::optional<QString> mensagemVerso;
    std::optional<QString> mensagemCedente;

    // The instruction rows whose code has a type, in the order the database
    // keeps them (the order they were written).
    QList<InstrucaoLida> instrucoes;

    // The payer and the drawer as the title keeps them (texts as stored).
    PessoaTitulo pagador() const;
    PessoaTitulo sacador() const;

    // What a write over this title, as read, names it by.
    TituloCarregado carregado() const { return {codTitulo, codCedente, nossoNumero, ultAtualizacao}; }

    // A parcel of a series.
    bool parcela() const { return formaCobranca.trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0; }
};

// The title of that code; nothing when there is none. Database failures
// raise fx::Erro.
std::optional<TituloLido> lerTitulo(Conexao &conexao, qint64 codTitulo);

} // namespace titles
} // namespace fx
