#pragma once
// A fault the simulated controller applies to its next matching requests.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zuntsim {

enum class FaultKind {
    NoReply,      // stay silent
    BadCrc,       // the reply with its last CRC byte altered
    ShortReply,   // only the first bytes of the reply
    SplitReply,   // the reply in two parts with a pause between them
    LateReply,    // the whole reply after a delay
    DeviceError,  // the protocol's error reply with a given code instead of the answer
    WrongAddress, // the reply carrying another station address (CRC recomputed)
};

struct Fault {
    FaultKind kind = FaultKind::NoReply;
    int count = 1;                        // how many matching requests it applies to
    std::optional<std::uint8_t> function; // only requests with this function code; any when empty
    std::chrono::milliseconds delay{0};   // LateReply: before the reply; SplitReply: between parts
    std::size_t length = 0;               // ShortReply: bytes sent; SplitReply: bytes of part one
    std::uint8_t errorCode = 2;           // DeviceError
    int passFirst = 0;                    // matching requests answered normally before it applies

    // A fault with the defaults of its kind: a late reply comes after 250 ms (beyond every
    // wait of the device link), a split reply pauses 30 ms after its first half, a short reply
    // keeps half of the bytes, a device error carries code 2.
    static Fault of(FaultKind kind, int count = 1);
    static Fault lateReply(std::chrono::milliseconds delay, int count = 1);
    static Fault splitReply(std::chrono::milliseconds pause, std::size_t firstPartBytes = 0, int count = 1);
    static Fault shortReply(std::size_t bytesSent, int count = 1);
    static Fault deviceError(std::uint8_t code, int count = 1);

    Fault& onlyFunction(std::uint8_t functionCode)
    {
        function = functionCode;
        return *this;
    }
    Fault& afterRequests(int passed)
    {
        passFirst = passed;
        return *this;
    }
};

} // namespace zuntsim
