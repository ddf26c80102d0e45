#pragma once

namespace bb {

// The shared 48-bit generator (lrand48 family), so that seeding with srand48 reproduces a run.
float random01();                   // lrand48() / 2^31: uniform in [0, 1)
int randomInt(int low, int high);   // uniform in [low, high], both included (swapped if reversed)
void seedRandom(long seed);         // srand48

}  // namespace bb
