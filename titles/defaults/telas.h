#pragma once

// The defaults editor's screen, registered once from main() and from the
// tests: FrmDadosPadrao (modal; the main window's "Dados Padrão" opens it),
// and the entry screen's "Cria/Atualiza Dados do Modelo" handed over to it.

namespace fx {
class RegistroTelas;
}

namespace fx::titles::padrao {

void registrarTelas(RegistroTelas &registro);

} // namespace fx::titles::padrao
