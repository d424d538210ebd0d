// The saved-records catalogue: lists in save-time order, comments, and deleting records.
#include <gtest/gtest.h>

#include "SavedTestDatabase.h"

using namespace saveddb;

// Adds short ways to store a minimal snapshot or recording. Their ASSERT macros leave only the
// helper, so a test carries on after a failed store.
class CatalogueTest : public SavedRecordsTest {
protected:
    // The comment is always "c " plus the name, which lets the tests work out the expected text.
    void storeSnapshot(int kind, const std::string& name, const std::string& engine, const std::string& time)
    {
        std::vector<strParamRec> params(1);
        params[0].FunCode = "F0-00";
        ASSERT_EQ(oper_.SaveParamValuesToDB(1, kind, "V1", params, name, engine, "c " + name, time), 1);
    }
    void storeWave(int kind, const std::string& name, const std::string& time)
    {
        WaveChannels channels;
        channels[0].bEnabled = 1;
        WaveSampleLists samples;
        samples[0].push_back({100, 1, 1.0f});
        ASSERT_EQ(oper_.SaveWaveToDB(kind, name, "c " + name, time, {}, channels, samples), 1);
    }
};

TEST_F(CatalogueTest, ListsComeInSaveTimeOrderWithTheirShapes)
{
    // Stored out of time order on purpose. The times have fixed-width fields from year to second,
    // so ordering them as text is also ordering by time: A, C, B.
    storeSnapshot(DM_ZUNT0612, "B", "1", "2024_02_01__00_00_00");
    storeSnapshot(DM_ZUNT0612_40FLOOR, "A", "1", "2023_12_31__23_59_59");
    storeSnapshot(DM_ZUNT0612_40FLOOR, "C", "2", "2024_01_15__08_00_00");
    storeWave(DM_ZUNT0920, "run_2", "2024_03_01__00_00_00");
    storeWave(DM_ZUNT0408, "early", "2022_01_01__00_00_00");

    std::vector<strSaveParamTableName> snapshots;
    std::vector<std::string> recordings;
    ASSERT_EQ(oper_.ReadSavedLists(snapshots, recordings), 1);
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0].RecordName, "A");
    EXPECT_EQ(snapshots[0].DevKind, "4");
    // The 40-floor variant shares the ZUNT0612 table prefix, so only DevKind "4" tells it apart.
    EXPECT_EQ(snapshots[0].TableName, "ZUNT0612Value_A");
    EXPECT_EQ(snapshots[1].RecordName, "C");
    EXPECT_EQ(snapshots[1].Engine, 2);
    EXPECT_EQ(snapshots[2].Explan, "c B");
    // A flat list with five strings per recording: kind, an empty string, time, record name and
    // comment.
    EXPECT_EQ(recordings, (std::vector<std::string>{"1", "", "2022_01_01__00_00_00", "early", "c early", "3", "",
                                                    "2024_03_01__00_00_00", "run_2", "c run_2"}));

    std::vector<std::string> chooser;
    // Filters by kind and engine: B has another kind and C another engine, so only A remains.
    ASSERT_EQ(oper_.ReadParamSaveList(DM_ZUNT0612_40FLOOR, ENGINE_ASYNC, chooser), 1);
    EXPECT_EQ(chooser, (std::vector<std::string>{"4", "V1", "2023_12_31__23_59_59", "ZUNT0612Value_A", "1"}));
    std::vector<std::string> waves;
    ASSERT_EQ(oper_.ReadWaveList(waves), 1);
    // Four strings per recording here, with the full table name in place of the record name and no
    // comment.
    EXPECT_EQ(waves, (std::vector<std::string>{"1", "", "2022_01_01__00_00_00", "ZUNT0408Wave_early", "3", "",
                                               "2024_03_01__00_00_00", "ZUNT0920Wave_run_2"}));
    EXPECT_EQ(CDBOper::RecordNameOf("NoUnderscore"), "NoUnderscore");
}

TEST_F(CatalogueTest, CommentsAreMatchedAsTypedAndMissingRowsSaySo)
{
    // The apostrophe ends up in the table name and in later lookups, so it must be matched as
    // plain text.
    storeWave(DM_ZUNT0612, "it's", "t");
    ASSERT_EQ(oper_.UpdateSavedExplan(2, "new 'quoted' comment", "ZUNT0612Wave_it's"), 1);
    std::string comment = "unchanged";
    ASSERT_EQ(oper_.GetWaveExplan("ZUNT0612Wave_it's", comment), 1);
    EXPECT_EQ(comment, "new 'quoted' comment");

    // Set back so that the check below shows that a failed read leaves the caller's string alone.
    comment = "unchanged";
    EXPECT_EQ(oper_.GetParamSaveExplan("ZUNT0612Value_none", comment), 0);
    EXPECT_EQ(oper_.GetWaveExplan("ZUNT0612Wave_none", comment), 0);
    EXPECT_EQ(comment, "unchanged");
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"T87", "T91"}));
    // An update that matches no row still returns 1, unlike the two reads above.
    EXPECT_EQ(oper_.UpdateSavedExplan(1, "x", "ZUNT0612Value_none"), 1);
}

TEST_F(CatalogueTest, DeleteRemovesOneRowAndItsTableOnly)
{
    storeSnapshot(DM_ZUNT0612, "Keep", "1", "t1");
    storeSnapshot(DM_ZUNT0612, "Gone", "1", "t2");
    storeWave(DM_ZUNT0612, "w", "t3");
    // Lists the record tables only. An unescaped '_' in LIKE matches any character, so it is
    // escaped; the second pattern leaves out model tables such as ZUNT0612_Param.
    const auto tables = [&] {
        return query("SELECT name FROM sqlite_master WHERE name LIKE 'ZUNT0612%\\_%' ESCAPE '\\' "
                     "AND name NOT LIKE 'ZUNT0612\\_%' ESCAPE '\\' ORDER BY name");
    };

    ASSERT_EQ(oper_.DeleteSavedRecord(1, "ZUNT0612Value_Gone"), 1);
    EXPECT_EQ(tables(), (std::vector<std::vector<std::string>>{{"ZUNT0612Value_Keep"}, {"ZUNT0612Wave_w"}}));
    EXPECT_EQ(cell("SELECT group_concat(TableName) FROM ZUNT_ParamAmendSave"), "ZUNT0612Value_Keep");

    // A table name that the chosen catalogue does not hold: nothing is dropped.
    const auto before = databaseShape();
    // One name is in neither catalogue and two belong to the other one. Selector 1 means snapshots
    // and 2 recordings, and each reports a missing row with its own text.
    for (const auto& [selector, name, text] : std::vector<std::tuple<int, std::string, std::string>>{
             {1, "ZUNT_UserInf", "T87"}, {1, "ZUNT0612Wave_w", "T87"}, {2, "ZUNT0612Value_Keep", "T91"}}) {
        SCOPED_TRACE(name);
        boxes_.clear();
        EXPECT_EQ(oper_.DeleteSavedRecord(selector, name), 0);
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{text});
        EXPECT_EQ(databaseShape(), before);
    }

    // The record table is already gone: the row goes, and the user is told.
    execute("DROP TABLE \"ZUNT0612Wave_w\"");
    boxes_.clear();
    // Returns 0 although the catalogue row is removed, so 0 does not mean that nothing changed.
    EXPECT_EQ(oper_.DeleteSavedRecord(2, "ZUNT0612Wave_w"), 0);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"T92"});
    std::vector<strSaveParamTableName> snapshots;
    std::vector<std::string> recordings;
    ASSERT_EQ(oper_.ReadSavedLists(snapshots, recordings), 1);
    EXPECT_TRUE(recordings.empty());
    EXPECT_EQ(snapshots.size(), 1u);
}
