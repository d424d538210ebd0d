// The device link and the simulated controller over a real pty, in real time: the exchange's
// fixed wait is the device's whole budget, so what arrives within it must be a complete reply.
#include "devicelink/CDeviceComm.h"
#include "devicelink/RegisterErrorReply.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "tools/sim/SimController.h"
#include "tests/support/SimOnCom1.h"
#include "tests/support/SimulatorPace.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace std::chrono_literals;

namespace {

class SimExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testsupport::startOnCom1(sim));
        comm.m_pSoftLanguage = &texts;
    }
    void TearDown() override
    {
        comm.ClosePort();
        platform::resetSerialDevicePaths();
        EXPECT_TRUE(boxes.texts().empty());
    }

    // The register read's own wait, and one that a reply split in two parts lies well inside:
    // the simulator times the second part from when its thread took the request, which a
    // loaded machine may put tens of milliseconds after the request was sent.
    static constexpr int kReadWaitMs = 80;
    static constexpr int kRoomyWaitMs = 500;

    // Reads `count` registers from `first` at station 1, by default with the register read's wait.
    eFrameResult readRegisters(std::uint16_t first, int count, int waitMs = kReadWaitMs)
    {
        const std::uint8_t body[] = {0x01,
                                     0x03,
                                     static_cast<std::uint8_t>(first >> 8),
                                     static_cast<std::uint8_t>(first & 0xFF),
                                     0x00,
                                     static_cast<std::uint8_t>(count)};
        std::memcpy(request, body, sizeof body);
        const eFrameResult sent = comm.Exchange(request, 6, reply, replyLength, {.waitMs = waitMs});
        if (sent != FR_OK)
            return sent;
        return TestRegisterReadReply(reply, replyLength, count, body[2], body[3], &texts, comm.m_strErrorText);
    }

    std::uint16_t word(int index) const
    {
        return static_cast<std::uint16_t>(reply[4 + 2 * index] << 8 | reply[5 + 2 * index]);
    }

    platform::MessageBoxRecorder boxes;
    std::vector<std::string> texts = testsupport::PlaceholderUiTexts();
    zuntsim::SimController sim;
    testsupport::SimulatorPacing pacing{sim}; // goes before the simulator
    CDeviceComm comm;
    std::uint8_t request[kFrameBufferSize] = {};
    std::uint8_t reply[kFrameBufferSize] = {};
    int replyLength = 0;
};

} // namespace

TEST_F(SimExchange, ReadOfTenRegistersAtEachBaudRate)
{
    for (int baudIndex = 0; baudIndex < 3; ++baudIndex) {
        SCOPED_TRACE(baudIndex);
        ASSERT_TRUE(comm.OpenComm(0, baudIndex));
        sim.clearLog();
        ASSERT_EQ(readRegisters(0xF000, 10), FR_OK);
        EXPECT_EQ(replyLength, 26);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(word(i), 100 + i);

        const auto log = sim.requestLog();
        ASSERT_EQ(log.size(), 1u) << "one request per exchange";
        EXPECT_EQ(log[0].request, std::vector<std::uint8_t>(request, request + 8));
        comm.ClosePort();
    }
}

TEST_F(SimExchange, WriteThenReadBack)
{
    ASSERT_TRUE(comm.OpenComm(0, 0));
    std::uint8_t write[kFrameBufferSize] = {0x01, 0x06, 0xF1, 0x03, 0x04, 0xD2};
    ASSERT_EQ(comm.Exchange(write, 6, reply, replyLength, {.waitMs = 40, .secondWaitMs = 80}), FR_OK);
    ASSERT_EQ(replyLength, 8);
    EXPECT_EQ(std::memcmp(reply, write, 8), 0) << "the write is echoed";
    EXPECT_EQ(sim.registers().get(0xF103), 1234);

    ASSERT_EQ(readRegisters(0xF103, 1), FR_OK);
    EXPECT_EQ(word(0), 1234);
}

TEST_F(SimExchange, LineFaultsAsTheClientSeesThem)
{
    using zuntsim::Fault;
    using zuntsim::FaultKind;
    struct Case {
        const char* name;
        Fault fault;
        int waitMs;
        eFrameResult result;
        const char* errorText;
    };
    // A late reply comes long after the read's wait ends, so that a client thread woken late
    // still finds nothing.
    // clang-format off
    const Case cases[] = {
        {"a reply split within the wait is read whole", Fault::splitReply(20ms), kRoomyWaitMs, FR_OK, ""},
        {"no reply", Fault::of(FaultKind::NoReply), kReadWaitMs, FR_NO_REPLY, ""},
        {"a reply after the wait is not read", Fault::lateReply(600ms), kReadWaitMs, FR_NO_REPLY, ""},
        {"bad CRC", Fault::of(FaultKind::BadCrc), kReadWaitMs, FR_BAD_REPLY, ""},
        {"short reply", Fault::of(FaultKind::ShortReply), kReadWaitMs, FR_BAD_REPLY, ""},
        {"device error names register and code", Fault::deviceError(2), kReadWaitMs, FR_DEVICE_ERROR, "f0-0<code2>"},
    };
    // clang-format on
    ASSERT_TRUE(comm.OpenComm(0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comm.m_strErrorText.clear();
        sim.injectFault(c.fault);
        EXPECT_EQ(readRegisters(0xF000, 10, c.waitMs), c.result);
        EXPECT_EQ(comm.m_strErrorText, c.errorText);
        // Once the late reply is in, the next exchange clears it away and gets its own reply.
        ASSERT_TRUE(sim.log().waitForReplies(sim.log().size(), 2s));
        EXPECT_EQ(readRegisters(0xF000, 10), FR_OK);
    }
}
