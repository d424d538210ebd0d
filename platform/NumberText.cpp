/*
 * Converts numbers to text and back with to_chars and from_chars, which ignore the locale. The
 * formatters write into a stack buffer that holds their longest result, so they use the end
 * pointer without testing for an error. The parsers work on a local and assign the caller's
 * variable only after every check has passed.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Enough for any double in fixed notation with 20 decimals (309 integer digits and sign).
constexpr std::size_t kBufferSize = 400;

} // namespace

std::string formatFixed(double value, int decimals)
{
    char buffer[kBufferSize];
    const int precision = std::clamp(decimals, 0, 20);
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return std::string(buffer, r.ptr);
}

std::string formatInt(long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string formatGeneral(double value, int significant)
{
    char buffer[kBufferSize];
    const int precision = std::clamp(significant, 1, 17);
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, r.ptr);
}

bool parseInt(std::string_view text, long long& value)
{
    long long parsed = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, parsed);
    // from_chars stops at the first character it cannot use: "12a" yields 12 but leaves r.ptr
    // short of the end, so it fails.
    if (text.empty() || r.ec != std::errc() || r.ptr != end)
        return false;
    value = parsed;
    return true;
}

bool parseInt(std::string_view text, int& value)
{
    long long wide = 0;
    // 3000000000 fits long long but not int, so it is refused here rather than narrowed.
    if (!parseInt(text, wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

bool parseDouble(std::string_view text, double& value)
{
    double parsed = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the isfinite test.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace platform
