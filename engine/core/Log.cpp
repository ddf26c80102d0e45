/*
 * Formats each message into a fixed-size line on the caller's stack, then sends it to one
 * destination. The calling thread's own state is consulted first, then the shared sink, with
 * stderr as the fallback. Mistakes take the same route and afterwards reach the mistake handler as
 * well.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace bb {
namespace {
// Built on first use, so a log call from another file's static initialiser finds it ready.
LogSink& sink() {
    static LogSink s;
    return s;
}
MistakeHandler& mistakeHandler() {
    static MistakeHandler h;
    return h;
}

// One log line; a longer one is cut at its end rather than spilling over.
using Line = char[1024];

// A null format is an empty line, not a crash.
void formatLine(Line& line, const char* format, va_list args) { vsnprintf(line, sizeof line, format ? format : "", args); }

thread_local bool muted = false;
// Not owned: the vector must stay alive until the thread sets this back to null.
thread_local std::vector<std::string>* held = nullptr;

void emit(const char* line) {
    // Muting wins over holding, so a muted thread adds nothing to its held lines.
    if (muted) return;
    if (held) {
        held->emplace_back(line);
        return;
    }
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

}  // namespace

void log(const char* format, ...) {
    Line line;
    va_list args;
    va_start(args, format);
    formatLine(line, format, args);
    va_end(args);
    emit(line);
}

void setLogSink(LogSink s) { sink() = std::move(s); }

void muteLogOnThisThread() { muted = true; }

void holdLogOnThisThread(std::vector<std::string>* lines) { held = lines; }

void logMistake(const char* format, ...) {
    Line line;
    va_list args;
    va_start(args, format);
    formatLine(line, format, args);
    va_end(args);
    emit(line);
    // Runs even when the thread is muted or holding its lines.
    if (mistakeHandler()) mistakeHandler()(line);
}

MistakeHandler setMistakeHandler(MistakeHandler handler) {
    MistakeHandler previous = std::move(mistakeHandler());
    mistakeHandler() = std::move(handler);
    return previous;
}

}  // namespace bb
