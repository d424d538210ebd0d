// A parameter word bit by bit: splitting, joining and the bit list the editors show.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pages/logic/edit/BitWord.h"
#include "pages/logic/edit/BitWordForm.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

TEST(EditBitWord, BitsAndWordAgreeForEveryBitPosition)
{
    struct Case {
        // Wider than the 16-bit word, so that a value above the word and the -1 of an unread one
        // can be passed in unchanged.
        long long word;
        // The positions count from the lowest bit: 5 is 1 + 4 and so has bits 0 and 2 set.
        std::vector<int> setBits;
        int back; // the word of the bits again
    };
    const Case cases[] = {
        {0, {}, 0},
        {1, {0}, 1},
        {5, {0, 2}, 5},
        {0x1000, {12}, 0x1000},
        {32769, {0, 15}, 32769},
        {65535, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 65535},
        {0x1'0003, {0, 1}, 3}, // above 16 bits: not part of the word
        {-1, {}, 0},           // never read
    };
    for (const Case& c : cases) {
        const edit::WordBits bits = edit::BitsOfWord(c.word);
        for (int n = 0; n < edit::kWordBits; ++n) {
            // Every position is compared, so a bit that is set wrongly fails as surely as one that
            // is missing.
            const bool expected = std::find(c.setBits.begin(), c.setBits.end(), n) != c.setBits.end();
            EXPECT_EQ(bits[static_cast<std::size_t>(n)], expected) << "word " << c.word << " bit " << n;
        }
        // The way back does not restore every input: -1 splits into no bits and returns as 0.
        // Whoever must tell an unread word from zero has to look at the value before it is split.
        EXPECT_EQ(edit::WordOfBits(bits), c.back) << c.word;
    }
}

TEST(EditBitWord, BitListNamesEveryBitWithThreeBlanksAndBreaksWhereAsked)
{
    // 32769 is 32768 + 1, so the first and the last bit are set. The three blanks follow the last
    // entry too.
    EXPECT_EQ(edit::BitListText(32769),
              "Bit0: 1   Bit1: 0   Bit2: 0   Bit3: 0   Bit4: 0   Bit5: 0   Bit6: 0   Bit7: 0   "
              "Bit8: 0   Bit9: 0   Bit10: 0   Bit11: 0   Bit12: 0   Bit13: 0   Bit14: 0   Bit15: 1   ");
    // 129 is 128 + 1. A break comes after each bit named in the list, behind its three blanks and
    // not in place of them.
    EXPECT_EQ(edit::BitListText(129, {7, 14}),
              "Bit0: 1   Bit1: 0   Bit2: 0   Bit3: 0   Bit4: 0   Bit5: 0   Bit6: 0   Bit7: 1   \n"
              "Bit8: 0   Bit9: 0   Bit10: 0   Bit11: 0   Bit12: 0   Bit13: 0   Bit14: 0   \n"
              "Bit15: 0   ");
    // An unread word shows dashes instead of zeros, so it cannot pass for a word with all bits
    // off.
    const std::string unread = edit::BitListText(-1);
    EXPECT_NE(unread.find("Bit0: -   "), std::string::npos);
    EXPECT_NE(unread.find("Bit15: -   "), std::string::npos);
    EXPECT_EQ(unread.find(": 1"), std::string::npos);
}

TEST(EditBitWord, AtMostSixteenOptionTextsNameBits)
{
    EXPECT_EQ(edit::NamedBitCount({}), 0u);
    EXPECT_EQ(edit::NamedBitCount(TextList(3, "x")), 3u);
    EXPECT_EQ(edit::NamedBitCount(TextList(20, "x")), 16u);
}

} // namespace

namespace {

TEST(EditBitWordForm, ParameterAndTerminalWords)
{
    const UiTextTable& texts = testsupport::PlaceholderUiTexts();
    strParamRec rec;
    rec.FunGroup = "F8";
    rec.FunCode = "F8-12";
    rec.Operate = OP_STOPPED;
    rec.ValueV = 129.0f;
    // The current word differs from the factory setting, which proves that factoryWord and
    // factoryText come from ValueV.
    rec.CurValue = 0x1000;
    // Two texts more than the word has bits; only sixteen names may reach the form.
    rec.AreaTexts = TextList(18, "bit");
    const edit::BitWordForm form = edit::BuildBitWordForm(rec, false, &texts);
    EXPECT_EQ(form.factoryWord, 129);
    EXPECT_EQ(form.factoryText.substr(0, form.factoryText.find('\n')),
              "Bit0: 1   Bit1: 0   Bit2: 0   Bit3: 0   Bit4: 0   Bit5: 0   Bit6: 0   Bit7: 1   ");
    EXPECT_EQ(std::count(form.factoryText.begin(), form.factoryText.end(), '\n'), 2);
    EXPECT_EQ(form.bitNames.size(), 16u);
    EXPECT_EQ(form.modifyMode, "<156>");
    // A record for the stopped state can be edited while the second argument, the running state,
    // is false, and no longer once it is true.
    EXPECT_TRUE(form.editable);
    EXPECT_FALSE(edit::BuildBitWordForm(rec, true, &texts).editable);
    rec.Operate = OP_READONLY;
    EXPECT_FALSE(edit::BuildBitWordForm(rec, false, &texts).editable);
    // Far above 16 bits, so the factory setting is reported as unread and not cut down to its low
    // bits.
    rec.ValueV = 1e9f;
    EXPECT_EQ(edit::BuildBitWordForm(rec, false, &texts).factoryWord, -1) << "not a word";

    strBitParamRec word;
    // A record of kind 11 leaves the form's group empty although it has a label; with kind 4 the
    // label is shown.
    word.Kind = 11;
    word.GroupLabel = "FU";
    word.Operate = OP_ANYTIME; // a terminal word follows the running state only
    word.FactoryValue = 3;
    const edit::BitWordForm wordForm = edit::BuildBitWordForm(word, true, &texts);
    EXPECT_FALSE(wordForm.editable);
    EXPECT_EQ(wordForm.group, "");
    EXPECT_EQ(wordForm.modifyMode, "<156>");
    word.Kind = 4;
    EXPECT_EQ(edit::BuildBitWordForm(word, false, &texts).group, "FU");
    EXPECT_TRUE(edit::BuildBitWordForm(word, false, &texts).editable);
}

} // namespace
