// Our workbooks opened by LibreOffice, an independent reader of the format: every sheet
// converted to CSV holds our cells, and the merged areas are there. Skipped where
// LibreOffice is not installed.
#include "LibreOfficeRunner.h"
#include "WorkbookTestSupport.h"

#include "platform/workbook/WorkbookWriter.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace workbooktest;

namespace {

constexpr int kMergePairs = 1100; // more than one MERGEDCELLS record holds

Workbook checkWorkbook()
{
    Workbook workbook;
    Sheet& infor = workbook.addSheet("Infor");
    infor.setText(0, 0, "Sign");
    infor.setText(0, 1, "DeviceInf");
    infor.setText(0, 2, "FunVersion");
    infor.setText(0, 3, "AmendTime");
    infor.setText(1, 0, "FunCode Inf Table of Quellan");
    infor.setText(1, 1, "ZUNT0612");
    infor.setText(1, 2, "V1.11");
    infor.setText(1, 3, "20110305");

    Sheet& params = workbook.addSheet("功能规范-0612");
    const char* titles[] = {"功能组", "功能码", "名称", "参数选项说明", "最小单位", "出厂设定"};
    for (std::uint32_t c = 0; c < 6; ++c)
        params.setText(0, c, titles[c]);
    const struct {
        const char* group;
        const char* code;
        const char* name;
        const char* options;
        double decimals;
        double factory;
    } rows[] = {
        {"F0", "F0-00", "控制方式", "0:开环#\n1:闭环#\n", 1, 0},
        {"", "F0-01", "额定速度", "0:Off#\n1:On#\n", 0.001, 1.75},
        {"", "F0-02", "It's \"quoted\", with commas", "", 0.01, -12.5},
        {"F1", "F1-00", "Speed", "", 0.1, 123456},
    };
    for (std::uint32_t r = 0; r < 4; ++r) {
        const auto& row = rows[r];
        if (*row.group)
            params.setText(r + 1, 0, row.group);
        params.setText(r + 1, 1, row.code);
        params.setText(r + 1, 2, row.name);
        if (*row.options)
            params.setText(r + 1, 3, row.options, {true});
        params.setNumber(r + 1, 4, row.decimals);
        params.setNumber(r + 1, 5, row.factory);
    }
    params.mergeCells({1, 2, 0, 0});
    params.mergeCells({2, 3, 0, 0}); // one block, rows 2 to 4 of column A
    params.mergeCells({1, 2, 3, 3});
    // Empty rows inside the sheet, then a row merged across three columns.
    params.setText(8, 0, "合并的说明");
    params.mergeCells({8, 8, 0, 2});
    params.setColumnWidth(2, 30);
    params.autoFitColumn(0);

    // Enough strings for several CONTINUE records, and texts that fill two records.
    Sheet& faults = workbook.addSheet("故障帮助");
    for (std::uint32_t r = 0; r < 3000; ++r) {
        faults.setNumber(r, 0, r);
        faults.setText(r, 1, "故障" + std::to_string(r) + "：电梯运行中检测到异常");
    }
    faults.setText(3000, 1, repeat("长", 8000));
    faults.setText(3001, 1, repeat("🚀", 4108));

    Sheet& merges = workbook.addSheet("Merges");
    for (std::uint32_t k = 0; k < kMergePairs; ++k) {
        merges.setText(2 * k, 0, "m" + std::to_string(k));
        merges.mergeCells({2 * k, 2 * k + 1, 0, 0});
    }
    return workbook;
}

// The sheet as LibreOffice writes it to CSV: rows from 1 to the last used one, each with
// every column up to the last used one of the sheet.
std::vector<std::vector<std::string>> expectedCsv(const Sheet& sheet)
{
    std::vector<std::vector<std::string>> rows(sheet.rowCount(), std::vector<std::string>(sheet.columnCount()));
    for (const auto& [position, cell] : sheet.cells())
        rows[position.row][position.column] = cell.asText();
    return rows;
}

std::size_t countMatches(const std::string& text, const std::string& needle)
{
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

class LibreOfficeCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto found = findSoffice();
        if (!found)
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        soffice_ = *found;
        ASSERT_TRUE(writeWorkbook(workbook_, dir_.file("check.xls")).ok());
    }

    std::string soffice_;
    TempDir dir_;
    Workbook workbook_ = checkWorkbook();
};

} // namespace

TEST_F(LibreOfficeCheck, EverySheetConvertsToTheSameCells)
{
    // All sheets, UTF-8, values rather than their display.
    const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1";
    ASSERT_TRUE(
        convertWithLibreOffice(soffice_, dir_.file("check.xls"), filter, dir_.file("csv"), dir_.file("profile")));
    for (const Sheet& sheet : workbook_.sheets()) {
        SCOPED_TRACE(sheet.name());
        const std::string csvPath = dir_.file("csv/check-" + sheet.name() + ".csv");
        ASSERT_TRUE(std::filesystem::exists(csvPath));
        const auto actual = parseCsv(readFile(csvPath));
        const auto expected = expectedCsv(sheet);
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t r = 0; r < expected.size(); ++r)
            EXPECT_TRUE(actual[r] == expected[r]) << "row " << r + 1;
    }
}

TEST_F(LibreOfficeCheck, MergedAreasAreThere)
{
    ASSERT_TRUE(
        convertWithLibreOffice(soffice_, dir_.file("check.xls"), "fods", dir_.file("fods"), dir_.file("profile")));
    const std::string document = readFile(dir_.file("fods/check.fods"));
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(countMatches(document, "table:number-rows-spanned=\"3\""), 1u) << "F0 block, rows 2 to 4";
    EXPECT_EQ(countMatches(document, "table:number-rows-spanned=\"2\""), kMergePairs + 1u);
    EXPECT_EQ(countMatches(document, "table:number-columns-spanned=\"3\""), 1u);
    EXPECT_GE(countMatches(document, "fo:wrap-option=\"wrap\""), 1u) << "option texts break into lines";
}
