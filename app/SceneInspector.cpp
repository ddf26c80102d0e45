/*
 * Turns a tree of scene nodes into JSON text, depth first, appending to one string. Each node
 * becomes an object whose children array holds the objects of its child nodes, so the recursion
 * gives the nesting and the depth gives the indent of two spaces a level. Names and texts pass
 * through jsonQuote, while the kind is a fixed word chosen by testing the node's class.
 */
#include "app/SceneInspector.h"

#include <cmath>
#include <cstdio>

#include "engine/core/JsonText.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace SceneInspector {

namespace {

// Points at the string that getString() returns by reference, so it is for use at once, not for
// keeping. nullptr means the node is of neither class and dumps as null; an empty text still dumps
// as a quoted empty string.
const std::string* textOf(const bb::Node* node) {
    if (auto* text = dynamic_cast<const bb::Text*>(node)) return &text->getString();
    if (auto* label = dynamic_cast<const bb::Label*>(node)) return &label->getString();
    return nullptr;
}

// JSON has no NaN or infinity: a node at no real place (a broken file can put one there)
// shows null, so the dump stays readable by any JSON reader.
void appendNumber(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[64];
    // The largest float takes 39 digits before the point; with sign, point, two decimals and
    // terminator that is 44 characters, so 64 are enough.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    out += buffer;
}

void appendNode(std::string& out, bb::Node* node, int depth) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    const bb::Rect box = bb::TestDriver::worldBox(node);
    const bb::Color3B& color = node->getDisplayedColor();
    out += indent + "{\"name\": " + bb::jsonQuote(node->getName());
    out += ", \"kind\": \"" + kindOf(node) + "\"";
    out += ", \"tag\": " + std::to_string(node->getTag());
    out += std::string(", \"visible\": ") + (node->isVisible() ? "true" : "false");
    out += ", \"box\": [";
    appendNumber(out, box.origin.x), out += ", ", appendNumber(out, box.origin.y), out += ", ";
    appendNumber(out, box.size.width), out += ", ", appendNumber(out, box.size.height);
    out += "], \"opacity\": " + std::to_string(node->getDisplayedOpacity());
    out += ", \"color\": [" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " +
           std::to_string(color.b) + "]";
    const std::string* text = textOf(node);
    out += ", \"text\": " + (text ? bb::jsonQuote(*text) : std::string("null"));
    out += ", \"z\": " + std::to_string(node->getLocalZOrder());
    out += ", \"children\": [";
    const auto& children = node->getChildren();
    if (!children.empty()) {
        out += "\n";
        for (size_t i = 0; i < children.size(); ++i) {
            appendNode(out, children.at(i), depth + 1);
            // JSON allows no trailing comma: of three children, the first two get one and the last
            // only a newline.
            out += i + 1 < children.size() ? ",\n" : "\n";
        }
        out += indent;
    }
    out += "]}";
}

}  // namespace

std::string kindOf(const bb::Node* node) {
    // dynamic_cast also matches through a base class, so a derived class has to be tested before
    // its base.
    if (dynamic_cast<const bb::Button*>(node)) return "button";
    if (dynamic_cast<const bb::ImageView*>(node)) return "image";
    if (dynamic_cast<const bb::Text*>(node)) return "text";
    if (dynamic_cast<const bb::Label*>(node)) return "label";
    if (dynamic_cast<const bb::Sprite*>(node)) return "sprite";
    if (dynamic_cast<const bb::LayerColor*>(node)) return "color_layer";
    if (dynamic_cast<const bb::Scene*>(node)) return "scene";
    if (dynamic_cast<const bb::Layer*>(node)) return "layer";
    return "node";
}

std::string dumpJson(bb::Node* root) {
    std::string out;
    if (root) appendNode(out, root, 0);
    out += "\n";
    return out;
}

}  // namespace SceneInspector
