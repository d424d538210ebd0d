/*
 * Builds four workbooks in memory, turns each into the bytes of an .xls file, and counts the cells
 * a query through the Excel connection gives back. One table ties a name to the function that
 * makes the bytes and to the sheet to query. Writing and reading both look the name up there, so a
 * file has to be written under a name before it is read under the same name and path.
 */
#include "BenchWorkbooks.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/ExcelSheets.h"
#include "platform/workbook/BiffRecord.h"
#include "platform/workbook/BiffWorkbookStream.h"
#include "platform/workbook/CompoundFile.h"

#include <algorithm>
#include <fstream>

namespace workbookbench {

namespace {

// The table entry "parameters-2000" repeats this number as text, so the two change together.
constexpr std::uint32_t kParameterRows = 2000;
// The program's readers look at the first few columns of each row: at most 17, those of the
// widest function-code sheet.
constexpr int kReadColumns = 17;

std::vector<std::uint8_t> fileOf(const platform::Workbook& workbook)
{
    return platform::xls::buildCompoundFile(u"Workbook", platform::xls::buildWorkbookStream(workbook)).value();
}

std::vector<std::uint8_t> parameterFile() { return fileOf(parameterWorkbook()); }

std::vector<std::uint8_t> fullHeightFile()
{
    // Every cell gets its own number: row 2, column 3 holds 19.
    platform::Workbook workbook;
    platform::Sheet& sheet = workbook.addSheet("Wave");
    for (std::uint32_t row = 0; row < platform::Sheet::kMaxRows; ++row) {
        for (std::uint32_t column = 0; column < 8; ++column)
            sheet.setNumber(row, column, row * 8.0 + column);
    }
    return fileOf(workbook);
}

std::vector<std::uint8_t> farCellFile()
{
    platform::Workbook workbook;
    // Indexes start at zero, hence the - 1. One stored cell stretches the used range to the
    // sheet's far corner.
    workbook.addSheet("Far").setText(platform::Sheet::kMaxRows - 1, platform::Sheet::kMaxColumns - 1, "IV65536");
    return fileOf(workbook);
}

// Two cells in A1:B1, but the DIMENSIONS record says rows 1-65536 and columns A-IV.
std::vector<std::uint8_t> claimedSizeFile()
{
    platform::Workbook workbook;
    platform::Sheet& sheet = workbook.addSheet("Claimed");
    sheet.setText(0, 0, "two");
    sheet.setNumber(0, 1, 2);
    std::vector<std::uint8_t> stream = platform::xls::buildWorkbookStream(workbook);
    // Each record is a four-byte header, id then length, both low byte first, followed by that
    // many data bytes. The bound keeps the header reads inside the stream; a length of 16 at
    // offset 0 leads to the next header at 20.
    for (std::size_t offset = 0; offset + 4 <= stream.size();) {
        const std::uint16_t id = static_cast<std::uint16_t>(stream[offset] | stream[offset + 1] << 8);
        const std::size_t length = stream[offset + 2] | stream[offset + 3] << 8;
        if (id == platform::xls::kDimensions) {
            std::uint8_t* data = &stream[offset + 4];
            // Both ends are exclusive and low byte first: rows 0 to 0x00010000 (65536), columns 0
            // to 0x0100 (256). Overwriting in place leaves the record's length alone, so the
            // records after it keep their positions.
            const std::uint8_t claimed[] = {0, 0, 0, 0, 0x00, 0x00, 0x01, 0x00, 0, 0, 0x00, 0x01};
            std::copy(std::begin(claimed), std::end(claimed), data);
            break;
        }
        offset += 4 + length;
    }
    return platform::xls::buildCompoundFile(u"Workbook", stream).value();
}

} // namespace

platform::Workbook parameterWorkbook()
{
    platform::Workbook workbook;
    platform::Sheet& sheet = workbook.addSheet("功能规范-0612");
    // Row 250 gives "F2-250", "0~2500", 2.5, "Hz" and 0. Some texts differ in each row while the
    // unit and the option list repeat.
    for (std::uint32_t row = 0; row < kParameterRows; ++row) {
        const std::string n = std::to_string(row);
        sheet.setText(row, 0, "F" + std::to_string(row / 100) + "-" + n);
        sheet.setText(row, 1, "参数名称" + n);
        sheet.setText(row, 2, "0~" + std::to_string(row * 10));
        sheet.setNumber(row, 3, row * 0.01);
        sheet.setText(row, 4, row % 2 ? "m/s" : "Hz");
        sheet.setNumber(row, 5, row % 5);
        sheet.setText(row, 6, "0:关闭#\n1:打开#\n", {true});
        sheet.setText(row, 7, "Explanation of parameter " + n + " and its effect on the run");
    }
    return workbook;
}

const std::vector<BenchFile>& benchFiles()
{
    // Holds functions, not bytes, so no workbook is built until make() is called. The third field
    // must equal the name given to addSheet, since the query is built from it.
    static const std::vector<BenchFile> files = {
        {"parameters-2000", parameterFile, "功能规范-0612"},
        {"rows-65536", fullHeightFile, "Wave"},
        {"cell-IV65536", farCellFile, "Far"},
        {"claimed-65536x256", claimedSizeFile, "Claimed"},
    };
    return files;
}

// An unknown name returns false before the path is opened, leaving an existing file there as it
// was.
bool writeBenchFile(const std::string& name, const std::string& path)
{
    for (const BenchFile& file : benchFiles()) {
        if (name != file.name)
            continue;
        const std::vector<std::uint8_t> bytes = file.make();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }
    return false;
}

// No value means an unknown name or an AdoError; a sheet that was read but held only nulls gives
// 0.
std::optional<std::size_t> readThroughConnection(const std::string& name, const std::string& path)
{
    const char* sheet = nullptr;
    for (const BenchFile& file : benchFiles())
        if (name == file.name)
            sheet = file.sheet;
    if (sheet == nullptr)
        return std::nullopt;
    try {
        platform::ado::ExcelSheets connection;
        connection.Open(path, platform::ado::ExcelSheets::Mode::Read);
        const auto rows = connection.Query("SELECT * FROM [" + std::string(sheet) + "$]");
        std::size_t cells = 0;
        // Eight fields are read in full, 256 are cut to 17.
        const int columns = std::min(rows->FieldCount(), kReadColumns);
        for (; !rows->IsEOF(); rows->MoveNext())
            for (int column = 0; column < columns; ++column)
                cells += rows->Field(column).isNull() ? 0 : 1;
        connection.Close();
        return cells;
    } catch (const platform::ado::AdoError&) {
        return std::nullopt;
    }
}

} // namespace workbookbench
