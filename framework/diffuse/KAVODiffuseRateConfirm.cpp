/*
 * Makes the rate prompt; what its two buttons do lives in the store-page base class.
 */
#include "framework/diffuse/KAVODiffuseRateConfirm.h"

#include "engine/core/Create.h"

KAVODiffuseRateConfirm* KAVODiffuseRateConfirm::create() {
    return bb::initAndAutorelease(new KAVODiffuseRateConfirm());
}

KAVODiffuseRateConfirm* KAVODiffuseRateConfirm::create(KAVODiffuseDelegator* delegator) {
    return initOrReport(new KAVODiffuseRateConfirm(), delegator, RATE_FAILED);
}
