#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bb {
class Node;
class TestDriver;
}  // namespace bb

// Reads the parental gate (framework/ParentalGate.h) from the scene tree the way a grown-up
// reads it from the screen, and taps one of its keys with the driver's finger. Only what is
// drawn is used: the question's text ("7 × 8 = ?") and the numbers on the four keys. Nothing
// in the game hands the answer to tests or to the runner; this is the one place that knows how
// to read the gate, shared by the runner's `gate` command, autoplay and the game tests.
namespace GateReader {

struct Reading {
    bb::Node* gate = nullptr;                       // the gate layer on screen
    int left = 0;                                   // the question's two factors
    int right = 0;
    std::vector<std::pair<bb::Node*, int>> keys;    // every answer key shown, with its number
    bb::Node* close = nullptr;                      // the cross
};

enum class Answer {
    Right,   // the key with the product
    Wrong,   // the first key without it
    Close,   // the cross
};

// False with `problem` when no gate is shown or its question or keys cannot be read.
bool read(const bb::TestDriver& driver, Reading& out, std::string& problem);
// Reads the gate and taps the chosen key (a quick tap: down and up between the same two frames,
// so a key still flying in is hit where it is). Steps no frame after the tap.
bool answer(bb::TestDriver& driver, Answer answer, std::string& problem);
// "right", "wrong", "close".
bool parseAnswer(const std::string& word, Answer& out);

}  // namespace GateReader
