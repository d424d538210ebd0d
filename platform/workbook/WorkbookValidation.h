#pragma once
// Checks a workbook against what an Excel 8.0 file can hold, before a byte is written.
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookWriteResult.h"

namespace platform {

// Longest text of a cell, in UTF-16 code units. The file format allows 32767, but some
// readers misread a shared string that runs on through more than one CONTINUE record; a
// text of this length always fits the record it starts in (or a fresh one) and one
// CONTINUE, so every text we write reads back whole in them too.
inline constexpr std::size_t kMaxCellTextLength = 8216;

// The first problem found, or a result whose ok() is true.
WorkbookWriteResult validateWorkbook(const Workbook& workbook);

} // namespace platform
