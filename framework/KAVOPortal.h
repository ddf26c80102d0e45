#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "framework/PressFeedback.h"

namespace bb {
class Event;
class Touch;
class TouchListener;
}  // namespace bb

// A picture that breathes (between full size and 0.8, 1.6 s a breath) and, when tapped,
// bursts: a copy of its picture grows tenfold and fades out over 0.5 s, then the host opens
// the maker's web page. Silent; it asks no delegator.
class KAVOPortal : public bb::Sprite {
public:
    static constexpr float kPressedScale = PressFeedback::kPressedScale;
    static constexpr float kPressTime = PressFeedback::kPressTime;
    static constexpr float kBreathScale = 0.8f;
    static constexpr float kBreathTime = 0.8f;   // seconds each way
    static constexpr float kBurstScale = 10.0f;
    static constexpr float kBurstTime = 0.5f;    // seconds

    static KAVOPortal* create();
    static KAVOPortal* create(std::string fileName);

    virtual bool onTouchBegan(bb::Touch* touch, bb::Event* event);
    virtual void onTouchMoved(bb::Touch* touch, bb::Event* event);
    virtual void onTouchEnded(bb::Touch* touch, bb::Event* event);
    void onEnterTransitionDidFinish() override;

    void actionBegin();     // (re)starts the breathing from full size
    void onActionEnded();   // the burst is over: the host opens the maker's page
    bool containsTouchPoint(bb::Touch* touch) const;

protected:
    KAVOPortal();
    ~KAVOPortal() override;

private:
    void burst();
    bb::TouchListener* m_listener = nullptr;   // retained
};
