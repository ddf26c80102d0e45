#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bb {

// One transfer as the worker thread sees it: a plain copy of the request, made on the main
// thread so the worker never touches a Ref-counted object.
struct HttpTransfer {
    enum class Method { Get, Post };
    std::string url;
    Method method = Method::Get;
    std::vector<char> body;                // POST data
    std::vector<std::string> headers;      // "Name: value"
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;           // the whole transfer, connect included
    size_t maxBodySize = 16u << 20;        // bytes; a larger body fails the transfer
    int maxRedirects = 5;
};

struct HttpResult {
    bool completed = false;                // an HTTP answer arrived in full (any status)
    long statusCode = 0;                   // 0 when no answer arrived
    std::vector<char> body;
    std::vector<char> headers;             // raw header lines of the last answer
    std::string error;                     // why it failed; "" when completed
};

// Performs transfers for HttpClient, on its worker thread. Backend: CurlHttpTransport
// (net/curl). perform() returns early, with an error, when `cancel` becomes true.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResult perform(const HttpTransfer& transfer, const std::atomic<bool>& cancel) = 0;
};

// Performs transfers for HttpClient in a build without threads (the browser page, whose own
// requests never block): start() returns at once and calls `done` exactly once, later, on the
// main thread, with the same caps and failures as a HttpTransport. When one is installed,
// HttpClient uses it and starts no worker thread. Backend: FetchHttpTransport (net/fetch).
class AsyncHttpTransport {
public:
    using Done = std::function<void(HttpResult result)>;
    virtual ~AsyncHttpTransport() = default;
    virtual void start(const HttpTransfer& transfer, Done done) = 0;
};

}  // namespace bb
