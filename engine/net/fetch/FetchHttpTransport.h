#pragma once

#include <map>

#include "engine/net/HttpTransport.h"

namespace bb {

// HTTP and HTTPS in a browser page through the browser's own fetch(): asynchronous already,
// so no thread is needed, and the answer comes back on the page's one thread. The caps are
// the desktop's: the whole transfer within its total time-out (a browser has no separate
// connect time-out), a body over the size limit fails the transfer as soon as the declared
// length or the bytes received so far pass it (the download is aborted, never held in full),
// and only http and https URLs are asked for (the browser follows redirects, and only to
// http(s) targets). The browser's own rules apply on top: another origin answers only with
// CORS headers, and a page served over https cannot fetch plain http.
//
// Implements: AsyncHttpTransport for GET and POST, request headers, compressed answers (the
// browser decodes them). Does not implement: a redirect limit of our own (the browser's is 20),
// cancelling a transfer in flight (the page is never torn down).
class FetchHttpTransport : public AsyncHttpTransport {
public:
    FetchHttpTransport();
    ~FetchHttpTransport() override;
    void start(const HttpTransfer& transfer, Done done) override;

    // From the page's script, once per started transfer.
    void finish(int id, HttpResult result);

private:
    int nextId_ = 1;
    std::map<int, Done> inFlight_;
};

}  // namespace bb
