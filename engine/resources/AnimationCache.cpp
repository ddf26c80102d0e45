/*
 * Keeps animations by name in one instance made on first use. The map owns one reference for each
 * entry, taken when it is added and given back when it is replaced, removed or cleared.
 */
#include "engine/resources/AnimationCache.h"

#include "engine/resources/Animation.h"

namespace bb {
namespace {

AnimationCache* instance = nullptr;

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!instance) instance = new AnimationCache();
    return instance;
}

void AnimationCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

AnimationCache::~AnimationCache() { removeAllAnimations(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) return;
    // Retained before the old entry is released: storing the same object again under its name
    // takes its count up and back down, never through 0.
    animation->retain();
    auto found = animations_.find(name);
    if (found != animations_.end()) found->second->release();
    animations_[name] = animation;
}

// The cache keeps its reference; a caller that needs the animation after its removal must retain
// it.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto found = animations_.find(name);
    if (found == animations_.end()) return;
    found->second->release();
    animations_.erase(found);
}

void AnimationCache::removeAllAnimations() {
    for (auto& entry : animations_) entry.second->release();
    animations_.clear();
}

}  // namespace bb
