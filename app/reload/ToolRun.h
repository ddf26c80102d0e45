#pragma once

#include <string>
#include <vector>

// Runs one program of the content pipeline (argv[0] is its path; no shell, so a file name is
// one argument whatever it holds) and waits for it. True when it exited with 0; `output` gets
// what it wrote to stdout and stderr, for the one line that says why it failed.
bool runTool(const std::vector<std::string>& argv, std::string& output);
