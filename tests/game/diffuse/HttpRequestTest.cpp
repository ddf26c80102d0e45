// The promotion module's one way to the network: a GET per URL, answered once on the main
// thread; a packaged path sends nothing and is never answered.
#include <thread>

#include "engine/core/Create.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

// Logs the URL of each answer and whether it came on the creating thread, so the tests can check
// order, count and thread after stepping frames through the fixture.
class CountingRequest : public KAVOHttpRequest {
public:
    static CountingRequest* create() {
        auto* request = new CountingRequest();
        request->autorelease();
        return request;
    }
    void onResponse(bb::HttpClient*, bb::HttpResponse* response) override {
        answers.push_back(response ? response->getHttpRequest()->getUrl() : "null");
        // Latches: one answer on another thread leaves it false for good.
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    std::vector<std::string> answers;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
};

class HttpRequestTest : public DiffuseFixture {};

TEST_F(HttpRequestTest, EachUrlIsOneGetAnsweredOnceOnTheMainThread) {
    PromotionTestServer server;
    // Status 200, no failed requests, then a 200 ms delay.
    server.set("/slow.json", {200, "{}", 0, 200});
    server.set("/fast.json", "{}");
    CountingRequest* request = CountingRequest::create();
    // create() autoreleases, so this reference keeps the request alive while frames are stepped;
    // release() at the end balances it.
    request->retain();
    request->sendRequest(server.url("/slow.json"));
    request->sendRequest(server.url("/fast.json"));
    EXPECT_TRUE(request->answers.empty());   // sendRequest returned before any answer
    ASSERT_TRUE(waitFor([&] { return request->answers.size() == 2; }, 10));
    // Half a second more, so that a duplicate answer would show up as a third entry.
    advance(0.5f);
    // The delayed URL still comes first: answers keep the order of sending, not of server speed.
    EXPECT_EQ(request->answers, (std::vector<std::string>{server.url("/slow.json"), server.url("/fast.json")}));
    EXPECT_TRUE(request->onMainThread);
    EXPECT_EQ(server.log(), (std::vector<std::string>{"/slow.json", "/fast.json"}));
    request->release();
}

TEST_F(HttpRequestTest, APathWithoutASchemeSendsNothingAndIsNeverAnswered) {
    CountingRequest* request = CountingRequest::create();
    request->retain();
    for (const char* url : {"", "diffusex/app_rocket_icon.png", "http:/only-one-slash"}) request->sendRequest(url);
    // Checked before any frame runs, so a queued request could not have finished unnoticed.
    EXPECT_EQ(bb::HttpClient::getInstance()->pendingCount(), 0u);
    advance(0.5f);
    EXPECT_TRUE(request->answers.empty());
    request->release();
}

}  // namespace
