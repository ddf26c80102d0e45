#include "engine/core/JsonText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace bb {

std::string jsonQuote(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string out = text;
    // Keep reals recognisable as reals ("1.0", not "1") for readers that care.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

bool appendLine(const std::string& path, const std::string& line) {
    // A log that cannot be written (a full disk) would otherwise cost a line for every sound
    // played: one line per spell of failures of a file, and again after it has worked once.
    static std::set<std::string> failing;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int error = errno;
    if (ok) {
        const std::string whole = line + "\n";
        ok = ::write(fd, whole.data(), whole.size()) == static_cast<ssize_t>(whole.size());
        error = errno;
        ::close(fd);
    }
    if (ok) {
        failing.erase(path);
    } else if (failing.insert(path).second) {
        log("cannot append to %s: %s (said once until it works again)", path.c_str(), std::strerror(error));
    }
    return ok;
}

}  // namespace bb
