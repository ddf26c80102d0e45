#include "tests/game/TestMiniGame.h"

#include "engine/core/Create.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "overlays/MiniGameOverlays.h"

TestMiniGame* TestMiniGame::create() { return bb::initAndAutorelease(new TestMiniGame()); }

TestMiniGame::TestMiniGame()
    : m_shell(this, this, {[this] { holdStill(); }, [this] { resumeGame(); }, [this] { restartGame(); }}) {}

bb::Scene* TestMiniGame::createScene(TestMiniGame** game) {
    bb::Scene* scene = bb::Scene::create();
    TestMiniGame* layer = create();
    scene->addChild(layer);
    // The scene keeps the layer; the caller gets a plain pointer and may pass null if it needs
    // none.
    if (game) *game = layer;
    return scene;
}

bool TestMiniGame::init() {
    if (!bb::Layer::init()) return false;
    const bb::Size visible = bb::Director::getInstance()->getVisibleSize();
    if (bb::Sprite* background = bb::Sprite::create("background.jpg")) {
        background->setPosition(visible.width / 2, visible.height / 2);
        addChild(background, -1);
    }
    bb::TouchListener* listener = bb::TouchListener::create();
    listener->onTouchBegan = [this](bb::Touch*, bb::Event*) {
        ++m_touches;
        return true;
    };
    getEventDispatcher()->addListenerWithSceneGraphPriority(listener, this);
    // An interval of 0 runs this every frame. It keeps running while paused and then adds 0.
    schedule([this](float) { m_ticks += m_paused ? 0 : 1; }, 0.0f, "tick");
    return true;
}

void TestMiniGame::callback(int tag, int action) {
    // Logged before the shell acts on it; frame 90 is recorded as 1.5 seconds.
    m_reports.push_back({tag, action, static_cast<double>(bb::Director::getInstance()->getTotalFrames()) / 60.0});
    m_shell.answer(tag, action);
}

void TestMiniGame::openPause() { m_shell.pause(); }

void TestMiniGame::holdStill() {
    ++m_pauses;
    m_paused = true;
}

void TestMiniGame::endGame(int score, const std::string& leaderboardId) {
    // Set directly, not through holdStill, so ending a game leaves pauses() unchanged.
    m_paused = true;
    MiniGameOverlays::showGameOver(this, this, score, leaderboardId);
}

void TestMiniGame::resumeGame() {
    ++m_resumes;
    m_paused = false;
}

void TestMiniGame::restartGame() {
    ++m_restarts;
    m_paused = false;
    // Only the frame count starts over; the other counters and the reports carry on across
    // restarts.
    m_ticks = 0;
}
