/*
 * Holds the process-wide clock as an atomic pointer that starts at the built-in steady clock, and
 * implements the waits on real time.
 */
#include "Clock.h"

#include <atomic>
#include <thread>

namespace platform {

namespace {
SteadyClock g_steadyClock;
std::atomic<Clock*> g_clock{&g_steadyClock};
} // namespace

Clock& currentClock() { return *g_clock.load(std::memory_order_acquire); }

void setClock(Clock* replacement)
{
    // Pairs with the acquire load in currentClock, so a thread that sees the new pointer also sees
    // the clock as built before this store.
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

} // namespace platform
