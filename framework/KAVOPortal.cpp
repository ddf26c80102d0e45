#include "framework/KAVOPortal.h"

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "framework/KAVOManager.h"
#include "framework/ParentalGate.h"
#include "framework/PressFeedback.h"

KAVOPortal* KAVOPortal::create() { return bb::initAndAutorelease(new KAVOPortal()); }

KAVOPortal* KAVOPortal::create(std::string fileName) {
    KAVOPortal* portal = create();
    if (portal) portal->setTexture(fileName);   // a file that cannot be loaded leaves no picture (one log line)
    return portal;
}

KAVOPortal::KAVOPortal() = default;

KAVOPortal::~KAVOPortal() = default;

void KAVOPortal::onEnterTransitionDidFinish() {
    bb::Sprite::onEnterTransitionDidFinish();
    actionBegin();
}

void KAVOPortal::actionBegin() {
    stopAllActions();
    setScale(1.0f);
    runAction(bb::RepeatForever::create(bb::Sequence::create(
        {bb::ScaleBy::create(kBreathTime, kBreathScale), bb::ScaleBy::create(kBreathTime, 1.0f / kBreathScale)})));
}

bool KAVOPortal::onTouchBegan(bb::Touch* touch, bb::Event*) {
    if (!containsTouchPoint(touch)) return false;
    setScale(1.0f);   // from wherever the breath had got to
    PressFeedback::grow(this);
    return true;
}

void KAVOPortal::onTouchMoved(bb::Touch* touch, bb::Event*) {
    if (!containsTouchPoint(touch)) actionBegin();
}

void KAVOPortal::onTouchEnded(bb::Touch* touch, bb::Event*) {
    if (!containsTouchPoint(touch)) return;
    actionBegin();
    if (m_pass || ParentalGate::isOpen()) return;   // a burst or a gate is under way
    // The maker's page only behind the parental gate; its right answer bursts and then opens.
    ParentalGate::ask(this, [this](GatePass pass) {
        m_pass = std::move(pass);
        burst();
    });
}

void KAVOPortal::burst() {
    bb::Sprite* copy = getTexture() ? bb::Sprite::createWithTexture(getTexture()) : nullptr;
    if (!copy) {   // nothing to burst with: the page still opens
        onActionEnded();
        return;
    }
    const bb::Size size = copy->getContentSize();
    copy->setPosition(size.width / 2, size.height / 2);
    addChild(copy);
    copy->runAction(bb::Sequence::create(
        {bb::Spawn::create({bb::ScaleTo::create(kBurstTime, kBurstScale), bb::FadeTo::create(kBurstTime, 0)}),
         bb::RemoveSelf::create(), bb::CallFunc::create([this] { onActionEnded(); })}));
}

void KAVOPortal::onActionEnded() {
    if (!m_pass) {
        bb::log("portal: no parental gate answered; the maker's page is not opened");
        return;
    }
    GatePass pass = std::move(*m_pass);
    m_pass.reset();
    KAVOManager::getInstance()->gotoDevelopmentWebAndroid(std::move(pass));
}
