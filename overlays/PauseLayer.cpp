/*
 * Builds the pause dialog and turns its taps into actions. Resume and restart pass their tag to
 * closeWith, while the two sound buttons write the manager's music and sound switches and then
 * swap which of them is visible. Both sound buttons are looked up before init first calls
 * showSoundState, which works on the stored pointers.
 */
#include "overlays/PauseLayer.h"

#include "engine/core/Create.h"
#include "engine/ui/Button.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"

const char* const PauseLayer::kLayoutFile = "dialog_game_pause.csb";

PauseLayer* PauseLayer::create() { return bb::initAndAutorelease(new PauseLayer()); }

PauseLayer* PauseLayer::createPauseLayer(KAVODelegator* delegator) {
    PauseLayer* layer = create();
    // The delegator arrives only after init has run, so nothing in init can rely on it.
    if (layer) layer->setDelegator(delegator);
    return layer;
}

bool PauseLayer::init() {
    if (!initDialog(kLayoutFile)) return false;

    if (bb::Button* resume = findPanelButton("resume_btn"))
        resume->addClickEventListener([this](bb::Ref*) { closeWith(kPauseResume); });
    if (bb::Button* restart = findPanelButton("restart_btn"))
        restart->addClickEventListener([this](bb::Ref*) { closeWith(kPauseRestart); });
    m_soundOn = findPanelButton("sound_on_btn");
    if (m_soundOn) m_soundOn->addClickEventListener([this](bb::Ref*) { switchEverythingOff(); });
    m_soundOff = findPanelButton("sound_off_btn");
    if (m_soundOff) m_soundOff->addClickEventListener([this](bb::Ref*) { switchEverythingOn(); });
    attachHomeButton();

    // The music switch alone decides which of the two shows.
    showSoundState(KAVOManager::getInstance()->isMusicEnable());
    return true;
}

void PauseLayer::switchEverythingOff() {
    KAVOManager* manager = KAVOManager::getInstance();
    manager->setMusicEnable(false);
    manager->setSoundEnable(false);
    showSoundState(false);
}

void PauseLayer::switchEverythingOn() {
    KAVOManager* manager = KAVOManager::getInstance();
    manager->setMusicEnable(true);
    manager->setSoundEnable(true);
    manager->playBackgroundMusic(sound::kGameMusic);
    showSoundState(true);
    // After both switches, so the click is heard.
    manager->playEffect(sound::kPressed);
}

// The visible button shows the present state and its tap leads to the other one: with on true,
// m_soundOn shows and switches off. Either may be null when the layout lacks it.
void PauseLayer::showSoundState(bool on) {
    if (m_soundOn) m_soundOn->setVisible(on);
    if (m_soundOff) m_soundOff->setVisible(!on);
}
