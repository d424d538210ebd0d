#pragma once
// Frames as the tests build and read them, on the device link's wire vocabulary: a body with its
// CRC, and the word at a byte of a frame.
#include "devicelink/WireFormat.h"
#include "platform/Crc16.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// The body with its CRC appended, low byte first.
inline Bytes withCrc(Bytes body)
{
    const std::uint16_t crc = platform::crc16Modbus(body.data(), static_cast<int>(body.size()));
    body.push_back(wire::lowByte(crc));
    body.push_back(wire::highByte(crc));
    return body;
}

// The word at byte `at` of a frame. A frame too short for it fails the test and reads as 0; it
// never reads past the frame (this runs in players on the link's threads too).
inline std::uint16_t wordAt(const Bytes& frame, std::size_t at)
{
    if (frame.size() < at + 2) {
        ADD_FAILURE() << "a frame of " << frame.size() << " bytes has no word at byte " << at;
        return 0;
    }
    return wire::wordAt(frame, at);
}

} // namespace testsupport
