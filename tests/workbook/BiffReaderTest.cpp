// The reading side of the BIFF8 layer: texts that break at any record boundary (in the
// count, at the flags byte, between characters, in formatting runs, over several
// CONTINUE records, changing from one-byte to two-byte characters), RK numbers, a
// workbook stream small enough for the mini stream, and sheets whose size records or
// far cells say nothing about the cells present.
#include "WorkbookTestSupport.h"

#include "platform/workbook/BiffRecord.h"
#include "platform/workbook/BiffRecordReader.h"
#include "platform/workbook/BiffWorkbookReader.h"
#include "platform/workbook/BiffWorkbookStream.h"
#include "platform/workbook/CompoundFile.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace workbooktest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One text cut at record boundaries. The first segment begins with a two-byte character count and
// a flags byte: bit 0 means two-byte characters, 0x04 phonetic data, 0x08 formatting runs.
struct SplitCase {
    const char* what;
    std::vector<Bytes> segments; // the record's data and the CONTINUE records' data
    std::u16string expected;
};

std::vector<SplitCase> splitCases()
{
    // A CONTINUE record that takes up the characters begins with a new flags byte, which may
    // change their width: after 'a', the bytes 1, 0x2D, 0x4E, 0x87, 0x65 are the flag and then
    // U+4E2D and U+6587. Formatting runs and phonetic data go on without such a byte: the single
    // four-byte run is simply split two and two.
    return {
        {"whole in one record", {{3, 0, 0, 'a', 'b', 'c'}}, u"abc"},
        {"an empty text", {{0, 0, 0}}, u""},
        {"the count parted", {{3}, {0, 0, 'a', 'b', 'c'}}, u"abc"},
        {"the flags byte first in the next record", {{3, 0}, {0, 'a', 'b', 'c'}}, u"abc"},
        {"the characters start in the next record, after its own flags byte", {{3, 0, 0}, {0, 'a', 'b', 'c'}}, u"abc"},
        {"one-byte characters go on as two-byte ones", {{3, 0, 0, 'a'}, {1, 0x2D, 0x4E, 0x87, 0x65}}, u"a中文"},
        {"two-byte characters go on as one-byte ones", {{3, 0, 1, 0x2D, 0x4E}, {0, 'x', 'y'}}, u"中xy"},
        {"over three CONTINUE records", {{4, 0, 0, 'a'}, {0, 'b'}, {1, 'c', 0}, {0, 'd'}}, u"abcd"},
        {"formatting runs parted by the record boundary", {{2, 0, 0x08, 1, 0, 'a', 'b', 0, 0}, {1, 0}}, u"ab"},
        {"phonetic data in the next record", {{1, 0, 0x04, 3, 0, 0, 0, 'a'}, {9, 9, 9}}, u"a"},
    };
}

// The spans only view the segments, so the vector passed in must outlive the reader built on them.
std::vector<std::span<const std::uint8_t>> spans(const std::vector<Bytes>& segments)
{
    return {segments.begin(), segments.end()};
}

} // namespace

TEST(BiffTexts, ReadWhateverRecordBoundaryTheyCross)
{
    for (const SplitCase& c : splitCases()) {
        SCOPED_TRACE(c.what);
        xls::ContinuedReader reader(spans(c.segments));
        std::u16string text;
        ASSERT_TRUE(reader.unicodeString(2, true, text));
        EXPECT_TRUE(text == c.expected);
        // Bytes left over would matter in a shared string table, where the next text starts
        // directly after this one's runs and phonetic data.
        EXPECT_TRUE(reader.atEnd()) << "the whole text and its extras are consumed";
    }
}

TEST(BiffTexts, TextsCutShortFail)
{
    // Each text claims more than its segments hold, and the reader must report that by its result.
    // In the case with missing runs, two runs need eight bytes and only four are there.
    const std::vector<std::vector<Bytes>> cases = {
        {{5, 0, 0, 'a', 'b'}},                       // characters missing
        {{2, 0, 1, 0x2D}},                           // half a two-byte character
        {{2, 0, 1, 0x2D, 0x4E}, {}},                 // an empty CONTINUE where the rest should be
        {{3, 0, 0, 'a'}, {1, 0x2D}},                 // half a character after the flags byte
        {{1, 0, 0x08, 2, 0, 'a', 0, 0, 0, 0}},       // formatting runs missing
        {{1, 0, 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}}, // phonetic data claims 2 GB
        {{0xFF, 0xFF, 0}},                           // 65535 characters claimed, none there
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        xls::ContinuedReader reader(spans(cases[i]));
        std::u16string text;
        EXPECT_FALSE(reader.unicodeString(2, true, text));
    }
}

namespace {

// A stream with one sheet whose cells the test gives as raw records.
Bytes streamWithCells(const std::vector<std::pair<std::uint16_t, Bytes>>& cells)
{
    Workbook workbook;
    workbook.addSheet("Raw");
    Bytes stream = xls::buildWorkbookStream(workbook);
    // Cut after the sheet's DIMENSIONS record and put the cells there.
    const auto records = walkRecords(stream);
    // The new cells go directly behind DIMENSIONS: its offset, plus four bytes of header (id and
    // length), plus its data. With one sheet there is one such record to find.
    std::size_t insertAt = 0;
    for (const Record& r : records)
        if (r.id == xls::kDimensions)
            insertAt = r.offset + 4 + r.data.size();
    Bytes cellBytes;
    for (const auto& [id, data] : cells) {
        // Id and length are written low byte first, so a ten-byte RK record has the length bytes
        // 10, 0. The length field has 16 bits; the cells used here stay at 20 bytes or fewer.
        cellBytes.push_back(static_cast<std::uint8_t>(id));
        cellBytes.push_back(static_cast<std::uint8_t>(id >> 8));
        cellBytes.push_back(static_cast<std::uint8_t>(data.size()));
        cellBytes.push_back(static_cast<std::uint8_t>(data.size() >> 8));
        cellBytes.insert(cellBytes.end(), data.begin(), data.end());
    }
    // The workbook part refers to the sheet by the byte offset of its start. That lies before the
    // insertion point, so the reference stays right although everything behind it moves.
    stream.insert(stream.begin() + static_cast<long>(insertAt), cellBytes.begin(), cellBytes.end());
    return stream;
}

// An RK record's data: row, column, cell format index and the packed number, low byte first. The
// row is fixed at 0 and the column's high byte is 0, so columns 0 to 255 can be given. In the
// number, bit 0 means divided by 100 and bit 1 means a 30-bit signed integer instead of the high
// bits of a double.
Bytes rkCell(std::uint16_t column, std::uint32_t rk)
{
    return {0,
            0,
            static_cast<std::uint8_t>(column),
            0,
            15,
            0,
            static_cast<std::uint8_t>(rk),
            static_cast<std::uint8_t>(rk >> 8),
            static_cast<std::uint8_t>(rk >> 16),
            static_cast<std::uint8_t>(rk >> 24)};
}

} // namespace

TEST(BiffCells, RkNumbersAndFormulaResults)
{
    // 1.25 as a double has the high bits 0x3FF40000; RK keeps those 30 bits.
    const Bytes mulRk = {1, 0, 2, 0, 15, 0, 0x02, 0, 0, 0, 15, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0};
    // After row, column and format come eight result bytes. 0xFFFF in the last two says the result
    // is not a number; the first byte then gives its kind, 0 text, 1 boolean or 2 error, and the
    // third holds the boolean or the error code.
    const Bytes stringFormula = {2, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    const Bytes booleanFormula = {2, 0, 1, 0, 15, 0, 1, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    const Bytes errorFormula = {2, 0, 2, 0, 15, 0, 2, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    const Bytes formulaText = {2, 0, 0, 'o', 'k'};
    // The STRING record must come directly after its formula, as it names no cell of its own. For
    // -7 the packed value is 0xFFFFFFE7; shifting it right by two has to keep the sign, or it
    // would read as 1073741817.
    const Bytes stream = streamWithCells({
        {xls::kRk, rkCell(0, 0x3FF40000)},                                // 1.25
        {xls::kRk, rkCell(1, 0x3FF40001)},                                // 1.25 / 100
        {xls::kRk, rkCell(2, (12345u << 2) | 2)},                         // the integer 12345
        {xls::kRk, rkCell(3, (static_cast<std::uint32_t>(-7) << 2) | 3)}, // -7 / 100
        {xls::kMulRk, mulRk},                                             // row 1, columns 2 and 3
        {xls::kFormula, stringFormula},
        {xls::kString, formulaText},
        {xls::kFormula, booleanFormula},
        {xls::kFormula, errorFormula},
    });
    std::string problem;
    const auto read = xls::readWorkbookStream(stream, problem);
    ASSERT_TRUE(read.has_value()) << problem;
    const Sheet& sheet = read->sheets().at(0);
    EXPECT_EQ(sheet.cellText(0, 0), "1.25");
    EXPECT_EQ(sheet.cellText(0, 1), "0.0125");
    EXPECT_EQ(sheet.cellText(0, 2), "12345");
    EXPECT_EQ(sheet.cellText(0, 3), "-0.07");
    EXPECT_EQ(sheet.cellText(1, 2), "0") << "MULRK: the integer 0";
    // 0xFFFFFFFF has both low bits set, and the 30 bits above them are the signed integer -1.
    EXPECT_EQ(sheet.cellText(1, 3), "-0.01") << "MULRK: the integer -1 divided by 100";
    EXPECT_EQ(sheet.cellText(2, 0), "ok") << "a text result follows in a STRING record";
    EXPECT_EQ(sheet.cellText(2, 1), "TRUE");
    // The cell is absent altogether, not present with an empty text.
    EXPECT_EQ(sheet.cell(2, 2), nullptr) << "an error result is no value";
}

namespace {

// A compound document that keeps a short stream in its mini stream, as writers do for
// streams under 4096 bytes: sector 0 the FAT, 1 the directory, 2 the mini FAT, 3 on the
// mini stream.
Bytes miniStreamFile(const Bytes& stream)
{
    // Rounded up to whole mini sectors of 64 bytes: a stream of 650 bytes takes 11 of them, or 704
    // bytes, which in turn need two ordinary sectors of 512.
    const std::size_t miniSectors = (stream.size() + 63) / 64;
    Bytes mini = stream;
    mini.resize(miniSectors * 64, 0);
    const std::size_t containerSectors = (mini.size() + 511) / 512;
    // The header fills the first 512 bytes, so sector n starts at 512 * (n + 1). Header, FAT,
    // directory and mini FAT make the four fixed blocks.
    Bytes file(512 * (4 + containerSectors), 0);
    const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), file.begin());
    // Compound files store numbers low byte first; writing the bytes one by one keeps this
    // independent of the machine.
    auto u16 = [&](std::size_t at, std::uint16_t v) {
        file[at] = v & 0xFF;
        file[at + 1] = v >> 8;
    };
    auto u32 = [&](std::size_t at, std::uint32_t v) {
        u16(at, v & 0xFFFF);
        u16(at + 2, v >> 16);
    };
    // Versions, the byte order mark, and the sector sizes as powers of two: 9 for 512 bytes, 6 for
    // 64.
    u16(24, 0x3E);
    u16(26, 3);
    u16(28, 0xFFFE);
    u16(30, 9);
    u16(32, 6);
    u32(44, 1);    // one FAT sector
    u32(48, 1);    // directory
    u32(56, 4096); // mini stream cut-off
    u32(60, 2);    // mini FAT
    u32(64, 1);
    u32(68, 0xFFFFFFFE); // no DIFAT
    u32(76, 0);          // the FAT is sector 0
    // The header has 109 slots for FAT sectors. Only the first is used, and the others must be
    // marked free, as a zero would name sector 0 again.
    for (std::size_t i = 1; i < 109; ++i)
        u32(76 + 4 * i, 0xFFFFFFFF);
    const std::size_t fat = 512;
    for (std::size_t i = 0; i < 128; ++i)
        u32(fat + 4 * i, 0xFFFFFFFF);
    // The FAT marks its own sector as such; directory and mini FAT are chains of one sector, ended
    // at once.
    u32(fat + 0, 0xFFFFFFFD);
    u32(fat + 4, 0xFFFFFFFE);
    u32(fat + 8, 0xFFFFFFFE);
    // The container's sectors are chained from 3 on. With two of them, entry 3 holds 4 and entry 4
    // holds the end mark.
    for (std::size_t i = 0; i < containerSectors; ++i)
        u32(fat + 4 * (3 + i), i + 1 < containerSectors ? static_cast<std::uint32_t>(4 + i) : 0xFFFFFFFE);
    auto entry = [&](std::size_t index, std::u16string_view name, std::uint8_t type, std::uint32_t child,
                     std::uint32_t start, std::uint32_t size) {
        // The directory is sector 1, at byte 1024, with entries of 128 bytes; four fit.
        const std::size_t at = 1024 + 128 * index;
        for (std::size_t i = 0; i < name.size(); ++i)
            u16(at + 2 * i, name[i]);
        // The name's length counts bytes and includes the closing zero: "Workbook" gives (8 + 1) *
        // 2 = 18.
        u16(at + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
        file[at + 66] = type;
        u32(at + 68, 0xFFFFFFFF);
        u32(at + 72, 0xFFFFFFFF);
        u32(at + 76, child);
        u32(at + 116, start);
        u32(at + 120, size);
    };
    // The root entry owns the mini stream: its start is an ordinary sector and its size is that of
    // the padded container.
    entry(0, u"Root Entry", 5, 1, 3, static_cast<std::uint32_t>(mini.size()));
    // Here the start counts in mini sectors, because the size is under the cut-off. The size is
    // the real one, so the padding is not read as records.
    entry(1, u"Workbook", 2, 0xFFFFFFFF, 0, static_cast<std::uint32_t>(stream.size()));
    // The two unused entries still need their sibling and child links set to none, since a zero
    // would point to the root entry.
    for (std::size_t index = 2; index < 4; ++index)
        for (std::size_t k = 68; k < 80; ++k)
            file[1024 + 128 * index + k] = 0xFF;
    const std::size_t miniFat = 1536;
    // Each mini sector leads to the next, the last has the end mark and the rest are free. One
    // such sector covers 128 * 64 = 8192 bytes, enough for a stream below the cut-off.
    for (std::size_t i = 0; i < 128; ++i)
        u32(miniFat + 4 * i,
            i + 1 < miniSectors ? static_cast<std::uint32_t>(i + 1) : (i + 1 == miniSectors ? 0xFFFFFFFE : 0xFFFFFFFF));
    std::copy(mini.begin(), mini.end(), file.begin() + 2048);
    return file;
}

// Our writer's stream without the zeros that pad it to 4096 bytes.
Bytes unpaddedStream(const Workbook& workbook)
{
    Bytes stream = xls::buildWorkbookStream(workbook);
    const auto records = walkRecords(stream);
    // The last record is the sheet's EOF, which has no data, so its four header bytes are the end
    // of the stream.
    stream.resize(records.back().offset + 4);
    return stream;
}

} // namespace

TEST(BiffWorkbook, ShortStreamReadsFromTheMiniStream)
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("Small");
    sheet.setText(0, 0, "in the mini stream");
    sheet.setNumber(3, 2, 2.5);
    const Bytes stream = unpaddedStream(workbook);
    // Both limits matter: from 4096 bytes on, a reader would look in the ordinary sectors, and
    // above 512 bytes the container needs a second sector, so both chains have to be followed.
    ASSERT_LT(stream.size(), 4096u);
    ASSERT_GT(stream.size(), 64u * 8) << "the stream spans several mini sectors";

    std::string problem;
    const auto read = xls::readWorkbookFile(miniStreamFile(stream), problem);
    ASSERT_TRUE(read.has_value()) << problem;
    EXPECT_EQ(read->sheets().at(0).cellText(0, 0), "in the mini stream");
    EXPECT_EQ(read->sheets().at(0).cellText(3, 2), "2.5");

    Bytes looping = miniStreamFile(stream);
    // The chain now runs 0, 1, 2, 1, 2 and so on without an end mark; the reader has to notice
    // this and give up instead of looping.
    looping[1536 + 4 * 2] = 1; // mini sector 2 goes back to 1
    looping[1536 + 4 * 2 + 1] = looping[1536 + 4 * 2 + 2] = looping[1536 + 4 * 2 + 3] = 0;
    EXPECT_FALSE(xls::readWorkbookFile(looping, problem).has_value());
    EXPECT_NE(problem.find("mini stream"), std::string::npos) << problem;
}

TEST(BiffWorkbook, FarCellsAndClaimedSizesHoldOnlyTheCellsPresent)
{
    Workbook far;
    far.addSheet("Far").setText(Sheet::kMaxRows - 1, Sheet::kMaxColumns - 1, "IV65536");
    std::string problem;
    const auto farRead = xls::readWorkbookStream(xls::buildWorkbookStream(far), problem);
    ASSERT_TRUE(farRead.has_value()) << problem;
    const Sheet& farSheet = farRead->sheets().at(0);
    EXPECT_EQ(farSheet.cells().size(), 1u);
    EXPECT_EQ(farSheet.cellText(65535, 255), "IV65536");
    // The row count comes from the highest row in use, 65535 + 1, although a single cell is held.
    EXPECT_EQ(farSheet.rowCount(), 65536u);

    Workbook two;
    Sheet& sheet = two.addSheet("Claimed");
    sheet.setText(0, 0, "two");
    sheet.setNumber(0, 1, 2);
    Bytes stream = xls::buildWorkbookStream(two);
    // Only bytes inside the record are overwritten and the stream keeps its length, so the offsets
    // found stay valid.
    for (const Record& r : walkRecords(stream)) {
        if (r.id == xls::kDimensions) {
            // Byte 6 is the third byte of the four-byte row end and adds 65536 to it; byte 11 is
            // the high byte of the column end and adds 256.
            stream[r.offset + 4 + 6] = 1;  // rows 0 to 65536
            stream[r.offset + 4 + 11] = 1; // columns 0 to 256
        }
    }
    const auto twoRead = xls::readWorkbookStream(stream, problem);
    ASSERT_TRUE(twoRead.has_value()) << problem;
    EXPECT_EQ(twoRead->sheets().at(0).cells().size(), 2u);
    // The cells decide, not the claimed size: both are in row 0, so there is one row.
    EXPECT_EQ(twoRead->sheets().at(0).rowCount(), 1u);
}
