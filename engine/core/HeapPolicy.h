#pragma once

namespace bb {

// How the game keeps the C library's heap: glibc's own moving thresholds (fixing them, a
// mapping of its own for every block from 128 KB up, made the driver's per-frame blocks fault
// in anew: the plane game's worst frame went from 6-9 ms to 13-17 ms), and the free pages
// handed back at moments when a few page faults cost nothing.
//
// Hands the free pages inside the heap and the threads' arenas back to the system (a no-op off
// glibc). Freed pictures and driver copies leave holes the next screen's pictures rarely fit
// exactly; those pages stayed resident, and the plane game grew by 10-20 MB over its first five
// minutes. Called after a screen switch and after a dialog's pictures went, a few times a
// minute at most (0.4 ms a call here): the pages handed back fault in again only when the heap
// grows into them.
void returnFreedMemory();

}  // namespace bb
