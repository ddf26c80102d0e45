#pragma once

#include <functional>

namespace bb {

// "The current time in seconds": what the game seeds the shared generator with (the preview,
// each battle start, the target game). Every seed reads this one function, so that fixing it
// (the runner's --epoch) makes a scripted run draw the same numbers every time.
long currentTimeSeconds();   // seconds since 1970, or the fixed epoch plus the elapsed seconds

// From now on currentTimeSeconds() is `epoch` plus the whole seconds `elapsed` reports (the
// Director's clock, virtual in a headless run); without `elapsed` it stays at `epoch`.
void fixCurrentTime(long epoch, std::function<double()> elapsed = {});
void releaseCurrentTime();   // back to the system's time
bool isCurrentTimeFixed();

}  // namespace bb
