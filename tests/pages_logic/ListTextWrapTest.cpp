#include <gtest/gtest.h>

#include <vector>

#include "pages/logic/ListTextWrap.h"

namespace {

// Every character is 10 pixels wide; a line feed takes no room.
int TenPerChar(std::string_view text)
{
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80 && c != '\n')
            width += 10;
    }
    return width;
}

constexpr int kCellHeight = 28;
constexpr int kLineHeight = 12;

} // namespace

TEST(ListTextWrap, CellTexts)
{
    struct Case {
        const char* text;
        int room;
        const char* wrapped;
        int top;
    } cases[] = {
        {"ABC", 30, "ABC", 8},         // fits: centred on the line height
        {"ABCDEF", 50, "ABCD\nEF", 0}, // no blank: broken after the middle character
        {"ABCDEFG", 50, "ABCD\nEFG", 0},
        {"AB CD EF", 60, "AB CD\nEF", 0},         // the last blank whose prefix fits
        {"AB CDEFGH IJ", 40, "AB\nCDEFGH IJ", 0}, // only the first blank leaves a prefix that fits
        {"ABCDEF GH", 30, "ABCDEF GH", 0},        // no prefix fits: one line, at the top
        {"A BCDEFGH", 50, "A BCDEFGH", 0},        // a blank at index 1 stops the search
        {" ABCDEF", 50, " ABC\nDEF", 0},          // a blank at index 0 does not count
        {"\xE5\x90\x8D\xE7\xA7\xB0\xE5\x80\xBC\xE5\x8D\x95", 30, "\xE5\x90\x8D\xE7\xA7\xB0\xE5\x80\xBC\n\xE5\x8D\x95",
         0},
    };
    for (const Case& c : cases) {
        const WrappedText w = ListTextWrap::WrapCell(c.text, c.room, kCellHeight, kLineHeight, TenPerChar);
        EXPECT_EQ(w.Text, c.wrapped) << c.text;
        EXPECT_EQ(w.TopOffset, c.top) << c.text;
    }
}

TEST(ListTextWrap, LongCellTextsAreCutAndSearchedFromIndex255)
{
    const std::string longText = std::string(300, 'x') + " tail";
    const WrappedText cut = ListTextWrap::WrapCell(std::string(600, 'y'), 100000, kCellHeight, kLineHeight, TenPerChar);
    EXPECT_EQ(cut.Text.size(), 511u);

    // The only blank lies beyond index 255: the text is broken in its middle instead.
    const WrappedText w = ListTextWrap::WrapCell(longText, 50, kCellHeight, kLineHeight, TenPerChar);
    const std::size_t n = longText.size();
    EXPECT_EQ(w.Text.size(), n + 1);
    EXPECT_EQ(w.Text[n / 2 + 1], '\n');
}

TEST(ListTextWrap, HeaderTitles)
{
    struct Case {
        const char* title;
        int room;
        const char* wrapped;
        int top;
    } cases[] = {
        {"Name", 60, "Name", 8},                                 // fits at once: centred
        {"Current value", 80, "Current\nvalue", 1},              // broken at the first blank
        {"Set range now", 90, "Set\nrange now", 1},              // stops once the first part fits
        {"Modification mode x", 80, "Modification\nmode\nx", 8}, // first word too wide: every blank
        {"Factoryvalue", 50, "Factoryvalue", 8},                 // no blank: left as it is
    };
    for (const Case& c : cases) {
        const WrappedText w = ListTextWrap::WrapHeader(c.title, c.room, kCellHeight, kLineHeight, TenPerChar);
        EXPECT_EQ(w.Text, c.wrapped) << c.title;
        EXPECT_EQ(w.TopOffset, c.top) << c.title;
    }
}

TEST(ListTextWrap, CellLinesFitTheirCellWholeOrTheFirstStandsAlone)
{
    using Ink = ListTextWrap::LineInk;
    struct Case {
        const char* what;
        std::vector<Ink> ink;
        int cellHeight;
        int fontLineHeight;
        int firstBaseline, pitch, lines;
    };
    // Font ascent 12; the window's line height 12 centres a single line (27 - 12) / 2 = 7 pixels
    // down in a 27-pixel cell, 4 in a 20-pixel one.
    const Case cases[] = {
        {"one line", {{9, 2}}, 27, 16, 12, 16, 1},
        {"two lines at the font's height", {{9, 2}, {9, 3}}, 32, 16, 12, 16, 2},
        {"latin lines move closer", {{9, 2}, {9, 3}}, 27, 16, 9, 15, 2},
        {"CJK lines just clear of each other", {{11, 2}, {11, 2}}, 27, 16, 11, 14, 2},
        {"lines that would touch: the first alone", {{11, 2}, {11, 3}}, 27, 16, 7 + 12, 16, 1},
        {"a low cell", {{9, 2}, {9, 2}}, 20, 16, 4 + 12, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListTextWrap::LinePlaces p = ListTextWrap::PlaceLines(c.ink, 0, c.cellHeight, 12, c.fontLineHeight, 12);
        EXPECT_EQ(p.FirstBaseline, c.firstBaseline);
        EXPECT_EQ(p.Lines, c.lines);
        if (p.Lines > 1) {
            EXPECT_EQ(p.Pitch, c.pitch);
            // Every line's ink inside the cell and clear of the next.
            EXPECT_GE(p.FirstBaseline - c.ink.front().Above, 0);
            EXPECT_LE(p.FirstBaseline + (p.Lines - 1) * p.Pitch + c.ink.back().Below, c.cellHeight);
            EXPECT_GT(p.Pitch, c.ink[0].Below + c.ink[1].Above);
        }
    }
}
