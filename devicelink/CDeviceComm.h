#pragma once
// The base of both protocol objects and the probing object: one request/reply exchange on
// the program's serial line, the CRC-16 of the frames and the register protocol's error reply.
#include <cstdint>
#include <string>
#include <vector>

#include "devicelink/CSerialPort.h"
#include "devicelink/FrameResult.h"

// Request and reply buffers hold 50 bytes; a read never asks for more.
inline constexpr int kFrameBufferSize = 50;

// How one frame runs its exchange.
struct ExchangeOptions {
    int waitMs = 0;         // fixed wait between the end of the write and the read
    int secondWaitMs = 0;   // a further wait after it (0: none)
    bool clearFirst = true; // clear both queues before writing (block and monitor reads do not)
};

class CDeviceComm : public CSerialPort {
public:
    CDeviceComm();

    // portIndex 0..7 = COM1..COM8, baudIndex 0..2 = 9600, 19200, 38400.
    bool OpenComm(int portIndex, int baudIndex);

    // CRC-16 of Modbus RTU; a negative length gives 0xFFFF.
    static std::uint16_t Crc16(const std::uint8_t* bytes, int length);
    // CRC test of a reply; shorter than four bytes never matches.
    static bool ReplyCrcMatches(const std::uint8_t* reply, int replyLength);

    // One exchange. `request` holds the frame without its CRC (bodyLength bytes, 1..48) and
    // gets the CRC appended; `reply` (kFrameBufferSize bytes) is zeroed and receives what had
    // arrived after the wait. FR_OK means only that a reply came (replyLength > 0): the caller
    // then applies its frame's tests. FR_NO_REPLY: line closed, request not written whole
    // within 1000 ms, or nothing arrived.
    eFrameResult Exchange(std::uint8_t* request, int bodyLength, std::uint8_t* reply, int& replyLength,
                          const ExchangeOptions& options);

    // The register protocol's error test on an 8-byte reply, with this object's error text
    // (see CheckRegisterErrorReply). 1 no error, 0 error.
    int CheckErrorReply(std::uint8_t replyByte2, std::uint8_t replyByte3, std::uint8_t replyByte5,
                        std::uint8_t registerHi, std::uint8_t registerLo);

    static constexpr int kWriteTimeoutMs = 1000;
    static constexpr int kReadTimeoutMs = 1000;

    std::uint8_t m_ProbeRequest[kFrameBufferSize];
    std::uint8_t m_ProbeReply[kFrameBufferSize];
    std::uint8_t m_PwdRequest[kFrameBufferSize];
    std::uint8_t m_PwdReply[kFrameBufferSize];
    int m_nLastProbeResult = FR_OK;
    int m_nStationAddr = 0;
    int m_nDeviceKind = 0;
    // Text of the latest device-error reply.
    std::string m_strErrorText;
    // The UI-text table; owned by the main window, set after login.
    const std::vector<std::string>* m_pSoftLanguage = nullptr;
};
