#pragma once

#include <string>

#include "engine/core/Value.h"

namespace bb {

// Typed reads of one key of a dictionary, for the readers of model, sheet, configuration and
// level files. A missing key, a null value or a value of the wrong shape gives the fallback,
// so a reader states what it expects in one line and tests only what it must reject.
//
// Shapes: a string, a number or the truth value converts from any scalar the way Value does
// ("42" reads as 42, 7 as "7", "true" as true); an array or a dictionary never reads as a
// scalar, and is read only from one of its kind (otherwise it is the shared empty one).
bool hasValue(const ValueMap& dict, const std::string& key);   // present and not null
std::string readString(const ValueMap& dict, const std::string& key, const std::string& fallback = "");
int readInt(const ValueMap& dict, const std::string& key, int fallback = 0);
float readFloat(const ValueMap& dict, const std::string& key, float fallback = 0.0f);
bool readBool(const ValueMap& dict, const std::string& key, bool fallback = false);
const ValueVector& readArray(const ValueMap& dict, const std::string& key);
const ValueMap& readMap(const ValueMap& dict, const std::string& key);

// The one rule for a number a game file gives: the value must be a number (a numeric scalar,
// or a string that is wholly one), finite, within [least, most] and, for a whole number,
// whole. Anything else reads as the fallback; `problem` then says why ("is nan, not a number
// from 0.5 to 600"), for the reader's one log line. A missing key reads as the fallback with
// no problem. readFloatWithin / readIntWithin write that line themselves ("FILE: ...").
struct NumberRange {
    double least;
    double most;
};
double readNumberWithin(const ValueMap& dict, const std::string& key, NumberRange range, bool whole, double fallback,
                        std::string& problem);
float readFloatWithin(const ValueMap& dict, const std::string& key, NumberRange range, float fallback,
                      const char* file);
int readIntWithin(const ValueMap& dict, const std::string& key, NumberRange range, int fallback, const char* file);

}  // namespace bb
