/*
 * Ends the rate and advice prompts alike, reporting the code each one passed in.
 */
#include "framework/diffuse/KAVODiffuseStorePageConfirm.h"

#include "framework/AppConfig.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/KAVOManager.h"

void KAVODiffuseStorePageConfirm::onConfirmEnded() {
    // Set before the link is opened, so it does not depend on how openURL() ends.
    KAVOManager::getInstance()->setBoolForKey(KAVODiffuse::kHasRateKey, true);
    KAVODiffuse::getInstance()->openURL(takeGatePass(), AppConfig::current().storePageUrl);
    report(m_confirmCode);
    close();
}

void KAVODiffuseStorePageConfirm::onCancelEnded() {
    report(m_cancelCode);
    close();
}
