/*
 * Turns typed text into raw 16-bit words and refuses, with nullopt or false, whatever does not
 * fit. EncodeNumber parses the text with ParseTypedNumber and checks the result through
 * WithinRange and RangeOf, so number and limits meet in the same raw unit, value x 10^decimals.
 * EncodeTwoParts and EncodeTypedPart need no range text: they join two whole numbers as first x
 * 100 + second and test fixed limits. The functions share no state, and the digit checks come
 * before each conversion because digitsValue itself checks nothing.
 */
#include "pages/logic/edit/TypedValue.h"

#include <cctype>

namespace edit {

namespace {

// Beyond this many digits a number cannot be a 16-bit word in any unit the records use.
constexpr std::size_t kMaxDigits = 15;
constexpr int kMaxDecimals = 9;
// A two-part value is first part x 100 + second part.
constexpr long long kPartBase = 100;

std::string_view trimmed(std::string_view text)
{
    // The cast matters: std::isspace is undefined for a negative char, which bytes of UTF-8 text
    // can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool allDigits(std::string_view text)
{
    // An empty part is refused here, which is what turns away "5.", ".5" and a lone sign.
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

long long digitsValue(std::string_view digits)
{
    long long value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

long long powerOfTen(int n)
{
    long long p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// A decimal text split into its whole part and its fraction digits.
struct Decimal {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};

std::optional<Decimal> splitDecimal(std::string_view text, bool signAllowed)
{
    Decimal d;
    if (signAllowed && !text.empty() && (text.front() == '-' || text.front() == '+')) {
        d.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only the first point splits; a second one stays in the fraction and fails the digit check,
    // so "1.2.3" is refused.
    const std::size_t point = text.find('.');
    d.whole = text.substr(0, point);
    if (point != std::string_view::npos) {
        d.fraction = text.substr(point + 1);
        if (!allDigits(d.fraction))
            return std::nullopt;
    }
    if (!allDigits(d.whole) || d.whole.size() > kMaxDigits || d.fraction.size() > kMaxDigits)
        return std::nullopt;
    return d;
}

// A bound in raw units, rounded towards the inside of the range when it is finer than that.
std::optional<long long> boundOf(std::string_view text, int decimals, bool isMinimum)
{
    text = trimmed(text);
    if (text.find('F') != std::string_view::npos)
        return isMinimum ? 0 : kMaxRawWord;
    const std::optional<Decimal> d = splitDecimal(text, true);
    if (!d)
        return std::nullopt;
    // The digits that fit are kept and the rest is cut, with zeros filling up a short fraction.
    // With one decimal, "0.25" gives "02", so 2, and "3" gives "30", so 30.
    const std::size_t kept = std::min<std::size_t>(d->fraction.size(), static_cast<std::size_t>(decimals));
    std::string digits(d->whole);
    digits += d->fraction.substr(0, kept);
    digits.append(static_cast<std::size_t>(decimals) - kept, '0');
    long long raw = digitsValue(digits);
    // Cutting moves a value towards zero, which is already inwards for a positive maximum and a
    // negative minimum; the other two cases need a step. With one decimal a minimum of 0.25
    // becomes 3 and a maximum of 0.25 stays 2.
    const bool finer = d->fraction.substr(kept).find_first_not_of('0') != std::string_view::npos;
    if (d->negative)
        raw = -raw;
    // Inwards: a minimum up, a maximum down.
    if (finer && isMinimum && !d->negative)
        raw += 1;
    if (finer && !isMinimum && d->negative)
        raw -= 1;
    return raw;
}

std::optional<long long> wholeNumber(std::string_view text)
{
    text = trimmed(text);
    // Fifteen digits still fit a long long after the callers multiply by 100.
    if (!allDigits(text) || text.size() > kMaxDigits)
        return std::nullopt;
    return digitsValue(text);
}

} // namespace

std::optional<RawRange> RangeOf(std::string_view area, int decimals)
{
    if (decimals < 0 || decimals > kMaxDecimals)
        return std::nullopt;
    static constexpr std::string_view kFullWidthTilde = "\xEF\xBD\x9E";
    std::size_t split = area.find('~');
    std::size_t width = 1;
    const std::size_t wide = area.find(kFullWidthTilde);
    // The tilde that comes first splits the text; the full-width one takes three bytes in UTF-8,
    // so the maximum starts after all three.
    if (wide != std::string_view::npos && (split == std::string_view::npos || wide < split)) {
        split = wide;
        width = kFullWidthTilde.size();
    }
    if (split == std::string_view::npos)
        return std::nullopt;
    const std::optional<long long> min = boundOf(area.substr(0, split), decimals, true);
    const std::optional<long long> max = boundOf(area.substr(split + width), decimals, false);
    if (!min || !max)
        return std::nullopt;
    // Clamping can leave min above max: "70000~80000" gives 70000 and 65535, a range that no value
    // lies in.
    return RawRange{std::max(*min, 0LL), std::min(*max, kMaxRawWord)};
}

std::optional<long long> ParseTypedNumber(std::string_view text, int decimals)
{
    if (decimals < 0 || decimals > kMaxDecimals)
        return std::nullopt;
    const std::optional<Decimal> d = splitDecimal(trimmed(text), false);
    if (!d || d->fraction.size() > static_cast<std::size_t>(decimals))
        return std::nullopt;
    // "5." has a point with nothing after it: not a number of the allowed form.
    if (trimmed(text).find('.') != std::string_view::npos && d->fraction.empty())
        return std::nullopt;
    // A short fraction is scaled up by its missing digits: "12.5" with two decimals gives 12 x 100
    // + 5 x 10 = 1250.
    return digitsValue(d->whole) * powerOfTen(decimals)
           + digitsValue(d->fraction) * powerOfTen(decimals - static_cast<int>(d->fraction.size()));
}

bool WithinRange(long long raw, std::string_view area, int decimals)
{
    const std::optional<RawRange> range = RangeOf(area, decimals);
    return range && raw >= range->min && raw <= range->max;
}

std::optional<int> EncodeNumber(std::string_view text, std::string_view area, int decimals)
{
    const std::optional<long long> raw = ParseTypedNumber(text, decimals);
    if (!raw || !WithinRange(*raw, area, decimals))
        return std::nullopt;
    return static_cast<int>(*raw);
}

std::optional<int> EncodeTwoParts(std::string_view first, std::string_view second, PartPair pair)
{
    const std::optional<long long> a = wholeNumber(first);
    const std::optional<long long> b = wholeNumber(second);
    // A second part beyond two digits would carry into the first.
    if (!a || !b || *b >= kPartBase || !PartsWithin(*a * kPartBase + *b, pair))
        return std::nullopt;
    return static_cast<int>(*a * kPartBase + *b);
}

bool PartsWithin(long long raw, PartPair pair)
{
    const long long maxA = pair == PartPair::MonthDay ? 12 : 23;
    const long long maxB = pair == PartPair::MonthDay ? 31 : 59;
    // The sign test is needed because -5 / 100 is 0 and -5 % 100 is -5, which would pass both
    // limits. The day limit does not look at the month, so 230 passes as month 2, day 30.
    return raw >= 0 && raw / kPartBase <= maxA && raw % kPartBase <= maxB;
}

std::optional<int> EncodeTypedPart(std::string_view first, int chosen)
{
    const std::optional<long long> a = wholeNumber(first);
    if (!a || chosen < 0 || chosen > 99)
        return std::nullopt;
    const long long raw = *a * 100 + chosen;
    // 655 with 35 gives 65535 and passes; 655 with 36 is refused.
    if (raw > kMaxRawWord)
        return std::nullopt;
    return static_cast<int>(raw);
}

} // namespace edit
