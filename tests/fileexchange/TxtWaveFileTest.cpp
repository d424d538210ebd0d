// The TXT wave file: its lines in code page 936, reading it back into channels, time axis
// and samples, the model check, and refusals that change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "FileExchangeTestSupport.h"
#include "records/Enums.h"
#include "records/WaveRecords.h"
#include "fileexchange/CTxtDataIO.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "platform/TextCodec.h"
#include "tests/support/LocalTime.h"

using platform::MessageBoxRecorder;

namespace {

// "乢" is one of the GBK characters whose second byte is 0x5F, the code of '_'.
const std::string kNameWithUnderscoreByte = "乢速度";

// Fixes the "Day:" and "Time:" lines, so that the whole file can be compared.
std::tm fixedTime() { return testsupport::LocalTime(2025, 12, 31, 23, 59, 58); }

// Fills both forms of the address: the two bytes and Addr, which joins them, so 0x10 and 18 give
// 4096 + 18 = 4114. Which form is written depends on the model; a test that changes one of them
// has to keep the other in mind.
strChannelRec channel(std::string name, int minUnit, float showMin, float showMax, int addHi, int addLo,
                      std::string unit)
{
    strChannelRec rec;
    rec.bEnabled = 1;
    rec.Name = std::move(name);
    rec.MinUnit = minUnit;
    rec.ShowMin = showMin;
    rec.ShowMax = showMax;
    rec.AddHi = static_cast<std::uint8_t>(addHi);
    rec.AddLo = static_cast<std::uint8_t>(addLo);
    rec.Addr = addHi * 256 + addLo;
    rec.UnitName = std::move(unit);
    return rec;
}

// Sets only the three values the wave file carries. The view, division and delay fields are worked
// out by the reader.
strWaveTiming timing(int timeUnit, int start, int end)
{
    strWaveTiming t;
    t.TimeUnit = timeUnit;
    t.StartTime = start;
    t.EndTime = end;
    return t;
}

// Channels 2 and 4 in use (1 and 3 off), three samples each.
struct Recording {
    WaveChannels channels;
    WaveSampleLists lists;
    Recording()
    {
        // The gaps at 0 and 2 matter: the file lists only used channels, so these two come back as
        // channels 0 and 1.
        channels[1] = channel(kNameWithUnderscoreByte, 0, -100, 100, 0x10, 18, "r/min");
        channels[3] = channel("Current", 2, 0, 1.5f, 0x10, 3, "A_rms");
        for (int k = 0; k < 3; ++k) {
            // A channel without decimals is written from RawValue, one with decimals from Value.
            // Each sample leaves the other field at 0, so a mix-up would show as zeros in the
            // file.
            lists[1].push_back({100 * (k + 1), 1000 + k, 0});
            lists[3].push_back({100 * (k + 1), 0, 1.2f + static_cast<float>(k)});
        }
    }
};

// Like the helpers above, this records a failed write without stopping the test. The result is in
// code page 936, not UTF-8, so text outside ASCII has to go through cp936() before it is compared.
std::string writeFile(int model, const Recording& recording, const strWaveTiming& t)
{
    CTxtDataIO io;
    io.SetLocalTimeSource(fixedTime);
    std::ostringstream out;
    EXPECT_TRUE(io.WriteWaveTxt(model, recording.channels, t, recording.lists, out));
    return out.str();
}

std::string cp936(const std::string& utf8)
{
    std::string out;
    EXPECT_TRUE(platform::utf8ToCp936(utf8, out));
    return out;
}

// What the wave plot hands the reader: cleared channels and empty lists.
struct Target {
    int model = 0;
    WaveChannels channels;
    strWaveTiming timing;
    WaveSampleLists lists;
};

// Without a text table the reader works with a null pointer; tests that check a message pass
// numbered texts, which show which entry was used.
bool readInto(Target& target, const std::string& file, bool check, const std::vector<std::string>* texts = nullptr)
{
    CTxtDataIO io;
    io.m_pSoftLanguage = texts;
    std::istringstream in(file);
    return io.ReadWaveTxt(check, target.model, target.channels, target.timing, target.lists, in);
}

} // namespace

// Model 4 is written with the word ZUNT0612, the same as model 2, so a wave file can't tell the
// two apart. The limits follow the channel's decimals ("-100" but "0.00"). Each sample row has one
// value per used channel, with a blank after each, and no time.
TEST(TxtWaveFile, WritesUsedChannelsInCodePage936)
{
    const std::string file = writeFile(DM_ZUNT0612_40FLOOR, Recording(), timing(100, 100, 300));
    const std::string expected = "Quellan Wave Date Inf Table\r\n\r\nZUNT0612\r\n\r\n\r\n"
                                 "Day: 2025_12_31\r\nTime: 23_59_58\r\n\r\n"
                                 "TimeUnit: 100\r\nStartTime: 100\r\nEndTime: 300\r\n\r\n"
                                 "Channel Num: 2\r\n"
                                 + cp936(kNameWithUnderscoreByte)
                                 + "_0_-100_100_16_18_r/min\r\n"
                                   "Current_2_0.00_1.50_16_3_A_rms\r\n\r\n"
                                   "1000 1.20 \r\n1001 2.20 \r\n1002 3.20 \r\nEnd";
    EXPECT_EQ(file, expected);
}

// Channel fields are separated by '_', which also occurs as the second byte of a character in the
// first name and as plain text in the unit "A_rms". A reader that split the raw bytes at every '_'
// would shift the fields of both channels.
TEST(TxtWaveFile, ReadsBackIntoTheFirstChannelsWithItsTimeAxis)
{
    Target target;
    ASSERT_TRUE(readInto(target, writeFile(DM_ZUNT0612, Recording(), timing(100, 100, 300)), false));
    EXPECT_EQ(target.model, DM_ZUNT0612);

    const strChannelRec& speed = target.channels[0];
    EXPECT_EQ(speed.bEnabled, 1);
    EXPECT_EQ(speed.ChannelNo, 0);
    EXPECT_EQ(speed.Name, "") << "the name is not read back";
    EXPECT_EQ(speed.MinUnit, 0);
    EXPECT_FLOAT_EQ(speed.ShowMin, -100);
    EXPECT_FLOAT_EQ(speed.ShowMax, 100);
    EXPECT_EQ(speed.AddHi, 16);
    EXPECT_EQ(speed.AddLo, 18);
    // The low address byte 18, counted from 16, gives definition 2.
    EXPECT_EQ(speed.WaveInfIndex, 2);
    EXPECT_EQ(speed.UnitName, "r/min");

    const strChannelRec& current = target.channels[1];
    EXPECT_EQ(current.ChannelNo, 1);
    EXPECT_EQ(current.MinUnit, 2);
    EXPECT_FLOAT_EQ(current.ShowMax, 1.5f);
    EXPECT_EQ(current.AddLo, 3);
    EXPECT_EQ(current.WaveInfIndex, 0) << "an address outside 16..20 names no definition";
    EXPECT_EQ(current.UnitName, "A_rms") << "the unit keeps its '_'";
    EXPECT_EQ(target.channels[2].bEnabled, 0);
    EXPECT_EQ(target.channels[3].bEnabled, 0);

    ASSERT_EQ(target.lists[0].size(), 3u);
    ASSERT_EQ(target.lists[1].size(), 3u);
    EXPECT_TRUE(target.lists[2].empty() && target.lists[3].empty());
    for (int r = 0; r < 3; ++r) {
        // The rows carry no time, so it is rebuilt as StartTime plus row times TimeUnit: 100, 200,
        // 300.
        EXPECT_EQ(target.lists[0][r].Time, 100 + 100 * r);
        EXPECT_EQ(target.lists[0][r].RawValue, 1000 + r);
        EXPECT_FLOAT_EQ(target.lists[0][r].Value, 0.0f);
        EXPECT_EQ(target.lists[1][r].RawValue, 0);
        // The reader's value lies 0.00005 above the printed one, so 1.20 comes back as 1.20005.
        // The comparison allows only a few units in the last place, so a plain 1.2 would fail.
        EXPECT_FLOAT_EQ(target.lists[1][r].Value, 1.20005f + r);
    }

    EXPECT_EQ(target.timing.TimeUnit, 100);
    EXPECT_EQ(target.timing.PixelTime, 100);
    EXPECT_EQ(target.timing.StartTime, 100);
    EXPECT_EQ(target.timing.ViewStart, 100);
    EXPECT_EQ(target.timing.EndTime, 300);
    EXPECT_EQ(target.timing.ViewEnd, 300);
    EXPECT_EQ(target.timing.DivisionCount, 7);
    // One hundred time units of 100.
    EXPECT_EQ(target.timing.DivisionTime, 10000);
    EXPECT_EQ(target.timing.Delay, 0);
}

// The delay is (start - unit) / 100, cut toward zero: (4002 - 2) / 100 = 40. With the earliest
// start and a unit of 40 the difference is -2147483688, below the 32-bit range, so it has to be
// formed in a wider type; it gives -21474836. The last sample's time comes from the row count and
// not from EndTime, which is just start + 10 here.
TEST(TxtWaveFile, DelayFollowsFromStartTimeAndTimeUnit)
{
    struct Case {
        int timeUnit, start, delay;
    };
    constexpr int kEarliest = std::numeric_limits<std::int32_t>::min();
    for (const Case& c : {Case{2, 4002, 40}, Case{100, 100, 0}, Case{40, 40, 0}, Case{2, 2, 0},
                          Case{40, kEarliest, -21474836}, Case{100000, kEarliest, -21475836}}) {
        SCOPED_TRACE(c.start);
        Target target;
        ASSERT_TRUE(
            readInto(target, writeFile(DM_ZUNT0920, Recording(), timing(c.timeUnit, c.start, c.start + 10)), false));
        EXPECT_EQ(target.timing.Delay, c.delay);
        EXPECT_EQ(target.timing.DivisionTime, c.timeUnit * 100);
        ASSERT_EQ(target.lists[0].size(), 3u);
        EXPECT_EQ(target.lists[0].back().Time, c.start + 2 * c.timeUnit);
    }
}

TEST(TxtWaveFile, Model3CarriesTheChannelCodeAndAFixedSecondField)
{
    Recording recording;
    // 0x00190003 is 25 * 65536 + 3 = 1638403, the number expected in the file. The address bytes
    // set by channel() still hold 0x10 and 18, so the test also shows that model 3 ignores them.
    recording.channels[1].Addr = 0x00190003;
    const std::string file = writeFile(DM_ZUNT0920, recording, timing(40, 40, 120));
    EXPECT_NE(file.find("_-100_100_1638403_111_r/min\r\n"), std::string::npos);
    Target target;
    ASSERT_TRUE(readInto(target, file, false));
    EXPECT_EQ(target.model, DM_ZUNT0920);
    EXPECT_EQ(target.channels[0].Addr, 0x00190003);
    EXPECT_EQ(target.channels[0].UnitName, "r/min");
    EXPECT_EQ(target.channels[0].AddHi, 0);
}

// Models 2 and 4 accept each other's files because both carry the same model word. The caller's
// model stays as it was whether the file is accepted or not, and a mismatch has its own message,
// T131, apart from the T130 of a malformed file.
TEST(TxtWaveFile, CheckedReadNeedsTheConnectedModel)
{
    const std::vector<std::string> numbered = fxtest::numberedTexts();
    struct Case {
        int pageModel;
        int fileModel;
        bool accepted;
    };
    for (const Case& c : {Case{DM_ZUNT0612_40FLOOR, DM_ZUNT0612, true}, Case{DM_ZUNT0612_40FLOOR, DM_ZUNT0408, false},
                          Case{DM_ZUNT0612, DM_ZUNT0612_40FLOOR, true}, Case{DM_ZUNT0408, DM_ZUNT0408, true},
                          Case{DM_ZUNT0920, DM_ZUNT0612, false}}) {
        SCOPED_TRACE(std::to_string(c.pageModel) + " " + std::to_string(c.fileModel));
        MessageBoxRecorder boxes;
        Target target;
        target.model = c.pageModel;
        EXPECT_EQ(readInto(target, writeFile(c.fileModel, Recording(), timing(100, 100, 300)), true, &numbered),
                  c.accepted);
        EXPECT_EQ(target.model, c.pageModel);
        if (c.accepted) {
            EXPECT_TRUE(boxes.texts().empty());
        } else {
            EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"T131"}));
            EXPECT_EQ(target.channels[0].bEnabled, 0);
            EXPECT_TRUE(target.lists[0].empty());
        }
    }
}

TEST(TxtWaveFile, UncheckedReadOfAnUnknownModelReadsRegisterAddresses)
{
    std::string file = writeFile(DM_ZUNT0408, Recording(), timing(100, 100, 300));
    file.replace(file.find("ZUNT0408"), 8, "ZUNT9999");
    Target target;
    // Starts as model 3, so DM_NONE and the separate address bytes below can come only from the
    // file's own word.
    target.model = DM_ZUNT0920;
    ASSERT_TRUE(readInto(target, file, false));
    EXPECT_EQ(target.model, DM_NONE);
    EXPECT_EQ(target.channels[0].AddHi, 16);
    EXPECT_EQ(target.channels[0].AddLo, 18);
}

TEST(TxtWaveFile, RefusedFilesChangeNothing)
{
    const std::vector<std::string> numbered = fxtest::numberedTexts();
    const std::string good = writeFile(DM_ZUNT0612, Recording(), timing(100, 100, 300));
    // Changes one place in a good file, so each case has a single cause. If the pattern is absent,
    // std::string::replace throws, and the case can't quietly test the unchanged file.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string file = good;
        file.replace(file.find(from), from.size(), to);
        return file;
    };
    struct Case {
        const char* what;
        std::string file;
    };
    // The header cut at 40 bytes ends within the line end of the model word. Five channels exceed
    // the four that can be held. With a start of 2147483600 the second sample, 100 later, is
    // already above 2147483647, although the start itself fits.
    const std::vector<Case> cases{
        {"signature in other case", replaced("Quellan Wave", "quellan Wave")},
        {"signature with a trailing blank", replaced("Inf Table\r\n", "Inf Table \r\n")},
        {"no End", good.substr(0, good.size() - 3)},
        {"cut in the header", good.substr(0, 40)},
        {"five channels", replaced("Channel Num: 2", "Channel Num: 5")},
        {"a time unit of 0", replaced("TimeUnit: 100", "TimeUnit: 0")},
        {"seven decimals", replaced("Current_2_", "Current_7_")},
        {"an address beyond a byte", replaced("_16_3_", "_16_300_")},
        {"sample times beyond 32 bits", replaced("StartTime: 100\r\n", "StartTime: 2147483600\r\n")},
        {"bytes that are no code page 936", replaced("Current", "Cur\xff\xffrent")},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxRecorder boxes;
        Target target;
        // Neither 7 nor 55 occurs in the files, so any early assignment by the reader shows. It
        // has to parse the whole file, down to "End", before it touches its arguments.
        target.model = 7;
        target.timing.TimeUnit = 55;
        EXPECT_FALSE(readInto(target, c.file, false, &numbered));
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"T130"}));
        EXPECT_EQ(target.model, 7);
        EXPECT_EQ(target.timing.TimeUnit, 55);
        EXPECT_EQ(target.channels[0].bEnabled, 0);
        EXPECT_TRUE(target.lists[0].empty());
    }
}

// The unit that can't be encoded belongs to the last channel, when header and first channel are
// already composed. The output must stay empty all the same, so the whole text has to be converted
// before the first byte is written.
TEST(TxtWaveFile, AWriteThatCannotBeEncodedWritesNothing)
{
    Recording recording;
    recording.channels[3].UnitName = "°C ✓"; // the check mark has no code in code page 936
    CTxtDataIO io;
    std::ostringstream out;
    EXPECT_FALSE(io.WriteWaveTxt(DM_ZUNT0612, recording.channels, timing(100, 100, 300), recording.lists, out));
    EXPECT_TRUE(out.str().empty());
}
