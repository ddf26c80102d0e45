/*
 * Wraps dlopen and dlsym so that each failure is logged along with what the program goes without.
 */
#include "engine/core/LazyLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace bb {

void* LazyLibrary::open(const char* soname, const char* without) {
    // RTLD_NOW makes unresolved functions fail here rather than at a later call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) log("%s: cannot open (%s); %s", soname, dlerror(), without);
    return library;
}

void* LazyLibrary::function(void* library, const char* soname, const char* name, const char* without) {
    void* found = dlsym(library, name);
    if (!found) log("%s: has no %s; %s", soname, name, without);
    return found;
}

}  // namespace bb
