#pragma once

// Told how a promotion dialog ended (codes in KAVODiffuseLayer.h). Never owned by the dialog.
class KAVODiffuseDelegator {
public:
    virtual ~KAVODiffuseDelegator() = default;
    virtual void onDiffuseEnded(int code) = 0;
};
