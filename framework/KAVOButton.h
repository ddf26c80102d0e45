#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "framework/PressFeedback.h"

namespace bb {
class Event;
class Touch;
class TouchListener;
}  // namespace bb

class KAVODelegator;

// A picture (a sprite frame) that reports its tag to a delegator when it is tapped: it grows
// to 1.1 while pressed, shrinks back when the finger slides off, and on a release on it plays
// the press sound, shrinks back and then calls callback(tag, -1).
class KAVOButton : public bb::Sprite {
public:
    static constexpr float kPressedScale = PressFeedback::kPressedScale;
    static constexpr float kPressTime = PressFeedback::kPressTime;

    // Null (one log line) when the frame is not in the sprite-frame cache.
    static KAVOButton* create(std::string name, KAVODelegator* delegator);

    virtual bool onTouchBegan(bb::Touch* touch, bb::Event* event);
    virtual void onTouchMoved(bb::Touch* touch, bb::Event* event);
    virtual void onTouchEnded(bb::Touch* touch, bb::Event* event);
    virtual void onActionEnded(bb::Node* node);
    virtual KAVODelegator* getKAVODelagator() const { return m_delegator; }
    virtual void setKAVODelagator(KAVODelegator* delegator) { m_delegator = delegator; }

    bool containsTouchPoint(bb::Touch* touch) const;

protected:
    KAVOButton();
    ~KAVOButton() override;

private:
    KAVODelegator* m_delegator = nullptr;   // not owned
    bb::TouchListener* m_listener = nullptr;
};
