/*
 * Makes the advice prompt; its buttons are answered by the store-page base class, with the codes
 * its constructor hands over.
 */
#include "framework/diffuse/KAVODiffuseAdviseConfirm.h"

#include "engine/core/Create.h"

KAVODiffuseAdviseConfirm* KAVODiffuseAdviseConfirm::create() {
    return bb::initAndAutorelease(new KAVODiffuseAdviseConfirm());
}

KAVODiffuseAdviseConfirm* KAVODiffuseAdviseConfirm::create(KAVODiffuseDelegator* delegator) {
    return initOrReport(new KAVODiffuseAdviseConfirm(), delegator, ADVISE_FAILED);
}
