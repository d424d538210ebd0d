#pragma once
// One cell of a result row, or one value bound to a statement. A cell that holds no value is
// null; reading it gives "" as text and 0 as a number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ado {

class Value {
public:
    enum class Type { Null, Integer, Real, Text };

    Value() = default; // null
    Value(std::nullptr_t) {}
    Value(int number) : type_(Type::Integer), integer_(number) {}
    Value(long number) : type_(Type::Integer), integer_(number) {}
    Value(long long number) : type_(Type::Integer), integer_(number) {}
    Value(double number) : type_(Type::Real), real_(number) {}
    Value(float number) : type_(Type::Real), real_(number) {}
    Value(std::string text) : type_(Type::Text), text_(std::move(text)) {}
    Value(std::string_view text) : type_(Type::Text), text_(text) {}
    Value(const char* text) : type_(text ? Type::Text : Type::Null), text_(text ? text : "") {}

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Text form: integers in decimal, reals in their shortest exact form ("0.5", "12"), null "".
    std::string toString() const;
    // Whole number: reals rounded half away from zero, text read from its leading number
    // (blanks and a sign allowed, "12.6" gives 13, no number gives 0), clamped to the range.
    std::int64_t toInt64() const;
    std::int32_t toInt32() const;
    double toDouble() const;

    bool operator==(const Value& other) const = default;

private:
    Type type_ = Type::Null;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};

using Params = std::vector<Value>;

} // namespace platform::ado
