/*
 * Builds the about-us dialog and answers its two buttons, once the base class has played the
 * leaving animation.
 */
#include "framework/diffuse/KAVODiffuseAboutUs.h"

#include "engine/core/Create.h"
#include "framework/AppConfig.h"
#include "framework/diffuse/KAVODiffuse.h"

KAVODiffuseAboutUs* KAVODiffuseAboutUs::create() {
    return bb::initAndAutorelease(new KAVODiffuseAboutUs());
}

KAVODiffuseAboutUs* KAVODiffuseAboutUs::create(KAVODiffuseDelegator* delegator) {
    return initOrReport(new KAVODiffuseAboutUs(), delegator, ABOUT_US_FAILED);
}

void KAVODiffuseAboutUs::onConfirmEnded() {
    // Taking the pass empties the dialog's own copy, so one answer at the gate serves one link.
    KAVODiffuse::getInstance()->openURL(takeGatePass(), AppConfig::current().makerSocialUrl);
    report(ABOUT_US_CONFIRM);
    close();
}

void KAVODiffuseAboutUs::onCancelEnded() {
    report(ABOUT_US_CANCEL);
    close();
}
