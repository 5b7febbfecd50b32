// Keeps the library non-empty until its first screen lands.
namespace fx::shell {
void marcador() {}
} // namespace fx::shell
