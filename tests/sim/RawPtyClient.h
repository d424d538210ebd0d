#pragma once
// A bare client end of the simulator's pty for its tests: raw 8N1 line, plain reads and writes.
#include "tools/sim/SimTypes.h"

#include <string>

namespace zuntsim::test {

class RawPtyClient {
public:
    explicit RawPtyClient(const std::string& path, unsigned baud = 9600);
    ~RawPtyClient();
    RawPtyClient(const RawPtyClient&) = delete;
    RawPtyClient& operator=(const RawPtyClient&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void close();
    bool write(ByteView bytes);
    // Collects bytes until `count` have arrived or the time is up (real time); it reads no byte
    // past `count`.
    Bytes readUntil(std::size_t count, std::chrono::milliseconds timeout);
    // Collects whatever arrives within the time.
    Bytes readFor(std::chrono::milliseconds duration);

private:
    int fd_ = -1;
};

} // namespace zuntsim::test
