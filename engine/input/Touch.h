#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace bb {

// One finger, in world (visible-area) coordinates.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);   // autoreleased

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(const Vec2& location) {   // the dispatcher calls this on every move
        previous_ = location_;
        location_ = location;
    }

private:
    Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace bb
