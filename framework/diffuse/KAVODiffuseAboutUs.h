#pragma once

#include "framework/diffuse/KAVODiffuseLayer.h"

// The about-us dialog: confirm opens the maker's social page.
class KAVODiffuseAboutUs : public KAVODiffuseLayer {
public:
    static KAVODiffuseAboutUs* create();
    // Reports ABOUT_US_FAILED to the delegator when it cannot be made.
    static KAVODiffuseAboutUs* create(KAVODiffuseDelegator* delegator);

    void onConfirmEnded() override;
    void onCancelEnded() override;

protected:
    KAVODiffuseAboutUs()
        : KAVODiffuseLayer("diffusex/layer_aboutus.csb", "diffusex/layer_aboutus_cn.csb") {}
};
