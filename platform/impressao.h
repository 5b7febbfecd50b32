#pragma once

// Print jobs over QPrinter: on the printer the program prints to, or on a
// PDF file in the data folder when there is no printer or the user asked for
// a file. Both backends build their jobs from here.

#include "platform/plataforma.h"

#include <QPrinterInfo>
#include <QString>
#include <memory>

namespace fx::plataforma {

inline const QString TituloImpressao = QStringLiteral("Impressão");

// What the user is told when a job ends on a PDF file.
enum class AvisoPdf {
    Nenhum,        // nothing (the job stands for a printer)
    ArquivoPedido, // the user asked for a file
    SemImpressora, // there was no printer to print on
};

// The text of the box that tells the user where the PDF went.
QString textoPdfGravado(const QString &caminho, AvisoPdf aviso);

// The printer chosen in the printer set-up for this run; empty until one is
// chosen (the tests' environment empties it again). Every later job prints
// there while it exists.
QString impressoraEscolhida();
void definirImpressoraEscolhida(const QString &nome);

// The printer jobs go to: the one chosen in the set-up when it still exists,
// else the system's default. Null when the machine has none.
QPrinterInfo impressoraAtual();

// A free name for a new PDF in the data folder: the document's name (reduced
// to characters every file system takes) and the time stamp of the clock,
// with "_2", "_3", ... when a file of that name already exists.
QString proximoArquivoPdf(const QString &nomeDocumento);

// Begins a job on a PDF file in the data folder (created when missing). The
// file is reserved at once, so a job that could not write it never starts:
// nullptr then. The file gets the database's mode (0660) and a folder made
// here the data folder's (0770), whatever the umask. terminar() tells the
// user the path as `aviso` says.
std::unique_ptr<TrabalhoImpressao> iniciarPdf(const OpcoesImpressao &o, AvisoPdf aviso);

// Begins a job on a printer; nullptr when it cannot be used.
std::unique_ptr<TrabalhoImpressao> iniciarImpressora(const QPrinterInfo &impressora, const OpcoesImpressao &o);

// Where the program prints: the current printer, or a PDF when there is none
// or the options ask for a file.
std::unique_ptr<TrabalhoImpressao> iniciarTrabalho(const OpcoesImpressao &o);

} // namespace fx::plataforma
