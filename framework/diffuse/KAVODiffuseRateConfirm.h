#pragma once

#include "framework/diffuse/KAVODiffuseLayer.h"

// Asks a player who likes the game to rate it: confirm opens this game's store page and remembers that the player went there, so the like prompt is not offered again.
class KAVODiffuseRateConfirm : public KAVODiffuseLayer {
public:
    static KAVODiffuseRateConfirm* create();
    static KAVODiffuseRateConfirm* create(KAVODiffuseDelegator* delegator);   // reports RATE_FAILED when it cannot be made

    void onConfirmEnded() override;
    void onCancelEnded() override;

protected:
    KAVODiffuseRateConfirm() : KAVODiffuseLayer("diffusex/layer_rate_confirm.csb", "diffusex/layer_rate_confirm_cn.csb") {}
};
