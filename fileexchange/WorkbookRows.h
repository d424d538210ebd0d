#pragma once
// Reading the rows of a workbook sheet opened as a table.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Recordset.h"

// Cell `column` of the current row as text; empty for an empty cell and past the last row or
// column.
inline std::string CellText(const platform::ado::Recordset& rows, int column)
{
    if (rows.IsEOF() || column < 0 || column >= rows.FieldCount())
        return {};
    return rows.GetString(column);
}

// Every cell of the current row as text.
inline std::vector<std::string> RowTexts(const platform::ado::Recordset& rows)
{
    std::vector<std::string> cells;
    for (int column = 0; column < rows.FieldCount(); ++column)
        cells.push_back(CellText(rows, column));
    return cells;
}

// The column names of a "name type, name type, ..." list of a Create Table statement.
inline std::vector<std::string> ColumnTitles(std::string_view columnList)
{
    std::vector<std::string> titles;
    while (!columnList.empty()) {
        const std::size_t comma = columnList.find(',');
        std::string_view column = columnList.substr(0, comma);
        columnList = comma == std::string_view::npos ? std::string_view() : columnList.substr(comma + 1);
        while (!column.empty() && column.front() == ' ')
            column.remove_prefix(1);
        titles.emplace_back(column.substr(0, column.find(' ')));
    }
    return titles;
}

// The first column of a title row that does not carry the title the writer put there, or -1
// when each of `expected` stands where it was written (columns past them are not looked at).
inline int FirstMovedTitle(const std::vector<std::string>& found, const std::vector<std::string>& expected)
{
    for (std::size_t column = 0; column < expected.size(); ++column)
        if (column >= found.size() || found[column] != expected[column])
            return static_cast<int>(column);
    return -1;
}

// A column as the spreadsheet names it: A to Z, then AA, AB, ...
inline std::string ColumnLetters(int column)
{
    std::string letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}
