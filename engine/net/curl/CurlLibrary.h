#pragma once

#include <curl/curl.h>

namespace bb {

// libcurl, opened the first time a transfer needs it rather than linked into the program: with
// its TLS, Kerberos and LDAP libraries it is some 27 shared objects, which the dynamic loader
// would otherwise map, relocate and initialise (about 10 ms) before the first frame, for a
// request that is sent on a worker thread anyway.
struct CurlLibrary {
    // The library with every function below resolved and curl_global_init done; null (with a
    // log line, once) when libcurl is not installed or lacks one of them. Thread-safe.
    static const CurlLibrary* get();
    // Before any thread starts (the program's first lines): GnuTLS, which libcurl's RTMP and
    // LDAP libraries pull in, would otherwise initialise itself as libcurl is opened (some
    // 0.7 MB of pages and heap). Transfers go through OpenSSL, and those two libraries initialise
    // GnuTLS themselves should they ever be used.
    static void prepareProcess();

    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
};

}  // namespace bb
