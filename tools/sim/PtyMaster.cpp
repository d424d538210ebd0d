/*
 * Owns the master descriptor of a pseudo-terminal pair. open() prepares the pair completely before
 * it stores anything, so after a failure the object is simply closed, and close() may be called
 * repeatedly. The line speed is read back from the terminal settings on request, so a change by
 * the client shows at the next baudRate() call.
 */
#include "PtyMaster.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace zuntsim {

namespace {

// A speed outside this list gives 0, the same as settings that cannot be read.
unsigned speedToBaud(speed_t speed)
{
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

} // namespace

PtyMaster::~PtyMaster() { close(); }

bool PtyMaster::open(std::string& error)
{
    // Reopening drops the old pair first, so its descriptor does not leak.
    close();
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("posix_openpt: ") + std::strerror(errno);
        return false;
    }
    char name[128];
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0) {
        // The message is built before the descriptor is closed, since closing may change errno.
        error = std::string("pty setup: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // On a pty master the line settings are the slave's: raw from the start, so that nothing
    // is echoed back or held for a line end before the client sets its own.
    termios settings{};
    if (tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        // This is the speed baudRate() reports until the client sets another.
        cfsetspeed(&settings, B9600);
        tcsetattr(fd, TCSANOW, &settings);
    }
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    fd_ = fd;
    slavePath_ = name;
    return true;
}

void PtyMaster::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // With -1 here, a second close() or the destructor cannot close a descriptor number that has
    // since been reused.
    fd_ = -1;
    slavePath_.clear();
}

unsigned PtyMaster::baudRate() const
{
    termios settings{};
    if (fd_ < 0 || tcgetattr(fd_, &settings) != 0)
        return 0;
    return speedToBaud(cfgetospeed(&settings));
}

ssize_t PtyMaster::readSome(std::uint8_t* buffer, std::size_t size) { return ::read(fd_, buffer, size); }

ssize_t PtyMaster::writeSome(const std::uint8_t* bytes, std::size_t size) { return ::write(fd_, bytes, size); }

} // namespace zuntsim
