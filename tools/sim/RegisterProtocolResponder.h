#pragma once
// The register protocol of kinds 1, 2 and 4: function 0x03 reads N registers, 0x06 writes one.
// A read reply is address, 0x03, the byte count 2N as a 16-bit word, the N words and the CRC
// (2N + 6 bytes). A refused request draws the 8-byte error reply:
// address, function, 0x80, 0x01, 0x00, code, CRC.
#include "ProtocolResponder.h"
#include "RegisterMap.h"

namespace zuntsim {

class RegisterProtocolResponder final : public ProtocolResponder {
public:
    static constexpr std::uint8_t kReadRegisters = 0x03;
    static constexpr std::uint8_t kWriteRegister = 0x06;

    // Error codes of the device-error reply.
    static constexpr std::uint8_t kUnknownFunction = 1;
    static constexpr std::uint8_t kUnknownRegister = 2;
    static constexpr std::uint8_t kBadCount = 3;

    // Replies longer than this are refused with kBadCount.
    static constexpr std::size_t kMaxReadCount = 22;

    explicit RegisterProtocolResponder(RegisterMap& registers);

    std::size_t requestLength(ByteView head) const override;
    Bytes respond(ByteView request) override;
    Bytes errorReply(ByteView request, std::uint8_t code) const override;

private:
    Bytes readReply(ByteView request) const;
    Bytes writeReply(ByteView request);

    RegisterMap& registers_;
};

} // namespace zuntsim
