#pragma once

#include <string>
#include <vector>

#include "app/RunnerCommands.h"

class HeadlessRunner;

// The runner's script language, one row per verb: what the parser reads, what the runner plays
// and what docs/runner.md lists (a test holds the document's table of commands to these rows).
// A new verb is a struct in app/RunnerCommands.h, a parse function, a HeadlessRunner::play
// overload and one row.
struct RunnerVerb {
    using Words = std::vector<std::string>;   // a line's words, the verb first

    const char* verb;    // the first word of the line
    const char* usage;   // every form of the line, " / " between forms, as docs/runner.md writes it
    bool stepsFrames;    // false for a touch line, a check or a screenshot: the scene is not stepped
    std::string (*parse)(const Words& words, runner::Command& out);   // "" or what is wrong
    bool (*run)(HeadlessRunner& runner, const runner::Command& command, std::string& problem);

    static const std::vector<RunnerVerb>& all();   // in the order docs/runner.md lists them
    static const RunnerVerb* find(const std::string& verb);   // nullptr for an unknown verb
};
