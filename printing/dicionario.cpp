#include "printing/dicionario.h"

#include "core/erro.h"

namespace fx::impressao {

void MensagensBloqueto::limpar()
{
    for (auto &l : frente)
        l.clear();
    for (auto &l : verso)
        l.clear();
}

bool MensagensBloqueto::preencher(std::array<QString, LinhasMensagem> &, const QString &) { return true; }

QString chave::instrucao(int n) { return QStringLiteral("instrucao_") + QString::number(n); }

QString DicImpressao::identificacao() const { return QString(); }

DicImpressao BprMontaDadosTitulo(qint64) { throw Erro(0, QStringLiteral("Ainda não disponível.")); }

QString BprTextoInstrucao(int, const QString &, const QString &, Dinheiro, Percentual) { return QString(); }
QString formatarValorBoleto(Dinheiro) { return QString(); }
QString formatarCep(const QString &cep) { return cep; }
QString formatarInscricao(const QString &, const QString &inscricao) { return inscricao; }

} // namespace fx::impressao
