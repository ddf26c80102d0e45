#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransport.h"

namespace bb {

class Scheduler;

// Sends HTTP requests without blocking the game.
//
// send() is called on the main thread; one worker thread performs the transfers in the order
// they were sent, through the HttpTransport installed as Backend<HttpTransport> (libcurl on
// the desktop; engine/core/Backend.h), or, where an AsyncHttpTransport is installed (the
// browser page, which has no threads), through it without a worker. Every sent
// request ends in exactly one call of its callback, on the main thread, through
// Scheduler::runOnMainThread (the Director drains that queue once per frame): after success,
// an HTTP error status, a network failure, a time-out, a body over the size limit, or
// shutdown. With no transport installed every request fails with an error text.
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();   // stops the worker, fails what is still queued, joins the thread

    void send(HttpRequest* request);         // retains the request until its callback has run
    void setScheduler(Scheduler* scheduler);      // where callbacks go; default: the Director's

    void setTimeoutForConnect(int seconds) { connectTimeoutMs_ = seconds * 1000L; }
    int getTimeoutForConnect() const { return static_cast<int>(connectTimeoutMs_ / 1000); }
    void setTimeoutForRead(int seconds) { totalTimeoutMs_ = seconds * 1000L; }  // the whole transfer
    int getTimeoutForRead() const { return static_cast<int>(totalTimeoutMs_ / 1000); }
    void setTimeoutForConnectMs(long ms) { connectTimeoutMs_ = ms; }
    void setTimeoutForReadMs(long ms) { totalTimeoutMs_ = ms; }
    void setMaxBodySize(size_t bytes) { maxBodySize_ = bytes; }
    size_t getMaxBodySize() const { return maxBodySize_; }

    size_t pendingCount() const;   // sent and not yet delivered

private:
    struct Job {
        HttpRequest* request;       // retained
        Scheduler* scheduler;
        HttpTransfer transfer;
    };
    // Outlives the client for callbacks already queued on the main thread.
    struct Liveness {
        std::atomic<HttpClient*> client{nullptr};
        std::atomic<size_t> pending{0};
    };

    HttpClient();
    ~HttpClient();
    void startWorker();
    void workerLoop();
    void startAsync(AsyncHttpTransport* transport, Job job);
    // From any thread: queues the callback. Static, since an answer may come after the client is gone.
    static void deliver(const std::shared_ptr<Liveness>& liveness, Job job, HttpResult result);

    Scheduler* scheduler_ = nullptr;
    long connectTimeoutMs_ = 10000;
    long totalTimeoutMs_ = 30000;
    size_t maxBodySize_ = 16u << 20;

    std::shared_ptr<Liveness> liveness_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace bb
