#include "assemble/AssembleLayer.h"

#include <algorithm>
#include <cstdio>

#include "assemble/AssembleDelegator.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"

namespace {
// A part is a whole name of "part_" and one or more letters or digits; a mark adds "_dest".
const char* const kPartPrefix = "part_";
const char* const kMarkSuffix = "_dest";
const char* const kMarkHolder = "node_dest";
// The placed part's farewell (seconds): it grows to twice its size, then shrinks into its
// mark while sliding onto it.
constexpr float kGrowTime = 0.2f;
constexpr float kShrinkTime = 0.3f;
constexpr float kSlideTime = 0.2f;
// A part let go partly off the screen slides back in over this long (seconds).
constexpr float kBackOnScreenTime = 0.15f;
constexpr int kBackOnScreenTag = 0x5afe;

// How far a span [lo, hi] must move to lie within [min, max]; one wider than the screen is
// centred on it.
float shiftInto(float lo, float hi, float min, float max) {
    if (hi - lo >= max - min) return (min + max) / 2 - (lo + hi) / 2;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
}
}  // namespace

AssembleLayer* AssembleLayer::create() { return bb::initAndAutorelease(new AssembleLayer()); }

AssembleLayer* AssembleLayer::create(const char* file, AssembleDelegator* delegator) {
    AssembleLayer* layer = create();
    if (!layer) return nullptr;
    layer->loadLayer(file);
    layer->setDelegator(delegator);
    return layer;
}

AssembleLayer::~AssembleLayer() {
    if (m_timeline) m_timeline->release();
}

bool AssembleLayer::init() {
    if (!bb::Layer::init()) return false;
    auto* director = bb::Director::getInstance();
    m_visibleSize = director->getVisibleSize();
    m_visibleOrigin = director->getVisibleOrigin();

    listenToTouches(true);
    return true;
}

void AssembleLayer::loadLayer(const char* file) {
    bb::Node* root = file ? bb::LayoutLoader::createNode(file) : nullptr;
    if (!root) {
        // Nothing to place and nothing to wait for: the step ends as soon as it is shown.
        bb::log("assemble: step layout %s cannot be loaded; skipping the step", file ? file : "(null)");
        m_loadFailed = true;
        return;
    }
    m_rootNode = root;
    root->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    root->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
    addChild(root);

    m_timeline = bb::LayoutLoader::createTimeline(file);
    if (m_timeline) {
        m_timeline->retain();
        root->runAction(m_timeline);
    }

    char pattern[64];
    std::snprintf(pattern, sizeof pattern, "//%s[[:alnum:]]+", kPartPrefix);
    root->enumerateChildren(pattern, [this](bb::Node* node) { return onEnumarateParts(node); });
}

bool AssembleLayer::onEnumarateParts(bb::Node* node) {
    auto* part = dynamic_cast<bb::Sprite*>(node);
    if (!part) {
        bb::log("assemble: %s is named like a part but is not a sprite", node->getName().c_str());
        return false;
    }
    m_movableParts.pushBack(part);
    if (bb::Sprite* mark = getTargetPart(part->getName())) mark->setOpacity(kMarkFaintOpacity);
    return false;
}

void AssembleLayer::onEnterTransitionDidFinish() {
    bb::Layer::onEnterTransitionDidFinish();
    if (m_loadFailed) {
        // Next frame rather than now: the scene is still adding this layer.
        scheduleOnce([this](float) { assembleCompleted(); }, 0.0f, "skip_broken_step");
        return;
    }
    if (m_timeline) m_timeline->play("entering", false);
}

// The model stays in the middle of the new screen, its loose parts with it; a part that a
// narrower screen leaves beyond an edge slides back in, as after a drop.
void AssembleLayer::onVisibleSizeChanged(const bb::Size& visible) {
    bb::Layer::onVisibleSizeChanged(visible);
    m_visibleSize = visible;
    for (bb::Sprite* part : m_movableParts) {
        if (part != m_selectedPart) keepOnScreen(part);
    }
}

bb::Sprite* AssembleLayer::getTargetPart(std::string name) {
    if (!m_rootNode) return nullptr;
    bb::Node* holder = m_rootNode->getChildByName(kMarkHolder);
    if (!holder) return nullptr;
    return dynamic_cast<bb::Sprite*>(holder->getChildByName(name + kMarkSuffix));
}

bb::Rect AssembleLayer::getExpandBoundingBox(bb::Sprite* sprite) {
    // Only the immediate parent's (uniform) scale counts, as the layouts never nest scales.
    float scale = sprite->getParent() ? sprite->getParent()->getScale() : 1.0f;
    bb::Vec2 origin = sprite->convertToWorldSpace(bb::Vec2(0, 0));
    bb::Size size = sprite->getBoundingBox().size;
    return bb::Rect(origin.x - kHitMargin, origin.y - kHitMargin, size.width * scale + 2 * kHitMargin,
                    size.height * scale + 2 * kHitMargin);
}

bb::Sprite* AssembleLayer::getSelectedPart(bb::Touch* touch) {
    bb::Vec2 point = touch->getLocation();
    for (bb::Sprite* part : m_movableParts) {
        bb::Rect box = getExpandBoundingBox(part);
        // Edges count: a finger on the very rim still grabs.
        if (point.x >= box.getMinX() && point.x <= box.getMaxX() && point.y >= box.getMinY() &&
            point.y <= box.getMaxY())
            return part;
    }
    return nullptr;
}

bool AssembleLayer::onTouchBegan(bb::Touch* touch, bb::Event*) {
    bb::Sprite* part = getSelectedPart(touch);
    if (!part) return false;
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    m_selectedPart = part;
    part->stopActionByTag(kBackOnScreenTag);
    bb::Vec2 local = part->convertToNodeSpaceAR(touch->getLocation());
    m_grabOffset = bb::Vec2(local.x * part->getScaleX(), local.y * part->getScaleY());
    if (bb::Sprite* mark = getTargetPart(part->getName())) mark->setOpacity(255);
    return true;
}

void AssembleLayer::onTouchMoved(bb::Touch* touch, bb::Event*) {
    if (!m_selectedPart || !m_selectedPart->getParent()) return;
    // A mouse can leave the window while it drags: the grab point stays on the screen.
    bb::Vec2 finger = touch->getLocation();
    finger.x = std::clamp(finger.x, m_visibleOrigin.x, m_visibleOrigin.x + m_visibleSize.width);
    finger.y = std::clamp(finger.y, m_visibleOrigin.y, m_visibleOrigin.y + m_visibleSize.height);
    bb::Vec2 point = m_selectedPart->getParent()->convertToNodeSpace(finger);
    m_selectedPart->setPosition(point - m_grabOffset);
}

void AssembleLayer::keepOnScreen(bb::Sprite* part) {
    bb::Node* parent = part->getParent();
    if (!parent) return;
    const bb::Rect grown = getExpandBoundingBox(part);
    const float left = grown.getMinX() + kHitMargin, right = grown.getMaxX() - kHitMargin;
    const float bottom = grown.getMinY() + kHitMargin, top = grown.getMaxY() - kHitMargin;
    const bb::Vec2 shift(shiftInto(left, right, m_visibleOrigin.x, m_visibleOrigin.x + m_visibleSize.width),
                         shiftInto(bottom, top, m_visibleOrigin.y, m_visibleOrigin.y + m_visibleSize.height));
    if (shift == bb::Vec2(0, 0)) return;
    // The shift is in world units; the part moves in its parent's.
    const bb::Vec2 from = parent->convertToNodeSpace(part->convertToWorldSpaceAR(bb::Vec2(0, 0)));
    const bb::Vec2 to = parent->convertToNodeSpace(part->convertToWorldSpaceAR(bb::Vec2(0, 0)) + shift);
    bb::Action* slide = bb::EaseSineOut::create(bb::MoveTo::create(kBackOnScreenTime, part->getPosition() + (to - from)));
    slide->setTag(kBackOnScreenTag);
    part->runAction(slide);
}

bool AssembleLayer::boxesTouch(const bb::Rect& a, const bb::Rect& b) {
    return !(a.getMaxX() < b.getMinX() || b.getMaxX() < a.getMinX() || a.getMaxY() < b.getMinY() ||
             b.getMaxY() < a.getMinY());
}

void AssembleLayer::onTouchEnded(bb::Touch*, bb::Event*) {
    bb::Sprite* part = m_selectedPart;
    if (!part) return;
    m_selectedPart = nullptr;
    bb::Sprite* mark = getTargetPart(part->getName());
    if (mark && boxesTouch(getExpandBoundingBox(part), getExpandBoundingBox(mark))) {
        placePart(part, mark);
        return;
    }
    // It stays where it was dropped, but never off the screen, where no finger could reach it.
    if (mark) mark->setOpacity(kMarkFaintOpacity);
    keepOnScreen(part);
}

void AssembleLayer::placePart(bb::Sprite* part, bb::Sprite* mark) {
    mark->setOpacity(255);   // the mark now stands for the placed part
    bb::Rect a = getExpandBoundingBox(part);
    bb::Rect b = getExpandBoundingBox(mark);
    bb::Vec2 towardsMark(b.getMidX() - a.getMidX(), b.getMidY() - a.getMidY());
    sinkToMarkDepth(part, mark);
    float scale = part->getScaleX();
    part->runAction(bb::Sequence::create({
        bb::ScaleTo::create(kGrowTime, 2 * scale),
        bb::Spawn::create({bb::ScaleTo::create(kShrinkTime, 0.0f), bb::MoveBy::create(kSlideTime, towardsMark)}),
        bb::RemoveSelf::create(),
        bb::CallFunc::create([this]() { checkMovableParts(); }),
    }));
    // Out of the list at once, so it cannot be picked again while it vanishes.
    m_movableParts.eraseObject(part);
    KAVOManager::getInstance()->playEffect(sound::kPutDown);
}

// A placed part grows before it shrinks into its mark. Loose parts are drawn above the whole
// model, so the dinosaur's body, placed last, would cover the front leg the model shows in
// front of it, which then popped out in front as the body vanished. Moved in among the marks,
// just above its own, it is drawn at the depth the finished model gives it.
void AssembleLayer::sinkToMarkDepth(bb::Sprite* part, bb::Sprite* mark) {
    bb::Node* model = mark->getParent();
    if (!model || part->getParent() == model) return;
    // Every mark at an even depth in its present order, the part at the odd one above its mark.
    int depth = 0;
    const bb::RefVector<bb::Node> marks = model->getChildren();   // a copy: each reorder re-sorts the list
    for (bb::Node* child : marks) {
        child->setLocalZOrder(depth);
        depth += 2;
    }
    const bb::Vec2 at = model->convertToNodeSpace(part->getParent()->convertToWorldSpace(part->getPosition()));
    part->retain();
    part->removeFromParentAndCleanup(false);
    part->setPosition(at);
    model->addChild(part, mark->getLocalZOrder() + 1);
    part->release();
}

void AssembleLayer::checkMovableParts() {
    if (!m_movableParts.empty() || !m_timeline) return;
    // Two parts placed close together both get here; playing "leaving" again only restarts
    // it, and the callback fires once, when a run reaches its last frame.
    m_timeline->play("leaving", false);
    m_timeline->setLastFrameCallback([this]() { assembleCompleted(); });
}

void AssembleLayer::assembleCompleted() {
    if (m_delegator) m_delegator->nextStep();
}
