/*
 * Measures nodes and rectangles for the screen-shape tests by sending a node's content corners
 * through its world transform and taking the extremes.
 */
#include "tests/game/ScreenGeometry.h"

#include <algorithm>

#include "engine/scene/Node.h"

bb::Rect worldBox(bb::Node* node) {
    const float turn = node->getRotation();
    // Set to zero only while measuring; the saved turn goes back before the return, so the node is
    // left as it was found.
    node->setRotation(0);
    const bb::Size size = node->getContentSize();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // Taking the extremes of all four corners keeps the box right even when a flipped or turned
    // parent swaps them.
    for (const bb::Vec2& corner : {bb::Vec2(0, 0), bb::Vec2(size.width, 0), bb::Vec2(0, size.height),
                                   bb::Vec2(size.width, size.height)}) {
        const bb::Vec2 p = node->convertToWorldSpace(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    node->setRotation(turn);
    return bb::Rect(minX, minY, maxX - minX, maxY - minY);
}

bool covers(const bb::Rect& outer, const bb::Rect& inner) {
    return outer.getMinX() <= inner.getMinX() && outer.getMinY() <= inner.getMinY() &&
           outer.getMaxX() >= inner.getMaxX() && outer.getMaxY() >= inner.getMaxY();
}
