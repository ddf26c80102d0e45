/*
 * Opens libcurl at run time and hands out its functions as a table of pointers. The first call of
 * get() runs load(), which opens the library, fills the table name by name through resolve() and
 * then runs curl's global initialisation. The outcome is kept for the rest of the program, so
 * later calls return the same table or the same null.
 */
#include "engine/net/curl/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/OwnEnvironment.h"

namespace bb {
namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    if (!out) log("HTTP: libcurl has no %s; no transfers", name);
    return out != nullptr;
}

bool load(CurlLibrary& curl) {
    // RTLD_NOW binds the library's symbols here, so an unresolvable one fails the open rather than
    // a later transfer. RTLD_LOCAL keeps its names out of the global lookup.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        log("HTTP: cannot open libcurl (%s); no transfers", dlerror());
        return false;
    }
    CURLcode (*globalInit)(long) = nullptr;
    // The chain stops at the first missing name, so one line is logged; the table may then be
    // partly filled, and get() withholds it.
    const bool all = resolve(library, "curl_global_init", globalInit) &&
                     resolve(library, "curl_easy_init", curl.easy_init) &&
                     resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
                     resolve(library, "curl_easy_perform", curl.easy_perform) &&
                     resolve(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                     resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     resolve(library, "curl_easy_strerror", curl.easy_strerror) &&
                     resolve(library, "curl_slist_append", curl.slist_append) &&
                     resolve(library, "curl_slist_free_all", curl.slist_free_all) &&
                     resolve(library, "curl_multi_init", curl.multi_init) &&
                     resolve(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                     resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                     resolve(library, "curl_multi_perform", curl.multi_perform) &&
                     resolve(library, "curl_multi_poll", curl.multi_poll) &&
                     resolve(library, "curl_multi_info_read", curl.multi_info_read) &&
                     resolve(library, "curl_multi_cleanup", curl.multi_cleanup);
    // Kept open for the life of the program, as a linked library would be.
    return all && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

void CurlLibrary::prepareProcess() { OwnEnvironment::set("GNUTLS_NO_IMPLICIT_INIT", "1"); }

const CurlLibrary* CurlLibrary::get() {
    static CurlLibrary curl{};
    static bool loaded = false;
    static std::once_flag once;
    // Threads that arrive during the first load wait here until it ends. A failed load is not
    // tried again.
    std::call_once(once, [] { loaded = load(curl); });
    return loaded ? &curl : nullptr;
}

}  // namespace bb
