// The shared-string table across record boundaries: where strings are split into CONTINUE
// records, that no character is ever parted, and that the EXTSST index points at the
// strings. Each layout is also read back.
#include "WorkbookTestSupport.h"

#include "platform/workbook/BiffRecord.h"
#include "platform/workbook/BiffWorkbookStream.h"
#include "platform/workbook/Utf8Text.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace workbooktest;

namespace {

struct SstLayout {
    std::vector<Record> records; // the SST and the CONTINUE records after it
    Record extSst;
};

// Collects the first SST with the unbroken run of CONTINUE records behind it. An EXTSST counts
// only if it comes directly after them; otherwise extSst stays as constructed. Without an SST the
// record list is empty, which the test checks before using it.
SstLayout findSst(const std::vector<Record>& records)
{
    SstLayout layout;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].id != xls::kSst)
            continue;
        layout.records.push_back(records[i]);
        std::size_t k = i + 1;
        while (k < records.size() && records[k].id == xls::kContinue)
            layout.records.push_back(records[k++]);
        if (k < records.size() && records[k].id == xls::kExtSst)
            layout.extSst = records[k];
        break;
    }
    return layout;
}

// Puts text i in row i of column A, so the order of the cells is the order of the list.
Workbook oneColumn(const std::vector<std::string>& texts)
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("Strings");
    for (std::uint32_t i = 0; i < texts.size(); ++i)
        sheet.setText(i, 0, texts[i]);
    return workbook;
}

struct SplitCase {
    const char* what;
    std::vector<std::string> texts;
    // With 8224 bytes to a record, 8 + 3 + 8213 fills the SST exactly. After 8210 characters it
    // stands at 8221, and the 3 bytes left would hold a header but no character, so the next
    // string starts in the CONTINUE record.
    std::size_t sstDataSize;                 // 0: not checked
    // These bytes tell the two kinds of split apart. A string that starts here has its two-byte
    // length and a flags byte first, as in 04 00 00 for "next". One that runs on has the flags
    // byte alone, 0 for one-byte and 1 for two-byte characters.
    std::vector<std::uint8_t> continueStart; // first bytes of the first CONTINUE; empty: not checked
    // A lower bound, not an exact number.
    std::size_t minContinues;
};

// The SST data starts with two counts (8 bytes); a string takes 3 bytes of header and
// its characters, one byte each when all fit in one byte, else two.
std::vector<SplitCase> splitCases()
{
    // clang-format off
    return {
        {"a string ends exactly at the end of the SST record",
         {std::string(8213, 'A'), "next"}, 8224, {0x04, 0x00, 0x00, 'n'}, 1},
        {"no room for the header and one character: the string moves on whole",
         {std::string(8210, 'A'), "BBBBB"}, 8221, {0x05, 0x00, 0x00, 'B'}, 1},
        {"header and one character fit: the rest follows a repeated flags byte",
         {std::string(8209, 'A'), "BBBBB"}, 8224, {0x00, 'B', 'B', 'B', 'B'}, 1},
        {"two-byte characters leave an odd byte unused rather than part a character",
         {std::string(8207, 'A'), repeat("中", 10)}, 8223, {0x01, 0x2D, 0x4E}, 1},
        {"a surrogate pair is never parted",
         {std::string(8205, 'A'), "中🚀"}, 8221, {0x01, 0x3D, 0xD8, 0x80, 0xDE}, 1},
        {"a text that would run on through two CONTINUE records starts a record of its own",
         {std::string(4000, 'A'), repeat("中", 8000)}, 4011, {0x40, 0x1F, 0x01, 0x2D, 0x4E}, 2},
        {"a text of 8216 two-byte characters fits after the counts and one CONTINUE",
         {repeat("中", 8216)}, 8223, {0x01, 0x2D, 0x4E}, 1},
        {"the longest text of surrogate pairs likewise",
         {repeat("🚀", 4108)}, 8223, {0x01, 0x3D, 0xD8, 0x80, 0xDE}, 1},
        {"the longest text goes on through as many CONTINUE records as it needs",
         {"x", repeat("中", 32767)}, 12, {0xFF, 0x7F, 0x01, 0x2D, 0x4E}, 8},
        {"the longest text of two-byte characters fills the SST and seven CONTINUE records",
         {repeat("中", 32767)}, 8223, {0x01, 0x2D, 0x4E}, 7},
        {"short strings follow a split string in its CONTINUE record",
         {repeat("门", 4200), "x", "y"}, 8223, {0x01, 0xE8, 0x95}, 1},
        {"many strings of both widths fill several records", {}, 0, {}, 3},
    };
    // clang-format on
}

// Gives 1600 texts of which 1500 differ: the last 100 repeat the even-numbered ones from 0 to 198.
// Odd numbers need two-byte characters and even ones do not, so the width changes from string to
// string.
std::vector<std::string> manyStrings()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 1500; ++i)
        texts.push_back((i % 2 ? "参数名称 " : "Parameter name ") + std::to_string(i));
    // Repeats share one entry of the table.
    for (int i = 0; i < 100; ++i)
        texts.push_back("Parameter name " + std::to_string(2 * i));
    return texts;
}

// Checks each index entry against the bytes of the stream. The unique texts must be in table
// order, as entry b is taken to point at text b * perBucket. A failed ASSERT leaves only this
// function, and the calling test goes on.
void expectExtSstPointsAtStrings(const std::vector<std::uint8_t>& stream, const SstLayout& sst,
                                 const std::vector<std::u16string>& unique)
{
    ASSERT_GE(sst.extSst.data.size(), 2u);
    const std::uint16_t perBucket = readU16(sst.extSst.data, 0);
    // Also keeps the divisions below from dividing by zero.
    ASSERT_GE(perBucket, 8u);
    const std::size_t buckets = (sst.extSst.data.size() - 2) / 8;
    // The last bucket may be partly filled, so the division rounds up: 1500 strings at 8 to a
    // bucket would need 188.
    ASSERT_EQ(buckets, (unique.size() + perBucket - 1) / perBucket);
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::uint32_t streamOffset = readU32(sst.extSst.data, 2 + 8 * b);
        const std::uint16_t recordOffset = readU16(sst.extSst.data, 6 + 8 * b);
        const std::u16string& text = unique[b * perBucket];
        const Record* holder = nullptr;
        for (const Record& record : sst.records) {
            // The offset must fall in the data of the SST or one of its CONTINUE records, past the
            // 4-byte record header.
            if (streamOffset >= record.offset + 4 && streamOffset < record.offset + 4 + record.data.size())
                holder = &record;
        }
        ASSERT_NE(holder, nullptr) << "bucket " << b;
        // The second offset counts from the start of the record, header included, so the first
        // string of the SST is at 4 + 8 = 12.
        EXPECT_EQ(streamOffset - holder->offset, recordOffset) << "bucket " << b;
        // A string begins with its length in UTF-16 units, so a surrogate pair counts as two. Only
        // this length is compared; the characters are covered by reading the workbook back.
        EXPECT_EQ(readU16(stream, streamOffset), text.size()) << "bucket " << b;
    }
}

} // namespace

TEST(SharedStrings, SplitsKeepCharactersWholeAndReadBack)
{
    // Taken by value because a case without texts is filled in below.
    for (SplitCase split : splitCases()) {
        SCOPED_TRACE(split.what);
        if (split.texts.empty())
            split.texts = manyStrings();
        const Workbook workbook = oneColumn(split.texts);
        const std::vector<std::uint8_t> stream = xls::buildWorkbookStream(workbook);
        const auto records = walkRecords(stream);
        for (const Record& record : records)
            ASSERT_LE(record.data.size(), xls::kMaxRecordData);

        const SstLayout sst = findSst(records);
        ASSERT_FALSE(sst.records.empty());
        // The first record is the SST itself, so it is not counted.
        EXPECT_GE(sst.records.size() - 1, split.minContinues);
        if (split.sstDataSize) {
            EXPECT_EQ(sst.records[0].data.size(), split.sstDataSize);
        }
        if (!split.continueStart.empty()) {
            ASSERT_GE(sst.records.size(), 2u);
            const auto& first = sst.records[1].data;
            ASSERT_GE(first.size(), split.continueStart.size());
            EXPECT_EQ(
                std::vector<std::uint8_t>(first.begin(), first.begin() + static_cast<long>(split.continueStart.size())),
                split.continueStart);
        }

        // Keeps the first appearance of each text, in cell order, which is the order the index
        // check relies on.
        std::vector<std::u16string> unique;
        std::set<std::string> seen;
        for (const std::string& text : split.texts) {
            if (seen.insert(text).second)
                unique.push_back(*utf8ToUtf16(text));
        }
        // The first count includes repeats and the second does not: 1600 and 1500 for the case
        // with many strings.
        EXPECT_EQ(readU32(sst.records[0].data, 0), split.texts.size()) << "uses";
        EXPECT_EQ(readU32(sst.records[0].data, 4), unique.size()) << "unique strings";
        expectExtSstPointsAtStrings(stream, sst, unique);

        const Workbook read = roundTrip(workbook);
        ASSERT_EQ(read.sheets().size(), 1u);
        EXPECT_TRUE(cellTexts(read.sheets()[0]) == cellTexts(workbook.sheets()[0]));
    }
}
