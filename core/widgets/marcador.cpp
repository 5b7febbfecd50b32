// Keeps the library non-empty until its first procedure lands.
namespace fx::widgets {
void marcador() {}
} // namespace fx::widgets
