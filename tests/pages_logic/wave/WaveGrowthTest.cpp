// How a loaded recording grows across the plot: a slice per frame, ended within the growth's
// time however late the frames come, and at once for a recording with nothing to show.
#include <gtest/gtest.h>

#include <vector>

#include "pages/logic/wave/WaveGrowth.h"

namespace {

using wave::GrowthSchedule;
using namespace std::chrono_literals;

// With an hour's recording loaded before it, the picture is whole within 300 ms of the click
// only while the growth itself takes no longer than this.
static_assert(GrowthSchedule::kDuration <= 160ms, "the growth outlasts its share of the load's 300 ms");

// The columns shown after the start and after each frame until the growth ends, the frames
// coming `gap` apart.
std::vector<int> Frames(int columns, std::chrono::milliseconds gap)
{
    GrowthSchedule growth;
    GrowthSchedule::TimePoint now{};
    growth.Start(columns, now);
    std::vector<int> shown{growth.Shown()};
    while (!growth.Done() && shown.size() < 1000) {
        now += gap;
        shown.push_back(growth.Advance(now));
    }
    return shown;
}

TEST(WaveGrowthTest, SlicesPerFrameEndWithinTheGrowthTime)
{
    // Frames on time: a tenth of the columns each, the first shown at once.
    const std::vector<int> onTime = Frames(700, GrowthSchedule::kFrameInterval);
    ASSERT_EQ(onTime.size(), static_cast<std::size_t>(GrowthSchedule::kFrames));
    EXPECT_EQ(onTime.front(), 70);
    EXPECT_EQ(onTime[1], 140);
    EXPECT_EQ(onTime.back(), 700);

    // Frames that come late catch up with the clock: half the time shows half the columns, and
    // the growth ends once its time is up.
    EXPECT_EQ(Frames(700, GrowthSchedule::kDuration / 2), (std::vector<int>{70, 350, 700}));
    EXPECT_EQ(Frames(700, 1000ms), (std::vector<int>{70, 700}));

    // Frames without time passing (a stopped clock) still end after a tenth each.
    EXPECT_EQ(Frames(700, 0ms).size(), static_cast<std::size_t>(GrowthSchedule::kFrames));

    // Fewer columns than frames: one per frame. Nothing to show: over at the start.
    EXPECT_EQ(Frames(3, GrowthSchedule::kFrameInterval), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Frames(0, GrowthSchedule::kFrameInterval), (std::vector<int>{0}));

    // Finished, it shows everything and further frames change nothing.
    GrowthSchedule growth;
    growth.Start(700, {});
    growth.Finish();
    EXPECT_TRUE(growth.Done());
    EXPECT_EQ(growth.Advance(GrowthSchedule::TimePoint{} + 1ms), 700);
}

} // namespace
