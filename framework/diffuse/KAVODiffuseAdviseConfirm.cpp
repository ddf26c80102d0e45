#include "framework/diffuse/KAVODiffuseAdviseConfirm.h"

#include "engine/core/Create.h"
#include "framework/AppConfig.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/KAVOManager.h"

KAVODiffuseAdviseConfirm* KAVODiffuseAdviseConfirm::create() {
    return bb::initAndAutorelease(new KAVODiffuseAdviseConfirm());
}

KAVODiffuseAdviseConfirm* KAVODiffuseAdviseConfirm::create(KAVODiffuseDelegator* delegator) {
    return initOrReport(new KAVODiffuseAdviseConfirm(), delegator, ADVISE_FAILED);
}

void KAVODiffuseAdviseConfirm::onConfirmEnded() {
    KAVOManager::getInstance()->setBoolForKey(KAVODiffuse::kHasRateKey, true);
    KAVODiffuse::getInstance()->openURL(AppConfig::current().storePageUrl);
    report(ADVISE_CONFIRM);
    close();
}

void KAVODiffuseAdviseConfirm::onCancelEnded() {
    report(ADVISE_CANCEL);
    close();
}
