#pragma once
// A real clock that notes when each wait of the code under test began and ended, read on the
// waiting thread itself. A test of a fixed wait measures it here, from both ends of the thread
// that waits, instead of from when another thread (a simulator, a reader) got to run.
//
// A test may also hold each waiting thread after its wait (setHold) until the far end of the
// line has kept up with it; the time held is not counted in span().
#include "tests/doubles/FakeClock.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace testsupport {

class TimedSleeps final : public platform::Clock {
public:
    struct Sleep {
        TimePoint began;
        TimePoint ended;    // the wait itself over
        TimePoint released; // the thread let go on (later than `ended` only while held)
    };
    // Runs `sleep` (the real wait) on the waiting thread and may keep the thread afterwards.
    using Hold = std::function<void(const std::function<void()>& sleep)>;

    TimedSleeps() : scope_(*this) {}

    TimePoint now() const override { return steady_.now(); }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        Sleep sleep{};
        sleep.began = steady_.now();
        const auto wait = [&] {
            steady_.sleepFor(duration);
            sleep.ended = steady_.now();
        };
        Hold hold;
        {
            std::lock_guard lock(mutex_);
            hold = hold_;
        }
        if (hold)
            hold(wait);
        else
            wait();
        sleep.released = steady_.now();
        std::lock_guard lock(mutex_);
        sleeps_.push_back(sleep);
    }

    // Set before the code under test runs, cleared (nullptr) before what the hold uses goes.
    void setHold(Hold hold)
    {
        std::lock_guard lock(mutex_);
        hold_ = std::move(hold);
    }

    std::vector<Sleep> sleeps() const
    {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

    // From the start of wait `first` to the end of wait `last`, less the time the test held
    // the thread after the waits in between: at most the time between what the thread did
    // just before the one and just after the other.
    std::chrono::milliseconds span(std::size_t first, std::size_t last) const
    {
        const auto all = sleeps();
        auto total = all.at(last).ended - all.at(first).began;
        for (std::size_t i = first; i < last; ++i)
            total -= all.at(i).released - all.at(i).ended;
        return std::chrono::duration_cast<std::chrono::milliseconds>(total);
    }

private:
    platform::SteadyClock steady_;
    mutable std::mutex mutex_;
    std::vector<Sleep> sleeps_;
    Hold hold_;
    platform::ScopedClock scope_;
};

} // namespace testsupport
