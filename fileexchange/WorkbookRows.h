#pragma once
// Reading the rows of a workbook sheet opened as a table.
#include <string>

#include "platform/ado/Recordset.h"

// Cell `column` of the current row as text; empty for an empty cell and past the last row or
// column.
inline std::string CellText(const platform::ado::Recordset& rows, int column)
{
    if (rows.IsEOF() || column < 0 || column >= rows.FieldCount())
        return {};
    return rows.GetString(column);
}
