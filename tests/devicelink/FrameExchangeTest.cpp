#include "devicelink/CDeviceComm.h"
#include "devicelink/RegisterErrorReply.h"
#include "platform/BetweenExchanges.h"
#include "tests/doubles/FakeClock.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "LinkOnPty.h"
#include "PtyPair.h"
#include "records/UiTextCatalogue.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tests/support/WireFrames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using platform::FakeClock;
using testsupport::Bytes;
using testsupport::PtyPair;
using testsupport::withCrc;

namespace {

// The test plays the device: during the exchange's wait it takes the request off the line
// and answers with the scripted reply (nothing, when the script is empty).
class FrameExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testsupport::openOnPty(comm, pty, texts));
        clock.setSleepHook([this](std::chrono::milliseconds) { playDevice(); });
    }
    void TearDown() override
    {
        comm.ClosePort();
        platform::resetSerialDevicePaths();
    }

    void playDevice()
    {
        if (answered)
            return;
        answered = true;
        seenRequest = pty.receive(expectedRequestLength, 2000);
        if (!reply.empty()) {
            ASSERT_TRUE(pty.send(reply));
            ASSERT_TRUE(PtyPair::waitQueued(g_hComPort.load(), static_cast<long>(reply.size()), 2000));
        }
    }

    // Reads `count` registers from 0xF402 at station 1, as every register read does.
    eFrameResult readRegisters(int count)
    {
        std::uint8_t body[] = {0x01, 0x03, 0xF4, 0x02, 0x00, static_cast<std::uint8_t>(count)};
        std::memcpy(request, body, sizeof body);
        expectedRequestLength = 8;
        answered = false;
        const eFrameResult sent = comm.Exchange(request, 6, replyBuffer, replyLength, {.waitMs = 80});
        if (sent != FR_OK)
            return sent;
        return TestRegisterReadReply(replyBuffer, replyLength, count, 0xF4, 0x02, &texts, comm.m_strErrorText);
    }

    platform::MessageBoxRecorder boxes;
    FakeClock clock;
    platform::ScopedClock useFakeClock{clock};
    PtyPair pty;
    std::vector<std::string> texts = testsupport::PlaceholderUiTexts();
    CDeviceComm comm;

    Bytes reply;
    Bytes seenRequest;
    std::size_t expectedRequestLength = 0;
    bool answered = false;
    std::uint8_t request[kFrameBufferSize] = {};
    std::uint8_t replyBuffer[kFrameBufferSize] = {};
    int replyLength = -1;
};

} // namespace

TEST_F(FrameExchangeTest, RegisterReadRepliesAreClassified)
{
    Bytes sixty = withCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x01});
    sixty.resize(60, 0x11);
    Bytes errorWithBadCrc = {0x01, 0x03, 0x80, 0x01, 0x00, 0x02, 0xDE, 0xAD};

    struct Case {
        const char* name;
        int registers;
        Bytes reply;
        eFrameResult expected;
        int expectedLength;
        std::string errorText; // "previous" when the error text must stay as it was
    };
    // clang-format off
    const Case cases[] = {
        {"good", 2, withCrc({0x01, 0x03, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78}), FR_OK, 10, "previous"},
        {"short", 2, {0x01, 0x03, 0x00}, FR_BAD_REPLY, 3, "previous"},
        {"one byte short", 2, withCrc({0x01, 0x03, 0x00, 0x00, 0x12, 0x34, 0x56}), FR_BAD_REPLY, 9, "previous"},
        {"long: only 50 bytes read", 2, sixty, FR_BAD_REPLY, 50, "previous"},
        {"bad crc", 2, {0x01, 0x03, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x00, 0x00}, FR_BAD_REPLY, 10, "previous"},
        {"8 bytes, no error marks, bad crc", 1, {0x01, 0x03, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00}, FR_BAD_REPLY, 8, "previous"},
        {"error code 0 is no error", 1, withCrc({0x01, 0x03, 0x80, 0x01, 0x00, 0x00}), FR_OK, 8, "f4-2<code0>"},
        {"error code 0, wrong length", 2, withCrc({0x01, 0x03, 0x80, 0x01, 0x00, 0x00}), FR_BAD_REPLY, 8, "f4-2<code0>"},
        {"error code 1", 10, withCrc({0x01, 0x03, 0x80, 0x01, 0x00, 0x01}), FR_DEVICE_ERROR, 8, "f4-2<code1>"},
        {"error code 8", 10, withCrc({0x01, 0x03, 0x80, 0x01, 0x00, 0x08}), FR_DEVICE_ERROR, 8, "f4-2<code8>"},
        {"error code 9 names its code", 10, withCrc({0x01, 0x03, 0x80, 0x01, 0x00, 0x09}), FR_DEVICE_ERROR, 8, "f4-2 : 9"},
        {"error reply's crc is not tested", 1, errorWithBadCrc, FR_DEVICE_ERROR, 8, "f4-2<code2>"},
        {"nothing arrives", 2, {}, FR_NO_REPLY, 0, "previous"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply = c.reply;
        comm.m_strErrorText = "previous";
        std::memset(replyBuffer, 0xEE, sizeof replyBuffer);

        EXPECT_EQ(readRegisters(c.registers), c.expected);
        EXPECT_EQ(replyLength, c.expectedLength);
        EXPECT_EQ(comm.m_strErrorText, c.errorText);
        EXPECT_EQ(seenRequest, withCrc({0x01, 0x03, 0xF4, 0x02, 0x00, static_cast<std::uint8_t>(c.registers)}));
        // The reply buffer is zeroed before the read: nothing from before shows past the reply.
        for (int i = std::max(replyLength, 0); i < kFrameBufferSize; ++i)
            ASSERT_EQ(replyBuffer[i], 0) << "byte " << i;
        EXPECT_EQ(clock.sleepsMs(), (std::vector<long>{80}));
        clock.clearSleeps();
    }
    EXPECT_TRUE(boxes.texts().empty()); // single exchanges show nothing
}

TEST_F(FrameExchangeTest, ClosedLineIsNoReplyAndNothingIsSent)
{
    comm.ClosePort();
    std::uint8_t body[] = {0x01, 0x03, 0x10, 0x00, 0x00, 0x02};
    std::memcpy(request, body, sizeof body);
    EXPECT_EQ(comm.Exchange(request, 6, replyBuffer, replyLength, {.waitMs = 80}), FR_NO_REPLY);
    EXPECT_EQ(replyLength, 0);
    EXPECT_TRUE(clock.sleepsMs().empty()); // at once, without the wait
    // The request is still built whole: the CRC goes on low byte first.
    EXPECT_EQ(request[6], 0xC0);
    EXPECT_EQ(request[7], 0xCB);
    EXPECT_TRUE(pty.receiveAvailable().empty());
}

TEST_F(FrameExchangeTest, BothWaitsAreSleptInTurn)
{
    reply = {0x01, 0x06, 0x40, 0x00, 0x00, 0x01, 0x00, 0x00};
    std::uint8_t body[] = {0x01, 0x06, 0x40, 0x00, 0x12, 0x34};
    std::memcpy(request, body, sizeof body);
    expectedRequestLength = 8;
    EXPECT_EQ(comm.Exchange(request, 6, replyBuffer, replyLength, {.waitMs = 40, .secondWaitMs = 80}), FR_OK);
    EXPECT_EQ(clock.sleepsMs(), (std::vector<long>{40, 80}));
    EXPECT_EQ(replyLength, 8);
}

TEST_F(FrameExchangeTest, TheThreadsOwnWorkRunsBeforeTheRequestAndAfterTheRead)
{
    // What the work sees on the line tells where it ran: before the request left, nothing has
    // been sent; after the read, the request was taken and the reply read.
    reply = withCrc({0x01, 0x03, 0x02, 0x00, 0x2A, 0x00});
    std::vector<std::string> seen;
    const platform::ScopedBetweenExchanges work([&] {
        seen.push_back(answered ? "after the read, reply " + std::to_string(replyLength) : "before the request");
        EXPECT_TRUE(answered || pty.receiveAvailable().empty());
        // A nested exchange (none is made by the program) would not run the work again.
        platform::runBetweenExchanges();
    });
    std::uint8_t body[] = {0x01, 0x03, 0xF4, 0x02, 0x00, 0x01};
    std::memcpy(request, body, sizeof body);
    expectedRequestLength = 8;
    EXPECT_EQ(comm.Exchange(request, 6, replyBuffer, replyLength, {.waitMs = 80}), FR_OK);
    EXPECT_EQ(seen, (std::vector<std::string>{"before the request", "after the read, reply 8"}));

    // Another thread's exchanges never run it: a worker has its own, and none.
    seen.clear();
    std::thread worker([&] {
        answered = false;
        std::memcpy(request, body, sizeof body);
        comm.Exchange(request, 6, replyBuffer, replyLength, {.waitMs = 80});
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
}

TEST_F(FrameExchangeTest, StaleBytesAreClearedUnlessTheFrameSkipsClearing)
{
    const Bytes stale = {0xAA, 0xBB};
    const Bytes fresh = withCrc({0x01, 0x03, 0x02, 0x00, 0x2A, 0x00});
    for (bool clearFirst : {true, false}) {
        SCOPED_TRACE(clearFirst);
        ASSERT_TRUE(pty.send(stale));
        ASSERT_TRUE(PtyPair::waitQueued(g_hComPort.load(), 2, 2000));
        reply = fresh;
        answered = false;
        expectedRequestLength = 8;
        std::uint8_t body[] = {0x01, 0x03, 0xF6, 0x00, 0x00, 0x02};
        std::memcpy(request, body, sizeof body);
        ASSERT_EQ(comm.Exchange(request, 6, replyBuffer, replyLength, {.waitMs = 40, .clearFirst = clearFirst}), FR_OK);
        Bytes got(replyBuffer, replyBuffer + replyLength);
        Bytes expected = clearFirst ? fresh : stale;
        if (!clearFirst)
            expected.insert(expected.end(), fresh.begin(), fresh.end());
        EXPECT_EQ(got, expected);
    }
}

TEST_F(FrameExchangeTest, RequestOutsideTheBufferIsRefused)
{
    for (int bodyLength : {0, -1, kFrameBufferSize - 1}) {
        SCOPED_TRACE(bodyLength);
        EXPECT_EQ(comm.Exchange(request, bodyLength, replyBuffer, replyLength, {.waitMs = 80}), FR_NO_REPLY);
        EXPECT_EQ(replyLength, 0);
    }
    EXPECT_TRUE(pty.receiveAvailable().empty());
}

// Real time: the write can only fail by running out of its 1000 ms.
TEST_F(FrameExchangeTest, RequestNotWrittenWholeIsNoReply)
{
    // Nobody reads the far end: fill the pty until it takes no more.
    const Bytes flood(1 << 20, 0x55);
    ASSERT_EQ(platform::SerialLine(g_hComPort.load()).write(flood.data(), flood.size(), 50).error,
              platform::SerialError::Timeout);
    std::uint8_t body[] = {0x01, 0x03, 0xF6, 0x00, 0x00, 0x02};
    std::memcpy(request, body, sizeof body);
    answered = true; // the device stays silent
    EXPECT_EQ(comm.Exchange(request, 6, replyBuffer, replyLength, {.waitMs = 40, .clearFirst = false}), FR_NO_REPLY);
    EXPECT_TRUE(clock.sleepsMs().empty()); // no wait after a failed write
}

TEST(RegisterErrorReply, NamesAndCodes)
{
    const std::vector<std::string> texts = testsupport::PlaceholderUiTexts();
    struct Case {
        std::uint8_t b2, b3, code, hi, lo;
        int result;
        std::string text;
    };
    const Case cases[] = {
        {0x80, 0x01, 3, 0xF4, 0x02, 0, "f4-2<code3>"}, {0x80, 0x01, 3, 0x10, 0x00, 0, "10-0<code3>"},
        {0x80, 0x01, 0, 0x00, 0xAB, 1, "0-ab<code0>"}, {0x80, 0x01, 255, 0xFA, 0x04, 0, "fa-4 : 255"},
        {0x80, 0x02, 3, 0xF4, 0x02, 1, "previous"},    {0x81, 0x01, 3, 0xF4, 0x02, 1, "previous"},
    };
    for (const auto& c : cases) {
        std::string text = "previous";
        EXPECT_EQ(CheckRegisterErrorReply(c.b2, c.b3, c.code, c.hi, c.lo, &texts, text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RegisterErrorReply, MissingUiTextsGiveTheBuiltInEnglishText)
{
    // A short table or none at all: the error text is still built, never read out of range.
    const std::vector<std::string> shortTable(10, "x");
    std::string text;
    EXPECT_EQ(CheckRegisterErrorReply(0x80, 0x01, 5, 0xF4, 0x02, &shortTable, text), 0);
    EXPECT_EQ(text, "f4-2" + std::string(kBuiltInUiTexts[kUiRegisterNoError + 5]));
    CDeviceComm comm;
    EXPECT_EQ(comm.CheckErrorReply(0x80, 0x01, 8, 0x10, 0x00), 0);
    EXPECT_EQ(comm.m_strErrorText, "10-0" + std::string(kBuiltInUiTexts[kUiRegisterNoError + 8]));
}

TEST(DeviceCommCrc, IsTheModbusCrc)
{
    const std::uint8_t probe[] = {0x01, 0x03, 0x10, 0x00, 0x00, 0x02};
    const std::uint8_t ident[] = {0x01, 0x03, 0xFA, 0x04, 0x00, 0x01};
    EXPECT_EQ(CDeviceComm::Crc16(probe, 6), 0xCBC0);
    EXPECT_EQ(CDeviceComm::Crc16(ident, 6), 0x13F5);
    EXPECT_EQ(CDeviceComm::Crc16(probe, -1), 0xFFFF);

    const std::uint8_t good[] = {0x01, 0x80, 0x00, 0x00};
    Bytes framed = withCrc({0x01, 0x80});
    EXPECT_TRUE(CDeviceComm::ReplyCrcMatches(framed.data(), 4));
    EXPECT_FALSE(CDeviceComm::ReplyCrcMatches(good, 4));
    // Three bytes can never be a reply, even when they happen to carry a CRC.
    Bytes three = withCrc({0x07});
    EXPECT_FALSE(CDeviceComm::ReplyCrcMatches(three.data(), 3));
}
