#pragma once

// The common dialog the screens set up and show: open, save, colour and
// printer, with the settings kept in the object between one command and the
// next (flags an earlier command left stay in force). The dialogs
// themselves are the platform's (fx::plataforma), so tests script them.
//
//   fx::CommonDialog &dlg = cmm_Toolbar;
//   dlg.InitDir = fx::Caminhos::pastaBackup();
//   dlg.CancelError = true;
//   dlg.DefaultExt = QStringLiteral("mdb");
//   dlg.Filter = QStringLiteral("Todos Arquivos|*.*|");
//   dlg.FileName = nomeProposto;
//   dlg.DialogTitle = QStringLiteral("Informe o caminho onde o arquivo de backup será salvo");
//   dlg.ShowSave();        // raises fx::Erro(32755) when cancelled
//   copiar(origem, dlg.FileName);

#include <QColor>
#include <QString>
#include <QStringList>

namespace fx {

class CommonDialog {
public:
    // Flags of the open and save dialogs.
    static constexpr int ReadOnly = 0x1;
    static constexpr int OverwritePrompt = 0x2;
    static constexpr int HideReadOnly = 0x4;
    static constexpr int NoChangeDir = 0x8;
    static constexpr int PathMustExist = 0x800;
    static constexpr int FileMustExist = 0x1000;
    static constexpr int CreatePrompt = 0x2000;
    // What a cancel raises when CancelError is set, and its text.
    static constexpr int ErroCancelado = 32755;
    static QString textoCancelado();

    QString InitDir;
    // Before the dialog, the proposed name (a name or a full path); after a
    // confirmed open or save, the full path chosen. A cancel leaves it as it
    // was.
    QString FileName;
    QString DefaultExt; // without the dot
    // Pairs of description and patterns separated by "|", patterns by ";":
    // "Arquivos Texto|*.txt|Todos Arquivos|*.*|". Empty: every file.
    QString Filter;
    QString DialogTitle;
    int Flags = 0;
    bool CancelError = false;
    QColor Color;

    // Each returns true when confirmed; a cancel returns false, or raises
    // fx::Erro(32755) when CancelError is set.
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowPrinter();

    // The filter as the platform's dialogs take it: "Arquivos Texto (*.txt)".
    static QStringList filtrosDe(const QString &filter);

private:
    bool cancelado();
};

} // namespace fx
