#pragma once

#include "overlays/MiniGameDialog.h"

// What the pause overlay sends as the action of callback(101, action).
enum PauseLayerTags {
    kPauseResume = 100,    // "resume_btn": the game counts down, then moves again
    kPauseRestart = 101,   // "restart_btn": the game starts afresh
    kPauseClose = 103,     // sent by no button: the overlay goes, the game stays paused
};

// The dialog a paused mini-game shows: resume, restart, sound on or off, home. It flies in
// over a dark veil; resume and restart fly it out first and then tell the delegator; the
// sound buttons switch music and effects in place; home leaves for the home scene at once.
// It blocks no touches itself: the paused game below takes none.
class PauseLayer : public MiniGameDialog {
public:
    static const char* const kLayoutFile;

    static PauseLayer* create();   // null when the dialog's layout cannot be loaded
    static PauseLayer* createPauseLayer(KAVODelegator* delegator);

    bool init() override;

protected:
    PauseLayer() = default;

private:
    void switchEverythingOff();
    void switchEverythingOn();
    void showSoundState(bool on);

    bb::Button* m_soundOn = nullptr;   // in the dialog
    bb::Button* m_soundOff = nullptr;
};
