#pragma once

#include "engine/net/HttpTransport.h"

namespace bb {

// HTTP and HTTPS through libcurl (opened on the first transfer, CurlLibrary): certificates verified against the system store, redirects
// followed up to the transfer's limit (http and https targets only), connect and total
// time-outs, and the body-size limit enforced while receiving (a declared length over the
// limit fails before any byte is stored). One curl handle per transfer; safe to use from one
// worker thread while the main thread does other things.
//
// Implements: HttpTransport for GET and POST, request headers, compressed answers, cancel.
// Does not implement: other methods, cookies, authentication, connection reuse between
// transfers, protocols other than http and https.
class CurlHttpTransport : public HttpTransport {
public:
    HttpResult perform(const HttpTransfer& transfer, const std::atomic<bool>& cancel) override;
};

}  // namespace bb
