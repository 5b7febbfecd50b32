#pragma once

// The files the program keeps in the data folder (modelo.fxt, fxconfig.INI,
// fxopcoes.ini, cor.ini) and the log it appends to, each by a procedure the
// program writes it with. Each write is larger than a kibibyte, so that a
// file-size limit of 1024 bytes stops it half-way.

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/log.h"
#include "core/arquivos/modelo.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/configuracao.h"
#include "tests/support/textosmensagem.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace textoapoio {

struct ArquivoDeDados {
    const char *nome;
    std::function<QString()> caminho;
    std::function<void()> gravar;
};

inline const ArquivoDeDados arquivosDeDados[] = {
    {"modelo.fxt inteiro", fx::arquivoModelo,
     [] {
         fx::ArquivoTexto::escreverLinhas(
             fx::arquivoModelo(), {QStringLiteral("[DADOSPADRAO]"), QStringLiteral("Tipo_Cobranca=C"),
                                   QStringLiteral("msgverso=") + fx::codificarQuebrasModelo(fx::teste::mensagemLonga(22))});
     }},
    {"um valor de modelo.fxt", fx::arquivoModelo,
     [] {
         fx::Ini::escrever(fx::arquivoModelo(), fx::SecaoDadosPadrao, u"msgfrente",
                           fx::codificarQuebrasModelo(fx::teste::mensagemLonga(15)));
     }},
    {"fxconfig.INI", fx::Configuracao::arquivo,
     [] { fx::Configuracao::gravarCaminhoBanco(QStringLiteral("/dados/%1/fxdata.mdb").arg(QString(1500, u'p'))); }},
    {"fxopcoes.ini", fx::Opcoes::arquivo,
     [] { fx::Ini::escrever(fx::Opcoes::arquivo(), u"usuarios", u"ADMIN", QStringLiteral("$argon2id$") + QString(1200, u'h')); }},
    {"cor.ini", fx::arquivoCor, [] { fx::gravarCorAlerta(fx::corDeRgb(0, 255, 0)); }},
    {"fxmain.log", fx::arquivoLog, [] { fx::BprGravaLog(fx::arquivoLog(), QStringLiteral("Backup efetuado")); }},
};

} // namespace textoapoio
