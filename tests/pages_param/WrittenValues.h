#pragma once
// The parameter values a download put on the line, read back from the simulator's log: the
// register writes (0x06) of kinds 1, 2 and 4, the pair writes (0x85) of kind 3.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sim/RequestLog.h"

namespace paramtest {

struct WrittenValue {
    int key = 0; // the register (high and low byte) or the identifier
    int value = 0;
    std::string frame; // the request as hexadecimal bytes, for a failure message
};

inline std::string HexBytes(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += (text.empty() ? "" : " ") + std::string(pair);
    }
    return text;
}

inline std::vector<WrittenValue> WrittenValues(const std::vector<zuntsim::LoggedRequest>& log)
{
    constexpr std::uint8_t kRegisterWrite = 0x06;
    constexpr std::uint8_t kPairWrite = 0x85;
    const auto word = [](const std::vector<std::uint8_t>& r, std::size_t at) { return r[at] << 8 | r[at + 1]; };
    std::vector<WrittenValue> written;
    for (const zuntsim::LoggedRequest& r : log) {
        const std::vector<std::uint8_t>& q = r.request;
        if (r.function() == kRegisterWrite && q.size() == 8)
            written.push_back({word(q, 2), word(q, 4), HexBytes(q)});
        if (r.function() == kPairWrite && q.size() >= 8)
            for (std::size_t at = 2; at + 4 <= q.size() - 2; at += 4)
                written.push_back({word(q, at), word(q, at + 2), HexBytes(q)});
    }
    return written;
}

} // namespace paramtest
