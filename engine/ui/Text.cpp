/*
 * Presents a child label as a widget by forwarding calls to it. Setters that can alter the label's
 * measurements are followed by a refit, which copies its size to the widget and centres it again.
 * The label is used unchecked, so init must have succeeded first.
 */
#include "engine/ui/Text.h"

#include "engine/core/Create.h"
#include "engine/scene/Label.h"

namespace bb {

Text* Text::create() { return initAndAutorelease(new Text()); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return initAndAutorelease(new Text(), text, fontFile, fontSize);
}

// Goes through the full form, so both ways of creating a text build and fit the label alike.
bool Text::init() { return init("", "", 20); }

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    label_ = Label::createWithTTF(text, fontFile, fontSize);
    if (!label_) return false;
    addChild(label_, -1);
    fitToLabel();
    return true;
}

void Text::fitToLabel() {
    // Size first, then position: a label of 120 x 30 is placed at (60, 15).
    setContentSize(label_->getContentSize());
    label_->setPosition(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    fitToLabel();
}

float Text::getFontSize() const { return label_->getFontSize(); }

void Text::setFontName(const std::string& fontFile) {
    label_->setFontFile(fontFile);
    fitToLabel();
}

const std::string& Text::getFontName() const { return label_->getFontFile(); }

void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

const Color4B& Text::getTextColor() const { return label_->getTextColor(); }

// No refit here: the content size, and with it the touch area, stays as it was.
void Text::enableShadow(const Color4B& color, const Size& offset) { label_->enableShadow(color, offset); }

void Text::enableOutline(const Color4B& color, int width) {
    label_->enableOutline(color, width);
    // The outline is followed by a refit, so the touch area follows the size the label then
    // reports.
    fitToLabel();
}

}  // namespace bb
