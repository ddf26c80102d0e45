/*
 * Draws one solid quad over the node's content size, using the displayed colour and opacity that
 * Node computes.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Create.h"
#include "engine/render/Renderer.h"

namespace bb {

LayerColor* LayerColor::create() { return initAndAutorelease(new LayerColor()); }

LayerColor* LayerColor::create(const Color4B& color) {
    return initAndAutorelease(new LayerColor(), [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return initAndAutorelease(new LayerColor(),
                              [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    // The call must stay qualified: plain init() would reach LayerColor::init(), which calls this
    // method again without end.
    if (!Layer::init()) return false;  // sized to the visible area
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Runs first because it sets the visible size, which the next line replaces.
    if (!initWithColor(color)) return false;
    setContentSize(Size(width, height));
    stopCoveringVisibleArea();   // a size of its own stays that size
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& m) {
    const uint8_t a = getDisplayedOpacity();
    if (a == 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    // Corners are the origin, right, top and opposite one: a 100 x 50 layer shifted by (10, 20)
    // gives (10, 20), (110, 20), (10, 70), (110, 70).
    const float xy[8] = {m.tx, m.ty,
                         m.tx + m.a * w, m.ty + m.b * w,
                         m.tx + m.c * h, m.ty + m.d * h,
                         m.tx + m.a * w + m.c * h, m.ty + m.b * w + m.d * h};
    const Color3B& c = getDisplayedColor();
    renderer.submitSolidQuad(xy, c.r, c.g, c.b, a, blend_);
}

}  // namespace bb
