#include "engine/resources/SpriteFrame.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace bb {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels) {
    return initAndAutorelease(new SpriteFrame(), texture, rectInPixels);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return create(nullptr, Rect::ZERO);
    return create(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                static_cast<float>(texture->getPixelsHigh())));
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return false;
    }
    assignRetained(texture_, texture);
    rect_ = rectInPixels;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace bb
