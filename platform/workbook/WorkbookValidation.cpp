/*
 * Walks a workbook sheet by sheet and returns at the first rule broken, without changing anything.
 * For each sheet the name is checked first, then compared with the names before it, and only then
 * are cells, merged areas and column widths examined. A problem in an early sheet therefore hides
 * those in later ones.
 */
#include "platform/workbook/WorkbookValidation.h"

#include "platform/workbook/SheetName.h"
#include "platform/workbook/Utf8Text.h"

#include <cmath>

namespace platform {

namespace {

// Positions count from 0 but are reported from 1: row 0, column 2 reads as "row 1, column 3".
std::string cellName(const Sheet& sheet, const CellPosition& position)
{
    return "sheet '" + sheet.name() + "', row " + std::to_string(position.row + 1) + ", column "
           + std::to_string(position.column + 1);
}

WorkbookWriteResult failure(WorkbookWriteError error, std::string detail) { return {error, std::move(detail)}; }

WorkbookWriteResult validateSheet(const Sheet& sheet)
{
    for (const auto& [position, cell] : sheet.cells()) {
        if (position.row >= Sheet::kMaxRows || position.column >= Sheet::kMaxColumns)
            return failure(WorkbookWriteError::CellOutOfRange, cellName(sheet, position));
        if (cell.kind == Cell::Kind::Number) {
            if (!std::isfinite(cell.number))
                return failure(WorkbookWriteError::InvalidNumber, cellName(sheet, position));
            continue;
        }
        const auto units = utf8ToUtf16(cell.text);
        if (!units)
            return failure(WorkbookWriteError::InvalidText, cellName(sheet, position));
        // Counts UTF-16 units, not code points: 16384 characters above U+FFFF make 32768 units and
        // are refused.
        if (units->size() > kMaxCellTextLength)
            return failure(WorkbookWriteError::TextTooLong, cellName(sheet, position));
    }
    for (const CellRange& range : sheet.mergedRanges()) {
        // Only the last row and column are compared with the limits; the range being well formed
        // covers the first ones.
        if (!range.isWellFormed() || range.lastRow >= Sheet::kMaxRows || range.lastColumn >= Sheet::kMaxColumns)
            return failure(WorkbookWriteError::InvalidMerge, "sheet '" + sheet.name() + "'");
    }
    for (const auto& [column, width] : sheet.columnWidths()) {
        // The finite test is needed for NaN, which would pass both comparisons. Widths of exactly
        // 0 and 255 are accepted.
        if (column >= Sheet::kMaxColumns || !std::isfinite(width) || width < 0 || width > Sheet::kMaxColumnWidth)
            return failure(WorkbookWriteError::InvalidColumnWidth,
                           "sheet '" + sheet.name() + "', column " + std::to_string(column + 1));
    }
    return {};
}

} // namespace

WorkbookWriteResult validateWorkbook(const Workbook& workbook)
{
    const auto& sheets = workbook.sheets();
    if (sheets.empty())
        return failure(WorkbookWriteError::NoSheets, "the workbook has no sheet");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string problem = sheetNameProblem(sheets[i].name());
        if (!problem.empty())
            return failure(WorkbookWriteError::InvalidSheetName, "sheet " + std::to_string(i + 1) + ": " + problem);
        // Looking only at earlier sheets compares each pair once. Both names have passed
        // sheetNameProblem by now, so they are valid UTF-8 and compare without case: "Data"
        // followed by "DATA" is a duplicate.
        for (std::size_t j = 0; j < i; ++j) {
            if (sameSheetName(sheets[i].name(), sheets[j].name()))
                return failure(WorkbookWriteError::DuplicateSheetName,
                               "sheet '" + sheets[i].name() + "' appears twice");
        }
        if (auto result = validateSheet(sheets[i]); !result.ok())
            return result;
    }
    return {};
}

} // namespace platform
