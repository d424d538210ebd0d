#pragma once
// A pseudo-terminal pair for tests: the code under test opens the slave path as its serial
// line, the test plays the far end on the master side.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // Sends bytes to the line (they arrive in the slave's input queue).
    bool send(const std::vector<std::uint8_t>& bytes) const;
    // Collects up to `count` bytes that the line sent, waiting at most timeoutMs for them.
    std::vector<std::uint8_t> receive(std::size_t count, int timeoutMs) const;
    // Whatever the line sent and is waiting on the master side now.
    std::vector<std::uint8_t> receiveAvailable() const;

    // Waits until `fd` has at least `count` bytes queued for reading (pty transfers are
    // handed over asynchronously by the kernel). False if that did not happen in timeoutMs.
    static bool waitQueued(int fd, long count, int timeoutMs);

private:
    int master_ = -1;
    std::string slavePath_;
};

} // namespace testsupport
