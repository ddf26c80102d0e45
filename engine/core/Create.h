#pragma once

#include <utility>

namespace bb {

// The second phase of two-phase construction, shared by every create(): runs init(args...)
// on a freshly allocated object and hands it to the autorelease pool, or drops the one
// reference it was born with (which deletes it) and returns null when init fails, so callers
// only ever test for null.
//
//   HomeScene* HomeScene::create() { return initAndAutorelease(new HomeScene()); }
template <typename T, typename... Args>
T* initAndAutorelease(T* object, Args&&... args) {
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    if (object) object->release();
    return nullptr;
}

}  // namespace bb
