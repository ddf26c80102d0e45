#pragma once

#include <string>
#include <vector>

#include "engine/core/Rect.h"

namespace bb {
class Node;
}

// Read-only views of the running scene for the headless runner: nodes in drawing order,
// lookup of what a player would see on top, and the JSON dump.
namespace SceneInspector {

// Every node whose whole ancestor chain is visible, in the order they are drawn.
std::vector<bb::Node*> visibleNodesInDrawOrder(bb::Node* root);

// The visible node of that name drawn last (on top), or null.
bb::Node* topmostVisibleByName(bb::Node* root, const std::string& name);

// Bounding box of the node's content in world (visible-area) coordinates.
bb::Rect worldBox(const bb::Node* node);

// "button", "sprite", "text", ... for the dump.
std::string kindOf(const bb::Node* node);

// The tree below `root` as JSON: {"name","kind","tag","visible","box","opacity","color",
// "text","z","children"} per node.
std::string dumpJson(bb::Node* root);

}  // namespace SceneInspector
