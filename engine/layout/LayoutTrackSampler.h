#pragma once
// The value of a key-frame track at a frame: holds before the first key and after the last,
// between two keys moves from one to the next along the first key's ease. Frames are real
// numbers so that movement stays smooth whatever the display rate. Visibility and the sprite
// frame do not blend: they hold until the next key.
#include "engine/layout/LayoutDocument.h"

namespace bb {

struct LayoutSample {
    float a = 0, b = 0;               // as LayoutKey: color is packed rgb in a
    const std::string* name = nullptr; // frame property: the frame shown (null: no keys)
};

class LayoutTrackSampler {
public:
    static LayoutSample sample(const LayoutTrack& track, float frame);
    static float ease(LayoutEase ease, float t);   // t in [0, 1] -> eased progress
};

}  // namespace bb
