/*
 * Helpers that take a workbook to disk and back, flatten a sheet to its texts, and pick raw record
 * streams apart. walkRecords relies on readU16 for each header, and every offset it records is
 * counted from the start of the stream it was given. Failures are reported through gtest without
 * stopping the caller, so a test goes on with whatever was read.
 */
#include "WorkbookTestSupport.h"

#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace workbooktest {

platform::Workbook roundTrip(const platform::Workbook& workbook)
{
    // The folder must outlive both the write and the read, since the file lies in it.
    TempDir dir;
    const std::string path = dir.file("round-trip.xls");
    const auto written = platform::writeWorkbook(workbook, path);
    EXPECT_TRUE(written.ok()) << written.detail;
    auto read = platform::readWorkbook(path);
    EXPECT_TRUE(read.ok()) << read.detail;
    return std::move(read.workbook);
}

CellTexts cellTexts(const platform::Sheet& sheet)
{
    CellTexts texts;
    for (const auto& [position, cell] : sheet.cells()) {
        std::string text = cell.asText();
        if (!text.empty())
            texts[position] = std::move(text);
    }
    return texts;
}

std::uint16_t readU16(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // Little-endian: bytes 34 12 give 0x1234. The at() calls throw std::out_of_range instead of
    // reading past the end.
    return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return readU16(bytes, offset) | (static_cast<std::uint32_t>(readU16(bytes, offset + 2)) << 16);
}

std::vector<Record> walkRecords(const std::vector<std::uint8_t>& stream)
{
    std::vector<Record> records;
    std::size_t offset = 0;
    while (offset + 4 <= stream.size()) {
        const std::uint16_t id = readU16(stream, offset);
        const std::uint16_t length = readU16(stream, offset + 2);
        if (id == 0 && length == 0)
            break; // padding
        // A record cut short ends the walk, but those before it are still returned.
        if (offset + 4 + length > stream.size()) {
            ADD_FAILURE() << "record at " << offset << " runs past the stream";
            break;
        }
        Record record;
        record.id = id;
        record.offset = offset;
        record.data.assign(stream.begin() + static_cast<long>(offset + 4),
                           stream.begin() + static_cast<long>(offset + 4 + length));
        records.push_back(std::move(record));
        // Four header bytes plus the data: a record of length 3 at offset 0 puts the next at 7.
        offset += 4 + length;
    }
    return records;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

} // namespace workbooktest
