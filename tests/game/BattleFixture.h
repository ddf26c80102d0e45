#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "tests/game/GameFixture.h"

class BattleScene;
class BulletSprite;
class EnemySprite;

// The battle against a battle file of the test's own: the built asset tree, except that
// "minigame1/minigame1.xml" is the text given (or absent), in a resource root of its own.
class BattleFixture : public GameFixture {
protected:
    void TearDown() override;

    // nullopt: no battle file at all. `leaveOut`: files of minigame1/ the tree lacks too.
    void useBattleFile(const std::optional<std::string>& text, const std::vector<std::string>& leaveOut = {});
    void useShippedBattleFile();
    // A battle file from its parts: the entries are the <dict> bodies, `extra` more top keys.
    static std::string battleFile(const std::vector<std::string>& weapons, const std::vector<std::string>& enemies,
                                  const std::string& extra = "");
    static std::string frames(const std::string& key, const std::vector<std::string>& names);

    BattleScene* openBattle();              // shown; the weapons start flying in
    // The battle made but never shown (its configurations only), and a plain running layer
    // to put weapons, bullets and enemies on.
    bb::Node* loadBattleOnly();
    BattleScene* openAndStart();            // shown, and played up to the first frame of the game
    void waitForStart();                    // until the last weapon has arrived

    // A listed enemy or bullet of the battle, at a point, with no movement of its own.
    EnemySprite* placeEnemy(const bb::Vec2& at, int kind = 0);
    BulletSprite* placeBullet(const bb::Vec2& at, int weapon = 0);

    std::vector<std::string> logLines;
    BattleScene* battle = nullptr;

    // Frames of the shipped sheets, for hand-made files.
    static constexpr const char* kCannon = "mg1_cannon_hold_1.png";
    static constexpr const char* kJellyWalk = "mg1_jelly_walk_1.png";

private:
    std::string root_;
    BattleScene* loaded_ = nullptr;   // retained
};
