#pragma once
// The few statement shapes a workbook opened as a database understands, taken apart so the
// sheet they name can be found:
//   SELECT * FROM <sheet> [rest]
//   CREATE TABLE <sheet> (<column> <type>, ...)
//   INSERT INTO <sheet> <rest>
// A sheet is written [Name], [Name$], "Name", "Name$" or as a bare word; keywords ignore
// letter case. Anything else is refused: this is no general SQL translator.
#include <string>
#include <string_view>
#include <vector>

namespace platform::ado {

struct ExcelSheetsStatement {
    enum class Shape { Select, CreateTable, InsertInto };

    Shape shape = Shape::Select;
    std::string sheet;                // the name as written, without brackets or quotes
    std::string rest;                 // the text after the sheet reference (not for CreateTable)
    std::vector<std::string> columns; // CreateTable: the column names, in order
};

// Throws AdoError for a statement of any other shape or a malformed reference.
ExcelSheetsStatement parseExcelSheetsStatement(std::string_view sql);

} // namespace platform::ado
