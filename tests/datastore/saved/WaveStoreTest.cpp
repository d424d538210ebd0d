// Wave recordings: the catalogue row, the stored samples, names that hold quoting characters,
// all-or-nothing on failure, and reading back with its refusals.
#include <gtest/gtest.h>

#include "FailingInserts.h"
#include "SavedTestDatabase.h"

using namespace saveddb;
using platform::ado::QuoteIdentifier;

namespace {

// Keeps together the three parts that SaveWaveToDB and ReadSavedWave take as separate arguments,
// so a stored recording and the one read back have the same shape.
struct Recording {
    strWaveTiming timing;
    WaveChannels channels;
    WaveSampleLists samples;
};

// Channels 1 and 3 enabled (2 and 0 decimals), three samples each.
Recording sampleRecording(int timeUnit = 100)
{
    Recording r;
    r.timing.TimeUnit = timeUnit;
    r.timing.StartTime = 100;
    r.timing.EndTime = 300;
    r.channels[0] = {1, 16, 18, 0x11223344, 2, 0, 2, 5, 0, 5, 0, 0, "Speed", "m/s"};
    r.channels[2] = {1, 16, 32, 0x1000, 0, 2, 0, 50, 0, 50, 0, 0, "Current", "A"};
    r.channels[1].AddHi = 99; // disabled: never stored
    for (int k = 0; k < 3; ++k) {
        // The raw number and the value differ on purpose, which shows which of them is stored: the
        // channel with 2 decimals stores its value, the one with 0 decimals its raw number (125,
        // not 1.25).
        r.samples[0].push_back({100 * (k + 1), 1234 + k, 12.344999f + k});
        r.samples[2].push_back({100 * (k + 1), 125 + k, 1.25f});
        r.samples[1].push_back({0, 7, 7.0f});
    }
    return r;
}

} // namespace

class WaveStoreTest : public SavedRecordsTest {};

TEST_F(WaveStoreTest, StoresEnabledChannelsPackedAndReadsThemBack)
{
    Recording r = sampleRecording();
    ASSERT_EQ(oper_.SaveWaveToDB(DM_ZUNT0612, "run1", "c", "2024_01_01__00_00_00", r.timing, r.channels, r.samples), 1);
    // The row begins with six cells for device, time, table, time unit, start and end. Four groups
    // of four follow, one per channel slot, then the channel count and the comment. Channel 3
    // moves up into the second slot because channel 2 is disabled, and unused slots hold "0" in
    // all four cells, the unit included.
    EXPECT_EQ(query("SELECT * FROM ZUNT_Wave"), (std::vector<std::vector<std::string>>{{"2",
                                                                                        "2024_01_01__00_00_00",
                                                                                        "ZUNT0612Wave_run1",
                                                                                        "100",
                                                                                        "100",
                                                                                        "300",
                                                                                        "16",
                                                                                        "18",
                                                                                        "2",
                                                                                        "m/s",
                                                                                        "16",
                                                                                        "32",
                                                                                        "0",
                                                                                        "A",
                                                                                        "0",
                                                                                        "0",
                                                                                        "0",
                                                                                        "0",
                                                                                        "0",
                                                                                        "0",
                                                                                        "0",
                                                                                        "0",
                                                                                        "2",
                                                                                        "c"}}));
    // One column per enabled channel, one row per sample. 12.344999 is expected as 12.35, although
    // a single rounding to two decimals would give 12.34, so a change to the rounding shows up
    // here.
    EXPECT_EQ(query("SELECT * FROM \"ZUNT0612Wave_run1\" ORDER BY rowid"),
              (std::vector<std::vector<std::string>>{{"12.35", "125"}, {"13.35", "126"}, {"14.35", "127"}}));

    Recording back;
    back.samples[3].push_back({1, 2, 3.0f}); // lists past the stored channels keep what they hold
    int kind = 0;
    oper_.m_nDeviceKind = DM_ZUNT0612;
    ASSERT_EQ(oper_.ReadSavedWave(kind, "ZUNT0612Wave_run1", back.timing, back.channels, back.samples), 1);
    EXPECT_EQ(kind, DM_ZUNT0612);
    EXPECT_EQ(back.channels[0].bEnabled, 1);
    EXPECT_EQ(back.channels[0].AddLo, 18);
    // The index is not among the stored cells but follows from the low byte: 18 lies within 16..20
    // and gives 2.
    EXPECT_EQ(back.channels[0].WaveInfIndex, 2);
    EXPECT_EQ(back.channels[1].AddLo, 32);
    EXPECT_EQ(back.channels[1].WaveInfIndex, 0) << "a low byte outside 16..20 keeps the index";
    EXPECT_EQ(back.channels[1].UnitName, "A");
    EXPECT_EQ(back.channels[2].bEnabled, 0);
    ASSERT_EQ(back.samples[0].size(), 3u);
    // Sample times are not in the table; they are rebuilt from the catalogue row as start plus
    // position times unit, here 100 + 1 * 100 = 200.
    EXPECT_EQ(back.samples[0][1].Time, 200);
    EXPECT_FLOAT_EQ(back.samples[0][1].Value, 13.35f);
    // Only one of the two numbers was stored per channel, so the other comes back as 0: the raw
    // number for a channel with decimals, the value for one without.
    EXPECT_EQ(back.samples[0][1].RawValue, 0);
    EXPECT_EQ(back.samples[1][2].RawValue, 127);
    EXPECT_EQ(back.samples[1][2].Value, 0.0f);
    EXPECT_EQ(back.samples[3].size(), 1u);
    // A division spans 100 time units: 100 * 100 = 10000 here, and 2 * 100 = 200 in the ZUNT0920
    // test.
    EXPECT_EQ(back.timing.DivisionTime, 10000);
    EXPECT_EQ(back.timing.Delay, 0);
}

TEST_F(WaveStoreTest, TimeBaseAndAddressesFollowTheKind)
{
    Recording r = sampleRecording(2);
    r.timing.StartTime = 1502;
    ASSERT_EQ(oper_.SaveWaveToDB(DM_ZUNT0920, "cache", "", "t", r.timing, r.channels, r.samples), 1);
    // For ZUNT0920 both address cells hold the channel's whole address, 0x11223344 = 287454020, in
    // place of the two bytes 16 and 18 that ZUNT0612 stores.
    EXPECT_EQ(query("SELECT Device, TimeUnit, Addr11, Addr12 FROM ZUNT_Wave"),
              (std::vector<std::vector<std::string>>{{"3", "2", "287454020", "287454020"}}));
    Recording back;
    // Starts at a different kind from the stored one, so the check below shows that the read sets
    // it.
    int kind = 1;
    oper_.m_nDeviceKind = DM_ZUNT0920;
    ASSERT_EQ(oper_.ReadSavedWave(kind, "ZUNT0920Wave_cache", back.timing, back.channels, back.samples), 1);
    EXPECT_EQ(kind, DM_ZUNT0920);
    EXPECT_EQ(back.channels[0].Addr, 0x11223344);
    // The start 1502 comes back as a Delay of 15, while the ZUNT0612 recording that starts at 100
    // gives 0. The sample times still count from the full start: 1502 + 2 * 2 = 1506.
    EXPECT_EQ(back.timing.Delay, 15);
    EXPECT_EQ(back.timing.DivisionTime, 200);
    EXPECT_EQ(back.samples[0][2].Time, 1506);

    // A time unit of 20 does not stop the store for this kind: the call returns 1 and the
    // catalogue cell is left empty. The refusal comes only when the recording is read.
    Recording odd = sampleRecording(20);
    ASSERT_EQ(oper_.SaveWaveToDB(DM_ZUNT0612_40FLOOR, "odd", "", "t", odd.timing, odd.channels, odd.samples), 1);
    // Selected by table name because the ZUNT0920 recording is in the catalogue too. The 40-floor
    // kind shares the "ZUNT0612Wave_" prefix, and only the Device cell, 4, tells it apart.
    EXPECT_EQ(query("SELECT Device, TimeUnit FROM ZUNT_Wave WHERE TableName = 'ZUNT0612Wave_odd'"),
              (std::vector<std::vector<std::string>>{{"4", ""}}));
    kind = 0;
    boxes_.clear();
    EXPECT_EQ(oper_.ReadSavedWave(kind, "ZUNT0612Wave_odd", back.timing, back.channels, back.samples), 0)
        << "an empty TimeUnit gives no time base";
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"T91"});
}

TEST_F(WaveStoreTest, NamesWithQuotingCharactersAndCjkRoundTrip)
{
    // Wave names may hold characters that snapshot names may not: the DROP TABLE text is refused
    // there with T322 but is an ordinary name here. It becomes part of a table name, so every
    // statement has to quote it.
    const std::vector<std::string> names = {"it's", "say \"hi\"", "a]b", "x; DROP TABLE ZUNT_UserInf; --", "电梯运行"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Recording r = sampleRecording();
        ASSERT_EQ(oper_.SaveWaveToDB(DM_ZUNT0612, name, "comment " + name, "t", r.timing, r.channels, r.samples), 1);
        Recording back;
        int kind = 0;
        ASSERT_EQ(oper_.ReadSavedWave(kind, "ZUNT0612Wave_" + name, back.timing, back.channels, back.samples), 1);
        EXPECT_EQ(back.samples[1].size(), 3u);
        std::string comment;
        // The comment repeats the name, so the quoting characters also pass through a stored value
        // and through the lookup by table name.
        ASSERT_EQ(oper_.GetWaveExplan("ZUNT0612Wave_" + name, comment), 1);
        EXPECT_EQ(comment, "comment " + name);
    }
    // The user table still exists with its one row, so the name containing DROP TABLE was never
    // run as SQL.
    EXPECT_EQ(cell("SELECT count(*) FROM ZUNT_UserInf"), "1");
}

TEST_F(WaveStoreTest, RefusedOrFailedStoresLeaveNothingBehind)
{
    Recording r = sampleRecording();
    // Takes the name "Run", so that "RUN" in the cases below clashes with it by case alone.
    ASSERT_EQ(oper_.SaveWaveToDB(DM_ZUNT0612, "Run", "", "t", r.timing, r.channels, r.samples), 1);
    const auto before = databaseShape();
    Recording none = sampleRecording();
    for (auto& channel : none.channels)
        channel.bEnabled = 0;
    // T89 covers three different causes: a control character in the name, a name that is not valid
    // UTF-8 (the byte C3 opens a two-byte character and nothing follows), and a recording with no
    // enabled channel.
    struct Case {
        std::string name;
        const Recording* recording;
        const char* text;
    } cases[] = {{"RUN", &r, "T82"},
                 {"", &r, "T60"},
                 {"tab\there", &r, "T89"},
                 {std::string("bad\xC3", 4), &r, "T89"},
                 {"nothing", &none, "T89"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        EXPECT_EQ(oper_.SaveWaveToDB(DM_ZUNT0612, c.name, "", "t", c.recording->timing, c.recording->channels,
                                     c.recording->samples),
                  0);
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(databaseShape(), before);
    }

    oper_.AdoConn()->CloseDb();
    // Created after the old connection is closed and before the new one is opened, because only
    // connections opened during its life are affected. It allows two sample rows, so the third and
    // last one is denied.
    FailingInserts failing("ZUNT0612Wave_", 2);
    oper_.InitDB();
    oper_.SetDBPath(dbPath_.string());
    ASSERT_EQ(oper_.OpenDB("DBServer", DB_ACCESS), 1);
    boxes_.clear();
    EXPECT_EQ(oper_.SaveWaveToDB(DM_ZUNT0612, "half", "", "t", r.timing, r.channels, r.samples), 0);
    // Only the last message is checked. T90 reports a store that failed while writing, as opposed
    // to T89, which refuses one before it starts.
    EXPECT_EQ(boxes_.texts().back(), "T90");
    EXPECT_EQ(databaseShape(), before) << "no half-written recording is listed";
}

TEST_F(WaveStoreTest, ReadingRefusesUnusableCatalogueRows)
{
    Recording r = sampleRecording();
    ASSERT_EQ(oper_.SaveWaveToDB(DM_ZUNT0612, "w", "", "t", r.timing, r.channels, r.samples), 1);
    // Five channels exceed the four slots of a catalogue row, three exceed the two columns this
    // recording's table has, and a unit of zero or below gives no usable time base.
    struct Case {
        const char* update;
    } cases[] = {{"ChannelNum = 5"}, {"TimeUnit = '0'"}, {"TimeUnit = '-40'"}, {"ChannelNum = 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        // No WHERE is needed, as the catalogue holds this one recording.
        execute(std::string("UPDATE ZUNT_Wave SET ") + c.update);
        Recording back;
        // A marker sample: if the read emptied or filled the lists before finding the row
        // unusable, the size below would no longer be 1.
        back.samples[0].push_back({9, 9, 9.0f});
        int kind = 0;
        boxes_.clear();
        EXPECT_EQ(oper_.ReadSavedWave(kind, "ZUNT0612Wave_w", back.timing, back.channels, back.samples), 0);
        EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"T91"});
        EXPECT_EQ(back.samples[0].size(), 1u) << "no sample list is touched";
        // Puts both cells back, whichever was changed, so the next case differs from a good row in
        // one cell only.
        execute("UPDATE ZUNT_Wave SET ChannelNum = 2, TimeUnit = '100'");
    }
    Recording back;
    int kind = 0;
    boxes_.clear();
    // A name absent from the catalogue ends with the same message as an unusable row, and kind
    // keeps the value the caller gave it.
    EXPECT_EQ(oper_.ReadSavedWave(kind, "ZUNT0612Wave_missing", back.timing, back.channels, back.samples), 0);
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"T91"});
    EXPECT_EQ(kind, 0);
}
