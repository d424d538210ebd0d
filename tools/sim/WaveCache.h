#pragma once
// The kind-3 controller's high-speed wave cache: a start request sets a delay (0.1 s units);
// once it has passed, the device samples its four channels every 2 ms into the cache until the
// cache is full, then hands out one sample per poll until none is left.
// Not locked: its owner serialises access.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "devicelink/WireFormat.h"

namespace zuntsim {

class WaveCache {
public:
    // Cache states as the sampling reply carries them in byte 2.
    static constexpr std::uint8_t kIdle = 0;
    static constexpr std::uint8_t kValues = wire::kCacheValues;
    static constexpr std::uint8_t kNotReady = wire::kCacheNotReady;
    static constexpr std::uint8_t kExhausted = wire::kCacheExhausted;

    static constexpr std::chrono::milliseconds kSampleInterval{2};
    // 7 divisions of 200 ms at 2 ms per sample.
    static constexpr std::size_t kDefaultSamples = 700;

    using Sample = std::array<std::uint16_t, 4>;
    // Reads the four channels now; called once per sample while the cache fills.
    using Sampler = std::function<Sample()>;
    // Moves the device's own time on by one sample interval before each sample.
    using Stepper = std::function<void(std::chrono::milliseconds)>;

    explicit WaveCache(std::size_t samples = kDefaultSamples) : capacity_(samples) {}

    void start(std::uint16_t delayTenths);
    // Passes time; while filling, steps the device and samples it every 2 ms.
    void advance(std::chrono::milliseconds elapsed, const Stepper& step, const Sampler& sample);

    struct Poll {
        std::uint8_t state = kIdle;
        std::uint16_t progress = 0; // not ready: the delay still to run, in 0.1 s units
        Sample values{};
    };
    // The answer to one poll; a poll in the values state takes the next sample.
    Poll poll();

    std::uint8_t state() const;

private:
    enum class Phase { Idle, Delay, Filling, Values, Exhausted };

    std::size_t capacity_;
    Phase phase_ = Phase::Idle;
    std::chrono::milliseconds delayLeft_{0};
    std::chrono::milliseconds sinceSample_{0};
    std::vector<Sample> samples_;
    std::size_t next_ = 0;
};

} // namespace zuntsim
