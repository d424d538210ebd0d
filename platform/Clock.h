#pragma once
// Injectable time: every wait of the device link goes through here, so tests of
// retry waits can run on a fake clock instead of sleeping for real.
#include <chrono>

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

} // namespace platform
