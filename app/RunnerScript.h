#pragma once

#include <string>
#include <vector>

#include "app/RunnerCommands.h"

struct RunnerVerb;

// One line of a headless runner script: what it asks for and, for messages, where it stands.
struct RunnerCommand {
    int line = 0;                        // 1-based line in the script
    std::string text;                    // the line as written
    const RunnerVerb* verb = nullptr;    // the row of its first word
    runner::Command action;
};

// A parsed script. `#` starts a comment; blank lines are skipped.
struct RunnerScript {
    std::vector<RunnerCommand> commands;

    // On failure returns false and sets `error` to "line N: ..." naming the bad line.
    static bool parse(const std::string& source, RunnerScript& out, std::string& error);

    // Reads a script file: a regular file of at most kMaxFileBytes (a folder, a device or an
    // endless pipe is refused before a byte is read). False with `error` otherwise.
    static constexpr long long kMaxFileBytes = 1 << 20;
    static bool readFile(const std::string& path, std::string& source, std::string& error);
};
