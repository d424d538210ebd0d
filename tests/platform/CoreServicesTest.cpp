/*
 * Checks the Modbus CRC against known frames, and the clock and message box doubles against the
 * free functions they stand behind. ScopedClock puts a fake behind currentClock() and sleepMs(),
 * while a MessageBoxRecorder puts itself behind messageBoxes() for as long as it lives. Each test
 * therefore creates its double before it calls those functions.
 */
#include "tests/doubles/FakeClock.h"
#include "platform/Crc16.h"
#include "tests/doubles/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

TEST(Crc16, KnownFrames)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::uint16_t crc;
    };
    const Case cases[] = {
        {{0x01, 0x03, 0x10, 0x00, 0x00, 0x02}, 0xCBC0},
        {{0x01, 0x03, 0xFA, 0x04, 0x00, 0x01}, 0x13F5},
        // Modbus reference frame: read 10 holding registers at 0 from station 0x11... as in the
        // protocol guide, "11 03 00 6B 00 03" carries CRC 0x8776 (sent 76 87).
        {{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0x8776},
        {{}, 0xFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crc16Modbus(c.bytes.data(), static_cast<long>(c.bytes.size())), c.crc);
    // A negative length counts as no bytes: the result is the start value 0xFFFF, as for the empty
    // row, and the null pointer is not read.
    EXPECT_EQ(crc16Modbus(nullptr, -5), 0xFFFF);
}

TEST(Crc16, MatchesChecksLowByteFirst)
{
    // The first table row's CRC 0xCBC0 follows its six bytes as C0 CB, low byte first.
    std::uint8_t frame[] = {0x01, 0x03, 0x10, 0x00, 0x00, 0x02, 0xC0, 0xCB};
    EXPECT_TRUE(crc16Matches(frame, 8));
    std::swap(frame[6], frame[7]);
    EXPECT_FALSE(crc16Matches(frame, 8));
    // Two bytes have room for a CRC but for no data before it.
    EXPECT_FALSE(crc16Matches(frame, 2));
}

TEST(FakeClock, SleepsAdvanceTimeAndAreRecorded)
{
    FakeClock fake;
    ScopedClock scope(fake);
    const auto start = currentClock().now();
    sleepMs(80);
    sleepMs(40);
    EXPECT_EQ(currentClock().now() - start, std::chrono::milliseconds(120));
    EXPECT_EQ(fake.sleepsMs(), (std::vector<long>{80, 40}));
}

TEST(SteadyClock, SleepIsAMinimum)
{
    SteadyClock real;
    const auto start = real.now();
    real.sleepFor(std::chrono::milliseconds(15));
    EXPECT_GE(real.now() - start, std::chrono::milliseconds(15));
}

TEST(MessageBoxRecorder, RecordsAndAnswersFromScriptThenDefault)
{
    MessageBoxRecorder recorder;
    recorder.scriptAnswer(MsgAnswer::No);
    EXPECT_EQ(messageBoxes().show({"first", MsgCaption::None, MsgButtons::YesNo, nullptr}), MsgAnswer::No);
    EXPECT_EQ(messageBoxes().show({"second", MsgCaption::None, MsgButtons::YesNo, nullptr}), MsgAnswer::Yes);
    std::thread worker([] { showMessage("from worker"); });
    worker.join();
    // The join comes first, so the worker's text is in and stands last.
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"first", "second", "from worker"}));
}

TEST(MessageBoxRecorder, UninstallsItselfWhenDestroyed)
{
    MessageBoxService* before = &messageBoxes();
    {
        MessageBoxRecorder recorder;
        EXPECT_EQ(&messageBoxes(), &recorder);
    }
    EXPECT_EQ(&messageBoxes(), before);
}
