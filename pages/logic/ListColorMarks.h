#pragma once
// The four colour lists of the list control: column backgrounds, cell backgrounds, column
// text colours and cell text colours. Each holds at most one entry per column or cell: a
// newer entry replaces the older one, so a list that is marked on every polling pass stays
// the size of the view.
#include <map>
#include <optional>
#include <utility>

#include "pages/logic/ListColor.h"

class ListColorMarks {
public:
    void SetColumnBackground(int column, ColorRef color);
    void SetCellBackground(int column, int row, ColorRef color);
    void SetCellText(int column, int row, ColorRef color);

    std::optional<ColorRef> ColumnBackground(int column) const;
    std::optional<ColorRef> CellBackground(int column, int row) const;
    std::optional<ColorRef> ColumnText(int column) const;
    std::optional<ColorRef> CellText(int column, int row) const;

    // The fillers empty the cell-text marks before they mark a view afresh.
    void ClearCellText() { cellText_.clear(); }
    std::size_t CellTextCount() const { return cellText_.size(); }

private:
    using CellKey = std::pair<int, int>; // row, column
    static std::optional<ColorRef> Find(const std::map<int, ColorRef>& list, int column);
    static std::optional<ColorRef> Find(const std::map<CellKey, ColorRef>& list, int column, int row);

    std::map<int, ColorRef> columnBackground_;
    std::map<CellKey, ColorRef> cellBackground_;
    std::map<int, ColorRef> columnText_;
    std::map<CellKey, ColorRef> cellText_;
};
