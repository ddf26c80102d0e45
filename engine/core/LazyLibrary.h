#pragma once

#include <mutex>

namespace bb {

// A shared library opened the first time it is needed instead of linked into the program: the
// dynamic loader maps, relocates and initialises every linked library (and all of theirs)
// before main, for the first frame to wait on, even where a run never calls them.
class LazyLibrary {
public:
    // `soname`, kept open for the life of the program, as a linked library would be; null and a
    // line "<soname>: cannot open (why); <without>" in the log when it cannot be had.
    static void* open(const char* soname, const char* without);
    // The function `name` of an opened library; null and a log line when it lacks it.
    static void* function(void* library, const char* soname, const char* name, const char* without);

    // `load` run once, whichever thread asks first; the functions it filled in, or null when it
    // failed. One table of functions per type.
    template <typename Functions>
    static const Functions* loadOnce(bool (*load)(Functions&)) {
        static Functions functions{};
        static bool loaded = false;
        static std::once_flag once;
        std::call_once(once, [load] { loaded = load(functions); });
        return loaded ? &functions : nullptr;
    }
};

}  // namespace bb

// Defines `bool load(Table& table)` for LazyLibrary::loadOnce: every function FUNCTIONS names,
// as FUNCTIONS(X, prefix) calling X(prefix, name), set from prefix##name in `soname`. The
// browser build has no shared libraries: there they are the functions linked into the program.
#if defined(__EMSCRIPTEN__)
#define BB_LAZY_FUNCTION(prefix, name) table.name = &prefix##name;
#define BB_LAZY_LIBRARY_LOAD(Table, FUNCTIONS, prefix, soname, without) \
    bool load(Table& table) {                                          \
        FUNCTIONS(BB_LAZY_FUNCTION, prefix)                            \
        return true;                                                   \
    }
#else
#define BB_LAZY_FUNCTION(prefix, name)                                                                  \
    all = all && (table.name = reinterpret_cast<decltype(table.name)>(                                 \
                      ::bb::LazyLibrary::function(library, soname_, #prefix #name, without_))) != nullptr;
#define BB_LAZY_LIBRARY_LOAD(Table, FUNCTIONS, prefix, soname, without) \
    bool load(Table& table) {                                          \
        const char* soname_ = soname;                                  \
        const char* without_ = without;                                \
        void* library = ::bb::LazyLibrary::open(soname_, without_);    \
        bool all = library != nullptr;                                 \
        FUNCTIONS(BB_LAZY_FUNCTION, prefix)                            \
        return all;                                                    \
    }
#endif
