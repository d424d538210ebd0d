#pragma once
// The workbooks the reading benchmarks read, written once to files: a parameter-sized
// workbook (2000 rows of 8 columns), the largest sheet the writer makes (65536 rows of 8
// numbers), one cell at IV65536, and two cells under a size record that claims the whole
// sheet.
#include "platform/workbook/Workbook.h"

#include <optional>
#include <string>
#include <vector>

namespace workbookbench {

struct BenchFile {
    const char* name;
    std::vector<std::uint8_t> (*make)();
    const char* sheet; // the one sheet it holds
};

platform::Workbook parameterWorkbook();
const std::vector<BenchFile>& benchFiles();

// Writes the named file; false when the name is unknown or the write fails.
bool writeBenchFile(const std::string& name, const std::string& path);

// Opens the named benchmark workbook at `path` through the Excel connection, queries its sheet
// with SELECT * FROM and walks every row of the answer, reading its first 17 columns as the
// program's readers do. Returns the non-empty cells met; nullopt when the connection refused
// the file.
std::optional<std::size_t> readThroughConnection(const std::string& name, const std::string& path);

} // namespace workbookbench
