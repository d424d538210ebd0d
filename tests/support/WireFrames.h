#pragma once
// Frames as the tests build and read them, on the device link's wire vocabulary: a body with its
// CRC, the word at a byte of a frame, and an extended-protocol request in a few words.
#include "devicelink/WireFormat.h"
#include "platform/Crc16.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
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

// An extended-protocol request in a few words, what a worker's schedule is made of: "list 3",
// "items 4", "wave 2", "status", "read 07ca", "call 07ca", "value32 54", "write 1", "fn 81";
// "?" for a frame too short to say.
inline std::string describeRequest(const Bytes& request)
{
    char text[32] = "?";
    if (request.size() < 4)
        return text;
    switch (request[1]) {
    case wire::kExtReadList:
        std::snprintf(text, sizeof text, "list %zu", (request.size() - 4) / 2);
        break;
    case wire::kExtSampling:
        if (request[2] == 1) {
            int ids = 0;
            for (std::size_t slot = 0; slot < 4; ++slot)
                ids += wordAt(request, 8 + 2 * slot) != 0 ? 1 : 0;
            std::snprintf(text, sizeof text, "items %d", ids);
        } else {
            std::snprintf(text, sizeof text, "wave %d", request[2]);
        }
        break;
    case wire::kExtStatus:
        std::snprintf(text, sizeof text, "status");
        break;
    case wire::kExtPage:
        std::snprintf(text, sizeof text, "%s %04x", request[2] == wire::kExtPageWrite ? "call" : "read",
                      wordAt(request, 4));
        break;
    case wire::kExtValue32:
        std::snprintf(text, sizeof text, "value32 %u", wordAt(request, 2));
        break;
    case wire::kExtWriteValues:
        std::snprintf(text, sizeof text, "write %zu", (request.size() - 4) / 4);
        break;
    default:
        std::snprintf(text, sizeof text, "fn %02x", request[1]);
        break;
    }
    return text;
}

} // namespace testsupport
