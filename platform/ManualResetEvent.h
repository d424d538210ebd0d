#pragma once
// An event that stays signalled until it is reset, whoever waits on it.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false) : set_(initiallySet) {}
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void set();
    void reset();
    bool isSet() const;
    void wait() const;
    // True when the event was set within the time-out (real time; a negative time-out is 0).
    bool waitFor(int timeoutMs) const;
    // True when the event was reset within the time-out (real time; a negative time-out is 0).
    bool waitForReset(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_;
};

} // namespace platform
