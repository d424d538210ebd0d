#include "CDeviceComm.h"

#include "devicelink/FrameCrc.h"
#include "devicelink/RegisterErrorReply.h"
#include "platform/BetweenExchanges.h"
#include "platform/Clock.h"
#include "platform/Crc16.h"

#include <cstring>

// The run event is one for the whole program (g_hCommRunEvent, created signalled), so that
// every worker and every stop use the same one whichever object started or stops it.
CDeviceComm::CDeviceComm()
{
    std::memset(m_ProbeRequest, 0, sizeof m_ProbeRequest);
    std::memset(m_ProbeReply, 0, sizeof m_ProbeReply);
    std::memset(m_PwdRequest, 0, sizeof m_PwdRequest);
    std::memset(m_PwdReply, 0, sizeof m_PwdReply);
}

bool CDeviceComm::OpenComm(int portIndex, int baudIndex) { return OpenPort(portIndex, baudIndex) == 1; }

std::uint16_t CDeviceComm::Crc16(const std::uint8_t* bytes, int length) { return platform::crc16Modbus(bytes, length); }

bool CDeviceComm::ReplyCrcMatches(const std::uint8_t* reply, int replyLength)
{
    return ::ReplyCrcMatches(reply, replyLength);
}

eFrameResult CDeviceComm::Exchange(std::uint8_t* request, int bodyLength, std::uint8_t* reply, int& replyLength,
                                   const ExchangeOptions& options)
{
    replyLength = 0;
    if (request == nullptr || reply == nullptr || bodyLength < 1 || bodyLength > kFrameBufferSize - 2)
        return FR_NO_REPLY;

    const std::uint16_t crc = Crc16(request, bodyLength);
    request[bodyLength] = static_cast<std::uint8_t>(crc & 0xFF);
    request[bodyLength + 1] = static_cast<std::uint8_t>(crc >> 8);
    const int requestLength = bodyLength + 2;

    if (!IsOpen())
        return FR_NO_REPLY;
    // A thread that runs its own exchanges (the UI thread during a connect) may do its own
    // work before and after each one; a worker has none.
    platform::runBetweenExchanges();
    // Nothing left over from an earlier exchange may be read as this reply.
    if (options.clearFirst)
        ClearBuffer();
    if (WriteData(requestLength, request, kWriteTimeoutMs) < static_cast<std::uint32_t>(requestLength))
        return FR_NO_REPLY;

    // No end-of-frame detection: the fixed wait is all the time the device has to answer.
    if (options.waitMs > 0)
        platform::sleepMs(options.waitMs);
    if (options.secondWaitMs > 0)
        platform::sleepMs(options.secondWaitMs);

    std::memset(reply, 0, kFrameBufferSize);
    replyLength = static_cast<int>(ReadData(kFrameBufferSize, reply, kReadTimeoutMs));
    platform::runBetweenExchanges();
    return replyLength > 0 ? FR_OK : FR_NO_REPLY;
}

int CDeviceComm::CheckErrorReply(std::uint8_t replyByte2, std::uint8_t replyByte3, std::uint8_t replyByte5,
                                 std::uint8_t registerHi, std::uint8_t registerLo)
{
    return CheckRegisterErrorReply(replyByte2, replyByte3, replyByte5, registerHi, registerLo, m_pSoftLanguage,
                                   m_strErrorText);
}

// The probing object runs no page operation: it only probes and sends the connect's password.
int CDeviceComm::ReadParamRows(std::span<strParamRec>, int, int, int) { return 0; }

int CDeviceComm::WriteParamValue(int, int, int, int, int) { return FR_NO_REPLY; }

int CDeviceComm::WriteCommand(const DeviceCommand&, int) { return FR_NO_REPLY; }

int CDeviceComm::WritePagePassword(int, int) { return FR_NO_REPLY; }

CCommThread* CDeviceComm::StartParamWorker(const ParamWorkerRequest&) { return nullptr; }

CCommThread* CDeviceComm::StartWaveWorker(const WaveWorkerRequest&) { return nullptr; }

CCommThread* CDeviceComm::StartMonitorWorker(const MonitorWorkerRequest&) { return nullptr; }

bool CDeviceComm::DeviceRunning() const { return false; }
