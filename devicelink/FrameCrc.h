#pragma once
// The CRC test of a reply: CRC-16 over all bytes but the last two, carried low byte first.
#include <cstdint>

#include "platform/Crc16.h"

// A reply shorter than four bytes (address, function code, CRC) never passes.
inline bool ReplyCrcMatches(const std::uint8_t* reply, int replyLength)
{
    return reply != nullptr && replyLength >= 4 && platform::crc16Matches(reply, replyLength);
}
