/*
 * Checks the car and door animations without waiting: a fake clock sets the time between samples,
 * and the tests call OnTick themselves. A car sample sets a new target, and the gap since the
 * previous sample decides how many steps lead there. The door counts frames up or down while
 * moving and jumps to an end frame once it rests.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "pages/logic/CarAnimation.h"
#include "pages/logic/DoorAnimation.h"
#include "tests/doubles/FakeClock.h"

using namespace std::chrono_literals;

namespace {

class CarAnimationTest : public ::testing::Test {
protected:
    platform::FakeClock clock;
    // Declared after clock and before car, so the clock is in place when car is built and outlives
    // both.
    platform::ScopedClock scoped{clock};
    CarAnimation car;
};

} // namespace

TEST_F(CarAnimationTest, FirstPassPlacesTheCarWithoutMoving)
{
    car.OnSample(100500);
    EXPECT_TRUE(car.HaveSample());
    EXPECT_FALSE(car.TimerRunning());
    EXPECT_EQ(car.Position(), 100500);
}

// One step per full 40 ms, at least one. The first tick already covers two increments: 200 ms
// gives 5 steps of 200, so 1000 goes to 1400. With 130 ms, 1000 / 3 is cut to 333 and the run ends
// at 1999.
TEST_F(CarAnimationTest, StepsFollowTheTimeBetweenPasses)
{
    struct Case {
        std::chrono::milliseconds gap;
        std::int64_t from, to;
        int steps;
        std::vector<std::int64_t> ticks;
    } cases[] = {
        {200ms, 1000, 2000, 5, {1400, 1600, 1800, 2000, 2000}}, // reaches the target after steps - 1 ticks
        {25ms, 1000, 2000, 1, {2000, 2000}},                    // passes closer than a tick: jump
        {130ms, 1000, 2000, 3, {1666, 1999, 1999}},             // the increment rounds toward zero
        {80ms, 5000, 4000, 2, {4000}},                          // downwards
    };
    for (const Case& c : cases) {
        // Without this, the old target would count as the previous sample.
        car.Reset();
        car.OnSample(c.from);
        clock.advance(c.gap);
        car.OnSample(c.to);
        EXPECT_TRUE(car.TimerRunning());
        EXPECT_EQ(car.Steps(), c.steps) << c.gap.count();
        for (std::size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_EQ(car.OnTick(), c.ticks[i]) << c.gap.count() << " tick " << i;
    }
}

TEST_F(CarAnimationTest, EachRunStartsFromThePreviousTarget)
{
    car.OnSample(0);
    clock.advance(80ms);
    car.OnSample(800);
    car.OnTick(); // 800
    clock.advance(160ms);
    car.OnSample(400);
    EXPECT_EQ(car.Steps(), 4);
    EXPECT_EQ(car.Increment(), -100);
    EXPECT_EQ(car.OnTick(), 600);
    // Far positions of a 32-bit counter do not overflow.
    clock.advance(40ms);
    car.OnSample(2147483647);
    EXPECT_EQ(car.OnTick(), 2147483647);
}

// The first tick returns the frame before moving it, hence 0 and later 11. The last resting state
// sets the direction.
TEST(DoorAnimation, FramesFollowTheDoorState)
{
    DoorAnimation door;
    // Moving before the doors were ever seen still does not start the timer.
    door.OnDoorState(DoorAnimation::kMoving);
    EXPECT_FALSE(door.TimerRunning());

    door.OnDoorState(DoorAnimation::kClosed);
    EXPECT_EQ(door.Frame(), 0);
    door.OnDoorState(DoorAnimation::kMoving);
    EXPECT_TRUE(door.TimerRunning());
    std::vector<int> opening;
    for (int i = 0; i < 13; ++i)
        opening.push_back(door.OnTick(DoorAnimation::kMoving));
    EXPECT_EQ(opening, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11}));

    door.OnDoorState(DoorAnimation::kOpen);
    EXPECT_FALSE(door.TimerRunning());
    EXPECT_EQ(door.Frame(), 11);
    door.OnDoorState(DoorAnimation::kMoving);
    EXPECT_TRUE(door.TimerRunning());
    door.OnDoorState(DoorAnimation::kMoving); // still moving: the timer is not started twice
    std::vector<int> closing;
    for (int i = 0; i < 3; ++i)
        closing.push_back(door.OnTick(DoorAnimation::kMoving));
    EXPECT_EQ(closing, (std::vector<int>{11, 10, 9}));
    EXPECT_EQ(door.OnTick(DoorAnimation::kOpen), 11);
    EXPECT_EQ(door.OnTick(DoorAnimation::kClosed), 0);
}

TEST(DoorAnimation, DoorCodes)
{
    const int states[] = {0, 1, 2, 1, 0, 0, 0, 0};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(DoorAnimation::StateOfDoorCode(code), states[code]) << code;
    // Codes outside the table give 0 as well.
    EXPECT_EQ(DoorAnimation::StateOfDoorCode(-1), 0);
}
