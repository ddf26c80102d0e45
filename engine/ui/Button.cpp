/*
 * Draws a pressable widget from three sprites stacked on its centre, one per state, with an
 * optional title above them. The loaders fill a sprite, record whether the pressed or disabled
 * picture exists, then recentre the children and choose the visible one again. Touch and enabled
 * changes arrive from Widget through the two hooks, which make the same choice. init() must
 * succeed before any loader runs, because the loaders use the sprites unchecked.
 */
#include "engine/ui/Button.h"

#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace bb {
namespace {

// One string shared by all buttons, built on the first call. A title reads it when its label is
// made, so a later change leaves existing titles alone.
std::string& defaultTitleFont() {
    static std::string font;
    return font;
}

}  // namespace

void Button::setDefaultTitleFont(const std::string& fontFile) { defaultTitleFont() = fontFile; }

Button* Button::create() { return initAndAutorelease(new Button()); }

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    return initAndAutorelease(new Button(), normalImage, pressedImage, disabledImage, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    if (!normal_ || !pressed_ || !disabled_) return false;
    // Order -1 keeps the pictures under the title, which is added at 1.
    addChild(normal_, -1);
    addChild(pressed_, -1);
    addChild(disabled_, -1);
    // Widget starts with touch off. Before the button is running this only sets the flag;
    // onEnter() registers the listener later.
    setTouchEnabled(true);
    updateLook();
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
                  TextureResType type) {
    // The sprites must exist before loading. A picture that fails to load does not fail init.
    if (!init()) return false;
    loadTextures(normalImage, pressedImage, disabledImage, type);
    return true;
}

// Returns the renderer as a success flag. On null the sprite keeps whatever it showed before, so
// callers must go by the result, not by the sprite.
Sprite* Button::loadInto(Sprite* renderer, const std::string& image, TextureResType type) {
    if (image.empty()) return nullptr;
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
        if (!frame) return nullptr;
        renderer->setSpriteFrame(frame);
    } else {
        Texture2D* texture = TextureCache::getInstance()->addImage(image);
        if (!texture) return nullptr;
        renderer->setTexture(texture);
    }
    return renderer;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage, TextureResType type) {
    loadTextureNormal(normalImage, type);
    loadTexturePressed(pressedImage, type);
    loadTextureDisabled(disabledImage, type);
}

void Button::loadTextureNormal(const std::string& image, TextureResType type) {
    // Only the normal picture sets the size, and a failed load keeps the old one. For a 200 x 80
    // picture the children are then centred at (100, 40).
    if (loadInto(normal_, image, type)) setContentSize(normal_->getContentSize());
    layoutChildren();
    updateLook();
}

void Button::loadTexturePressed(const std::string& image, TextureResType type) {
    // Recomputed on every call: an empty name switches the pressed picture off again, and holding
    // the button goes back to zooming the normal one.
    hasPressed_ = loadInto(pressed_, image, type) != nullptr;
    layoutChildren();
    updateLook();
}

void Button::loadTextureDisabled(const std::string& image, TextureResType type) {
    hasDisabled_ = loadInto(disabled_, image, type) != nullptr;
    layoutChildren();
    updateLook();
}

void Button::layoutChildren() {
    const Vec2 centre(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
    normal_->setPosition(centre);
    pressed_->setPosition(centre);
    disabled_->setPosition(centre);
    if (title_) title_->setPosition(centre);
}

void Button::updateLook() {
    // Disabled wins over pressed, and pressed over normal, so one sprite is visible at a time. A
    // disabled button without a disabled picture still shows the normal one at scale 1.
    const bool showDisabled = (!isEnabled() || !isBright()) && hasDisabled_;
    const bool showPressed = !showDisabled && isHighlighted() && hasPressed_;
    normal_->setVisible(!showDisabled && !showPressed);
    pressed_->setVisible(showPressed);
    disabled_->setVisible(showDisabled);
    // Without a pressed picture the normal one grows a little while held.
    normal_->setScale(isHighlighted() && !hasPressed_ && !showDisabled ? kPressedZoom : 1.f);
}

void Button::onHighlightChanged() { updateLook(); }
void Button::onEnabledOrBrightChanged() { updateLook(); }

void Button::setTitleText(const std::string& text) {
    // The label is made on the first call from the stored font, size and colour. If that fails
    // title_ stays null, and the next call tries again.
    if (!title_) {
        const std::string font = titleFont_.empty() ? defaultTitleFont() : titleFont_;
        title_ = Label::createWithTTF(text, font, titleFontSize_);
        if (!title_) return;
        title_->setTextColor(Color4B(titleColor_, 255));
        addChild(title_, 1);
        layoutChildren();
        return;
    }
    title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontFile) {
    // Stored even without a label, so the setters work before or after the title text is set.
    titleFont_ = fontFile;
    if (title_) title_->setFontFile(fontFile);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setTextColor(Color4B(color, 255));
}

}  // namespace bb
