/*
 * Keeps the cell texts as one vector per row, all of the same length, and raises the revision on
 * each accepted change; a SetText outside the grid leaves it alone.
 */
#include "pages/logic/ListContent.h"

#include <algorithm>

void ListContent::SetColumnCount(int columns)
{
    columns_ = std::max(columns, 0);
    for (auto& row : rows_)
        row.resize(static_cast<std::size_t>(CellsPerRow()));
    ++revision_;
}

int ListContent::InsertRow(int index, std::string text)
{
    // With 3 rows, an index of -1 or 7 becomes 3, so the row is appended.
    const int at = (index < 0 || index > RowCount()) ? RowCount() : index;
    // CellsPerRow is at least 1, so row[0] exists even before a column count is set.
    std::vector<std::string> row(static_cast<std::size_t>(CellsPerRow()));
    row[0] = std::move(text);
    rows_.insert(rows_.begin() + at, std::move(row));
    ++revision_;
    return at;
}

bool ListContent::SetText(int row, int column, std::string text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= CellsPerRow())
        return false;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
    ++revision_;
    return true;
}

const std::string& ListContent::Text(int row, int column) const
{
    static const std::string empty;
    if (row < 0 || row >= RowCount() || column < 0 || column >= CellsPerRow())
        return empty;
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ListContent::DeleteAllRows()
{
    rows_.clear();
    colors_.ClearCellText();
    ++revision_;
}
