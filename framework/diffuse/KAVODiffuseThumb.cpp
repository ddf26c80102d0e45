#include "framework/diffuse/KAVODiffuseThumb.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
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

bool KAVODiffuseThumb::loadDiffuseData() {
    KAVODiffuseData* entry = KAVODiffuse::getInstance()->getDiffuseData();
    if (!entry) {
        bb::log("diffuse data is null");
        return false;
    }
    m_entry = entry;
    loadTextureNormal(KAVODiffuseData::getTextureResPath(entry->getIconUrl()), TextureResType::LOCAL);
    const bb::Size box = getBoundingBox().size;
    setPosition(positionFor(m_relativePosition, bb::Director::getInstance()->getVisibleSize(), box));
    m_busy = false;
    return true;
}

void KAVODiffuseThumb::startAnimation() {
    auto* bob = bb::Sequence::create(bb::EaseCubicOut::create(bb::MoveBy::create(kBobTime, bb::Vec2(0, kBobHeight))),
                                     bb::EaseCubicIn::create(bb::MoveBy::create(kBobTime, bb::Vec2(0, -kBobHeight))),
                                     bb::DelayTime::create(kBobRest));
    runAction(bb::RepeatForever::create(bob));
}

void KAVODiffuseThumb::onThumbTouched(bb::Ref*) {
    if (m_busy || !m_entry) return;
    stopAllActions();   // it stays where the bob left it
    m_busy = true;
    KAVODiffuseInterstitial* interstitial = KAVODiffuseInterstitial::create(this, m_entry);
    if (interstitial && m_parentLayer) m_parentLayer->addChild(interstitial);
}

void KAVODiffuseThumb::onDiffuseEnded(int) {
    if (loadDiffuseData()) startAnimation();
}
