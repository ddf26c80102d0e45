#pragma once

#include <string>

namespace bb {

// The device language as a lower-case code ("zh", "en", ...). Taken from the override when one
// is set (the --language option), else from the environment in the order the C library uses
// for messages: LANGUAGE (first entry; ignored when the locale is "C"), LC_ALL, LC_MESSAGES,
// LANG. "C", "POSIX" or nothing at all read as "en".
std::string deviceLanguage();
bool isChineseLanguage();                            // deviceLanguage() == "zh"
void setLanguageOverride(const std::string& code);   // "" = back to the environment

// The language code of one locale name: "zh_CN.UTF-8" -> "zh", "pt-BR" -> "pt", "C" -> "en".
std::string languageFromLocale(const std::string& locale);

}  // namespace bb
