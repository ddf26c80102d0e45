#pragma once

#include "engine/core/RefVector.h"
#include "engine/scene/Layer.h"

class AssembleDelegator;

// The opening of an assembly: the finished model shakes, bursts apart, its pieces fall to
// the ground and the whole picture slides off to the left; then the first step starts.
//
// The preview layout's pieces are the nodes named part_<letters and digits>_dest anywhere
// below its root (the same names the step layouts give their marks).
class AssemblePreviewLayer : public bb::Layer {
public:
    static AssemblePreviewLayer* create();
    static AssemblePreviewLayer* create(const char* file, AssembleDelegator* delegator);

    void onEnterTransitionDidFinish() override;
    void loadLayer(const char* file);
    bool onChildrenEnumarate(bb::Node* node);
    void leavingStart();
    void leave();

    virtual AssembleDelegator* getDelegator() const { return m_delegator; }
    virtual void setDelegator(AssembleDelegator* delegator) { m_delegator = delegator; }

    const bb::RefVector<bb::Node>& getPieces() const { return m_pieces; }
    bb::Node* getRootNode() const { return m_rootNode; }

    // Timings of the opening (seconds) and the ground the pieces fall to (world units).
    static constexpr float kPauseBefore = 1.0f;
    static constexpr float kShakeMoveTime = 0.05f;
    static constexpr int kShakes = 3;
    static constexpr float kScatterTime = 0.05f;
    static constexpr float kPauseScattered = 1.0f;
    static constexpr float kFallSpeed = 800.0f;     // world units a second
    static constexpr float kGroundY = 20.0f;
    static constexpr float kPauseLanded = 0.5f;
    static constexpr float kSlideTime = 1.0f;
    // Where the promotion dialog of the preview's end lies in the scene: above the steps.
    static constexpr int kPromotionZOrder = 50;

protected:
    AssemblePreviewLayer() = default;

private:
    void burstPiece(bb::Node* piece, bool first);
    bb::Layer* promotionLayer();

    AssembleDelegator* m_delegator = nullptr;   // the scene; not owned
    bb::Node* m_rootNode = nullptr;
    bb::RefVector<bb::Node> m_pieces;
};
