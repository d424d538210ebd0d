#pragma once
// Reads an .xls workbook (Excel 8.0, BIFF8) into a Workbook: numbers as numbers (they read
// as text like "%.15g"), texts and booleans as texts, a formula as the result stored with
// it, empty cells absent, sheet names in UTF-8, with the sheets' merged areas and column
// widths. Files of older Excel versions, protected and damaged files are not read.
#include "platform/workbook/Workbook.h"

#include <string>

namespace platform {

enum class WorkbookReadStatus {
    Ok,
    FileMissing,  // no file at the path, or it cannot be opened for reading
    NotAWorkbook, // a file, but not one of a workbook (or a damaged or protected one)
};

struct WorkbookReadResult {
    WorkbookReadStatus status = WorkbookReadStatus::Ok;
    Workbook workbook;  // empty unless the status is Ok
    std::string detail; // empty on success

    bool ok() const { return status == WorkbookReadStatus::Ok; }
};

WorkbookReadResult readWorkbook(const std::string& path);

} // namespace platform
