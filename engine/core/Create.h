#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace bb {

// The second phase of two-phase construction, the one way every create() ends: runs the init
// step on a freshly allocated object and hands it to the autorelease pool, or drops the one
// reference it was born with (which deletes it) and returns null when the init step fails, so
// callers only ever test for null. Releasing rather than deleting also stays right when the
// init step retained or autoreleased the object on the way.
//
// init(args...):
//   HomeScene* HomeScene::create() { return initAndAutorelease(new HomeScene()); }
//   Text* Text::create(t, f, s)    { return initAndAutorelease(new Text(), t, f, s); }
// any other init step, as a member pointer (or, when it is overloaded, a lambda):
//   Label* Label::createWithTTF(t, f, s) {
//       return initAndAutorelease(new Label(), &Label::initWithTTF, t, f, s);
//   }
template <typename T, typename Init, typename... Args,
          typename = std::enable_if_t<std::is_invocable_r_v<bool, Init, T*, Args...>>>
T* initAndAutorelease(T* object, Init&& init, Args&&... args) {
    if (object && std::invoke(std::forward<Init>(init), object, std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    if (object) object->release();
    return nullptr;
}

template <typename T, typename... Args>
auto initAndAutorelease(T* object, Args&&... args)
    -> decltype(object->init(std::forward<Args>(args)...), static_cast<T*>(nullptr)) {
    return initAndAutorelease(object, [](T* o, Args&&... a) { return o->init(std::forward<Args>(a)...); },
                              std::forward<Args>(args)...);
}

// For the few objects that have no init step at all (a touch, a listener, a request).
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace bb
