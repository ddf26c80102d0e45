#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace bb {

class Label;
class Sprite;

// A pressable picture. Shows the normal picture; while a touch is held on it, the pressed
// picture (or, without one, the normal picture zoomed by kPressedZoom); when disabled or not
// bright, the disabled picture if it has one. Its content size is the normal picture's.
// setColor multiplies every picture and the title (greyed: (50, 50, 50)).
class Button : public Widget {
public:
    static constexpr float kPressedZoom = 1.1f;

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
              TextureResType type);

    // An empty name leaves that picture out; a name that cannot be loaded too (one log line).
    void loadTextures(const std::string& normalImage, const std::string& pressedImage,
                      const std::string& disabledImage, TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& image, TextureResType type = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    Label* getTitleRenderer() const { return title_; }

    Sprite* getNormalRenderer() const { return normal_; }
    Sprite* getPressedRenderer() const { return pressed_; }
    Sprite* getDisabledRenderer() const { return disabled_; }

    static void setDefaultTitleFont(const std::string& fontFile);  // used when no font was named

protected:
    Button() = default;
    void onHighlightChanged() override;
    void onEnabledOrBrightChanged() override;

private:
    Sprite* loadInto(Sprite* renderer, const std::string& image, TextureResType type);
    void updateLook();
    void layoutChildren();

    Sprite* normal_ = nullptr;    // children; hidden when empty
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    bool hasPressed_ = false;
    bool hasDisabled_ = false;
    Label* title_ = nullptr;      // child, made on the first title call
    std::string titleFont_;
    float titleFontSize_ = 24;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace bb
