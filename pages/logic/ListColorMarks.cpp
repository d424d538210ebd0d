/*
 * Stores colour marks in ordered maps, keyed by column or by a (row, column) pair, and answers a
 * lookup with nullopt where nothing is marked, so an absent mark stays distinct from black, whose
 * value is 0. The public methods take column before row while the cell key holds row first, so the
 * two swap places wherever a key is built.
 */
#include "pages/logic/ListColorMarks.h"

void ListColorMarks::SetColumnBackground(int column, ColorRef color) { columnBackground_[column] = color; }
void ListColorMarks::SetCellBackground(int column, int row, ColorRef color) { cellBackground_[{row, column}] = color; }
void ListColorMarks::SetCellText(int column, int row, ColorRef color) { cellText_[{row, column}] = color; }

std::optional<ColorRef> ListColorMarks::ColumnBackground(int column) const { return Find(columnBackground_, column); }
std::optional<ColorRef> ListColorMarks::CellBackground(int column, int row) const
{
    return Find(cellBackground_, column, row);
}
std::optional<ColorRef> ListColorMarks::ColumnText(int column) const { return Find(columnText_, column); }
std::optional<ColorRef> ListColorMarks::CellText(int column, int row) const { return Find(cellText_, column, row); }

std::optional<ColorRef> ListColorMarks::Find(const std::map<int, ColorRef>& list, int column)
{
    const auto found = list.find(column);
    if (found == list.end())
        return std::nullopt;
    return found->second;
}

std::optional<ColorRef> ListColorMarks::Find(const std::map<CellKey, ColorRef>& list, int column, int row)
{
    // Column 2, row 5 is looked up as {5, 2}, the order the setters store.
    const auto found = list.find({row, column});
    if (found == list.end())
        return std::nullopt;
    return found->second;
}
