/*
 * Carries requests from send() to their callbacks. send() copies what the transfer needs into a
 * Job, which goes either to an asynchronous transport or into a queue that one worker empties.
 * Both routes end in deliver(), which posts the callback to the job's scheduler. mutex_ guards the
 * queue and the stop flag, while the shared Liveness holds what a late answer may still need after
 * the client is destroyed.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Backend.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace bb {
namespace {
HttpClient* g_instance = nullptr;
}

HttpClient* HttpClient::getInstance() {
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

// A later getInstance() builds a new client with default settings.
void HttpClient::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

HttpClient::HttpClient() : liveness_(std::make_shared<Liveness>()) { liveness_->client = this; }

HttpClient::~HttpClient() {
    std::deque<Job> unsent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        cancel_ = true;  // the transfer in progress returns early as "cancelled"
        unsent.swap(queue_);
    }
    wake_.notify_all();
    // Joined with the mutex released, because the worker must take it to see stopping_.
    if (worker_.joinable()) worker_.join();
    for (Job& job : unsent) {
        HttpResult result;
        result.error = "cancelled";
        deliver(liveness_, std::move(job), std::move(result));
    }
    liveness_->client = nullptr;  // callbacks still queued get a null client
}

void HttpClient::setScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

size_t HttpClient::pendingCount() const { return liveness_->pending.load(); }

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    // The scheduler is fixed here, so a later setScheduler() affects only requests sent after it.
    Job job{request, scheduler_ ? scheduler_ : Director::getInstance()->getScheduler(), {}};
    job.transfer.url = request->getUrl();
    job.transfer.method =
        request->getRequestType() == HttpRequest::Type::POST ? HttpTransfer::Method::Post : HttpTransfer::Method::Get;
    job.transfer.body = request->getRequestData();
    job.transfer.headers = request->getHeaders();
    job.transfer.connectTimeoutMs = connectTimeoutMs_;
    job.transfer.totalTimeoutMs = totalTimeoutMs_;
    const size_t own = request->getMaxBodySize();
    // A request can only lower the limit: with 16 MB on the client, 1 MB gives 1 MB, while 0 or 32
    // MB gives 16 MB.
    job.transfer.maxBodySize = own > 0 && own < maxBodySize_ ? own : maxBodySize_;
    ++liveness_->pending;
    if (AsyncHttpTransport* async = Backend<AsyncHttpTransport>::get()) {
        startAsync(async, std::move(job));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
        // The thread starts with the first queued request, so a client that only uses an
        // asynchronous transport never has one.
        if (!worker_.joinable()) worker_ = std::thread(&HttpClient::workerLoop, this);
    }
    wake_.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is tested before sleeping, so a job queued before the worker gets here
            // is not missed.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;  // the destructor fails whatever is left
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpTransport* transport = Backend<HttpTransport>::get();
        HttpResult result;
        // Runs without the lock, so send() can queue more jobs during a long transfer.
        if (transport) result = transport->perform(job.transfer, cancel_);
        else result.error = "no HTTP transport installed";
        deliver(liveness_, std::move(job), std::move(result));
    }
}

void HttpClient::startAsync(AsyncHttpTransport* transport, Job job) {
    const HttpTransfer transfer = std::move(job.transfer);   // the transport keeps its own copy
    std::shared_ptr<Liveness> liveness = liveness_;
    // Captures the shared Liveness and not `this`, since the answer may arrive after the client
    // has been destroyed.
    transport->start(transfer, [liveness, job](HttpResult result) { deliver(liveness, job, std::move(result)); });
}

void HttpClient::deliver(const std::shared_ptr<Liveness>& liveness, Job job, HttpResult result) {
    // std::function needs a copyable callable: the result travels in a shared_ptr.
    auto payload = std::make_shared<HttpResult>(std::move(result));
    HttpRequest* request = job.request;
    auto handOver = [request, payload, liveness] {
        auto* response = new HttpResponse(request);
        response->setSucceed(payload->completed && payload->statusCode >= 200 && payload->statusCode < 300);
        response->setResponseCode(payload->statusCode);
        response->setResponseData(std::move(payload->body));
        response->setResponseHeader(std::move(payload->headers));
        response->setError(payload->error);
        // Counted down before the callback, so pendingCount() read inside it no longer includes
        // this request.
        --liveness->pending;
        if (const auto& callback = request->getResponseCallback()) callback(liveness->client.load(), response);
        // Drops the reference from `new`; a callback that retained the response keeps it, and
        // through it the request. The next line balances the retain in send().
        response->release();
        request->release();
    };
    if (job.scheduler) job.scheduler->runOnMainThread(std::move(handOver));
    else log("HttpClient: no scheduler to deliver the answer for %s", request->getUrl().c_str());
}

}  // namespace bb
