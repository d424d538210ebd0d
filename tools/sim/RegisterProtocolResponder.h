#pragma once
// The register protocol of kinds 1, 2 and 4: function 0x03 reads N registers, 0x06 writes one.
// A read reply is address, 0x03, the byte count 2N as a 16-bit word, the N words and the CRC
// (2N + 6 bytes). A refused request draws the 8-byte error reply:
// address, function, 0x80, 0x01, 0x00, code, CRC.
// With standard replies a read reply takes the layout of Modbus RTU instead: address, 0x03, the
// byte count 2N as one byte, the N words and the CRC (2N + 5 bytes), so that an ordinary Modbus
// master can read the same registers. Everything else stays as it is.
#include "ProtocolResponder.h"
#include "RegisterMap.h"

#include "devicelink/WireFormat.h"

namespace zuntsim {

class RegisterDevice;

class RegisterProtocolResponder final : public ProtocolResponder {
public:
    static constexpr std::uint8_t kReadRegisters = wire::kReadRegisters;
    static constexpr std::uint8_t kWriteRegister = wire::kWriteRegister;

    // Error codes of the device-error reply, with the meaning the program gives them.
    static constexpr std::uint8_t kUnknownFunction = 2; // invalid command
    static constexpr std::uint8_t kUnknownRegister = 4; // invalid address
    static constexpr std::uint8_t kBadCount = 5;        // invalid value

    // Replies longer than this are refused with kBadCount.
    static constexpr std::size_t kMaxReadCount = 22;

    // Without a device the registers are plain storage; with one, its commands, password and
    // refusals apply and it keeps the moving values in the registers.
    explicit RegisterProtocolResponder(RegisterMap& registers, RegisterDevice* device = nullptr,
                                       bool standardReadReplies = false);

    std::size_t requestLength(ByteView head) const override;
    Bytes respond(ByteView request) override;
    Bytes errorReply(ByteView request, std::uint8_t code) const override;

private:
    Bytes readReply(ByteView request) const;
    Bytes writeReply(ByteView request);

    RegisterMap& registers_;
    RegisterDevice* device_;
    bool standardReadReplies_;
};

} // namespace zuntsim
