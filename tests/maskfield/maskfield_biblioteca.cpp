// libfxmask.so as another Qt program uses it: loaded from the program
// folder by file name, the control created through its C factory and driven
// only through its Qt properties and signals.

#include <QObject>
#include <QSignalSpy>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

namespace {

using Fabrica = QWidget *(*)(QWidget *);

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

} // namespace
