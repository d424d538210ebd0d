/*
 * Keeps the samples of each wave channel and turns them into plot points and cursor readings.
 * ResetTimeAxis sets the spacing and restarts the sample count, after which AddSample stamps one
 * time on all enabled channels and appends to their lists. The window and cursor reads find their
 * start by binary search, so each list has to stay in ascending time. Drawing takes its points
 * from WindowPoints by time or from LoadedPoints by index, and CompressColumns thins out points
 * that share a column.
 */
#include "pages/logic/wave/WaveSampleStore.h"

#include <algorithm>
#include <cmath>

#include "pages/logic/wave/WaveScaling.h"

namespace wave {

namespace {

// Stands in for the list of an invalid channel; being static, it outlives the reference that
// Samples returns.
const WaveSampleList& NoSamples()
{
    static const WaveSampleList none;
    return none;
}

constexpr std::size_t kGrowthFloor = 1024;

bool ValidChannel(int channel) { return channel >= 0 && channel < kWaveChannelCount; }

} // namespace

WaveSampleStore::WaveSampleStore() = default;

bool WaveSampleStore::HasChannelData(int channel) const
{
    return ValidChannel(channel) && !lists_[static_cast<std::size_t>(channel)].empty();
}

bool WaveSampleStore::HasAnyData() const
{
    return std::any_of(lists_.begin(), lists_.end(), [](const WaveSampleList& list) { return !list.empty(); });
}

// Stored samples are left alone: ClearData has to be called as well before a new recording, or the
// restarted times would follow later ones in the same list and break the binary search.
void WaveSampleStore::ResetTimeAxis(const strWaveTiming& timing)
{
    windowStart_ = timing.ViewStart;
    windowEnd_ = timing.ViewEnd;
    spacing_ = timing.PixelTime;
    divisions_ = timing.DivisionCount;
    newestTime_ = timing.PixelTime;
    nextSample_ = 1;
}

void WaveSampleStore::ClearData()
{
    for (WaveSampleList& list : lists_) {
        // Clearing alone keeps the capacity, which MemoryHeld would go on counting.
        list.clear();
        list.shrink_to_fit();
    }
}

void WaveSampleStore::AddSample(int delay, const std::array<std::int32_t, kWaveChannelCount>& raw,
                                const WaveChannels& channels)
{
    // With a spacing of 1000, the third sample at delay 2 gets 3 * 1000 + 2 * 100 = 3200.
    const std::int64_t time = nextSample_ * spacing_ + std::int64_t{delay} * 100;
    newestTime_ = time;
    for (std::size_t c = 0; c < lists_.size(); ++c) {
        const strChannelRec& channel = channels[c];
        // A channel that is not enabled gets no placeholder, so the lists can differ in length and
        // the same index need not mean the same time in two of them.
        if (channel.bEnabled != 1)
            continue;
        strListInfor sample;
        sample.Time = time;
        sample.RawValue = raw[c];
        sample.Value = static_cast<float>(raw[c] / std::pow(10.0, channel.MinUnit));
        // Grown by a quarter at a time: an hour's samples leave little unused room behind.
        WaveSampleList& list = lists_[c];
        // A full list of 8000 samples gets room for 8000 + 2000 + 1024 = 11024. The fixed part
        // lets an empty list grow too, where a quarter of its size would be 0.
        if (list.size() == list.capacity())
            list.reserve(list.size() + list.size() / 4 + kGrowthFloor);
        list.push_back(sample);
    }
    // Counts even when no channel is enabled, so a channel switched on later starts at the right
    // time.
    ++nextSample_;
}

bool WaveSampleStore::AdvanceLiveWindow(strWaveTiming& timing) const
{
    // Compared with the window end noted by ResetTimeAxis, not with timing.ViewEnd, which moves.
    // Once the newest sample lies past that first end, each call shifts the view by one more pixel
    // time.
    if (newestTime_ <= windowEnd_)
        return false;
    timing.ViewStart += timing.PixelTime;
    timing.ViewEnd += timing.PixelTime;
    return true;
}

// Gives the list's size when every sample is earlier, so callers check the index before using it.
// For times 100, 200 and 300, time 150 gives index 1.
std::size_t WaveSampleStore::FirstAtOrAfter(const WaveSampleList& list, std::int64_t time)
{
    const auto it = std::lower_bound(list.begin(), list.end(), time,
                                     [](const strListInfor& sample, std::int64_t t) { return sample.Time < t; });
    return static_cast<std::size_t>(it - list.begin());
}

// Reduces each run of neighbouring points with equal X to its first, smallest-Y, largest-Y and
// last point. The ends keep the joins to the next columns and the extremes keep the height of the
// stroke: Y values 5, 2, 9, 4, 7, 6 become 5, 2, 9, 6.
void CompressColumns(std::vector<PlotPoint>& points)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < points.size();) {
        std::size_t end = i + 1;
        PlotPoint top = points[i];
        PlotPoint bottom = points[i];
        while (end < points.size() && points[end].X == points[i].X) {
            if (points[end].Y < top.Y)
                top = points[end];
            if (points[end].Y > bottom.Y)
                bottom = points[end];
            ++end;
        }
        // A run of up to four points stays as it is: its ends and its range are all in it, and
        // it never gives more points than it had (the output overwrites the input behind it).
        if (end - i <= 4) {
            while (i < end)
                points[out++] = points[i++];
            continue;
        }
        const PlotPoint first = points[i];
        const PlotPoint last = points[end - 1];
        points[out++] = first;
        points[out++] = top;
        points[out++] = bottom;
        points[out++] = last;
        i = end;
    }
    points.resize(out);
}

void WaveSampleStore::WindowPoints(int channel, const strChannelRec& record, const strWaveTiming& timing,
                                   std::int64_t timeLimit, int height, std::vector<PlotPoint>& out) const
{
    out.clear();
    const std::optional<RowMapper> rows = RowMapper::Of(record, height);
    if (!ValidChannel(channel) || !rows || timing.TimeUnit <= 0)
        return;
    const WaveSampleList& list = lists_[static_cast<std::size_t>(channel)];
    // Samples per column: a pixel time of 40 and a time unit of 10 put four in each. The lower
    // limit of 1 matters because inColumn starts counting at 1 and would never equal 0, leaving
    // all points in column 0.
    const std::int64_t factor = std::max<std::int64_t>(1, timing.PixelTime / timing.TimeUnit);
    const std::int64_t last = std::min(timing.ViewEnd, timeLimit);
    // The i-th drawn sample at column i / factor, counted without a division per sample.
    int column = 0;
    std::int64_t inColumn = 0;
    for (std::size_t i = FirstAtOrAfter(list, timing.ViewStart); i < list.size() && list[i].Time <= last; ++i) {
        out.push_back({column, rows->Row(list[i].Value)});
        if (++inColumn == factor) {
            inColumn = 0;
            ++column;
        }
    }
}

void WaveSampleStore::LoadedPoints(int channel, const strChannelRec& record, std::size_t first, std::size_t end,
                                   int height, std::vector<PlotPoint>& out) const
{
    out.clear();
    const std::optional<RowMapper> rows = RowMapper::Of(record, height);
    if (!ValidChannel(channel) || !rows)
        return;
    const WaveSampleList& list = lists_[static_cast<std::size_t>(channel)];
    const std::size_t last = std::min(end, list.size());
    // X is the index in the whole recording, not the distance from first, so a slice starting at
    // 500 has its first point at X 500.
    for (std::size_t i = first; i < last; ++i)
        out.push_back({static_cast<int>(i), rows->Row(list[i].Value)});
}

std::optional<CursorReading> WaveSampleStore::ReadCursor(int column, const strWaveTiming& timing,
                                                         const std::array<bool, kWaveChannelCount>& shown,
                                                         const WaveChannels& channels) const
{
    const std::int64_t t = std::int64_t{column} * timing.PixelTime + timing.ViewStart;
    if (t > timing.ViewEnd || t > timing.EndTime)
        return std::nullopt;
    if (std::none_of(shown.begin(), shown.end(), [](bool s) { return s; }))
        return std::nullopt;
    CursorReading reading;
    reading.Time = t;
    for (std::size_t c = 0; c < lists_.size(); ++c) {
        if (!shown[c])
            continue;
        const WaveSampleList& list = lists_[c];
        const std::size_t index = FirstAtOrAfter(list, t);
        // No sample at or after the cursor: the channel's entry keeps the value a new
        // CursorReading starts with, and the other channels are still read.
        if (index >= list.size())
            continue;
        const strListInfor& sample = list[index];
        reading.Values[c] = channels[c].MinUnit == 0 ? static_cast<float>(sample.RawValue) : sample.Value;
    }
    return reading;
}

const WaveSampleList& WaveSampleStore::Samples(int channel) const
{
    return ValidChannel(channel) ? lists_[static_cast<std::size_t>(channel)] : NoSamples();
}

// Counts reserved room in bytes, not just the samples in use.
std::size_t WaveSampleStore::MemoryHeld() const
{
    std::size_t bytes = 0;
    for (const WaveSampleList& list : lists_)
        bytes += list.capacity() * sizeof(strListInfor);
    return bytes;
}

} // namespace wave
