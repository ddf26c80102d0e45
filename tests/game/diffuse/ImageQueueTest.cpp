// The promotion pictures over real HTTP: downloaded into the writable folder one at a time,
// five attempts per URL in turns, a success ends its turns, unsafe cache names write nothing.
#include <cstdio>
#include <fstream>

#include "engine/resources/FileUtils.h"
#include "tests/game/diffuse/DiffuseFixture.h"

namespace {

// A JSON string body for any bytes: backslashes, quotes and control characters escaped.
std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

class ImageQueueTest : public DiffuseFixture {
protected:
    PromotionTestServer server;

    // A catalogue of one entry per (icon, picture) pair, parsed as if it had come in.
    void catalogue(const std::vector<std::pair<std::string, std::string>>& images) {
        std::string json = R"({"apps": [)";
        for (size_t i = 0; i < images.size(); ++i) {
            if (i) json += ",";
            json += R"({"name": "app)" + std::to_string(i) + R"(", "icon_url": ")" + escaped(images[i].first) +
                    R"(", "image_url": ")" + escaped(images[i].second) + R"("})";
        }
        json += "]}";
        KAVODiffuse* diffuse = KAVODiffuse::getInstance();
        diffuse->init();
        ASSERT_TRUE(diffuse->parseJson(json));
        ASSERT_TRUE(settle());
    }

    // The bytes of a real packaged picture, as a server would send them.
    static std::string picture(const char* name = "diffusex/app_rocket_icon.png") {
        const std::vector<uint8_t> bytes = bb::FileUtils::getInstance()->getDataFromFile(name);
        return std::string(bytes.begin(), bytes.end());
    }
    // The download of `path` on the server is in the writable folder.
    bool cached(const std::string& path) const { return writableHas(KAVOImageLoader::getImageFileName(server.url(path))); }
};

TEST_F(ImageQueueTest, ServerImagesAreDownloadedIntoTheWritableFolderAndMakeTheEntryReady) {
    server.set("/img/icon.png", picture());
    server.set("/img/big.png", picture("diffusex/app_rocket_picture.png"));   // the server sees the path without the query
    catalogue({{server.url("/img/icon.png"), server.url("/img/big.png?v=2")},
               // a packaged icon and a server picture: one download
               {"diffusex/app_rocket_icon.png", server.url("/img/icon.png")}});
    EXPECT_EQ(server.log(), (std::vector<std::string>{"/img/icon.png", "/img/big.png", "/img/icon.png"}));
    EXPECT_TRUE(cached("/img/icon.png"));
    EXPECT_TRUE(cached("/img/big.png?v=2"));   // the query string stays part of the name
    for (KAVODiffuseData* entry : KAVODiffuse::getInstance()->getEntries()) EXPECT_TRUE(entry->diffuseDataReady());

    // Next run: already on the device, nothing is fetched again.
    catalogue({{server.url("/img/icon.png"), server.url("/img/big.png?v=2")}});
    EXPECT_EQ(server.log().size(), 3u);
}

TEST_F(ImageQueueTest, WithTheServerDownEachUrlIsTriedFiveTimesInTurnsAndTheQueueStops) {
    for (const char* path : {"/a.png", "/b.png", "/c.png"}) server.set(path, {503, ""});
    catalogue({{server.url("/a.png"), server.url("/b.png")}, {server.url("/c.png"), ""}});
    std::vector<std::string> expected;
    for (int round = 0; round < KAVOImageLoader::kAttempts; ++round)
        for (const char* path : {"/a.png", "/b.png", "/c.png"}) expected.push_back(path);
    EXPECT_EQ(server.log(), expected);
    EXPECT_EQ(KAVOImageLoader::mImageLoadTimes, (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(KAVOImageLoader::getInstance()->isRequestOutstanding());
    EXPECT_EQ(KAVOImageLoader::getInstance()->findNext(0), -1);
    EXPECT_EQ(writableFiles(), (std::vector<std::string>{"settings.sqlite"}));

    // Nobody listening at all: the same five turns each, then the queue stops.
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/";
    catalogue({{refused + "a.png", refused + "b.png"}});
    EXPECT_EQ(KAVOImageLoader::mImageLoadTimes, (std::vector<int>{0, 0}));
    EXPECT_FALSE(KAVOImageLoader::getInstance()->isRequestOutstanding());
}

TEST_F(ImageQueueTest, AUrlThatSucceedsOnItsThirdAttemptIsNotTriedAgain) {
    server.set("/a.png", {503, ""});
    server.set("/b.png", {200, picture(), 2});   // two failures, then the picture
    server.set("/c.png", {503, ""});
    catalogue({{server.url("/a.png"), server.url("/b.png")}, {server.url("/c.png"), ""}});
    EXPECT_EQ(server.count("/b.png"), 3);
    EXPECT_EQ(server.count("/a.png"), 5);
    EXPECT_EQ(server.count("/c.png"), 5);
    const std::vector<std::string> log = server.log();
    const std::vector<std::string> firstRounds(log.begin(), log.begin() + 9);
    EXPECT_EQ(firstRounds, (std::vector<std::string>{"/a.png", "/b.png", "/c.png", "/a.png", "/b.png", "/c.png",
                                                     "/a.png", "/b.png", "/c.png"}));
    EXPECT_TRUE(cached("/b.png"));
}

TEST_F(ImageQueueTest, UnsafeCacheNamesFailEveryAttemptAndWriteNothing) {
    const std::vector<std::string> paths = {
        "/dir/",                             // ends with a slash: no name at all
        "/settings.sqlite", "/settings.sqlite-journal", "/settings.sqlite-wal",
        "/morphbot.json", "/host.log", "/sound.log",
        "/a\\..\\..\\evil.png",              // a backslash
        "/tab\there.png",                    // a control character
        "/" + std::string(129, 'n'),         // longer than 128 bytes
    };
    std::vector<std::pair<std::string, std::string>> images;
    for (const std::string& path : paths) {
        server.set(path, "overwritten!");
        images.push_back({server.url(path), ""});
    }
    std::ofstream(dataDir() / "host.log") << "mine";
    catalogue(images);
    EXPECT_EQ(writableFiles(), (std::vector<std::string>{"host.log", "settings.sqlite"}));
    EXPECT_EQ(bb::FileUtils::getInstance()->getStringFromFile((dataDir() / "host.log").string()), "mine");
    for (KAVODiffuseData* entry : KAVODiffuse::getInstance()->getEntries()) EXPECT_FALSE(entry->fileReady(entry->getIconUrl()));
}

// The cache name is a tag of the whole URL and its plain last part, or nothing.
TEST_F(ImageQueueTest, CacheNamesAreTheUrlsTagAndThePlainLastPartOrNothing) {
    struct Case {
        std::string url;
        std::string name;   // the last part the name ends with; "" for no name
    };
    const std::vector<Case> cases = {
        {"http://h/p/icon.png", "icon.png"},
        {"http://h/p/icon.png?x=1&y=2", "icon.png?x=1&y=2"},
        {"http://h/p/", ""},
        {"no-slash", ""},
        {"http://h/..", ""},
        {"http://h/.", ""},
        {"http://h/a" + std::string(1, '\0') + "b", ""},
        {"http://h/del\x7f", ""},
        {"http://h/" + std::string(128, 'x'), std::string(128, 'x')},
        {"http://h/" + std::string(129, 'x'), ""},
        {"http://h/settings.sqlite-shm", ""},
        {"http://h/morphbot.json.tmp-1-2", ""},
        {"http://h/.hidden.png", ".hidden.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string name = KAVOImageLoader::getImageFileName(c.url);
        if (c.name.empty()) {
            EXPECT_EQ(name, "");
        } else {
            EXPECT_EQ(name.size(), KAVOImageLoader::kUrlTagBytes + c.name.size());
            EXPECT_EQ(name.substr(KAVOImageLoader::kUrlTagBytes), c.name);
            EXPECT_EQ(name[KAVOImageLoader::kUrlTagBytes - 1], '-');
        }
        const std::string path = KAVODiffuseData::getTextureResPath(c.url);
        if (c.name.empty() && KAVODiffuseData::fileFromServer(c.url)) {
            EXPECT_EQ(path, "");
        }
    }
    std::vector<char> bytes = {'x'};
    EXPECT_FALSE(KAVOImageLoader::getInstance()->writeImageToFile(&bytes, "../escape.png"));
    EXPECT_FALSE(std::filesystem::exists(dataDir().parent_path() / "escape.png"));
}

TEST_F(ImageQueueTest, OnlyHttpAndHttpsAreFetched) {
    std::ofstream(dataDir().parent_path() / "secret.png") << "secret";
    const std::string local = "file://" + (dataDir().parent_path() / "secret.png").string();
    catalogue({{local, "ftp://127.0.0.1/x.png"}});
    EXPECT_FALSE(writableHas("secret.png"));
    EXPECT_FALSE(writableHas("x.png"));
    EXPECT_EQ(KAVOImageLoader::mImageLoadTimes, (std::vector<int>{0, 0}));
    std::filesystem::remove(dataDir().parent_path() / "secret.png");
}

TEST_F(ImageQueueTest, AnImageOverTheSizeCapIsNotWritten) {
    server.set("/huge.png", std::string(KAVOImageLoader::kMaxImageBytes + 1, 'x'));
    server.set("/fits.png", picture());
    catalogue({{server.url("/huge.png"), server.url("/fits.png")}});
    EXPECT_FALSE(cached("/huge.png"));
    EXPECT_TRUE(cached("/fits.png"));
    EXPECT_EQ(server.count("/huge.png"), KAVOImageLoader::kAttempts);
}

TEST_F(ImageQueueTest, AnAnswerThatArrivesAfterTheQueueWasClearedIsNotBooked) {
    server.set("/slow.png", {200, "late", 0, 300});
    server.set("/next.png", picture());
    KAVODiffuse* diffuse = KAVODiffuse::getInstance();
    diffuse->init();
    ASSERT_TRUE(diffuse->parseJson(R"({"apps": [{"icon_url": ")" + server.url("/slow.png") + R"("}]})"));
    ASSERT_TRUE(KAVOImageLoader::getInstance()->isRequestOutstanding());
    // A new list while the request is out: the old answer must not touch index 0 of it.
    KAVOImageLoader* loader = KAVOImageLoader::getInstance();
    loader->clearQueue();
    loader->addQueue(server.url("/next.png"));
    loader->startQueue();   // waits: one request at a time
    EXPECT_EQ(server.count("/next.png"), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(KAVOImageLoader::mImageLoadTimes, std::vector<int>{0});
    EXPECT_EQ(server.count("/next.png"), 1);
    EXPECT_TRUE(cached("/next.png"));
    EXPECT_FALSE(cached("/slow.png"));
    // And with the list emptied altogether.
    diffuse->init();
    ASSERT_TRUE(diffuse->parseJson(R"({"apps": [{"icon_url": ")" + server.url("/slow.png?2") + R"("}]})"));
    loader->clearQueue();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(KAVOImageLoader::mImageUrls.empty());
}

// An empty or broken picture is a failed attempt, not a ready app (the thumb and the
// interstitial would show nothing); a broken file left from before is not ready either and is
// fetched again.
TEST_F(ImageQueueTest, OnlyAPictureThatDecodesMakesAnAppReady) {
    const std::string png = picture();
    const std::string cases[] = {"", "not a picture at all", png.substr(0, 64) /* a header, no pixels */};
    for (const std::string& body : cases) {
        SCOPED_TRACE(body.size());
        const std::string path = "/bad" + std::to_string(body.size()) + ".png";
        server.set(path, body);
        catalogue({{server.url(path), "diffusex/app_rocket_picture.png"}});
        EXPECT_EQ(server.count(path), KAVOImageLoader::kAttempts);
        EXPECT_FALSE(cached(path));
        EXPECT_FALSE(KAVODiffuse::getInstance()->getEntries().at(0)->diffuseDataReady());
    }
    std::ofstream(dataDir() / KAVOImageLoader::getImageFileName(server.url("/left.png")));   // empty, from a cut run
    server.set("/left.png", png);
    catalogue({{server.url("/left.png"), "diffusex/app_rocket_picture.png"}});
    EXPECT_EQ(server.count("/left.png"), 1);
    EXPECT_TRUE(KAVODiffuse::getInstance()->getEntries().at(0)->diffuseDataReady());
}

// Two apps whose pictures have the same file name on different servers or folders keep one
// file each; the last download does not replace the first.
TEST_F(ImageQueueTest, TwoAppsNamingTheSamePictureKeepTheirOwnFiles) {
    server.set("/one/icon.png", picture());
    server.set("/two/icon.png", picture("diffusex/app_puddle_icon.png"));
    catalogue({{server.url("/one/icon.png"), ""}, {server.url("/two/icon.png"), ""}});
    const std::string first = KAVODiffuseData::getTextureResPath(server.url("/one/icon.png"));
    const std::string second = KAVODiffuseData::getTextureResPath(server.url("/two/icon.png"));
    ASSERT_NE(first, second);
    EXPECT_EQ(bb::FileUtils::getInstance()->getStringFromFile(first), picture());
    EXPECT_EQ(bb::FileUtils::getInstance()->getStringFromFile(second), picture("diffusex/app_puddle_icon.png"));
}

}  // namespace
