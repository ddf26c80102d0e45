#pragma once

#include "framework/diffuse/KAVODiffuseLayer.h"

// The about-us dialog: confirm opens the maker's social page.
class KAVODiffuseAboutUs : public KAVODiffuseLayer {
public:
    static KAVODiffuseAboutUs* create();
    static KAVODiffuseAboutUs* create(KAVODiffuseDelegator* delegator);   // reports ABOUT_US_FAILED when it cannot be made

    void onConfirmEnded() override;
    void onCancelEnded() override;

protected:
    KAVODiffuseAboutUs() : KAVODiffuseLayer("diffusex/layer_aboutus.csb", "diffusex/layer_aboutus_cn.csb") {}
};
