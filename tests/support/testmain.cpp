#include "core/widgets/aplicacao.h"
#include "core/widgets/falhas.h"
#include "platform/aparencia.h"
#include "platform/plataforma.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Tests never need a display: screens are driven headless.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own last net under every handler. A failure it catches
    // is a failed test: its box goes to the test's scripted platform, which
    // fails on a box nobody expected; without one (a real box would wait for
    // nobody) the test fails at once with the text.
    fx::Aplicacao app(argc, argv);
    fx::Aplicacao::definirRelato([](const QString &mensagem, const QString &causa) {
        if (&fx::plataforma::backend() != &fx::plataforma::backendProducao()) {
            fx::mostrarFalha(mensagem, causa);
            return;
        }
        fx::plataforma::erroPadrao(mensagem + QStringLiteral(" ") + causa);
        ADD_FAILURE() << "Falha que escapou de um tratador: " << mensagem.toStdString() << " " << causa.toStdString();
    });
    // The font and the language of the program itself, so that screens are
    // measured and read as the user sees them.
    fx::plataforma::prepararAplicacao(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
