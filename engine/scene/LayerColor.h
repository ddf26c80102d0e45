#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/scene/Layer.h"

namespace bb {

// A layer filled with one colour: its node colour and opacity over its content size, which
// starts as the visible size. Black at opacity 180 is the veil behind every dialog.
//
// Unlike other nodes it does not pass its colour and opacity on to its children: the dialog
// on a veil stays opaque.
class LayerColor : public Layer {
public:
    static LayerColor* create();                                 // black, fully transparent
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& world) override;

protected:
    LayerColor() = default;

private:
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace bb
