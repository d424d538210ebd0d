// Column widths for the texts a list may show: the narrowest room of a text on one and on two
// lines as the list breaks it, what a column needs with its title, and how a room is shared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/controls/ListColumnFit.h"

namespace {

// Ten pixels a character.
int Tens(std::string_view text) { return static_cast<int>(text.size()) * 10; }

} // namespace

TEST(ListColumnFit, NarrowestRoomOnOneAndOnTwoLines)
{
    const struct {
        const char* text;
        int lines;
        int room;
    } cases[] = {
        // clang-format off
        {"\u4e00\u4e8c\u4e09\u56db", 1, 120}, // four Chinese characters of 3 bytes
        {"\u4e00\u4e8c\u4e09\u56db", 2, 90},  // no blank: broken after its middle character, 3 + 1
        {"aa bbbb cc",  2, 70},  // "aa bbbb" and "cc"; at 60 only "aa" fits before a blank, leaving "bbbb cc"
        {"aa bbbb cc",  1, 100},
        {"a bcdefgh",   2, 90},  // a blank at index 1 is never a break
        {"ABCDEF",      2, 60},  // one Latin word is not cut in two
        {"",            2, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " on " + std::to_string(c.lines));
        EXPECT_EQ(ListColumnFit::NarrowestRoom(c.text, c.lines, Tens), c.room);
    }
}

TEST(ListColumnFit, AColumnNeedsItsWidestTextAndTheWidestWordOfItsTitle)
{
    const ListColumnFit::ColumnTexts texts{{"aa bbbb cc", "ABCDEF", "aa bbbb cc"}, {"x"}, {}};
    const std::vector<std::string> titles{"Name", "Factory value", "A"};
    const ListColumnFit::Needs needs = ListColumnFit::ColumnNeeds(texts, titles, 11, Tens, Tens);
    EXPECT_EQ(needs.OneLine, (std::vector<int>{100 + 11, 70 + 11, 10 + 11}));
    EXPECT_EQ(needs.TwoLines, (std::vector<int>{70 + 11, 70 + 11, 10 + 11}));
    EXPECT_EQ(needs.OneLineTotal(), 213);
    EXPECT_EQ(needs.TwoLinesTotal(), 183);
}

TEST(ListColumnFit, OneLineWhereTheRoomTakesItElseTwoAndTheRestSharedByTheListKindsWidths)
{
    ListColumnFit::Needs needs;
    needs.OneLine = {100, 200};
    needs.TwoLines = {60, 110};
    const std::vector<int> preferred{100, 300};
    const struct {
        int room;
        std::vector<int> widths;
        int lines;
        bool fits;
    } cases[] = {
        // clang-format off
        {300, {100, 200}, 1, true},
        {340, {110, 230}, 1, true},   // 40 more, shared 1 : 3
        {299, {92, 207},  2, true},   // 129 more than the two-line needs, shared 1 : 3
        {170, {60, 110},  2, true},
        {85,  {30, 55},   2, false},  // narrowed to half: the texts are cut
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        const ListColumnFit::Layout layout = ListColumnFit::Fit(needs, preferred, c.room);
        EXPECT_EQ(layout.Widths, c.widths);
        EXPECT_EQ(layout.Lines, c.lines);
        EXPECT_EQ(layout.Fits, c.fits);
    }
}
