#pragma once

// Where on the screen the promotion thumb sits; every corner and edge keeps a margin of 20.
struct KAVODiffuseThumbPosition {
    enum Position {
        TOP_LEFT = 100,
        TOP_CENTER = 101,
        TOP_RIGHT = 102,
        MIDDLE_LEFT = 103,
        CENTER = 104,
        MIDDLE_RIGHT = 105,
        BOTTOM_LEFT = 106,
        BOTTOM_CENTER = 107,
        BOTTOM_RIGHT = 108,
    };
};
