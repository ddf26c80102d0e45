/*
 * Checks a world point against a box sized in the parent's units but cornered in world space; null
 * is never hit.
 */
#include "framework/TouchHit.h"

#include "engine/core/Rect.h"
#include "engine/scene/Node.h"

bool touchHitsNode(const bb::Node* node, const bb::Vec2& worldPoint) {
    if (!node) return false;
    const bb::Rect box = node->getBoundingBox();
    const bb::Vec2 corner = node->convertToWorldSpace(bb::Vec2(0, 0));
    return bb::Rect(corner.x, corner.y, box.size.width, box.size.height).containsPoint(worldPoint);
}
