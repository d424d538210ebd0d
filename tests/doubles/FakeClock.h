#pragma once
// The test doubles of time: a clock of virtual time and a scope that installs a clock.
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/Clock.h"

namespace platform {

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
