#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bb {

// One line per call, printf-style, to stderr (or to the sink tests install).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);  // empty sink = back to stderr
// Drops log lines written on the calling thread (a worker whose failures the main thread
// reports itself), so that a sink, which is the main thread's, is never called from another.
void muteLogOnThisThread();
// Keeps the lines written on the calling thread in `lines` instead (null: written again), for
// a worker whose lines the main thread says once it has waited for it.
void holdLogOnThisThread(std::vector<std::string>* lines);

// A caller broke a rule of an engine call (a node added twice or under its own descendant, a
// listener registered twice, one release too many). The call is ignored and the line logged
// like any failure; then the line goes to the mistake handler, which the test builds install
// to fail the test that made the mistake (the shipped game has none). A null argument is not
// a mistake: it is what a failed create hands on, and that failure was reported already.
void logMistake(const char* format, ...) __attribute__((format(printf, 1, 2)));
using MistakeHandler = std::function<void(const std::string& line)>;
MistakeHandler setMistakeHandler(MistakeHandler handler);   // returns the one it replaces

}  // namespace bb
