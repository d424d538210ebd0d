#include "platform/SerialLine.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <chrono>
#include <thread>

#include <sys/wait.h>

using namespace platform;
using testsupport::PtyPair;

namespace {

// A pty opened through the serial layer and put in raw mode, as the program does.
class RawLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_EQ(SerialLine::open(pty.slavePath(), line), SerialError::None);
        LineSettings settings;
        ASSERT_EQ(line.getSettings(settings), SerialError::None);
        settings.makeRaw8N1();
        ASSERT_TRUE(settings.setBaudRate(9600));
        ASSERT_EQ(line.setSettings(settings), SerialError::None);
    }
    void TearDown() override { line.close(); }

    PtyPair pty;
    SerialLine line;
};

} // namespace

TEST(SerialLineOpen, MissingDeviceAndNonTerminalFail)
{
    SerialLine line;
    EXPECT_EQ(SerialLine::open("/nonexistent/ttyQ9", line), SerialError::NotFound);
    EXPECT_EQ(SerialLine::open("", line), SerialError::NotFound);
    EXPECT_FALSE(line.isOpen());

    // A regular file opens, but has no line settings to read.
    const auto path = std::filesystem::temp_directory_path() / ("serialline-" + std::to_string(::getpid()));
    std::ofstream(path) << "x";
    ASSERT_EQ(SerialLine::open(path.string(), line), SerialError::None);
    LineSettings settings;
    EXPECT_EQ(line.getSettings(settings), SerialError::GetSettings);
    line.close();
    std::filesystem::remove(path);
}

TEST(SerialLineOpen, IsExclusiveUntilClosed)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialLine first, second;
    ASSERT_EQ(SerialLine::open(pty.slavePath(), first), SerialError::None);
    EXPECT_EQ(SerialLine::open(pty.slavePath(), second), SerialError::Busy);
    EXPECT_FALSE(second.isOpen());
    first.close();
    first.close(); // closing twice is harmless
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(SerialLine::open(pty.slavePath(), second), SerialError::None);
    second.close();
}

namespace {

bool heldExclusively(int fd)
{
    int held = -1;
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &held), 0);
    return held != 0;
}

} // namespace

// Another program that holds the line in exclusive mode keeps it: the open is refused and the
// other program's mode stays set. Only root passes another program's exclusive mode at the
// open itself, so only as root does the layer's own check decide; for any other user the
// kernel refuses the open before the layer is asked.
TEST(SerialLineOpen, ALineAnotherProgramHoldsExclusivelyIsRefusedAndKeepsItsMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root passes another program's exclusive mode at the open; for this user the "
                        "kernel refuses it before the serial layer's own check";
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
    SerialLine line;
    int osError = 0;
    EXPECT_EQ(SerialLine::open(pty.slavePath(), line, &osError), SerialError::Busy);
    EXPECT_EQ(osError, EBUSY);
    EXPECT_FALSE(line.isOpen());
    line.close();
    EXPECT_TRUE(heldExclusively(other)) << "the other program's exclusive mode was cleared";
    ::close(other);
}

// A line the layer opened is held exclusively while open, and its mode goes back when it
// closes.
TEST(SerialLineOpen, ALineHeldExclusivelyWhileOpenGivesItsModeBackOnClose)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    SerialLine line;
    ASSERT_EQ(SerialLine::open(pty.slavePath(), line), SerialError::None);
    EXPECT_TRUE(heldExclusively(other)) << "the layer holds the line exclusively";
    line.close();
    EXPECT_FALSE(heldExclusively(other));
    ::close(other);
}

// A program that holds the line and is ended by a signal (Ctrl+C, kill, a logout), idle or with
// a thread reading the line, gives the line back before it ends: no exclusive mode is left and
// the next open succeeds. The program is a child process; the test keeps a plain descriptor of
// the terminal to ask for its mode.
TEST(SerialLineOpen, AProgramEndedByASignalGivesTheLineBack)
{
    struct Case {
        int signalNumber;
        bool reading;
    };
    const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false},
                          {SIGINT, true},  {SIGTERM, true},  {SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signalNumber)) + (c.reading ? ", a thread reading" : ", idle"));
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        const int watcher = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(watcher, 0);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SerialLine line;
            if (SerialLine::open(pty.slavePath(), line) != SerialError::None)
                ::_exit(2);
            if (c.reading) {
                std::thread([line] {
                    std::uint8_t byte = 0;
                    for (;;) {
                        line.read(&byte, 1);
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }).detach();
            }
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the program opened the line";
        ::close(ready[0]);
        int held = 0;
        ASSERT_EQ(::ioctl(watcher, TIOCGEXCL, &held), 0);
        EXPECT_NE(held, 0) << "the program holds the line exclusively";

        ASSERT_EQ(::kill(child, c.signalNumber), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << "ended by the signal it got";
        ASSERT_EQ(::ioctl(watcher, TIOCGEXCL, &held), 0);
        EXPECT_EQ(held, 0) << "the line was left in exclusive mode";
        SerialLine next;
        EXPECT_EQ(SerialLine::open(pty.slavePath(), next), SerialError::None);
        next.close();
        ::close(watcher);
    }
}

TEST(SerialLineOpen, OperationsOnAClosedLineReportNotOpen)
{
    SerialLine closed;
    LineSettings settings;
    std::uint8_t byte = 0;
    EXPECT_EQ(closed.getSettings(settings), SerialError::NotOpen);
    EXPECT_EQ(closed.setSettings(settings), SerialError::NotOpen);
    EXPECT_EQ(closed.flush(SerialQueue::Both), SerialError::NotOpen);
    EXPECT_EQ(closed.setQueueSizes(5000, 5000), SerialError::NotOpen);
    EXPECT_EQ(closed.queuedInput(), -1);
    EXPECT_EQ(closed.write(&byte, 1, 10).error, SerialError::NotOpen);
    EXPECT_EQ(closed.read(&byte, 1).error, SerialError::NotOpen);
}

TEST(LineSettings, RawEightNoneOneAtEachSupportedRate)
{
    for (unsigned baud : {9600u, 19200u, 38400u}) {
        SCOPED_TRACE(baud);
        LineSettings s;
        // Start from a terminal's cooked defaults with flow control and parity on.
        s.attributes().c_lflag = ICANON | ECHO | ISIG;
        s.attributes().c_iflag = ICRNL | IXON | IXOFF;
        s.attributes().c_oflag = OPOST | ONLCR;
        s.attributes().c_cflag = CS7 | PARENB | CSTOPB | CRTSCTS;
        s.makeRaw8N1();
        ASSERT_TRUE(s.setBaudRate(baud));
        EXPECT_EQ(s.baudRate(), baud);
        EXPECT_EQ(s.dataBits(), 8);
        EXPECT_FALSE(s.parityEnabled());
        EXPECT_EQ(s.stopBits(), 1);
        EXPECT_FALSE(s.hardwareFlowControl());
        EXPECT_FALSE(s.softwareFlowControl());
        EXPECT_EQ(s.attributes().c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(s.attributes().c_oflag & OPOST, 0u);
        EXPECT_NE(s.attributes().c_cflag & CLOCAL, 0u);
        EXPECT_NE(s.attributes().c_cflag & CREAD, 0u);
        EXPECT_EQ(s.attributes().c_cc[VMIN], 0);
        EXPECT_EQ(s.attributes().c_cc[VTIME], 0);
    }
    LineSettings s;
    ASSERT_TRUE(s.setBaudRate(19200));
    EXPECT_FALSE(s.setBaudRate(115200));
    EXPECT_EQ(s.baudRate(), 19200u);
}

TEST_F(RawLine, SettingsReachTheDevice)
{
    LineSettings applied;
    ASSERT_EQ(line.getSettings(applied), SerialError::None);
    EXPECT_EQ(applied.baudRate(), 9600u);
    EXPECT_EQ(applied.dataBits(), 8);
    EXPECT_FALSE(applied.parityEnabled());
    EXPECT_EQ(applied.attributes().c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(RawLine, EveryByteValuePassesUnchangedBothWays)
{
    // Includes what a cooked terminal would eat or translate: CR, LF, XON/XOFF, ^C, DEL, NUL.
    std::vector<std::uint8_t> all(256);
    std::iota(all.begin(), all.end(), 0);

    const SerialTransfer sent = line.write(all.data(), all.size(), 1000);
    EXPECT_EQ(sent.error, SerialError::None);
    EXPECT_EQ(sent.bytes, all.size());
    EXPECT_EQ(pty.receive(all.size(), 2000), all);

    ASSERT_TRUE(pty.send(all));
    ASSERT_TRUE(PtyPair::waitQueued(line.handle(), 256, 2000));
    std::vector<std::uint8_t> got(256);
    const SerialTransfer read = line.read(got.data(), got.size());
    EXPECT_EQ(read.bytes, 256u);
    EXPECT_EQ(got, all);
    EXPECT_EQ(pty.receiveAvailable(), std::vector<std::uint8_t>{}); // no echo
}

TEST_F(RawLine, ReadTakesOnlyWhatIsAskedAndNeverWaits)
{
    std::uint8_t buffer[64] = {};
    EXPECT_EQ(line.read(buffer, sizeof buffer).bytes, 0u); // nothing queued: back at once

    ASSERT_TRUE(pty.send(std::vector<std::uint8_t>(60, 0xA5)));
    ASSERT_TRUE(PtyPair::waitQueued(line.handle(), 60, 2000));
    EXPECT_EQ(line.queuedInput(), 60);
    EXPECT_EQ(line.read(buffer, 50).bytes, 50u);
    EXPECT_EQ(line.queuedInput(), 10);
}

TEST_F(RawLine, FlushDiscardsQueuedInput)
{
    for (SerialQueue which : {SerialQueue::Input, SerialQueue::Both}) {
        ASSERT_TRUE(pty.send({1, 2, 3}));
        ASSERT_TRUE(PtyPair::waitQueued(line.handle(), 3, 2000));
        EXPECT_EQ(line.flush(which), SerialError::None);
        EXPECT_EQ(line.queuedInput(), 0);
    }
    ASSERT_TRUE(pty.send({1, 2, 3}));
    ASSERT_TRUE(PtyPair::waitQueued(line.handle(), 3, 2000));
    EXPECT_EQ(line.flush(SerialQueue::Output), SerialError::None);
    EXPECT_EQ(line.queuedInput(), 3);
}

TEST_F(RawLine, WriteThatCannotLeaveEndsAtItsDeadline)
{
    // Nobody reads the master side, so the pty's buffers fill up and the write stalls.
    const std::vector<std::uint8_t> flood(1 << 20, 0x55);
    const SerialTransfer sent = line.write(flood.data(), flood.size(), 50);
    EXPECT_EQ(sent.error, SerialError::Timeout);
    EXPECT_LT(sent.bytes, flood.size());
}
