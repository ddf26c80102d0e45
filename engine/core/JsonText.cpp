#include "engine/core/JsonText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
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
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("cannot append to %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const std::string whole = line + "\n";
    const bool ok = ::write(fd, whole.data(), whole.size()) == static_cast<ssize_t>(whole.size());
    ::close(fd);
    if (!ok) log("cannot append to %s: %s", path.c_str(), std::strerror(errno));
    return ok;
}

}  // namespace bb
