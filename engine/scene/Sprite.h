#pragma once

#include "engine/render/RenderDevice.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace bb {

class SpriteFrame;
class Texture2D;

// The texture coordinates of a quad's four corners, in the renderer's order (bottom-left,
// bottom-right, top-left, top-right).
struct QuadTexCoords {
    TexCoord u[4];
    TexCoord v[4];
};

// A node that shows a rectangle of a texture: a whole picture file or one frame of a sheet.
// Its content size is the rectangle's size (a trimmed frame's original size: its quad then
// covers only the kept part, in its place; a frame cut into bands draws one quad per band, or
// per piece of a band when turned; a frame with an outline, the quads of its fan instead),
// its anchor (0.5, 0.5). Colour and opacity
// multiply the picture (displayed values, so a greyed or faded parent greys or fades it).
// An empty sprite (create()) draws nothing until it gets a texture or a frame.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& imageFile);            // through the TextureCache
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);  // SpriteFrameCache

    bool init() override;
    bool initWithFile(const std::string& imageFile);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setTexture(Texture2D* texture);             // shows the whole texture
    void setTexture(const std::string& imageFile);   // keeps the old texture when loading fails
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rectInPixels);   // top-left origin; sets the content size
    const Rect& getTextureRect() const { return rect_; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);  // unknown name: unchanged + log line
    SpriteFrame* getSpriteFrame() const { return frame_; }  // null when set from a texture
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // On by default: a frame with an outline draws it (a fan of slanted quads) where the renderer
    // draws outlines. Off draws its bands or box, which the renderer can cut under the insides of
    // sprites drawn after it: for sprites that stand stacked on one another (a lane of monsters).
    void setDrawsOutline(bool draws) { drawsOutline_ = draws; }
    bool drawsOutline() const { return drawsOutline_; }

    void setBlendMode(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

protected:
    Sprite() = default;
    ~Sprite() override;
    void displayedColorChanged() override;

private:
    void show(const Rect& rectInPixels, const Vec2& offsetInOriginal, const Size& originalSize);
    void updateTextureCoordinates();
    void updateQuadPlacement();
    void showBands(const std::vector<Rect>& bands, const std::vector<Rect>& pieces);
    void drawStartingRun(Renderer& renderer, const AffineTransform& world);  // out of line on purpose
    void handOpaqueInsides(Renderer& renderer, const AffineTransform& world, const std::vector<Rect>& insides,
                           const std::vector<Rect>* further);
    void handOccluders(Renderer& renderer, const AffineTransform& world, const std::vector<Rect>& insides,
                       bool further);

    // A frame cut into bands: each band's or piece's texture coordinates and where its edges lie
    // in the content rectangle, as fractions of it (x of its left and right edge, y of its bottom
    // and top, flips applied). Each edge is worked out from its pixel coordinate alone, so parts
    // that meet get bit-for-bit the same corners and no pixel falls between them.
    struct Piece {
        Rect rect;   // texture pixels, top-left origin
        QuadTexCoords texCoords;
        float left, right, bottom, top;
    };
    void placePiece(Piece& piece) const;
    void drawPieces(Renderer& renderer, const AffineTransform& world, const std::vector<Piece>& parts);

    // A corner of the frame's outline: its texture coordinates and where it lies in the content
    // rectangle, as fractions of it (y up, flips applied), worked out from its texel alone, so
    // the fan's quads that share it get the same corner bit for bit.
    struct OutlineCorner {
        Vec2 texel;   // texture pixels, top-left origin
        TexCoord u, v;
        float x, y;
    };
    void showOutline(const std::vector<Vec2>& corners);
    void placeOutlineCorner(OutlineCorner& corner) const;
    void drawOutline(Renderer& renderer, const AffineTransform& world);

    // What draw() reads every frame comes first, together, right behind the node's own fields:
    // the quad's texture coordinates and colour are kept ready (filled in when they change),
    // so a frame only writes them out with the four world positions.
    Texture2D* texture_ = nullptr;  // retained
    SpriteFrame* frame_ = nullptr;  // retained; the frame last set, if any (its opaque insides)
    // The part of the content rectangle the quad covers, as fractions of the content size
    // (y up): all of it, unless the frame is trimmed. Fractions, so that a content size set
    // later stretches the picture as a whole.
    Rect quadPart_ = Rect(0, 0, 1, 1);
    QuadTexCoords texCoords_ = {{0.f, 1.f, 0.f, 1.f}, {1.f, 1.f, 0.f, 0.f}};
    // The displayed colour premultiplied by the displayed opacity, r, g, b, a as a vertex has them.
    uint8_t vertexColour_[4] = {255, 255, 255, 255};
    BlendMode blend_ = BlendMode::Alpha;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool drawsOutline_ = true;
    // Read by every draw() next to the bands: empty unless the frame has an outline.
    std::vector<OutlineCorner> outline_;
    // The frame's bands, drawn as they are unless the sprite is turned; then its pieces (the
    // bands cut wherever a neighbour has a corner), empty when they are the bands themselves.
    std::vector<Piece> bands_;
    std::vector<Piece> pieces_;

    Rect rect_;
    Vec2 offsetInOriginal_;  // a trimmed frame's kept part: where it lies in the original picture
    Size originalSize_;
};

}  // namespace bb
