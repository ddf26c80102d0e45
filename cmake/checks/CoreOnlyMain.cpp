// Linked with every object of the game library and nothing but the engine core: when the
// game (or the core) calls into a backend or app/, this program fails to link.
int main() { return 0; }
