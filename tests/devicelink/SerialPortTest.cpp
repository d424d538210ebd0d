/*
 * Runs the serial port class against pseudo-terminals, with port names such as COM1 mapped to
 * their device paths, so no hardware is needed. The tests open a port by index, then send or
 * receive at the far end of the pair and compare what the class reports. The open line lives in
 * the global `g_hComPort`, not in a port object, so objects share it and each test must leave it
 * closed. Input arrives with a delay, so tests wait until it is queued before they read or discard
 * it.
 */
#include "devicelink/CSerialPort.h"
#include "tests/doubles/MessageBoxRecorder.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <termios.h>

using platform::LineSettings;
using platform::MessageBoxRecorder;
using platform::SerialLine;
using testsupport::PtyPair;

namespace {

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a working pair the mapping below would have no usable path, so the test ends
        // here.
        ASSERT_TRUE(pty.ok());
        platform::resetSerialDevicePaths();
        platform::setSerialDevicePath("COM1", pty.slavePath());
    }
    void TearDown() override
    {
        // The handle is global and would outlive the fixture, so the line is closed before the
        // next test starts. The name mapping is also global and is reset for the same reason.
        port.ClosePort();
        platform::resetSerialDevicePaths();
    }

    // Asks the line behind the global handle for its settings, so the checks see what the terminal
    // really uses and not what the port object remembers.
    static LineSettings settingsOfOpenLine()
    {
        LineSettings s;
        EXPECT_EQ(SerialLine(g_hComPort.load()).getSettings(s), platform::SerialError::None);
        return s;
    }

    MessageBoxRecorder boxes;
    PtyPair pty;
    CSerialPort port;
};

} // namespace

TEST_F(SerialPortTest, OpensRawEightNoneOneAtTheChosenRate)
{
    const std::uint32_t rates[] = {9600, 19200, 38400};
    for (int baudIndex = 0; baudIndex < 3; ++baudIndex) {
        SCOPED_TRACE(baudIndex);
        // The port is not closed between rates: opening again replaces the line that is already
        // open. Index 0, 1 and 2 stand for 9600, 19200 and 38400.
        ASSERT_EQ(port.OpenPort(0, baudIndex), 1);
        EXPECT_TRUE(port.IsOpen());
        EXPECT_EQ(port.PortName(), "COM1");
        EXPECT_EQ(port.BaudRate(), rates[baudIndex]);
        const LineSettings s = settingsOfOpenLine();
        EXPECT_EQ(s.baudRate(), rates[baudIndex]);
        EXPECT_EQ(s.dataBits(), 8);
        EXPECT_FALSE(s.parityEnabled());
        EXPECT_EQ(s.stopBits(), 1);
        // With canonical mode and echo off, bytes are delivered without waiting for a line end,
        // and received bytes are not sent back to the device.
        EXPECT_EQ(s.attributes().c_lflag & (ICANON | ECHO), 0u);
        // The largest interval together with a zero constant is the setting for reads that return
        // at once with what is queued.
        EXPECT_EQ(port.Timeouts().readInterval, 0xFFFFFFFFu);
        EXPECT_EQ(port.Timeouts().readConstant, 0u);
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(SerialPortTest, OpenDiscardsWhatWasQueuedBefore)
{
    // The pty keeps its input across a close while the far end stays open, like a driver would.
    ASSERT_EQ(port.OpenPort(0, 0), 1);
    ASSERT_TRUE(pty.send({1, 2, 3, 4}));
    // The bytes must have reached the input queue before the port is opened again. If they were
    // still on their way, they could arrive after the discard and be read.
    ASSERT_TRUE(PtyPair::waitQueued(g_hComPort.load(), 4, 2000));
    ASSERT_EQ(port.OpenPort(0, 0), 1);
    std::uint8_t buffer[8];
    EXPECT_EQ(port.ReadData(8, buffer, 1000), 0u);
}

TEST_F(SerialPortTest, FailuresToOpen)
{
    // The process id in the name keeps test runs at the same time from sharing the file. A regular
    // file can be opened but has no terminal settings, so it fails one step later than the missing
    // device and gives a message.
    const auto regularFile = std::filesystem::temp_directory_path() / ("serialport-" + std::to_string(::getpid()));
    std::ofstream(regularFile) << "not a terminal";
    platform::setSerialDevicePath("COM2", "/nonexistent/ttyQ7");
    platform::setSerialDevicePath("COM3", regularFile.string());

    struct Case {
        int portIndex;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {1, {}}, // missing device: silent
        {2, {"Serial port parameter obtain failure, pls re-connect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portIndex);
        // Recorded messages are cleared for each case, so the silent one must show an empty list
        // of its own.
        boxes.clear();
        EXPECT_EQ(port.OpenPort(c.portIndex, 0), 0);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(boxes.texts(), c.messages);
        for (const auto& r : boxes.requests())
            EXPECT_EQ(r.caption, platform::MsgCaption::None);
    }
    std::filesystem::remove(regularFile);
}

TEST_F(SerialPortTest, PortIndexSelectsTheNameAndOutOfRangeKeepsTheLastOne)
{
    PtyPair eighth;
    ASSERT_TRUE(eighth.ok());
    platform::setSerialDevicePath("COM8", eighth.slavePath());

    ASSERT_EQ(port.OpenPort(7, 0), 1);
    EXPECT_EQ(port.PortName(), "COM8");
    // 8 is the first index past COM8. Such an index does not fail: the open succeeds with the name
    // chosen last.
    for (int index : {8, -1, 100}) {
        ASSERT_EQ(port.OpenPort(index, 0), 1);
        EXPECT_EQ(port.PortName(), "COM8");
    }
    // The line really is COM8's: bytes written arrive at its far end.
    const std::uint8_t frame[] = {0x01, 0x02};
    EXPECT_EQ(port.WriteData(2, frame, 1000), 2u);
    EXPECT_EQ(eighth.receive(2, 2000), (std::vector<std::uint8_t>{0x01, 0x02}));
}

TEST_F(SerialPortTest, OneLineForTheWholeProgram)
{
    PtyPair second;
    ASSERT_TRUE(second.ok());
    platform::setSerialDevicePath("COM2", second.slavePath());
    CSerialPort other;

    ASSERT_EQ(port.OpenPort(0, 0), 1);
    const platform::SerialHandle firstHandle = g_hComPort.load();
    // This object has opened nothing itself, yet it reports an open line because both look at the
    // same handle.
    EXPECT_TRUE(other.IsOpen());

    // Opening through another object closes the first line before it opens its own.
    ASSERT_EQ(other.OpenPort(1, 0), 1);
    EXPECT_NE(g_hComPort.load(), INVALID_HANDLE_VALUE);
    SerialLine reopened;
    // COM1 is opened directly as a probe, which succeeds if the first line was really given up.
    // The probe is closed again at once so that it does not hold the device.
    EXPECT_EQ(SerialLine::open(pty.slavePath(), reopened), platform::SerialError::None)
        << "COM1 (handle " << firstHandle << ") is still held";
    reopened.close();

    // Closing through the first object closes the other's line; a second close does nothing.
    port.ClosePort();
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(g_hComPort.load(), INVALID_HANDLE_VALUE);
    other.ClosePort();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortTest, ReadReturnsOnlyWhatIsQueuedUpToTheMaximum)
{
    std::uint8_t buffer[64] = {};
    EXPECT_EQ(port.ReadData(50, buffer, 1000), 0u); // closed

    ASSERT_EQ(port.OpenPort(0, 0), 1);
    EXPECT_EQ(port.ReadData(50, buffer, 1000), 0u); // open, nothing queued

    std::vector<std::uint8_t> sixty(60);
    for (int i = 0; i < 60; ++i)
        sixty[i] = static_cast<std::uint8_t>(i);
    ASSERT_TRUE(pty.send(sixty));
    ASSERT_TRUE(PtyPair::waitQueued(g_hComPort.load(), 60, 2000));
    // 60 bytes are queued and 50 asked for, so bytes 0 to 49 come back and 10 stay queued for the
    // next read. Clearing then drops those 10.
    EXPECT_EQ(port.ReadData(50, buffer, 1000), 50u);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 50),
              std::vector<std::uint8_t>(sixty.begin(), sixty.begin() + 50));
    EXPECT_EQ(SerialLine(g_hComPort.load()).queuedInput(), 10);

    EXPECT_EQ(port.ClearBuffer(), 1);
    EXPECT_EQ(port.ReadData(50, buffer, 1000), 0u);
}

TEST_F(SerialPortTest, WriteNeedsAnOpenLine)
{
    const std::uint8_t frame[] = {0x01, 0x03, 0x10, 0x00};
    // On a closed line the write reports 0 bytes. The same call after opening reports all 4, and
    // they arrive unchanged at the far end.
    EXPECT_EQ(port.WriteData(4, frame, 1000), 0u);
    ASSERT_EQ(port.OpenPort(0, 0), 1);
    EXPECT_EQ(port.WriteData(4, frame, 1000), 4u);
    EXPECT_EQ(pty.receive(4, 2000), std::vector<std::uint8_t>(frame, frame + 4));
    EXPECT_EQ(port.ClearBuffer(), 1);
    port.ClosePort();
    EXPECT_EQ(port.ClearBuffer(), 1); // does not depend on an open line
}
