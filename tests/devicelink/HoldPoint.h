#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

// Holds a worker at one point until the test lets it go on.
class HoldPoint {
public:
    // Worker side: tells the test it is here, then waits to be released.
    void arriveAndWait()
    {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
    }
    // Test side. Real time, as a sanity bound only.
    bool waitArrived()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return arrived_; });
    }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool released_ = false;
};

} // namespace testsupport
