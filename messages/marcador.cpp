// Keeps the library non-empty until its first screen lands.
namespace fx::messages {
void marcador() {}
} // namespace fx::messages
