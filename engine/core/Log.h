#pragma once

#include <functional>
#include <string>

namespace bb {

// One line per call, printf-style, to stderr (or to the sink tests install).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);  // empty sink = back to stderr

}  // namespace bb
