#pragma once
// Stores a workbook as an Excel 8.0 (.xls) file. The workbook is checked first (sheet
// names, cell positions, texts, numbers, merged areas, widths); the file is then saved as
// every file the user picks is (platform/FileSave.h), so a failure leaves an existing file
// untouched.
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriteResult.h"

#include <string>

namespace platform {

WorkbookWriteResult writeWorkbook(const Workbook& workbook, const std::string& path);

} // namespace platform
