#pragma once
// The extended protocol of kind 3. Requests and replies (after address and function code,
// words high byte first, every frame ending with the CRC):
//   0x80 probe                     -> address, 0x80, 0x09, 0x20 (6 bytes)
//   0x84 N identifiers             -> N x (value, status; 0xFFFF = not available) (4N + 4)
//   0x89 position, N, 0x00         -> N values, not-available mask (2N + 6)
//   0x85 n x (identifier, value)   -> the request echoed
//   0x88 0x02 0x2D password        -> byte 2 = 1 accepted, 0 refused (6 bytes)
//   0x91 0x02 0x00 reg value 0 0   -> a call written (6 bytes)
//   0x91 0x01 0x00 reg 0 0 0 0     -> 7 words from byte 4 (20 bytes)
//   0x81 0x00 0x00                 -> fault reset (6 bytes)
//   0x87 sub-code 0 delay 0 0 four identifiers (18 bytes) -> 18 bytes: sub-codes 3 (cache start)
//        and 2 (cache poll) give the cache state in byte 2, its progress in bytes 4 and 5 and the
//        four values from byte 8; sub-code 1 gives the four current values from byte 8 to the
//        wave read and from byte 4 to the monitor's read (told apart as SamplingReads says)
//   0x82 0x00 0x00                 -> status bytes from byte 3 (16 bytes)
//   0x86 position                  -> one 32-bit value in bytes 4 to 7 (20 bytes)
// A refused request draws the 8-byte error reply: address, 0xEE, code, 0x00, 0x00, 0x00, CRC.
// Other function codes get no reply at all.
#include "ExtendedDevice.h"
#include "ProtocolResponder.h"

#include "devicelink/WireFormat.h"

namespace zuntsim {

class ExtendedProtocolResponder final : public ProtocolResponder {
public:
    static constexpr std::uint8_t kErrorFunction = wire::kExtErrorFunction;
    // A bulk or block read whose reply would pass 50 bytes is refused.
    static constexpr std::size_t kMaxBlockCount = 22;
    static constexpr std::size_t kMaxListCount = 11;

    explicit ExtendedProtocolResponder(ExtendedDevice& device);

    std::size_t requestLength(ByteView head) const override;
    Bytes respond(ByteView request) override;
    Bytes errorReply(ByteView request, std::uint8_t code) const override;

private:
    Bytes probe(ByteView request) const;
    Bytes listRead(ByteView request) const;
    Bytes blockRead(ByteView request) const;
    Bytes writeValues(ByteView request);
    Bytes password(ByteView request);
    Bytes page(ByteView request);
    Bytes faultReset(ByteView request);
    Bytes sampling(ByteView request, const Bytes& previous);
    // Whether a real-time sampling request for `codes` is the monitor's read; `previous` is the
    // request received before it.
    bool isMonitorRead(ByteView request, const Bytes& previous, const std::array<std::uint16_t, 4>& codes) const;
    Bytes status(ByteView request) const;
    Bytes value32(ByteView request) const;

    ExtendedDevice& device_;
    // The request before the one being answered (serve thread only).
    Bytes previousRequest_;
};

} // namespace zuntsim
