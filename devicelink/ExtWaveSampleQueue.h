#pragma once
// The kind-3 wave record as each wave pass left it, kept until the waveform page takes it:
// the worker adds one per pass and posts its number with the data message; the page takes
// exactly that one. A slow page therefore sees every pass once, with the ready flag, the
// progress and the values of that pass together, however far the worker has gone on.
#include <cstdint>
#include <deque>
#include <mutex>

#include "records/WaveRecords.h"

class ExtWaveSampleQueue {
public:
    // Keeps the record and returns its number: 1, 2, 3 ..., never reused, so a message left
    // over from an earlier run can never take a record of a later one.
    std::uint64_t Push(const strExtWaveData& wave);
    // The record with that number; older ones are dropped with it (their messages were
    // removed unread). False when there is no such record.
    bool Take(std::uint64_t number, strExtWaveData& wave);
    // Drops the records kept; numbering goes on.
    void Clear();

private:
    struct Sample {
        std::uint64_t number;
        strExtWaveData wave;
    };

    std::mutex mutex_;
    std::deque<Sample> samples_;
    std::uint64_t lastNumber_ = 0;
};
