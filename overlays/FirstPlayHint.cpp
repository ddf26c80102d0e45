/*
 * Shows a looping hand sprite on a spot until the settings say its move has been made. showOn
 * builds the hand, places it and starts playMove; moveMade stores the key and fades the hand out,
 * while withdraw takes it away with nothing stored. The hands are not kept in a list: findIn looks
 * them up among the parent's children by key and node name.
 */
#include "overlays/FirstPlayHint.h"

#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "framework/KAVOManager.h"

const char* const FirstPlayHint::kHoldWeaponKey = "HINT_HOLD_WEAPON";
const char* const FirstPlayHint::kSlidePlaneKey = "HINT_SLIDE_PLANE";
const char* const FirstPlayHint::kTapReloadKey = "HINT_TAP_RELOAD";
const char* const FirstPlayHint::kNodeName = "hint_hand";

namespace {

const char* const kPicture = "hint_hand.png";
// The fingertip in the picture (124 x 156, from its lower-left corner): the anchor, so that
// the position is the spot the finger touches.
const bb::Vec2 kFingertip(41.0f / 124.0f, 1.0f - 10.0f / 156.0f);

}  // namespace

bool FirstPlayHint::isDone(const std::string& key) { return KAVOManager::getInstance()->getBoolForKey(key, false); }

FirstPlayHint* FirstPlayHint::showOn(bb::Node* parent, const bb::Vec2& point, Move move, const std::string& key,
                                     float turn) {
    if (!parent || isDone(key) || findIn(parent, key)) return nullptr;
    FirstPlayHint* hint = bb::initAndAutorelease(new FirstPlayHint(), &FirstPlayHint::initWith, move, key);
    if (!hint) {
        bb::log("hint: no picture %s; no hand for %s", kPicture, key.c_str());
        return nullptr;
    }
    hint->setPosition(point);
    hint->setRotation(turn);
    parent->addChild(hint, kZOrder);
    // Comes after setPosition and setRotation because playMove reads both: it turns the angle into
    // a press direction and shifts the hand back from the given point.
    hint->playMove();
    return hint;
}

void FirstPlayHint::moveMade(bb::Node* parent, const std::string& key) {
    if (!isDone(key)) KAVOManager::getInstance()->setBoolForKey(key, true);
    FirstPlayHint* hint = findIn(parent, key);
    if (!hint) return;
    hint->setName("");   // on its way out: not found again, nor by the runner
    // The looping move would otherwise keep running beside the fade.
    hint->stopAllActions();
    hint->runAction(bb::Sequence::create(bb::FadeOut::create(kFadeTime), bb::RemoveSelf::create()));
}

bool FirstPlayHint::withdraw(bb::Node* parent, const std::string& key) {
    FirstPlayHint* hint = findIn(parent, key);
    if (!hint) return false;
    hint->removeFromParent();
    return true;
}

bool FirstPlayHint::initWith(Move move, const std::string& key) {
    if (!initWithFile(kPicture)) return false;
    m_move = move;
    m_key = key;
    setName(kNodeName);
    setAnchorPoint(kFingertip);
    return true;
}

FirstPlayHint* FirstPlayHint::findIn(bb::Node* parent, const std::string& key) {
    if (!parent) return nullptr;
    for (bb::Node* child : parent->getChildren()) {
        auto* hint = dynamic_cast<FirstPlayHint*>(child);
        // Only direct children are searched. The name test passes over a hand that moveMade is
        // already fading out, so a second moveMade does not restart its fade.
        if (hint && hint->m_key == key && hint->getName() == kNodeName) return hint;
    }
    return nullptr;
}

// One round of the move from the resting hand (finger just above the spot), then again.
void FirstPlayHint::playMove() {
    // Along the finger: a turned hand presses the way it points.
    const float radians = getRotation() * 3.14159265f / 180.0f;
    // Rotation is clockwise from straight up, hence sine for x and cosine for y: 0 degrees gives
    // (0, 1), and 135 gives about (0.71, -0.71), which times kPressDepth 14 is a press of about
    // (9.9, -9.9).
    const bb::Vec2 pointing(std::sin(radians), std::cos(radians));
    const bb::Vec2 down = pointing * kPressDepth;
    const bb::Vec2 up = pointing * -kPressDepth;
    std::vector<bb::FiniteTimeAction*> round;
    // The steps of a round must add up to no movement, or the hand would drift further with every
    // repeat. A Hold round lasts 0.25 + 0.8 + 0.25 + 0.5 = 1.8 s, rest included.
    switch (m_move) {
    case Move::Hold:
        round = {bb::EaseSineOut::create(bb::MoveBy::create(kPressTime, down)), bb::DelayTime::create(kHoldTime),
                 bb::EaseSineIn::create(bb::MoveBy::create(kPressTime, up))};
        break;
    case Move::Slide:
        round = {bb::EaseSineOut::create(bb::MoveBy::create(kPressTime, down)),
                 bb::EaseSineInOut::create(bb::MoveBy::create(kSlideTime, bb::Vec2(kSlideDistance, 0))),
                 bb::EaseSineInOut::create(bb::MoveBy::create(kSlideTime, bb::Vec2(-kSlideDistance, 0))),
                 bb::EaseSineIn::create(bb::MoveBy::create(kPressTime, up))};
        break;
    case Move::Tap:
        round = {bb::MoveBy::create(kTapTime, down), bb::MoveBy::create(kTapTime, up), bb::MoveBy::create(kTapTime, down),
                 bb::MoveBy::create(kTapTime, up)};
        break;
    }
    round.push_back(bb::DelayTime::create(kRestTime));
    setPosition(getPosition() + up);   // resting just above the spot
    runAction(bb::RepeatForever::create(bb::Sequence::create(round)));
}
