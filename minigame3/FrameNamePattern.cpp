#include "minigame3/FrameNamePattern.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace PG {

namespace {

// Reads one conversion that starts after a '%' at `i`; returns the index after it, or
// npos when it is not "flags, up to two width digits, d or i".
size_t skipIntegerConversion(const std::string& pattern, size_t i) {
    while (i < pattern.size() && std::strchr("-+ #0", pattern[i]) != nullptr) ++i;
    size_t digits = 0;
    while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) {
        ++i;
        ++digits;
    }
    if (digits > 2 || i >= pattern.size()) return std::string::npos;
    if (pattern[i] != 'd' && pattern[i] != 'i') return std::string::npos;
    return i + 1;
}

}  // namespace

bool FrameNamePattern::isSafe(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '\0') return false;            // snprintf would stop there
        if (pattern[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            i += 2;
            continue;
        }
        size_t next = skipIntegerConversion(pattern, i + 1);
        if (next == std::string::npos) return false;
        ++conversions;
        i = next;
    }
    return conversions == 1;
}

std::string FrameNamePattern::format(const std::string& pattern, int number) {
    if (!isSafe(pattern)) return std::string();
    // The pattern has been checked to take exactly one int, so it may be the format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = std::snprintf(nullptr, 0, pattern.c_str(), number);
    if (length < 0) return std::string();
    std::string name(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&name[0], name.size(), pattern.c_str(), number);
#pragma GCC diagnostic pop
    name.resize(static_cast<size_t>(length));
    return name;
}

std::vector<std::string> FrameNamePattern::names(const std::string& pattern, int first, int last) {
    std::vector<std::string> out;
    if (!isSafe(pattern) || last < first) return out;
    long long count = static_cast<long long>(last) - first + 1;
    if (count > kMaxFrames) count = kMaxFrames;
    out.reserve(static_cast<size_t>(count));
    for (long long k = 0; k < count; ++k) out.push_back(format(pattern, static_cast<int>(first + k)));
    return out;
}

}  // namespace PG
