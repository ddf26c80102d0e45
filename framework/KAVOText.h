#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/PressFeedback.h"

namespace bb {
class Event;
class Node;
class Text;
class Touch;
class TouchListener;
}  // namespace bb

class KAVODelegator;

// A shadowed text that reports its tag to a delegator when tapped, with the same press
// feedback as KAVOButton. The wrapper is not a node: create() hands back the text node, which
// the caller adds to a layer; the wrapper lives as long as that node (it is the node's user
// object), so its touch listener never outlives it.
class KAVOText : public bb::Ref {
public:
    static constexpr float kPressedScale = PressFeedback::kPressedScale;
    static constexpr float kPressTime = PressFeedback::kPressTime;

    // The text node, or null when the text cannot be made (an unreadable font).
    static bb::Text* create(std::string text, std::string fontName, float fontSize, KAVODelegator* delegator);

    ~KAVOText() override;
    virtual bool onTouchBegan(bb::Touch* touch, bb::Event* event);
    virtual void onTouchMoved(bb::Touch* touch, bb::Event* event);
    virtual void onTouchEnded(bb::Touch* touch, bb::Event* event);
    virtual void onActionEnded(bb::Node* node);

    bool init(const std::string& text, const std::string& fontName, float fontSize);
    void setKAVODelegator(KAVODelegator* delegator) { m_delegator = delegator; }
    void setTag(int tag);
    bb::Text* getText() const { return m_text; }
    bool containsTouchPoint(bb::Touch* touch) const;

    // The wrapper behind a text node made by create(), or null.
    static KAVOText* of(const bb::Node* textNode);

protected:
    KAVOText() = default;

private:
    bb::Text* m_text = nullptr;               // not retained: it owns this wrapper
    KAVODelegator* m_delegator = nullptr;     // not owned
    bb::TouchListener* m_listener = nullptr;  // retained
};
