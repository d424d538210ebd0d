#pragma once
// What a typed value may be and the raw word it gives: numbers with the record's decimals
// inside its range text, and the two-part values (month and day, hour and minute). Nothing
// here trusts the text: anything that is not a plain number of the allowed form, that does
// not fit the range or that does not fit a 16-bit word is refused.
#include <optional>
#include <string>
#include <string_view>

namespace edit {

inline constexpr long long kMaxRawWord = 65535;

// The limits of a range text in raw units (value x 10^decimals), within 0 .. 65535.
struct RawRange {
    long long min = 0;
    long long max = 0;
};

// A range text "minimum~maximum" (the full-width '～' splits it as well). A bound that names
// another parameter (it holds an 'F') stands for 0 as the minimum and 65535 as the maximum.
// Bounds finer than the decimals are rounded inwards. No range: no '~', or a bound that is no
// number.
std::optional<RawRange> RangeOf(std::string_view area, int decimals);

// A typed number in raw units: digits with at most one '.' between digits and no more than
// `decimals` digits after it; blanks around it are ignored. No sign, no comma, no exponent.
std::optional<long long> ParseTypedNumber(std::string_view text, int decimals);

// Whether a raw value lies within the range text (false when the text gives no range).
bool WithinRange(long long raw, std::string_view area, int decimals);

// A typed number of a record with that range text and decimals, as its raw word.
std::optional<int> EncodeNumber(std::string_view text, std::string_view area, int decimals);

// Two parts a and b as a x 100 + b: month 0..12 and day 0..31, or hour 0..23 and minute 0..59.
enum class PartPair { MonthDay, HourMinute };
std::optional<int> EncodeTwoParts(std::string_view first, std::string_view second, PartPair pair);
// Whether a raw value is a x 100 + b with both parts within their limits.
bool PartsWithin(long long raw, PartPair pair);

// A typed first part and a chosen second part 0..99: part x 100 + chosen, within 16 bits.
std::optional<int> EncodeTypedPart(std::string_view first, int chosen);

} // namespace edit
