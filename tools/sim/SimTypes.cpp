/*
 * Seals the simulator's frames with a two-byte CRC-16 and checks received ones against theirs.
 */
#include "SimTypes.h"

#include "platform/Crc16.h"

namespace zuntsim {

void appendCrc(Bytes& frame)
{
    const std::uint16_t crc = platform::crc16Modbus(frame.data(), static_cast<long>(frame.size()));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool hasValidCrc(ByteView frame)
{
    // The size test runs first, so shorter frames skip the CRC.
    return frame.size() >= 4 && platform::crc16Matches(frame.data(), static_cast<long>(frame.size()));
}

} // namespace zuntsim
