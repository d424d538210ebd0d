/*
 * Cuts text lines into fields and reads numbers from them without throwing on bad text.
 * ReadTxtLine delivers a line, FieldsBefore and FieldAt pick a field, and the number functions
 * convert it. The fields are views into the line, so the line must outlive them and stay
 * unchanged.
 */
#include "TxtLines.h"

#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

bool ReadTxtLine(std::istream& file, std::string& line)
{
    // A last line without a line end is still delivered; getline fails only when nothing is left
    // to read.
    if (!std::getline(file, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::vector<std::string_view> FieldsBefore(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at = line.find(separator); at != std::string_view::npos; at = line.find(separator, start)) {
        // Two separators in a row give an empty field, so later fields keep their positions.
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    return fields;
}

std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t index)
{
    return index < fields.size() ? fields[index] : std::string_view();
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

} // namespace

std::int32_t LeadingInt(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // The limit is 2147483648, one above the largest value, so that -2147483648 can still be
        // read. Stopping here also keeps long long from overflowing.
        if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)
            break; // clamped below
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::optional<long long> WholeNumber(std::string_view text)
{
    text = skipBlanks(text);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // The strict parser takes a '-' but no '+'.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    long long value = 0;
    if (!platform::parseInt(text, value))
        return std::nullopt;
    return value;
}

double LeadingDouble(std::string_view text)
{
    text = skipBlanks(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    // from_chars reads no "inf" or "nan" in fixed or scientific form, and it ignores the locale.
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Text after the number is ignored, so "12.5x" gives 12.5. A number too large for double gives
    // 0, whereas LeadingInt clamps.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}
