/*
 * Checks how a list keeps its cell texts and colour marks, which columns the list kinds give, and
 * how a colour is packed into one number. Texts and marks belong to one list object, and the marks
 * are reached through it, so deleting the rows also changes what the marks return. Columns are
 * looked up by kind number and need no list.
 */
#include <gtest/gtest.h>

#include "pages/logic/ListContent.h"
#include "pages/logic/ListKinds.h"

TEST(ListContent, WritesOutsideTheRowsAndColumnsChangeNothing)
{
    ListContent list;
    list.SetColumnCount(2);
    // The list is still empty, so "a" lands in row 0. Inserting "b" at 0 then pushes it to row 1,
    // where "a1" joins it in column 1.
    EXPECT_EQ(list.InsertRow(5, "a"), 0); // past the end: appended
    EXPECT_EQ(list.InsertRow(0, "b"), 0);
    EXPECT_TRUE(list.SetText(1, 1, "a1"));
    const unsigned long revision = list.Revision();
    EXPECT_FALSE(list.SetText(2, 0, "x"));
    EXPECT_FALSE(list.SetText(-1, 0, "x"));
    EXPECT_FALSE(list.SetText(0, 2, "x"));
    EXPECT_EQ(list.Revision(), revision);
    EXPECT_EQ(list.Text(0, 0), "b");
    EXPECT_EQ(list.Text(1, 1), "a1");
    EXPECT_EQ(list.Text(7, 7), "");

    list.SetColumnCount(1);
    EXPECT_EQ(list.Text(1, 0), "a");
    EXPECT_EQ(list.Text(1, 1), "");
}

TEST(ListContent, MarksKeepOneEntryPerCellAndGoWithTheRows)
{
    ListContent list;
    list.SetColumnCount(4);
    for (int r = 0; r < 3; ++r)
        list.InsertRow(r, "row");
    ListColorMarks& marks = list.Colors();
    // Pass 99, the last, is odd, so red is what remains. 300 calls on three cells must leave 3
    // entries, not 300.
    for (int pass = 0; pass < 100; ++pass)
        for (int r = 0; r < 3; ++r)
            marks.SetCellText(3, r, pass % 2 ? kMarkRed : kMarkBlue);
    EXPECT_EQ(marks.CellTextCount(), 3u);
    EXPECT_EQ(marks.CellText(3, 0), kMarkRed); // the newest mark wins
    marks.SetCellText(3, 0, kMarkBlack);
    EXPECT_EQ(marks.CellText(3, 0), kMarkBlack);
    EXPECT_FALSE(marks.CellText(2, 0).has_value());

    marks.SetColumnBackground(0, Rgb(255, 255, 255));
    marks.SetCellBackground(1, 2, Rgb(1, 2, 3));
    EXPECT_EQ(marks.ColumnBackground(0), Rgb(255, 255, 255));
    EXPECT_FALSE(marks.ColumnBackground(1).has_value());
    EXPECT_EQ(marks.CellBackground(1, 2), Rgb(1, 2, 3));
    EXPECT_FALSE(marks.ColumnText(0).has_value());

    list.DeleteAllRows();
    EXPECT_EQ(marks.CellTextCount(), 0u);
    EXPECT_EQ(marks.ColumnBackground(0), Rgb(255, 255, 255)); // configuration stays
}

TEST(ListKinds, ColumnsOfTheListedKindsOnly)
{
    struct Case {
        int kind;
        std::vector<int> titles;
        std::vector<int> widths;
    } cases[] = {
        {0, {135, 136, 137, 138, 139, 140, 141}, {70, 150, 120, 120, 60, 120, 75}},
        {1, {135, 142, 136, 143, 144, 138, 140, 141}, {70, 100, 100, 60, 60, 145, 145, 75}},
        {5, {136, 145, 138, 140}, {70, 57, 160, 160}},
        {10, {146, 138}, {118, 118}},
        {20, {147, 22, 23, 58, 59, 300}, {75, 100, 80, 150, 190, 90}},
        {21, {135, 136, 137, 138, 140, 141}, {60, 155, 100, 177, 177, 80}},
        {7, {}, {}},
        {-1, {}, {}},
    };
    // A kind without a layout, such as 7 or -1, yields no columns, so both vectors stay empty.
    for (const Case& c : cases) {
        std::vector<int> titles, widths;
        for (const ListColumnLayout& s : ListKinds::Columns(c.kind)) {
            titles.push_back(s.TitleText);
            widths.push_back(s.Width);
        }
        EXPECT_EQ(titles, c.titles) << c.kind;
        EXPECT_EQ(widths, c.widths) << c.kind;
    }
}

TEST(ListColor, RgbIsStoredRedLow)
{
    EXPECT_EQ(Rgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(Rgb(0, 0, 255), 0xFF0000u);
    // 97, 111 and 133 are 0x61, 0x6F and 0x85, packed as 0x856F61. Three different values reveal a
    // swapped channel.
    const ColorRef grey = Rgb(97, 111, 133);
    EXPECT_EQ(RedOf(grey), 97);
    EXPECT_EQ(GreenOf(grey), 111);
    EXPECT_EQ(BlueOf(grey), 133);
}
