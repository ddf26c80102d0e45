/*
 * Makes touches whose start, previous and current locations begin equal.
 */
#include "engine/input/Touch.h"

#include "engine/core/Create.h"

namespace bb {

Touch* Touch::create(int id, const Vec2& location) {
    return autoreleased(new Touch(id, location));
}

}  // namespace bb
