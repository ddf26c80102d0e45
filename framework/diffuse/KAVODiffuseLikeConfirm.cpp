/*
 * Branches from the like prompt: either button makes a follow-up dialog with the same delegator,
 * adds it to the parent layer and then closes this one. The parent layer is borrowed, so it must
 * stay alive until the leaving animation has ended.
 */
#include "framework/diffuse/KAVODiffuseLikeConfirm.h"

#include "engine/core/Create.h"
#include "engine/host/Language.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Layer.h"
#include "framework/diffuse/KAVODiffuseAdviseConfirm.h"
#include "framework/diffuse/KAVODiffuseRateConfirm.h"

KAVODiffuseLikeConfirm* KAVODiffuseLikeConfirm::create() {
    return bb::initAndAutorelease(new KAVODiffuseLikeConfirm());
}

KAVODiffuseLikeConfirm* KAVODiffuseLikeConfirm::create(KAVODiffuseDelegator* delegator, bb::Layer* parentLayer) {
    KAVODiffuseLikeConfirm* like = initOrReport(new KAVODiffuseLikeConfirm(), delegator, LIKE_FAILED);
    if (like) like->setParentLayer(parentLayer);
    return like;
}

void KAVODiffuseLikeConfirm::prefetchPictures() {
    bb::LayoutLoader::prefetchPictures(bb::isChineseLanguage() ? kChineseLayoutFile : kLayoutFile);
}

void KAVODiffuseLikeConfirm::onConfirmEnded() {
    KAVODiffuseRateConfirm* rate = KAVODiffuseRateConfirm::create(m_delegator);
    // When the rate prompt cannot be made, its create() has already reported RATE_FAILED, so this
    // dialog just closes.
    if (rate && m_parentLayer) m_parentLayer->addChild(rate);
    close();
}

void KAVODiffuseLikeConfirm::onCancelEnded() {
    KAVODiffuseAdviseConfirm* advise = KAVODiffuseAdviseConfirm::create(m_delegator);
    if (advise && m_parentLayer) m_parentLayer->addChild(advise);
    close();
}
