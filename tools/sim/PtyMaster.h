#pragma once
// The simulator's end of a pseudo-terminal pair: the master side, opened with posix_openpt.
// The client opens the slave path like any serial device.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace zuntsim {

class PtyMaster {
public:
    PtyMaster() = default;
    ~PtyMaster();
    PtyMaster(const PtyMaster&) = delete;
    PtyMaster& operator=(const PtyMaster&) = delete;

    // Opens a new pair, the slave in raw mode; false with a message on failure.
    bool open(std::string& error);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    int fd() const { return fd_; }
    const std::string& slavePath() const { return slavePath_; }

    // The line speed the client set on the slave (0 when it cannot be read).
    unsigned baudRate() const;

    // Non-blocking; -1 with errno as read(2)/write(2) set it.
    ssize_t readSome(std::uint8_t* buffer, std::size_t size);
    ssize_t writeSome(const std::uint8_t* bytes, std::size_t size);

private:
    int fd_ = -1;
    std::string slavePath_;
};

} // namespace zuntsim
