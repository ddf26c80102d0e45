// The catalogue over real HTTP: the server's copy is saved and used; every kind of failure
// falls back to the downloaded copy and then to the packaged file; one catalogue per run;
// bad bodies change nothing.
#include <fstream>

#include "engine/resources/FileUtils.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

// The server's, the saved and the packaged catalogue share no name, so entryNames() alone tells
// which of them a start ended up using.
const char* const kServerCatalogue = R"({"apps": [{"name": "Server A"}, {"name": "Server B"}]})";
const char* const kDownloadedCatalogue = R"({"apps": [{"name": "Saved"}]})";
const std::vector<std::string> kPackagedNames = {"Bubble Bakery", "Rocket Garden", "Puddle Jumpers"};

// Each test puts the server's route and the saved copy in place first, then calls startWith(), and
// reads the outcome from entryNames() and the file on disk.
class CatalogueTest : public DiffuseFixture {
protected:
    static constexpr const char* kPath = "/android/morphbot.json";
    PromotionTestServer server;

    // The address has to be set before init(), which starts the catalogue request. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test still runs on to its own
    // expectations.
    void startWith(const std::string& base) {
        AppConfig::current().promotionServerUrl = base;
        KAVODiffuse::getInstance()->init();
        ASSERT_TRUE(settle());
    }
    void saveDownloadedCopy(const std::string& text) {
        bb::FileUtils::getInstance()->writeStringToFile(text, (dataDir() / "morphbot.json").string());
    }
    std::string downloadedCopy() const {
        return bb::FileUtils::getInstance()->getStringFromFile((dataDir() / "morphbot.json").string());
    }
};

TEST_F(CatalogueTest, TheServersCatalogueIsAskedForOnceSavedAndUsed) {
    server.set(kPath, kServerCatalogue);
    saveDownloadedCopy(kDownloadedCatalogue);
    startWith(server.base());
    EXPECT_EQ(server.log(), std::vector<std::string>{kPath});
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"Server A", "Server B"}));
    EXPECT_EQ(downloadedCopy(), kServerCatalogue);   // unchanged, replacing the old copy
}

TEST_F(CatalogueTest, EveryFailureFallsBackToTheDownloadedCopyThenToThePackagedFile) {
    // The two flags default to false, so most rows give just a label and a route. They mark the
    // rows that need a different address or a shorter read time-out.
    struct Case {
        const char* what;
        PromotionTestServer::Route route;
        bool refused = false;
        bool timeOut = false;
    };
    // Cut in half below, this is 100005 of 200010 characters: the 9 of the opening and 99996 open
    // brackets, with not one closed.
    const std::string deep = std::string(R"({"apps": )") + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Several rows carry a body that would pass if only part of the answer were checked. The 404
    // holds a full catalogue, and accepting the 50 MB body would give an empty list instead of the
    // expected names.
    const std::vector<Case> cases = {
        {"404 with a catalogue as its error page", {404, kServerCatalogue}},
        {"500", {500, "oops"}},
        {"garbage", {200, "<html>not json</html>"}},
        {"valid JSON without apps", {200, R"({"applications": []})"}},
        {"apps not an array", {200, R"({"apps": {"name": "x"}})"}},
        {"root not an object", {200, R"([{"apps": []}])"}},
        {"body cut in half", {200, kServerCatalogue, 0, 0, true}},
        {"invalid UTF-8", {200, "{\"apps\": [{\"name\": \"\xff\xfe\"}]}"}},
        {"50 MB body", {200, std::string(R"({"apps": [], "pad": ")") + std::string(50u << 20, 'x') + "\"}"}},
        {"nested 100000 deep and cut", {200, deep.substr(0, deep.size() / 2)}},
        {"refused port", {}, true},
        {"time-out", {200, kServerCatalogue, 0, 1500}, false, true},
    };
    for (const Case& c : cases) {
        for (bool withCopy : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (withCopy ? ", with a downloaded copy" : ", packaged only"));
            // The round with a copy runs first and leaves its file behind. Without this removal
            // the packaged-only round would find it and read "Saved". Removing a file that does
            // not exist is no error.
            std::filesystem::remove(dataDir() / "morphbot.json");
            if (withCopy) saveDownloadedCopy(kDownloadedCatalogue);
            server.set(kPath, c.route);
            // The limit must be in force before startWith() sends the request: 300 ms against the
            // route's 1500.
            if (c.timeOut) bb::HttpClient::getInstance()->setTimeoutForReadMs(300);
            // The closing slash is needed because the catalogue path is appended without one.
            startWith(c.refused ? "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/" : server.base());
            // Put back after every round, even when startWith() gave up early, so the short limit
            // cannot fail a later row.
            bb::HttpClient::getInstance()->setTimeoutForReadMs(3000);
            EXPECT_EQ(entryNames(), withCopy ? std::vector<std::string>{"Saved"} : kPackagedNames);
            // A failed answer is never saved over the copy.
            EXPECT_EQ(writableHas("morphbot.json"), withCopy);
            if (withCopy) {
                EXPECT_EQ(downloadedCopy(), kDownloadedCatalogue);
            }
        }
    }
}

TEST_F(CatalogueTest, DeepNestingParsesWithoutRecursion) {
    // Here the brackets are balanced and sit inside the apps array, so the text is valid JSON and
    // must be accepted, unlike the cut one above.
    const std::string deep = std::string(R"({"apps": [)") + std::string(100000, '[') + std::string(100000, ']') + "]}";
    server.set(kPath, deep);
    startWith(server.base());
    EXPECT_EQ(entryNames(), std::vector<std::string>{""});   // one element, not an object
}

TEST_F(CatalogueTest, ABrokenDownloadedCopyFallsBackToThePackagedFile) {
    for (const char* copy : {"", "{\"apps\": 3}", "garbage"}) {
        SCOPED_TRACE(copy);
        saveDownloadedCopy(copy);
        // The 404 rules the server out, so the start gets as far as the broken copy.
        server.set(kPath, {404, ""});
        startWith(server.base());
        EXPECT_EQ(entryNames(), kPackagedNames);
    }
}

TEST_F(CatalogueTest, WithoutAServerAddressTheLocalCopiesAreUsedAtOnce) {
    saveDownloadedCopy(kDownloadedCatalogue);
    startWith("");   // "android/morphbot.json": nothing to send, no answer would come
    EXPECT_EQ(entryNames(), std::vector<std::string>{"Saved"});
}

TEST_F(CatalogueTest, OnlyOneCatalogueIsAcceptedPerRun) {
    server.set(kPath, kServerCatalogue);
    startWith(server.base());
    // A second answer (a stray one) changes nothing.
    KAVODiffuse::getInstance()->onResponse(nullptr, nullptr);
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"Server A", "Server B"}));
}

TEST_F(CatalogueTest, WrongMembersReadAsEmptyAndMissingMembersNeverBecomeReady) {
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->init();
    ASSERT_TRUE(diffuse->parseJson(R"({"apps": [
        {"name": 7, "icon_url": ["x"], "image_url": {"a": 1}, "market_url": null},
        "not an object", 42, [],
        {},
        {"name": "ok", "icon_url": "diffusex/app_rocket_icon.png", "image_url": "diffusex/app_rocket_picture.png",
         "market_url": "https://store.example.invalid/x", "extra": true}
    ], "other": 1})"));
    const auto& entries = diffuse->getEntries();
    // Elements that are not objects keep their place as empty entries, so the good one stays at
    // index 5.
    ASSERT_EQ(entries.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i]->getName(), "");
        EXPECT_EQ(entries[i]->getIconUrl(), "");
        EXPECT_EQ(entries[i]->getMarketUrl(), "");
        EXPECT_FALSE(entries[i]->diffuseDataReady());
    }
    EXPECT_TRUE(entries[5]->diffuseDataReady());
    // The rotation steps over the five entries that are not ready and hands out the sixth.
    EXPECT_EQ(diffuse->getDiffuseData(), entries[5]);
    EXPECT_TRUE(KAVOImageLoader::mImageUrls.empty());   // nothing to download
    // An empty list is a catalogue too.
    EXPECT_TRUE(diffuse->parseJson(R"({"apps": []})"));
    EXPECT_TRUE(diffuse->getEntries().empty());
    EXPECT_EQ(diffuse->getDiffuseData(), nullptr);
}

TEST_F(CatalogueTest, ATextWithANulByteIsParsedOnlyUpToIt) {
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->init();
    // The explicit length 13 keeps the NUL and what follows in the string. Parsing stops after the
    // 10 characters before it, which leave the array open, hence false.
    EXPECT_FALSE(diffuse->parseJson(std::string("{\"apps\": [\0]}", 13)));
    EXPECT_FALSE(diffuse->parseJson(static_cast<const char*>(nullptr)));
}

}  // namespace
