#pragma once
// A helper process of an end-to-end test (socat, a Python peer): started with its stdout on a
// pipe, stopped for sure when the test ends.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is the program's path. False when it cannot be started.
    bool start(const std::vector<std::string>& argv);
    // The next line of its stdout without the line end; empty when none came in time.
    std::string readLine(std::chrono::milliseconds timeout);
    // SIGTERM, then SIGKILL if it has not ended within a second; always reaps it.
    void stop();
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string buffered_;
};

// The path of a program found on PATH, or "" (a test then skips).
std::string findOnPath(const std::string& program);
// Waits until the path exists (real time); false if it did not appear in time.
bool waitForPath(const std::string& path, std::chrono::milliseconds timeout);

} // namespace e2e
