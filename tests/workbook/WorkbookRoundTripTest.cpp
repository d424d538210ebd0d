// Workbooks written by our writer and read back through our reader: cell values, sheets,
// names and layout come back as they went in.
#include "WorkbookTestSupport.h"

#include "platform/workbook/CellNumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using workbooktest::cellTexts;
using workbooktest::CellTexts;
using workbooktest::repeat;
using workbooktest::roundTrip;

namespace {

// A value and the text it should have after the round trip. Numbers are compared by their text
// too.
struct ValueCase {
    const char* what;
    Cell cell;
    std::string expected; // empty: the cell reads back empty
};

std::vector<ValueCase> valueCases()
{
    // One BIFF8 record holds at most 8224 bytes. 4108 times the two Chinese characters are 8216
    // UTF-16 units or 16432 bytes, so the text has to be split. The rocket takes two units, so
    // 4108 of them are just as long and must not be torn apart. 32767 characters is the most that
    // Excel allows in a cell.
    return {
        {"ASCII text", Cell::makeText("F0-00"), "F0-00"},
        {"Chinese text", Cell::makeText("控制方式"), "控制方式"},
        {"text beyond the BMP", Cell::makeText("速度 🚀 ok"), "速度 🚀 ok"},
        {"Latin-1 letters stored in one byte each", Cell::makeText("Grad °C µs ñ"), "Grad °C µs ñ"},
        {"line feeds", Cell::makeText("0:Off#\n1:On#\n", {true}), "0:Off#\n1:On#\n"},
        {"quotes", Cell::makeText("it's \"ok\""), "it's \"ok\""},
        {"long ASCII text over two records", Cell::makeText(repeat("abcdefghij", 821)), repeat("abcdefghij", 821)},
        {"longest Chinese text", Cell::makeText(repeat("电梯", 4108)), repeat("电梯", 4108)},
        {"longest text of surrogate pairs", Cell::makeText(repeat("🚀", 4108)), repeat("🚀", 4108)},
        {"longest ASCII text", Cell::makeText(repeat("z", 32767)), repeat("z", 32767)},
        {"empty text", Cell::makeText(""), ""},
        {"zero", Cell::makeNumber(0), "0"},
        {"negative integer", Cell::makeNumber(-1), "-1"},
        {"fraction", Cell::makeNumber(0.1), "0.1"},
        {"negative fraction", Cell::makeNumber(-0.0625), "-0.0625"},
        {"fifteen digits", Cell::makeNumber(123456789012345.0), "123456789012345"},
        {"beyond 32 bits", Cell::makeNumber(2147483648.0), "2147483648"},
        {"a third", Cell::makeNumber(1.0 / 3.0), "0.333333333333333"},
        {"small", Cell::makeNumber(1e-7), "1e-07"},
        {"huge", Cell::makeNumber(1e300), "1e+300"},
        {"tiny negative", Cell::makeNumber(-2.5e-300), "-2.5e-300"},
    };
}

} // namespace

TEST(WorkbookRoundTrip, CellValuesReadBackAsTheirText)
{
    const auto cases = valueCases();
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("Values");
    CellTexts expected;
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        // Each case gets its own row, and i % 3 moves the cells through columns 0 to 2, so rows do
        // not all begin in the first column.
        sheet.setCell(i, i % 3, cases[i].cell);
        // The empty text is left out, because its cell is expected to be absent after reading. The
        // 21 cases therefore give 20 entries.
        if (!cases[i].expected.empty())
            expected[{i, i % 3}] = cases[i].expected;
    }

    const Workbook read = roundTrip(workbook);
    ASSERT_EQ(read.sheets().size(), 1u);
    const CellTexts actual = cellTexts(read.sheets()[0]);
    for (std::uint32_t i = 0; i < cases.size(); ++i) {
        const auto it = actual.find({i, i % 3});
        // A missing cell counts as an empty text here, which is what the empty case needs. For the
        // other cases it differs from the expected text and fails.
        const std::string got = it == actual.end() ? "" : it->second;
        // Reports lengths instead of the texts, which can be more than 30000 bytes long. A length
        // that is too short also hints at a lost record.
        EXPECT_TRUE(got == cases[i].expected)
            << cases[i].what << ": " << got.size() << " bytes read, " << cases[i].expected.size() << " expected";
    }
    // Catches cells at positions that no case wrote, which the loop above never looks at.
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(WorkbookRoundTrip, NumberTextIsPrintfG15)
{
    // Fifteen digits hide the binary rounding of a double: 0.1 stays "0.1", where seventeen digits
    // would show 0.10000000000000001. A third ends after fifteen threes.
    for (const double value : {0.0, -1.0, 0.1, 1.75, -0.0625, 1e-7, 1e300, 1.0 / 3.0, 123456789012345.0}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15g", value);
        EXPECT_EQ(formatCellNumber(value), expected);
    }
}

TEST(WorkbookRoundTrip, SheetsKeepTheirNamesOrderAndSparseLayout)
{
    Workbook workbook;
    // Each sheet is filled before the next is added, so the test does not rely on such references
    // staying valid while the workbook grows.
    Sheet& infor = workbook.addSheet("Infor");
    infor.setText(0, 0, "Sign");
    infor.setText(0, 3, "AmendTime");
    infor.setText(1, 0, "FunCode Inf Table of Quellan");
    infor.setText(1, 1, "ZUNT0408");

    // Empty rows inside a sheet and a first cell away from A1.
    Sheet& params = workbook.addSheet("功能规范-0408");
    params.setText(3, 2, "功能组");
    params.setText(4, 2, "F0");
    params.setNumber(9, 0, 0.01);
    params.setText(40, 11, "注释");

    Sheet& english = workbook.addSheet("功能规范-0408-英文");
    english.setText(0, 0, "Function group");

    // A sheet without cells must still be written, or the sheets after it would move up by one.
    workbook.addSheet("Empty");

    // 31 characters is the longest sheet name Excel allows. This one takes 93 bytes in UTF-8, so a
    // limit counted in bytes would cut it.
    Sheet& longName = workbook.addSheet(repeat("故", 31));
    longName.setText(0, 0, "thirty-one characters");

    // The far corner of a sheet.
    Sheet& corner = workbook.addSheet("故障帮助");
    // The last cell of the 65536 by 256 grid. Together with the first cell, set after it, the
    // sheet spans the full range with only two cells, so the cost should follow the cells and not
    // the area.
    corner.setText(65535, 255, "IV65536");
    corner.setNumber(0, 0, 1);

    const Workbook read = roundTrip(workbook);
    // Stops on a mismatch, because the loop and the checks after it index the sheets that were
    // read.
    ASSERT_EQ(read.sheets().size(), workbook.sheets().size());
    for (std::size_t i = 0; i < workbook.sheets().size(); ++i) {
        EXPECT_EQ(read.sheets()[i].name(), workbook.sheets()[i].name());
        EXPECT_EQ(cellTexts(read.sheets()[i]), cellTexts(workbook.sheets()[i])) << workbook.sheets()[i].name();
    }
    EXPECT_TRUE(read.sheets()[3].cells().empty());
    // The lookup ignores case, since the sheet is named "Infor". Comparing addresses shows that it
    // returns the workbook's own sheet and not a copy.
    EXPECT_EQ(read.findSheet("infor"), &read.sheets()[0]);
}
