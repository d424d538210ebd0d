#pragma once
// Byte frames and the clock of the simulated controller. The simulator always runs on the real
// steady clock: tests may replace the device link's clock, never the device's.
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace zuntsim {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using SimClock = std::chrono::steady_clock;

// Appends the CRC-16 of all bytes in the frame, low byte first.
void appendCrc(Bytes& frame);

// True when the frame ends with the CRC of the bytes before it.
bool hasValidCrc(ByteView frame);

} // namespace zuntsim
