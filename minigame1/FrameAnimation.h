#pragma once

#include <string>

#include "engine/core/Value.h"

namespace bb {
class Animation;
}

// The battle's flip-books: the frames an array of the battle file names, in order, 0.1 s each,
// the last frame left showing at the end. A name no loaded sheet has is left out (the frame
// cache logs it); an array with no known frame at all gives no animation, so the weapon,
// bullet or enemy behaves as if the file had not named one.
namespace battle {

constexpr float kFrameDelay = 0.1f;   // seconds per frame

// A new animation, autoreleased, or null (not an array, or no frame found).
bb::Animation* createFrameAnimation(const bb::Value& frameNames);

// The animation under `key` of `entry`, or null when the key is absent.
bb::Animation* createFrameAnimation(const bb::ValueMap& entry, const std::string& key);

}  // namespace battle
