#pragma once
// The behaviour of a kind-3 controller behind its item table: the elevator's moving values,
// status bytes, call words and terminal pages, the fault reset, the device password and the
// high-speed wave cache. The extended protocol responder asks it for every answer.
// Locked: the serve loop and the owner of the simulator call it from different threads.
#include "ElevatorModel.h"
#include "ExtendedModel.h"
#include "WaveCache.h"

#include "devicelink/WireFormat.h"

#include <map>
#include <mutex>
#include <optional>

namespace zuntsim {

// How the device answers a real-time sampling request (0x87 sub-code 1). The monitor's read of
// its items and the waveform's real-time read send the same request but look for the four values
// in different places: the monitor from byte 4, the wave read from byte 8 (after the cache state
// and progress).
enum class SamplingReads {
    // By what it asks for: one of the monitor's groups of items (see isMonitorGroup) is the
    // monitor's read, unless it repeats the request just before it: the monitor reads each group
    // once a pass, the wave worker asks the same on every pass. Anything else is a wave read.
    // So the first read of a wave run whose channels are such a group (the page's default
    // channels are the first four monitor items) is answered as the monitor's.
    kByRequest,
    kMonitor, // always the monitor's read
    kWave,    // always the wave read
};

class ExtendedDevice {
public:
    // Error codes of the extended protocol's error reply (byte 1 0xEE, code in byte 2).
    static constexpr std::uint8_t kInvalidCommand = 1;
    static constexpr std::uint8_t kInvalidIdentifier = 2;
    static constexpr std::uint8_t kValueOutOfRange = 3;
    static constexpr std::uint8_t kChangeNotAllowedNow = 4;
    static constexpr std::uint8_t kPasswordRequired = 5;

    static constexpr std::uint16_t kCarCallRegister = wire::kExtCarCallRegister;
    static constexpr std::uint16_t kHallCallRegister = wire::kExtHallCallRegister;
    static constexpr std::size_t kCarCallWords = 4;
    static constexpr std::size_t kHallCallWords = 7;

    struct ItemValue {
        std::uint16_t value = 0;
        bool available = false;
    };

    // password: parameter writes are refused until it is sent with 0x88; none = never locked.
    ExtendedDevice(ExtendedModel model, std::optional<std::uint16_t> password,
                   std::size_t cacheSamples = WaveCache::kDefaultSamples,
                   SamplingReads samplingReads = SamplingReads::kByRequest);

    void advance(std::chrono::milliseconds elapsed);

    ItemValue itemById(std::uint16_t id) const;
    ItemValue itemAt(std::size_t position) const;
    std::size_t itemCount() const;
    // Writes all pairs or none: the error code of the first pair refused, nothing when written.
    std::optional<std::uint8_t> write(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& pairs);
    bool sendPassword(std::uint16_t password);
    bool locked() const;

    // A call written to 0x07CA (car) or 0x07C9 (hall); the error code when refused.
    std::optional<std::uint8_t> call(std::uint16_t reg, std::uint16_t value);
    void resetFault();
    void raiseFault(int code);

    std::vector<std::uint8_t> statusBytes() const;
    // The 7 words of a 0x91 read of a call-word or terminal-page register; nothing for another one.
    std::optional<std::vector<std::uint16_t>> readWords(std::uint16_t reg) const;
    // Terminal states of a page register (0x040C..0x0414) set by hand: up to 7 words that the
    // page then reads in place of what the elevator gives.
    void setTerminalWords(std::uint16_t reg, std::vector<std::uint16_t> words);
    // The 32-bit value at a position: the car position at its position, else the item's value.
    std::optional<std::uint32_t> value32(std::size_t position) const;

    // Sampling: sub-code 3 starts the cache with a delay, 2 polls it; the channel codes are
    // monitor identifiers. Sub-code 1 is the real-time read of the same channels.
    WaveCache::Poll startCache(std::uint16_t delayTenths, const std::array<std::uint16_t, 4>& channels);
    WaveCache::Poll pollCache();

    SamplingReads samplingReads() const;
    void setSamplingReads(SamplingReads reads);
    // True when the codes are the identifiers of monitor items 4k to 4k + 3 in table order, 0 in
    // the slots after the last item: a frame of the monitor page's read.
    bool isMonitorGroup(const std::array<std::uint16_t, 4>& codes) const;

    const ExtendedLayout& layout() const { return model_.layout; }
    ElevatorModel elevator() const;

private:
    void publish();
    void setItem(std::uint16_t id, std::uint16_t value);
    std::uint32_t carPosition() const;
    WaveCache::Sample sampleChannels() const;

    mutable std::mutex mutex_;
    ExtendedModel model_;
    std::optional<std::uint16_t> password_;
    bool locked_;
    ElevatorModel elevator_;
    WaveCache cache_;
    std::array<std::uint16_t, 4> channels_{};
    std::map<std::uint16_t, std::vector<std::uint16_t>> terminalWords_;
    SamplingReads samplingReads_;
};

} // namespace zuntsim
