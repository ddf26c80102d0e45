#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "framework/DialogLayer.h"
#include "framework/GatePass.h"

namespace bb {
class Button;
class Touch;
class Event;
}  // namespace bb

// The one parental gate in front of every way out of the game (store pages, market links, the
// maker's web and social pages, the rating page, the promotion thumb). It is wordless, so it
// works in every language, and needs an adult: a padlock, a multiplication of two one-digit
// numbers ("7 × 8 = ?") and four big keys with numbers on them, one of them the product, and a
// cross. The right key hands the asker a GatePass (one link); a wrong key or the cross closes
// the gate and opens nothing. Either way the gate flies out first, then the asker hears.
//
// What the gate is not: it is never the asking dialog's cancel. A refused gate leaves the
// dialog that asked exactly as it was (its own cancel still closes it), reports no end code
// and writes no setting, so the promotion's counters and flags (docs/promotion.md) only move
// for what the player did with the dialog itself.
//
// A child guessing has one chance in four per question; every question is new, and the keys
// are products of neighbouring factors, so the right one does not stand out by its size.
class ParentalGate : public DialogLayer {
public:
    static constexpr const char* kLayoutFile = "dialog_parental_gate.csb";
    static constexpr const char* kPanel = "panel_bg";
    static constexpr const char* kName = "parental_gate";          // this layer
    static constexpr const char* kQuestionName = "gate_question";  // text "A × B = ?"
    static constexpr const char* kKeyPrefix = "gate_key_";         // buttons gate_key_1 .. _4, titled with a number
    static constexpr const char* kCloseName = "gate_close";        // the cross
    static constexpr const char* kFont = "Coalition.ttf";
    static constexpr float kKeyFontSize = 64.0f;                   // design units
    static constexpr int kKeyCount = 4;
    static constexpr int kLowestFactor = 2;                        // 1 × n would be read by a child
    static constexpr int kHighestFactor = 9;
    static constexpr int kZOrder = 10000;                          // over every dialog of a scene

    using Passed = std::function<void(GatePass)>;
    using Refused = std::function<void()>;

    // Puts a new gate on the running scene, over everything, for `owner` (the node whose way
    // out it guards; kept alive while the gate is open, and the answer reaches it only while
    // it is still on the stage). Null, after calling `refused`, when no gate can be shown (no
    // running scene, the layout or one of its keys is missing: a gate without keys could not
    // be answered or closed) or another gate is open.
    static ParentalGate* ask(bb::Node* owner, Passed passed, Refused refused = nullptr);
    static bool isOpen();   // a gate is on some scene now

    // A question: left × right, and the numbers on the keys in their order on screen (the
    // product among them once, all different, all from 1 to 99). The same seed gives the same
    // question.
    struct Question {
        int left = 0;
        int right = 0;
        std::array<int, kKeyCount> keys{};
        int product() const { return left * right; }
    };
    static Question makeQuestion(uint32_t seed);

    ~ParentalGate() override;
    void onExit() override;
    bool onTouchBegan(bb::Touch* touch, bb::Event* event) override;   // claims every touch

protected:
    ParentalGate() = default;

private:
    bool initFor(bb::Node* owner, Passed passed, Refused refused);
    void onKeyTapped(int number);
    void decide(bool right);

    bb::Node* m_owner = nullptr;   // retained while the gate lives
    Passed m_passed;
    Refused m_refused;
    Question m_question;
    bool m_decided = false;        // a key or the cross was tapped: the rest are ignored
};
