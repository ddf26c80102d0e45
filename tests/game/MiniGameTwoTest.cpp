// The shooting gallery on the test driver: the clock, the draws, scoring by distance, the
// blaster and its reload, pausing by freezing the tree, and layouts that lack pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/runtime/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "minigame2/MiniGameTwo.h"
#include "overlays/CountingLayer.h"
#include "scenes/ChoosingScene.h"
#include "scenes/ConfirmLayer.h"
#include "scenes/SelectGameScene.h"
#include "tests/game/GameFixture.h"

using MiniGame2::MiniGameTwo;

namespace {

// A fixture layout with the gallery's names; `without` leaves nodes out, and targets 1 and 2
// can stand on the same spot. No timeline, so nothing moves.
std::string galleryLayout(const std::vector<std::string>& without = {}, bool overlapOneAndTwo = false) {
    // With the default empty list nothing is left out and the layout is complete.
    auto has = [&](const std::string& name) {
        for (const std::string& n : without)
            if (n == name) return false;
        return true;
    };
    std::string s = "<layout size=\"1335,890\">\n  <sheet file=\"minigame2.plist\"/>\n";
    // The targets are children of the background, so leaving out the background removes all six of
    // them as well.
    if (has("background")) {
        s += "  <sprite name=\"background\" position=\"667.5,445\" image=\"mg2_background.jpg\">\n";
        // Two rows of three, in background units. With the overlap switched on, target_2 takes the
        // place of target_1.
        const char* places[] = {"330,640", overlapOneAndTwo ? "330,640" : "667,640", "1005,640",
                                "220,350", "667,350", "1115,350"};
        for (int i = 1; i <= 6; ++i) {
            std::string name = "target_" + std::to_string(i);
            // Places are picked by number, so leaving out one target does not shift the others.
            if (!has(name)) continue;
            s += "    <sprite name=\"" + name + "\" source=\"frame\" image=\"minigame2/mg2_target_red.png\" position=\"" +
                 places[i - 1] + "\"/>\n";
        }
        s += "  </sprite>\n";
    }
    if (has("panel_timer")) {
        s += "  <node name=\"panel_timer\">\n";
        if (has("text_timer")) s += "    <text name=\"text_timer\" font=\"Coalition.ttf\" text=\"1:00\"/>\n";
        s += "  </node>\n";
    }
    // Leaving out the panel also drops the reload sprite and the dart counter inside it, whereas
    // each of those can be left out alone.
    if (has("panel_reload")) {
        s += "  <node name=\"panel_reload\">\n";
        if (has("sprite_reload"))
            s += "    <sprite name=\"sprite_reload\" source=\"frame\" image=\"minigame2/mg2_reload.png\" position=\"-100,90\"/>\n";
        if (has("text_bullet")) s += "    <text name=\"text_bullet\" font=\"Coalition.ttf\" text=\"10/10\" position=\"-250,90\"/>\n";
        s += "  </node>\n";
    }
    if (has("sprite_hand")) s += "  <sprite name=\"sprite_hand\" source=\"frame\" image=\"minigame2/mg2_hand.png\"/>\n";
    return s + "</layout>\n";
}

class MiniGameTwoTest : public GameFixture {
protected:
    // The gallery layer of a gallery scene (its first child), or null when it is not one.
    static MiniGameTwo* galleryOf(bb::Scene* scene) { return dynamic_cast<MiniGameTwo*>(scene->getChildren().at(0)); }
    // The gallery, started: the scene entered and its first targets shown.
    MiniGameTwo* start(long seed = 7) {
        // createScene gives null for a layout that cannot be played. EXPECT is used with an
        // explicit return because ASSERT works only in functions that return void.
        bb::Scene* scene = MiniGameTwo::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        bb::seedRandom(seed);   // after init's own seeding, so the draws repeat
        runScene(scene);
        return galleryOf(scene);
    }
    // Fixture layouts under the gallery's own name, found before the built one.
    void useFixtureLayout(const std::string& source) {
        // The folder goes to the front of the search order so that this file wins over the built
        // layout of the same name. Repeated calls add the folder again, which leaves the order of
        // the winners unchanged.
        writeLayout(MiniGameTwo::kLayoutFile, source);
        bb::FileUtils* files = bb::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), tempDir());
        files->setSearchPaths(paths);
    }
    // A missing text gives a marker that equals no expected string, so the comparison fails with a
    // readable message instead of a null access.
    std::string text(const std::string& name) const {
        bb::Text* t = find<bb::Text>(name);
        return t ? t->getString() : "<none>";
    }
    // Touches the field at a world point (press and release, nothing stepped between).
    void shootAt(const bb::Vec2& at) {
        touchDown(at);
        touchUp(at);
    }
    // A point where no target can be: the counter at the bottom left.
    bb::Vec2 emptySpot() const { return bb::Vec2(60, 30); }
    // Read afresh on each call, so it follows the sprite to wherever the current scene has placed
    // it.
    bb::Vec2 reloadSpot() const { return worldCentre(find("sprite_reload")); }
    int effects(const char* file) const { return soundCalls("playEffect", file); }
    // Which of the four sounds plays may vary, so the tests count their sum: one hit adds exactly
    // one.
    int hitSounds() const {
        return effects("sound/sound04.wav") + effects("sound/sound05.wav") + effects("sound/sound06.wav") +
               effects("sound/sound07.wav");
    }
    int missSounds() const { return effects("sound/sound13.wav") + effects("sound/sound14.wav"); }
    // The texts of the points that pop up (children of the game layer).
    std::vector<int> poppedPoints(MiniGameTwo* game) const {
        std::vector<int> out;
        // Only direct children are looked at. The clock and the dart counter sit deeper in the
        // layout; std::stoi would read their texts 1:00 and 10/10 as 1 and 10 and mistake them for
        // points.
        for (bb::Node* child : game->getChildren())
            if (auto* label = dynamic_cast<bb::Text*>(child)) out.push_back(std::stoi(label->getString()));
        return out;
    }
};

TEST_F(MiniGameTwoTest, StartsAtOneMinuteWithAFullBlasterAndOneOrTwoTargets) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text("text_timer"), "1:00");
    EXPECT_EQ(text("text_bullet"), "10/10") << "the layout's text until the first shot";
    EXPECT_EQ(game->getBullets(), 10);
    EXPECT_EQ(game->getTimeLeft(), 60);
    EXPECT_EQ(game->getTotal(), 0);
    ASSERT_EQ(game->getAllTargets().size(), 6u);

    // The art is made for 1335 x 890 and is stretched over the visible area.
    bb::Node* background = game->getBackground();
    // The two axes are scaled separately, about 0.767 across and 0.863 up, so the art fills the
    // view without keeping its proportions.
    EXPECT_FLOAT_EQ(background->getScaleX(), 1024.0f / 1335);
    EXPECT_FLOAT_EQ(background->getScaleY(), 768.0f / 890);
    EXPECT_EQ(background->getPosition(), bb::Vec2(512, 384));
    // The timer panel hangs from the middle of the top edge and the reload panel sits in the
    // bottom right corner.
    EXPECT_EQ(find("panel_timer")->getPosition(), bb::Vec2(512, 768));
    EXPECT_EQ(find("panel_reload")->getPosition(), bb::Vec2(1024, 0));
    EXPECT_FLOAT_EQ(find("sprite_hand")->getPositionX(), 1024.0f * 2 / 3);

    // At 40 s or more left a draw shows at most two; shown targets carry their index as tag.
    size_t shown = game->getActiveTargets().size();
    EXPECT_GE(shown, 1u);
    EXPECT_LE(shown, 2u);
    for (int i = 0; i < 6; ++i) {
        bb::Sprite* target = game->getAllTargets().at(static_cast<size_t>(i));
        bool active = false;
        for (bb::Sprite* a : game->getActiveTargets()) active = active || a == target;
        // Checked in both directions: a listed target must be visible, and an unlisted one must be
        // hidden.
        EXPECT_EQ(target->isVisible(), active) << "target_" << i + 1;
        if (active) {
            // Tags count from 1 while the list counts from 0, so the target at index 0 carries tag
            // 1.
            EXPECT_EQ(target->getTag(), i + 1);
        }
    }
}

// The number of targets is drawn at random, so one lucky seed would prove little; each pass opens
// a new scene with its own seed.
TEST_F(MiniGameTwoTest, FirstDrawNeverShowsMoreThanTwoWhateverTheSeed) {
    for (long seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        MiniGameTwo* game = start(seed);
        ASSERT_NE(game, nullptr);
        EXPECT_GE(game->getActiveTargets().size(), 1u);
        EXPECT_LE(game->getActiveTargets().size(), 2u);
    }
}

TEST_F(MiniGameTwoTest, MostTargetsPerDrawGrowAsTimeRunsOut) {
    struct Case {
        int secondsLeft, most;
    };
    // The cases stand on both sides of each step: 40 and 39, 20 and 19, 10 and 9, plus the two
    // ends of the clock.
    for (Case c : {Case{60, 2}, Case{40, 2}, Case{39, 3}, Case{20, 3}, Case{19, 4}, Case{10, 4}, Case{9, 5}, Case{0, 5}}) {
        EXPECT_EQ(MiniGameTwo::mostTargetsFor(c.secondsLeft), c.most) << c.secondsLeft << " s left";
    }
}

TEST_F(MiniGameTwoTest, LateHitsBringUpMoreTargetsThanEarlyOnes) {
    // New targets after one hit, with a minute and with 5 s on the clock, over a few seeds
    // (a draw of a target already up is spent, so a hit may bring none).
    auto newAfterAHit = [&](long seed, float wait) {
        // Each call opens a new gallery, so the early and the late measurement of a seed do not
        // influence each other.
        MiniGameTwo* game = start(seed);
        advance(wait);
        bb::Sprite* first = game->getActiveTargets().at(0);
        // Counted while the target about to be hit is still in the list. The hit removes one, so
        // the new ones are after + 1 - before: with 2 up and 3 afterwards, 3 + 1 - 2 = 2 came in.
        size_t before = game->getActiveTargets().size();
        shootAt(worldCentre(first));
        EXPECT_FALSE(first->isVisible());
        return static_cast<int>(game->getActiveTargets().size() + 1 - before);
    };
    int mostEarly = 0, mostLate = 0;
    for (long seed = 1; seed <= 8; ++seed) {
        int early = newAfterAHit(seed, 0);
        // After 55 s the clock shows 5, which is in the range where a draw may bring five.
        int late = newAfterAHit(seed, 55);
        EXPECT_LE(early, 2) << "seed " << seed;
        EXPECT_LE(late, 5) << "seed " << seed;
        mostEarly = std::max(mostEarly, early);
        mostLate = std::max(mostLate, late);
    }
    // The upper limits above would also hold if the draws never grew. This demands that at least
    // one of the eight late hits brought three or more.
    EXPECT_GT(mostLate, 2) << "with 0-9 s left a draw may bring up to five";
}

TEST_F(MiniGameTwoTest, ClockCountsDownAndTheGameEndsOnTheTickAfterZero) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    // One frame short of a second, so the first tick must fall on the 60th frame and not earlier.
    advanceFrames(59);
    EXPECT_EQ(text("text_timer"), "1:00");
    advanceFrames(1);
    // The starting text comes from the layout as 1:00; from the first tick on the game writes two
    // digits for the minutes.
    EXPECT_EQ(text("text_timer"), "00:59");
    // 51 s have passed in all, leaving 9.
    advance(50);
    EXPECT_EQ(text("text_timer"), "00:09");
    advance(9);
    EXPECT_EQ(text("text_timer"), "00:00");
    EXPECT_EQ(game->getTimeLeft(), 0);
    EXPECT_FALSE(game->isGameOver());
    // Zero is still shown for a full second; the game ends on the tick that finds no time left.
    advance(1);
    EXPECT_TRUE(game->isGameOver()) << "61 s after the start";
    EXPECT_EQ(text("text_timer"), "00:00");

    // Over: touches are ignored and the tree stands still.
    int bullets = game->getBullets();
    // One touch would be a miss and the other a reload if touches still counted, so both the dart
    // count and the sounds must stay as they were.
    shootAt(emptySpot());
    shootAt(reloadSpot());
    EXPECT_EQ(game->getBullets(), bullets);
    EXPECT_EQ(missSounds(), 0);
    EXPECT_EQ(effects("sound/sound03.wav"), 0);
    bb::Sprite* target = game->getActiveTargets().at(0);
    bb::Vec2 held = target->getPosition();
    advance(1);
    EXPECT_EQ(target->getPosition(), held) << "the move timeline is frozen";
}

TEST_F(MiniGameTwoTest, CentreScoresHundredWithTheChimeAndACornerScoresOne) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    bb::Sprite* first = game->getActiveTargets().at(0);
    // The rectangle is kept from before the shot, because the hit hides the target and may change
    // what is up.
    bb::Rect rect = MiniGameTwo::hitRectOf(first);
    bb::Vec2 centre = rect.origin + bb::Vec2(rect.size.width / 2, rect.size.height / 2);
    shootAt(centre);
    EXPECT_EQ(game->getTotal(), 100);
    EXPECT_EQ(effects("sound/sound10.wav"), 1) << "a bull's-eye";
    EXPECT_EQ(hitSounds(), 1) << "and one of the four hit sounds";
    EXPECT_EQ(missSounds(), 0);
    EXPECT_FALSE(first->isVisible());
    // A hit costs a dart just as a miss does.
    EXPECT_EQ(text("text_bullet"), "9/10");
    EXPECT_GE(game->getActiveTargets().size(), 1u) << "new targets at once";
    for (bb::Sprite* t : game->getActiveTargets()) EXPECT_NE(t, first) << "the target just hit is excluded";

    // The points rise 20 units in 0.5 s and go; the burst fades out in the background.
    auto* points = dynamic_cast<bb::Text*>(game->getChildren().at(game->getChildrenCount() - 1));
    // The label was added by the shot, so it is expected as the last child; the cast and this
    // check catch it if something else is there.
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getString(), "100");
    EXPECT_EQ(points->getPosition(), centre);
    // Counted after the hit, so the burst is included and must be missing from the count once it
    // has faded.
    size_t backgroundChildren = game->getBackground()->getChildrenCount();
    advance(0.25f);
    // Half of the 0.5 s has gone, so the label has risen about 10 of its 20 units.
    EXPECT_NEAR(points->getPositionY(), centre.y + 10, 1.0f);
    // 0.55 s in all, just past the end of the rise. The label has left the tree by now, so its
    // pointer must not be used any more.
    advance(0.3f);
    EXPECT_TRUE(poppedPoints(game).empty());
    EXPECT_EQ(game->getBackground()->getChildrenCount(), backgroundChildren - 1) << "the burst removed itself";

    // The lower-left corner of another target's rectangle: 1, never 0, and no chime.
    bb::Sprite* second = game->getActiveTargets().at(0);
    // The corner is a full half diagonal away, which works out as 0 points and is raised to 1: 100
    // + 1 = 101.
    shootAt(MiniGameTwo::hitRectOf(second).origin);
    EXPECT_EQ(game->getTotal(), 101);
    EXPECT_EQ(effects("sound/sound10.wav"), 1);
    EXPECT_EQ(hitSounds(), 2);
}

// Points fall evenly from 100 at the centre to 0 at a corner, are cut to a whole number and never
// go below 1. The rectangle is given directly, so no scene is needed.
TEST_F(MiniGameTwoTest, PointsByDistanceFromTheCentre) {
    const bb::Rect rect(100, 200, 176, 176);   // half diagonal 124.45
    struct Case {
        bb::Vec2 at;
        int points;
    };
    const Case cases[] = {
        {{188, 288}, 100},   // centre
        {{100, 200}, 1},     // a corner: 0 becomes 1
        {{276, 376}, 1},     // the opposite corner
        {{188, 200}, 29},    // middle of an edge: (1 - 88 / 124.45) x 100 = 29.3
        {{200, 300}, 86},    // 16.97 off: 86.4, truncated
        {{206.5f, 288}, 85}, // 18.5 off: 85.1
    };
    for (const Case& c : cases) EXPECT_EQ(MiniGameTwo::pointsFor(rect, c.at), c.points) << c.at.x << "," << c.at.y;
}

// The chime's edge in play: above 84 points it sounds, at 84 it does not.
TEST_F(MiniGameTwoTest, TheBullsEyeChimeStartsAt85Points) {
    // The offsets are chosen to land halfway between whole points: 0.155 gives 84.5, cut to 84,
    // and 0.145 gives 85.5, cut to 85. Small float errors therefore cannot move a shot across the
    // edge.
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    const struct {
        float offCentre;   // a fraction of the half diagonal
        int points;
        int chimes;        // so far
    } shots[] = {{0.155f, 84, 0}, {0.145f, 85, 1}, {0.165f, 83, 1}, {0.0f, 100, 2}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.points);
        // Read again for each shot, since the previous hit replaced the target and the targets
        // move.
        const bb::Rect rect = MiniGameTwo::hitRectOf(game->getActiveTargets().at(0));
        const float halfDiagonal = std::hypot(rect.size.width, rect.size.height) / 2;
        const bb::Vec2 centre = rect.origin + bb::Vec2(rect.size.width / 2, rect.size.height / 2);
        shootAt(centre + bb::Vec2(shot.offCentre * halfDiagonal, 0));
        const std::vector<int> shown = poppedPoints(game);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), shot.points);
        // The expected number is a running total, so a shot below the edge must leave it
        // unchanged.
        EXPECT_EQ(effects("sound/sound10.wav"), shot.chimes);
        advance(0.6f);   // the pop-up goes
    }
}

TEST_F(MiniGameTwoTest, TheScoreIsThePlainSumOfTheHits) {
    MiniGameTwo* game = start(3);
    ASSERT_NE(game, nullptr);
    int sum = 0;
    // Fractions of the rectangle's width at half its height, so the shots differ in distance from
    // the centre and score differently.
    const float offsets[] = {0.5f, 0.3f, 0.05f, 0.7f, 0.45f};
    for (float f : offsets) {
        bb::Rect rect = MiniGameTwo::hitRectOf(game->getActiveTargets().at(0));
        shootAt(rect.origin + bb::Vec2(rect.size.width * f, rect.size.height * 0.5f));
        std::vector<int> shown = poppedPoints(game);
        ASSERT_FALSE(shown.empty());
        // The expected sum comes from the points shown to the player, which ties the pop-ups to
        // the total.
        sum += shown.back();
        shootAt(emptySpot());   // a miss costs a dart and nothing else
        advance(0.6f);          // the pop-up goes
    }
    EXPECT_EQ(game->getTotal(), sum);
    EXPECT_EQ(missSounds(), 5);
    EXPECT_EQ(hitSounds(), 5);
    // Five hits and five misses use up all ten darts without a reload.
    EXPECT_EQ(game->getBullets(), 0);
}

TEST_F(MiniGameTwoTest, OverlappingTargetsOnlyTheOneShownFirstIsHit) {
    // The fixture layout has no timeline, so the two targets stay exactly on top of each other.
    useFixtureLayout(galleryLayout({}, true));
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    // Both up (a target already shown keeps its place in the order).
    game->createTarget(2);
    // The opening draw may already have shown either target, so the order in which they came up is
    // not known here and is looked up below.
    game->createTarget(1);
    bb::Sprite* one = game->getAllTargets().at(0);
    bb::Sprite* two = game->getAllTargets().at(1);
    ASSERT_EQ(MiniGameTwo::hitRectOf(one).origin, MiniGameTwo::hitRectOf(two).origin);
    // The position in the active list, or -1 for a target that is not in it.
    auto order = [&](bb::Sprite* t) {
        for (size_t i = 0; i < game->getActiveTargets().size(); ++i)
            if (game->getActiveTargets().at(i) == t) return static_cast<int>(i);
        return -1;
    };
    bb::Sprite* earlier = order(one) < order(two) ? one : two;
    bb::Sprite* later = earlier == one ? two : one;
    // Both rectangles start at the same point, so the centre of one is a valid shot at either.
    shootAt(worldCentre(one));
    EXPECT_FALSE(earlier->isVisible()) << "shown earlier, so hit";
    EXPECT_TRUE(later->isVisible()) << "one dart hits one target";
    // Being visible is not enough: the remaining target must also still be listed, or no later
    // shot could hit it.
    EXPECT_GE(order(later), 0);
    EXPECT_EQ(hitSounds(), 1);
}

TEST_F(MiniGameTwoTest, ADrawOfAShownTargetIsSpent) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    // Targets already up from the opening draw are asked for again here, and the count must still
    // come out as six.
    for (int i = 1; i <= 6; ++i) game->createTarget(i);
    ASSERT_EQ(game->getActiveTargets().size(), 6u);
    game->createTarget(3);
    // Every draw now falls on a target that is up, so twenty rounds give a repeated entry plenty
    // of chances to appear.
    for (int round = 0; round < 20; ++round) game->createTargets(0);
    EXPECT_EQ(game->getActiveTargets().size(), 6u) << "all six up: nothing new, no duplicates";
}

TEST_F(MiniGameTwoTest, HitRectangleKeepsTheTargetsOwnSizeOnOtherScreens) {
    struct Case {
        float frameWidth, frameHeight, visibleWidth, visibleHeight;
    };
    // The second screen stretches the art in width only and the portrait one in height only, by
    // 1366 / 890 = 1.53; the first shrinks it both ways.
    for (Case c : {Case{1024, 768, 1024, 768}, Case{1920, 1080, 1366, 768}, Case{768, 1024, 1024, 1366}}) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight);
        // The frame size is set before the scene is built, because the background is scaled to the
        // visible area.
        useFrameSize(c.frameWidth, c.frameHeight);
        bb::Size visible = bb::Director::getInstance()->getVisibleSize();
        ASSERT_FLOAT_EQ(visible.width, c.visibleWidth);
        ASSERT_FLOAT_EQ(visible.height, c.visibleHeight);
        MiniGameTwo* game = start();
        ASSERT_NE(game, nullptr);
        const float sx = c.visibleWidth / 1335, sy = c.visibleHeight / 890;
        EXPECT_FLOAT_EQ(game->getBackground()->getScaleX(), sx);
        EXPECT_FLOAT_EQ(game->getBackground()->getScaleY(), sy);

        bb::Sprite* target = game->getActiveTargets().at(0);
        // The bounding box is in the parent's units and so does not contain the background's
        // scale; the size drawn on screen is this times sx and sy.
        const bb::Size own = target->getBoundingBox().size;   // in background units
        const bb::Rect drawn = bb::Rect(target->convertToWorldSpace(bb::Vec2(0, 0)),
                                        bb::Size(own.width * sx, own.height * sy));
        const bb::Rect hit = MiniGameTwo::hitRectOf(target);
        EXPECT_EQ(hit.origin, drawn.origin) << "starts at the lower-left corner on screen";
        EXPECT_FLOAT_EQ(hit.size.width, own.width);
        EXPECT_FLOAT_EQ(hit.size.height, own.height);

        // Just inside the hit rectangle's upper-right corner: a hit where the target is drawn
        // smaller, a miss where it is drawn larger than the rectangle.
        const bb::Vec2 corner = hit.origin + bb::Vec2(hit.size.width - 1, hit.size.height - 1);
        // The drawing is smaller than the rectangle along at least one axis in each of the three
        // cases, so the corner lies outside it.
        const bool outsideDrawing = corner.x > drawn.getMaxX() || corner.y > drawn.getMaxY();
        if (sx < 1 || sy < 1) {
            EXPECT_TRUE(outsideDrawing);
        }
        shootAt(corner);
        // The shot is about 1.4 units from the corner. For a 176-unit square that is 1.41 /
        // 124.45, or 1.1 points, cut to 1.
        EXPECT_EQ(game->getTotal(), 1) << "scored with the rectangle, not the drawing";

        // Above the rectangle but on the drawing (portrait stretches targets upwards): a miss.
        if (sy > 1) {
            // The first hit has taken its target away, so this shot needs one that is up now.
            bb::Sprite* next = game->getActiveTargets().at(0);
            bb::Rect nextHit = MiniGameTwo::hitRectOf(next);
            // Ten units above the rectangle: a 176-unit target is drawn about 270 high in
            // portrait, so the point at 186 is still on the picture.
            shootAt(nextHit.origin + bb::Vec2(nextHit.size.width / 2, nextHit.size.height + 10));
            EXPECT_EQ(game->getTotal(), 1);
            EXPECT_TRUE(next->isVisible());
        }
    }
}

TEST_F(MiniGameTwoTest, TheLastDartThenTheHintThenAReload) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    // Stops one short of empty, so the last dart can be checked separately.
    for (int shot = 0; shot < 9; ++shot) shootAt(emptySpot());
    EXPECT_EQ(text("text_bullet"), "1/10");
    shootAt(emptySpot());
    EXPECT_EQ(text("text_bullet"), "0/10");
    EXPECT_EQ(game->getBullets(), 0);
    EXPECT_EQ(missSounds(), 10);

    // Empty: the blinking hint and the dud sound; nothing is used up, nothing is hit.
    size_t children = game->getChildrenCount();
    // A copy of the list from before the shot, needed to tell the hint from the children that were
    // already there.
    const bb::RefVector<bb::Node> before = game->getChildren();
    bb::Rect target = MiniGameTwo::hitRectOf(game->getActiveTargets().at(0));
    // Aimed at the centre of a live target, so a score that stays 0 shows that no dart flew.
    shootAt(target.origin + bb::Vec2(target.size.width / 2, target.size.height / 2));
    EXPECT_EQ(effects("sound/sound08.wav"), 1);
    EXPECT_EQ(game->getTotal(), 0);
    EXPECT_EQ(missSounds(), 10);
    EXPECT_EQ(game->getBullets(), 0);
    ASSERT_EQ(game->getChildrenCount(), children + 1);
    // The one new child (the first-play hand, drawn above the game, may come after it).
    bb::Sprite* hint = nullptr;
    // The new child is found by comparison with the earlier list and not by its place, because the
    // hint need not be the last one.
    for (bb::Node* child : game->getChildren())
        if (!before.contains(child)) hint = dynamic_cast<bb::Sprite*>(child);
    ASSERT_NE(hint, nullptr);
    // Half the width and five sixths of the height of the 1024 by 768 view.
    EXPECT_EQ(hint->getPosition(), bb::Vec2(512, 640));
    // The hint is gone after this step, so its pointer is not used again.
    advance(0.55f);
    EXPECT_EQ(game->getChildrenCount(), children) << "the hint blinked three times and went";

    shootAt(reloadSpot());
    EXPECT_EQ(text("text_bullet"), "10/10");
    EXPECT_EQ(game->getBullets(), 10);
    EXPECT_EQ(effects("sound/sound03.wav"), 1);
}

TEST_F(MiniGameTwoTest, ReloadingWithDartsLeftRefillsWithoutFiring) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    for (int shot = 0; shot < 3; ++shot) shootAt(emptySpot());
    EXPECT_EQ(text("text_bullet"), "7/10");
    // No frame has been stepped since the shots, so their recoil has not moved the hand yet and
    // this is its resting place.
    bb::Vec2 hand = find("sprite_hand")->getPosition();
    shootAt(reloadSpot());
    EXPECT_EQ(text("text_bullet"), "10/10");
    EXPECT_EQ(game->getBullets(), 10);
    // The three misses from above and no fourth.
    EXPECT_EQ(missSounds(), 3) << "the reload tap is no shot";
    EXPECT_EQ(effects("sound/sound03.wav"), 1);
    advance(0.3f);
    EXPECT_NEAR(find("sprite_hand")->getPositionX(), hand.x, 0.01f) << "three recoils, and back";
    EXPECT_NEAR(find("sprite_hand")->getPositionY(), hand.y, 0.01f);
}

TEST_F(MiniGameTwoTest, AShotKicksTheBlasterBackAndForth) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    bb::Node* hand = find("sprite_hand");
    const bb::Vec2 rest = hand->getPosition();
    shootAt(emptySpot());
    // The kick takes 0.1 s out, 30 units right and 30 down, and another 0.1 s back.
    advance(0.1f);
    EXPECT_NEAR(hand->getPositionX(), rest.x + 30, 0.01f);
    EXPECT_NEAR(hand->getPositionY(), rest.y - 30, 0.01f);
    advance(0.1f);
    EXPECT_EQ(hand->getPosition(), rest);
}

TEST_F(MiniGameTwoTest, PauseFreezesTheWholeTreeAndResumeThawsIt) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    // One tick has passed and half of the next second, so the clock stands at 00:59.
    advance(1.5f);
    shootAt(emptySpot());   // a recoil under way
    // Three frames are 0.05 s, about halfway through the outward kick, so a recoil that went on
    // would be noticed.
    advanceFrames(3);
    bb::Node* hand = find("sprite_hand");
    bb::Sprite* target = game->getActiveTargets().at(0);
    const bb::Vec2 handAt = hand->getPosition(), targetAt = target->getPosition();

    game->mPause();
    // Long enough for three ticks if the timer were still running.
    advance(3);
    EXPECT_EQ(text("text_timer"), "00:59") << "the timer stands";
    EXPECT_EQ(hand->getPosition(), handAt) << "the recoil stands";
    EXPECT_EQ(target->getPosition(), targetAt) << "the move timeline stands";
    shootAt(emptySpot());
    EXPECT_EQ(game->getBullets(), 9) << "the touch listener is paused too";

    game->mResume();
    // Play time is now 1.5 + 0.05 + 0.5 = 2.05 s, so exactly the second tick has come; the 3 s of
    // pause are not made up for.
    advance(0.5f);
    EXPECT_EQ(text("text_timer"), "00:58");
    EXPECT_NE(target->getPosition(), targetAt);
    shootAt(emptySpot());
    EXPECT_EQ(game->getBullets(), 8);
}

TEST_F(MiniGameTwoTest, RestartBuildsAFreshScene) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    // A dart and some seconds are used up first, so that the full values below can only belong to
    // a new game.
    shootAt(emptySpot());
    advance(5);
    bb::Scene* old = runningScene();
    game->restartGame();
    advanceFrames(1);
    // The old scene is compared by address only, since it may be gone after the switch; the same
    // goes for the old game pointer.
    ASSERT_NE(runningScene(), old);
    auto* fresh = galleryOf(runningScene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getBullets(), 10);
    EXPECT_EQ(fresh->getTimeLeft(), 60);
    EXPECT_EQ(text("text_timer"), "1:00");
}

TEST_F(MiniGameTwoTest, LayoutsThatLackWhatThePlayNeedsGiveNoScene) {
    struct Case {
        const char* missing;
        bool playable;
    };
    // The background, each target and the reload sprite are needed for play. The hand, the clock
    // and the dart counter only show something, so the game must do without them.
    const Case cases[] = {{"background", false}, {"target_4", false},     {"sprite_reload", false},
                          {"panel_reload", false}, {"sprite_hand", true}, {"panel_timer", true},
                          {"text_timer", true},    {"text_bullet", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Each pass writes under the same file name, so a cached layout from the pass before would
        // hide the new one.
        bb::LayoutLoader::purgeCache();
        useFixtureLayout(galleryLayout({c.missing}));
        bb::Scene* scene = MiniGameTwo::createScene();
        EXPECT_EQ(scene != nullptr, c.playable);
        if (!scene) continue;
        runScene(scene);
        auto* game = galleryOf(scene);
        // It plays without the piece: a shot, a reload, a tick.
        shootAt(emptySpot());
        EXPECT_EQ(game->getBullets(), 9);
        advance(1.2f);
        // 1.2 s hold one tick, which must count down even when there is no text to show it.
        EXPECT_EQ(game->getTimeLeft(), 59);
    }
}

TEST_F(MiniGameTwoTest, AMissingOrBrokenLayoutFileGivesNoScene) {
    // A valid layout is written first only to put the folder at the front of the search order; the
    // next line overwrites that file with text that is no compiled layout.
    useFixtureLayout(galleryLayout());
    writeFile(MiniGameTwo::kLayoutFile, "BBLY but not really a layout");
    bb::LayoutLoader::purgeCache();
    EXPECT_EQ(MiniGameTwo::createScene(), nullptr);
}

// The rest of pausing is the shell's (MiniGameShellTest): here, what it means for the darts.
TEST_F(MiniGameTwoTest, NeitherThePauseTapNorATouchDuringTheCountDownIsAShot) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    tapNode(find("button_pause"));
    EXPECT_EQ(game->getBullets(), 10) << "the pause tap is no shot";
    advance(0.35f);   // the dialog has flown in
    tapNode(find("resume_btn"));
    advance(0.35f);   // and out again
    // Play must still be held here, by the count-down this time, or the next shot would prove
    // nothing.
    ASSERT_NE(dynamic_cast<CountingLayer*>(game->getChildByTag(102)), nullptr);
    shootAt(emptySpot());
    EXPECT_EQ(game->getBullets(), 10) << "the count-down swallows touches";
    // A little more than the three seconds of the count-down.
    advance(3.1f);
    ASSERT_EQ(game->getChildByTag(102), nullptr);
    shootAt(emptySpot());
    EXPECT_EQ(game->getBullets(), 9);
}

TEST_F(MiniGameTwoTest, OverlayReportsThatOpenNothing) {
    MiniGameTwo* game = start();
    ASSERT_NE(game, nullptr);
    tapNode(find("button_pause"));
    ASSERT_NE(game->getChildByTag(101), nullptr);
    game->callback(999, 100);   // unknown: nothing
    game->callback(101, 55);    // unknown action of the pause dialog: nothing
    EXPECT_NE(game->getChildByTag(101), nullptr);
    game->callback(101, 103);   // the dialog goes, the game stays frozen
    EXPECT_EQ(game->getChildByTag(101), nullptr);
    // Two seconds would take the clock to 00:58 if closing the dialog had let the game run.
    advance(2);
    EXPECT_EQ(text("text_timer"), "1:00");
    // No count-down was started either, so nothing will thaw the game by itself and the test
    // resumes it directly.
    EXPECT_EQ(game->getChildByTag(102), nullptr);

    game->mResume();
    advance(1);
    EXPECT_EQ(text("text_timer"), "00:59");
    game->callback(100, 0);   // "pause yourself": frozen, under the pause dialog
    EXPECT_NE(game->getChildByTag(101), nullptr) << "frozen with no dialog, the pause button too, there is no way on";
    advance(2);
    EXPECT_EQ(text("text_timer"), "00:59");
}

TEST_F(MiniGameTwoTest, TheRobotsCompletionDialogOpensTheGallery) {
    // Starting from 0 makes sure that the 2 checked below was set by the dialog's button.
    SelectGameScene::s_selectGameIndex = 0;
    ChoosingScene::s_AssembleIndex = 2;
    bb::Scene* scene = bb::Scene::create();
    scene->addChild(ConfirmLayer::create());
    runScene(scene);
    // Lets the dialog finish arriving before its button is looked up and tapped.
    advance(0.4f);
    tapNode(find("battle_btn"));
    // Gives the scene change time to take place, since the new scene is not running at the moment
    // of the tap.
    advanceFrames(2);
    EXPECT_EQ(soundCalls("playEffect", "sound/select_game.mp3"), 1);
    EXPECT_EQ(SelectGameScene::s_selectGameIndex, 2);
    ASSERT_NE(runningScene(), scene);
    EXPECT_NE(galleryOf(runningScene()), nullptr);
}

}  // namespace
