#pragma once
// One worksheet in memory: its name, its filled cells, its merged areas and the widths of
// the columns that have one. Nothing is checked here against the file format's limits;
// writeWorkbook does that and refuses what cannot be stored.
#include "platform/workbook/Cell.h"
#include "platform/workbook/CellRange.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Sheet {
public:
    // Limits of an Excel 8.0 worksheet.
    static constexpr std::uint32_t kMaxRows = 65536;
    static constexpr std::uint32_t kMaxColumns = 256;
    static constexpr double kMaxColumnWidth = 255.0; // in widths of the digit '0'

    explicit Sheet(std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // An empty text is kept as a blank cell; it reads back as an empty cell.
    void setText(std::uint32_t row, std::uint32_t column, std::string text, CellStyle style = {});
    void setNumber(std::uint32_t row, std::uint32_t column, double value, CellStyle style = {});
    void setCell(std::uint32_t row, std::uint32_t column, Cell cell);
    void clearCell(std::uint32_t row, std::uint32_t column);

    // nullptr for an empty cell.
    const Cell* cell(std::uint32_t row, std::uint32_t column) const;
    // The cell as text (numbers like "%.15g"); nullopt for an empty cell.
    std::optional<std::string> cellText(std::uint32_t row, std::uint32_t column) const;

    // Filled cells in row order, then column order.
    const std::map<CellPosition, Cell>& cells() const { return cells_; }
    // One past the last row / column that holds a cell (0 for an empty sheet).
    std::uint32_t rowCount() const;
    std::uint32_t columnCount() const;

    // Merges a range as a spreadsheet does: a range that touches merged areas already
    // there grows to take them in, so merged areas never overlap. (Merging rows 2-3 and
    // then rows 3-4 of a column leaves one area, rows 2 to 4.) Merging a single cell that
    // touches no area does nothing.
    void mergeCells(const CellRange& range);
    const std::vector<CellRange>& mergedRanges() const { return merges_; }
    // Takes the merged areas of a sheet read from a file in place of those there; false,
    // and nothing changed, when two of them overlap. Single cells are no areas and are
    // dropped. The ranges must be well formed.
    bool setMergedAreas(std::vector<CellRange> ranges);

    // Width in widths of the digit '0' of the default font, as the spreadsheet shows it.
    void setColumnWidth(std::uint32_t column, double width);
    std::optional<double> columnWidth(std::uint32_t column) const;
    const std::map<std::uint32_t, double>& columnWidths() const { return widths_; }

    // Sets the column wide enough for the longest line of its cells (East Asian wide
    // characters count twice); a column without cells keeps its width.
    void autoFitColumn(std::uint32_t column);

private:
    std::string name_;
    std::map<CellPosition, Cell> cells_;
    std::vector<CellRange> merges_;
    std::map<std::uint32_t, double> widths_;
};

} // namespace platform
