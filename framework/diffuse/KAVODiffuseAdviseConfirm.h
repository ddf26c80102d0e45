#pragma once

#include "framework/diffuse/KAVODiffuseStorePageConfirm.h"

// Asks a player who does not like the game to tell us why: confirm opens the same store page as
// the rate prompt, with the same effect on the like prompt.
class KAVODiffuseAdviseConfirm : public KAVODiffuseStorePageConfirm {
public:
    static KAVODiffuseAdviseConfirm* create();
    // Reports ADVISE_FAILED to the delegator when it cannot be made.
    static KAVODiffuseAdviseConfirm* create(KAVODiffuseDelegator* delegator);

protected:
    KAVODiffuseAdviseConfirm()
        : KAVODiffuseStorePageConfirm("diffusex/layer_advise_confirm.csb", "diffusex/layer_advise_confirm_cn.csb",
                                      ADVISE_CONFIRM, ADVISE_CANCEL) {}
};
