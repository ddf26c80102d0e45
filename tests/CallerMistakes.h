#pragma once

// Every test binary fails the running test when engine code reports a caller mistake
// (bb::logMistake): a mistake that is only logged and ignored would otherwise pass unseen.
// A test that provokes mistakes on purpose says how many, in a scope:
//
//   { ExpectCallerMistakes expect(2); root->addChild(nullptr); root->addChild(root); }
class ExpectCallerMistakes {
public:
    explicit ExpectCallerMistakes(int count);
    ~ExpectCallerMistakes();   // fails the test unless exactly `count` were reported
    ExpectCallerMistakes(const ExpectCallerMistakes&) = delete;
    ExpectCallerMistakes& operator=(const ExpectCallerMistakes&) = delete;

private:
    int expected_;
    int seenBefore_;
    ExpectCallerMistakes* outer_;
};
