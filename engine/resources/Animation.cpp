/*
 * Builds animations from frame pointers, picture files or cached frame names. The factories all
 * start from create(), whose object is autoreleased, so a caller that keeps it must retain it.
 * Frames are added through addSpriteFrame, which drops null, and so a failed lookup shortens the
 * sequence instead of leaving a gap.
 */
#include "engine/resources/Animation.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace bb {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    // The setters bring the values into range: a negative delay becomes 0 and a loop count of 0
    // becomes 1.
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::createWithSpriteFrameNames(const ValueVector& frameNames, float delayPerUnit,
                                                 bool restoreOriginalFrame, unsigned loops) {
    Animation* animation = createWithSpriteFrames({}, delayPerUnit, loops);
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    for (const Value& name : frameNames) {
        if (name.getType() != Value::Type::String) {
            log("Animation: a frame name that is not a string is left out");
            continue;
        }
        animation->addSpriteFrameWithName(name.asString());   // the cache logs a missing name
    }
    return animation;
}

Animation* Animation::createWithSpriteFrameNames(const std::vector<std::string>& frameNames, float delayPerUnit,
                                                 bool restoreOriginalFrame, unsigned loops) {
    Animation* animation = createWithSpriteFrames({}, delayPerUnit, loops);
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    for (const std::string& name : frameNames) animation->addSpriteFrameWithName(name);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.pushBack(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture));
}

// False means the cache had no such frame and the sequence is unchanged.
bool Animation::addSpriteFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    addSpriteFrame(frame);
    return frame != nullptr;
}

// Copies the fields directly, as they already hold values that the setters let through. The copy
// is autoreleased like any other new animation.
Animation* Animation::clone() const {
    Animation* copy = create();
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace bb
