// The waveform page's time axis on the fixed sample grid: the default rows per recording mode,
// the interval factor, moving the window by a division, and the texts of the labels and cursor.
#include <gtest/gtest.h>

#include "pages/logic/wave/WaveTimeAxis.h"

namespace {

using wave::RecordingMode;

// Both ends are inclusive sample times: start is the window's first sample and end its last. At
// 100 ms per sample, 100 to 70000 therefore holds 700 samples, and the two differ by 699 steps,
// not 700. The defaulted equality compares both ends in one expectation.
struct Window {
    std::int64_t start;
    std::int64_t end;
    bool operator==(const Window&) const = default;
};

Window WindowOf(const strWaveTiming& t) { return {t.ViewStart, t.ViewEnd}; }

// A window starts one sample after the delay offset. For ExtCache with delay 400 the offset is 400
// * 100 = 40000, so the first sample is at 40002 and the 700th at 40000 + 700 * 2 = 41400.
TEST(WaveTimeAxisTest, DefaultRowsOfEachModeCoverSevenDivisionsOfSamples)
{
    struct Case {
        RecordingMode mode;
        int delay;
        std::int64_t start, end, division, unit;
        // The delay the row keeps, which differs from the one passed in where the mode takes none:
        // Register and ExtRealTime are given 25 and must store 0, while ExtCache keeps its 400.
        int storedDelay;
    };
    const Case cases[] = {
        {RecordingMode::Register, 25, 100, 70000, 10000, 100, 0},
        {RecordingMode::ExtRealTime, 25, 40, 28000, 4000, 40, 0},
        {RecordingMode::ExtCache, 0, 2, 1400, 200, 2, 0},
        {RecordingMode::ExtCache, 400, 40002, 41400, 200, 2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const strWaveTiming t = wave::DefaultTiming(c.mode, c.delay);
        EXPECT_EQ(t.DivisionCount, 7);
        EXPECT_EQ(WindowOf(t), (Window{c.start, c.end}));
        EXPECT_EQ(t.StartTime, c.start);
        EXPECT_EQ(t.EndTime, c.end);
        EXPECT_EQ(t.DivisionTime, c.division);
        EXPECT_EQ(t.PixelTime, c.unit);
        EXPECT_EQ(t.TimeUnit, c.unit);
        EXPECT_EQ(t.Delay, c.storedDelay);
        // 700 samples to a window: its end is the 700th sample.
        EXPECT_EQ(t.ViewEnd, t.Delay * 100 + 700 * t.TimeUnit);
    }
    // A combination without a recording mode gives an empty optional, so callers must check it
    // before asking for a timing row.
    EXPECT_FALSE(wave::ModeOf(0, false).has_value());
    EXPECT_EQ(wave::ModeOf(4, true), RecordingMode::Register);
    EXPECT_EQ(wave::ModeOf(3, true), RecordingMode::ExtCache);
}

// The scroll position is dropped, but the delay offset is kept: with delay 10 and factor 2, a
// cache sample takes 4 ms and the window runs from 1000 + 4 to 1000 + 700 * 4 = 3800.
TEST(WaveTimeAxisTest, AnIntervalChangeBringsTheWindowBackToTheFirstSample)
{
    strWaveTiming t = wave::DefaultTiming(RecordingMode::Register, 0);
    t.ViewStart = 50000;
    t.ViewEnd = 119900;
    wave::ApplyInterval(t, 3);
    EXPECT_EQ(t.PixelTime, 300);
    EXPECT_EQ(t.DivisionTime, 30000);
    EXPECT_EQ(WindowOf(t), (Window{300, 210000}));

    strWaveTiming cache = wave::DefaultTiming(RecordingMode::ExtCache, 10);
    wave::ApplyInterval(cache, 2);
    EXPECT_EQ(WindowOf(cache), (Window{1004, 3800}));
    // The factor applies to the mode's base unit, not to the current sample time. After factor 2
    // this call must return to 2 ms samples; a compounding factor would leave them at 4 ms.
    wave::ApplyInterval(cache, 0); // counts as 1: the default row again
    EXPECT_EQ(WindowOf(cache), WindowOf(wave::DefaultTiming(RecordingMode::ExtCache, 10)));
}

// The later limit is tested on the window's start: 140000 + 10000 just reaches the end time 150000
// and moves, though the window's end then lies beyond it, while 140100 is refused. Going earlier
// is clamped to the first sample instead, so 10000 lands on 100 and not on 0. A refused step
// returns false and changes nothing.
TEST(WaveTimeAxisTest, ShiftsStayWithinTheRecording)
{
    struct Case {
        const char* what;
        RecordingMode mode;
        int delay;
        Window before;
        std::int64_t endTime;
        bool later; // else earlier
        bool moved;
        Window after;
    };
    // clang-format off
    const Case cases[] = {
        {"later by a division", RecordingMode::Register, 0, {100, 70000}, 150000, true, true, {10100, 80000}},
        {"later up to the end", RecordingMode::Register, 0, {140000, 209900}, 150000, true, true, {150000, 219900}},
        {"later past the end", RecordingMode::Register, 0, {140100, 210000}, 150000, true, false, {140100, 210000}},
        {"earlier at the first sample", RecordingMode::Register, 0, {100, 70000}, 150000, false, false, {100, 70000}},
        {"earlier by a division", RecordingMode::Register, 0, {20100, 90000}, 150000, false, true, {10100, 80000}},
        {"earlier, less than a division left", RecordingMode::Register, 0, {5300, 75200}, 150000, false, true,
         {100, 70000}},
        {"earlier, exactly a division left", RecordingMode::Register, 0, {10000, 79900}, 150000, false, true,
         {100, 70000}},
        {"cache: earlier stops at the delayed first sample", RecordingMode::ExtCache, 5, {652, 2050}, 3000, false,
         true, {502, 1900}},
        {"cache: earlier at the delayed first sample", RecordingMode::ExtCache, 5, {502, 1900}, 3000, false, false,
         {502, 1900}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default row supplies the division length and the delay that fix the step and the
        // earliest start. With delay 5 the first cache sample is at 502, so 652 - 200 = 452 is
        // raised to 502. The window and end time are overwritten afterwards.
        strWaveTiming t = wave::DefaultTiming(c.mode, c.delay);
        t.ViewStart = c.before.start;
        t.ViewEnd = c.before.end;
        t.EndTime = c.endTime;
        EXPECT_EQ(c.later ? wave::ShiftLater(t) : wave::ShiftEarlier(t), c.moved);
        EXPECT_EQ(WindowOf(t), c.after);
    }
}

TEST(WaveTimeAxisTest, TimeLabelsAndTheCursorTimeInTheUnitsOfEachMode)
{
    using Labels = std::array<std::string, wave::kTimeLabelCount>;
    EXPECT_EQ(wave::TimeLabels(wave::DefaultTiming(RecordingMode::Register, 0), RecordingMode::Register),
              (Labels{"100ms", "10.0s", "20.0s", "30.0s", "40.0s", "50.0s", "60.0s", "70.0s"}));
    EXPECT_EQ(wave::TimeLabels(wave::DefaultTiming(RecordingMode::ExtRealTime, 0), RecordingMode::ExtRealTime),
              (Labels{"40ms", "4.00s", "8.00s", "12.00s", "16.00s", "20.00s", "24.00s", "28.00s"}));
    // The first label is the first sample's time, but the others stand on whole divisions counted
    // from the delay offset: 302, then 300 + 200 = 500, 700 and so on. Cache times stay in
    // milliseconds even above one second.
    EXPECT_EQ(wave::TimeLabels(wave::DefaultTiming(RecordingMode::ExtCache, 3), RecordingMode::ExtCache),
              (Labels{"302ms", "500ms", "700ms", "900ms", "1100ms", "1300ms", "1500ms", "1700ms"}));
    strWaveTiming scrolled = wave::DefaultTiming(RecordingMode::Register, 0);
    scrolled.ViewStart = 1200;
    EXPECT_EQ(wave::TimeLabels(scrolled, RecordingMode::Register)[0], "1.2s");

    EXPECT_EQ(wave::IntervalText(100), "100ms");
    EXPECT_EQ(wave::IntervalText(2000), "2s"); // factor 20 of 100 ms
    EXPECT_EQ(wave::IntervalText(2500), "2s");

    EXPECT_EQ(wave::CursorTimeText(12300, RecordingMode::Register), "12.30s");
    EXPECT_EQ(wave::CursorTimeText(1406, RecordingMode::ExtCache), "1406ms");
    // Real-time cursor times change from milliseconds to seconds with two decimals once they pass
    // a second, as 860 and 1040 show.
    EXPECT_EQ(wave::CursorTimeText(860, RecordingMode::ExtRealTime), "860ms");
    EXPECT_EQ(wave::CursorTimeText(1040, RecordingMode::ExtRealTime), "1.04s");
}

TEST(WaveTimeAxisTest, TimesBeyondThirtyTwoBitsStayExact)
{
    // 30 days of 100 ms samples: the live window has moved far past 2^31 ms.
    const std::int64_t samples = 30LL * 24 * 3600 * 10;
    strWaveTiming t = wave::DefaultTiming(RecordingMode::Register, 0);
    // Both ends move by the samples that follow the first 700, which puts the window's last sample
    // on the recording's last one: 70000 + (25920000 - 700) * 100 = 2592000000. That product
    // exceeds 2147483647, so a 32-bit step anywhere in the chain would spoil the result.
    t.ViewStart += (samples - 700) * t.PixelTime;
    t.ViewEnd += (samples - 700) * t.PixelTime;
    EXPECT_EQ(wave::LastSampleTime(t, samples), 2592000000LL);
    EXPECT_EQ(t.ViewEnd, 2592000000LL);
    EXPECT_EQ(wave::TimeLabels(t, RecordingMode::Register)[7], "2592000.0s");
}

} // namespace
