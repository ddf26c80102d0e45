#include "overlays/GameOverLayer.h"

#include "engine/core/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "framework/ParentalGate.h"
#include "framework/SoundFiles.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "scenes/SelectGameScene.h"

const char* const GameOverLayer::kLayoutFile = "dialog_game_over.csb";

GameOverLayer* GameOverLayer::create() { return bb::initAndAutorelease(new GameOverLayer()); }

GameOverLayer* GameOverLayer::createGameOverLayer(KAVODelegator* delegator) {
    GameOverLayer* layer = create();
    if (layer) layer->setDelegator(delegator);
    return layer;
}

std::string GameOverLayer::highScoreKey(int miniGame) { return "GAME_HIGH_SCORE_" + std::to_string(miniGame); }

bool GameOverLayer::init() {
    if (!initDialog(kLayoutFile)) return false;

    m_scoreText = findPanelChild<bb::Text>("text_score");
    m_bestText = findPanelChild<bb::Text>("text_best");
    attachHomeButton();
    if (bb::Button* restart = findPanelButton("restart_btn"))
        restart->addClickEventListener([this](bb::Ref*) { onRestart(); });
    if (bb::Button* more = findPanelButton("moregame_btn")) {
        if (KAVODiffuse::isEnabled()) more->addClickEventListener([this](bb::Ref*) { onMoreGames(); });
        else leaveOutMoreGames(more);
    }
    // The promotion module's turn: a dialog it shows lies over this overlay.
    KAVODiffuse::getInstance()->diffuse(nullptr, this, kDiffusePeriod);
    return true;
}

void GameOverLayer::setScore(int score, std::string leaderboardId) {
    KAVOManager* manager = KAVOManager::getInstance();
    const std::string key = highScoreKey(SelectGameScene::s_selectGameIndex);
    int best = manager->getIntegerForKey(key);
    if (best < score) {
        best = score;
        manager->setIntegerForKey(key, score);
    }
    showNumber(m_scoreText, score, "icon_score");
    showNumber(m_bestText, best, "icon_best");
    manager->reportScore(score, leaderboardId);
    manager->analytics("GAME_OVER", "ENTER", "SCORE", score);
}

// A read-out keeps its place from the layout while it fits; a longer number (a five-digit
// score is 330 units at the star's size) shrinks and centres itself between its icon and the
// panel's right rim instead of running over the icon.
void GameOverLayer::showNumber(bb::Text* text, int value, const char* iconName) {
    if (!text) return;
    text->setScale(1.0f);
    text->setString(std::to_string(value));
    bb::Node* panel = text->getParent();
    bb::Node* icon = panel ? panel->getChildByName(iconName) : nullptr;
    if (!icon) return;
    const float left = icon->getBoundingBox().getMaxX() + kNumberGap;
    const float right = panel->getContentSize().width - kPanelRim;
    const float width = text->getContentSize().width;
    const float x = text->getPositionX();
    if (x - width / 2 >= left && x + width / 2 <= right) return;
    if (width > right - left) text->setScale((right - left) / width);
    text->setPositionX((left + right) / 2);
}

void GameOverLayer::onRestart() {
    closeWith(kGameOverRestart);
    // On the tap, not when the game restarts 0.3 s later.
    KAVOManager::getInstance()->analytics("GAME_OVER", "RESTART", "", 0);
}

void GameOverLayer::onMoreGames() {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    // The maker's page only behind the parental gate; refused, the dialog simply stays.
    ParentalGate::ask(this, [](GatePass pass) { KAVODiffuse::getInstance()->more(std::move(pass)); });
}

// A build without promotion has no more-games button: home and restart share the lower edge,
// spread evenly about the place the three had.
void GameOverLayer::leaveOutMoreGames(bb::Button* more) {
    more->setVisible(false);
    bb::Button* home = findPanelButton("home_btn");
    bb::Button* restart = findPanelButton("restart_btn");
    if (!home || !restart) return;
    const float middle = (home->getPositionX() + more->getPositionX()) / 2;
    const float half = (restart->getPositionX() - home->getPositionX()) / 2;
    home->setPositionX(middle - half);
    restart->setPositionX(middle + half);
}
