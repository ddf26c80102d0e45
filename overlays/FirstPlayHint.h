#pragma once

#include <string>

#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"

// A wordless hand that shows a child the one move a mini-game needs (hold a weapon, slide the
// plane, tap reload) until the child has made it once. The move made is kept in the settings
// under the hint's key, so the hand never comes back, also not in a later run.
//
// The hand takes no touches: a finger on it reaches the thing under it, which is the point.
class FirstPlayHint : public bb::Sprite {
public:
    enum class Move {
        Hold,    // presses down and stays down, then lifts
        Slide,   // presses, slides to one side and back, lifts
        Tap,     // two quick taps
    };

    // Settings keys: true once the child has made that move.
    static const char* const kHoldWeaponKey;   // "HINT_HOLD_WEAPON"
    static const char* const kSlidePlaneKey;   // "HINT_SLIDE_PLANE"
    static const char* const kTapReloadKey;    // "HINT_TAP_RELOAD"
    static const char* const kNodeName;        // "hint_hand", what tests and the runner look for
    static constexpr int kZOrder = 50;         // over the game, under its dialogs (100)

    static bool isDone(const std::string& key);
    // A hand whose fingertip plays `move` on `point` (in the parent's units), added to `parent`;
    // null when the move has been made before, a hand for it is already there, or the picture
    // is missing. `turn` (degrees, clockwise) points the finger: 0 up from below, 180 down from
    // above (onto a button at the bottom edge), 135 down and right (into a lower right corner).
    static FirstPlayHint* showOn(bb::Node* parent, const bb::Vec2& point, Move move, const std::string& key,
                                 float turn = 0.0f);
    // The child made the move: stored (once), and the parent's hand for it fades away.
    static void moveMade(bb::Node* parent, const std::string& key);
    // The parent's hand for `key` goes at once, nothing stored; true when there was one. A
    // screen that re-fits to a new size takes it back and shows it again on the moved spot.
    static bool withdraw(bb::Node* parent, const std::string& key);

    const std::string& getKey() const { return m_key; }
    Move getMove() const { return m_move; }

    // Timings in seconds, distances in design units.
    static constexpr float kPressTime = 0.25f;
    static constexpr float kHoldTime = 0.8f;
    static constexpr float kTapTime = 0.12f;
    static constexpr float kSlideTime = 0.6f;
    static constexpr float kSlideDistance = 150.0f;
    static constexpr float kRestTime = 0.5f;
    static constexpr float kPressDepth = 14.0f;   // how far the finger goes down onto the spot
    static constexpr float kFadeTime = 0.2f;

protected:
    FirstPlayHint() = default;

private:
    bool initWith(Move move, const std::string& key);
    static FirstPlayHint* findIn(bb::Node* parent, const std::string& key);
    void playMove();

    Move m_move = Move::Tap;
    std::string m_key;
};
