// The in-memory sheet: merged areas behave as in the spreadsheet, and fitted column widths
// follow the longest line of a column.
#include "platform/workbook/Sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// Works on its own copy and orders the areas by their top left cell. Areas that do not overlap
// never share that cell, so the order is unambiguous and the comparison does not depend on the
// order in which mergedRanges() lists them.
std::vector<CellRange> sorted(std::vector<CellRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const CellRange& a, const CellRange& b) {
        return std::tie(a.firstRow, a.firstColumn) < std::tie(b.firstRow, b.firstColumn);
    });
    return ranges;
}

} // namespace

TEST(SheetMerges, TouchingMergesBecomeOneArea)
{
    const struct {
        const char* what;
        // The four numbers are first row, last row, first column, last column, counted from 0, so
        // {1, 2, 0, 0} is column A in rows 2 and 3 of the spreadsheet.
        std::vector<CellRange> merges;
        std::vector<CellRange> expected;
    } cases[] = {
        {"pairs down a column join into one block (F0, F0, F0 in rows 2 to 4)",
         {{1, 2, 0, 0}, {2, 3, 0, 0}},
         {{1, 3, 0, 0}}},
        {"separate blocks stay apart",
         {{1, 2, 0, 0}, {4, 5, 0, 0}, {1, 2, 3, 3}},
         {{1, 2, 0, 0}, {1, 2, 3, 3}, {4, 5, 0, 0}}},
        {"a merge that bridges two areas takes in both", {{0, 1, 0, 0}, {3, 4, 0, 0}, {1, 3, 0, 0}}, {{0, 4, 0, 0}}},
        {"growing to the bounding box takes in an area it only then touches",
         {{0, 1, 0, 2}, {3, 3, 2, 2}, {1, 3, 0, 0}},
         {{0, 3, 0, 2}}},
        {"corners given the wrong way round", {{3, 1, 2, 0}}, {{1, 3, 0, 2}}},
        {"a single cell is no merged area", {{4, 4, 1, 1}}, {}},
        {"a single cell inside an area leaves the area", {{1, 3, 0, 0}, {2, 2, 0, 0}}, {{1, 3, 0, 0}}},
    };
    for (const auto& c : cases) {
        Sheet sheet("S");
        // The areas go in one after another, so the listed order matters. In the bridging case
        // rows 0-1 and 3-4 are apart until rows 1-3 arrive, share row 1 with one and row 3 with
        // the other, and leave rows 0-4.
        for (const CellRange& range : c.merges)
            sheet.mergeCells(range);
        EXPECT_EQ(sorted(sheet.mergedRanges()), sorted(c.expected)) << c.what;
    }
}

TEST(SheetWidths, FittingFollowsTheLongestLine)
{
    Sheet sheet("S");
    sheet.setText(0, 0, "功能组");                 // 3 wide characters
    sheet.setText(1, 0, "abcdefgh");               // 8
    sheet.setText(2, 1, "0:Off#\n1:On, stopped#"); // longest line 14
    sheet.setNumber(3, 2, -1234.5);                // "-1234.5", 7
    sheet.setText(4, 3, std::string(400, 'x'));
    sheet.setColumnWidth(5, 12);

    for (std::uint32_t column = 0; column < 6; ++column)
        sheet.autoFitColumn(column);

    // The fitted width is the longest line plus 1: 8 + 1 here, 14 + 1 and 7 + 1 below. The three
    // Chinese characters take 9 bytes in UTF-8, so measuring bytes would give 10.
    EXPECT_EQ(sheet.columnWidth(0), 9.0);
    EXPECT_EQ(sheet.columnWidth(1), 15.0);
    EXPECT_EQ(sheet.columnWidth(2), 8.0);
    EXPECT_EQ(sheet.columnWidth(3), Sheet::kMaxColumnWidth);
    EXPECT_EQ(sheet.columnWidth(5), 12.0) << "a column without cells keeps its width";
    // Column 4 has neither cells nor a width set by hand, so fitting leaves it without a width
    // instead of storing a default.
    EXPECT_FALSE(sheet.columnWidth(4).has_value());
}
