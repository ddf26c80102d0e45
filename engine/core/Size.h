#pragma once

#include "engine/core/Vec2.h"

namespace bb {

// Width and height in design units (or pixels where a name says so).
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Vec2 toVec2() const { return {width, height}; }

    static const Size ZERO;
};

inline const Size Size::ZERO{0.0f, 0.0f};

}  // namespace bb
