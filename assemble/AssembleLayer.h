#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/RefVector.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"

class AssembleDelegator;

namespace bb {
class Event;
class Sprite;
class Timeline;
class Touch;
}  // namespace bb

// One building step: the player drags each loose part onto its faint mark.
//
// The step layout holds the loose parts (sprites named part_<letters and digits> anywhere
// below the root), their marks (sprites named <part>_dest, direct children of the root's
// "node_dest") and a timeline with "entering" and "leaving". A part released with its grown
// box touching its mark's grown box shrinks into the mark; when no part is left the layer
// plays "leaving" and, at its last frame, tells the delegator.
class AssembleLayer : public bb::Layer {
public:
    static AssembleLayer* create();
    static AssembleLayer* create(const char* file, AssembleDelegator* delegator);

    // Units: the hit box grows by this much on every side (design units).
    static constexpr float kHitMargin = 5.0f;
    static constexpr uint8_t kMarkFaintOpacity = 85;   // of 255: marks before their part is placed

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;

    void loadLayer(const char* file);
    bool onEnumarateParts(bb::Node* node);

    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;
    void onTouchMoved(bb::Touch* touch, bb::Event* event) override;
    void onTouchEnded(bb::Touch* touch, bb::Event* event) override;

    bb::Rect getExpandBoundingBox(bb::Sprite* sprite);
    bb::Sprite* getSelectedPart(bb::Touch* touch);
    bb::Sprite* getTargetPart(std::string name);
    void checkMovableParts();
    void assembleCompleted();

    virtual AssembleDelegator* getDelegator() const { return m_delegator; }
    virtual void setDelegator(AssembleDelegator* delegator) { m_delegator = delegator; }

    // For tests and tools: what the step still waits for.
    const bb::RefVector<bb::Sprite>& getMovableParts() const { return m_movableParts; }
    bb::Node* getRootNode() const { return m_rootNode; }
    bb::Sprite* getSelectedSprite() const { return m_selectedPart; }

    ~AssembleLayer() override;

protected:
    AssembleLayer() = default;

private:
    // True when two boxes overlap or only share an edge.
    static bool boxesTouch(const bb::Rect& a, const bb::Rect& b);
    void sinkToMarkDepth(bb::Sprite* part, bb::Sprite* mark);
    void placePart(bb::Sprite* part, bb::Sprite* mark);
    void keepOnScreen(bb::Sprite* part);   // slides a released part wholly into the visible area

    AssembleDelegator* m_delegator = nullptr;   // the scene; not owned
    bb::Size m_visibleSize;
    bb::Vec2 m_visibleOrigin;
    bb::Node* m_rootNode = nullptr;             // child of this layer
    bb::Timeline* m_timeline = nullptr;         // retained; null when the layout has none
    bb::RefVector<bb::Sprite> m_movableParts;
    bb::Sprite* m_selectedPart = nullptr;       // one of m_movableParts, or null
    bb::Vec2 m_grabOffset;                      // anchor to finger, in the part's parent's units
    bool m_loadFailed = false;
};
