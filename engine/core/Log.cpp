#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace bb {
namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format ? format : "", args);
    va_end(args);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}

void setLogSink(LogSink s) { sink() = std::move(s); }

}  // namespace bb
