/*
 * Opens a pty path as a raw, non-blocking serial line and exchanges bytes over it within real-time
 * limits. The descriptor is the only state: while it is -1, writes report false and reads return
 * no bytes.
 */
#include "RawPtyClient.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace zuntsim::test {

namespace {

speed_t speedOf(unsigned baud)
{
    switch (baud) {
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    default:
        return B9600;
    }
}

} // namespace

RawPtyClient::RawPtyClient(const std::string& path, unsigned baud)
{
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    termios settings{};
    tcgetattr(fd_, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, speedOf(baud));
    settings.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd_, TCSANOW, &settings);
    // Drops bytes queued before the line was set up, so the first read does not start with them.
    tcflush(fd_, TCIOFLUSH);
}

RawPtyClient::~RawPtyClient() { close(); }

void RawPtyClient::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a repeated close, such as the destructor's after an explicit one, do nothing.
    fd_ = -1;
}

bool RawPtyClient::write(ByteView bytes)
{
    // A partial write also counts as failure, though its first bytes have already gone out.
    return fd_ >= 0 && ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

Bytes RawPtyClient::readUntil(std::size_t count, std::chrono::milliseconds timeout)
{
    Bytes received;
    const auto until = SimClock::now() + timeout;
    while (fd_ >= 0 && received.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SimClock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        // A timeout or an interrupted poll returns to the clock check above, which alone ends the
        // wait.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        // Never more than asked for: what follows stays on the line for the next read, however
        // late this reader comes to it.
        std::uint8_t buffer[256];
        const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - received.size()));
        if (n > 0)
            received.insert(received.end(), buffer, buffer + n);
    }
    return received;
}

Bytes RawPtyClient::readFor(std::chrono::milliseconds duration)
{
    // No read can reach this count, so only the time ends it.
    return readUntil(static_cast<std::size_t>(-1), duration);
}

} // namespace zuntsim::test
