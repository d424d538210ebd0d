#pragma once
// Builds the option texts of the extended-protocol model (ZUNT0920) from an "AreaId" cell,
// whose items name texts of the model's text table by number. Text n is entry n - 1 of the
// table; a number of 0, below 0 or past the last text names no text, and the split then
// fails with that number so that the caller can refuse the model.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/Records.h"

class ExtAreaIdSplit {
public:
    explicit ExtAreaIdSplit(const TextList& texts) : texts_(texts) {}

    // Text n, or nullptr when n names no text.
    const std::string* Text(std::int64_t n) const;

    // Each of these appends to out and answers true, or answers false with badId set to the
    // first number that names no text (out then holds the items before it).
    // Kinds 1 to 11 and 15: "value:id#" items give "value:" + text id; an item without ':'
    // is an id alone. NULs and line feeds are removed first.
    bool ValueTextItems(std::string_view cell, TextList& out, std::int64_t& badId) const;
    // Kind 22: line-fed lines; a line without '#' gives "TitleOfABCDE" and its text, a line
    // with '#' the text of the number after the ':' of its part before the '#'; the rest
    // after the last line feed is one more number.
    bool TitleList(std::string_view cell, TextList& out, std::int64_t& badId) const;
    // Status rows: each '#'-terminated item, taken unchanged, is one number.
    bool NumberItems(std::string_view cell, TextList& out, std::int64_t& badId) const;

    // Kinds 20 and 21: the part after each item's first ':' itself, no lookup.
    static TextList PairItems(std::string_view cell);

    // A decimal number at the start of text: leading blanks, tabs, line feeds and carriage
    // returns and a sign are allowed, reading stops at the first other character, no digits
    // give 0. Far too long numbers saturate instead of wrapping.
    static std::int64_t LeadingNumber(std::string_view text);

    static constexpr std::string_view kTitleMarker = "TitleOfABCDE";

private:
    bool appendText(std::int64_t n, TextList& out, std::int64_t& badId) const;

    const TextList& texts_;
};
