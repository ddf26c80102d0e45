#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace bb {

class Texture2D;

// A parent for many sprites of one texture (one sheet). The Renderer already joins
// consecutive quads of a texture into one draw, so this node only keeps the promise: it
// accepts Sprite children of its own texture and refuses anything else with a log line.
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& imageFile, int capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = 29);
    bool initWithTexture(Texture2D* texture, int capacity);

    Texture2D* getTexture() const { return texture_; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    ~SpriteBatchNode() override;

protected:
    SpriteBatchNode() = default;

private:
    bool accepts(Node* child) const;
    Texture2D* texture_ = nullptr;  // retained
};

}  // namespace bb
