/*
 * Turns the gate drawn on screen into numbers and node pointers, then taps the node that matches
 * the wanted answer. Text goes from a node through writtenOn and numbersIn into a Reading, which
 * answer builds afresh on each call, so no state is kept between calls. Failures come back as
 * false with a sentence in problem, and nothing is tapped unless the whole reading succeeded.
 */
#include "app/GateReader.h"

#include <cctype>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ParentalGate.h"

namespace GateReader {

namespace {

// The whole numbers written in `text`, in order ("7 × 8 = ?" gives 7, 8).
std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> numbers;
    for (size_t i = 0; i < text.size();) {
        // The cast matters: the bytes of the multiplication sign are negative where char is
        // signed, and isdigit is undefined for those.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        int value = 0;
        // The cap keeps value from overflowing by ending a number after six significant digits;
        // 1234567 gives 123456, then 7.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000)
            value = value * 10 + (text[i++] - '0');
        numbers.push_back(value);
    }
    return numbers;
}

// What is written on a node: a text, a label, or a button's title.
std::string writtenOn(const bb::Node* node) {
    if (auto* text = dynamic_cast<const bb::Text*>(node)) return text->getString();
    if (auto* label = dynamic_cast<const bb::Label*>(node)) return label->getString();
    if (auto* button = dynamic_cast<const bb::Button*>(node)) return button->getTitleText();
    return "";
}

}  // namespace

bool read(const bb::TestDriver& driver, Reading& out, std::string& problem) {
    out = Reading();
    out.gate = driver.findNode(ParentalGate::kName);
    if (!out.gate) {
        problem = "no parental gate on screen";
        return false;
    }
    // A missing question node needs no check here: dynamic_cast of null gives null, so the text is
    // empty and the factor count below rejects it.
    const std::string question = writtenOn(bb::TestDriver::findNodeIn(out.gate, ParentalGate::kQuestionName));
    // The multiplication sign, U+00D7 in UTF-8, between the two numbers.
    const std::vector<int> factors = numbersIn(question);
    if (factors.size() != 2 || question.find("\xC3\x97") == std::string::npos) {
        problem = "the parental gate's question '" + question + "' is not a multiplication of two numbers";
        return false;
    }
    out.left = factors[0];
    out.right = factors[1];
    for (int i = 1; i <= ParentalGate::kKeyCount; ++i) {
        bb::Node* key = bb::TestDriver::findNodeIn(out.gate, ParentalGate::kKeyPrefix + std::to_string(i));
        const std::vector<int> number = key ? numbersIn(writtenOn(key)) : std::vector<int>();
        // A key that is missing or doesn't show exactly one number is skipped, so keys may hold
        // fewer than kKeyCount entries.
        if (number.size() == 1) out.keys.emplace_back(key, number[0]);
    }
    out.close = bb::TestDriver::findNodeIn(out.gate, ParentalGate::kCloseName);
    if (out.keys.empty() || !out.close) {
        problem = "the parental gate shows no keys or no cross";
        return false;
    }
    return true;
}

bool answer(bb::TestDriver& driver, Answer answer, std::string& problem) {
    Reading gate;
    if (!read(driver, gate, problem)) return false;
    const bb::Node* target = answer == Answer::Close ? gate.close : nullptr;
    for (const auto& [key, number] : gate.keys) {
        if (target) break;
        const bool right = number == gate.left * gate.right;
        // One test serves both choices: for 7 × 8, Right stops at the key showing 56, Wrong at the
        // first showing anything else.
        if (right == (answer == Answer::Right)) target = key;
    }
    if (!target) {
        problem = answer == Answer::Right ? "no key of the parental gate shows " + std::to_string(gate.left * gate.right)
                                          : "every key of the parental gate shows the product";
        return false;
    }
    if (!driver.tapNode(target, /*framesHeld=*/0)) {
        problem = "the parental gate's key cannot be tapped";
        return false;
    }
    return true;
}

// An unknown word returns false and leaves out untouched.
bool parseAnswer(const std::string& word, Answer& out) {
    if (word == "right") out = Answer::Right;
    else if (word == "wrong") out = Answer::Wrong;
    else if (word == "close") out = Answer::Close;
    else return false;
    return true;
}

}  // namespace GateReader
