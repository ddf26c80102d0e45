#pragma once

#include <functional>
#include <string>

#include "engine/core/Size.h"
#include "engine/scene/LayerColor.h"
#include "framework/GatePass.h"

namespace bb {
class Button;
}

// What every dialog of the game shares (the completion and prompt dialogs, the mini-games'
// pause and game-over overlays): a black veil over the whole screen and a layout that flies
// in from the bottom centre, starting flat (5 % wide, 40 % high) and overshooting a little
// before it settles at full size in the middle; and the flight back out to that sliver.
class DialogLayer : public bb::LayerColor {
public:
    static constexpr uint8_t kVeilOpacity = 180;    // of 255: about 71 % black
    static constexpr float kEntranceTime = 0.3f;    // seconds
    static constexpr float kExitTime = 0.3f;        // seconds
    static constexpr float kStartScaleX = 0.05f;
    static constexpr float kStartScaleY = 0.4f;

    bb::Node* getLayout() const { return m_layout; }
    // A new screen size: the veil covers it and the layout stands in its middle at once (one
    // still flying in arrives there now; one flying out keeps to its way out).
    void onVisibleSizeChanged(const bb::Size& visible) override;

protected:
    DialogLayer() = default;
    // False only when the colour layer cannot be made; a missing layout leaves a bare veil.
    // `panel` is the child of the layout's root that holds the buttons.
    bool initWithLayout(const char* file, const char* panel = "panel_bg");
    // Flies the layout back to the sliver at the bottom centre (easing out, then pulled back a
    // little before it drops) and then runs `then`. The veil stays.
    void flyOut(const std::function<void()>& then);
    // A button under the panel, or null (one log line).
    bb::Button* findPanelButton(const std::string& name) const;
    // Removes the dialog with clean-up (its actions stop); safe from one of its own buttons.
    void closeDialog();
    // A tap on the panel button `name` (when it is there) plays the press sound, runs `action`
    // (when given) and closes the dialog.
    void closeOnTap(const std::string& name, std::function<void()> action = nullptr);
    // For a button that leaves the game: a tap plays the press sound and asks the parental
    // gate (framework/ParentalGate.h); its right answer runs `action` with the gate's pass and
    // closes the dialog, a refused gate leaves the dialog open as it was.
    void closeOnTapBehindGate(const std::string& name, std::function<void(GatePass)> action);
    // The same for a child of another kind (a text, a sprite).
    template <typename T>
    T* findPanelChild(const std::string& name) const {
        T* child = dynamic_cast<T*>(panelChild(name));
        if (!child) logMissing(name);
        return child;
    }

    bb::Node* m_layout = nullptr;   // child of this layer
    std::string m_layoutFile;
    std::string m_panelName;
    bb::Size m_visibleSize;         // the screen's, kept with every change of size
    bool m_flyingOut = false;

private:
    bb::Node* panelChild(const std::string& name) const;
    void logMissing(const std::string& name) const;
};
