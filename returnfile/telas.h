#pragma once

// The return file folder's screen, registered once from main() and from the
// tests: FrmArquivoRetorno (MDI, opened maximised), "Apropriação de Arquivo
// Retorno". The main window's item that opens it stays hidden and disabled.

namespace fx {
class RegistroTelas;
}

namespace fx::retorno {

void registrarTelas(RegistroTelas &registro);

} // namespace fx::retorno
