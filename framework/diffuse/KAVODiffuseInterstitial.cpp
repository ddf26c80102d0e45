/*
 * Shows one catalogue entry as a card scaled to the screen, with its layout animation looping.
 * create() runs the base init first, because loadTexture() needs the root that init finds, and
 * sets the entry before loading its picture. The entry is kept as a bare pointer, so it must stay
 * alive until the dialog has ended.
 */
#include "framework/diffuse/KAVODiffuseInterstitial.h"

#include <algorithm>

#include "engine/core/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/host/Language.h"
#include "engine/layout/Timeline.h"
#include "engine/resources/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/ui/ImageView.h"
#include "framework/diffuse/KAVODiffuse.h"
#include "framework/diffuse/KAVODiffuseData.h"

KAVODiffuseInterstitial* KAVODiffuseInterstitial::create() {
    return bb::initAndAutorelease(new KAVODiffuseInterstitial());
}

KAVODiffuseInterstitial* KAVODiffuseInterstitial::create(KAVODiffuseDelegator* delegator, KAVODiffuseData* entry) {
    KAVODiffuseInterstitial* interstitial = initOrReport(new KAVODiffuseInterstitial(), delegator, INTERSTITIAL_FAILED);
    if (interstitial) {
        interstitial->setDiffuseData(entry);
        interstitial->loadTexture();
    }
    return interstitial;
}

// Examples: 1024 x 768 leaves 870.4 x 652.8 at 85 %, larger than the body both ways, so the scale
// is about 1.45. 480 x 320 is smaller than the body and gives min(0.8, 0.711) = 0.711. 680 x 500
// holds the body, but its 85 % (578 x 425) does not, so the scale stays 1.
float KAVODiffuseInterstitial::bodyScaleFor(const bb::Size& visible) {
    const float w = visible.width * kLargeScreenShare;
    const float h = visible.height * kLargeScreenShare;
    if (w > kBodyWidth && h > kBodyHeight) return std::min(w / kBodyWidth, h / kBodyHeight);
    if (visible.width < kBodyWidth || visible.height < kBodyHeight)
        return std::min(visible.width / kBodyWidth, visible.height / kBodyHeight);
    return 1.0f;
}

void KAVODiffuseInterstitial::loadTexture() {
    if (!m_root || !m_entry) return;
    // A picture that cannot be loaded leaves the layout's own frame in place.
    if (auto* image = dynamic_cast<bb::ImageView*>(m_root)) {
        const std::string path = KAVODiffuseData::getTextureResPath(m_entry->getImageUrl());
        if (!path.empty()) image->loadTexture(path);
    }
    m_root->setScale(bodyScaleFor(bb::Director::getInstance()->getVisibleSize()));
}

void KAVODiffuseInterstitial::prefetchPictures(const KAVODiffuseData* entry) {
    if (!entry) return;
    bb::LayoutLoader::prefetchPictures(bb::isChineseLanguage() ? kChineseLayoutFile : kLayoutFile);
    // Resolved the same way as in loadTexture(), so that the picture asked for ahead is the one
    // shown.
    const std::string path = KAVODiffuseData::getTextureResPath(entry->getImageUrl());
    if (!path.empty()) bb::TextureCache::getInstance()->prefetch(path);
}

void KAVODiffuseInterstitial::onVisibleSizeChanged(const bb::Size& visible) {
    KAVODiffuseLayer::onVisibleSizeChanged(visible);
    if (m_root) m_root->setScale(bodyScaleFor(visible));
}

void KAVODiffuseInterstitial::onEnter() {
    KAVODiffuseLayer::onEnter();
    // A node can enter more than once; the flag keeps a second looping timeline off the layout. It
    // is set only on success, so a timeline that could not be made is tried again at the next
    // entry.
    if (m_timelineStarted || !m_layout) return;
    if (bb::Timeline* timeline = bb::LayoutLoader::createTimeline(m_layoutFile)) {
        m_timelineStarted = true;
        m_layout->runAction(timeline);
        timeline->play("looping", true);
    }
}

void KAVODiffuseInterstitial::onConfirmEnded() {
    if (m_entry) KAVODiffuse::getInstance()->openURL(takeGatePass(), m_entry->getMarketUrl());
    report(INTERSTITIAL_CONFIRM);
    close();
}

void KAVODiffuseInterstitial::onCancelEnded() {
    report(INTERSTITIAL_CANCEL);
    close();
}
