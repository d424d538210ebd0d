/*
 * Checks the parameter list in its two phases. FillGroupParams finds the records of one group and
 * inserts a row with fixed columns for each one that is not hidden; FillParamList or, for the
 * third kind, FillParamListExt then writes the current values into column 3 and colours them. The
 * two phases share nothing but the record order, so both have to skip hidden records alike or
 * values land in the wrong row. Colours compare the current value with the device's value and with
 * the factory value.
 */
#include <gtest/gtest.h>

#include "pages/logic/ParamListFiller.h"
#include "tests/pages_logic/NumberedOptions.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

strParamRec Rec(std::string code, int kind, int decimals, float factory, int operate = OP_ANYTIME)
{
    strParamRec r;
    // The group is the first two characters of the code, so the FunGroup that the fill searches
    // for cannot differ from the code shown.
    r.FunGroup = code.substr(0, 2);
    r.FunCode = code;
    r.Name = "name " + code;
    r.Area = "0~100";
    r.Kind = kind;
    r.MinUnit = decimals;
    r.ValueV = factory;
    r.Operate = operate;
    r.UnitName = "Hz";
    return r;
}

TextList Options(int count) { return logictest::NumberedOptions(count, "o"); }

class ParamListFillerTest : public ::testing::Test {
protected:
    ParamListFillerTest()
    {
        list.SetColumnCount(7);
        // Six F1 records stand between one F0 and one F2 record, which makes a wrong group start
        // or end visible. F1-02 is hidden, so records 4, 5 and 6 appear in list rows 2, 3 and 4.
        table = {Rec("F0-00", PK_NUMBER, 0, 1),
                 Rec("F1-00", PK_NUMBER, 1, 0.5f),
                 Rec("F1-01", PK_OPTION, 0, 2),
                 Rec("F1-02", PK_HIDDEN, 0, 0),
                 Rec("F1-03", PK_FAULT, 0, 1203, OP_READONLY),
                 Rec("F1-04", PK_INTEGER, 0, 37, OP_STOPPED),
                 Rec("F1-05", PK_OPTION_PAIR, 0, 507),
                 Rec("F2-00", PK_NUMBER, 2, 1)};
        for (auto& r : table)
            r.AreaTexts = Options(24);
        // Ten options end at 9, which puts the first half of pair 2507 out of range while the
        // second half, 7, still has its text.
        table[6].AreaTexts = Options(10);
    }
    // Offset 1 and count 6 are the FirstIndex and RecordCount that the fill reports for F1; the
    // span includes the hidden record.
    std::span<const strParamRec> Group() const { return std::span<const strParamRec>(table).subspan(1, 6); }

    ParamListFiller filler{&testsupport::PlaceholderUiTexts()};
    ListContent list;
    std::vector<strParamRec> table;
};

} // namespace

TEST_F(ParamListFillerTest, GroupFillSkipsHiddenRecordsAndWritesTheFixedColumns)
{
    const ParamGroupView view = filler.FillGroupParams(list, DM_ZUNT0612, table, "F1");
    EXPECT_EQ(view.FirstIndex, 1);
    // RecordCount includes the hidden record and RowCount does not. Code that walks the records
    // needs the first, code that walks the list the second.
    EXPECT_EQ(view.RecordCount, 6);
    EXPECT_EQ(view.RowCount, 5);
    ASSERT_EQ(list.RowCount(), 5);

    // Columns are code, name, range, current value, step with unit, factory value and change mode.
    // Column 3 stays blank until a refresh, and the fault record shows Null as its range although
    // its Area is filled.
    const std::vector<std::vector<std::string>> expected = {
        {"F1-00", "name F1-00", "0~100", "", "0.1Hz", "0.5", "<155>"},
        {"F1-01", "name F1-01", "0~100", "", "1Hz", "2:o2", "<155>"},
        {"F1-03", "name F1-03", "Null", "", "1Hz", "1203<154>3:o3", "<157>"},
        {"F1-04", "name F1-04", "0~100", "", "1Hz", "37 (Bits)", "<156>"},
        {"F1-05", "name F1-05", "0~100", "", "1Hz", "o5 o7", "<155>"},
    };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(list.Text(row, col), expected[row][col]) << row << "," << col;
}

TEST_F(ParamListFillerTest, GroupFillOfAnUnknownGroupAddsNothing)
{
    // An unknown group is reported as FirstIndex -1, which a caller has to test before using it as
    // an index.
    const ParamGroupView view = filler.FillGroupParams(list, DM_ZUNT0612, table, "FX");
    EXPECT_EQ(view.FirstIndex, -1);
    EXPECT_EQ(list.RowCount(), 0);
}

TEST_F(ParamListFillerTest, ValueRefreshWritesEachValueIntoItsOwnRowWithItsMark)
{
    filler.FillGroupParams(list, DM_ZUNT0612, table, "F1");
    // F1-00 shows 0.5, equal to the factory and the device: black.
    table[1].CurValue = 5;
    table[1].RefValue = 5;
    // F1-01 differs from the factory only: blue; the hidden F1-02 takes no row.
    table[2].CurValue = 3;
    table[2].RefValue = 3;
    table[3].CurValue = 9;
    table[3].RefValue = 9;
    // F1-03 a fault code: red because it is not 0.
    table[4].CurValue = 1203;
    table[4].RefValue = 1203;
    // F1-04 not read yet: its cell stays as it is.
    list.SetText(3, 3, "old");
    // F1-05 an option pair beyond its options, and edited on the PC: red.
    table[6].CurValue = 2507;
    table[6].RefValue = 2506;

    filler.FillParamList(list, DM_ZUNT0612, Group());
    EXPECT_EQ(list.Text(0, 3), "0.5");
    // The colour lookup takes column then row, the reverse of list.Text, so (3, 0) is the value
    // cell of row 0.
    EXPECT_EQ(list.Colors().CellText(3, 0), kMarkBlack);
    EXPECT_EQ(list.Text(1, 3), "3:o3");
    EXPECT_EQ(list.Colors().CellText(3, 1), kMarkBlue);
    EXPECT_EQ(list.Text(2, 3), "12<154>3:o3");
    EXPECT_EQ(list.Colors().CellText(3, 2), kMarkRed);
    EXPECT_EQ(list.Text(3, 3), "old");
    EXPECT_FALSE(list.Colors().CellText(3, 3).has_value());
    EXPECT_EQ(list.Text(4, 3), "<163> o7");
    EXPECT_EQ(list.Colors().CellText(3, 4), kMarkRed);

    // Fault code 0 is shown and left unmarked.
    table[4].CurValue = 0;
    filler.FillParamList(list, DM_ZUNT0612, Group());
    EXPECT_EQ(list.Text(2, 3), "0<154>0:o0");
    EXPECT_FALSE(list.Colors().CellText(3, 2).has_value());
}

TEST_F(ParamListFillerTest, RepeatedRefreshKeepsOneMarkPerCell)
{
    filler.FillGroupParams(list, DM_ZUNT0612, table, "F1");
    // The value has to be other than 0: a fault code of 0 would leave its cell unmarked and bring
    // the count down to 4.
    for (auto& r : table)
        r.CurValue = r.RefValue = 1;
    for (int pass = 0; pass < 50; ++pass)
        filler.FillParamList(list, DM_ZUNT0612, Group());
    // The count must not grow with the 50 passes, so setting a mark replaces the cell's earlier
    // one.
    EXPECT_EQ(list.Colors().CellTextCount(), 5u); // one per shown row
}

TEST_F(ParamListFillerTest, OptionValueOfKind1IsCappedOnlyByItsOptions)
{
    filler.FillGroupParams(list, DM_ZUNT0408, table, "F1");
    // 24 options end at 23, so 40 has no text and is shown as unknown instead of being pulled down
    // to the last option.
    table[2].CurValue = 40;
    table[2].RefValue = 40;
    filler.FillParamList(list, DM_ZUNT0408, Group());
    EXPECT_EQ(list.Text(1, 3), "<163>");
}

TEST(ParamListFillerExt, Kind3RefreshFlagsValuesWithoutTextAndShowsProtectedOnes)
{
    ParamListFiller filler(&testsupport::PlaceholderUiTexts());
    ListContent list;
    list.SetColumnCount(7);
    std::vector<strParamRec> group(8);
    for (int i = 0; i < 8; ++i) {
        group[i].FunGroup = "FA";
        group[i].AreaTexts = Options(3);
        group[i].CurValue = group[i].RefValue = 1;
        // The refresh writes into existing rows, so one is inserted by hand for each record.
        list.InsertRow(i, "row");
    }
    group[0].Kind = 1;
    group[0].CurValue = group[0].RefValue = 5; // beyond the options
    group[1].Kind = 2;
    // As a bit word 8 is bit 3, but three options cover bits 0 to 2 only.
    group[1].CurValue = group[1].RefValue = 8; // 2^3 needs a fourth bit
    group[2].Kind = 15;
    group[2].CurValue = group[2].RefValue = 7; // three bits set
    group[3].Kind = 20;
    // 102 splits at 100 into 1 and 2, as do the pairs below: 1502 into 15 and 2, 305 into 3 and 5.
    group[3].CurValue = group[3].RefValue = 102;
    group[4].Kind = 21;
    group[4].CurValue = group[4].RefValue = 1502;
    group[5].Kind = 23;
    group[5].CurValue = group[5].RefValue = 305;
    group[6].Kind = 0;
    group[6].MinUnit = 2;
    group[6].CurValue = 1234;
    group[6].RefValue = 1000;
    group[7].bNotAvailable = 1;

    filler.FillParamListExt(list, group);
    const char* texts[] = {"<163>", "<163>", "7", "1:o1 2:o2", "15 2:o2", "3<150>5<151>", "12.34", "<162>"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.Text(i, 3), texts[i]) << i;
    // The refresh changes the records as well as the list: bValueError is set for values that
    // their options cannot explain.
    EXPECT_EQ(group[0].bValueError, 1);
    EXPECT_EQ(group[1].bValueError, 1);
    EXPECT_EQ(group[2].bValueError, 0);
    EXPECT_EQ(list.Colors().CellText(3, 6), kMarkRed);
    // A value that is not available gets a placeholder text and no colour, although it has numbers
    // to compare.
    EXPECT_FALSE(list.Colors().CellText(3, 7).has_value());
}

TEST(ParamListFillerExt, Kind3RefreshWritesEachValueIntoTheRowOfItsRecordPastAHiddenOne)
{
    ParamListFiller filler(&testsupport::PlaceholderUiTexts());
    ListContent list;
    list.SetColumnCount(7);
    std::vector<strParamRec> table(4);
    // Four distinct values show exactly which record reached which row; 22 belongs to the hidden
    // record and must not appear.
    const int values[] = {11, 22, 33, 44};
    for (int i = 0; i < 4; ++i) {
        table[i].FunGroup = "FB";
        table[i].FunCode = "FB-0" + std::to_string(i);
        table[i].CurValue = table[i].RefValue = values[i];
    }
    table[1].Kind = PK_HIDDEN;
    filler.FillGroupParams(list, DM_ZUNT0920, table, "FB");
    ASSERT_EQ(list.RowCount(), 3);
    // The whole table is passed, hidden record included. The record index advances past it while
    // the list row does not, so 33 goes to row 1.
    filler.FillParamListExt(list, table);
    EXPECT_EQ(list.Text(0, 3), "11");
    EXPECT_EQ(list.Text(1, 0), "FB-02");
    EXPECT_EQ(list.Text(1, 3), "33");
    EXPECT_EQ(list.Text(2, 3), "44");
}

TEST(ParamListFillerExt, Kind3FactoryColumn)
{
    ParamListFiller filler(&testsupport::PlaceholderUiTexts());
    strParamRec r;
    r.AreaTexts = Options(5);
    struct Case {
        int kind;
        float factory;
        // 104 splits into 1 and 4 for each pair kind, and only the texts around the parts differ.
        // Kind 0 cuts 1.5 down to 1 instead of rounding it to 2.
        const char* text;
    } cases[] = {
        {1, 2, "2:o2"},         {2, 9, "9 (Bits)"},        {15, 3, "3 (Bits)"},       {20, 104, "o1 4:o4"},
        {25, 104, "1:o1 4:o4"}, {23, 104, "1<150>4<151>"}, {24, 104, "1<152>4<153>"}, {0, 1.5f, "1"},
    };
    for (const Case& c : cases) {
        r.Kind = c.kind;
        r.ValueV = c.factory;
        EXPECT_EQ(filler.FactoryText(DM_ZUNT0920, r), c.text) << c.kind;
    }
}
