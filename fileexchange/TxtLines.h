#pragma once
// Line and field reading shared by the TXT readers, with the lenient number rules of the
// files: a number is read from the start of its text (leading blanks skipped, an optional
// sign, then digits); a text that does not begin with one reads as 0.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The next line without its line end (CR LF or a bare LF); false at the end of the file.
bool ReadTxtLine(std::istream& file, std::string& line);

// The fields of a line cut at a separator, each followed by it: the text after the last
// separator is not a field. "a,b,c" gives {"a", "b"}; field n of a shorter list is empty.
std::vector<std::string_view> FieldsBefore(std::string_view line, char separator);
std::string_view FieldAt(const std::vector<std::string_view>& fields, std::size_t index);

// Clamped to the 32-bit range.
std::int32_t LeadingInt(std::string_view text);
// A whole number and nothing else: blanks around it, an optional sign, then digits only;
// std::nullopt for anything else (an empty text too) and beyond the range of long long.
std::optional<long long> WholeNumber(std::string_view text);
// Decimal digits with an optional fraction and exponent, as the writers produce them.
double LeadingDouble(std::string_view text);
