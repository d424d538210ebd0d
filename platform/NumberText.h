#pragma once
// Numbers to text and back, always with '.' as the decimal point and no grouping, whatever
// locale the process runs in: files, the wire and the database must read the same everywhere.
#include <string>
#include <string_view>

namespace platform {

// "%.Nf": fixed notation with `decimals` digits after the point (0..20; outside, clamped).
std::string formatFixed(double value, int decimals);
// "%d".
std::string formatInt(long long value);
// "%.Ng": the shorter of fixed and exponent notation with `significant` digits (1..17;
// default 15, the precision that reproduces any decimal a user or file gave).
std::string formatGeneral(double value, int significant = 15);

// Strict parsing: the whole text must be the number, with an optional leading '-' and no
// spaces, '+', grouping or trailing characters. Out of range or non-finite values fail.
// On failure `value` is left unchanged.
bool parseInt(std::string_view text, long long& value);
bool parseInt(std::string_view text, int& value);
bool parseDouble(std::string_view text, double& value);

} // namespace platform
