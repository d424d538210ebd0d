#pragma once
// Small helpers for building frames in the simulator's tests.
#include "tools/sim/SimTypes.h"

#include <initializer_list>
#include <string>

namespace zuntsim::test {

// The bytes followed by their CRC, low byte first.
inline Bytes withCrc(std::initializer_list<std::uint8_t> bytes)
{
    Bytes frame(bytes);
    appendCrc(frame);
    return frame;
}

inline Bytes withCrc(Bytes frame)
{
    appendCrc(frame);
    return frame;
}

inline std::string hex(ByteView bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

} // namespace zuntsim::test
