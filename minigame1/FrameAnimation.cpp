/*
 * Turns a list of sprite frame names into a timed animation; the keyed overload looks the list up
 * and hands it to the other.
 */
#include "minigame1/FrameAnimation.h"

#include "engine/core/ValueMapReads.h"
#include "engine/resources/Animation.h"

namespace battle {

bb::Animation* createFrameAnimation(const bb::Value& frameNames) {
    if (frameNames.getType() != bb::Value::Type::Vector) return nullptr;
    bb::Animation* animation = bb::Animation::createWithSpriteFrameNames(frameNames.asValueVector(), kFrameDelay, false);
    // An animation without frames becomes null, so callers need only one test.
    return animation->getFrames().empty() ? nullptr : animation;
}

bb::Animation* createFrameAnimation(const bb::ValueMap& entry, const std::string& key) {
    auto found = entry.find(key);
    return found == entry.end() ? nullptr : createFrameAnimation(found->second);
}

}  // namespace battle
