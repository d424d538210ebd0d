// Parameter snapshots: storing, the name rules, all-or-nothing on failure, and reading back
// into the connection's table and into the data page's copy.
#include <gtest/gtest.h>

#include "FailingInserts.h"
#include "SavedTestDatabase.h"

using namespace saveddb;

namespace {

// A table of four parameters: a hidden one, one never read (-1), a motor-specific one.
std::vector<strParamRec> sampleParams()
{
    std::vector<strParamRec> params(4);
    const char* codes[] = {"F0-00", "F0-01", "F0-02", "F1-01"};
    const int kinds[] = {PK_OPTION, PK_HIDDEN, PK_NUMBER, PK_OPTION_ASYNC};
    const int values[] = {1, 77, -1, 5};
    for (int i = 0; i < 4; ++i) {
        // The fields differ from record to record so that mixed-up rows are noticed: ids 100 to
        // 103, MinUnit 0 to 3, Operate 0, 1, 2, 0 and units "u0" to "u3". Only record 2, the one
        // with value -1, is marked not available.
        params[i].FunCode = codes[i];
        params[i].Id = 100 + i;
        params[i].Kind = kinds[i];
        params[i].CurValue = values[i];
        params[i].MinUnit = i;
        params[i].Operate = i % 3;
        params[i].UnitName = "u" + std::to_string(i);
        params[i].bNotAvailable = i == 2 ? 1 : 0;
    }
    return params;
}

} // namespace

class SnapshotStoreTest : public SavedRecordsTest {};

// Stores the same four records under each device kind and reads them back through the connection,
// checking the catalogue row, the number of stored rows and each value.
TEST_F(SnapshotStoreTest, EveryKindRoundTripsWithoutHiddenRows)
{
    struct Case {
        int kind;
        const char* table;
    } cases[] = {{DM_ZUNT0408, "ZUNT0408Value_Snap"},
                 {DM_ZUNT0612, "ZUNT0612Value_Snap"},
                 {DM_ZUNT0920, "ZUNT0920Value_Snap"},
                 {DM_ZUNT0612_40FLOOR, "ZUNT0612Value_Snap4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Kind DM_ZUNT0612_40FLOOR stores under the same "ZUNT0612Value_" prefix as DM_ZUNT0612.
        // By the time it runs, "Snap" is taken there, so it needs a name of its own.
        const std::string name = c.kind == DM_ZUNT0612_40FLOOR ? "Snap4" : "Snap";
        const auto params = sampleParams();
        ASSERT_EQ(oper_.SaveParamValuesToDB(4, c.kind, "V9", params, name, "2", "note", "2024_05_01__10_00_00"), 1);
        EXPECT_EQ(
            query("SELECT DevKind, Version, Engine, Explan FROM ZUNT_ParamAmendSave WHERE TableName = ?", {c.table}),
            (std::vector<std::vector<std::string>>{{std::to_string(c.kind), "V9", "2", "note"}}));
        // Three of the four records are stored, the hidden one being left out. A table name cannot
        // be bound as a parameter, so it is quoted into the statement, unlike the value in the
        // query above.
        EXPECT_EQ(cell("SELECT count(*) FROM " + platform::ado::QuoteIdentifier(c.table)), "3");

        auto readBack = sampleParams();
        for (auto& record : readBack) {
            // 12345 occurs nowhere in the stored data. A record still holding it was not touched
            // by the read, and any other value must have come from the table.
            record.CurValue = 12345;
            record.bNotAvailable = 0;
        }
        // ReadSavedParamTable takes no kind as an argument, so the kind is set on oper_ before the
        // call.
        oper_.m_nDeviceKind = c.kind;
        ASSERT_EQ(oper_.ReadSavedParamTable(4, readBack, c.table), 1);
        EXPECT_EQ(readBack[0].CurValue, 1);
        EXPECT_EQ(readBack[1].CurValue, 12345) << "hidden rows are not stored";
        EXPECT_EQ(readBack[2].CurValue, -1) << "a value never read comes back as not read";
        EXPECT_EQ(readBack[3].CurValue, 5);
        // The flag was reset to 0 above, so a 1 is set by the read itself. Of the four kinds, only
        // DM_ZUNT0920 marks a record whose stored value is -1 as not available.
        EXPECT_EQ(readBack[2].bNotAvailable, c.kind == DM_ZUNT0920 ? 1 : 0);
    }
}

TEST_F(SnapshotStoreTest, RefusedNamesWriteNothing)
{
    const auto params = sampleParams();
    // This snapshot has to exist before the cases run, because two of them clash with its name.
    // The database is captured after it, so it belongs to the state that must not change.
    ASSERT_EQ(oper_.SaveParamValuesToDB(4, DM_ZUNT0612, "V1", params, "Test1", "1", "", "2024_01_01__00_00_00"), 1);
    const auto before = databaseShape();
    struct Case {
        const char* name;
        int kind;
        const char* text;
    } cases[] = {
        {"test1", DM_ZUNT0612, "T82"},         // differs only in case
        {"TEST1", DM_ZUNT0612_40FLOOR, "T82"}, // kind 4 shares ZUNT0612's tables
        {"", DM_ZUNT0612, "T60"},
        {"bad_name", DM_ZUNT0612, "T322"},
        {"x\"; DROP TABLE ZUNT_UserInf; --", DM_ZUNT0612, "T322"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        EXPECT_EQ(oper_.SaveParamValuesToDB(4, c.kind, "V1", params, c.name, "1", "", "2024_01_02__00_00_00"), 0);
        // Each refusal shows exactly one message: T82 for a name in use, T60 for an empty one and
        // T322 for characters that are not allowed.
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(databaseShape(), before);
    }
}

TEST_F(SnapshotStoreTest, FailureAtAnyStepLeavesNothingBehind)
{
    const auto before = databaseShape();
    // The table cannot be created: a view holds its name (the name check lists only tables).
    execute("CREATE VIEW \"ZUNT0612Value_Blocked\" AS SELECT 1");
    // The view adds a line to the listing, so the first failure is compared with this state and
    // the second, after the view is dropped, with the earlier one.
    const auto withView = databaseShape();
    EXPECT_EQ(oper_.SaveParamValuesToDB(4, DM_ZUNT0612, "V1", sampleParams(), "Blocked", "1", "", "t"), 0);
    EXPECT_EQ(boxes_.texts().back(), "T84");
    EXPECT_EQ(databaseShape(), withView);
    execute("DROP VIEW \"ZUNT0612Value_Blocked\"");

    // The second row is refused.
    oper_.AdoConn()->CloseDb();
    {
        // The hook reaches only connections opened while this object lives, hence the close before
        // it and the reopening after it. SQLite asks the authorizer when it prepares a statement,
        // so the count is of prepared INSERTs: the first into the snapshot table passes and the
        // second is denied. The prefix keeps the catalogue table out of the count.
        FailingInserts failing("ZUNT0612Value_", 1);
        oper_.InitDB();
        oper_.SetDBPath(dbPath_.string());
        ASSERT_EQ(oper_.OpenDB("DBServer", DB_ACCESS), 1);
        boxes_.clear();
        EXPECT_EQ(oper_.SaveParamValuesToDB(4, DM_ZUNT0612, "V1", sampleParams(), "Half", "1", "", "t"), 0);
        EXPECT_EQ(boxes_.texts().back(), "T85");
    }
    // Both the new table and its catalogue row must be gone, including the row of data that was
    // accepted before the fault.
    EXPECT_EQ(databaseShape(), before);
    // And the same name can be stored once the fault is gone.
    oper_.AdoConn()->CloseDb();
    // The connection opened inside the block keeps its authorizer after the object is destroyed.
    // Only a newly opened one is free of the fault.
    oper_.InitDB();
    oper_.SetDBPath(dbPath_.string());
    ASSERT_EQ(oper_.OpenDB("DBServer", DB_ACCESS), 1);
    EXPECT_EQ(oper_.SaveParamValuesToDB(4, DM_ZUNT0612, "V1", sampleParams(), "Half", "1", "", "t"), 1);
}

TEST_F(SnapshotStoreTest, ReadingIntoTheConnectionMatchesMotorSpecificRowsByKind)
{
    // A ZUNT0612 table holding the Kind-10 record of F1-05, a snapshot row of F1-05 with Kind 11.
    execute("CREATE TABLE \"ZUNT0612Value_M\" (FunCode nvarchar(20), ValueV int, MinUnit int, Unit nvarchar(10), "
            "Amend int, Kind int)");
    // The int column keeps 7.9 as a real number, since SQLite converts only when nothing is lost;
    // the cut to 7 therefore happens while reading. F9-99 has no record in params and must be
    // passed over without failing the read.
    execute("INSERT INTO \"ZUNT0612Value_M\" VALUES ('F1-05', 9, 0, '', 0, 11), ('F0-00', 7.9, 0, '', 0, 1), "
            "('F9-99', 1, 0, '', 0, 0)");
    std::vector<strParamRec> params(2);
    params[0].FunCode = "F1-05";
    params[0].Kind = PK_NUMBER_ASYNC;
    params[1].FunCode = "F0-00";
    params[1].Kind = PK_OPTION;
    oper_.m_nDeviceKind = DM_ZUNT0612;
    // The read succeeds although two of the three rows fill no record, one because of its Kind and
    // one because of its code.
    ASSERT_EQ(oper_.ReadSavedParamTable(2, params, "ZUNT0612Value_M"), 1);
    EXPECT_EQ(params[0].CurValue, -1) << "a Kind-11 row does not fill a Kind-10 record";
    EXPECT_EQ(params[1].CurValue, 7) << "a fraction is cut toward zero";

    execute("CREATE TABLE \"ZUNT0612Value_Empty\" (FunCode nvarchar(20), ValueV int, MinUnit int, Unit nvarchar(10), "
            "Amend int, Kind int)");
    boxes_.clear();
    EXPECT_EQ(oper_.ReadSavedParamTable(2, params, "ZUNT0612Value_Empty"), 0);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"T88"});
    boxes_.clear();
    // The same empty table makes both reads return 0, but only the connection's read shows T88;
    // this one stays silent and leaves the message to its caller. The recorder is emptied in
    // between to tell them apart.
    EXPECT_EQ(oper_.ReadSavedParamValues(2, 2, 0, "ZUNT0612Value_Empty", params), 0);
    EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(SnapshotStoreTest, DataPageCopyTakesLanguageTextsByPositionAndSnapshotsByCode)
{
    // The counts given here, 12 and 3, are the ones passed to the reads below.
    ASSERT_EQ(oper_.GetModelParamCount(DM_ZUNT0612), 12);
    ASSERT_EQ(oper_.GetModelParamCount(DM_ZUNT0612_40FLOOR), 3);
    std::vector<strParamRec> chinese;
    std::vector<strParamRec> english;
    std::vector<str40FloorParamRec> floors;
    ASSERT_EQ(oper_.ReadModelParamTable(DM_ZUNT0612, LANG_CHINESE, 12, chinese, floors), 1);
    ASSERT_EQ(oper_.ReadModelParamTable(DM_ZUNT0612, LANG_ENGLISH, 12, english, floors), 1);
    // The 40-floor read fills floors and leaves the model's records in english alone, which the
    // checks on english further down depend on.
    ASSERT_EQ(oper_.ReadModelParamTable(DM_ZUNT0612_40FLOOR, LANG_ENGLISH, 3, english, floors), 1);

    EXPECT_EQ(chinese[0].FunCode, "F0-00") << "blanks are removed from codes";
    EXPECT_EQ(chinese[0].AreaTexts, (std::vector<std::string>{"0:键盘", "1:端子"}));
    EXPECT_EQ(chinese[0].MinUnit, 0) << "an option record ends with no decimals";
    EXPECT_EQ(chinese[4].MinUnit, 2);
    // The last record takes its options from the fault texts, which carry no "0:" or "1:" in
    // front.
    EXPECT_EQ(chinese[11].AreaTexts, (std::vector<std::string>{"无故障", "过流"}));
    EXPECT_EQ(english[0].Name, "Control mode");
    EXPECT_EQ(english[3].FunGroup, "F0 Basic");
    EXPECT_EQ(english[3].Name, "") << "a hidden record keeps an empty name";
    EXPECT_EQ(english[11].AreaTexts, (std::vector<std::string>{"No fault", "Over current"}));
    EXPECT_EQ(floors[0].Name, "Floor 50");
    EXPECT_TRUE(floors[0].AreaTexts.empty());
    EXPECT_EQ(floors[1].AreaTexts, (std::vector<std::string>{"0:A", "1:B"}));

    // A motor-type-2 snapshot whose code the copy holds as a Kind-12 and a Kind-13 record.
    english[5].FunCode = english[6].FunCode = "F1-0X";
    execute("CREATE TABLE \"ZUNT0612Value_Sync\" (FunCode nvarchar(20), ValueV int, MinUnit int, Unit nvarchar(10), "
            "Amend int, Kind int)");
    execute("INSERT INTO \"ZUNT0612Value_Sync\" VALUES ('F1-0X', 1, 3, 'rpm', 2, 13), ('F 0-00', 0, 0, '', 0, 1)");
    // With ENGINE_SYNC the Kind 13 row goes to record 6 and the Kind 12 record keeps -1. Besides
    // the value, which also lands in RefValue, the record takes over the stored decimals, unit and
    // Amend, the last as Operate.
    ASSERT_EQ(oper_.ReadSavedParamValues(DM_ZUNT0612, 12, ENGINE_SYNC, "ZUNT0612Value_Sync", english), 1);
    EXPECT_EQ(english[5].CurValue, -1);
    EXPECT_EQ(english[6].CurValue, 1);
    EXPECT_EQ(english[6].RefValue, 1);
    EXPECT_EQ(english[6].MinUnit, 3);
    EXPECT_EQ(english[6].UnitName, "rpm");
    EXPECT_EQ(english[6].Operate, 2);
    EXPECT_EQ(english[0].CurValue, 0) << "a stored code with blanks still finds its record";

    // Both motor types' rows under one code: each motor-specific record takes its own row only,
    // whichever comes last in the table.
    execute("CREATE TABLE \"ZUNT0612Value_Both\" (FunCode nvarchar(20), ValueV int, MinUnit int, Unit nvarchar(10), "
            "Amend int, Kind int)");
    // The Kind 13 row comes first and each value equals its Kind. A read that let the last row win
    // would put 12 into the synchronous record, where 13 is expected.
    execute("INSERT INTO \"ZUNT0612Value_Both\" VALUES ('F1-0X', 13, 0, '', 0, 13), ('F1-0X', 12, 0, '', 0, 12)");
    ASSERT_EQ(english[5].Kind, PK_OPTION_ASYNC);
    ASSERT_EQ(english[6].Kind, PK_OPTION_SYNC);
    // A motor type fills its own record and leaves the other at -1, while 0 selects neither and
    // fills both.
    const struct {
        int engine;
        int async;
        int sync;
    } cases[] = {{ENGINE_ASYNC, 12, -1}, {ENGINE_SYNC, -1, 13}, {0, 12, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        // The previous round leaves values behind, so both are set back to -1; otherwise a record
        // that should stay unread would still show the old 12 or 13.
        english[5].CurValue = english[6].CurValue = -1;
        ASSERT_EQ(oper_.ReadSavedParamValues(DM_ZUNT0612, 12, c.engine, "ZUNT0612Value_Both", english), 1);
        EXPECT_EQ(english[5].CurValue, c.async);
        EXPECT_EQ(english[6].CurValue, c.sync);
    }
}
