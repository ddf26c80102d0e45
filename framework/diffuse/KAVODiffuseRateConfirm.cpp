#include "framework/diffuse/KAVODiffuseRateConfirm.h"

#include "engine/core/Create.h"
#include "framework/AppConfig.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/KAVOManager.h"

KAVODiffuseRateConfirm* KAVODiffuseRateConfirm::create() {
    return bb::initAndAutorelease(new KAVODiffuseRateConfirm());
}

KAVODiffuseRateConfirm* KAVODiffuseRateConfirm::create(KAVODiffuseDelegator* delegator) {
    return initOrReport(new KAVODiffuseRateConfirm(), delegator, RATE_FAILED);
}

void KAVODiffuseRateConfirm::onConfirmEnded() {
    KAVOManager::getInstance()->setBoolForKey(KAVODiffuse::kHasRateKey, true);
    KAVODiffuse::getInstance()->openURL(AppConfig::current().storePageUrl);
    report(RATE_CONFIRM);
    close();
}

void KAVODiffuseRateConfirm::onCancelEnded() {
    report(RATE_CANCEL);
    close();
}
