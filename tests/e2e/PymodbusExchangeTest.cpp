// Our register frames against a Modbus RTU server that nobody here wrote (pymodbus, on one end
// of a socat pty pair): it answers only frames whose layout and CRC are right, and its replies
// carry a CRC computed by its own code.
#include "ChildProcess.h"

#include "devicelink/CDeviceComm.h"
#include "platform/Clock.h"
#include "tests/doubles/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr const char* kPython = "/usr/bin/python3"; // Debian's Python, which has pymodbus
// The server is another process, an interpreter behind a socat relay: the reply wait here is
// roomy, so that a loaded machine cannot turn its answer into a missing one. (The device's own
// waits are held against the simulated controller.)
constexpr int kPeerWaitMs = 500;

bool pymodbusAvailable()
{
    if (::access(kPython, X_OK) != 0)
        return false;
    const std::string check = std::string(kPython) + " -c 'import serial, pymodbus.framer.rtu_framer' 2>/dev/null";
    return std::system(check.c_str()) == 0;
}

class PymodbusExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string socatPath = e2e::findOnPath("socat");
        if (socatPath.empty())
            GTEST_SKIP() << "socat is not installed";
        if (!pymodbusAvailable())
            GTEST_SKIP() << "pymodbus is not installed for " << kPython;

        char dirTemplate[] = "/tmp/vurn-e2e-XXXXXX";
        ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
        dir = dirTemplate;
        const std::string serverEnd = dir + "/server";
        const std::string clientEnd = dir + "/client";
        ASSERT_TRUE(socat.start({socatPath, "pty,raw,echo=0,link=" + serverEnd, "pty,raw,echo=0,link=" + clientEnd}));
        ASSERT_TRUE(e2e::waitForPath(serverEnd, 5s) && e2e::waitForPath(clientEnd, 5s)) << "socat made no pty pair";

        const std::string script = std::string(VURN_SOURCE_DIR) + "/tests/fixtures/pymodbus_rtu_server.py";
        ASSERT_TRUE(server.start(
            {kPython, script, "--port", serverEnd, "--unit", "1", "--start", "0xF000", "--values", "11,22,33,0xBEEF"}));
        ASSERT_EQ(server.readLine(10s), "ready");

        platform::resetSerialDevicePaths();
        platform::setSerialDevicePath("COM1", clientEnd);
        ASSERT_TRUE(comm.OpenComm(0, 0));
    }

    void TearDown() override
    {
        comm.ClosePort();
        platform::resetSerialDevicePaths();
        server.stop();
        socat.stop();
        if (!dir.empty())
            ::rmdir(dir.c_str()); // socat removes its links when it ends
    }

    // Our register read frame; the reply is Modbus's own layout (address, 0x03, byte count,
    // words, CRC), one byte shorter than the controller's.
    eFrameResult read(std::uint16_t first, int count)
    {
        std::uint8_t body[] = {0x01,
                               0x03,
                               static_cast<std::uint8_t>(first >> 8),
                               static_cast<std::uint8_t>(first & 0xFF),
                               0x00,
                               static_cast<std::uint8_t>(count)};
        std::memcpy(request, body, sizeof body);
        return comm.Exchange(request, 6, reply, replyLength, {.waitMs = kPeerWaitMs});
    }

    std::uint16_t word(int index) const
    {
        return static_cast<std::uint16_t>(reply[3 + 2 * index] << 8 | reply[4 + 2 * index]);
    }

    platform::MessageBoxRecorder boxes;
    std::string dir;
    e2e::ChildProcess socat;
    e2e::ChildProcess server;
    CDeviceComm comm;
    std::uint8_t request[kFrameBufferSize] = {};
    std::uint8_t reply[kFrameBufferSize] = {};
    int replyLength = 0;
};

} // namespace

TEST_F(PymodbusExchange, ReadsHoldingRegistersWithOurFrame)
{
    ASSERT_EQ(read(0xF000, 4), FR_OK);
    ASSERT_EQ(replyLength, 2 * 4 + 5);
    EXPECT_TRUE(CDeviceComm::ReplyCrcMatches(reply, replyLength)) << "their CRC, our check";
    EXPECT_EQ(reply[0], 0x01);
    EXPECT_EQ(reply[1], 0x03);
    EXPECT_EQ(reply[2], 8);
    EXPECT_EQ(word(0), 11);
    EXPECT_EQ(word(1), 22);
    EXPECT_EQ(word(2), 33);
    EXPECT_EQ(word(3), 0xBEEF);
}

TEST_F(PymodbusExchange, WriteIsEchoedAndStored)
{
    std::uint8_t write[kFrameBufferSize] = {0x01, 0x06, 0xF0, 0x01, 0x12, 0x34};
    ASSERT_EQ(comm.Exchange(write, 6, reply, replyLength, {.waitMs = kPeerWaitMs}), FR_OK);
    ASSERT_EQ(replyLength, 8);
    EXPECT_EQ(std::memcmp(reply, write, 8), 0);

    ASSERT_EQ(read(0xF001, 1), FR_OK);
    ASSERT_EQ(replyLength, 7);
    EXPECT_EQ(word(0), 0x1234);
}

// The server's silence at a wrong CRC shows that its answers above were to our CRC.
TEST_F(PymodbusExchange, FrameWithTheCrcBytesSwappedGetsNoReply)
{
    std::uint8_t frame[] = {0x01, 0x03, 0xF0, 0x00, 0x00, 0x01, 0, 0};
    const std::uint16_t crc = CDeviceComm::Crc16(frame, 6);
    frame[6] = static_cast<std::uint8_t>(crc >> 8); // high byte first: wrong
    frame[7] = static_cast<std::uint8_t>(crc & 0xFF);
    comm.ClearBuffer();
    ASSERT_EQ(comm.WriteData(8, frame, 1000), 8u);
    platform::sleepMs(kPeerWaitMs);
    EXPECT_EQ(comm.ReadData(kFrameBufferSize, reply, 1000), 0u);

    ASSERT_EQ(read(0xF000, 1), FR_OK) << "and the server is still there";
    EXPECT_EQ(word(0), 11);
}
