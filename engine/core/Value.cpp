#include "engine/core/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace bb {

const Value Value::Null;

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

std::string printNumber(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// Numbers read from files and the network may not fit an int; converting one that does not
// is undefined, so it reads as the nearest int (NaN as 0), dropping the fraction as before.
int saturatedInt(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

int saturatedInt(long v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}
}  // namespace

Value::Value(bool v) : type_(Type::Bool) { number_.b = v; }
Value::Value(int v) : type_(Type::Int) { number_.i = v; }
Value::Value(float v) : type_(Type::Float) { number_.f = v; }
Value::Value(double v) : type_(Type::Double) { number_.d = v; }
Value::Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
Value::Value(const std::string& v) : type_(Type::String), string_(v) {}
Value::Value(const ValueVector& v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : type_(Type::Map), map_(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_), number_(other.number_), string_(std::move(other.string_)),
      vector_(std::move(other.vector_)), map_(std::move(other.map_)) {
    other.type_ = Type::None;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // `other` may live inside our own containers: take its parts before freeing them.
        const Type type = other.type_;
        const auto number = other.number_;
        std::string text = std::move(other.string_);
        std::unique_ptr<ValueVector> vector = std::move(other.vector_);
        std::unique_ptr<ValueMap> map = std::move(other.map_);
        other.type_ = Type::None;
        releaseContainers();
        type_ = type;
        number_ = number;
        string_ = std::move(text);
        vector_ = std::move(vector);
        map_ = std::move(map);
    }
    return *this;
}

Value::~Value() { releaseContainers(); }

void Value::reset() {
    type_ = Type::None;
    string_.clear();
    releaseContainers();
}

// Containers are freed in a loop over a flat list instead of one destructor call per level:
// a value nested to any depth (code can build one) cannot run the stack out while it dies.
void Value::releaseContainers() {
    if (!vector_ && !map_) return;
    std::vector<std::unique_ptr<ValueVector>> vectors;
    std::vector<std::unique_ptr<ValueMap>> maps;
    auto takeContainers = [&](Value& value) {
        if (value.vector_) vectors.push_back(std::move(value.vector_));
        if (value.map_) maps.push_back(std::move(value.map_));
    };
    takeContainers(*this);
    while (!vectors.empty() || !maps.empty()) {
        if (!vectors.empty()) {
            std::unique_ptr<ValueVector> vector = std::move(vectors.back());
            vectors.pop_back();
            for (Value& child : *vector) takeContainers(child);
        } else {
            std::unique_ptr<ValueMap> map = std::move(maps.back());
            maps.pop_back();
            for (auto& entry : *map) takeContainers(entry.second);
        }
    }
}

void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    number_ = other.number_;
    string_ = other.string_;
    if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool: return number_.b;
        case Type::Int: return number_.i != 0;
        case Type::Float: return number_.f != 0.0f;
        case Type::Double: return number_.d != 0.0;
        case Type::String: return !(string_.empty() || string_ == "0" || string_ == "false");
        default: return false;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::Bool: return number_.b ? 1 : 0;
        case Type::Int: return number_.i;
        case Type::Float: return saturatedInt(static_cast<double>(number_.f));
        case Type::Double: return saturatedInt(number_.d);
        case Type::String:
            if (string_ == "true") return 1;
            return saturatedInt(std::strtol(string_.c_str(), nullptr, 10));
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool: return number_.b ? 1.0 : 0.0;
        case Type::Int: return number_.i;
        case Type::Float: return number_.f;
        case Type::Double: return number_.d;
        case Type::String:
            if (string_ == "true") return 1.0;
            return std::strtod(string_.c_str(), nullptr);
        default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool: return number_.b ? "true" : "false";
        case Type::Int: return std::to_string(number_.i);
        case Type::Float: return printNumber(number_.f, 7);
        case Type::Double: return printNumber(number_.d, 15);
        case Type::String: return string_;
        default: return "";
    }
}

const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }

ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector) {
        reset();
        type_ = Type::Vector;
        vector_ = std::make_unique<ValueVector>();
    }
    return *vector_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) {
        reset();
        type_ = Type::Map;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

bool Value::operator==(const Value& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::None: return true;
        case Type::Bool: return number_.b == other.number_.b;
        case Type::Int: return number_.i == other.number_.i;
        case Type::Float: return number_.f == other.number_.f;
        case Type::Double: return number_.d == other.number_.d;
        case Type::String: return string_ == other.string_;
        case Type::Vector: return *vector_ == *other.vector_;
        case Type::Map: return *map_ == *other.map_;
    }
    return false;
}

}  // namespace bb
