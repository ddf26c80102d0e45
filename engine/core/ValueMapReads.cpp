#include "engine/core/ValueMapReads.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace bb {
namespace {

const Value* find(const ValueMap& dict, const std::string& key) {
    auto found = dict.find(key);
    return found == dict.end() || found->second.isNull() ? nullptr : &found->second;
}

bool isScalar(const Value* value) {
    return value && value->getType() != Value::Type::Vector && value->getType() != Value::Type::Map;
}

// The number a scalar holds; false for a string that is not wholly a number ("12abc", "").
bool numberOf(const Value& value, double& out) {
    if (value.getType() != Value::Type::String) {
        out = value.asDouble();
        return true;
    }
    const std::string& text = value.asString();
    if (text == "true" || text == "false") {
        out = text == "true" ? 1.0 : 0.0;
        return true;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    return end != text.c_str() && end && *end == '\0';
}

std::string numberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void logProblem(const char* file, const std::string& key, const std::string& problem, double used) {
    log("%s: \"%s\" %s; %s is used", file, key.c_str(), problem.c_str(), numberText(used).c_str());
}

}  // namespace

double readNumberWithin(const ValueMap& dict, const std::string& key, NumberRange range, bool whole, double fallback,
                        std::string& problem) {
    problem.clear();
    const Value* value = find(dict, key);
    if (!value) return fallback;
    double number = 0;
    const bool numeric = isScalar(value) && numberOf(*value, number);
    if (numeric && std::isfinite(number) && number >= range.least && number <= range.most &&
        (!whole || number == std::floor(number)))
        return number;
    const std::string shown = !isScalar(value) ? "a list" : numeric ? numberText(number) : "\"" + value->asString().substr(0, 40) + "\"";
    problem = "is " + shown + ", not a " + (whole ? "whole number" : "number") + " from " + numberText(range.least) +
              " to " + numberText(range.most);
    return fallback;
}

float readFloatWithin(const ValueMap& dict, const std::string& key, NumberRange range, float fallback,
                      const char* file) {
    std::string problem;
    const double number = readNumberWithin(dict, key, range, false, fallback, problem);
    if (!problem.empty()) logProblem(file, key, problem, fallback);
    return static_cast<float>(number);   // the range is a float's
}

int readIntWithin(const ValueMap& dict, const std::string& key, NumberRange range, int fallback, const char* file) {
    std::string problem;
    const double number = readNumberWithin(dict, key, range, true, fallback, problem);
    if (!problem.empty()) logProblem(file, key, problem, fallback);
    return static_cast<int>(number);   // the range is an int's
}

bool hasValue(const ValueMap& dict, const std::string& key) { return find(dict, key) != nullptr; }

std::string readString(const ValueMap& dict, const std::string& key, const std::string& fallback) {
    const Value* value = find(dict, key);
    return isScalar(value) ? value->asString() : fallback;
}

int readInt(const ValueMap& dict, const std::string& key, int fallback) {
    const Value* value = find(dict, key);
    return isScalar(value) ? value->asInt() : fallback;
}

float readFloat(const ValueMap& dict, const std::string& key, float fallback) {
    const Value* value = find(dict, key);
    return isScalar(value) ? value->asFloat() : fallback;
}

bool readBool(const ValueMap& dict, const std::string& key, bool fallback) {
    const Value* value = find(dict, key);
    return isScalar(value) ? value->asBool() : fallback;
}

const ValueVector& readArray(const ValueMap& dict, const std::string& key) {
    static const ValueVector empty;
    const Value* value = find(dict, key);
    return value && value->getType() == Value::Type::Vector ? value->asValueVector() : empty;
}

const ValueMap& readMap(const ValueMap& dict, const std::string& key) {
    static const ValueMap empty;
    const Value* value = find(dict, key);
    return value && value->getType() == Value::Type::Map ? value->asValueMap() : empty;
}

}  // namespace bb
