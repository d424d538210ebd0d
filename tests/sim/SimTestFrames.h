#pragma once
// Small helpers for building and showing frames in the simulator's tests.
#include "tests/support/WireFrames.h"
#include "tools/sim/SimTypes.h"

#include <string>

namespace zuntsim::test {

using testsupport::withCrc;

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
