// The plot's sample store on the fixed time grid: stamping and scaling samples, the live window
// that scrolls once the plot is full, the points of a channel in the window (interval factor,
// shifted window, zoomed channel) and the samples under the cursor at both ends and past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

#include "pages/logic/wave/WaveSampleStore.h"
#include "pages/logic/wave/WaveScaling.h"
#include "pages/logic/wave/WaveTimeAxis.h"

namespace wave {
void PrintTo(const PlotPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
} // namespace wave

namespace {

using wave::PlotPoint;
using wave::RecordingMode;

// A store after `samples` samples of a kinds-1/2/4 recording on channels 1 and 3; the k-th
// sample's raw values are k on channel 1 and 1000 + k on channel 3.
struct Recording {
    explicit Recording(int samples, RecordingMode mode = RecordingMode::Register, int delay = 0)
        : timing(wave::DefaultTiming(mode, delay))
    {
        channels[0].bEnabled = 1;
        channels[0].ShowMax = 1000;
        channels[0].MinUnit = 0;
        channels[2].bEnabled = 1;
        channels[2].ShowMax = 2000;
        channels[2].MinUnit = 2;
        store.ResetTimeAxis(timing);
        for (int k = 1; k <= samples; ++k)
            Add(k, mode == RecordingMode::ExtCache ? delay : 0);
    }
    void Add(int k, int delay)
    {
        store.AddSample(delay, {k, 7, 1000 + k, 9}, channels);
        if (store.AdvanceLiveWindow(timing))
            ++scrolls;
    }
    std::vector<PlotPoint> Points(int channel, std::int64_t limit) const
    {
        std::vector<PlotPoint> points;
        store.WindowPoints(channel, channels[static_cast<std::size_t>(channel)], timing, limit, 500, points);
        return points;
    }

    strWaveTiming timing;
    WaveChannels channels{};
    wave::WaveSampleStore store;
    int scrolls = 0;
};

constexpr std::int64_t kNoLimit = INT64_MAX;

// The row of a channel-1 value (range 0 to 1000) on the plot's rows 0 to 499.
int Row(int value) { return static_cast<int>(499.0 * (1000 - value) / 1000); }

TEST(WaveSampleStoreTest, SamplesLieOnTheGridAndOnlyEnabledChannelsGetThem)
{
    Recording r(3);
    EXPECT_TRUE(r.store.HasChannelData(0));
    EXPECT_FALSE(r.store.HasChannelData(1));
    EXPECT_TRUE(r.store.HasChannelData(2));
    EXPECT_FALSE(r.store.HasChannelData(4));
    ASSERT_EQ(r.store.Samples(0).size(), 3u);
    ASSERT_EQ(r.store.Samples(2).size(), 3u);
    EXPECT_EQ(r.store.Samples(0)[2].Time, 300);
    EXPECT_EQ(r.store.Samples(0)[2].RawValue, 3);
    EXPECT_FLOAT_EQ(r.store.Samples(0)[2].Value, 3.0f);
    EXPECT_EQ(r.store.Samples(2)[0].RawValue, 1001);
    EXPECT_FLOAT_EQ(r.store.Samples(2)[0].Value, 10.01f);

    // A cache recording after a delay of 2.5 s: 2 ms apart from 2502 ms on.
    Recording cache(2, RecordingMode::ExtCache, 25);
    EXPECT_EQ(cache.store.Samples(0)[0].Time, 2502);
    EXPECT_EQ(cache.store.Samples(0)[1].Time, 2504);

    r.store.ClearData();
    EXPECT_FALSE(r.store.HasAnyData());
}

TEST(WaveSampleStoreTest, TheLiveWindowScrollsFromThe701stSampleOn)
{
    Recording r(700);
    EXPECT_EQ(r.scrolls, 0);
    EXPECT_EQ(r.timing.ViewStart, 100);
    EXPECT_EQ(r.timing.ViewEnd, 70000);
    std::vector<PlotPoint> points = r.Points(0, kNoLimit);
    ASSERT_EQ(points.size(), 700u);
    EXPECT_EQ(points.front(), (PlotPoint{0, Row(1)}));
    EXPECT_EQ(points.back().X, 699);

    r.Add(701, 0); // time 70100 ms
    EXPECT_EQ(r.scrolls, 1);
    EXPECT_EQ(r.timing.ViewStart, 200);
    EXPECT_EQ(r.timing.ViewEnd, 70100);
    r.Add(702, 0);
    EXPECT_EQ(r.scrolls, 2);
    points = r.Points(0, kNoLimit);
    // The newest 700 samples fill the plot, the newest at its right edge.
    ASSERT_EQ(points.size(), 700u);
    EXPECT_EQ(points.front(), (PlotPoint{0, Row(3)}));
    EXPECT_EQ(points.back(), (PlotPoint{699, Row(702)}));
}

TEST(WaveSampleStoreTest, WindowPointsFollowTheShiftTheIntervalAndTheZoom)
{
    Recording r(1500);
    r.timing.EndTime = wave::LastSampleTime(r.timing, 1500); // stopped
    wave::ApplyInterval(r.timing, 1);
    ASSERT_TRUE(wave::ShiftLater(r.timing));
    std::vector<PlotPoint> points = r.Points(0, r.timing.EndTime);
    ASSERT_EQ(points.size(), 700u);
    EXPECT_EQ(points.front().Y, Row(101)); // sample 101 at 10100 ms on the left edge

    // Near the end the window runs past the last sample: drawing stops there.
    r.timing.ViewStart = 140100;
    r.timing.ViewEnd = 210000;
    EXPECT_EQ(r.Points(0, r.timing.EndTime).size(), 100u);
    // A window start past every sample draws nothing.
    r.timing.ViewStart = 200000;
    EXPECT_TRUE(r.Points(0, r.timing.EndTime).empty());

    // Factor 2: two samples to each pixel column; the window runs from the 2nd to the 1400th.
    wave::ApplyInterval(r.timing, 2);
    points = r.Points(0, r.timing.EndTime);
    ASSERT_EQ(points.size(), 1399u);
    EXPECT_EQ(points[0].X, 0);
    EXPECT_EQ(points[1].X, 0);
    EXPECT_EQ(points[2].X, 1);
    EXPECT_EQ(points.back().X, 699);

    // Zooming in on channel 1 moves its rows; channel 3 keeps its own.
    wave::ApplyInterval(r.timing, 1);
    const std::vector<PlotPoint> before = r.Points(2, r.timing.EndTime);
    ASSERT_TRUE(wave::ScaleChannel(r.channels[0], wave::kZoomIn)); // 800 .. 200
    points = r.Points(0, r.timing.EndTime);
    EXPECT_EQ(points[399].Y, static_cast<int>(499.0 * (800 - 400) / 600));
    EXPECT_EQ(r.Points(2, r.timing.EndTime), before);
    // A channel without a span draws nothing.
    r.channels[0].ShowMin = r.channels[0].ShowMax;
    EXPECT_TRUE(r.Points(0, r.timing.EndTime).empty());
}

// Every interval factor the plus and minus buttons reach on a recording that jumps up and down:
// each column keeps its first and last point and its range, in no more than four points, and
// the columns stay in order, one after the other from the plot's left edge.
TEST(WaveSampleStoreTest, ColumnsOfSeveralSamplesKeepTheirEndsAndTheirRangeAtEveryFactor)
{
    struct Column {
        PlotPoint first, last;
        int top = INT32_MAX, bottom = INT32_MIN;
        int points = 0;
    };
    const auto columns = [](const std::vector<PlotPoint>& points) {
        std::map<int, Column> byX;
        for (const PlotPoint& p : points) {
            Column& c = byX[p.X];
            if (c.points++ == 0)
                c.first = p;
            c.last = p;
            c.top = std::min(c.top, p.Y);
            c.bottom = std::max(c.bottom, p.Y);
        }
        return byX;
    };
    // An hour in view at 52 samples a column; 20 minutes at the others.
    for (const int factor : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 52}) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        const int samples = factor == 52 ? 36000 : 12000;
        Recording r(0);
        for (int k = 1; k <= samples; ++k)
            r.store.AddSample(0, {(k * 37) % 1000, 7, 1000 + k, 9}, r.channels);
        r.timing.EndTime = wave::LastSampleTime(r.timing, samples);
        wave::ApplyInterval(r.timing, factor);
        const std::vector<PlotPoint> all = r.Points(0, r.timing.EndTime);
        ASSERT_FALSE(all.empty());
        std::vector<PlotPoint> kept = all;
        wave::CompressColumns(kept);
        EXPECT_TRUE(
            std::is_sorted(kept.begin(), kept.end(), [](const PlotPoint& a, const PlotPoint& b) { return a.X < b.X; }));
        const auto before = columns(all);
        const auto after = columns(kept);
        ASSERT_EQ(before.size(), after.size());
        ASSERT_EQ(after.begin()->first, 0);
        ASSERT_EQ(after.rbegin()->first, static_cast<int>(after.size()) - 1) << "a column left out";
        for (const auto& [x, column] : before) {
            SCOPED_TRACE(x);
            const Column& c = after.at(x);
            EXPECT_EQ(c.first, column.first);
            EXPECT_EQ(c.last, column.last);
            EXPECT_EQ(c.top, column.top);
            EXPECT_EQ(c.bottom, column.bottom);
            EXPECT_LE(c.points, std::min(4, factor));
        }
        if (factor <= 4) {
            EXPECT_EQ(kept, all) << "a column of up to four points has nothing to leave out";
        }
    }
}

TEST(WaveSampleStoreTest, TheCursorReadsTheSampleUnderItAndNothingPastTheRecording)
{
    Recording r(10);
    r.timing.EndTime = wave::LastSampleTime(r.timing, 10); // stopped after 1 s
    const std::array<bool, kWaveChannelCount> shown{true, false, true, false};
    struct Case {
        const char* what;
        int column;
        bool reads;
        std::int64_t time;
        float channel1;
    };
    const Case cases[] = {
        {"left edge: the first sample", 0, true, 100, 1.0f},
        {"a middle column", 4, true, 500, 5.0f},
        {"the last sample", 9, true, 1000, 10.0f},
        {"past the last sample", 10, false, 0, 0.0f},
        {"past the window", 700, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reading = r.store.ReadCursor(c.column, r.timing, shown, r.channels);
        ASSERT_EQ(reading.has_value(), c.reads);
        if (!reading)
            continue;
        EXPECT_EQ(reading->Time, c.time);
        EXPECT_EQ(reading->Values[0], c.channel1);
        EXPECT_FALSE(reading->Values[1].has_value()) << "not shown";
        ASSERT_TRUE(reading->Values[2].has_value());
        EXPECT_FLOAT_EQ(*reading->Values[2], 10.0f + c.channel1 / 100.0f) << "decimals: the scaled value";
        EXPECT_FALSE(reading->Values[3].has_value());
    }

    // No channel shown: nothing is read.
    EXPECT_FALSE(r.store.ReadCursor(3, r.timing, {false, false, false, false}, r.channels).has_value());
    // A shown channel without samples reads no value; the others still read theirs.
    const auto reading = r.store.ReadCursor(3, r.timing, {true, true, false, false}, r.channels);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->Values[0], 4.0f);
    EXPECT_FALSE(reading->Values[1].has_value());
    // An empty store: a reading without values, never an index past a list.
    r.store.ClearData();
    const auto empty = r.store.ReadCursor(0, r.timing, shown, r.channels);
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->Values[0].has_value());
}

} // namespace
