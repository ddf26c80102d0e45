#include "engine/host/ActivityMethods.h"

#include <cctype>

#include "engine/core/JsonText.h"

namespace bb {
namespace {

struct HostMethod {
    const char* name;
    const char* signature;
};

constexpr HostMethod kMethods[] = {
    {"analytics", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
    {"gotoOtherGame", "(Ljava/lang/String;)V"},
    {"gotoComment", "()V"},
    {"gotoDevelopmentWeb", "()V"},
    {"setLoadingHide", "()V"},
};

}  // namespace

bool ActivityMethods::has(const std::string& className, const std::string& method, const std::string& signature) {
    if (className != kActivityClass) return false;
    for (const HostMethod& entry : kMethods)
        if (method == entry.name && signature == entry.signature) return true;
    return false;
}

std::string ActivityMethods::callToJson(const std::string& method, const std::string& signature,
                                        const std::vector<HostArg>& args) {
    std::string line = "{\"class\": " + jsonQuote(kActivityClass) + ", \"method\": " + jsonQuote(method) +
                       ", \"signature\": " + jsonQuote(signature) + ", \"args\": [";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += ", ";
        if (const std::string* text = std::get_if<std::string>(&args[i])) line += jsonQuote(*text);
        else line += std::to_string(std::get<int>(args[i]));
    }
    return line + "]}";
}

bool ActivityMethods::isOpenableUrl(const std::string& url) {
    std::string scheme;
    size_t at = 0;
    while (at < url.size() && std::isalpha(static_cast<unsigned char>(url[at])))
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(url[at++]))));
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(at, 3, "://") != 0) return false;
    at += 3;
    if (at >= url.size() || url[at] == '/' || url[at] == '?' || url[at] == '#') return false;  // no host
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace bb
