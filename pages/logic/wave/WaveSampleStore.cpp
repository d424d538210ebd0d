#include "pages/logic/wave/WaveSampleStore.h"

#include <algorithm>
#include <cmath>

#include "pages/logic/wave/WaveScaling.h"

namespace wave {

namespace {

const WaveSampleList& NoSamples()
{
    static const WaveSampleList none;
    return none;
}

bool ValidChannel(int channel)
{
    return channel >= 0 && channel < kWaveChannelCount;
}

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
        list.clear();
        list.shrink_to_fit();
    }
}

void WaveSampleStore::AddSample(int delay, const std::array<std::int32_t, kWaveChannelCount>& raw,
                                const WaveChannels& channels)
{
    const std::int64_t time = nextSample_ * spacing_ + std::int64_t{delay} * 100;
    newestTime_ = time;
    for (std::size_t c = 0; c < lists_.size(); ++c) {
        const strChannelRec& channel = channels[c];
        if (channel.bEnabled != 1)
            continue;
        strListInfor sample;
        sample.Time = time;
        sample.RawValue = raw[c];
        sample.Value = static_cast<float>(raw[c] / std::pow(10.0, channel.MinUnit));
        lists_[c].push_back(sample);
    }
    ++nextSample_;
}

bool WaveSampleStore::AdvanceLiveWindow(strWaveTiming& timing) const
{
    if (newestTime_ <= windowEnd_)
        return false;
    timing.ViewStart += timing.PixelTime;
    timing.ViewEnd += timing.PixelTime;
    return true;
}

std::size_t WaveSampleStore::FirstAtOrAfter(const WaveSampleList& list, std::int64_t time)
{
    const auto it = std::lower_bound(list.begin(), list.end(), time,
                                     [](const strListInfor& sample, std::int64_t t) { return sample.Time < t; });
    return static_cast<std::size_t>(it - list.begin());
}

void WaveSampleStore::WindowPoints(int channel, const strChannelRec& record, const strWaveTiming& timing,
                                   std::int64_t timeLimit, int height, std::vector<PlotPoint>& out) const
{
    out.clear();
    if (!ValidChannel(channel) || !Drawable(record) || timing.TimeUnit <= 0)
        return;
    const WaveSampleList& list = lists_[static_cast<std::size_t>(channel)];
    const std::int64_t factor = std::max<std::int64_t>(1, timing.PixelTime / timing.TimeUnit);
    const std::int64_t last = std::min(timing.ViewEnd, timeLimit);
    for (std::size_t i = FirstAtOrAfter(list, timing.ViewStart), drawn = 0; i < list.size() && list[i].Time <= last;
         ++i, ++drawn) {
        const std::optional<int> row = RowOf(record, list[i].Value, height);
        out.push_back({static_cast<int>(static_cast<std::int64_t>(drawn) / factor), row.value_or(0)});
    }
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

std::size_t WaveSampleStore::MemoryHeld() const
{
    std::size_t bytes = 0;
    for (const WaveSampleList& list : lists_)
        bytes += list.capacity() * sizeof(strListInfor);
    return bytes;
}

} // namespace wave
