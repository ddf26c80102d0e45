#pragma once

#include "framework/diffuse/KAVODiffuseLayer.h"

// Asks a player who does not like the game to tell us why: confirm opens the same store page as
// the rate prompt, with the same effect on the like prompt.
class KAVODiffuseAdviseConfirm : public KAVODiffuseLayer {
public:
    static KAVODiffuseAdviseConfirm* create();
    // Reports ADVISE_FAILED to the delegator when it cannot be made.
    static KAVODiffuseAdviseConfirm* create(KAVODiffuseDelegator* delegator);

    void onConfirmEnded() override;
    void onCancelEnded() override;

protected:
    KAVODiffuseAdviseConfirm()
        : KAVODiffuseLayer("diffusex/layer_advise_confirm.csb", "diffusex/layer_advise_confirm_cn.csb") {}
};
