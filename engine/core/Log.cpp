#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace bb {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
MistakeHandler& mistakeHandler() {
    static MistakeHandler h;
    return h;
}

void emit(const char* line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

}  // namespace

void log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format ? format : "", args);
    va_end(args);
    emit(line);
}

void setLogSink(LogSink s) { sink() = std::move(s); }

void logMistake(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format ? format : "", args);
    va_end(args);
    emit(line);
    if (mistakeHandler()) mistakeHandler()(line);
}

MistakeHandler setMistakeHandler(MistakeHandler handler) {
    MistakeHandler previous = std::move(mistakeHandler());
    mistakeHandler() = std::move(handler);
    return previous;
}

}  // namespace bb
