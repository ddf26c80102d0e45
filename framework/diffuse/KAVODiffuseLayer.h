#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/LayerColor.h"
#include "framework/GatePass.h"
#include "framework/diffuse/KAVODiffuseDelegator.h"

namespace bb {
class Button;
class FiniteTimeAction;
}  // namespace bb

// What the five promotion dialogs share: a dimmed backdrop that blocks every touch behind it,
// the layout's "root" rising into place while it fades in, and its "confirm" and "cancel"
// buttons, either of which makes the body keep rising while it fades out and then calls
// onConfirmEnded or onCancelEnded (once: a second tap during the leaving animation is ignored).
// A confirm that leaves the game (every dialog's but the like prompt's) first asks the parental
// gate (framework/ParentalGate.h): only its right answer starts the leaving animation, with the
// gate's pass kept for the link; a refused gate leaves the dialog waiting as it was, reports
// nothing and is not its cancel. Each dialog tells its optional delegator how it ended with one
// of these codes:
class KAVODiffuseLayer : public bb::LayerColor {
public:
    enum EndCode {
        ABOUT_US_FAILED = 100, ABOUT_US_CANCEL = 101, ABOUT_US_CONFIRM = 102,
        INTERSTITIAL_FAILED = 200, INTERSTITIAL_CANCEL = 201, INTERSTITIAL_CONFIRM = 202,
        LIKE_FAILED = 300,
        RATE_FAILED = 400, RATE_CANCEL = 401, RATE_CONFIRM = 402,
        ADVISE_FAILED = 500, ADVISE_CANCEL = 501, ADVISE_CONFIRM = 502,
    };
    static constexpr uint8_t kBackdropOpacity = 120;   // of 255
    static constexpr float kFadeTime = 0.5f;            // seconds, in and out
    static constexpr float kRise = 80.0f;               // design units the body rises, in and out

    bool init() override;
    void onEnterTransitionDidFinish() override;

    virtual void onConfirmEnded() {}
    virtual void onCancelEnded() {}
    KAVODiffuseDelegator* getDelegator() const { return m_delegator; }
    void setDelegator(KAVODiffuseDelegator* delegator) { m_delegator = delegator; }

    void onConfirmButtonTouched(bb::Ref* sender);
    void onCancelButtonTouched(bb::Ref* sender);
    bb::FiniteTimeAction* getLeavingAction();

    // A gate already answered for this dialog's confirm (the thumb asks before it opens its
    // interstitial): confirm then leaves without asking again.
    void setGatePass(GatePass pass) { m_gatePass = std::move(pass); }
    bool hasGatePass() const { return m_gatePass && m_gatePass->isValid(); }
    bool isAskingGate() const { return m_askingGate; }

    const std::string& getLayoutFile() const { return m_layoutFile; }
    bb::Node* getLayout() const { return m_layout; }
    bb::Node* getRoot() const { return m_root; }
    bool isLeaving() const { return m_leaving; }

protected:
    // The plain layout, or its "_cn" twin when the device language is Chinese.
    KAVODiffuseLayer(const char* layoutFile, const char* chineseLayoutFile);
    void report(int code);   // to the delegator, when there is one
    void close();            // removes the dialog from its parent; safe from its own actions
    // Whether confirm opens a link (and so asks the gate first); the like prompt's does not.
    virtual bool confirmLeavesGame() const { return true; }
    // The gate's pass for the link of confirm (empty when none was given); spent by opening.
    GatePass takeGatePass();

    // Shared second phase of the create(delegator, ...) functions: null after reporting
    // `failedCode` when init fails.
    template <typename Dialog>
    static Dialog* initOrReport(Dialog* dialog, KAVODiffuseDelegator* delegator, int failedCode) {
        dialog->setDelegator(delegator);
        if (dialog->init()) {
            dialog->autorelease();
            return dialog;
        }
        dialog->release();
        if (delegator) delegator->onDiffuseEnded(failedCode);
        return nullptr;
    }

    KAVODiffuseDelegator* m_delegator = nullptr;   // not owned
    std::string m_layoutFile;
    bb::Node* m_layout = nullptr;   // child of this layer
    bb::Node* m_root = nullptr;     // the layout's "root": the animated dialog body
    bool m_leaving = false;

private:
    void onButtonTouched(bool confirm);
    void leave(bool confirm);
    void blockTouchesBehind();

    std::optional<GatePass> m_gatePass;
    bool m_askingGate = false;   // the gate is open for this dialog's confirm
};
