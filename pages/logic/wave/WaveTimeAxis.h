#pragma once
// The waveform page's time axis: the default time settings of each recording mode, the
// interval factor, moving the window by a division, the texts under the plot and the time of
// the value cursor. Works on the page's strWaveTiming only; nothing here draws.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "records/WaveRecords.h"

namespace wave {

// How the connected device records: the register protocol (kinds 1, 2, 4) at 100 ms, the
// extended protocol in real time at 40 ms or from its high-speed cache at 2 ms.
enum class RecordingMode { Register, ExtRealTime, ExtCache };

// The mode of a device kind (1 to 4) and the page's cache-mode flag; nothing for any other kind.
std::optional<RecordingMode> ModeOf(int deviceKind, bool cacheMode);

inline constexpr int kDivisionColumns = 100; // pixel columns per division
inline constexpr int kMaxDelay = 400;        // cache delay, 0.1 s units
inline constexpr int kTimeLabelCount = 8;

// The time settings a reset or a run starts from; the cache row starts after `delay` (0.1 s).
strWaveTiming DefaultTiming(RecordingMode mode, int delay);

// PixelTime = factor x TimeUnit, DivisionTime = 100 x PixelTime, and the window back at the
// first sample. A factor below 1 counts as 1.
void ApplyInterval(strWaveTiming& timing, int factor);

// The window one division later / earlier; false (and nothing changed) where it would leave
// the recording.
bool ShiftLater(strWaveTiming& timing);
bool ShiftEarlier(strWaveTiming& timing);

// The time of the last sample taken: PixelTime x sample count + the delay.
std::int64_t LastSampleTime(const strWaveTiming& timing, std::int64_t sampleCount);

// The eight labels under the plot: label 0 at ViewStart, label i at the last sample of
// division i.
std::array<std::string, kTimeLabelCount> TimeLabels(const strWaveTiming& timing, RecordingMode mode);
// The interval label's value: "40ms", "2s".
std::string IntervalText(std::int64_t pixelTime);
// The cursor's time: "12.30s", "1406ms", "860ms".
std::string CursorTimeText(std::int64_t time, RecordingMode mode);

} // namespace wave
