/*
 * Moves a virtual time forward and logs the sleeps under one mutex, so a worker and the test
 * thread can share the clock. Both sleeping calls meet in sleepFor, which updates the state first
 * and then lets the hook act.
 */
#include "tests/doubles/FakeClock.h"

#include <utility>

namespace platform {

Clock::TimePoint FakeClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void FakeClock::sleepFor(std::chrono::milliseconds duration)
{
    SleepHook hook;
    {
        std::lock_guard lock(mutex_);
        now_ += duration;
        sleeps_.push_back(static_cast<long>(duration.count()));
        // Copied under the lock and called after it, so a hook may itself call now() or advance()
        // without locking the mutex twice.
        hook = hook_;
    }
    if (hook)
        hook(duration);
}

bool FakeClock::sleepWhileSet(std::chrono::milliseconds duration, const ManualResetEvent& keepGoing)
{
    if (!keepGoing.isSet())
        return false;
    sleepFor(duration);
    // Asked again, because the hook or another thread may have reset the event during the sleep.
    return keepGoing.isSet();
}

void FakeClock::setSleepHook(SleepHook hook)
{
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

void FakeClock::advance(std::chrono::milliseconds duration)
{
    std::lock_guard lock(mutex_);
    now_ += duration;
}

std::vector<long> FakeClock::sleepsMs() const
{
    std::lock_guard lock(mutex_);
    return sleeps_;
}

void FakeClock::clearSleeps()
{
    std::lock_guard lock(mutex_);
    sleeps_.clear();
}

} // namespace platform
