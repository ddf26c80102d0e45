#include "assemble/AssemblePreviewLayer.h"

#include <cstdio>

#include "assemble/AssembleDelegator.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/runtime/Director.h"
#include "framework/diffuse/KAVODiffuse.h"

AssemblePreviewLayer* AssemblePreviewLayer::create() { return bb::initAndAutorelease(new AssemblePreviewLayer()); }

AssemblePreviewLayer* AssemblePreviewLayer::create(const char* file, AssembleDelegator* delegator) {
    AssemblePreviewLayer* layer = create();
    if (!layer) return nullptr;
    layer->loadLayer(file);
    layer->setDelegator(delegator);
    return layer;
}

void AssemblePreviewLayer::loadLayer(const char* file) {
    bb::Node* root = file ? bb::LayoutLoader::createNode(file) : nullptr;
    if (!root) {
        bb::log("assemble: preview layout %s cannot be loaded", file ? file : "(null)");
        return;
    }
    m_rootNode = root;
    root->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
    root->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
    addChild(root);

    char pattern[64];
    std::snprintf(pattern, sizeof pattern, "//%s[[:alnum:]]+%s", "part_", "_dest");
    root->enumerateChildren(pattern, [this](bb::Node* node) { return onChildrenEnumarate(node); });
}

bool AssemblePreviewLayer::onChildrenEnumarate(bb::Node* node) {
    m_pieces.pushBack(node);
    return false;
}

void AssemblePreviewLayer::onEnterTransitionDidFinish() {
    bb::Layer::onEnterTransitionDidFinish();
    bb::seedRandom(bb::currentTimeSeconds());
    for (size_t i = 0; i < m_pieces.size(); ++i) burstPiece(m_pieces.at(i), i == 0);
}

void AssemblePreviewLayer::burstPiece(bb::Node* piece, bool first) {
    // Drawn in this order, so that a seeded run repeats exactly.
    float shake = 10 * bb::random01() - 5;     // units up and down
    float angle = 10 * bb::random01() - 5;     // degrees
    float dx = 400 * bb::random01() - 200;     // scatter, in the piece's parent's units
    float dy = 400 * bb::random01() - 200;

    bb::Node* parent = piece->getParent();
    bb::Vec2 scattered = piece->getPosition() + bb::Vec2(dx, dy);
    bb::Vec2 world = parent ? parent->convertToWorldSpace(scattered) : scattered;
    bb::Vec2 ground = bb::Vec2(world.x, kGroundY);
    if (parent) ground = parent->convertToNodeSpace(ground);
    float fallTime = world.y / kFallSpeed;

    std::vector<bb::FiniteTimeAction*> steps;
    steps.push_back(bb::DelayTime::create(kPauseBefore));
    for (int i = 0; i < kShakes; ++i) {
        steps.push_back(bb::MoveBy::create(kShakeMoveTime, bb::Vec2(0, shake)));
        steps.push_back(bb::RotateBy::create(kShakeMoveTime, angle));
        steps.push_back(bb::MoveBy::create(kShakeMoveTime, bb::Vec2(0, -shake)));
        steps.push_back(bb::RotateBy::create(kShakeMoveTime, -angle));
    }
    steps.push_back(bb::MoveBy::create(kScatterTime, bb::Vec2(dx, dy)));
    steps.push_back(bb::DelayTime::create(kPauseScattered));
    steps.push_back(bb::EaseSineIn::create(bb::MoveTo::create(fallTime, ground)));
    if (first) {
        steps.push_back(bb::DelayTime::create(kPauseLanded));
        steps.push_back(bb::CallFunc::create([this]() { leavingStart(); }));
    }
    piece->runAction(bb::Sequence::create(steps));
}

void AssemblePreviewLayer::leavingStart() {
    if (!m_rootNode) return;
    float width = bb::Director::getInstance()->getVisibleSize().width;
    m_rootNode->runAction(bb::Sequence::create({
        bb::MoveBy::create(kSlideTime, bb::Vec2(-width, 0)),
        bb::CallFunc::create([this]() { leave(); }),
    }));
}

void AssemblePreviewLayer::leave() {
    // The promotion decision has its turn here; the scene then moves on.
    bb::Layer* dialogs = promotionLayer();
    const bool shown = KAVODiffuse::getInstance()->diffuse(nullptr, dialogs, 5);
    if (!shown && dialogs != this) dialogs->removeFromParent();
    if (m_delegator) m_delegator->nextStep();
}

// The scene removes this layer as soon as it is told to move on, and a dialog on it would go
// with it unseen (on a fresh install the first like prompt would be used up so). So the
// dialog goes on a layer of the scene's own, drawn above the first step and every later one.
bb::Layer* AssemblePreviewLayer::promotionLayer() {
    bb::Node* scene = getParent();
    if (!scene) return this;   // on its own nothing removes it
    bb::Layer* layer = bb::Layer::create();
    layer->setName("preview_promotion");
    layer->setPosition(getPosition());
    scene->addChild(layer, kPromotionZOrder);
    return layer;
}
