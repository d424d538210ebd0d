// The probing object's exchanges: finding which kind of controller is on the line and at which
// station address, reading its identifying value, and sending the device password.
#include "CDeviceComm.h"

#include "devicelink/ExtErrorReply.h"
#include "devicelink/FrameCrc.h"
#include "devicelink/WireFormat.h"
#include "records/DeviceModels.h"

namespace {

constexpr int kProbeWaitMs = 80;
constexpr int kPasswordFirstWaitMs = 40;
constexpr int kPasswordSecondWaitMs = 80;
constexpr int kPasswordExtWaitMs = 120;

constexpr int kProbeRetries = 4;
constexpr int kPasswordRetries = 5;

constexpr int kKind1ProbeReplyLength = 10;
constexpr int kKind2ProbeReplyLength = 8;
constexpr int kRegisterErrorReplyLength = 8;
constexpr int kPasswordReplyLength = 8;
constexpr int kExtErrorReplyLength = 8;
constexpr int kExtPasswordReplyLength = 6;

// The search order at connect: kinds 1 and 2 on the register protocol first, kind 3 at its
// own address 33 before the addresses that register devices use.
constexpr int kKind1Address = 1;
constexpr int kFirstAddress = 1;
constexpr int kLastAddress = 5;
constexpr int kKind3Address = 33;

using wire::highByte;
using wire::lowByte;
using wire::wordAt;

bool IsPasswordRefusal(eFrameResult result) { return result == FR_DEVICE_ERROR || result == FR_PWD_REFUSED; }

// The password request of both protocols (station address, function, the 16-bit register or
// identifier, the password) and its exchange in the password buffers. False when it was not
// sent, the device taking a 16-bit password only, or when no reply came.
bool ExchangePassword(CDeviceComm& comm, std::uint8_t function, std::uint16_t target, int stationAddr, int password,
                      const ExchangeOptions& options, int& replyLength)
{
    if (password < 0 || password > 0xFFFF)
        return false;
    std::uint8_t* request = comm.m_PwdRequest;
    request[0] = static_cast<std::uint8_t>(stationAddr);
    request[1] = function;
    request[2] = highByte(target), request[3] = lowByte(target);
    request[4] = highByte(password), request[5] = lowByte(password);
    return comm.Exchange(request, 6, comm.m_PwdReply, replyLength, options) == FR_OK;
}

} // namespace

eFrameResult CDeviceComm::ProbeFrame(int mode, int stationAddr, int& value)
{
    std::uint8_t* request = m_ProbeRequest;
    request[0] = static_cast<std::uint8_t>(stationAddr);
    request[1] = wire::kReadRegisters;
    switch (mode) {
    case kProbeKind1:
    case kProbeKind2:
        request[2] = highByte(wire::kRunningRegisterKind1), request[3] = lowByte(wire::kRunningRegisterKind1);
        request[4] = 0x00, request[5] = 0x02;
        break;
    case kProbeIdentify:
        request[2] = highByte(wire::kIdentifyingRegister), request[3] = lowByte(wire::kIdentifyingRegister);
        request[4] = 0x00, request[5] = 0x01;
        break;
    default:
        return FR_NO_REPLY; // nothing to send
    }

    int replyLength = 0;
    if (Exchange(request, 6, m_ProbeReply, replyLength, ExchangeOptions{kProbeWaitMs}) != FR_OK)
        return FR_NO_REPLY;
    const std::uint8_t* reply = m_ProbeReply;

    // The probes take any 8-byte answer from a kind-2 device, its error reply included; only
    // the identifying read tells a refusal from a value.
    if (mode == kProbeIdentify && replyLength == kRegisterErrorReplyLength
        && CheckErrorReply(reply[2], reply[3], reply[5], request[2], request[3]) == 0)
        return FR_DEVICE_ERROR;
    if (!ReplyCrcMatches(reply, replyLength))
        return FR_BAD_REPLY;
    m_bProbeHeardValidReply = true;

    switch (mode) {
    case kProbeKind1:
        return replyLength == kKind1ProbeReplyLength ? FR_OK : FR_BAD_REPLY;
    case kProbeKind2:
        return replyLength == kKind2ProbeReplyLength ? FR_OK : FR_BAD_REPLY;
    default:
        // The value sits in bytes 4 and 5, before the CRC.
        if (replyLength < 8)
            return FR_BAD_REPLY;
        value = wordAt(reply, 4);
        return FR_OK;
    }
}

eFrameResult CDeviceComm::ProbeFrameExt(int mode, int stationAddr, int& value)
{
    std::uint8_t* request = m_ProbeRequest;
    request[0] = static_cast<std::uint8_t>(stationAddr);
    int bodyLength = 0;
    switch (mode) {
    case kProbeKind3:
        request[1] = wire::kExtProbe;
        bodyLength = 2;
        break;
    case kProbeIdentifyExt:
        request[1] = wire::kExtReadList;
        request[2] = highByte(wire::kExtIdentifyingId), request[3] = lowByte(wire::kExtIdentifyingId);
        bodyLength = 4;
        break;
    default:
        return FR_NO_REPLY; // nothing to send
    }

    int replyLength = 0;
    if (Exchange(request, bodyLength, m_ProbeReply, replyLength, ExchangeOptions{kProbeWaitMs}) != FR_OK)
        return FR_NO_REPLY;
    const std::uint8_t* reply = m_ProbeReply;

    // The register protocol's error reply, named after request bytes 2 and 3 (of the 4-byte
    // probe those are its CRC; the name is never shown).
    if (replyLength == kRegisterErrorReplyLength
        && CheckErrorReply(reply[2], reply[3], reply[5], request[2], request[3]) == 0)
        return FR_DEVICE_ERROR;
    // A kind-3 device refuses with its own error reply; its code is no identifying value.
    if (mode == kProbeIdentifyExt && replyLength == kExtErrorReplyLength && reply[1] == wire::kExtErrorFunction
        && reply[2] != 0)
        return FR_DEVICE_ERROR;
    if (!ReplyCrcMatches(reply, replyLength))
        return FR_BAD_REPLY;
    m_bProbeHeardValidReply = true;

    if (mode == kProbeIdentifyExt) {
        // The value sits in bytes 2 and 3, before the CRC.
        if (replyLength < 6)
            return FR_BAD_REPLY;
        value = wordAt(reply, 2);
    }
    return FR_OK;
}

int CDeviceComm::ProbeDevice(int mode, int stationAddr, int kind, int& value)
{
    if (mode != kProbeModeProbe && mode != kProbeModeIdentify)
        return kProbeNoAnswer;

    std::function<eFrameResult()> frame;
    if (models::UsesExtendedProtocol(kind)) {
        const int extMode = mode == kProbeModeProbe ? kProbeKind3 : kProbeIdentifyExt;
        frame = [this, extMode, stationAddr, &value] { return ProbeFrameExt(extMode, stationAddr, value); };
    } else if (models::UsesRegisterProtocol(kind)) {
        // Kind 4 is a kind-2 device whose floors go beyond 31; it answers as kind 2.
        const int frameMode = mode == kProbeModeIdentify       ? kProbeIdentify
                              : models::InZunt0408Family(kind) ? kProbeKind1
                                                               : kProbeKind2;
        frame = [this, frameMode, stationAddr, &value] { return ProbeFrame(frameMode, stationAddr, value); };
    } else {
        // An unknown kind has no probe: nothing can be found.
        return kProbeNoAnswer;
    }

    m_bProbeHeardValidReply = false;
    eFrameResult result = frame();
    m_nLastProbeResult = result;
    if (result == FR_OK)
        return kProbeFound;
    if (result == FR_DEVICE_ERROR)
        return kProbeDeviceError;
    // Further tries follow back to back; a device error among them is one more failure.
    for (int retry = 0; retry < kProbeRetries; ++retry) {
        result = frame();
        m_nLastProbeResult = result;
        if (result == FR_OK)
            return kProbeFound;
    }
    return kProbeNoAnswer;
}

bool CDeviceComm::SearchDevice(int& kind, int& stationAddr)
{
    int value = 0;
    // Addresses at which a register-protocol device answered the register probe with a valid
    // frame: it answers the kind-3 probe with its error reply too, which must not make it a
    // kind-3 device.
    bool registerDeviceAt[kLastAddress + 1] = {};
    const auto found = [&](int foundKind, int address) {
        kind = foundKind;
        stationAddr = address;
        return true;
    };

    if (ProbeDevice(kProbeModeProbe, kKind1Address, DM_ZUNT0408, value) != kProbeNoAnswer)
        return found(DM_ZUNT0408, kKind1Address);
    registerDeviceAt[kKind1Address] = m_bProbeHeardValidReply;

    for (int address = kFirstAddress; address <= kLastAddress; ++address) {
        if (ProbeDevice(kProbeModeProbe, address, DM_ZUNT0612, value) != kProbeNoAnswer)
            return found(DM_ZUNT0612, address);
        registerDeviceAt[address] = registerDeviceAt[address] || m_bProbeHeardValidReply;
    }

    if (ProbeDevice(kProbeModeProbe, kKind3Address, DM_ZUNT0920, value) != kProbeNoAnswer)
        return found(DM_ZUNT0920, kKind3Address);
    for (int address = kFirstAddress; address <= kLastAddress; ++address) {
        const int result = ProbeDevice(kProbeModeProbe, address, DM_ZUNT0920, value);
        if (result == kProbeFound || (result == kProbeDeviceError && !registerDeviceAt[address]))
            return found(DM_ZUNT0920, address);
    }
    return false;
}

int CDeviceComm::EngineTypeFromValue(int kind, int value)
{
    if (models::UsesExtendedProtocol(kind))
        return value;
    if (models::UsesRegisterProtocol(kind))
        return value / 10000 < 2 ? 1 : 2;
    return 0;
}

eFrameResult CDeviceComm::PasswordFrame(int stationAddr, int password)
{
    int replyLength = 0;
    if (!ExchangePassword(*this, wire::kWriteRegister, wire::kPasswordRegister, stationAddr, password,
                          ExchangeOptions{kPasswordFirstWaitMs, kPasswordSecondWaitMs}, replyLength))
        return FR_NO_REPLY;
    if (replyLength != kPasswordReplyLength)
        return FR_BAD_REPLY;
    // The device tells acceptance by the word it puts where a write reply echoes the value.
    return wordAt(m_PwdReply, 4) == wire::kDevicePasswordWord ? FR_OK : FR_DEVICE_ERROR;
}

eFrameResult CDeviceComm::PasswordFrameExt(int stationAddr, int password)
{
    int replyLength = 0;
    if (!ExchangePassword(*this, wire::kExtPassword, wire::kExtPasswordId, stationAddr, password,
                          ExchangeOptions{kPasswordExtWaitMs}, replyLength))
        return FR_NO_REPLY;
    const std::uint8_t* reply = m_PwdReply;
    if (replyLength == kExtErrorReplyLength && reply[1] == wire::kExtErrorFunction && reply[2] != 0)
        return FR_DEVICE_ERROR;
    if (replyLength != kExtPasswordReplyLength)
        return FR_BAD_REPLY;
    return reply[2] == 1 ? FR_OK : FR_PWD_REFUSED;
}

int CDeviceComm::SendPassword(int kind, int stationAddr, int password)
{
    if (!models::IsKnown(kind))
        return kProbeNoAnswer;
    if (password < 0 || password > 0xFFFF)
        return kProbeNoAnswer; // nothing sent
    const auto frame = [&] {
        return models::UsesExtendedProtocol(kind) ? PasswordFrameExt(stationAddr, password)
                                                  : PasswordFrame(stationAddr, password);
    };

    eFrameResult result = frame();
    if (result == FR_OK)
        return kProbeFound;
    if (IsPasswordRefusal(result))
        return kProbeDeviceError;
    for (int retry = 0; retry < kPasswordRetries; ++retry) {
        result = frame();
        if (result == FR_OK)
            return kProbeFound;
        if (IsPasswordRefusal(result))
            return kProbeDeviceError;
    }
    return kProbeNoAnswer;
}
