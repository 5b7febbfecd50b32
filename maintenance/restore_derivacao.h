#pragma once

// What a backup of an earlier version did not keep, derived in the restore's
// transaction from what it holds (the upgrade brings a database of an
// earlier version over through the restore, restore.h).

namespace fx {
class Conexao;
} // namespace fx

namespace fx::restauracao {

// The remittances made (TBREMESSA), for a backup without them.
void derivarRemessas(Conexao &destino);

// The bank's answers the titles received (TBTITULO_RESPOSTA), for a backup
// without them.
void derivarRespostas(Conexao &destino);

} // namespace fx::restauracao
