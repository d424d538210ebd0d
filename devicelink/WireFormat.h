#pragma once
// The vocabulary of the line, written once for the device link, the simulated controller and
// the tests: the function codes, fixed registers and identifiers of both protocols, and how a
// 16-bit word sits in a frame (high byte first). Header-only: the simulator includes it without
// linking the device link.
#include <cstddef>
#include <cstdint>

namespace wire {

// ---- bytes and words --------------------------------------------------------------------

// Only the low 16 bits of a value go on the line, high byte first.
constexpr std::uint8_t highByte(int word) { return static_cast<std::uint8_t>((word >> 8) & 0xFF); }
constexpr std::uint8_t lowByte(int word) { return static_cast<std::uint8_t>(word & 0xFF); }
constexpr std::uint16_t makeWord(std::uint8_t high, std::uint8_t low)
{
    return static_cast<std::uint16_t>(high << 8 | low);
}

// The word at bytes `at` and `at + 1` of a frame (a pointer, an array, a vector or a span); the
// caller has checked that both bytes are there.
template <typename Frame>
constexpr std::uint16_t wordAt(const Frame& frame, std::size_t at)
{
    return makeWord(static_cast<std::uint8_t>(frame[at]), static_cast<std::uint8_t>(frame[at + 1]));
}

// Appends a word, high byte first, to a byte container.
template <typename Bytes>
void appendWord(Bytes& frame, int word)
{
    frame.push_back(highByte(word));
    frame.push_back(lowByte(word));
}

// ---- the register protocol (kinds 1, 2 and 4) -------------------------------------------

inline constexpr std::uint8_t kReadRegisters = 0x03; // N consecutive registers
inline constexpr std::uint8_t kWriteRegister = 0x06; // one register
// A register device's refusal: address, function, 0x80, 0x01, 0x00, error code, CRC.
inline constexpr std::uint8_t kRegisterErrorMarkHigh = 0x80;
inline constexpr std::uint8_t kRegisterErrorMarkLow = 0x01;

// The running status of kind 1 (running when not 0); the kind-1 probe reads two words here.
inline constexpr std::uint16_t kRunningRegisterKind1 = 0x1000;
// The running status of kinds 2 and 4 (running when not 3).
inline constexpr std::uint16_t kRunningRegister = 0x3000;
// The car position: two registers, high word first.
inline constexpr std::uint16_t kCarPositionRegister = 0xF402;
// The top floor, and the bottom floor in the register after it.
inline constexpr std::uint16_t kFloorRangeRegister = 0xF600;
// The identifying value of kinds 1 and 2 (motor type in its ten-thousands).
inline constexpr std::uint16_t kIdentifyingRegister = 0xFA04;
// The device password is written here; the device answers with kDevicePasswordWord when it
// accepts it.
inline constexpr std::uint16_t kPasswordRegister = 0x4000;
inline constexpr std::uint16_t kDevicePasswordWord = 0x5AA5;

// ---- the extended protocol (kind 3) -----------------------------------------------------

inline constexpr std::uint8_t kExtProbe = 0x80;
inline constexpr std::uint8_t kExtFaultReset = 0x81;
inline constexpr std::uint8_t kExtStatus = 0x82;
inline constexpr std::uint8_t kExtReadList = 0x84;    // values of listed identifiers
inline constexpr std::uint8_t kExtWriteValues = 0x85; // identifier and value pairs
inline constexpr std::uint8_t kExtValue32 = 0x86;     // one 32-bit value at a position
inline constexpr std::uint8_t kExtSampling = 0x87;    // monitor items and the wave channels
inline constexpr std::uint8_t kExtPassword = 0x88;
inline constexpr std::uint8_t kExtPositionRead = 0x89;  // N words from a position
inline constexpr std::uint8_t kExtPage = 0x91;          // terminal pages and the call words
inline constexpr std::uint8_t kExtErrorFunction = 0xEE; // byte 1 of a device-error reply

// Byte 2 of a page frame.
inline constexpr std::uint8_t kExtPageRead = 0x01;
inline constexpr std::uint8_t kExtPageWrite = 0x02;

// Byte 2 of a sampling frame, and of its wave-cache replies.
inline constexpr std::uint8_t kSampleRealTime = 1;
inline constexpr std::uint8_t kSampleCachePoll = 2;
inline constexpr std::uint8_t kSampleCacheStart = 3;
inline constexpr std::uint8_t kCacheValues = 2;
inline constexpr std::uint8_t kCacheNotReady = 3;
inline constexpr std::uint8_t kCacheExhausted = 4;
// Where the four values of a reply to a sampling frame begin: the monitor's variable read takes
// them from byte 4, the wave read (real time and cache) from byte 8, after the cache state in
// byte 2 and the cache progress in bytes 4 and 5.
inline constexpr std::size_t kVariableValuesByte = 4;
inline constexpr std::size_t kWaveValuesByte = 8;

// The page register of terminal page 3 to 11, or 0 for a page number without one; all lie in
// kFirstPageRegister..kLastPageRegister.
constexpr std::uint16_t pageRegister(int page)
{
    switch (page) {
    case 3:
        return 0x040F;
    case 4:
        return 0x0410;
    case 5:
        return 0x0411;
    case 6:
        return 0x0412;
    case 7:
        return 0x040D;
    case 8:
        return 0x040C;
    case 9:
        return 0x0413;
    case 10:
        return 0x0414;
    case 11:
        return 0x040E;
    default:
        return 0;
    }
}
inline constexpr std::uint16_t kFirstPageRegister = 0x040C;
inline constexpr std::uint16_t kLastPageRegister = 0x0414;

// The identifier whose value identifies a kind-3 device.
inline constexpr std::uint16_t kExtIdentifyingId = 0x0019;
// The identifier of the device password.
inline constexpr std::uint16_t kExtPasswordId = 0x022D;
// The page registers of the car-call and hall-call words.
inline constexpr std::uint16_t kExtCarCallRegister = 0x07CA;
inline constexpr std::uint16_t kExtHallCallRegister = 0x07C9;

} // namespace wire
