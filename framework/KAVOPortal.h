#pragma once

#include <optional>
#include <string>

#include "framework/GatePass.h"
#include "framework/PressFeedback.h"
#include "framework/TouchableSprite.h"

// A picture that breathes (between full size and 0.8, 1.6 s a breath) and, when tapped, asks
// the parental gate; its right answer makes it burst (a copy of its picture grows tenfold and
// fades out over 0.5 s), then the host opens the maker's web page. Silent; it asks no
// delegator. A refused gate: no burst, nothing opened.
class KAVOPortal : public TouchableSprite {
public:
    static constexpr float kPressedScale = PressFeedback::kPressedScale;
    static constexpr float kPressTime = PressFeedback::kPressTime;
    static constexpr float kBreathScale = 0.8f;
    static constexpr float kBreathTime = 0.8f;   // seconds each way
    static constexpr float kBurstScale = 10.0f;
    static constexpr float kBurstTime = 0.5f;    // seconds

    static KAVOPortal* create();
    static KAVOPortal* create(std::string fileName);

    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;
    void onTouchMoved(bb::Touch* touch, bb::Event* event) override;
    void onTouchEnded(bb::Touch* touch, bb::Event* event) override;
    void onEnterTransitionDidFinish() override;

    void actionBegin();     // (re)starts the breathing from full size
    void onActionEnded();   // the burst is over: the host opens the maker's page (with the gate's pass only)

protected:
    KAVOPortal();
    ~KAVOPortal() override;

private:
    void burst();

    std::optional<GatePass> m_pass;   // the gate's answer, kept over the burst
};
