// Placeholder production backend; replaced by the real dialogs.
#include "platform/plataforma.h"
#include <QCoreApplication>

namespace fx::plataforma {
namespace {
class Producao final : public Backend {
public:
    Resposta mensagem(const Caixa &) override { return Resposta::Ok; }
    std::optional<QString> entrada(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> abrirArquivo(const DialogoArquivo &) override { return {}; }
    std::optional<QString> salvarArquivo(const DialogoArquivo &) override { return {}; }
    std::optional<QString> escolherPasta(const QString &, const QString &) override { return {}; }
    std::optional<QColor> escolherCor(const QColor &) override { return {}; }
    bool configurarImpressora() override { return false; }
    std::unique_ptr<TrabalhoImpressao> iniciarImpressao(const OpcoesImpressao &) override { return {}; }
    void cursorEspera(bool) override {}
    void processarEventos() override { QCoreApplication::processEvents(); }
};
} // namespace

Backend &backendProducao()
{
    static Producao p;
    return p;
}
} // namespace fx::plataforma
