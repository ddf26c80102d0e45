#pragma once

#include <string>
#include <unordered_map>

namespace bb {

class Animation;

// Animations kept by name for the whole game (built once from frame-name lists).
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();  // tests: forget every animation

    void addAnimation(Animation* animation, const std::string& name);  // replaces a same-named one
    Animation* getAnimation(const std::string& name) const;           // null when unknown
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t count() const { return animations_.size(); }

private:
    AnimationCache() = default;
    ~AnimationCache();
    std::unordered_map<std::string, Animation*> animations_;  // retained
};

}  // namespace bb
