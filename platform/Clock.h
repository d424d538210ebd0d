#pragma once
// Injectable time: every wait of the device link goes through here, so tests of
// retry waits can run on a fake clock instead of sleeping for real.
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ManualResetEvent.h"

namespace platform {

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // Sleeps at least the given time (a minimum, never cut short).
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
    // Sleeps the given time, or less once `keepGoing` is reset: the wait of a worker that must
    // end promptly when it is told to stop. True when the time passed with the event still set.
    // On real time unless a clock of virtual time says otherwise.
    virtual bool sleepWhileSet(std::chrono::milliseconds duration, const ManualResetEvent& keepGoing);
};

// The process-wide clock; the real steady clock unless a test installed another.
Clock& currentClock();
// Installs a clock (nullptr restores the real one). The caller keeps ownership.
void setClock(Clock* replacement);

inline void sleepMs(long ms) { currentClock().sleepFor(std::chrono::milliseconds(ms)); }

class SteadyClock final : public Clock {
public:
    TimePoint now() const override;
    void sleepFor(std::chrono::milliseconds duration) override;
};

// Virtual time for tests: a sleep returns at once, advances now() and is recorded.
// An optional hook runs inside every sleep (after the time advanced), so a test can play
// the far end of a line during the wait that the code under test takes for its reply.
class FakeClock final : public Clock {
public:
    using SleepHook = std::function<void(std::chrono::milliseconds)>;

    TimePoint now() const override;
    void sleepFor(std::chrono::milliseconds duration) override;
    // As sleepFor (the time advances at once, the sleep is recorded, the hook runs), unless the
    // event is reset already: then nothing happens.
    bool sleepWhileSet(std::chrono::milliseconds duration, const ManualResetEvent& keepGoing) override;
    void advance(std::chrono::milliseconds duration);
    std::vector<long> sleepsMs() const;
    void clearSleeps();
    // The hook is called on the sleeping thread, without the clock's lock held.
    void setSleepHook(SleepHook hook);

private:
    mutable std::mutex mutex_;
    TimePoint now_{};
    std::vector<long> sleeps_;
    SleepHook hook_;
};

// Installs a clock for the lifetime of a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& replacement) { setClock(&replacement); }
    ~ScopedClock() { setClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform
