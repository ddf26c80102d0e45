#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace bb {

class Label;

// TrueType text as a widget (what layout files hold): a Label inside, content size = the
// label's. Rasterised again only when the text, font or size changes.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    void enableOutline(const Color4B& color, int width);
    Label* getRenderer() const { return label_; }

protected:
    Text() = default;

private:
    void fitToLabel();
    Label* label_ = nullptr;  // child
};

}  // namespace bb
