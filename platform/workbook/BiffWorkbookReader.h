#pragma once
// Reads an Excel 8.0 (BIFF8) workbook from the bytes of an .xls file: the worksheets in
// the order of the sheet index, with their texts, numbers, booleans (as TRUE or FALSE),
// formulas as the results stored with them, merged areas, column widths and the wrap
// flag of their cells. Empty cells, error values and everything else in the file are left
// out. Any file that is not such a workbook, or is damaged, is refused with the reason.
#include "platform/workbook/Workbook.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::xls {

// The whole file: the compound document and the "Workbook" stream in it.
std::optional<Workbook> readWorkbookFile(std::span<const std::uint8_t> file, std::string& problem);
// The same, letting the file's bytes go as soon as the stream is out of them, before the
// cells are built (a read's peak memory then holds the file or the cells, not both).
std::optional<Workbook> readWorkbookFile(std::vector<std::uint8_t>&& file, std::string& problem);

// The "Workbook" stream alone.
std::optional<Workbook> readWorkbookStream(std::span<const std::uint8_t> stream, std::string& problem);

} // namespace platform::xls
