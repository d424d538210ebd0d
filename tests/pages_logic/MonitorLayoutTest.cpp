/*
 * Checks the pixel positions, visibility and enabling that the monitor page layout computes from
 * the page size, device kind and floor range. Page builds the input around a floor table, Layout
 * turns it into group boxes plus one car cell and one hall cell per floor, and the tests compare
 * chosen cells with exact rectangles. The floor count picks the grid shape, which in turn fixes
 * the cell size and spacing.
 */
#include <gtest/gtest.h>

#include "pages/logic/MonitorLayout.h"

namespace {

std::vector<strFloorRec> FloorTable()
{
    // 56 rows match the largest grid, 14 columns by 4 rows, so every floor that can get a button
    // also has a text.
    std::vector<strFloorRec> floors(56);
    for (int i = 0; i < 56; ++i)
        floors[i].FloorText = "L" + std::to_string(i + 1);
    return floors;
}

// The page in the client area of the 1000 x 730 main window (990 x 699 inside its frame).
MonitorLayoutInput Page(int kind, int bottom, int top, const std::vector<strFloorRec>& floors)
{
    MonitorLayoutInput in;
    in.DeviceKind = kind;
    in.OriginX = 165;
    in.PageWidth = 990;
    in.PageHeight = 623;
    in.BottomFloor = bottom;
    in.TopFloor = top;
    in.FloorTable = floors;
    return in;
}

} // namespace

TEST(MonitorLayout, GridShapeSwitchesExactlyAtItsThresholds)
{
    // Each shape holds until its columns times rows are full: 10 x 2 = 20, 10 x 3 = 30, 12 x 3 =
    // 36, 12 x 4 = 48, 14 x 4 = 56. The cases sit on both sides of each step, as one floor too
    // many would have no cell.
    struct Case {
        int floors;
        FloorGridShape shape;
    } cases[] = {
        {1, {10, 2, 4, 8, 8, 6, 45}},  {20, {10, 2, 4, 8, 8, 6, 45}}, {21, {10, 3, 4, 8, 8, 6, 35}},
        {30, {10, 3, 4, 8, 8, 6, 35}}, {31, {12, 3, 2, 5, 8, 5, 35}}, {36, {12, 3, 2, 5, 8, 5, 35}},
        {37, {12, 4, 5, 7, 5, 0, 30}}, {48, {12, 4, 5, 7, 5, 0, 30}}, {49, {14, 4, 5, 5, 5, 0, 25}},
        {56, {14, 4, 5, 5, 5, 0, 25}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorLayout::ShapeForFloorCount(c.floors), c.shape) << c.floors;
}

TEST(MonitorLayout, GroupsOfTheStandardWindowAndNoFloorsBeforeTheRangeIsRead)
{
    const auto floors = FloorTable();
    // Bottom 1 with top 0 is an empty range: the groups and buttons still get their places, but no
    // floor cells are made.
    const MonitorLayoutResult r = MonitorLayout::Layout(Page(DM_ZUNT0612, 1, 0, floors));
    // Rectangles read left, top, right, bottom. The left edge is the origin plus 12, 165 + 12 =
    // 177, and the bottom is the page height less 4, 623 - 4 = 619.
    EXPECT_EQ(r.ListGroup, (PixelRect{177, 35, 457, 619}));
    EXPECT_EQ(r.List, (PixelRect{189, 53, 445, 615}));
    EXPECT_EQ(r.CarGroup, (PixelRect{472, 10, 970, 206}));
    EXPECT_EQ(r.HallGroup, (PixelRect{472, 216, 970, 619}));
    EXPECT_TRUE(r.FaultResetPlaced);
    EXPECT_EQ(r.FaultReset, (PixelRect{345, 10, 445, 35}));
    EXPECT_FALSE(r.LockFireShown);
    EXPECT_TRUE(r.CarCalls.empty());
    EXPECT_TRUE(r.HallCalls.empty());

    const MonitorLayoutResult ext = MonitorLayout::Layout(Page(DM_ZUNT0920, 1, 0, floors));
    // On this kind the layout leaves the fault reset button unplaced and shows lock and fire
    // instead, so FaultReset must not be read without testing FaultResetPlaced.
    EXPECT_FALSE(ext.FaultResetPlaced);
    EXPECT_TRUE(ext.LockFireShown);
    EXPECT_EQ(ext.Lock, (PixelRect{225, 10, 300, 35}));
    EXPECT_EQ(ext.Fire, (PixelRect{307, 10, 382, 35}));
}

TEST(MonitorLayout, TwentyFloorsFillTwoRowsAndSizeTheHallGridForThree)
{
    const auto floors = FloorTable();
    const MonitorLayoutResult r = MonitorLayout::Layout(Page(DM_ZUNT0612, 1, 20, floors));
    ASSERT_EQ(r.CarCalls.size(), 20u);
    ASSERT_EQ(r.HallCalls.size(), 20u);
    EXPECT_EQ(r.CarCalls[0].Button, (PixelRect{476, 51, 517, 92}));
    // Cell 19 is column 9 of row 1. With a 41 pixel button and a gap of 8 the pitch is 49: 476 + 9
    // * 49 = 917 across and 51 + 49 = 100 down.
    EXPECT_EQ(r.CarCalls[19].Button, (PixelRect{917, 100, 958, 141}));
    EXPECT_EQ(r.CarCalls[19].Text, "L20");

    const HallCallCell& first = r.HallCalls[0];
    EXPECT_EQ(first.Label, (PixelRect{476, 257, 517, 368}));
    EXPECT_EQ(first.Up, (PixelRect{484, 290, 509, 321}));
    EXPECT_EQ(first.Down, (PixelRect{484, 329, 509, 360}));
    EXPECT_EQ(first.UpIndex, 0);
    EXPECT_TRUE(first.UpShown);
    EXPECT_FALSE(first.DownShown); // no down call at floor 1
    const HallCallCell& top = r.HallCalls[19];
    // A hall cell is 111 high plus a gap of 8, which gives the row pitch of 119. Three such rows
    // end at 257 + 3 * 111 + 2 * 8 = 606, still above the group's bottom edge at 619.
    EXPECT_EQ(top.Label.Top, 257 + 119);
    // Up indexes are twice the floor index, 2 * 19 = 38, leaving the odd numbers between them
    // free.
    EXPECT_EQ(top.UpIndex, 38);
    EXPECT_FALSE(top.UpShown); // no up call at the top floor
    EXPECT_TRUE(top.DownShown);
}

TEST(MonitorLayout, FortyFloorKindDisablesTheFloorsAbove31)
{
    const auto floors = FloorTable();
    const MonitorLayoutResult r = MonitorLayout::Layout(Page(DM_ZUNT0612_40FLOOR, 1, 40, floors));
    EXPECT_EQ(r.Shape.Columns, 12);
    EXPECT_EQ(r.Shape.Rows, 4);
    ASSERT_EQ(r.CarCalls.size(), 40u);
    // Indexes count from 0, so index 30 is floor 31, the last enabled one. Disabled floors keep
    // their cells, which is why the size is still 40.
    for (const CarCallCell& c : r.CarCalls)
        EXPECT_EQ(c.Enabled, c.Index < 31) << c.Index;
    for (const HallCallCell& c : r.HallCalls)
        EXPECT_EQ(c.Enabled, c.LabelIndex < 31) << c.LabelIndex;
    // Index 39 in 12 columns is row 3, column 3, so both coordinates use three steps of 41.
    EXPECT_EQ(r.CarCalls[39].Button.Left, 3 * 41 + 472 + 4);
    EXPECT_EQ(r.CarCalls[39].Button.Top, 10 + 30 + 41 * 3 - 5);

    // The same range on kind 2 keeps every floor enabled.
    for (const CarCallCell& c : MonitorLayout::Layout(Page(DM_ZUNT0612, 1, 40, floors)).CarCalls)
        EXPECT_TRUE(c.Enabled);
}

TEST(MonitorLayout, BottomFloorAboveOne)
{
    const auto floors = FloorTable();
    const MonitorLayoutResult r = MonitorLayout::Layout(Page(DM_ZUNT0612, 2, 10, floors));
    // Every floor of the range 2..10 gets its cell, the top floor included.
    ASSERT_EQ(r.CarCalls.size(), 9u);
    // Index is the floor less 1, whatever the bottom floor is: floors 2 to 10 give indexes 1 to 9.
    // Texts are counted separately from the first cell, so the cell with index 1 carries the text
    // of table row 0.
    EXPECT_EQ(r.CarCalls[0].Index, 1);
    EXPECT_EQ(r.CarCalls.back().Index, 9);
    EXPECT_FALSE(r.HallCalls.back().UpShown); // nobody calls up at the top floor
    EXPECT_EQ(r.CarCalls[0].Text, "L1");      // floor texts from row 0 on
    EXPECT_EQ(r.HallCalls[0].UpIndex, 2);
    // The down button is hidden for floor 1, not for the first cell of the range, so floor 2 keeps
    // it.
    EXPECT_TRUE(r.HallCalls[0].DownShown);
}

TEST(MonitorLayout, IndexesBeyondThePageOrTheFloorTableAreSkipped)
{
    // Five table rows limit a range of 20 floors to five cells; reading on would run past the end
    // of the table.
    const std::vector<strFloorRec> shortTable(5);
    const MonitorLayoutResult r = MonitorLayout::Layout(Page(DM_ZUNT0612, 1, 20, shortTable));
    EXPECT_EQ(r.CarCalls.size(), 5u);

    const auto floors = FloorTable();
    // Floor 0 would have index -1, which must not become a cell.
    const MonitorLayoutResult bottomZero = MonitorLayout::Layout(Page(DM_ZUNT0612, 0, 10, floors));
    for (const CarCallCell& c : bottomZero.CarCalls)
        EXPECT_GE(c.Index, 0);
    const MonitorLayoutResult tooHigh = MonitorLayout::Layout(Page(DM_ZUNT0612, 30, 90, floors));
    // Floor 30 is index 29 and the last button is index 55, so 55 - 29 + 1 = 27 cells remain of
    // the 61 floors asked for.
    EXPECT_EQ(tooHigh.CarCalls.size(), 27u);
    for (const CarCallCell& c : tooHigh.CarCalls)
        EXPECT_LT(c.Index, MonitorLayout::kFloorButtons);
}
