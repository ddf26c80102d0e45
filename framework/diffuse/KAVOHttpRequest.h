#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Ref.h"

namespace bb {
class HttpClient;
class HttpResponse;
}  // namespace bb

// The one way the promotion module reaches the network: a GET per call that never blocks the
// game, answered once on the main thread through onResponse. What a response means is the
// subclass's business. The request handed to the engine client keeps this object alive until
// its answer has been delivered.
class KAVOHttpRequest : public bb::Ref {
public:
    ~KAVOHttpRequest() override = default;

    // Exactly one call per request that was sent, on the main thread, after the transfer
    // finished or failed (a failed one has no usable body). Subclasses accept a null response.
    virtual void onResponse(bb::HttpClient* client, bb::HttpResponse* response) = 0;

    // Sends nothing at all, and no answer will ever come, when `url` is empty or has no "://"
    // (a packaged file path). Returns at once otherwise.
    void sendRequest(std::string url);

    static bool isRequestable(const std::string& url);   // the test sendRequest applies

protected:
    KAVOHttpRequest() = default;
    void requestStart(std::string url);
    // The largest body this object accepts per request, in bytes (0: the client's own limit).
    // A larger body fails the transfer before it is all in memory.
    virtual size_t maxBodySize() const { return 0; }
};
