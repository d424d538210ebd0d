#pragma once
// A real clock that notes when each wait of the code under test began and ended, read on the
// waiting thread itself. A test of a fixed wait measures it here, from both ends of the thread
// that waits, instead of from when another thread (a simulator, a reader) got to run.
#include "platform/Clock.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

namespace testsupport {

class TimedSleeps final : public platform::Clock {
public:
    struct Sleep {
        TimePoint began;
        TimePoint ended;
    };

    TimedSleeps() : scope_(*this) {}

    TimePoint now() const override { return steady_.now(); }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        const TimePoint began = steady_.now();
        steady_.sleepFor(duration);
        const TimePoint ended = steady_.now();
        std::lock_guard lock(mutex_);
        sleeps_.push_back({began, ended});
    }

    std::vector<Sleep> sleeps() const
    {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

    // From the start of wait `first` to the end of wait `last`: at most the time between
    // what the thread did just before the one and just after the other.
    std::chrono::milliseconds span(std::size_t first, std::size_t last) const
    {
        const auto all = sleeps();
        return std::chrono::duration_cast<std::chrono::milliseconds>(all.at(last).ended - all.at(first).began);
    }

private:
    platform::SteadyClock steady_;
    mutable std::mutex mutex_;
    std::vector<Sleep> sleeps_;
    platform::ScopedClock scope_;
};

} // namespace testsupport
