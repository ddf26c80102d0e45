/*
 * Works out a lower-case language code from an override string or, without one, from the locale
 * environment variables. Nothing is cached, so a changed override or variable shows in the next
 * query.
 */
#include "engine/host/Language.h"

#include <cctype>
#include <cstdlib>

namespace bb {
namespace {

std::string& languageOverride() {
    static std::string code;
    return code;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string languageFromLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        // A ':' ends the code as well, so a LANGUAGE list such as "de:fr" gives "de".
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;
        // tolower is undefined for negative values, which a plain char can hold, hence the
        // unsigned char.
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string deviceLanguage() {
    // The override is cut like a locale name: "pt_BR" gives "pt".
    if (!languageOverride().empty()) return languageFromLocale(languageOverride());
    // A variable set to "" counts as unset.
    const std::string locale = !environment("LC_ALL").empty()        ? environment("LC_ALL")
                               : !environment("LC_MESSAGES").empty() ? environment("LC_MESSAGES")
                                                                     : environment("LANG");
    // LANGUAGE is a colon-separated preference list; like gettext we ignore it when the locale
    // is explicitly "C" (a deliberate request for untranslated output).
    const std::string preferred = environment("LANGUAGE");
    const bool plainC = locale == "C" || locale == "POSIX";
    if (!preferred.empty() && !plainC) return languageFromLocale(preferred);
    return languageFromLocale(locale);
}

bool isChineseLanguage() { return deviceLanguage() == "zh"; }

void setLanguageOverride(const std::string& code) { languageOverride() = code; }

}  // namespace bb
