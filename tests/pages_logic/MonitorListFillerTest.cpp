/*
 * Checks how the monitor list gets its names and, later, its values. The insert methods lay out
 * the rows from the record tables, and the update methods then write column 1 of those same rows,
 * so an insert has to come first and both must see the same kind and table layout. The status word
 * is one record that spreads over eight list rows, and its door code is also handed back to the
 * caller. Builders at the top make the tables for the two register layouts; the third kind uses
 * separate value and system records.
 */
#include <gtest/gtest.h>

#include "pages/logic/MonitorListFiller.h"
#include "tests/support/PlaceholderUiTexts.h"

namespace {

// Value, MinUnit and UnitName stay at their defaults, since names are inserted without them; tests
// that refresh values fill them in afterwards.
strRealTimeRec Row(int kind, std::string name)
{
    strRealTimeRec r;
    r.Kind = kind;
    r.Name = std::move(name);
    return r;
}

strStatusWordText StatusTexts()
{
    // The counts match the code ranges of the word: eight list rows, field 1 codes 0 to 13 and
    // field 2 codes 0 to 5. Shorter tables take another path, tested separately.
    strStatusWordText t;
    for (int i = 0; i < 8; ++i)
        t.RowNames.push_back("sw" + std::to_string(i));
    for (int i = 0; i < 14; ++i)
        t.Field1Texts.push_back("state" + std::to_string(i));
    for (int i = 0; i < 6; ++i)
        t.Field2Texts.push_back("door" + std::to_string(i));
    return t;
}

// Kinds 2 and 4: rows 0-4 always shown, five number rows 8-12, the status word at 13, the
// fault code at 14; terminal words and call words are not listed.
std::vector<strRealTimeRec> Kind2Rows()
{
    std::vector<strRealTimeRec> rows;
    // Kind 9 marks a row that is not listed. Every row starts that way, and the lines below turn
    // on just those expected in the list.
    for (int i = 0; i < 34; ++i)
        rows.push_back(Row(9, "r" + std::to_string(i)));
    // Even rows get kind 0 and odd rows kind 3, so both number kinds are covered and must look
    // alike in the list.
    for (int i : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12})
        rows[i].Kind = (i % 2 == 0) ? 0 : 3;
    rows[13].Kind = MonitorListFiller::kRowStatusWord;
    rows[14].Kind = MonitorListFiller::kRowFaultCode;
    rows[14].AreaTexts = {"no fault", "overcurrent", "overvoltage"};
    return rows;
}

// Kind 1: seven number rows, the fault code at row 4 and the status word at row 13.
std::vector<strRealTimeRec> Kind1Rows()
{
    std::vector<strRealTimeRec> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back(Row(9, "r" + std::to_string(i)));
    for (int i : {0, 1, 2, 3, 5, 6, 7})
        rows[i].Kind = 0;
    rows[4].Kind = MonitorListFiller::kRowFaultCode;
    rows[4].AreaTexts = {"no fault", "overcurrent"};
    rows[13].Kind = MonitorListFiller::kRowStatusWord;
    return rows;
}

// Googletest builds a new fixture for each test, so every test starts with an empty two-column
// list: names in column 0, values in column 1.
class MonitorListFillerTest : public ::testing::Test {
protected:
    MonitorListFillerTest() { list.SetColumnCount(2); }
    std::vector<std::string> Column(int col) const
    {
        std::vector<std::string> out;
        for (int r = 0; r < list.RowCount(); ++r)
            out.push_back(list.Text(r, col));
        return out;
    }
    // The filler receives a pointer to the UI texts, so the table has to outlive it.
    MonitorListFiller filler{&testsupport::PlaceholderUiTexts()};
    ListContent list;
    strStatusWordText texts = StatusTexts();
    strRealTimeExtra extra;
};

} // namespace

TEST_F(MonitorListFillerTest, NamesPerDeviceKind)
{
    const auto kind2 = Kind2Rows();
    // 19 is ten number rows, eight status rows and one fault row. The return value counts list
    // rows, not records, as the status record alone makes eight.
    EXPECT_EQ(filler.InsertStateItems(list, DM_ZUNT0612, kind2, texts), 19);
    const std::vector<std::string> names2 = {"r0",  "r1",  "r2",  "r3",  "r4",  "r8",  "r9",  "r10", "r11", "r12",
                                             "sw0", "sw1", "sw2", "sw3", "sw4", "sw5", "sw6", "sw7", "r14"};
    EXPECT_EQ(Column(0), names2);

    list.DeleteAllRows();
    // The fault code sits at record 4 but is listed last, after the status rows; list order does
    // not follow record order here.
    EXPECT_EQ(filler.InsertStateItems(list, DM_ZUNT0408, Kind1Rows(), texts), 16);
    const std::vector<std::string> names1 = {"r0",  "r1",  "r2",  "r3",  "r5",  "r6",  "r7",  "sw0",
                                             "sw1", "sw2", "sw3", "sw4", "sw5", "sw6", "sw7", "r4"};
    EXPECT_EQ(Column(0), names1);

    list.DeleteAllRows();
    std::vector<strExtRealTimeRec> ext(2);
    ext[0].Name = "speed";
    ext[1].Name = "current";
    std::vector<strSysRec> sys(2);
    sys[0].Name = "run";
    sys[1].Name = "floor";
    EXPECT_EQ(filler.InsertStateItemsExt(list, ext, sys), 4);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"speed", "current", "run", "floor"}));
}

TEST_F(MonitorListFillerTest, Kind2ValuesStatusWordAndFaultCode)
{
    auto rows = Kind2Rows();
    filler.InsertStateItems(list, DM_ZUNT0612, rows, texts);
    for (int i : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}) {
        // With two decimals 1500 + i reads as 15.00 + i / 100, so each text shows which record it
        // came from and a shifted row is noticed.
        rows[i].Value = 1500 + i;
        rows[i].MinUnit = 2;
        rows[i].UnitName = "m/s";
    }
    // 0x0123 decodes from the low end: bits 0 to 3 are 0011, giving Yes, Yes, No, No; bits 4 to 7
    // are 2, giving state2; bits 8 to 11 are 1, giving door1; bits 12 and 13 are clear, giving No
    // twice.
    rows[13].Value = 0x0123;
    // On this kind the fault number comes from the extra data, while the record at row 14 supplies
    // only the texts.
    extra.FaultCode = 2;
    int doorCode = 0;
    filler.UpdateStateValues(list, DM_ZUNT0612, rows, texts, extra, doorCode);

    // clang-format off
    const std::vector<std::string> values = {
        "15.00 m/s", "15.01 m/s", "15.02 m/s", "15.03 m/s", "15.04 m/s", "15.08 m/s", "15.09 m/s",
        "15.10 m/s", "15.11 m/s", "15.12 m/s", "Yes", "Yes", "No", "No", "state2", "door1", "No", "No",
        "Err2 - overvoltage"};
    // clang-format on
    EXPECT_EQ(Column(1), values);
    EXPECT_EQ(doorCode, 1);

    struct FaultCase {
        int code;
        // Code 0 shows its text without a number, a code past the texts shows the number alone,
        // and -1 shows Null.
        const char* text;
    } faults[] = {{0, "no fault"}, {1, "Err1 - overcurrent"}, {-1, "Null"}, {57, "Err57"}};
    for (const FaultCase& f : faults) {
        extra.FaultCode = f.code;
        filler.UpdateStateValues(list, DM_ZUNT0612, rows, texts, extra, doorCode);
        EXPECT_EQ(list.Text(18, 1), f.text) << f.code;
    }
}

TEST_F(MonitorListFillerTest, StatusWordFieldsOutOfTheirRange)
{
    const auto rows = Kind2Rows();
    filler.InsertStateItems(list, DM_ZUNT0612, rows, texts);
    struct Case {
        int word;
        // The door code goes in and out through one variable. Only field values 0 to 5 replace it;
        // for anything higher the caller keeps the last good code.
        int doorBefore;
        std::vector<std::string> rowTexts; // list rows 10..17
        int doorAfter;
        // clang-format off
    } cases[] = {
        {0x3F0F, 2, {"Yes", "Yes", "Yes", "Yes", "state0", "<134>", "Yes", "Yes"}, 2}, // door code 15 keeps the old code
        {0x05D0, 0, {"No", "No", "No", "No", "state13", "door5", "No", "No"}, 5},
        {0x06E0, 3, {"No", "No", "No", "No", "<133>", "<134>", "No", "No"}, 3},
        {-1, 1, {"Yes", "Yes", "Yes", "Yes", "<133>", "<134>", "Yes", "Yes"}, 1},      // not read: all bits set
    };
    // clang-format on
    for (const Case& c : cases) {
        strRealTimeRec status = rows[13];
        status.Value = c.word;
        int door = c.doorBefore;
        // 17 is the last of the eight status rows, not the first, so the decoder fills rows 10 to
        // 17.
        filler.DecodeStatusWord(list, 17, door, status, texts);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(list.Text(10 + i, 1), c.rowTexts[i]) << std::hex << c.word << " row " << 10 + i;
        EXPECT_EQ(door, c.doorAfter) << std::hex << c.word;
    }
}

TEST_F(MonitorListFillerTest, StatusFieldWithoutItsTextLeavesTheRowAsItWas)
{
    const auto rows = Kind2Rows();
    filler.InsertStateItems(list, DM_ZUNT0612, rows, texts);
    // Marker texts are set beforehand because an untouched cell could not otherwise be told from
    // one written as empty.
    list.SetText(14, 1, "before4");
    list.SetText(15, 1, "before5");
    strStatusWordText shortTexts = texts;
    // Field 1 is 2 and field 2 is 3 in 0x0320. Both are valid codes, but the shortened tables end
    // at 1 and 0, so nothing is written. The door code is still taken over, as it depends on the
    // range and not on the texts.
    shortTexts.Field1Texts.resize(2);
    shortTexts.Field2Texts.resize(1);
    strRealTimeRec status = rows[13];
    status.Value = 0x0320;
    int door = 0;
    filler.DecodeStatusWord(list, 17, door, status, shortTexts);
    EXPECT_EQ(list.Text(14, 1), "before4");
    EXPECT_EQ(list.Text(15, 1), "before5");
    EXPECT_EQ(door, 3);
}

TEST_F(MonitorListFillerTest, Kind1FaultRowAndShortTablesChangeOnlyWhatExists)
{
    auto rows = Kind1Rows();
    filler.InsertStateItems(list, DM_ZUNT0408, rows, texts);
    // 0x0201 sets bit 0, shown in list row 7 where this kind's status rows begin, and puts 2 into
    // bits 8 to 11, shown five rows further down.
    rows[13].Value = 0x0201;
    // Here the fault number is the record's own value, not the extra data, and the joining text is
    // two dashes without spaces.
    rows[4].Value = 1;
    int door = 0;
    filler.UpdateStateValues(list, DM_ZUNT0408, rows, texts, extra, door);
    EXPECT_EQ(list.Text(7, 1), "Yes");
    EXPECT_EQ(list.Text(12, 1), "door2");
    EXPECT_EQ(door, 2);
    EXPECT_EQ(list.Text(15, 1), "Err1--overcurrent");
    rows[4].Value = 0;
    filler.UpdateStateValues(list, DM_ZUNT0408, rows, texts, extra, door);
    EXPECT_EQ(list.Text(15, 1), "no fault");

    // A table shorter than the rows read by position writes only the number rows.
    std::vector<strRealTimeRec> shortRows(rows.begin(), rows.begin() + 3);
    // The fault row must keep its text when records 4 and 13 are missing; reading them by position
    // would run past the three rows.
    list.SetText(15, 1, "kept");
    filler.UpdateStateValues(list, DM_ZUNT0408, shortRows, texts, extra, door);
    EXPECT_EQ(list.Text(15, 1), "kept");
}

TEST_F(MonitorListFillerTest, Kind3ItemsAndStatusItems)
{
    // List rows are the value records first, then the system records, so sys[2] is list row 2 + 2
    // = 4. System kind 1 uses the value as an index into its texts and kind 0 prints the number.
    std::vector<strExtRealTimeRec> ext(2);
    ext[0].Value = 150;
    ext[0].MinUnit = 2;
    ext[0].UnitName = "m/s";
    ext[1].Value = 12;
    ext[1].UnitName = "A";
    std::vector<strSysRec> sys(3);
    sys[0].Kind = 1;
    sys[0].AreaTexts = {"stopped", "running"};
    sys[0].Value = 1;
    sys[1].Kind = 0;
    sys[1].Value = 7;
    sys[2].Kind = 1;
    sys[2].AreaTexts = {"a"};
    sys[2].Value = 4; // no text for 4: the row keeps what it showed
    filler.InsertStateItemsExt(list, ext, sys);
    list.SetText(4, 1, "previous");
    filler.UpdateStateValuesExt(list, ext, sys);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"1.50 m/s", "12 A", "running", "7", "previous"}));
}
