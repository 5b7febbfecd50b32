// libfxmask.so as another Qt program uses it: loaded from the program
// folder by file name, the control created through its C factory and driven
// only through its Qt properties and signals.

#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

namespace {

using Fabrica = QWidget *(*)(QWidget *);
using Bipe = void (*)();
using DefinirBipe = Bipe (*)(Bipe);

struct Biblioteca {
    void *handle = dlopen(FX_LIBFXMASK, RTLD_NOW | RTLD_LOCAL);
    ~Biblioteca()
    {
        if (handle)
            dlclose(handle);
    }
};

TEST(MaskFieldBiblioteca, ControleCriadoPelaFabricaAtendePorPropriedades)
{
    Biblioteca lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    auto criar = reinterpret_cast<Fabrica>(dlsym(lib.handle, "fxmask_criar"));
    ASSERT_NE(criar, nullptr) << dlerror();

    std::unique_ptr<QWidget> campo(criar(nullptr));
    ASSERT_NE(campo, nullptr);
    EXPECT_STREQ(campo->metaObject()->className(), "fx::MaskField");
    QSignalSpy changes(campo.get(), SIGNAL(Change()));
    ASSERT_TRUE(changes.isValid());

    EXPECT_TRUE(campo->setProperty("Mask", QStringLiteral("##/##/####")));
    EXPECT_EQ(campo->property("Text").toString(), "__/__/____");
    EXPECT_EQ(campo->property("MaxLength").toInt(), 10);
    EXPECT_TRUE(campo->setProperty("ClipText", QStringLiteral("12032024")));
    EXPECT_EQ(campo->property("Text").toString(), "12/03/2024");
    EXPECT_TRUE(campo->setProperty("PromptChar", QStringLiteral("*")));
    EXPECT_TRUE(campo->setProperty("ClipText", QStringLiteral("1203")));
    EXPECT_EQ(campo->property("Text").toString(), "12/03/****");
    EXPECT_EQ(campo->property("ClipText").toString(), "1203");
    EXPECT_EQ(changes.count(), 3);
    campo.reset(); // before the library goes
}

int bipesOuvidos = 0;
void contarBipe() { ++bipesOuvidos; }

// A key the library's control refuses beeps through the hook its host
// installed (QApplication::beep() until then); the library carries no
// platform layer of the program's to beep through.
TEST(MaskFieldBiblioteca, TeclaRecusadaBipaPeloGanchoDoHospedeiro)
{
    Biblioteca lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    auto criar = reinterpret_cast<Fabrica>(dlsym(lib.handle, "fxmask_criar"));
    auto definirBipe = reinterpret_cast<DefinirBipe>(dlsym(lib.handle, "fxmask_definir_bipe"));
    ASSERT_NE(criar, nullptr) << dlerror();
    ASSERT_NE(definirBipe, nullptr) << dlerror();
    EXPECT_EQ(dlsym(lib.handle, "_ZN2fx10plataforma4bipeEv"), nullptr);
    EXPECT_EQ(dlsym(lib.handle, "_ZN2fx10plataforma7backendEv"), nullptr);

    std::unique_ptr<QWidget> campo(criar(nullptr));
    ASSERT_TRUE(campo->setProperty("Mask", QStringLiteral("#####-###")));
    QTest::keyClicks(campo.get(), "0x1"); // the default beep, heard by nobody here
    EXPECT_EQ(definirBipe(&contarBipe), nullptr);
    bipesOuvidos = 0;
    QTest::keyClicks(campo.get(), "3a10100");
    EXPECT_EQ(campo->property("Text").toString(), "01310-100");
    EXPECT_EQ(bipesOuvidos, 1);
    QTest::keyClicks(campo.get(), "9");
    EXPECT_EQ(bipesOuvidos, 2);
    EXPECT_EQ(definirBipe(nullptr), &contarBipe);
    QTest::keyClicks(campo.get(), "9");
    EXPECT_EQ(bipesOuvidos, 2);
    campo.reset(); // before the library goes
}

} // namespace
