#pragma once

#include "engine/scene/Layer.h"

class KAVODelegator;

// The 3-2-1 count-down a mini-game shows after a pause, before it moves again. Each number
// grows to twice its size, vanishes and hands over to the next one after exactly 1.0 s; after
// the last one the delegator hears (tag, -1). Every touch that reaches the layer meanwhile is
// swallowed, so the game below cannot be touched.
class CountingLayer : public bb::Layer {
public:
    static constexpr int kStart = 3;
    static constexpr float kGrowTime = 0.8f;     // seconds: the number doubles, easing in
    static constexpr float kGrowFactor = 2.0f;
    static constexpr float kFadeTime = 0.05f;
    static constexpr float kHoldTime = 0.15f;    // after the fade, before the next number
    static constexpr float kFontSize = 32.0f;
    static const char* const kFont;

    static CountingLayer* create();
    static CountingLayer* create(KAVODelegator* delegator);

    bool init() override;
    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;   // every touch: the game waits
    virtual KAVODelegator* getKAVODelagator() const { return m_delegator; }
    virtual void setKAVODelagator(KAVODelegator* delegator) { m_delegator = delegator; }

    void startCounting(int n);                   // shows n, then counts on
    void onCountingDown(bb::Node* node, int n);  // n's label has finished

protected:
    CountingLayer() = default;

private:
    KAVODelegator* m_delegator = nullptr;   // not owned
};
