#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace bb {

class Touch;
class TouchListener;

// Base of the UI widgets: a node that can be touched. With touch enabled it claims (and
// swallows) a touch that begins inside its content rectangle (edges included) while it, and
// every ancestor, is visible and it is enabled; the click listener fires when that touch ends
// inside it again. Anchor (0.5, 0.5).
class Widget : public Node {
public:
    using ClickCallback = std::function<void(Ref* sender)>;
    // Where a widget's picture names point: picture files, or frames of a loaded sheet.
    enum class TextureResType { LOCAL, PLIST };

    bool init() override;

    void addClickEventListener(const ClickCallback& callback) { click_ = callback; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setEnabled(bool enabled);  // a disabled widget ignores touches
    bool isEnabled() const { return enabled_; }
    virtual void setBright(bool bright);    // false: the disabled look, still touchable if enabled
    bool isBright() const { return bright_; }
    void setSwallowTouches(bool swallow);
    bool isHighlighted() const { return highlighted_; }  // a claimed touch is down on it

    bool hitTest(const Vec2& worldPoint) const;   // inside the content rectangle
    bool isVisibleInTree() const;                 // it and every ancestor are visible

    void onEnter() override;

protected:
    Widget() = default;
    ~Widget() override;
    // The look while a touch is held on the widget, and when its state changes.
    virtual void onHighlightChanged() {}
    virtual void onEnabledOrBrightChanged() {}

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    void setHighlighted(bool highlighted);
    void ensureListener();

    ClickCallback click_;
    TouchListener* listener_ = nullptr;  // retained
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool swallow_ = true;
    bool highlighted_ = false;
};

}  // namespace bb
