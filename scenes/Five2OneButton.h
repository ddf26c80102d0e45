#pragma once

#include "engine/scene/Layer.h"

// The bobbing badge that opens the five-into-one model from the home, choosing, game
// selection and assembly screens. Everything visible is drawn around the layer's origin, so
// a screen places the button by placing the layer.
class Five2OneButton : public bb::Layer {
public:
    static Five2OneButton* create();
    // The button in the top-right corner of `screen`, kInset units in, kept there whatever the
    // screen's shape; null when it cannot be made.
    static Five2OneButton* addTo(bb::Node* screen);
    static constexpr float kInset = 80.0f;   // units from the top and the right edge
    bool init() override;
    ~Five2OneButton() override;

    static const char* const kModelFile;

protected:
    Five2OneButton() = default;

private:
    bb::Node* m_layout = nullptr;   // child of this layer
};
