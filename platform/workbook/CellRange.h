#pragma once
// A rectangle of cells, both corners included (a merged area, for instance).
#include <algorithm>
#include <cstdint>

namespace platform {

struct CellRange {
    std::uint32_t firstRow = 0;
    std::uint32_t lastRow = 0;
    std::uint32_t firstColumn = 0;
    std::uint32_t lastColumn = 0;

    bool isWellFormed() const { return firstRow <= lastRow && firstColumn <= lastColumn; }

    bool intersects(const CellRange& other) const
    {
        return firstRow <= other.lastRow && other.firstRow <= lastRow && firstColumn <= other.lastColumn
               && other.firstColumn <= lastColumn;
    }

    // The smallest range that covers both.
    CellRange unitedWith(const CellRange& other) const
    {
        return {std::min(firstRow, other.firstRow), std::max(lastRow, other.lastRow),
                std::min(firstColumn, other.firstColumn), std::max(lastColumn, other.lastColumn)};
    }

    bool operator==(const CellRange&) const = default;
};

} // namespace platform
