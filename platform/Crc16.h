#pragma once
// CRC-16 of the Modbus RTU framing: start 0xFFFF, reflected polynomial 0xA001.
#include <cstddef>
#include <cstdint>

namespace platform {

// A negative length reads nothing and yields the start value 0xFFFF.
std::uint16_t crc16Modbus(const std::uint8_t* bytes, long length);

// True when the last two bytes of frame[0..length) are the CRC of the bytes before them,
// low byte first. Frames shorter than 3 bytes never match.
bool crc16Matches(const std::uint8_t* frame, long length);

} // namespace platform
