#include "engine/core/HeapPolicy.h"

// Any C library header defines __GLIBC__ on glibc; without one first the test below is always
// false and the call silently does nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bb {

void applyHeapPolicy() {
#if defined(__GLIBC__)
    constexpr int kOwnMappingFrom = 1 << 20;
    constexpr int kTrimTopAbove = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TRIM_THRESHOLD, kTrimTopAbove);
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace bb
