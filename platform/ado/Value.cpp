/*
 * Turns a stored value into text, a whole number or a double. Each conversion switches on the type
 * tag, which decides which stored field counts. Text reaches a number through leadingNumber, and
 * both text and reals become integers through clampToInt64, so numbers too large saturate instead
 * of overflowing.
 */
#include "Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform::ado {

namespace {

std::int64_t clampToInt64(double number)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(number))
        return 0;
    const double rounded = std::round(number);
    // The constant is 2^63, one more than the largest int64, which no double holds exactly; hence
    // >= rather than >.
    if (rounded >= 9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9.2233720368547758e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

// The number at the start of a text, C-locale, or 0 when the text starts with none.
double leadingNumber(std::string_view text)
{
    std::size_t pos = text.find_first_not_of(" \t\r\n\v\f");
    if (pos == std::string_view::npos)
        return 0.0;
    text.remove_prefix(pos);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus sign itself, so without this test "--5" would come out as 5.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return 0.0;
    double number = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec == std::errc::result_out_of_range)
        number = std::numeric_limits<double>::infinity();
    else if (result.ec != std::errc())
        return 0.0;
    return negative ? -number : number;
}

} // namespace

std::string Value::toString() const
{
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Integer:
        return std::to_string(integer_);
    case Type::Real: {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, real_);
        // to_chars writes no terminating zero; result.ptr marks the end.
        return std::string(buffer, result.ptr);
    }
    case Type::Text:
        return text_;
    }
    return {};
}

std::int64_t Value::toInt64() const
{
    switch (type_) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return integer_;
    case Type::Real:
        return clampToInt64(real_);
    case Type::Text:
        return clampToInt64(leadingNumber(text_));
    }
    return 0;
}

std::int32_t Value::toInt32() const
{
    // The value is already rounded and clamped to 64 bits: "3000000000" arrives here whole and
    // leaves as 2147483647.
    const std::int64_t wide = toInt64();
    if (wide > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (wide < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(wide);
}

double Value::toDouble() const
{
    switch (type_) {
    case Type::Null:
        return 0.0;
    case Type::Integer:
        return static_cast<double>(integer_);
    case Type::Real:
        return real_;
    case Type::Text:
        return leadingNumber(text_);
    }
    return 0.0;
}

} // namespace platform::ado
