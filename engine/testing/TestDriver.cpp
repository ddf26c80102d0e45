#include "engine/testing/TestDriver.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/scene/Scene.h"

namespace bb {

namespace {
bool isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Reverse drawing order: the later a node is drawn, the sooner it is looked at.
Node* findTopmost(Node* node, const std::string& name) {
    const auto& children = node->getChildren();
    size_t i = children.size();
    for (; i > 0 && children.at(i - 1)->getLocalZOrder() >= 0; --i)
        if (Node* found = findTopmost(children.at(i - 1), name)) return found;
    if (node->getName() == name && isShown(node)) return node;
    for (; i > 0; --i)
        if (Node* found = findTopmost(children.at(i - 1), name)) return found;
    return nullptr;
}
}  // namespace

TestDriver::TestDriver(float frameWidth, float frameHeight)
    : view_(std::make_unique<NullView>(frameWidth, frameHeight)), clock_(std::make_unique<VirtualClock>()) {
    Director* director = Director::getInstance();
    director->reset();
    view_->setDesignResolutionSize(1024.0f, 768.0f, View::policyForFrame(view_->getFrameSize()));
    director->setView(view_.get());
    director->setClock(clock_.get());
    director->setAnimationInterval(1.0f / 60.0f);
}

TestDriver::~TestDriver() { Director::getInstance()->reset(); }

Scene* TestDriver::runScene(Scene* scene) {
    Director* director = Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
        stepFrames(1);
    }
    return director->getRunningScene();
}

Scene* TestDriver::runNode(Node* node) {
    Scene* scene = Scene::create();
    scene->addChild(node);
    return runScene(scene);
}

Scene* TestDriver::getScene() const { return Director::getInstance()->getRunningScene(); }

void TestDriver::stepFrames(int frames) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) director->stepFrame(clock_->nextFrame(director->getAnimationInterval()));
}

void TestDriver::stepSeconds(float seconds) {
    float interval = getFrameInterval();
    // A hair under a whole frame still counts as that frame (1.0 s = 60 frames, not 61).
    int frames = static_cast<int>(std::ceil(seconds / interval - 1e-4f));
    stepFrames(frames > 0 ? frames : 0);
}

float TestDriver::getFrameInterval() const { return Director::getInstance()->getAnimationInterval(); }
double TestDriver::getTime() const { return clock_->now(); }

void TestDriver::touchBegan(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Began, id, p);
}
void TestDriver::touchMoved(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Moved, id, p);
}
void TestDriver::touchEnded(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, id, p);
}
void TestDriver::touchCancelled(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::Cancelled, id, p);
}

void TestDriver::tap(const Vec2& p, int framesHeld, int id) {
    touchBegan(p, id);
    stepFrames(framesHeld);
    touchEnded(p, id);
}

void TestDriver::drag(const Vec2& from, const Vec2& to, int moves, int framesPerMove, int id) {
    if (moves < 1) moves = 1;
    touchBegan(from, id);
    for (int i = 1; i <= moves; ++i) {
        stepFrames(framesPerMove);
        touchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), id);
    }
    touchEnded(to, id);
}

bool TestDriver::tapNode(const std::string& name, int framesHeld) {
    Node* node = findNode(name);
    if (!node) {
        log("TestDriver::tapNode: no visible node named '%s'", name.c_str());
        return false;
    }
    tap(worldCenter(node), framesHeld);
    return true;
}

Node* TestDriver::findNode(const std::string& name) const {
    Scene* scene = getScene();
    return scene ? findTopmost(scene, name) : nullptr;
}

Node* TestDriver::findNodeIn(Node* root, const std::string& name) { return root ? findTopmost(root, name) : nullptr; }

Vec2 TestDriver::worldCenter(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

}  // namespace bb
