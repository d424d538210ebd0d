#pragma once
// One protocol of the simulated controller: how long its requests are and what it answers.
// The serve loop has already checked the station address and the CRC before respond() is called.
#include "SimTypes.h"

#include <cstddef>
#include <limits>

namespace zuntsim {

class ProtocolResponder {
public:
    // requestLength(): not enough bytes yet to tell the length.
    static constexpr std::size_t kNeedMoreBytes = 0;
    // requestLength(): a request whose length its first bytes do not fix; it ends at a silence.
    static constexpr std::size_t kEndsAtSilence = std::numeric_limits<std::size_t>::max();

    virtual ~ProtocolResponder() = default;

    // Length of the complete request that starts with head.
    virtual std::size_t requestLength(ByteView head) const = 0;

    // The reply to one request with a good CRC at the device's station; empty means silence.
    virtual Bytes respond(ByteView request) = 0;

    // The device-error reply of this protocol to the request, with the given code.
    virtual Bytes errorReply(ByteView request, std::uint8_t code) const = 0;
};

} // namespace zuntsim
