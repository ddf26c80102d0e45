#pragma once

#include "framework/diffuse/KAVODiffuseLayer.h"

namespace bb {
class Layer;
}

// "Do you like this game?": confirm hands over to the rate prompt, cancel to the advice
// prompt, both shown on the parent layer with the same delegator. It reports nothing itself;
// the prompt it opens does. Neither button leaves the game, so it asks no parental gate; the
// rate and advice prompts ask it in front of the store page.
class KAVODiffuseLikeConfirm : public KAVODiffuseLayer {
public:
    static KAVODiffuseLikeConfirm* create();
    // Reports LIKE_FAILED when it cannot be made.
    static KAVODiffuseLikeConfirm* create(KAVODiffuseDelegator* delegator, bb::Layer* parentLayer);

    // Its sheet decoded ahead on the picture worker, so the prompt opens within a refresh.
    static void prefetchPictures();

    void onConfirmEnded() override;
    void onCancelEnded() override;
    bb::Layer* getParentLayer() const { return m_parentLayer; }
    void setParentLayer(bb::Layer* layer) { m_parentLayer = layer; }

protected:
    KAVODiffuseLikeConfirm() : KAVODiffuseLayer(kLayoutFile, kChineseLayoutFile) {}
    bool confirmLeavesGame() const override { return false; }

private:
    static constexpr const char* kLayoutFile = "diffusex/layer_like_confirm.csb";
    static constexpr const char* kChineseLayoutFile = "diffusex/layer_like_confirm_cn.csb";

    bb::Layer* m_parentLayer = nullptr;   // borrowed: where the next prompt goes
};
