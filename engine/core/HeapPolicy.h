#pragma once

namespace bb {

// How the game keeps the C library's heap (both no-ops off glibc).
//
// At start-up, before any thread: blocks of 1 MiB and more (decoded pictures, the driver's copy
// of each texture, a frame read back) get a mapping of their own, handed back to the system the
// moment they are freed, so the pictures of a screen left behind never stay resident in a hole
// of the heap. Smaller blocks stay in the heap: a mapping for every block from 128 KB up makes
// the driver's per-frame blocks fault in anew (the plane game's worst frame goes from 6-9 ms to
// 13-17 ms). Fixing glibc's mapping threshold fixes its trim threshold too; that one is set far
// above a frame's churn, so the top of the heap is not handed back and faulted in again every
// frame, and returnFreedMemory hands it back instead.
void applyHeapPolicy();

// Hands the free pages inside the heap and the threads' arenas back to the system. Freed
// pictures and driver copies leave holes the next screen's pictures rarely fit exactly; those
// pages stayed resident, and the plane game grew by 10-20 MB over its first five minutes.
// Called after a screen switch, after a dialog's pictures went and once the pictures asked for
// ahead are up, a few times a minute at most (0.4 ms a call here): the pages handed back fault
// in again only when the heap grows into them.
void returnFreedMemory();

}  // namespace bb
