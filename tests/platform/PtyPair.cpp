/*
 * Opens a pseudo-terminal master and moves bytes through it for tests that play the far end of a
 * serial line. The master is non-blocking, so the waiting is done with poll and deadlines, and a
 * silent line cannot hang a test. The constructor reports failure through ok() rather than by
 * throwing, so callers check that before using the pair.
 */
#include "PtyPair.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair()
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    char name[128];
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
        ::close(fd);
        return;
    }
    // Stored after every step has succeeded, so ok() also means that the slave path is valid.
    master_ = fd;
    slavePath_ = name;
}

PtyPair::~PtyPair()
{
    if (master_ >= 0)
        ::close(master_);
}

bool PtyPair::send(const std::vector<std::uint8_t>& bytes) const
{
    std::size_t done = 0;
    // A write may take part of the data; done marks where the next one goes on.
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{master_, POLLOUT, 0};
            // The one-second limit applies to each wait, not to the whole send.
            if (::poll(&p, 1, 1000) <= 0)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> PtyPair::receive(std::size_t count, int timeoutMs) const
{
    std::vector<std::uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        std::uint8_t buffer[256];
        // Never asks for more than is still missing, so later bytes stay queued for the next call.
        const std::size_t want = std::min(sizeof buffer, count - got.size());
        const ssize_t n = ::read(master_, buffer, want);
        if (n > 0) {
            got.insert(got.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break; // EIO: no slave open
        // The time left is worked out anew each round, so bytes that trickle in do not extend the
        // total wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return got;
}

std::vector<std::uint8_t> PtyPair::receiveAvailable() const
{
    std::vector<std::uint8_t> got;
    for (;;) {
        std::uint8_t buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return got;
        got.insert(got.end(), buffer, buffer + n);
    }
}

bool PtyPair::waitQueued(int fd, long count, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int queued = 0;
        // The count is tested before the deadline, so even a timeout of 0 gets one look.
        if (::ioctl(fd, FIONREAD, &queued) == 0 && queued >= count)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace testsupport
