#pragma once

#include "framework/diffuse/KAVODiffuseLayer.h"

// A promotion dialog whose confirm sends the player to this game's store page and remembers
// that they went (so the like prompt is not offered again); cancel just closes it. Each dialog
// of this kind reports its own pair of end codes.
class KAVODiffuseStorePageConfirm : public KAVODiffuseLayer {
public:
    void onConfirmEnded() override;
    void onCancelEnded() override;

protected:
    KAVODiffuseStorePageConfirm(const char* layoutFile, const char* chineseLayoutFile, int confirmCode, int cancelCode)
        : KAVODiffuseLayer(layoutFile, chineseLayoutFile), m_confirmCode(confirmCode), m_cancelCode(cancelCode) {}

private:
    int m_confirmCode;
    int m_cancelCode;
};
