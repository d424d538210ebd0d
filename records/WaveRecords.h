#pragma once
// The records of a waveform recording apart from its samples' storage: the four channel
// descriptors, the time axis, one sample, and the ten words shared with the kind-3 protocol
// object while it samples. The waveform page owns them; the plot, the record chooser, the
// wave file and the database store read and write them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Colour as 0x00BBGGRR (red in the low byte).
using WaveColor = std::uint32_t;
constexpr WaveColor MakeWaveColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<WaveColor>(red) | (static_cast<WaveColor>(green) << 8) | (static_cast<WaveColor>(blue) << 16);
}

constexpr int kWaveChannelCount = 4;

// One waveform channel. Only the strings are set on construction; the page switches the
// four channels off and gives them their colours right after creating them.
struct strChannelRec {
    std::uint8_t bEnabled = 0;     // 1: the channel shows a device value
    std::uint8_t AddHi = 0;        // kinds 1, 2, 4: register address, high byte
    std::uint8_t AddLo = 0;        // kinds 1, 2, 4: register address, low byte
    std::int32_t Addr = 0;         // kind 3: the 32-bit variable code
    std::int32_t MinUnit = 0;      // decimals: value = raw / 10^MinUnit
    std::int32_t ChannelNo = 0;    // 0 to 3
    std::int32_t WaveInfIndex = 0; // index of the chosen channel definition
    float ShowMax = 0.0f;          // value at the plot's top edge
    float ShowMin = 0.0f;          // value at the plot's bottom edge
    float MaxV = 0.0f;             // the definition's limits, to restore ShowMax/ShowMin
    float MinV = 0.0f;
    WaveColor Color = 0;
    std::string Name;
    std::string UnitName;
};

// The default colours of channels 1 to 4: red, green, cyan, blue.
constexpr std::array<WaveColor, kWaveChannelCount> kDefaultChannelColors{
    MakeWaveColor(255, 0, 0), MakeWaveColor(0, 255, 0), MakeWaveColor(0, 255, 255), MakeWaveColor(0, 0, 255)};

// The time axis, all times in milliseconds on the recording's own time axis. The k-th sample
// (from 1) lies at k * TimeUnit + Delay * 100. Times are 64-bit: a live window moves on by one
// sample spacing per sample, and 32-bit milliseconds run out after 24.8 days.
struct strWaveTiming {
    std::int32_t DivisionCount = 7;
    std::int64_t ViewStart = 0;
    std::int64_t ViewEnd = 0;
    std::int64_t StartTime = 0; // first sample
    std::int64_t EndTime = 0;   // last sample (while recording: end of the planned span)
    std::int64_t DivisionTime = 0;
    std::int64_t PixelTime = 0; // TimeUnit times the page's interval factor
    std::int64_t TimeUnit = 0;  // between two samples: 100 (kinds 1, 2, 4), 40 or 2 (kind 3)
    std::int32_t Delay = 0;     // kind-3 cache recording: delay in 0.1 s units
    std::int32_t Reserved = 0;
};

// One sample of one channel.
struct strListInfor {
    std::int64_t Time = 0; // ms
    std::int32_t RawValue = 0;
    float Value = 0.0f; // raw / 10^MinUnit of the channel
};

using WaveSampleList = std::vector<strListInfor>;
using WaveSampleLists = std::array<WaveSampleList, kWaveChannelCount>;
using WaveChannels = std::array<strChannelRec, kWaveChannelCount>;

// The ten words shared with the kind-3 protocol object during sampling.
struct strExtWaveData {
    std::array<std::int32_t, 10> Words{};

    // Word 0: 1 when the last cache poll delivered values.
    std::int32_t& HasValues() { return Words[0]; }
    // Word 1: remaining count while the cache fills; -1 once it has been read out.
    std::int32_t& Remaining() { return Words[1]; }
    // Words 2 to 5: the variable codes of channels 1 to 4.
    std::int32_t& ChannelCode(int channel) { return Words.at(2 + static_cast<std::size_t>(channel)); }
    // Words 6 to 9: the four values of the last reply (unsigned 16-bit in the low half).
    std::int32_t& ChannelValue(int channel) { return Words.at(6 + static_cast<std::size_t>(channel)); }
};
