#include "framework/diffuse/KAVODiffuseThumb.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/ParentalGate.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/diffuse/KAVODiffuseData.h"
#include "framework/diffuse/KAVODiffuseInterstitial.h"

using Position = KAVODiffuseThumbPosition;

KAVODiffuseThumb* KAVODiffuseThumb::create(bb::Layer* layer, KAVODiffuseThumbPosition::Position position) {
    auto* thumb = new KAVODiffuseThumb();
    if (!thumb->init()) {
        thumb->release();
        return nullptr;
    }
    thumb->autorelease();
    thumb->setName(kName);
    thumb->setRelativePosition(position);
    thumb->setParentLayer(layer);
    thumb->addClickEventListener([thumb](bb::Ref* sender) { thumb->onThumbTouched(sender); });
    return thumb;
}

bb::Vec2 KAVODiffuseThumb::positionFor(KAVODiffuseThumbPosition::Position position, const bb::Size& visible,
                                       const bb::Size& box) {
    const float left = box.width / 2 + kMargin;
    const float right = visible.width - box.width / 2 - kMargin;
    const float top = visible.height - box.height / 2 - kMargin;
    const float bottom = box.height / 2 + kMargin;
    const float midX = visible.width / 2;
    const float midY = visible.height / 2;
    switch (position) {
        case Position::TOP_LEFT: return {left, top};
        case Position::TOP_CENTER: return {midX, top};
        case Position::TOP_RIGHT: return {right, top};
        case Position::MIDDLE_LEFT: return {left, midY};
        case Position::CENTER: return {midX, midY};
        case Position::MIDDLE_RIGHT: return {right, midY};
        case Position::BOTTOM_LEFT: return {left, bottom};
        case Position::BOTTOM_CENTER: return {midX, bottom};
        case Position::BOTTOM_RIGHT: return {right, bottom};
    }
    return {0, 0};
}

void KAVODiffuseThumb::onEnterTransitionDidFinish() {
    bb::Button::onEnterTransitionDidFinish();
    if (loadDiffuseData()) startAnimation();
}

// The bob moves by steps from wherever the thumb is: it starts again from the new corner, or it
// would carry the height it had reached there for good.
void KAVODiffuseThumb::onVisibleSizeChanged(const bb::Size& visible) {
    bb::Button::onVisibleSizeChanged(visible);
    if (!m_entry) return;   // not placed yet: it is placed by the new size when it is
    const bool bobbing = getNumberOfRunningActions() > 0;
    stopAllActions();
    setPosition(positionFor(m_relativePosition, visible, getBoundingBox().size));
    if (bobbing) startAnimation();
}

bool KAVODiffuseThumb::loadDiffuseData() {
    KAVODiffuseData* entry = KAVODiffuse::getInstance()->getDiffuseData();
    if (!entry) {
        bb::log("diffuse data is null");
        return false;
    }
    m_entry = entry;
    loadTextureNormal(KAVODiffuseData::getTextureResPath(entry->getIconUrl()), TextureResType::LOCAL);
    placeBadge();
    const bb::Size box = getBoundingBox().size;
    setPosition(positionFor(m_relativePosition, bb::Director::getInstance()->getVisibleSize(), box));
    m_busy = false;
    return true;
}

// The store's shopping bag on the icon's top-right corner: this is another app, not a game
// button. A child, so it bobs along and leaves the thumb's box (its size and place) alone.
void KAVODiffuseThumb::placeBadge() {
    bb::Node* badge = getChildByName(kBadgeName);
    if (!badge) {
        badge = bb::Sprite::create(kBadgePicture);
        if (!badge) return;   // one log line; the thumb works without it
        badge->setName(kBadgeName);
        addChild(badge, 1);
    }
    const bb::Size size = getContentSize();
    badge->setPosition(bb::Vec2(size.width - kBadgeInset, size.height - kBadgeInset));
}

void KAVODiffuseThumb::startAnimation() {
    auto* bob = bb::Sequence::create(bb::EaseCubicOut::create(bb::MoveBy::create(kBobTime, bb::Vec2(0, kBobHeight))),
                                     bb::EaseCubicIn::create(bb::MoveBy::create(kBobTime, bb::Vec2(0, -kBobHeight))),
                                     bb::DelayTime::create(kBobRest));
    runAction(bb::RepeatForever::create(bob));
}

void KAVODiffuseThumb::onThumbTouched(bb::Ref*) {
    if (m_busy || !m_entry) return;
    // The thumb is another app's advertisement: only an adult opens it. Busy while the gate is
    // up, so a second touch asks nothing; a refused gate leaves the thumb bobbing, touchable.
    m_busy = true;
    ParentalGate::ask(
        this, [this](GatePass pass) { openInterstitial(std::move(pass)); }, [this] { m_busy = false; });
}

void KAVODiffuseThumb::openInterstitial(GatePass pass) {
    stopAllActions();   // it stays where the bob left it
    KAVODiffuseInterstitial* interstitial = KAVODiffuseInterstitial::create(this, m_entry);
    if (!interstitial) return;   // its failure code has reached onDiffuseEnded already
    // The gate was answered for this way out: the interstitial's confirm opens its link at once.
    interstitial->setGatePass(std::move(pass));
    if (m_parentLayer) m_parentLayer->addChild(interstitial);
}

void KAVODiffuseThumb::onDiffuseEnded(int) {
    if (loadDiffuseData()) startAnimation();
}
