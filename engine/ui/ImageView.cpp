/*
 * Wraps one child sprite as a widget whose content size follows the picture. Loading looks the
 * picture up by frame name or file, hands it to the sprite, then resizes the widget and centres
 * the sprite in it.
 */
#include "engine/ui/ImageView.h"

#include "engine/core/Create.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace bb {

ImageView* ImageView::create() { return initAndAutorelease(new ImageView()); }

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    ImageView* view = create();
    if (view && !view->loadTexture(image, type)) return nullptr;  // autoreleased: the pool frees it
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    renderer_ = Sprite::create();
    if (!renderer_) return false;
    addChild(renderer_, -1);
    return true;
}

bool ImageView::loadTexture(const std::string& image, TextureResType type) {
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
        // Both branches leave before touching the sprite, so a failed load keeps the old picture
        // and size.
        if (!frame) return false;
        renderer_->setSpriteFrame(frame);
    } else {
        Texture2D* texture = TextureCache::getInstance()->addImage(image);
        if (!texture) return false;
        renderer_->setTexture(texture);
    }
    // The size must be set first, since the centre is taken from contentSize_: a 64 x 32 picture
    // puts the sprite at (32, 16).
    setContentSize(renderer_->getContentSize());
    renderer_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
    return true;
}

}  // namespace bb
