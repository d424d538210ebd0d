#include "Clock.h"

#include <atomic>
#include <thread>
#include <utility>

namespace platform {

namespace {
SteadyClock g_steadyClock;
std::atomic<Clock*> g_clock{&g_steadyClock};
} // namespace

Clock& currentClock() { return *g_clock.load(std::memory_order_acquire); }

void setClock(Clock* replacement)
{
    g_clock.store(replacement ? replacement : &g_steadyClock, std::memory_order_release);
}

bool Clock::sleepWhileSet(std::chrono::milliseconds duration, const ManualResetEvent& keepGoing)
{
    return !keepGoing.waitForReset(duration);
}

Clock::TimePoint SteadyClock::now() const { return std::chrono::steady_clock::now(); }

void SteadyClock::sleepFor(std::chrono::milliseconds duration)
{
    // sleep_until on the steady clock: the wait is a minimum even across signals.
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_until(until);
}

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
