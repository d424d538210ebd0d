#include "SerialLine.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

struct BaudCode {
    unsigned baud;
    speed_t code;
};
constexpr BaudCode kBauds[] = {{9600, B9600}, {19200, B19200}, {38400, B38400}};

using SteadyTime = std::chrono::steady_clock::time_point;

int millisecondsLeft(SteadyTime deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The lines whose exclusive mode this process set: only those get it cleared when they close,
// and when a signal ends the process (exclusive mode outlives the process that set it, and
// would keep every later opener out). A handle is a process-wide value that several SerialLine
// views may share. Plain atomics in fixed slots, so that a signal handler may walk them; a slot
// holds its handle plus one, 0 when it is free.
constexpr int kExclusiveSlots = 64;
std::atomic<int> g_exclusiveHere[kExclusiveSlots];
static_assert(std::atomic<int>::is_always_lock_free);

// The signals whose default action ends the program: from outside (Ctrl+C, Ctrl+\, kill, a
// closed terminal or logout, a limit of time or file size) and from a crash (abort, a bad
// access, a bad instruction, a division by zero, a trap). SIGKILL and SIGSTOP cannot be taken.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                  SIGFPE, SIGILL,  SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ};
std::once_flag g_endingSignalsTaken;

void giveBackExclusiveLines()
{
    for (std::atomic<int>& slot : g_exclusiveHere) {
        const int held = slot.load();
        if (held != 0)
            ::ioctl(held - 1, TIOCNXCL);
    }
}

// Runs once (SA_RESETHAND) in whatever thread the signal reached: gives the lines back, then
// lets the signal end the process as it would have, a core dump where its default makes one
// (the raised signal is delivered when the handler returns; a fault that is not raised comes
// back at once from the instruction that made it). The advisory locks go with the process.
void endOnSignal(int signalNumber)
{
    const int savedErrno = errno;
    giveBackExclusiveLines();
    ::raise(signalNumber);
    errno = savedErrno;
}

// Only a signal that would end the program untended is taken: one a program ignores (nohup)
// or handles itself stays with it.
void takeEndingSignals()
{
    for (const int signalNumber : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
            || (current.sa_flags & SA_SIGINFO) != 0)
            continue;
        struct sigaction ending {};
        ending.sa_handler = endOnSignal;
        sigemptyset(&ending.sa_mask);
        ending.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &ending, nullptr);
    }
}

bool rememberExclusive(SerialHandle handle)
{
    std::call_once(g_endingSignalsTaken, takeEndingSignals);
    for (std::atomic<int>& slot : g_exclusiveHere) {
        int free = 0;
        if (slot.compare_exchange_strong(free, handle + 1))
            return true;
    }
    return false;
}

bool remembersExclusive(SerialHandle handle)
{
    for (const std::atomic<int>& slot : g_exclusiveHere)
        if (slot.load() == handle + 1)
            return true;
    return false;
}

bool forgetExclusive(SerialHandle handle)
{
    for (std::atomic<int>& slot : g_exclusiveHere) {
        int held = handle + 1;
        if (slot.compare_exchange_strong(held, 0))
            return true;
    }
    return false;
}

// How often the output queue is looked at while waiting for it to empty: short against the
// time one byte takes at 9600 baud (about 1 ms), so a drained line is noticed promptly.
constexpr auto kDrainPollInterval = std::chrono::microseconds(500);

} // namespace

static_assert(sizeof(termios) <= 128 && alignof(termios) <= 8, "LineSettings storage too small for termios");
static_assert(std::is_trivially_copyable_v<termios>);

LineSettings::LineSettings() { ::new (storage_) termios{}; }

LineSettings::LineSettings(const LineSettings& other) { ::new (storage_) termios(other.attributes()); }

LineSettings& LineSettings::operator=(const LineSettings& other)
{
    attributes() = other.attributes();
    return *this;
}

termios& LineSettings::attributes() { return *std::launder(reinterpret_cast<termios*>(storage_)); }

const termios& LineSettings::attributes() const { return *std::launder(reinterpret_cast<const termios*>(storage_)); }

void LineSettings::makeRaw8N1()
{
    cfmakeraw(&attributes());
    attributes().c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    attributes().c_cflag |= CS8 | CLOCAL | CREAD;
    attributes().c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    attributes().c_cc[VMIN] = 0;
    attributes().c_cc[VTIME] = 0;
}

bool LineSettings::setBaudRate(unsigned baud)
{
    for (const auto& b : kBauds) {
        if (b.baud == baud)
            return cfsetispeed(&attributes(), b.code) == 0 && cfsetospeed(&attributes(), b.code) == 0;
    }
    return false;
}

unsigned LineSettings::baudRate() const
{
    const speed_t out = cfgetospeed(&attributes());
    for (const auto& b : kBauds) {
        if (b.code == out)
            return b.baud;
    }
    return 0;
}

int LineSettings::dataBits() const
{
    switch (attributes().c_cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

bool LineSettings::parityEnabled() const { return (attributes().c_cflag & PARENB) != 0; }
int LineSettings::stopBits() const { return (attributes().c_cflag & CSTOPB) ? 2 : 1; }
bool LineSettings::hardwareFlowControl() const { return (attributes().c_cflag & CRTSCTS) != 0; }
bool LineSettings::softwareFlowControl() const { return (attributes().c_iflag & (IXON | IXOFF)) != 0; }

SerialError SerialLine::open(const std::string& devicePath, SerialLine& line, int* osError)
{
    int ignored = 0;
    int& error = osError != nullptr ? *osError : ignored;
    error = 0;
    line = SerialLine();
    if (devicePath.empty())
        return SerialError::NotFound;
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        if (error == ENOENT || error == ENODEV || error == ENXIO)
            return SerialError::NotFound;
        if (error == EBUSY)
            return SerialError::Busy;
        if (error == EACCES || error == EPERM)
            return SerialError::NoPermission;
        return SerialError::OpenFailed;
    }
    // The advisory lock keeps out other programs that play by the same rule, and any second
    // open through this layer; TIOCEXCL keeps out every other opener of a terminal. A device
    // that is no terminal refuses TIOCEXCL; the caller finds that out from its settings.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(fd);
        return SerialError::Busy;
    }
    // A terminal that another program holds exclusively is refused as the open itself would
    // refuse it, also where the user may pass the exclusive mode (root): its line is that
    // program's.
    int heldExclusively = 0;
    if (::ioctl(fd, TIOCGEXCL, &heldExclusively) == 0 && heldExclusively != 0) {
        error = EBUSY;
        ::close(fd);
        return SerialError::Busy;
    }
    // The handle is remembered before the mode is set, so that no signal finds the mode set
    // and the handle unknown; with every slot taken the advisory lock alone holds the line.
    if (rememberExclusive(fd) && ::ioctl(fd, TIOCEXCL) != 0)
        forgetExclusive(fd);
    line = SerialLine(fd);
    return SerialError::None;
}

void SerialLine::close()
{
    if (!isOpen())
        return;
    // Exclusive mode belongs to the terminal, not to this handle: give back the one set here
    // before closing, or the next open of the same device could be refused.
    // The mode goes before the handle is forgotten, so that a signal in between finds nothing
    // left set.
    if (remembersExclusive(handle_)) {
        ::ioctl(handle_, TIOCNXCL);
        forgetExclusive(handle_);
    }
    ::close(handle_);
    handle_ = kNoSerialHandle;
}

SerialError SerialLine::setQueueSizes(std::size_t, std::size_t) const
{
    return isOpen() ? SerialError::None : SerialError::NotOpen;
}

SerialError SerialLine::getSettings(LineSettings& settings) const
{
    if (!isOpen())
        return SerialError::NotOpen;
    return ::tcgetattr(handle_, &settings.attributes()) == 0 ? SerialError::None : SerialError::GetSettings;
}

SerialError SerialLine::setSettings(const LineSettings& settings) const
{
    if (!isOpen())
        return SerialError::NotOpen;
    if (::tcsetattr(handle_, TCSANOW, &settings.attributes()) != 0)
        return SerialError::SetSettings;
    // tcsetattr succeeds when any one change took; read back that the line is what was asked.
    termios applied{};
    if (::tcgetattr(handle_, &applied) != 0)
        return SerialError::SetSettings;
    const tcflag_t cflagMask = CSIZE | PARENB | CSTOPB | CRTSCTS | CLOCAL | CREAD;
    if ((applied.c_cflag & cflagMask) != (settings.attributes().c_cflag & cflagMask)
        || cfgetospeed(&applied) != cfgetospeed(&settings.attributes()))
        return SerialError::SetSettings;
    return SerialError::None;
}

SerialError SerialLine::flush(SerialQueue which) const
{
    if (!isOpen())
        return SerialError::NotOpen;
    const int selector = which == SerialQueue::Input ? TCIFLUSH : which == SerialQueue::Output ? TCOFLUSH : TCIOFLUSH;
    return ::tcflush(handle_, selector) == 0 ? SerialError::None : SerialError::Io;
}

long SerialLine::queuedInput() const
{
    if (!isOpen())
        return -1;
    int queued = 0;
    if (::ioctl(handle_, FIONREAD, &queued) != 0)
        return -1;
    return queued;
}

SerialTransfer SerialLine::write(const std::uint8_t* bytes, std::size_t length, int timeoutMs) const
{
    SerialTransfer result;
    if (!isOpen()) {
        result.error = SerialError::NotOpen;
        return result;
    }
    const SteadyTime deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);

    while (result.bytes < length) {
        const ssize_t n = ::write(handle_, bytes + result.bytes, length - result.bytes);
        if (n > 0) {
            result.bytes += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            result.error = SerialError::Io;
            return result;
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            result.error = SerialError::Timeout;
            return result;
        }
        pollfd p{handle_, POLLOUT, 0};
        if (::poll(&p, 1, left) < 0 && errno != EINTR) {
            result.error = SerialError::Io;
            return result;
        }
    }

    // The write counts as done once the bytes have left the line, not when the driver took them.
    for (;;) {
        int pending = 0;
        if (::ioctl(handle_, TIOCOUTQ, &pending) != 0) {
            // No output-queue count on this device: the driver's drain is the only wait left.
            if (::tcdrain(handle_) != 0)
                result.error = SerialError::Io;
            return result;
        }
        if (pending == 0)
            return result;
        if (millisecondsLeft(deadline) == 0) {
            result.error = SerialError::Timeout;
            return result;
        }
        std::this_thread::sleep_for(kDrainPollInterval);
    }
}

SerialTransfer SerialLine::read(std::uint8_t* buffer, std::size_t maxBytes) const
{
    SerialTransfer result;
    if (!isOpen()) {
        result.error = SerialError::NotOpen;
        return result;
    }
    while (result.bytes < maxBytes) {
        const ssize_t n = ::read(handle_, buffer + result.bytes, maxBytes - result.bytes);
        if (n > 0) {
            result.bytes += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            result.error = SerialError::Io;
        break; // nothing more queued
    }
    return result;
}

} // namespace platform
