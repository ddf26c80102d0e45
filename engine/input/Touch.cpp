#include "engine/input/Touch.h"

namespace bb {

Touch* Touch::create(int id, const Vec2& location) {
    return static_cast<Touch*>((new Touch(id, location))->autorelease());
}

}  // namespace bb
