/*
 * Sends requests through the HTTP client to servers running in this process and checks that each
 * is answered exactly once, on the main thread. An answer goes from the transport into the
 * scheduler's main-thread queue and reaches its callback only when that queue is drained, so tests
 * send, pump, then look. The fixture's send() has the callback copy each answer into a Delivery
 * that outlives the response. Some tests remove the transport, replace it with one that answers on
 * demand, or let the Director's frames do the draining. Client and transport are process-wide, so
 * the fixture sets them up anew for each test.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>

#include "engine/core/Backend.h"
#include "engine/net/curl/CurlHttpTransport.h"
#include "engine/runtime/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/Loopback.h"

using bb::HttpClient;
using bb::HttpRequest;
using bb::HttpResponse;

namespace {

// A real HTTP server on 127.0.0.1, in this process, on a port the system picks.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // Redirects to itself without end, so only the client's own limit on redirects can finish
        // the request.
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Set before the wait, so a test that sees it knows a transfer is truly in progress.
            slowEntered = true;
            std::unique_lock<std::mutex> lock(mutex_);
            // Holds the answer until the destructor releases it, or 20 seconds at most. The
            // predicate covers a release that came before the wait and wake-ups without cause.
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 2 << 20 is 2097152 bytes, twice the 1 MiB limit the tests set. The length is known
            // here, so it can be announced in the headers.
            res.set_content(std::string(2 << 20, 'x'), "application/octet-stream");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends the same amount without announcing a length, so the client can notice the
            // excess only by counting. Blocks of 65536 bytes reach 2097152 after 32 calls, and the
            // next call ends the body.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= (2u << 20)) {
                    sink.done();
                    return true;
                }
                const std::string block(64 * 1024, 'y');
                // A failed write, as when the client has hung up, returns false and ends the
                // response.
                return sink.write(block.data(), block.size());
            });
        });
        // Answers with the method, body and X-Game header joined by bars, so one string shows all
        // that arrived.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("X-Game"), "text/plain");
        });
        // Comes last, when every route is in place, since requests can be served from here on.
        port_ = listenOnLoopback(server_, thread_);
    }
    // Releases any waiting /slow handler before stopping, as the server's thread could otherwise
    // not be joined until the 20 seconds had passed. The join must come before the members are
    // destroyed.
    ~LoopbackServer() {
        {
            // Changing the flag under the mutex keeps a handler from missing it between testing it
            // and falling asleep.
            std::lock_guard<std::mutex> lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::atomic<bool> slowEntered{false};   // a client is waiting on /slow

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// What the callback saw, copied out so that it can be read after the response, or even the client,
// is gone. While calls is 0 the other fields are only defaults.
struct Delivery {
    int calls = 0;
    bool onMainThread = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::string requestUrl;
    bool clientGiven = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops any client left by an earlier test, together with its settings, before this one is
        // configured.
        HttpClient::destroyInstance();
        client = HttpClient::getInstance();
        bb::Backend<bb::HttpTransport>::install(&curl);
        client->setScheduler(&scheduler);
        client->setTimeoutForConnect(5);
        client->setTimeoutForRead(10);
    }
    void TearDown() override {
        // The client goes first because its worker may still be using curl. Both curl and the
        // scheduler are members and so live on until after this.
        HttpClient::destroyInstance();
        bb::Backend<bb::HttpTransport>::install(nullptr);
    }

    // Returns at once with a record that stays at its defaults until the queue is drained. The
    // reference remains valid through later sends, because a std::map does not move its elements.
    Delivery& send(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET, const std::string& body = "") {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        request->setRequestData(body.data(), body.size());
        request->setHeaders({"X-Game: boltbrawl"});
        // The running number gives repeated URLs their own records: two posts to /echo become "#0"
        // and "#1" instead of sharing one.
        Delivery& delivery = deliveries[url + "#" + std::to_string(deliveries.size())];
        const std::thread::id mainThread = std::this_thread::get_id();
        // A copy for the callback to compare with, since a test may clear or replace the client
        // member before the answer arrives.
        HttpClient* sender = client;
        request->setResponseCallback([&delivery, mainThread, sender](HttpClient* from, HttpResponse* response) {
            ++delivery.calls;
            delivery.onMainThread = std::this_thread::get_id() == mainThread;
            delivery.clientGiven = from == sender;
            delivery.succeed = response->isSucceed();
            delivery.code = response->getResponseCode();
            delivery.body = response->getResponseDataString();
            delivery.error = response->getError();
            delivery.requestUrl = response->getHttpRequest()->getUrl();
        });
        client->send(request);
        request->release();  // the client holds it until the answer is delivered
        return delivery;
    }

    // Drains the main-thread queue as the Director would each frame until every sent request
    // was answered (or a generous guard runs out), then a few frames more to catch repeats.
    void pumpUntilAnswered() {
        // Well above the client's time-outs of 5 and 10 seconds. If it does run out the loop just
        // ends, and the test's expectations report the missing answer.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (client->pendingCount() > 0 && std::chrono::steady_clock::now() < giveUp) {
            scheduler.drainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int frame = 0; frame < 5; ++frame) scheduler.drainMainThreadQueue();
    }

    bb::CurlHttpTransport curl;
    bb::Scheduler scheduler;
    HttpClient* client = nullptr;
    std::map<std::string, Delivery> deliveries;
};

TEST_F(HttpClientTest, EachOutcomeArrivesOnceOnTheMainThread) {
    LoopbackServer server;
    client->setMaxBodySize(1 << 20);
    // Code 0 stands for no HTTP answer at all, while an oversized body fails although its status
    // was 200. "onnect" and "rotocol" leave out the first letter, so they match a capital or a
    // small one.
    struct Case {
        const char* label;
        std::string url;
        bool succeed;
        long code;
        const char* body;
        const char* errorContains;
    } cases[] = {
        {"200", server.url("/ok"), true, 200, "hello", ""},
        {"404 keeps its body", server.url("/missing"), false, 404, "not here", ""},
        {"redirect followed", server.url("/redirect"), true, 200, "hello", ""},
        {"endless redirects", server.url("/loop"), false, 302, "", "redirect"},
        {"refused", "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/ok", false, 0, "", "onnect"},
        {"oversized", server.url("/big"), false, 200, "", "larger than 1048576"},
        {"oversized, chunked", server.url("/big-chunked"), false, 200, "", "larger than 1048576"},
        {"not http", "ftp://127.0.0.1/file", false, 0, "", "rotocol"},
    };
    std::vector<Delivery*> sent;
    for (const Case& c : cases) sent.push_back(&send(c.url));
    // Holds even if the worker already has the answer, because callbacks run only when the queue
    // is drained.
    EXPECT_EQ(sent[0]->calls, 0);  // send() never waits for the network
    pumpUntilAnswered();
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        const Delivery& d = *sent[i];
        EXPECT_EQ(d.calls, 1);
        EXPECT_TRUE(d.onMainThread);
        EXPECT_TRUE(d.clientGiven);
        EXPECT_EQ(d.requestUrl, cases[i].url);
        EXPECT_EQ(d.succeed, cases[i].succeed);
        EXPECT_EQ(d.code, cases[i].code);
        EXPECT_EQ(d.body, cases[i].body);
        // An empty errorContains is found in any text, so this line proves nothing for such rows;
        // successes are therefore checked for an empty error below.
        EXPECT_NE(d.error.find(cases[i].errorContains), std::string::npos) << d.error;
        if (cases[i].succeed) {
            EXPECT_EQ(d.error, "");
        }
    }
}

TEST_F(HttpClientTest, TimeOutFailsTheRequest) {
    LoopbackServer server;
    // Replaces the 10 seconds from SetUp, and is far shorter than the 20 seconds /slow may hold
    // its answer.
    client->setTimeoutForReadMs(300);
    Delivery& slow = send(server.url("/slow"));
    Delivery& after = send(server.url("/ok"));  // the worker moves on after the time-out
    pumpUntilAnswered();
    EXPECT_EQ(slow.calls, 1);
    EXPECT_FALSE(slow.succeed);
    EXPECT_EQ(slow.body, "");
    EXPECT_NE(slow.error.find("timed out"), std::string::npos) << slow.error;
    EXPECT_EQ(after.calls, 1);
    EXPECT_TRUE(after.succeed);
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    LoopbackServer server;
    Delivery& posted = send(server.url("/echo"), HttpRequest::Type::POST, "a=1&b=two");
    // An empty body must still go out as a POST and be answered, which the echoed method shows.
    Delivery& empty = send(server.url("/echo"), HttpRequest::Type::POST);
    pumpUntilAnswered();
    EXPECT_EQ(posted.body, "POST|a=1&b=two|boltbrawl");
    EXPECT_EQ(empty.calls, 1);
    EXPECT_EQ(empty.body, "POST||boltbrawl");
}

TEST_F(HttpClientTest, ShutdownAnswersEverythingStillInFlight) {
    LoopbackServer server;
    Delivery& slow = send(server.url("/slow"));
    // Queued behind /slow, so the shutdown meets one transfer in progress and one not yet begun.
    Delivery& queued = send(server.url("/ok"));
    while (!server.slowEntered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    HttpClient::destroyInstance();  // cancels the transfer in progress and joins the worker
    client = nullptr;
    // pumpUntilAnswered() asks the client for its pending count and cannot be used once the client
    // is gone. The cancelled answers wait in the fixture's scheduler, which outlives it.
    for (int frame = 0; frame < 5; ++frame) scheduler.drainMainThreadQueue();
    for (const Delivery* d : {&slow, &queued}) {
        EXPECT_EQ(d->calls, 1);
        EXPECT_TRUE(d->onMainThread);
        EXPECT_FALSE(d->succeed);
        EXPECT_EQ(d->error, "cancelled");
    }
}

// A server whose certificate nobody vouches for: the transfer must fail, not carry on.
TEST_F(HttpClientTest, UntrustedCertificateFails) {
    const std::string tls = std::string(BOLTBRAWL_SOURCE_DIR) + "/tests/backends/data/tls/";
    httplib::SSLServer server((tls + "loopback.crt").c_str(), (tls + "loopback.key").c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    std::thread thread;
    const int port = listenOnLoopback(server, thread);

    Delivery& d = send("https://127.0.0.1:" + std::to_string(port) + "/ok");
    pumpUntilAnswered();
    // The thread has to be joined before it goes out of scope, as destroying a joinable
    // std::thread ends the program.
    server.stop();
    thread.join();
    EXPECT_EQ(d.calls, 1);
    EXPECT_FALSE(d.succeed);
    EXPECT_EQ(d.body, "");
    EXPECT_NE(d.error.find("certificate"), std::string::npos) << d.error;
}

// The game's way: an autoreleased request, no scheduler of its own, answers delivered by the
// Director's frames.
TEST_F(HttpClientTest, DirectorFramesDeliverTheAnswer) {
    LoopbackServer server;
    // A new client forgets the scheduler given in SetUp, while the curl transport stays installed.
    HttpClient::destroyInstance();
    client = HttpClient::getInstance();  // no setScheduler: the Director's is used
    bb::Director* director = bb::Director::getInstance();
    director->reset();
    int calls = 0;
    std::string body;
    // Autoreleased, so unlike in send() there is no release() to call here.
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/ok"));
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        ++calls;
        body = response->getResponseDataString();
    });
    client->send(request);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (calls == 0 && std::chrono::steady_clock::now() < giveUp) {
        director->stepFrame(1.0f / 60);  // drains the autorelease pool too: the client's retain keeps the request
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int frame = 0; frame < 3; ++frame) director->stepFrame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, "hello");
    director->reset();
}

TEST_F(HttpClientTest, WithoutTransportRequestsFailOnce) {
    bb::Backend<bb::HttpTransport>::install(nullptr);
    // No transport means this address is never contacted; the failure still comes through the
    // queue like any other answer.
    Delivery& d = send("http://127.0.0.1:9/never");
    pumpUntilAnswered();
    EXPECT_EQ(d.calls, 1);
    EXPECT_FALSE(d.succeed);
    EXPECT_NE(d.error.find("no HTTP transport"), std::string::npos);
}

// A build without threads (the browser page) installs an asynchronous transport: the client
// starts each transfer on it at once, without a worker, with the caps it would give the worker,
// and each answer, however late, reaches its callback once, through the main-thread queue.
// This transport answers when the test says, with a real transfer (curl, on the main thread).
class AnswerLaterTransport : public bb::AsyncHttpTransport {
public:
    // Only stores the request. The transfer is copied because the reference need not outlive this
    // call.
    void start(const bb::HttpTransfer& transfer, Done done) override { started.push_back({transfer, std::move(done)}); }
    // Runs the stored transfers one after another on the calling thread, so the server must still
    // be up. Clearing the list afterwards keeps a second call from answering anything twice.
    void answerAll() {
        bb::CurlHttpTransport curl;
        const std::atomic<bool> keepGoing{false};
        for (auto& [transfer, done] : started) done(curl.perform(transfer, keepGoing));
        started.clear();
    }
    std::vector<std::pair<bb::HttpTransfer, Done>> started;
};

TEST_F(HttpClientTest, AnAsynchronousTransportCarriesTheTransfersWithoutAWorker) {
    LoopbackServer server;
    AnswerLaterTransport later;
    // Takes over from the curl transport of SetUp, which stays installed in its own slot, until
    // the end of the test.
    bb::ScopedBackend<bb::AsyncHttpTransport> installed(&later);
    client->setMaxBodySize(1 << 20);
    Delivery& ok = send(server.url("/ok"));
    Delivery& big = send(server.url("/big"));   // 2 MiB over the client's 1 MiB
    Delivery& echo = send(server.url("/echo"), HttpRequest::Type::POST, "moves=3");
    ASSERT_EQ(later.started.size(), 3u) << "each transfer starts at once";
    // The caps come from the client: 1 << 20 from the call above, and 10000 ms from the 10 seconds
    // set in SetUp. Entries keep the order of sending, so index 2 is the echo.
    EXPECT_EQ(later.started[0].first.maxBodySize, 1u << 20);
    EXPECT_EQ(later.started[0].first.totalTimeoutMs, 10000);
    EXPECT_EQ(later.started[2].first.headers, std::vector<std::string>{"X-Game: boltbrawl"});
    EXPECT_EQ(client->pendingCount(), 3u);

    // Shows that a pending request alone puts nothing in the queue.
    scheduler.drainMainThreadQueue();
    EXPECT_EQ(ok.calls, 0) << "nothing is answered before the transport answers";
    later.answerAll();
    EXPECT_EQ(ok.calls, 0) << "answers go through the main-thread queue, not from inside the transport";
    pumpUntilAnswered();
    EXPECT_EQ(client->pendingCount(), 0u);
    for (const Delivery* d : {&ok, &big, &echo}) {
        EXPECT_EQ(d->calls, 1) << d->requestUrl;
        EXPECT_TRUE(d->onMainThread) << d->requestUrl;
    }
    EXPECT_TRUE(ok.succeed);
    EXPECT_EQ(ok.body, "hello");
    EXPECT_FALSE(big.succeed);
    EXPECT_NE(big.error.find("larger than"), std::string::npos) << big.error;
    EXPECT_EQ(echo.body, "POST|moves=3|boltbrawl");
}

}  // namespace
