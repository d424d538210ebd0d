#include "SerialLine.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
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

// The lines whose exclusive mode this process set: only those get it cleared when they close.
// (A handle is a process-wide value that several SerialLine views may share.)
std::mutex g_exclusiveLock;
std::set<SerialHandle> g_exclusiveHere;

void rememberExclusive(SerialHandle handle)
{
    const std::lock_guard lock(g_exclusiveLock);
    g_exclusiveHere.insert(handle);
}

bool forgetExclusive(SerialHandle handle)
{
    const std::lock_guard lock(g_exclusiveLock);
    return g_exclusiveHere.erase(handle) != 0;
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
    if (::ioctl(fd, TIOCEXCL) == 0)
        rememberExclusive(fd);
    line = SerialLine(fd);
    return SerialError::None;
}

void SerialLine::close()
{
    if (!isOpen())
        return;
    // Exclusive mode belongs to the terminal, not to this handle: give back the one set here
    // before closing, or the next open of the same device could be refused.
    if (forgetExclusive(handle_))
        ::ioctl(handle_, TIOCNXCL);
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
