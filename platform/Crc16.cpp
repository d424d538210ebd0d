/*
 * Computes the CRC bit by bit, without a table, and compares it with the one at a frame's end.
 */
#include "Crc16.h"

namespace platform {

std::uint16_t crc16Modbus(const std::uint8_t* bytes, long length)
{
    std::uint16_t crc = 0xFFFF;
    for (long i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

bool crc16Matches(const std::uint8_t* frame, long length)
{
    if (length < 3)
        return false;
    const std::uint16_t expected = crc16Modbus(frame, length - 2);
    // A frame ending in the bytes 0x34 0x12 carries 0x1234.
    const std::uint16_t carried = static_cast<std::uint16_t>(frame[length - 1] << 8 | frame[length - 2]);
    return expected == carried;
}

} // namespace platform
