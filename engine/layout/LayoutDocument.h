#pragma once
// The parsed form of a layout file: a node tree and a timeline of named animations.
// Both the source compiler (XML -> .csb) and the loader (.csb -> nodes) work on this; the
// loader keeps one per file so that building a cached layout does no parsing.
// Units and meaning of every field: docs/layout-format.md.
#include <cstdint>
#include <string>
#include <vector>

namespace bb {

enum class LayoutNodeKind : uint8_t { Node = 0, Sprite, Button, Image, Text, Count };

enum class LayoutProperty : uint8_t { Position = 0, Scale, Rotation, Opacity, Color, Visible, Frame, Count };

// How a key frame's value moves towards the next key's value.
enum class LayoutEase : uint8_t {
    Linear = 0, SineIn, SineOut, SineInOut, BackIn, BackOut, BackInOut,
    CubicIn, CubicOut, CubicInOut, Constant, Count
};

struct LayoutRgb {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const LayoutRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct LayoutNodeData {
    LayoutNodeKind kind = LayoutNodeKind::Node;
    std::string name;
    int tag = -1;
    float x = 0, y = 0;
    bool hasAnchor = false;        // false: the class's own default anchor
    float anchorX = 0, anchorY = 0;
    bool hasSize = false;          // false: the class's own size (a picture's size)
    float width = 0, height = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;            // degrees, clockwise
    uint8_t opacity = 255;
    LayoutRgb color;
    bool visible = true;
    int z = 0;
    // Pictures (sprite, image: image; button: image = normal, pressed, disabled).
    bool frameSource = false;      // true: names are sprite-frame names, false: picture files
    std::string image, pressed, disabled;
    // Text.
    std::string font;
    float fontSize = 24;
    LayoutRgb textColor;
    std::string text;

    std::vector<LayoutNodeData> children;  // in file order
};

struct LayoutKey {
    int frame = 0;
    LayoutEase ease = LayoutEase::Linear;
    float a = 0, b = 0;            // position/scale: (a, b); rotation/opacity/visible: a; color: packed rgb in a
    std::string name;              // frame property: sprite-frame name or picture file
};

struct LayoutTrack {
    std::string target;            // name path from the root ("menu/menu_start"; "" = the root)
    LayoutProperty property = LayoutProperty::Position;
    std::vector<LayoutKey> keys;   // ascending frames, no two alike
};

struct LayoutAnimation {
    std::string name;
    int from = 0, to = 0;          // inclusive frame range
};

struct LayoutDocument {
    static constexpr uint32_t kVersion = 1;

    std::vector<std::string> sheets;   // sprite-sheet plists to load before building
    LayoutNodeData root;
    float fps = 60;
    std::vector<LayoutAnimation> animations;
    std::vector<LayoutTrack> tracks;

    const LayoutAnimation* findAnimation(const std::string& name) const {
        for (const auto& a : animations)
            if (a.name == name) return &a;
        return nullptr;
    }
    // The last frame of the whole timeline: the end of the latest animation or key.
    int lastFrame() const {
        int last = 0;
        for (const auto& a : animations) last = a.to > last ? a.to : last;
        for (const auto& t : tracks)
            if (!t.keys.empty() && t.keys.back().frame > last) last = t.keys.back().frame;
        return last;
    }
};

// Packs a colour into a key value and back (exact: 24 bits fit a float's mantissa).
inline float packLayoutRgb(LayoutRgb c) { return float(c.r * 65536 + c.g * 256 + c.b); }
inline LayoutRgb unpackLayoutRgb(float v) {
    uint32_t p = v <= 0 ? 0u : (v >= 16777215.f ? 16777215u : uint32_t(v + 0.5f));
    return LayoutRgb{uint8_t(p >> 16), uint8_t((p >> 8) & 0xFF), uint8_t(p & 0xFF)};
}

}  // namespace bb
