#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

#include <string>

namespace bb {

class Sprite;

// A picture as a widget: content size = the picture's; not touchable unless enabled.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    bool loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);  // false: unchanged
    Sprite* getRenderer() const { return renderer_; }

protected:
    ImageView() = default;

private:
    Sprite* renderer_ = nullptr;  // child
};

}  // namespace bb
