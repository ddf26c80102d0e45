/*
 * Runs a count from kStart down to 1, one label for each number. init claims the touches and
 * starts the first number; startCounting shows a label whose action sequence ends in
 * onCountingDown, which either starts the next number or reports to the delegator.
 */
#include "overlays/CountingLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Text.h"
#include "framework/KAVODelegator.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"

const char* const CountingLayer::kFont = "Coalition.ttf";

CountingLayer* CountingLayer::create() { return bb::initAndAutorelease(new CountingLayer()); }

CountingLayer* CountingLayer::create(KAVODelegator* delegator) {
    CountingLayer* layer = create();
    // init has already started the count inside create. Setting the delegator now is still in
    // time, because onCountingDown reads it only after the last number.
    if (layer) layer->setKAVODelagator(delegator);
    return layer;
}

bool CountingLayer::init() {
    if (!bb::Layer::init()) return false;
    listenToTouches(true);   // claims and swallows every touch (onTouchBegan)
    startCounting(kStart);
    return true;
}

bool CountingLayer::onTouchBegan(bb::Touch*, bb::Event*) { return true; }

void CountingLayer::startCounting(int n) {
    bb::Text* label = bb::Text::create(std::to_string(n), kFont, kFontSize);
    if (label) {
        label->setAnchorPoint(bb::Vec2(0.5f, 0.5f));
        label->pinToVisibleArea(bb::Vec2(0.5f, 0.5f));
        // Yellow with the house outline, so it reads over any game picture.
        label->setTextColor(bb::Color4B(0xFF, 0xD2, 0x3F, 255));
        label->enableOutline(bb::Color4B(0x2B, 0x22, 0x40, 255), 4);
        // The callback sits at the end of the sequence, so the hand-over waits for growth, fade
        // and hold: 0.8 + 0.05 + 0.15 = 1.0 s.
        label->runAction(bb::Sequence::create(
            {bb::EaseSineIn::create(bb::ScaleBy::create(kGrowTime, kGrowFactor)), bb::FadeOut::create(kFadeTime),
             bb::DelayTime::create(kHoldTime), bb::CallFuncN::create([this, n](bb::Node* node) { onCountingDown(node, n); })}));
        addChild(label);
    } else {
        // Without the font the count still takes its time, unseen, so the game resumes.
        runAction(bb::Sequence::create({bb::DelayTime::create(kGrowTime + kFadeTime + kHoldTime),
                                        bb::CallFunc::create([this, n] { onCountingDown(nullptr, n); })}));
    }
    KAVOManager::getInstance()->playEffect(sound::kCounting);
}

void CountingLayer::onCountingDown(bb::Node*, int n) {
    const int next = n - 1;
    if (next > 0) {
        startCounting(next);
    } else if (m_delegator) {
        // Starting from 3, this is reached when n is 1 and next is 0. The delegator may remove
        // this layer inside the callback, as MiniGameOverlays::answer does, so nothing may touch
        // the layer afterwards.
        m_delegator->callback(getTag(), kActionFinished);
    }
}
