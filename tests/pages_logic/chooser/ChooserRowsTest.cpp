// The chooser's rules that need no window: save time, name rule, the recording summary, the
// list rows from the catalogue texts and the table a row stands for.
#include <gtest/gtest.h>

#include "pages/logic/chooser/ChooserRows.h"
#include "records/Enums.h"
#include "tests/support/LocalTime.h"

using namespace chooser;

// Each field after the year is padded to two digits and a double underscore parts date from time.
// For 1 February 2025, 9:05:03, that gives 2025_02_01__09_05_03, so texts with four-digit years
// sort in time order when compared as plain strings.
TEST(ChooserRowsTest, SaveTimeHasFixedWidthFields)
{
    const std::tm at = testsupport::LocalTime(2025, 2, 1, 9, 5, 3);
    EXPECT_EQ(SaveTimeText(at), "2025_02_01__09_05_03");
}

TEST(ChooserRowsTest, SnapshotNamesTakeAsciiLettersAndDigitsOnly)
{
    // The empty name passes this rule although TableNameOf forms no table name from it, so passing
    // here does not mean that a table can be named.
    for (const char* good : {"", "Test1", "ABCxyz09"})
        EXPECT_TRUE(IsValidRecordName(good)) << good;
    // The escaped bytes are UTF-8 letters outside ASCII: they are letters to a reader, yet their
    // bytes must not count as such.
    for (const char* bad : {"a_b", "a b", "caf\xC3\xA9", "x-1", "a'b", "\xE6\xB5\x8B"})
        EXPECT_FALSE(IsValidRecordName(bad)) << bad;
    EXPECT_EQ(MotorText(ENGINE_UNKNOWN), "0");
    EXPECT_EQ(MotorText(ENGINE_ASYNC), "1");
    EXPECT_EQ(MotorText(ENGINE_SYNC), "2");
    // A motor number beyond the three known ones gives an empty text instead of being printed as a
    // number.
    EXPECT_EQ(MotorText(7), "");
}

TEST(ChooserRowsTest, WaveSummaryListsEnabledChannelsAndThePeriodWordOfKnownSpacings)
{
    WaveChannels channels{};
    const auto channel = [&channels](std::size_t c, std::uint8_t enabled, const char* name, const char* unit) {
        channels[c].bEnabled = enabled;
        channels[c].Name = name;
        channels[c].UnitName = unit;
    };
    channel(0, 1, "Speed", "m/s");
    channel(1, 0, "Off", "A");
    channel(2, 1, "Current", "A");
    strWaveTiming timing;
    timing.PixelTime = 100;
    timing.StartTime = 100;
    timing.EndTime = 70000;
    // The leading number is the channel's index and not a running count: with channel 1 switched
    // off the lines read 0 and 2. An empty line parts the channels from the timing.
    EXPECT_EQ(WaveSummary(channels, timing), "0: Speed(m/s)\r\n2: Current(A)\r\n\r\n100ms:  100--70000");
    timing.PixelTime = 200; // interval factor 2
    // A spacing without a period word loses only that word; the two blanks and the time range
    // stay.
    EXPECT_EQ(WaveSummary(channels, timing), "0: Speed(m/s)\r\n2: Current(A)\r\n\r\n  100--70000");
    timing.PixelTime = 2;
    EXPECT_EQ(WaveSummary(channels, timing), "0: Speed(m/s)\r\n2: Current(A)\r\n\r\n2ms:  100--70000");
}

TEST(ChooserRowsTest, SnapshotRowsNameModelAndMotorAndDropAnIncompleteRow)
{
    // Five texts make one row: id, version, save time, table name and motor number. The fourth row
    // stops after two texts, so three rows must come out.
    const std::vector<std::string> catalogue{"1", "V1", "2024_01_01__00_00_00", "ZUNT0408Value_A_b",   "",
                                             "4", "V4", "2024_01_02__00_00_00", "ZUNT0612Value_Forty", "1",
                                             "3", "V3", "2024_01_03__00_00_00", "ZUNT0920Value_C",     "2",
                                             "2", "V2"};
    // The motor words go in with Sync first, while the numbers run 1 for async and 2 for sync.
    const std::vector<ListRow> rows = SnapshotRows(catalogue, {"Sync", "Async"});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].model, "ZUNT0408");
    EXPECT_EQ(rows[0].recordName, "A_b"); // after the first '_' only
    EXPECT_EQ(rows[0].motor, "0:NULL");
    // The table name carries only ZUNT0612; the list shows it with the suffix, which TableNameOf
    // has to take off again.
    EXPECT_EQ(rows[1].model, "ZUNT0612_40Floor");
    EXPECT_EQ(rows[1].motor, "1:Async");
    EXPECT_EQ(rows[2].motor, "2:Sync");
    EXPECT_EQ(rows[2].version, "V3");
    EXPECT_EQ(rows[2].saveTime, "2024_01_03__00_00_00");
    for (const auto& [column, engine] :
         std::vector<std::pair<std::string, int>>{{"0:NULL", 0}, {"1:Async", 1}, {"2:Sync", 2}, {"", 0}, {"x", 0}})
        EXPECT_EQ(EngineOfMotorColumn(column), engine) << column;
}

TEST(ChooserRowsTest, FamilyFilterKeepsOnlyTheCallersModels)
{
    // Wave rows have four texts, without a motor number. The last table name belongs to none of
    // the known models.
    const std::vector<std::string> catalogue{"1", "", "t1", "ZUNT0408Wave_A",
                                             "2", "", "t2", "ZUNT0612Wave_B",
                                             "3", "", "t3", "ZUNT0920Wave_C",
                                             "4", "", "t4", "ZUNT0612Wave_D",
                                             "9", "", "t9", "X_E"};
    const auto names = [](const std::vector<ListRow>& rows) {
        std::string all;
        for (const ListRow& row : rows)
            all += row.recordName;
        return all;
    };
    // With the filter off the caller's model has no influence and the catalogue order is kept.
    EXPECT_EQ(names(WaveRows(catalogue, false, DM_ZUNT0612_40FLOOR)), "ABCDE");
    struct Case {
        int caller;
        const char* listed;
    } cases[] = {
        {DM_ZUNT0408, "AE"}, {DM_ZUNT0612, "BDE"}, {DM_ZUNT0612_40FLOOR, "BDE"}, {DM_ZUNT0920, "CE"}, {DM_NONE, "E"}};
    // Row E, of no known model, is listed for every caller, and is all that DM_NONE sees. Both
    // ZUNT0612 variants share B and D.
    for (const Case& c : cases)
        EXPECT_EQ(names(WaveRows(catalogue, true, c.caller)), c.listed) << c.caller;
    EXPECT_EQ(WaveRows(catalogue, false, 0)[3].model, "ZUNT0612_40Floor");
}

TEST(ChooserRowsTest, TableNameIsTheModelWordKindWordAndRecordName)
{
    EXPECT_EQ(TableNameOf("ZUNT0612_40Floor", "Forty", RecordKind::Snapshot), "ZUNT0612Value_Forty");
    EXPECT_EQ(TableNameOf("ZUNT0920", "C", RecordKind::Wave), "ZUNT0920Wave_C");
    // A missing model or record name gives an empty text, never half a table name.
    EXPECT_EQ(TableNameOf("", "C", RecordKind::Wave), "");
    EXPECT_EQ(TableNameOf("ZUNT0408", "", RecordKind::Snapshot), "");
    EXPECT_TRUE(IsFamilyTableName("ZUNT0408Value_A"));
    EXPECT_FALSE(IsFamilyTableName("9Wave_E"));
    EXPECT_FALSE(IsFamilyTableName(""));
}
