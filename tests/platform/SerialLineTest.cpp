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

#include <sys/resource.h>
#include <sys/wait.h>

#include <map>
#include <string>
#include <vector>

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

namespace {

// The signals whose default action ends a program: from outside (Ctrl+C, kill, a logout, Ctrl+\\,
// a limit of time or file size) and from a crash.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                  SIGFPE, SIGILL,  SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ};

// Whether the test process had a handler of its own for a signal before any line was opened (a
// sanitizer takes the crash signals): read as the suite starts, before the serial layer takes
// the signals it may.
bool handledBeforeAnyLine(int signalNumber)
{
    static const std::map<int, bool> handled = [] {
        std::map<int, bool> result;
        for (const int s : kEndingSignals) {
            struct sigaction current {};
            ::sigaction(s, nullptr, &current);
            result[s] = current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0;
        }
        return result;
    }();
    return handled.at(signalNumber);
}
const bool g_dispositionsRead = handledBeforeAnyLine(SIGINT);

} // namespace

// A program that holds lines and is ended by a signal (Ctrl+C, Ctrl+\\, kill, a logout, or a
// crash), idle or with a thread reading a line, gives every line back before it ends, and ends
// by that signal: no exclusive mode is left and the next open succeeds. The program is a child
// process holding two lines; the test keeps plain descriptors of the terminals to ask for their
// mode. A signal the test process itself already handles (a sanitizer takes the crash signals)
// is not the program's to take, and is left out.
TEST(SerialLineOpen, AProgramEndedByASignalGivesEveryLineBack)
{
    std::vector<std::string> leftOut;
    for (const int signalNumber : kEndingSignals) {
        if (handledBeforeAnyLine(signalNumber)) {
            leftOut.push_back(strsignal(signalNumber));
            continue;
        }
        for (const bool reading : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signalNumber)) + (reading ? ", a thread reading" : ", idle"));
            PtyPair ptys[2];
            int watchers[2];
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(ptys[i].ok());
                watchers[i] = ::open(ptys[i].slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(watchers[i], 0);
            }
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(ready[0]);
                // A crash's core dump is not wanted in the test's folder.
                const rlimit noCore{0, 0};
                ::setrlimit(RLIMIT_CORE, &noCore);
                SerialLine lines[2];
                for (int i = 0; i < 2; ++i)
                    if (SerialLine::open(ptys[i].slavePath(), lines[i]) != SerialError::None)
                        ::_exit(2);
                if (reading) {
                    std::thread([line = lines[1]] {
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
            ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the program opened its lines";
            ::close(ready[0]);
            for (const int watcher : watchers)
                EXPECT_TRUE(heldExclusively(watcher)) << "the program holds its lines exclusively";

            ASSERT_EQ(::kill(child, signalNumber), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "ended by the signal it got";
            for (int i = 0; i < 2; ++i) {
                EXPECT_FALSE(heldExclusively(watchers[i])) << "line " << i + 1 << " was left in exclusive mode";
                SerialLine next;
                EXPECT_EQ(SerialLine::open(ptys[i].slavePath(), next), SerialError::None);
                next.close();
                ::close(watchers[i]);
            }
        }
    }
    if (!leftOut.empty()) {
        std::string names;
        for (const std::string& name : leftOut)
            names += (names.empty() ? "" : ", ") + name;
        std::printf("left out, handled by the test process itself: %s\n", names.c_str());
    }
}

// Every close takes its line off the table of exclusive lines: far more opens than the table
// has room for each get the line exclusively.
TEST(SerialLineOpen, EveryOpenAfterManyClosesIsStillExclusive)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    for (int round = 0; round < 200; ++round) {
        SerialLine line;
        ASSERT_EQ(SerialLine::open(pty.slavePath(), line), SerialError::None);
        ASSERT_TRUE(heldExclusively(other)) << "open " << round + 1;
        line.close();
        ASSERT_FALSE(heldExclusively(other)) << "close " << round + 1;
    }
    ::close(other);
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
