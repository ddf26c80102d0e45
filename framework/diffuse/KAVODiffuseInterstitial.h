#pragma once

#include "engine/core/Size.h"
#include "framework/diffuse/KAVODiffuseLayer.h"

class KAVODiffuseData;

// A full-screen card for one promoted app: its large picture in the "root" image view under the
// promotion's striped frame, the layout's "looping" animation; confirm (the store's shopping
// bag, as big as the cross beside it) opens the app's market link behind the parental gate, or
// at once when the thumb that opened it was let through the gate already. The body is
// designed for 600 x 450 and scaled to fill at most 85 % of a large screen, or all of a small
// one.
class KAVODiffuseInterstitial : public KAVODiffuseLayer {
public:
    static constexpr float kBodyWidth = 600.0f;
    static constexpr float kBodyHeight = 450.0f;
    static constexpr float kLargeScreenShare = 0.85f;

    static KAVODiffuseInterstitial* create();
    // Reports INTERSTITIAL_FAILED when it cannot be made.
    static KAVODiffuseInterstitial* create(KAVODiffuseDelegator* delegator, KAVODiffuseData* entry);
    static float bodyScaleFor(const bb::Size& visible);

    void onEnter() override;
    void onVisibleSizeChanged(const bb::Size& visible) override;   // the picture's share of the screen
    void onConfirmEnded() override;
    void onCancelEnded() override;
    KAVODiffuseData* getDiffuseData() const { return m_entry; }
    // The pictures an interstitial of `entry` shows, asked for ahead (TextureCache::prefetch).
    static void prefetchPictures(const KAVODiffuseData* entry);
    void setDiffuseData(KAVODiffuseData* entry) { m_entry = entry; }

protected:
    KAVODiffuseInterstitial()
        : KAVODiffuseLayer(kLayoutFile, kChineseLayoutFile) {}

private:
    static constexpr const char* kLayoutFile = "diffusex/layer_interstitial.csb";
    static constexpr const char* kChineseLayoutFile = "diffusex/layer_interstitial_cn.csb";
    void loadTexture();

    KAVODiffuseData* m_entry = nullptr;   // borrowed from the catalogue
    bool m_timelineStarted = false;
};
