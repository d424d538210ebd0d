// The grid on which the wave worker's passes follow each other, and the stop that ends its wait.
#include "devicelink/PassPacer.h"
#include "tests/doubles/FakeClock.h"
#include "platform/ManualResetEvent.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

using namespace std::chrono_literals;

TEST(PassPacer, PassesFollowAGridOfStepsFromTheFirst)
{
    struct Case {
        const char* name;
        std::vector<long> passMs;   // how long each pass takes
        std::vector<long> startsMs; // when each pass starts, and the one after the last
        std::vector<long> waitsMs;  // the sleeps between them
    };
    // clang-format off
    const Case cases[] = {
        {"passes shorter than a step wait out its rest", {80, 80, 80}, {0, 100, 200, 300}, {20, 20, 20}},
        {"a pass of a whole step is followed at once", {100, 100}, {0, 100, 200}, {}},
        {"a late pass is made up by the next wait", {80, 110, 80, 80}, {0, 100, 210, 300, 400}, {20, 10, 20}},
        {"a pass a whole step late moves the grid on", {80, 250, 80}, {0, 100, 350, 450}, {20, 20}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FakeClock clock;
        platform::ScopedClock useFakeClock(clock);
        const platform::ManualResetEvent run(true);
        PassPacer pacer(100ms);
        const auto origin = clock.now();
        const auto elapsedMs = [&] {
            return static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - origin).count());
        };
        std::vector<long> starts;
        for (const long ms : c.passMs) {
            starts.push_back(elapsedMs());
            pacer.PassBegins();
            clock.advance(std::chrono::milliseconds(ms));
            pacer.WaitForNextPass(run);
        }
        starts.push_back(elapsedMs());
        EXPECT_EQ(starts, c.startsMs);
        EXPECT_EQ(clock.sleepsMs(), c.waitsMs);
    }
}

TEST(PassPacer, AStoppedWorkerDoesNotWaitForItsNextPass)
{
    platform::FakeClock clock;
    platform::ScopedClock useFakeClock(clock);
    platform::ManualResetEvent run(true);
    PassPacer pacer(100ms);
    pacer.PassBegins();
    clock.advance(80ms);
    run.reset();
    pacer.WaitForNextPass(run);
    EXPECT_TRUE(clock.sleepsMs().empty());
}

// On the real clock: a stop while the worker waits for its next pass ends the wait at once, not
// when the step is over. The step is long enough that only the stop can end the wait within the
// test's bound.
TEST(PassPacer, AStopEndsTheWaitOnTheRealClock)
{
    platform::ManualResetEvent run(true);
    PassPacer pacer(30s);
    pacer.PassBegins();
    auto waited = std::async(std::launch::async, [&] { pacer.WaitForNextPass(run); });
    run.reset();
    EXPECT_EQ(waited.wait_for(10s), std::future_status::ready);
}
