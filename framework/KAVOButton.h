#pragma once

#include <string>

#include "framework/PressFeedback.h"
#include "framework/TouchableSprite.h"

class KAVODelegator;

// A picture (a sprite frame) that reports its tag to a delegator when it is tapped: it grows
// to 1.1 while pressed, shrinks back when the finger slides off, and on a release on it plays
// the press sound, shrinks back and then calls callback(tag, -1).
class KAVOButton : public TouchableSprite {
public:
    static constexpr float kPressedScale = PressFeedback::kPressedScale;
    static constexpr float kPressTime = PressFeedback::kPressTime;

    // Null (one log line) when the frame is not in the sprite-frame cache.
    static KAVOButton* create(std::string name, KAVODelegator* delegator);

    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;
    void onTouchMoved(bb::Touch* touch, bb::Event* event) override;
    void onTouchEnded(bb::Touch* touch, bb::Event* event) override;
    virtual void onActionEnded(bb::Node* node);
    virtual KAVODelegator* getKAVODelagator() const { return m_delegator; }
    virtual void setKAVODelagator(KAVODelegator* delegator) { m_delegator = delegator; }


protected:
    KAVOButton();
    ~KAVOButton() override;

private:
    KAVODelegator* m_delegator = nullptr;   // not owned
};
