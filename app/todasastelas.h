#pragma once

// Every folder's screens and main-window commands, registered in one place:
// fxmain registers them at start-up and the tests that go over all the
// program's screens register the same set, so a folder that joins the
// program is checked with the others.

namespace fx {

class RegistroTelas;

void registrarTodasAsTelas(RegistroTelas &registro);

} // namespace fx
