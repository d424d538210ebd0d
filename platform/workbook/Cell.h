#pragma once
// One filled cell of a worksheet: a text or a number, with its few display options.
// Empty cells are simply absent from a sheet.
#include <cstdint>
#include <compare>
#include <string>

namespace platform {

struct CellStyle {
    // Line feeds in the text break the cell into lines (otherwise they show as one line).
    bool wrapText = false;

    bool operator==(const CellStyle&) const = default;
};

struct Cell {
    enum class Kind { Text, Number };

    Kind kind = Kind::Text;
    std::string text;  // UTF-8; used when kind is Text
    double number = 0; // used when kind is Number
    CellStyle style;

    static Cell makeText(std::string value, CellStyle style = {});
    static Cell makeNumber(double value, CellStyle style = {});

    // The cell as text: the text itself, or the number printed like "%.15g".
    std::string asText() const;
};

// Rows and columns count from 0 (row 0, column 0 is A1).
struct CellPosition {
    std::uint32_t row = 0;
    std::uint32_t column = 0;

    auto operator<=>(const CellPosition&) const = default;
};

} // namespace platform
