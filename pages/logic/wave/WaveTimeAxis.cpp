/*
 * Computes the plot's time window in milliseconds, moves it, and writes its times as text.
 * DefaultTiming fills the timing block; ApplyInterval and the two shifts then change the view
 * fields but leave StartTime and EndTime alone. ViewStart is the time of the first sample shown,
 * one PixelTime after the offset, not the offset itself. Delay counts tenths of a second, hence
 * the factor of 100 wherever it is added.
 */
#include "pages/logic/wave/WaveTimeAxis.h"

#include "platform/NumberText.h"

namespace wave {

namespace {

struct Row {
    std::int64_t timeUnit;
    // Equals timeUnit x 100 columns x 7, for example 40 x 700 = 28000. Change both values
    // together, or the default window will differ from the one ApplyInterval gives for factor 1.
    std::int64_t windowTime; // 7 divisions
};

Row RowOf(RecordingMode mode)
{
    switch (mode) {
    case RecordingMode::Register:
        return {100, 70000};
    case RecordingMode::ExtRealTime:
        return {40, 28000};
    case RecordingMode::ExtCache:
        return {2, 1400};
    }
    return {100, 70000};
}

std::string Seconds(std::int64_t time, int decimals)
{
    return platform::formatFixed(static_cast<double>(time) / 1000.0, decimals) + "s";
}

std::string Milliseconds(std::int64_t time) { return platform::formatInt(time) + "ms"; }

} // namespace

std::optional<RecordingMode> ModeOf(int deviceKind, bool cacheMode)
{
    switch (deviceKind) {
    case 1:
    case 2:
    case 4:
        return RecordingMode::Register;
    case 3:
        return cacheMode ? RecordingMode::ExtCache : RecordingMode::ExtRealTime;
    default:
        return std::nullopt;
    }
}

strWaveTiming DefaultTiming(RecordingMode mode, int delay)
{
    const Row row = RowOf(mode);
    // A cache delay of 5 gives an offset of 500, so the window runs from 502 to 1900.
    const std::int64_t offset = mode == RecordingMode::ExtCache ? std::int64_t{delay} * 100 : 0;
    strWaveTiming timing;
    timing.DivisionCount = 7;
    timing.TimeUnit = row.timeUnit;
    timing.PixelTime = row.timeUnit;
    timing.DivisionTime = row.timeUnit * kDivisionColumns;
    timing.ViewStart = offset + row.timeUnit;
    timing.StartTime = timing.ViewStart;
    timing.ViewEnd = offset + row.windowTime;
    timing.EndTime = timing.ViewEnd;
    // Stored as 0 outside cache mode, because the later calculations add Delay x 100 without
    // knowing the mode.
    timing.Delay = mode == RecordingMode::ExtCache ? delay : 0;
    timing.Reserved = 0;
    return timing;
}

void ApplyInterval(strWaveTiming& timing, int factor)
{
    const std::int64_t offset = std::int64_t{timing.Delay} * 100;
    // Derived from TimeUnit, not from the current PixelTime, so repeated calls do not multiply up.
    // At a unit of 100 and 7 divisions, factor 2 without delay gives a window from 200 to 140000.
    timing.PixelTime = std::int64_t{factor < 1 ? 1 : factor} * timing.TimeUnit;
    timing.ViewStart = offset + timing.PixelTime;
    timing.DivisionTime = kDivisionColumns * timing.PixelTime;
    timing.ViewEnd = timing.DivisionCount * timing.DivisionTime + offset;
}

bool ShiftLater(strWaveTiming& timing)
{
    // The new start is tested, not the new end, so the window may reach past EndTime. With EndTime
    // 70000 and divisions of 10000, a window starting at 100 can move on until it starts at 60100.
    if (timing.ViewStart + timing.DivisionTime > timing.EndTime)
        return false;
    timing.ViewStart += timing.DivisionTime;
    timing.ViewEnd += timing.DivisionTime;
    return true;
}

bool ShiftEarlier(strWaveTiming& timing)
{
    const std::int64_t firstSample = std::int64_t{timing.Delay} * 100 + timing.PixelTime;
    if (timing.ViewStart <= firstSample)
        return false;
    if (timing.ViewStart - timing.DivisionTime < firstSample) {
        // Less than a division to go: the window starts at the first sample.
        timing.ViewEnd = timing.ViewEnd - timing.ViewStart + firstSample;
        timing.ViewStart = firstSample;
        return true;
    }
    timing.ViewStart -= timing.DivisionTime;
    timing.ViewEnd -= timing.DivisionTime;
    return true;
}

std::int64_t LastSampleTime(const strWaveTiming& timing, std::int64_t sampleCount)
{
    return timing.PixelTime * sampleCount + std::int64_t{timing.Delay} * 100;
}

std::array<std::string, kTimeLabelCount> TimeLabels(const strWaveTiming& timing, RecordingMode mode)
{
    std::array<std::string, kTimeLabelCount> labels;
    for (int i = 0; i < kTimeLabelCount; ++i) {
        const std::int64_t t =
            i == 0 ? timing.ViewStart : i * timing.DivisionTime + timing.ViewStart - timing.PixelTime;
        std::string& text = labels[static_cast<std::size_t>(i)];
        switch (mode) {
        case RecordingMode::Register:
            // Milliseconds are kept for a first label below one second: 100 reads "100ms", while
            // 1000 reads "1.0s".
            text = i == 0 && t < 1000 ? Milliseconds(t) : Seconds(t, 1);
            break;
        case RecordingMode::ExtRealTime:
            text = i == 0 && t < 1000 ? Milliseconds(t) : Seconds(t, 2);
            break;
        case RecordingMode::ExtCache:
            text = Milliseconds(t);
            break;
        }
    }
    return labels;
}

std::string IntervalText(std::int64_t pixelTime)
{
    // The integer division drops the fraction of a second, so 1200 reads "1s".
    return pixelTime < 1000 ? Milliseconds(pixelTime) : platform::formatInt(pixelTime / 1000) + "s";
}

std::string CursorTimeText(std::int64_t time, RecordingMode mode)
{
    switch (mode) {
    case RecordingMode::Register:
        // The tiny addend tips a time on a rounding tie upwards, such as 1005 ms, whose binary
        // value in seconds lies just below 1.005. It is far smaller than a millisecond, so other
        // times are unaffected.
        return platform::formatFixed(static_cast<double>(time) / 1000.0 + 0.000005, 2) + "s";
    case RecordingMode::ExtCache:
        return Milliseconds(time);
    case RecordingMode::ExtRealTime: {
        const double shifted = static_cast<double>(time) + 0.000004;
        if (shifted >= 1000.0)
            return platform::formatFixed(shifted / 1000.0 + 0.000004, 2) + "s";
        return platform::formatFixed(shifted, 0) + "ms";
    }
    }
    return {};
}

} // namespace wave
