/*
 * Fills terminal lists from bit records and compares the cell texts and colors. The work has two
 * steps that must run in this order: a fill call creates the rows and writes the texts that stay,
 * then an update call writes live states and current values into those rows. Kind 1, kinds 2 and 4
 * (the calls ending in B, which also take real-time words) and kind 3 (the group calls) each have
 * their own pair. UI texts appear as a number in angle brackets, so the expectations do not depend
 * on a language.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/logic/ListKinds.h"
#include "pages/logic/param/TerminalListFiller.h"
#include "tests/pages_logic/NumberedOptions.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

// Option n reads "n:fn", so an expected cell such as "5:f5" shows which function was looked up.
TextList Functions(int count) { return logictest::NumberedOptions(count, "f"); }

// The reference value starts equal to the current one, so a row is not marked as changed until a
// test makes the two differ. The name doubles as the function code.
strBitParamRec Bit(int kind, int factory, int current, const char* name = "T")
{
    strBitParamRec b;
    b.Kind = kind;
    b.FactoryValue = factory;
    b.CurValue = current;
    b.RefValue = current;
    b.bLiveState = 0; // read, and clear
    b.Name = name;
    b.FunCode = name;
    b.AreaTexts = Functions(40);
    return b;
}

ListContent ListOfKind(int kind)
{
    // The columns must be set before a fill. Taking their number from ListKinds keeps the tests in
    // step with the list definitions.
    ListContent list;
    list.SetColumnCount(static_cast<int>(ListKinds::Columns(kind).size()));
    return list;
}

class TerminalListFillerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no filler is carried from one test to the
    // next.
    TerminalListFiller filler{&testsupport::PlaceholderUiTexts()};
};

} // namespace

TEST_F(TerminalListFillerTest, Kind1InputsShowContactTypeStateAndFunction)
{
    // Only rows 0 to 23 have a contact type. Row 25 lies beyond them, so it shows "Null" in the
    // live column and its bare function, without a contact suffix.
    std::vector<strBitParamRec> rows(27, Bit(3, 5, 5));
    // 105 is function 5 in its normally closed form, offset by 100. The factory cell drops the
    // offset ("5:f5--<160>"), while the current value cell keeps the raw number beside the
    // function's name ("105:f5").
    rows[1] = Bit(3, 105, 105);
    rows[1].bLiveState = 1;
    rows[2] = Bit(3, 5, -1); // not read: its value cell stays
    rows[25] = Bit(3, 7, 8);
    rows[25].RefValue = 7;
    ListContent list = ListOfKind(ListKinds::kTerminalFirst);
    EXPECT_EQ(filler.FillKindParamList(list, 0, rows), 3);
    ASSERT_EQ(list.RowCount(), 27);
    EXPECT_EQ(list.Text(0, 2), "<161>");
    EXPECT_EQ(list.Text(0, 4), "5:f5--<161>");
    EXPECT_EQ(list.Text(1, 2), "<160>");
    EXPECT_EQ(list.Text(1, 4), "5:f5--<160>");
    EXPECT_EQ(list.Text(25, 1), "Null");
    EXPECT_EQ(list.Text(25, 4), "7:f7");

    filler.UpdateKindParamValues(list, 0, rows);
    EXPECT_EQ(list.Text(0, 3), "5:f5");
    EXPECT_EQ(list.Text(0, 1), "<159>");
    // The colors are addressed as column, row, the reverse of Text(row, column): this is column 2
    // of row 0.
    EXPECT_EQ(list.Colors().CellText(2, 0), kMarkBlue);
    EXPECT_EQ(list.Text(1, 1), "<158>");
    EXPECT_EQ(list.Colors().CellText(1, 1), kMarkRed);
    EXPECT_EQ(list.Text(1, 2), "<160>");
    EXPECT_EQ(list.Text(1, 3), "105:f5");
    EXPECT_EQ(list.Colors().CellText(4, 1), kMarkBlack);
    // The current value is -1, so the refresh passes over the cell and it stays as empty as the
    // fill left it.
    EXPECT_EQ(list.Text(2, 3), "");
    EXPECT_EQ(list.Text(25, 3), "8:f8");
    EXPECT_EQ(list.Colors().CellText(3, 25), kMarkRed); // differs from the value last read
}

// A terminal whose live state no terminal word has told yet shows an empty state cell in every
// list that shows live states, never "active" or "inactive"; once told, the state's text.
TEST_F(TerminalListFillerTest, ALiveStateNotReadYetIsShownAsNotRead)
{
    // Selects which fill and update pair a case goes through, as the three pairs take different
    // arguments.
    enum Family { kKind1, kKinds24, kKind3 };
    struct Case {
        const char* name;
        Family family;
        int listKind;
        int listNumber;
        int kind;
        // The state sits in column 1 of the kind lists but in column 3 of a kind 3 group list.
        int stateColumn;
    };
    const Case cases[] = {
        {"kind 1 inputs", kKind1, ListKinds::kTerminalFirst, 0, 3, 1},
        {"kind 1 outputs", kKind1, ListKinds::kTerminalSecondKind1, 1, 4, 1},
        {"kinds 2 and 4 terminals", kKinds24, ListKinds::kTerminalFirst, 0, 3, 1},
        {"kind 3 group", kKind3, ListKinds::kExtTerminalGroup, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<strBitParamRec> rows(3, Bit(c.kind, 5, 5));
        for (strBitParamRec& b : rows)
            b.bLiveState = kLiveStateNotRead;
        ListContent list = ListOfKind(c.listKind);
        // Empty on purpose: the board terminals take their state from bLiveState and need no
        // real-time word for it.
        const std::vector<strRealTimeRec> noWords;
        // Captures the rows by reference, so the second call sees the states changed in between
        // and refreshes the same list without a new fill.
        const auto update = [&] {
            if (c.family == kKind3)
                filler.UpdateGroupParamValues(list, rows);
            else if (c.family == kKinds24)
                filler.UpdateKindParamValuesB(list, c.listNumber, rows, noWords);
            else
                filler.UpdateKindParamValues(list, c.listNumber, rows);
        };
        if (c.family == kKind3)
            filler.FillGroupParamList(list, 3, 4, rows);
        else if (c.family == kKinds24)
            filler.FillKindParamListB(list, c.listNumber, rows, noWords);
        else
            filler.FillKindParamList(list, c.listNumber, rows);
        // Stops the test here if rows are missing, since the cells are read by row number below.
        ASSERT_EQ(list.RowCount(), 3);
        update();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(list.Text(row, c.stateColumn), "") << row;
        // Row 2 stays unread while its neighbours are told, which shows that the empty cell is
        // decided row by row.
        rows[0].bLiveState = 1;
        rows[1].bLiveState = 0;
        update();
        EXPECT_EQ(list.Text(0, c.stateColumn), "<158>");
        EXPECT_EQ(list.Text(1, c.stateColumn), "<159>");
        EXPECT_EQ(list.Text(2, c.stateColumn), "");
    }
}

TEST_F(TerminalListFillerTest, Kind1OutputAndLevelLists)
{
    // Both records have factory function 3, but only 12 names an option as a current value. 99
    // falls back to the "<163>" text.
    std::vector<strBitParamRec> outputs{Bit(4, 3, 12), Bit(4, 3, 99)};
    ListContent second = ListOfKind(ListKinds::kTerminalSecondKind1);
    EXPECT_EQ(filler.FillKindParamList(second, 1, outputs), 4);
    EXPECT_EQ(second.Text(0, 3), "3:f3");
    filler.UpdateKindParamValues(second, 1, outputs);
    EXPECT_EQ(second.Text(0, 2), "12:f12");
    EXPECT_EQ(second.Text(1, 2), "<163>"); // no function 99

    // Levels: normally closed above 309 in the fill, above 300 in the refresh.
    std::vector<strBitParamRec> levels{Bit(5, 305, 305), Bit(5, 310, 310), Bit(5, 12, 12)};
    for (strBitParamRec& b : levels) {
        b.AreaTexts.clear();
        // The numbers leave gaps, so an option has to be found by the number in front of its
        // colon. Position 210 does not exist in a list of three.
        for (const int n : {12, 205, 210})
            b.AreaTexts.push_back(std::to_string(n) + ":level" + std::to_string(n));
    }
    ListContent third = ListOfKind(ListKinds::kTerminalThirdKind1);
    EXPECT_EQ(filler.FillKindParamList(third, 2, levels), 5);
    EXPECT_EQ(third.Text(0, 1), "<165>");
    // 305 falls between the two limits. The fill takes it as it is and finds no option; the
    // refresh takes off 100, finds 205 and changes the contact text as well. 310 is above both
    // limits and becomes 210 in both steps.
    EXPECT_EQ(third.Text(0, 3), "<163>--<165>"); // 305 names no option
    EXPECT_EQ(third.Text(1, 1), "<166>");
    EXPECT_EQ(third.Text(1, 3), "210--<166>");
    EXPECT_EQ(third.Text(2, 3), "12--<165>");
    filler.UpdateKindParamValues(third, 2, levels);
    EXPECT_EQ(third.Text(0, 1), "<166>");
    EXPECT_EQ(third.Text(0, 2), "205:level205");
    EXPECT_EQ(third.Text(2, 2), "12:level12");
}

TEST_F(TerminalListFillerTest, Kind24ListsSkipTheWordRecordAndShowTheBoardWords)
{
    // 31 records in a fixed order: inputs 0 to 23, the word at 24, outputs 25 to 30. The first
    // list leaves the word out, so from row 24 on a row shows the record one further down.
    std::vector<strBitParamRec> bits;
    for (int i = 0; i < 24; ++i)
        bits.push_back(Bit(3, i, i));
    // Function 5 in the normally closed form of these kinds, 5 + 32.
    bits[3] = Bit(3, 37, 37);
    bits[3].bLiveState = 1;
    // The factory word 5 has bits 0 and 2 set, the current word 3 has bits 0 and 1. Bits 1 and 2
    // therefore swap their contact texts between the fill and the refresh.
    bits.push_back(Bit(5, 0x0005, 0x0003)); // record 24: the car-top logic word
    for (int i = 0; i < 6; ++i)
        bits.push_back(Bit(4, i, i));
    // Derived from the factory value, with 32 as the border: record 3 holds 37 and gets 0, the
    // other records get 1.
    for (strBitParamRec& b : bits)
        b.bValueForm = b.FactoryValue < 32 ? 1 : 0;
    // Thirteen rows so that indexes 11 and 12 exist. Rows 6 and 7 carry the input and output
    // states, rows 11 and 12 the names of their bits. 0x0002 makes input 1 active and 0x8000
    // output 15.
    std::vector<strRealTimeRec> realTime(13);
    realTime[6].Value = 0x0002;
    realTime[7].Value = 0x8000;
    for (int i = 0; i < 16; ++i) {
        realTime[11].AreaTexts.push_back("Bit" + std::to_string(i) + ":in" + std::to_string(i));
        realTime[12].AreaTexts.push_back("Bit" + std::to_string(i) + ":out" + std::to_string(i));
    }

    ListContent first = ListOfKind(ListKinds::kTerminalFirst);
    EXPECT_EQ(filler.FillKindParamListB(first, 0, bits, realTime), 3);
    ASSERT_EQ(first.RowCount(), 30);
    EXPECT_EQ(first.Text(3, 2), "<160>");
    EXPECT_EQ(first.Text(3, 4), "5:f5--<160>");
    EXPECT_EQ(first.Text(24, 0), "T"); // the first output, after the word record
    EXPECT_EQ(first.Text(24, 2), "Null");
    filler.UpdateKindParamValuesB(first, 0, bits, realTime);
    EXPECT_EQ(first.Text(3, 2), "<160>");
    EXPECT_EQ(first.Text(3, 3), "37:f5");
    EXPECT_EQ(first.Text(3, 1), "<158>");
    EXPECT_EQ(first.Colors().CellText(4, 3), kMarkBlack);
    EXPECT_EQ(first.Text(25, 3), "1:f1");

    ListContent second = ListOfKind(ListKinds::kTerminalSecondThird);
    EXPECT_EQ(filler.FillKindParamListB(second, 1, bits, realTime), 4);
    ASSERT_EQ(second.RowCount(), 16);
    // The name is the part of "Bit0:in0" after the colon.
    EXPECT_EQ(second.Text(0, 0), "in0");
    EXPECT_EQ(second.Text(1, 2), "<160>"); // bit 1 of the factory word 5 is clear
    EXPECT_EQ(second.Text(2, 2), "<161>");
    // Bit 8 shows no contact type, unlike bits 1 and 2 above.
    EXPECT_EQ(second.Text(8, 2), "Null");
    filler.UpdateKindParamValuesB(second, 1, bits, realTime);
    EXPECT_EQ(second.Text(1, 2), "<161>"); // the current word is 3
    EXPECT_EQ(second.Text(2, 2), "<160>");
    EXPECT_EQ(second.Text(1, 1), "<158>");
    EXPECT_EQ(second.Text(0, 1), "<159>");

    ListContent third = ListOfKind(ListKinds::kTerminalSecondThird);
    filler.FillKindParamListB(third, 2, bits, realTime);
    filler.UpdateKindParamValuesB(third, 2, bits, realTime);
    EXPECT_EQ(third.Text(15, 0), "out15");
    EXPECT_EQ(third.Text(15, 1), "<158>");
    EXPECT_EQ(third.Text(15, 2), "Null");

    // A word not read yet leaves the states as they are.
    realTime[7].Value = -1;
    // The second list takes its contact types from this record, the third its states from
    // real-time row 7, so each refresh meets one unread word.
    bits[24].CurValue = -1;
    filler.UpdateKindParamValuesB(third, 2, bits, realTime);
    filler.UpdateKindParamValuesB(second, 1, bits, realTime);
    EXPECT_EQ(third.Text(15, 1), "<158>");
    EXPECT_EQ(second.Text(1, 2), "<161>");
}

// The terminal lists size their columns for the texts the filler says each column may show:
// whatever value a row is filled and refreshed with (options, normally-closed forms, a value that
// names no option), every text it writes is among them.
TEST_F(TerminalListFillerTest, EveryTextAListWritesIsAmongTheTextsItsColumnsAreSizedFor)
{
    using Texts = TerminalListFiller::ColumnTexts;
    // Returns the cells whose text is not among those announced for their column, each as
    // "row,column: text", so a failed comparison prints the culprits. Empty cells are passed over.
    const auto missing = [](const ListContent& list, const Texts& texts) {
        std::vector<std::string> out;
        for (int row = 0; row < list.RowCount(); ++row)
            for (int column = 0; column < list.ColumnCount(); ++column) {
                const std::string text = list.Text(row, column);
                const auto c = static_cast<std::size_t>(column);
                const auto listed = [&](const std::string& t) {
                    // A column beyond the announced ones counts as not listed, which also keeps
                    // the index inside the vector.
                    return c < texts.size() && std::find(texts[c].begin(), texts[c].end(), t) != texts[c].end();
                };
                // A plain number (kind 3's kinds 7 and 8) is sized for by the widest a word holds.
                const bool number =
                    !text.empty() && text.size() <= 5
                    && std::all_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; });
                // A cell reading "17" passes without being listed only where its column announces
                // "65535"; in another column it is reported.
                if (!text.empty() && !listed(text) && !(number && listed("65535")))
                    out.push_back(std::to_string(row) + "," + std::to_string(column) + ": " + text);
            }
        return out;
    };
    // Levels are numbered functions, as the call inputs are.
    TextList levelTexts;
    for (const int n : {12, 205, 210})
        levelTexts.push_back(std::to_string(n) + ":level" + std::to_string(n));
    // The inputs with a contact type (the first 24 rows) take each value also in its
    // normally-closed form, value + offset.
    struct Case {
        const char* name;
        int listNumber;
        int listKind;
        std::vector<int> values; // each row is filled and refreshed with each
        int closedOffset;        // 0: no normally-closed form
        bool levels;
    };
    const auto rowValue = [](const Case& c, int value, bool closed, std::size_t row) {
        // Rows from 24 on keep the plain value. With an offset of 0 the closed pass repeats the
        // open one.
        return closed && row < 24 ? value + c.closedOffset : value;
    };
    // clang-format off
    const Case kind1[] = {
        {"inputs",  0, ListKinds::kTerminalFirst,       {0, 17, 39, 40},                    100, false},
        {"outputs", 1, ListKinds::kTerminalSecondKind1, {0, 17, 39, 99},                    0,   false},
        {"levels",  2, ListKinds::kTerminalThirdKind1,  {12, 205, 210, 300, 305, 310, 999}, 0,   true},
    };
    // 31 becomes 63 in its closed form, the highest that still fits. The car-top lists read the
    // value as a bit word, so 0, 0x00FF and 0xFFFF give no, half and all bits set.
    const Case kind24[] = {
        {"board terminals",  0, ListKinds::kTerminalFirst,       {0, 17, 31, 39, 40},   32, false},
        {"car-top inputs",   1, ListKinds::kTerminalSecondThird, {0, 0x00FF, 0xFFFF},   0,  false},
        {"car-top outputs",  2, ListKinds::kTerminalSecondThird, {0, 0x00FF, 0xFFFF},   0,  false},
    };
    // clang-format on
    for (const Case& c : kind1) {
        SCOPED_TRACE(std::string("kind 1 ") + c.name);
        for (const int value : c.values)
            for (const bool closed : {false, true}) {
                SCOPED_TRACE(std::to_string(value) + (closed ? " closed" : ""));
                std::vector<strBitParamRec> rows(27);
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const int v = rowValue(c, value, closed, i);
                    rows[i] = Bit(3, v, v);
                    if (c.levels)
                        rows[i].AreaTexts = levelTexts;
                }
                // Asked for with the same rows the list is then filled from, as the texts depend
                // on the options these rows carry.
                const Texts texts = filler.KindListTexts(c.listNumber, rows);
                ListContent list = ListOfKind(c.listKind);
                filler.FillKindParamList(list, c.listNumber, rows);
                filler.UpdateKindParamValues(list, c.listNumber, rows);
                EXPECT_EQ(texts.size(), static_cast<std::size_t>(list.ColumnCount()));
                // Looks at the list as the fill and the refresh together leave it.
                EXPECT_EQ(missing(list, texts), std::vector<std::string>{});
            }
    }
    std::vector<strRealTimeRec> realTime(13);
    // Some bits set and some clear in both words, so each car-top list shows both state texts.
    realTime[6].Value = 0x00F0;
    realTime[7].Value = 0x0F00;
    for (int i = 0; i < 16; ++i) {
        realTime[11].AreaTexts.push_back("Bit" + std::to_string(i) + ":in" + std::to_string(i));
        realTime[12].AreaTexts.push_back("Bit" + std::to_string(i) + ":out" + std::to_string(i));
    }
    for (const Case& c : kind24) {
        SCOPED_TRACE(std::string("kinds 2 and 4 ") + c.name);
        for (const int value : c.values)
            for (const bool closed : {false, true}) {
                SCOPED_TRACE(std::to_string(value) + (closed ? " closed" : ""));
                std::vector<strBitParamRec> bits(31);
                for (std::size_t i = 0; i < bits.size(); ++i) {
                    // The word record has index 24 and so gets the value without an offset.
                    const int v = rowValue(c, value, closed, i);
                    // Record 24 is the car-top logic word, the outputs follow it.
                    bits[i] = Bit(i < 24 ? 3 : i == 24 ? 5 : 4, v, v);
                }
                const Texts texts = filler.KindListTextsB(c.listNumber, bits, realTime);
                ListContent list = ListOfKind(c.listKind);
                filler.FillKindParamListB(list, c.listNumber, bits, realTime);
                filler.UpdateKindParamValuesB(list, c.listNumber, bits, realTime);
                EXPECT_EQ(texts.size(), static_cast<std::size_t>(list.ColumnCount()));
                EXPECT_EQ(missing(list, texts), std::vector<std::string>{});
            }
    }
    // Kind 3: the group lists of two bit kinds (kinds 7 and 8 show plain numbers) and the bit
    // list of kind 11, among rows of other kinds; normally closed is the function + 100, and a
    // protected row shows no value.
    struct GroupCase {
        const char* name;
        int kindA;
        // 0 stands for no second kind.
        int kindB;
        int listKind;
    };
    const GroupCase groups[] = {
        {"main board", 3, 4, ListKinds::kExtTerminalGroup},
        {"car panel", 7, 8, ListKinds::kExtTerminalGroup},
        {"function bits", 11, 0, ListKinds::kExtBitList},
    };
    for (const GroupCase& g : groups) {
        SCOPED_TRACE(std::string("kind 3 ") + g.name);
        // 104 and 139 are the closed forms of functions 4 and 39. 140 would be function 40, and
        // the last value is the widest a 16-bit word holds.
        for (const int value : {0, 17, 39, 40, 104, 139, 140, 0xFFFF})
            for (const bool locked : {false, true}) {
                SCOPED_TRACE(std::to_string(value) + (locked ? " protected" : ""));
                // The first and last records belong to other kinds and must stay out of the list.
                // In the middle ones factory and current value differ for most values, so both
                // columns are tried with more than one text.
                std::vector<strBitParamRec> table{Bit(2, 0, 0), Bit(g.kindA, value, value),
                                                  Bit(g.kindB != 0 ? g.kindB : g.kindA, 104, value),
                                                  Bit(g.kindA, value, 3), Bit(10, 1, 1)};
                const int modes[] = {OP_ANYTIME, OP_STOPPED, OP_READONLY};
                for (std::size_t i = 0; i < table.size(); ++i) {
                    // Records 1 to 3 form the group, and the cycle gives them one mode each.
                    table[i].Operate = modes[i % 3];
                    table[i].bNotAvailable = locked ? 1 : 0;
                    table[i].bLiveState = i % 2 == 0 ? 1 : 0;
                }
                // The texts come from the whole table, while the refresh below gets just the rows
                // of the group.
                const Texts texts = filler.GroupListTexts(g.kindA, g.kindB, table);
                ListContent list = ListOfKind(g.listKind);
                const TerminalListFiller::GroupRows group = filler.FillGroupParamList(list, g.kindA, g.kindB, table);
                // A negative index turned into size_t would put the subspan far outside the table,
                // so the test must stop before that.
                ASSERT_GE(group.FirstIndex, 0);
                filler.UpdateGroupParamValues(
                    list, std::span<const strBitParamRec>(table).subspan(static_cast<std::size_t>(group.FirstIndex),
                                                                         static_cast<std::size_t>(group.RowCount)));
                // Without this check an empty list would pass, as it has no cells to report.
                EXPECT_GT(list.RowCount(), 0);
                EXPECT_EQ(texts.size(), static_cast<std::size_t>(list.ColumnCount()));
                EXPECT_EQ(missing(list, texts), std::vector<std::string>{});
            }
    }
}

TEST_F(TerminalListFillerTest, Kind3GroupListsTheRowsOfItsTwoKinds)
{
    // Records 1, 2 and 4 match kinds 3 and 4. The kind 7 record between them is skipped, so list
    // row 2 shows record 4, and RowCount counts the matches rather than the stretch of table they
    // cover.
    std::vector<strBitParamRec> table{Bit(2, 0, 0), Bit(3, 4, 104, "FL-01"), Bit(4, 3, 3, "FL-02"),
                                      Bit(7, 9, 9, "FL-03"), Bit(3, 1, 1, "FL-04")};
    // A record that is not available shows "<162>" in place of its value, after the fill as well
    // as after the refresh.
    table[2].bNotAvailable = 1;
    ListContent list = ListOfKind(ListKinds::kExtTerminalGroup);
    const TerminalListFiller::GroupRows group = filler.FillGroupParamList(list, 3, 4, table);
    EXPECT_EQ(group.FirstIndex, 1);
    EXPECT_EQ(group.RowCount, 3);
    EXPECT_EQ(group.EditView, 2);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Text(0, 1), "<72>");
    EXPECT_EQ(list.Text(0, 4), "<160>");
    EXPECT_EQ(table[1].bValueForm, 0);
    EXPECT_EQ(list.Text(0, 5), "4:f4");
    EXPECT_EQ(list.Text(1, 5), "<162>");
    EXPECT_EQ(list.Text(2, 0), "FL-04");

    table[1].bLiveState = 1;
    table[1].CurValue = 104;
    // 104 against a last read 4 turns the value cell red. The builder had set both to 104.
    table[1].RefValue = 4;
    // The first element goes to row 0, the second to row 1. Two elements end just before the kind
    // 7 record, which has no row.
    filler.UpdateGroupParamValues(list, std::span<const strBitParamRec>(table).subspan(1, 2));
    EXPECT_EQ(list.Text(0, 3), "<158>");
    EXPECT_EQ(list.Text(0, 5), "104:f4");
    EXPECT_EQ(list.Colors().CellText(5, 0), kMarkRed);
    EXPECT_EQ(list.Text(1, 5), "<162>");
    // The record's state is 0, yet its cell is empty and not "<159>", because the record is not
    // available.
    EXPECT_EQ(list.Text(1, 3), "");

    // Kinds 7 and 8 show the plain number; a value past the options has no text.
    std::vector<strBitParamRec> plain{Bit(7, 9, 9), Bit(9, 1, 141)};
    ListContent other = ListOfKind(ListKinds::kExtTerminalGroup);
    filler.FillGroupParamList(other, 7, 9, plain);
    filler.UpdateGroupParamValues(other, plain);
    EXPECT_EQ(other.Text(0, 4), "Null");
    EXPECT_EQ(other.Text(0, 5), "9");
    EXPECT_EQ(other.Text(1, 5), "<163>");
}

TEST_F(TerminalListFillerTest, Kind3BitListHasARowPerBitAndMarksTheSetOnes)
{
    strBitParamRec word = Bit(11, 0, 0x0005, "FU-29");
    // The option texts set the number of rows: three here in place of the builder's 40, so this
    // one record fills three rows.
    word.AreaTexts = {"Bit0:a", "Bit1:b", "Bit2:c"};
    std::vector<strBitParamRec> table{Bit(10, 0, 0), word};
    ListContent list = ListOfKind(ListKinds::kExtBitList);
    const TerminalListFiller::GroupRows group = filler.FillGroupParamList(list, 11, 0, table);
    EXPECT_EQ(group.EditView, 6);
    EXPECT_EQ(group.FirstIndex, 1);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Text(0, 0), "<80>");
    EXPECT_EQ(list.Text(2, 1), "Bit2:c");
    // A single record is passed, and its value is spread over the rows. 0x0005 has bits 0 and 2
    // set, so row 0 turns red as active and row 1 stays black.
    filler.UpdateGroupParamValues(list, std::span<const strBitParamRec>(table).subspan(1));
    EXPECT_EQ(list.Text(0, 2), "<158>");
    EXPECT_EQ(list.Colors().CellText(2, 0), kMarkRed);
    EXPECT_EQ(list.Text(1, 2), "<159>");
    EXPECT_EQ(list.Colors().CellText(2, 1), kMarkBlack);
    // Making the record unavailable after the fill is enough: the next refresh replaces the bit's
    // state with the "<162>" text.
    table[1].bNotAvailable = 1;
    filler.UpdateGroupParamValues(list, std::span<const strBitParamRec>(table).subspan(1));
    EXPECT_EQ(list.Text(1, 2), "<162>");
}
