#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Button.h"
#include "framework/GatePass.h"
#include "framework/diffuse/KAVODiffuseDelegator.h"
#include "framework/diffuse/KAVODiffuseThumbPosition.h"

namespace bb {
class Layer;
}
class KAVODiffuseData;

// A small bobbing button with the icon of one promoted app and the store's shopping-bag badge.
// Touching it asks the parental gate; its right answer opens that app's interstitial on the
// parent layer (whose confirm then opens the app's page without asking again); when the
// interstitial closes the thumb moves on to the next ready app and bobs again. With no ready
// app it has no picture: no size, not seen and not touchable.
class KAVODiffuseThumb : public bb::Button, public KAVODiffuseDelegator {
public:
    static constexpr const char* kName = "diffuse_thumb";   // for tests and runner scripts
    static constexpr const char* kBadgeName = "diffuse_thumb_badge";
    static constexpr const char* kBadgePicture = "diffusex/badge_shop.png";
    static constexpr float kBadgeInset = 10.0f; // the badge's centre from the icon's top-right corner
    static constexpr float kMargin = 20.0f;     // to the screen edges
    static constexpr float kBobHeight = 20.0f;
    static constexpr float kBobTime = 0.5f;     // up, and again down
    static constexpr float kBobRest = 1.0f;     // still between two bobs

    // Not added to any layer: KAVODiffuse::showThumb adds it to `layer`.
    static KAVODiffuseThumb* create(bb::Layer* layer, KAVODiffuseThumbPosition::Position position);
    // The thumb's centre for a box of `box` on a visible area of `visible`; (0, 0) for an
    // unknown position.
    static bb::Vec2 positionFor(KAVODiffuseThumbPosition::Position position, const bb::Size& visible,
                                const bb::Size& box);

    void onEnterTransitionDidFinish() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;   // back into its corner
    void onDiffuseEnded(int code) override;

    bb::Layer* getParentLayer() const { return m_parentLayer; }
    void setParentLayer(bb::Layer* layer) { m_parentLayer = layer; }
    KAVODiffuseThumbPosition::Position getRelativePosition() const { return m_relativePosition; }
    void setRelativePosition(KAVODiffuseThumbPosition::Position position) { m_relativePosition = position; }
    KAVODiffuseData* getDiffuseData() const { return m_entry; }
    bool isBusy() const { return m_busy; }

    bool loadDiffuseData();
    void startAnimation();
    void onThumbTouched(bb::Ref* sender);

private:
    KAVODiffuseThumb() = default;
    void openInterstitial(GatePass pass);
    void placeBadge();

    bb::Layer* m_parentLayer = nullptr;   // borrowed
    KAVODiffuseThumbPosition::Position m_relativePosition = KAVODiffuseThumbPosition::BOTTOM_LEFT;
    KAVODiffuseData* m_entry = nullptr;   // borrowed from the catalogue
    bool m_busy = false;
};
