#include "overlays/GameOverLayer.h"

#include "engine/core/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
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
    if (bb::Button* more = findPanelButton("moregame_btn"))
        more->addClickEventListener([this](bb::Ref*) { onMoreGames(); });
    // The promotion module's turn: a dialog it shows lies over this overlay.
    KAVODiffuse::getInstance()->diffuse(nullptr, this, 5);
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
    if (m_scoreText) m_scoreText->setString(std::to_string(score));
    if (m_bestText) m_bestText->setString(std::to_string(best));
    manager->reportScore(score, leaderboardId);
    manager->analytics("GAME_OVER", "ENTER", "SCORE", score);
}

void GameOverLayer::onRestart() {
    closeWith(kGameOverRestart);
    // On the tap, not when the game restarts 0.3 s later.
    KAVOManager::getInstance()->analytics("GAME_OVER", "RESTART", "", 0);
}

void GameOverLayer::onMoreGames() {
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    KAVODiffuse::getInstance()->more();
}
