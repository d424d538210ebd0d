#pragma once
// Reads an .xls workbook (Excel 8.0, and the older versions that libfreexl reads) into a
// Workbook: every cell as text, numbers printed like "%.15g", empty cells absent, sheet
// names in UTF-8. Merged areas and column widths are not read back.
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
