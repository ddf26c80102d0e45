#pragma once

#include <string>

namespace bb {

// `text` as a JSON string literal, quotes included. Control characters, quotes and
// backslashes are escaped; other bytes (UTF-8) are copied as they are.
std::string jsonQuote(const std::string& text);

// A float as JSON: finite values with up to 6 significant digits, NaN and infinities as null.
std::string jsonNumber(double value);

// Appends `line` plus '\n' to the file at `path` in one write (O_APPEND), so lines from
// several writers never interleave. False when the file cannot be opened or written; one log
// line for the first of a run of failures of that file, none for the rest.
bool appendLine(const std::string& path, const std::string& line);

}  // namespace bb
