#include "minigame1/FrameAnimation.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Animation.h"

namespace battle {

bb::Animation* createFrameAnimation(const bb::Value& frameNames) {
    if (frameNames.getType() != bb::Value::Type::Vector) return nullptr;
    bb::Animation* animation = bb::Animation::create();
    bb::SpriteFrameCache* frames = bb::SpriteFrameCache::getInstance();
    for (const bb::Value& name : frameNames.asValueVector()) animation->addSpriteFrame(frames->getSpriteFrameByName(name.asString()));
    if (animation->getFrames().empty()) return nullptr;
    animation->setDelayPerUnit(kFrameDelay);
    animation->setRestoreOriginalFrame(false);
    return animation;
}

bb::Animation* createFrameAnimation(const bb::ValueMap& entry, const std::string& key) {
    auto found = entry.find(key);
    return found == entry.end() ? nullptr : createFrameAnimation(found->second);
}

}  // namespace battle
