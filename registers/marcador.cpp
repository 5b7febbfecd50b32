// Keeps the library non-empty until its first screen lands.
namespace fx::registers {
void marcador() {}
} // namespace fx::registers
