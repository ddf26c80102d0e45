#include "engine/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bb {

void applyHeapPolicy() {
#if defined(__GLIBC__)
    constexpr int kBigBlockBytes = 128 * 1024;
    constexpr int kKeptTopBytes = 16 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kBigBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace bb
