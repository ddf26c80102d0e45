#pragma once

#include <string>

namespace bb {
class Node;
}

// The runner's JSON dump of the running scene. Finding nodes is the TestDriver's
// (engine/testing/TestDriver.h), as are the world boxes in the dump.
namespace SceneInspector {

// "button", "sprite", "text", ... for the dump.
std::string kindOf(const bb::Node* node);

// The tree below `root` as JSON: {"name","kind","tag","visible","box","opacity","color",
// "text","z","children"} per node.
std::string dumpJson(bb::Node* root);

}  // namespace SceneInspector
