#include "platform/aparencia.h"

#include <QApplication>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fx::plataforma {

QFont fonteTelas()
{
    QFont fonte(FamiliaFonteTelas);
    fonte.setPointSizeF(PontosFonteTelas);
    return fonte;
}

bool prepararAplicacao(QApplication &app)
{
    bool tudoCerto = true;

#ifdef __GLIBC__
    // A list of a million rows frees and takes back hundreds of megabytes
    // each time it is read again, and the PDF writer a compressor and its
    // buffers (some 300 KB) for every page it closes. The heap keeps what was
    // freed (up to 512 MB) instead of handing it to the system and faulting
    // it back in page by page, grows 16 MB at a time, and gives blocks of up
    // to 32 MB from itself rather than mapping each one on its own.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif

    // The names the screens and the old forms use for their font.
    for (const char *nome : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma"})
        QFont::insertSubstitution(QString::fromLatin1(nome), FamiliaFonteTelas);

    const QFont fonte = fonteTelas();
    if (QFontInfo(fonte).family() != FamiliaFonteTelas) {
        std::fprintf(stderr, "Fonte \"%s\" não encontrada: as telas usam a fonte padrão.\n", qPrintable(FamiliaFonteTelas));
        tudoCerto = false;
    }
    QApplication::setFont(fonte);

    // Qt's own texts, in Brazilian Portuguese whatever the system's locale
    // (the machines often have only C). qt_pt_BR gathers the catalogues of
    // every Qt module. What Qt formats by the default locale (the kinds of
    // file in the file dialogs, the names of months and days) follows it.
    // Our own money, dates and files never go through QLocale.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    auto *traducao = new QTranslator(&app);
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (traducao->load(brasil, QStringLiteral("qt"), QStringLiteral("_"), pasta)) {
        QCoreApplication::installTranslator(traducao);
    } else {
        std::fprintf(stderr, "Traduções do Qt para o português não encontradas em %s: os diálogos do Qt ficam em inglês.\n",
                     qPrintable(pasta));
        delete traducao;
        tudoCerto = false;
    }
    return tudoCerto;
}

} // namespace fx::plataforma
