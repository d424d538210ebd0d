#pragma once
// The samples of the four channels and the bookkeeping of a recording: samples stamped on the
// fixed time grid, the live window that moves on by one sample once the plot is full, the
// points of a channel within the plot window, and the samples under the value cursor.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "records/WaveRecords.h"

namespace wave {

struct PlotPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const PlotPoint&) const = default;
};

// What the cursor reads: its time and, per channel, the sample under it (nothing when the
// channel is not shown or holds no sample there).
struct CursorReading {
    std::int64_t Time = 0;
    std::array<std::optional<float>, kWaveChannelCount> Values{};
};

// Where several points share a pixel column (an interval factor above 1), keeps of each run only
// its first, highest, lowest and last point: a one-pixel line through them covers the same
// pixels as one through all of them, at a few points per column however many samples it holds.
void CompressColumns(std::vector<PlotPoint>& points);

class WaveSampleStore {
public:
    WaveSampleStore();

    bool HasChannelData(int channel) const;
    bool HasAnyData() const;

    // Copies the window, the sample spacing and the divisions of the timing block; the next
    // sample is the first of the grid.
    void ResetTimeAxis(const strWaveTiming& timing);
    void ClearData();

    // Appends one sample (time = next sample number x spacing + delay x 100) to the list of
    // every enabled channel, raw[c] scaled by 10^MinUnit of channel c.
    void AddSample(int delay, const std::array<std::int32_t, kWaveChannelCount>& raw, const WaveChannels& channels);

    // The live step after an appended sample: once the newest sample lies beyond the window
    // of the last reset, the page's window moves on by one sample spacing. True when it moved.
    bool AdvanceLiveWindow(strWaveTiming& timing) const;

    // The points of one channel inside the window [ViewStart, min(ViewEnd, timeLimit)]: the
    // i-th sample from ViewStart on at x = i / interval factor, the row from the channel's
    // range. Empty when the channel is not drawable. `out` is reused to spare allocations.
    void WindowPoints(int channel, const strChannelRec& record, const strWaveTiming& timing, std::int64_t timeLimit,
                      int height, std::vector<PlotPoint>& out) const;

    // Samples `first` to `end` - 1 of one channel counted from the start of the recording,
    // whatever the window: the i-th at x = i (how a loaded recording is first shown).
    void LoadedPoints(int channel, const strChannelRec& record, std::size_t first, std::size_t end, int height,
                      std::vector<PlotPoint>& out) const;

    // The samples under pixel column `column` (0 = the plot's left edge) for the channels whose
    // `shown` flag is set. Nothing when the column lies past the window or the recording, or
    // when no channel is shown.
    std::optional<CursorReading> ReadCursor(int column, const strWaveTiming& timing,
                                            const std::array<bool, kWaveChannelCount>& shown,
                                            const WaveChannels& channels) const;

    const WaveSampleList& Samples(int channel) const;
    WaveSampleLists& Lists() { return lists_; }
    const WaveSampleLists& Lists() const { return lists_; }
    // Bytes held by the sample lists.
    std::size_t MemoryHeld() const;

private:
    // Index of the first sample of `list` at or after `time`.
    static std::size_t FirstAtOrAfter(const WaveSampleList& list, std::int64_t time);

    WaveSampleLists lists_;
    std::int64_t windowStart_ = 0;
    std::int64_t windowEnd_ = 0;
    std::int64_t spacing_ = 0;
    int divisions_ = 7;
    std::int64_t nextSample_ = 1;
    std::int64_t newestTime_ = 0;
};

} // namespace wave
