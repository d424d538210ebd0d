#pragma once
// Lays a workbook out as the BIFF8 "Workbook" stream: the workbook globals (code page,
// window, fonts, cell formats, style, sheet index, shared strings) followed by one
// substream per sheet (column widths, dimensions, cells, window, merged areas).
#include "platform/workbook/Workbook.h"

#include <cstdint>
#include <vector>

namespace platform::xls {

// Shortest stream the compound file keeps in ordinary sectors; shorter streams would
// belong in the mini stream, so the BIFF stream is padded up to this size.
inline constexpr std::size_t kMinimumStreamSize = 4096;

// The stream for a workbook that validateWorkbook accepted.
std::vector<std::uint8_t> buildWorkbookStream(const Workbook& workbook);

} // namespace platform::xls
