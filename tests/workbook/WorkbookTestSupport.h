#pragma once
// Helpers shared by the workbook tests: a scratch folder, a write-then-read round trip,
// the cells of a sheet as texts, a walk over the records of a BIFF stream, and long texts.
#include "platform/workbook/Workbook.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace workbooktest {

using TempDir = testsupport::TempFolder;

// Writes the workbook with our writer and reads it back with our reader.
// Fails the current test when either step fails.
platform::Workbook roundTrip(const platform::Workbook& workbook);

using CellTexts = std::map<platform::CellPosition, std::string>;

// Every cell of a sheet as the reader would give it (empty texts left out).
CellTexts cellTexts(const platform::Sheet& sheet);

struct Record {
    std::uint16_t id = 0;
    std::size_t offset = 0; // of the record header in the stream
    std::vector<std::uint8_t> data;
};

// The records of a BIFF stream up to the zeros that pad it.
std::vector<Record> walkRecords(const std::vector<std::uint8_t>& stream);

std::uint16_t readU16(const std::vector<std::uint8_t>& bytes, std::size_t offset);
std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t offset);

// `piece` written `times` times in a row: the long texts that cross record and string limits.
inline std::string repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);

} // namespace workbooktest
