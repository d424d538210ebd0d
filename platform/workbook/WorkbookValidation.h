#pragma once
// Checks a workbook against what an Excel 8.0 file can hold, before a byte is written.
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriteResult.h"

namespace platform {

// Longest text of a cell, in UTF-16 code units: what the file format allows.
inline constexpr std::size_t kMaxCellTextLength = 32767;

// The first problem found, or a result whose ok() is true.
WorkbookWriteResult validateWorkbook(const Workbook& workbook);

} // namespace platform
