/*
 * Guards one flag with a mutex and lets waiters for either state sleep on the same condition
 * variable.
 */
#include "ManualResetEvent.h"

#include <algorithm>
#include <chrono>

namespace platform {

void ManualResetEvent::set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void ManualResetEvent::reset()
{
    {
        std::lock_guard lock(mutex_);
        set_ = false;
    }
    // Waiters for set and for reset share changed_, so waking just one could pick a thread whose
    // condition does not hold.
    changed_.notify_all();
}

bool ManualResetEvent::isSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

void ManualResetEvent::wait() const
{
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping and after each wake, so an event already set returns
    // at once.
    changed_.wait(lock, [this] { return set_; });
}

bool ManualResetEvent::waitFor(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs), [this] { return set_; });
}

bool ManualResetEvent::waitForReset(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::max(timeout, std::chrono::milliseconds(0)), [this] { return !set_; });
}

} // namespace platform
