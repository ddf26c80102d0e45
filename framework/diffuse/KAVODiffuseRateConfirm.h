#pragma once

#include "framework/diffuse/KAVODiffuseStorePageConfirm.h"

// Asks a player who likes the game to rate it: confirm opens this game's store page and remembers
// that the player went there, so the like prompt is not offered again.
class KAVODiffuseRateConfirm : public KAVODiffuseStorePageConfirm {
public:
    static KAVODiffuseRateConfirm* create();
    // Reports RATE_FAILED to the delegator when it cannot be made.
    static KAVODiffuseRateConfirm* create(KAVODiffuseDelegator* delegator);

protected:
    KAVODiffuseRateConfirm()
        : KAVODiffuseStorePageConfirm("diffusex/layer_rate_confirm.csb", "diffusex/layer_rate_confirm_cn.csb",
                                      RATE_CONFIRM, RATE_CANCEL) {}
};
