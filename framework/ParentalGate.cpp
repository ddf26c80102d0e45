#include "framework/ParentalGate.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/KAVOManager.h"
#include "framework/SoundFiles.h"

namespace {

ParentalGate* s_open = nullptr;   // the gate on screen, not owned
uint32_t s_asked = 0;             // gates asked in this run: every question is new

const bb::Color3B kKeyTextColor(0x2B, 0x22, 0x40);   // the palette's outline colour

}  // namespace

ParentalGate::Question ParentalGate::makeQuestion(uint32_t seed) {
    std::mt19937 random(seed);
    auto factor = [&random] {
        return kLowestFactor + static_cast<int>(random() % static_cast<uint32_t>(kHighestFactor - kLowestFactor + 1));
    };
    Question question;
    question.left = factor();
    question.right = factor();
    const int a = question.left, b = question.right, p = a * b;
    // Wrong keys a grown-up tells from the product at once and a child cannot: the products
    // of a neighbouring factor and the product ten off, so no key stands out by its size.
    const int candidates[] = {a * (b + 1), a * (b - 1), (a + 1) * b, (a - 1) * b,
                              p + 10,      p - 10,      (a + 1) * (b + 1), (a - 1) * (b - 1)};
    std::vector<int> wrong;
    for (int c : candidates)
        if (c != p && c >= 1 && c <= 99 && std::find(wrong.begin(), wrong.end(), c) == wrong.end()) wrong.push_back(c);
    std::shuffle(wrong.begin(), wrong.end(), random);   // at least five remain for any a, b in 2..9
    const size_t rightAt = random() % kKeyCount;
    for (size_t i = 0, w = 0; i < question.keys.size(); ++i) question.keys[i] = i == rightAt ? p : wrong[w++];
    return question;
}

ParentalGate* ParentalGate::ask(bb::Node* owner, Passed passed, Refused refused) {
    auto refuse = [&refused](const char* why) {
        bb::log("parental gate: not shown (%s); nothing is opened", why);
        if (refused) refused();
        return nullptr;
    };
    if (!owner) return refuse("nobody asked");
    if (s_open) return refuse("another gate is open");
    bb::Scene* scene = bb::Director::getInstance()->getRunningScene();
    if (!scene) return refuse("no running scene");
    auto* gate = new ParentalGate();
    if (!gate->initFor(owner, std::move(passed), refused)) {
        gate->release();
        return refuse("its layout or one of its keys is missing");
    }
    gate->autorelease();
    scene->addChild(gate, kZOrder);
    s_open = gate;
    return gate;
}

bool ParentalGate::isOpen() { return s_open != nullptr; }

bool ParentalGate::initFor(bb::Node* owner, Passed passed, Refused refused) {
    if (!initWithLayout(kLayoutFile, kPanel) || !m_layout) return false;
    setName(kName);
    m_question = makeQuestion(static_cast<uint32_t>(bb::currentTimeSeconds()) * 2654435761u + ++s_asked);

    auto* question = findPanelChild<bb::Text>(kQuestionName);
    bb::Button* close = findPanelButton(kCloseName);
    std::array<bb::Button*, kKeyCount> keys{};
    for (int i = 0; i < kKeyCount; ++i) keys[i] = findPanelButton(kKeyPrefix + std::to_string(i + 1));
    if (!question || !close || std::find(keys.begin(), keys.end(), nullptr) != keys.end()) return false;

    // "×" is U+00D7, which the game's font has; the digits read the same in every language.
    question->setString(std::to_string(m_question.left) + " \u00D7 " + std::to_string(m_question.right) + " = ?");
    for (int i = 0; i < kKeyCount; ++i) {
        const int number = m_question.keys[i];
        keys[i]->setTitleFontName(kFont);
        keys[i]->setTitleFontSize(kKeyFontSize);
        keys[i]->setTitleColor(kKeyTextColor);
        keys[i]->setTitleText(std::to_string(number));
        keys[i]->addClickEventListener([this, number](bb::Ref*) { onKeyTapped(number); });
    }
    close->addClickEventListener([this](bb::Ref*) { decide(false); });

    listenToTouches(true);   // with onTouchBegan claiming all: nothing behind can be touched
    m_owner = owner;
    m_owner->retain();
    m_passed = std::move(passed);
    m_refused = std::move(refused);
    return true;
}

bool ParentalGate::onTouchBegan(bb::Touch*, bb::Event*) { return true; }

ParentalGate::~ParentalGate() {
    if (s_open == this) s_open = nullptr;
    if (m_owner) m_owner->release();
}

void ParentalGate::onExit() {
    // Left with its scene, unanswered: nobody hears, nothing opens.
    if (s_open == this) s_open = nullptr;
    DialogLayer::onExit();
}

void ParentalGate::onKeyTapped(int number) { decide(number == m_question.product()); }

void ParentalGate::decide(bool right) {
    if (m_decided) return;
    m_decided = true;
    KAVOManager::getInstance()->playEffect(sound::kPressed);
    flyOut([this, right] {
        if (s_open == this) s_open = nullptr;
        bb::Node* owner = m_owner;
        owner->retain();   // the answer may close the owner; it lives to the end of the call
        Passed passed = std::move(m_passed);
        Refused refused = std::move(m_refused);
        closeDialog();
        if (owner->isRunning()) {
            if (right) {
                if (passed) passed(GatePass(true));
            } else if (refused) {
                refused();
            }
        }
        owner->release();
    });
}
