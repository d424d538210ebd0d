// Workbooks made by LibreOffice (tests/fixtures/workbook, see make-fixtures.sh there) read
// the same as our writer's file of the same data: sheet names, texts, numbers, empty rows
// and the empty cells that merged areas cover.
#include "WorkbookTestSupport.h"

#include "platform/workbook/WorkbookReader.h"

#include <gtest/gtest.h>

#include <charconv>

using namespace platform;
using namespace workbooktest;

namespace {

// VURN_SOURCE_DIR has to be defined as a string by the build. The fixtures are read from the
// source tree, so they need not be copied next to the test program.
std::string fixture(const std::string& name)
{
    return std::string(VURN_SOURCE_DIR) + "/tests/fixtures/workbook/" + name;
}

using Rows = std::vector<std::vector<std::string>>;

// Fills a sheet as the spreadsheet imported the data: numbers as numbers, other texts as
// texts, empty fields as no cell.
void fill(Sheet& sheet, const Rows& rows)
{
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        // Rows may differ in length, and an empty row adds no cell but still takes up its row
        // number.
        for (std::uint32_t c = 0; c < rows[r].size(); ++c) {
            const std::string& value = rows[r][c];
            if (value.empty())
                continue;
            double number = 0;
            // from_chars ignores the locale, so the decimal sign is a point on any machine. It may
            // stop early without an error, which is why the end position is checked as well.
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
            // A value is a number only if it was consumed to its end. "1.75" is one, while
            // "0.100~4.000" parses as 0.1, stops at the tilde and stays a text. "F0-00" and "-" do
            // not parse at all. Texts with a line feed also get the wrap flag.
            if (parsed.ec == std::errc() && parsed.ptr == value.data() + value.size())
                sheet.setNumber(r, c, number);
            else
                sheet.setText(r, c, value, {value.find('\n') != std::string::npos});
        }
    }
}

// The rows of lo-values.csv.
Rows valueRows()
{
    // These nine rows have the indexes 0 to 8, with 4 and 5 empty. CellsReadAsText refers to them
    // by index, so inserting a row here shifts the positions it expects.
    Rows rows = {
        {"FunCode", "ParameterName", "ValueRange", "ParameterValue", "UnitName", "MinUnit"},
        {"F0-00", "控制方式", "0~2", "1", "", "0"},
        {"F0-01", "额定速度", "0.100~4.000", "1.75", "m/s", "3"},
        {"F0-02", "Quote ' and \"double\"", "-", "-12.5", "", "1"},
        {},
        {},
        {"F1-00", "line one\nline two", "", "0.001", "mm", "0"},
        {"F1-01", "大数", "", "123456789012345", "", "0"},
        {"F1-02", "Negative fraction", "", "-0.0625", "", "4"},
    };
    // Row k lands at index 8 + k, so the last one is 408 and the sheet has 409 rows. The values
    // run from -993 for k = 1 to 1800 for k = 400 and thus cover negative and positive integers.
    for (int k = 1; k <= 400; ++k) {
        char code[16];  // room for any int: gcc at -O1 cannot see the loop's bound
        // The zero padding gives codes of equal length, from P001 to P400.
        std::snprintf(code, sizeof code, "P%03d", k);
        rows.push_back({code, "参数" + std::to_string(k) + "的名称与说明文字：电梯一体化控制器", "",
                        std::to_string(k * 7 - 1000), "", std::to_string(k) + ".25"});
    }
    return rows;
}

Workbook valuesWorkbook()
{
    Workbook workbook;
    fill(workbook.addSheet("lo-values"), valueRows());
    return workbook;
}

// The sheets of lo-sheets.fods; the merged F0 block leaves rows 3 and 4 of column A empty.
Workbook sheetsWorkbook()
{
    Workbook workbook;
    fill(workbook.addSheet("功能规范-0612"), {
                                                 {"功能组", "功能码", "最小单位", "出厂设定"},
                                                 {"F0", "F0-00", "0.01", "50"},
                                                 {"", "F0-01", "1", "-1"},
                                                 {"", "F0-02", "0.1", "机型确定"},
                                                 {},
                                                 {"F1", "F1-00", "0.001", "0:Off#\n1:On#"},
                                             });
    // Rows 1 to 3 of column 0 become one area. Only row 1 holds a text there, because fill() makes
    // no cells for the empty strings in rows 2 and 3.
    workbook.sheets()[0].mergeCells({1, 3, 0, 0});
    fill(workbook.addSheet("故障信息"), {
                                            {"序号", "故障名称", "故障名称_英"},
                                            {"1", "过电流", "Over current"},
                                            {},
                                            {},
                                            {"3", "过电压", "Over voltage"},
                                        });
    return workbook;
}

} // namespace

TEST(LibreOfficeFixtures, ReadTheSameAsOurWriterFileOfTheSameData)
{
    const struct {
        const char* file;
        Workbook ours;
    } cases[] = {
        {"lo-values.xls", valuesWorkbook()},
        {"lo-sheets.xls", sheetsWorkbook()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto theirs = readWorkbook(fixture(c.file));
        ASSERT_TRUE(theirs.ok()) << theirs.detail;
        // Our data also goes through the writer and the reader, so both sides of the comparison
        // come from the same reader and a difference points to what the files hold.
        const Workbook ours = roundTrip(c.ours);

        // Has to stop the test on a mismatch, because the loop indexes both workbooks with the
        // same i.
        ASSERT_EQ(theirs.workbook.sheets().size(), ours.sheets().size());
        for (std::size_t i = 0; i < ours.sheets().size(); ++i) {
            const Sheet& theirSheet = theirs.workbook.sheets()[i];
            const Sheet& ourSheet = ours.sheets()[i];
            EXPECT_EQ(theirSheet.name(), ourSheet.name());
            EXPECT_EQ(theirSheet.rowCount(), ourSheet.rowCount());
            // Comparing inside EXPECT_TRUE keeps a failure down to the sheet's name. EXPECT_EQ
            // would print both maps with their hundreds of cells.
            EXPECT_TRUE(cellTexts(theirSheet) == cellTexts(ourSheet)) << theirSheet.name();
            // And both hold what went in.
            EXPECT_TRUE(cellTexts(ourSheet) == cellTexts(c.ours.sheets()[i])) << ourSheet.name();
        }
    }
}

TEST(LibreOfficeFixtures, CellsReadAsText)
{
    const auto read = readWorkbook(fixture("lo-values.xls"));
    ASSERT_TRUE(read.ok()) << read.detail;
    const Sheet& sheet = read.workbook.sheets().at(0);
    // Nine fixed rows and 400 generated ones. The two empty rows count because filled rows follow
    // them.
    EXPECT_EQ(sheet.rowCount(), 409u);
    EXPECT_EQ(sheet.cellText(1, 3), "1");
    EXPECT_EQ(sheet.cellText(2, 3), "1.75");
    EXPECT_EQ(sheet.cellText(6, 1), "line one\nline two");
    EXPECT_EQ(sheet.cellText(7, 3), "123456789012345");
    // -0.0625 is a power of two and therefore exact in binary, so its text has no rounding to
    // hide.
    EXPECT_EQ(sheet.cellText(8, 3), "-0.0625");
    EXPECT_EQ(sheet.cellText(1, 4), std::nullopt) << "an empty cell is absent";
    EXPECT_EQ(sheet.cell(4, 0), nullptr) << "an empty row has no cells";
    // Index 408 is the generated row for k = 400, the last one of the sheet.
    EXPECT_EQ(sheet.cellText(408, 1), "参数400的名称与说明文字：电梯一体化控制器");
}
