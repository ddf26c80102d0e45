#include "engine/core/HeapPolicy.h"

// Any C library header defines __GLIBC__ on glibc; without one first the test below is always
// false and the call silently does nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bb {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace bb
