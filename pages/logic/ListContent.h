#pragma once
// What a list shows, without a window: rows of cell texts and the colour marks. The fillers
// write here and the list control draws from here. Every row and column index is checked: a
// write outside the rows and columns that exist changes nothing.
#include <string>
#include <vector>

#include "pages/logic/ListColorMarks.h"

class ListContent {
public:
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columns_; }

    // Rows keep their texts in the columns that remain.
    void SetColumnCount(int columns);
    // Inserts a row at index (past the end: appended) with its column-0 text; returns the
    // index of the new row.
    int InsertRow(int index, std::string text);
    bool SetText(int row, int column, std::string text);
    // Empty for a cell that does not exist.
    const std::string& Text(int row, int column) const;
    // Also drops the cell-text marks: they belonged to the rows that went.
    void DeleteAllRows();

    ListColorMarks& Colors() { return colors_; }
    const ListColorMarks& Colors() const { return colors_; }

    // Counts every change of texts, so a view can tell whether it needs to repaint.
    unsigned long Revision() const { return revision_; }

private:
    int CellsPerRow() const { return columns_ > 0 ? columns_ : 1; }

    int columns_ = 0;
    std::vector<std::vector<std::string>> rows_;
    ListColorMarks colors_;
    unsigned long revision_ = 0;
};
