#pragma once

#include <string>

#include "framework/DialogLayer.h"

class KAVODelegator;

// What the pause and game-over overlays share: the dialog flown in over the veil, the
// mini-game they report to, the flight out that ends in the report, and the home button.
class MiniGameDialog : public DialogLayer {
public:
    static const char* const kPanel;   // every button and text sits under it

    void setDelegator(KAVODelegator* delegator) { m_delegator = delegator; }
    KAVODelegator* getDelegator() const { return m_delegator; }
    // The closing flight is over: the delegator hears (this overlay's tag, action).
    void onActionEnded(int action);

protected:
    MiniGameDialog() = default;
    // False when the layout cannot be loaded: without its dialog the overlay would be a dark
    // veil with no way out, so none is made.
    bool initDialog(const char* layoutFile);
    // The click sound, the closing flight, then onActionEnded(action).
    void closeWith(int action);
    // Gives "home_btn" its handler: the click sound, then the home scene at once.
    void attachHomeButton();

private:
    KAVODelegator* m_delegator = nullptr;   // not owned
};
