/*
 * Turns a layout file into a cached document, and that document into live nodes, a timeline or
 * prefetch requests. The public calls that take a file name go through loadDocument, which
 * resolves the name, looks in the cache and reads the bytes on a miss. Node building then adds the
 * sheets and walks the tree recursively: make the object for the kind, set its fields, attach its
 * children. The document cache is static state without a lock, shared by these calls until
 * purgeCache empties it.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/core/Log.h"
#include "engine/layout/LayoutBinary.h"
#include "engine/layout/Timeline.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <unordered_map>

namespace bb {
namespace {

// Parsed files by their full path. Only the main thread loads layouts.
std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>> documents;
    return documents;
}

// One flag covers a button's three pictures, so they are either all frame names or all files.
Widget::TextureResType textureType(const LayoutNodeData& n) {
    return n.frameSource ? Widget::TextureResType::PLIST : Widget::TextureResType::LOCAL;
}

Node* createPicture(const LayoutNodeData& n) {
    switch (n.kind) {
        case LayoutNodeKind::Sprite:
            return n.frameSource ? Sprite::createWithSpriteFrameName(n.image) : Sprite::create(n.image);
        case LayoutNodeKind::Button:
            return Button::create(n.image, n.pressed, n.disabled, textureType(n));
        case LayoutNodeKind::Image:
            return ImageView::create(n.image, textureType(n));
        case LayoutNodeKind::Text: {
            Text* text = Text::create(n.text, n.font, n.fontSize);
            if (text) text->setTextColor(Color4B(n.textColor.r, n.textColor.g, n.textColor.b, 255));
            return text;
        }
        default: return Node::create();
    }
}

void applyFields(Node* node, const LayoutNodeData& n) {
    node->setName(n.name);
    node->setTag(n.tag);
    if (n.hasAnchor) node->setAnchorPoint(Vec2(n.anchorX, n.anchorY));
    if (n.hasSize) node->setContentSize(Size(n.width, n.height));
    node->setPosition(Vec2(n.x, n.y));
    node->setScale(n.scaleX, n.scaleY);
    node->setRotation(n.rotation);
    node->setOpacity(n.opacity);
    node->setColor(Color3B(n.color.r, n.color.g, n.color.b));
    node->setVisible(n.visible);
}

Node* build(const LayoutNodeData& n) {
    Node* node = createPicture(n);
    if (!node) {
        log("LayoutLoader: \"%s\" could not be made (%s); a plain node stands in", n.name.c_str(), n.image.c_str());
        node = Node::create();
        if (!node) return nullptr;
    }
    applyFields(node, n);
    for (const auto& c : n.children)
        if (Node* child = build(c)) node->addChild(child, c.z);
    return node;
}

}  // namespace

std::shared_ptr<const LayoutDocument> LayoutLoader::loadDocument(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        log("LayoutLoader: %s not found", file.c_str());
        return nullptr;
    }
    // Keyed by the full path, so two names that resolve to the same file share one document.
    auto found = cache().find(path);
    if (found != cache().end()) return found->second;
    std::vector<uint8_t> bytes = files->getDataFromFile(path);
    auto doc = std::make_shared<LayoutDocument>();
    std::string error;
    if (!LayoutBinary::read(bytes.data(), bytes.size(), *doc, error)) {
        log("LayoutLoader: %s is not a valid layout (%s)", file.c_str(), error.c_str());
        return nullptr;
    }
    // Reached only after a good read: a failed file is not remembered, so the next call tries it
    // again.
    cache().emplace(path, doc);
    return doc;
}

Node* LayoutLoader::createNodeFromDocument(const LayoutDocument& document) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& sheet : document.sheets)
        if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
    return build(document.root);
}

namespace {

// Nodes that use frame names are passed over, since their pictures belong to sheets. Empty names,
// such as a button without a pressed picture, are skipped too.
void prefetchNodePictures(const LayoutNodeData& node) {
    if (!node.frameSource)
        for (const std::string* file : {&node.image, &node.pressed, &node.disabled})
            if (!file->empty()) TextureCache::getInstance()->prefetch(*file);
    for (const LayoutNodeData& child : node.children) prefetchNodePictures(child);
}

}  // namespace

void LayoutLoader::prefetchPictures(const std::string& file) {
    std::shared_ptr<const LayoutDocument> doc = loadDocument(file);
    if (!doc) return;
    for (const auto& sheet : doc->sheets) SpriteFrameCache::getInstance()->prefetchSheet(sheet);
    prefetchNodePictures(doc->root);
}

std::vector<std::string> LayoutLoader::sheetsOf(const std::string& file) {
    std::shared_ptr<const LayoutDocument> doc = loadDocument(file);
    return doc ? doc->sheets : std::vector<std::string>();
}

Node* LayoutLoader::createNode(const std::string& file) {
    // The local pointer keeps the document alive while the tree is built from a plain reference to
    // it.
    std::shared_ptr<const LayoutDocument> doc = loadDocument(file);
    return doc ? createNodeFromDocument(*doc) : nullptr;
}

Timeline* LayoutLoader::createTimeline(const std::string& file) {
    std::shared_ptr<const LayoutDocument> doc = loadDocument(file);
    return doc ? Timeline::create(doc) : nullptr;
}

// Drops the cache's own references. A document that someone still holds by shared pointer stays
// valid, and the next load reads the file again.
void LayoutLoader::purgeCache() { cache().clear(); }

}  // namespace bb
