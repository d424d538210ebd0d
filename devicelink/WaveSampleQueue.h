#pragma once
// The values of each wave pass, kept until the waveform page takes them: the worker adds one
// sample per pass and posts its number with the data message; the page takes exactly that
// sample. A slow page therefore sees every sample once, however far the worker has gone on.
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>

class WaveSampleQueue {
public:
    static constexpr int kChannels = 5;
    using Values = std::array<std::int32_t, kChannels>;

    // Keeps the sample and returns its number: 1, 2, 3 ..., never reused, so a message left
    // over from an earlier run can never take a sample of a later one.
    std::uint64_t Push(const Values& values);
    // The sample with that number; samples older than it are dropped with it (their messages
    // were removed unread). False when there is no such sample.
    bool Take(std::uint64_t number, Values& values);
    // Drops the samples kept; numbering goes on.
    void Clear();

private:
    struct Sample {
        std::uint64_t number;
        Values values;
    };

    mutable std::mutex mutex_;
    std::deque<Sample> samples_;
    std::uint64_t lastNumber_ = 0;
};
