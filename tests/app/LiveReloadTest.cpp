#include "app/reload/LiveReload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/settings/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KAVOManager.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "scenes/HomeScene.h"
#include "tests/game/GameFixture.h"

namespace {

namespace fs = std::filesystem;

const char* const kHomeSource = "layouts/game/scene_home.layout.xml";

// The running home screen with a copy of the asset sources and of the runtime tree built from
// them, watched as a window run watches the real ones: an edit goes through the pipeline's
// rules into the copied tree, and the screen is made again from there.
class LiveReloadTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        tree_ = dataDir() / "tree";
        fs::create_directories(tree_);
        fs::copy(fs::path(BOLTBRAWL_SOURCE_DIR) / "assets", tree_ / "assets", fs::copy_options::recursive);
        fs::copy(fs::path(BOLTBRAWL_BINARY_DIR) / "Resources", tree_ / "Resources", fs::copy_options::recursive);
        // The build's drawings of the sheets' pictures, so a sheet is repacked, not redrawn.
        fs::copy(fs::path(BOLTBRAWL_BINARY_DIR) / "assets-work", tree_ / "work", fs::copy_options::recursive);
        bb::FileUtils::getInstance()->setResourceRoot((tree_ / "Resources").string());
        bb::setLogSink([this](const std::string& line) { log_.push_back(line); });

        KAVOManager::getInstance()->setBoolForKey("is_assemble_completed", true);
        driver().runScene(HomeScene::createScene());
        driver().stepFrames(2);

        LiveReload::Options options{(tree_ / "assets").string(), (tree_ / "Resources").string(),
                                    (tree_ / "work").string(), std::chrono::milliseconds(20)};
        reload_ = std::make_unique<LiveReload>(options);
        std::string error;
        ASSERT_TRUE(reload_->start(error)) << error;
        reload_->attach(bb::Director::getInstance());
    }

    void TearDown() override {
        reload_.reset();
        bb::setLogSink({});
        GameFixture::TearDown();
    }

    std::string source(const std::string& relative) const {
        std::ifstream in(tree_ / "assets" / relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Saved as an editor saves: the whole file rewritten in place.
    void save(const std::string& relative, const std::string& text) const { std::ofstream(tree_ / "assets" / relative) << text; }
    void edit(const std::string& relative, const std::string& from, const std::string& to) const {
        save(relative, std::regex_replace(source(relative), std::regex(from), to));
    }

    // Frames on the wall clock, as a window runs them, until `done`; the limit only ends a
    // test that failed (a loaded two-core machine draws a sheet in about a second).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            driver().stepFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool runUntilRebuilt(int count) {
        return runUntil([&] { return reload_->screensRebuilt() >= count; }) && (driver().stepFrames(2), true);
    }

    std::vector<std::string> reloadLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : log_) {
            if (line.rfind("reload: ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    bb::Scene* running() const { return bb::Director::getInstance()->getRunningScene(); }
    bool logged(const std::string& piece) const {
        for (const std::string& line : log_) {
            if (line.find(piece) != std::string::npos) return true;
        }
        return false;
    }

    fs::path tree_;
    std::unique_ptr<LiveReload> reload_;
    std::vector<std::string> log_;
};

TEST_F(LiveReloadTest, AnEditedLayoutRebuildsTheRunningScreenAndKeepsTheProgress) {
    const int promotionVisits = bb::SettingsStore::getInstance()->getIntegerForKey(KAVODiffuse::kCallTimesKey, 0);
    bb::Scene* before = running();
    ASSERT_EQ(driver().findNode("sign"), nullptr);

    edit(kHomeSource, R"(<node name="menu")", R"(<sprite name="sign" position="500,100" image="home_gear.png" source="frame"/>
  <node name="menu")");
    ASSERT_TRUE(runUntilRebuilt(1)) << "no reload; log: " << (log_.empty() ? "" : log_.back());

    EXPECT_NE(running(), before);
    ASSERT_NE(driver().findNode("sign"), nullptr);
    EXPECT_FLOAT_EQ(driver().findNode("sign")->getPosition().x, 500.0f);
    EXPECT_TRUE(logged("reload: layouts/game/scene_home.layout.xml -> game/scene_home.csb; home screen rebuilt"));
    // What the player has done stays done, and a rebuilt screen is no new promotion visit.
    EXPECT_NE(driver().findNode("menu_battle"), nullptr);
    EXPECT_TRUE(KAVOManager::getInstance()->getBoolForKey("is_assemble_completed"));
    EXPECT_EQ(bb::SettingsStore::getInstance()->getIntegerForKey(KAVODiffuse::kCallTimesKey, 0), promotionVisits);
}

// What does not build stays out of the runtime tree, and the screen stays until it is mended.
TEST_F(LiveReloadTest, ABrokenSourceKeepsTheRunningScreenAndSaysWhy) {
    const struct {
        const char* what;
        const char* source;
        const char* output;
        const char* from;
        const char* to;
        const char* reason;
    } broken[] = {
        {"a misspelt attribute", kHomeSource, "game/scene_home.csb", R"(name="robot" position=)",
         R"(name="robot" positon=)", "line 9: unknown attribute positon on <sprite>"},
        {"half a layout", kHomeSource, "game/scene_home.csb", R"(<timeline>[\s\S]*)", "<timeline>",
         "not well-formed XML"},
        {"half a dictionary", "data/game/game_info.xml", "game/game_info.xml", R"(</plist>)", "", "not well-formed XML"},
    };
    bb::Scene* before = running();
    for (const auto& edit_ : broken) {
        SCOPED_TRACE(edit_.what);
        log_.clear();
        const std::string good = source(edit_.source);
        const fs::path output = tree_ / "Resources" / edit_.output;
        const auto builtBefore = fs::last_write_time(output);
        edit(edit_.source, edit_.from, edit_.to);
        ASSERT_TRUE(runUntil([&] { return logged("stays as it was"); }));
        EXPECT_EQ(running(), before);
        ASSERT_EQ(reloadLines().size(), 1u) << "one line per broken save";
        EXPECT_EQ(reloadLines()[0].find(std::string("reload: ") + edit_.source + ": line "), 0u) << reloadLines()[0];
        EXPECT_NE(reloadLines()[0].find(edit_.reason), std::string::npos) << reloadLines()[0];
        EXPECT_EQ(fs::last_write_time(output), builtBefore);
        save(edit_.source, good);
        ASSERT_TRUE(runUntilRebuilt(reload_->screensRebuilt() + 1));   // mended: shown again
        before = running();
    }
}

// An editor's scratch file, written and deleted within the save, is neither copied nor reported.
TEST_F(LiveReloadTest, AFileGoneBeforeItsTurnIsLeftOut) {
    save("data/game/4913", "");
    fs::remove(tree_ / "assets/data/game/4913");
    edit(kHomeSource, R"(scale="0.55")", R"(scale="0.6")");
    ASSERT_TRUE(runUntilRebuilt(1));
    EXPECT_FALSE(fs::exists(tree_ / "Resources/game/4913"));
    const std::vector<std::string> lines = reloadLines();
    ASSERT_EQ(lines.size(), 1u) << lines.front();
    EXPECT_EQ(lines[0].find("reload: layouts/game/scene_home.layout.xml -> "), 0u) << lines[0];
}

TEST_F(LiveReloadTest, AnEditedSheetPictureIsRepackedAndShown) {
    const auto robotWidth = [this] {
        auto* robot = dynamic_cast<bb::Sprite*>(driver().findNode("robot"));
        return robot ? robot->getContentSize().width : 0.0f;
    };
    ASSERT_FLOAT_EQ(robotWidth(), 280.0f);
    edit("sheets/res/home/home_robot.svg", R"(width="280")", R"(width="300")");
    ASSERT_TRUE(runUntilRebuilt(1)) << (log_.empty() ? "" : log_.back());
    EXPECT_FLOAT_EQ(robotWidth(), 300.0f);
    EXPECT_TRUE(logged("reload: sheets/res/home/home_robot.svg -> res/home.plist, res/home.png; home screen rebuilt"));
}

}  // namespace
