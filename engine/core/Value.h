#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bb {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A dynamically typed value, as read from dictionary files and settings.
//
// Conversions are lenient: a string of digits converts to its number ("42" -> 42, "2.5" ->
// 2.5), "true" is true and "false"/"0"/"" are false, numbers print as their shortest form.
// Asking a non-container for a vector or map gives an empty one.
class Value {
public:
    enum class Type { None, Bool, Int, Float, Double, String, Vector, Map };

    Value() = default;
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::None; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // turns a non-vector into an empty vector first
    ValueMap& asValueMap();        // turns a non-map into an empty map first

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    void reset();
    void releaseContainers();   // frees nested containers without recursion
    void copyFrom(const Value& other);

    Type type_ = Type::None;
    union {
        bool b;
        int i;
        float f;
        double d;
    } number_{};
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace bb
