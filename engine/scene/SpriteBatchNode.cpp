/*
 * Builds a node bound to one texture and screens children before they reach Node. Every addChild
 * overload first asks accepts(); a refused child is logged and never handed to Node, so it gets no
 * parent here.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace bb {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    // A failed load ends here, before a node is allocated.
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return initAndAutorelease(new SpriteBatchNode(), &SpriteBatchNode::initWithTexture, texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture) {
        log("SpriteBatchNode: no texture");
        return false;
    }
    if (!Node::init()) return false;
    assignRetained(texture_, texture);
    // The capacity only reserves room and is no limit. A negative one becomes 0, since cast to
    // size_t it would ask for a huge block.
    children_.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    // Still null when initWithTexture() failed early.
    if (texture_) texture_->release();
}

bool SpriteBatchNode::accepts(Node* child) const {
    // A null child also gives null here and is refused.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: only sprites can be added");
        return false;
    }
    // Compares pointers, so an empty sprite, whose texture is null, is refused too.
    if (sprite->getTexture() != texture_) {
        log("SpriteBatchNode: a sprite of another texture cannot be added");
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child) {
    if (accepts(child)) Node::addChild(child);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
    if (accepts(child)) Node::addChild(child, localZOrder);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (accepts(child)) Node::addChild(child, localZOrder, name);
}

}  // namespace bb
