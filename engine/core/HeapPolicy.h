#pragma once

namespace bb {

// How the C library keeps the heap, set once at the start of the program (a no-op off glibc):
//  - blocks from 128 KB up (decoded pictures) are mapped on their own and handed back to the
//    system when freed. By default the threshold rises to the size of each mapped block freed,
//    so after the first scene change pictures came from the ordinary heap, and each new size
//    left a free stretch there that was never handed back: the game grew by several MB over
//    its first games;
//  - up to 16 MB free at the top of the heap stays there. Fixing the mapping threshold also
//    fixes the trimming one at its 128 KB default, and a software driver frees and allocates
//    megabytes of bins and vertices every frame: each frame it faulted them in anew on the
//    main thread (2,500 page faults a frame at 20,000 sprites, twice the frame's time).
void applyHeapPolicy();

// Hands the free pages inside the heap and the threads' arenas back to the system (a no-op off
// glibc). Freed pictures and driver copies leave holes the next screen's pictures rarely fit
// exactly; those pages stay resident until reused. Called after a screen switch and after a
// dialog's pictures went, a few times a minute at most: the pages handed back are faulted in
// again only when the heap grows into them.
void returnFreedMemory();

}  // namespace bb
