#include "engine/core/ValueMapReads.h"

namespace bb {
namespace {

const Value* find(const ValueMap& dict, const std::string& key) {
    auto found = dict.find(key);
    return found == dict.end() || found->second.isNull() ? nullptr : &found->second;
}

bool isScalar(const Value* value) {
    return value && value->getType() != Value::Type::Vector && value->getType() != Value::Type::Map;
}

}  // namespace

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
