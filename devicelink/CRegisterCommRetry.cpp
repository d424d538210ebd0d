// The retry wrappers of the register protocol: how often a frame is tried, how long is waited
// between tries, and what the user sees when it finally fails.
#include "CRegisterComm.h"

#include "devicelink/CCommThread.h"
#include "records/UiTextCatalogue.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"

// Calls frame at most 11 times, with 80 ms before each repeat, so the pauses alone can add 800 ms.
// The calls are synchronous, which lets the callers' lambdas capture their arguments by reference.
template <typename Frame>
int CRegisterComm::RetryRead(Frame frame, bool waveRead)
{
    eFrameResult result = FR_NO_REPLY;
    for (int attempt = 0; attempt <= kRetries; ++attempt) {
        // Device errors are retried like every other failure.
        if (attempt > 0)
            platform::sleepMs(kRetryPauseMs);
        CCommThread::BetweenExchanges();
        result = frame();
        if (result == FR_OK)
            return 1;
    }
    // Only the last attempt picks the message: ten device errors followed by a missing reply show
    // the no-reply text.
    if (result == FR_DEVICE_ERROR) {
        const std::string& refused = UiText(m_pSoftLanguage, kUiDeviceRefused);
        platform::showMessage(waveRead ? refused : m_strErrorText + " : " + refused);
    } else {
        platform::showMessage(UiText(m_pSoftLanguage, kUiNoReply));
    }
    ClosePort();
    return 0;
}

int CRegisterComm::ReadRegisters(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                 std::span<strRealTimeRec> realTime, int stationAddr, int count)
{
    if (!ReadFrameFits(mode, params, bits, realTime, count))
        return 0;
    return RetryRead([&] { return ReadFrame(mode, params, bits, realTime, stationAddr, count); }, false);
}

int CRegisterComm::ReadMonitorBlock(int mode, std::span<strRealTimeRec> fromRow)
{
    // The lambda carries no register count: MonitorFrame takes it from m_nRegCount in mode 0, so
    // the member must be set before this call and stay unchanged through the retries.
    if (!MonitorFrameFits(mode, fromRow))
        return 0;
    return RetryRead([&] { return MonitorFrame(mode, fromRow); }, false);
}

int CRegisterComm::ReadRecordBlock(int mode, int& bottomFloor, int& topFloor, int& baseValue,
                                   std::span<strFloorRec> floors, std::span<strParamRec> fromParam, int stationAddr,
                                   int count)
{
    if (!BlockFrameFits(mode, floors, fromParam, count))
        return 0;
    // The three floor and base values are captured by reference, so every attempt writes to the
    // caller's own variables.
    return RetryRead(
        [&] { return BlockFrame(mode, bottomFloor, topFloor, baseValue, floors, fromParam, stationAddr, count); },
        false);
}

int CRegisterComm::ReadWaveValues(int stationAddr, std::span<strWaveInfRec> waveInf)
{
    if (waveInf.size() < static_cast<std::size_t>(kWaveChannels))
        return 0;
    return RetryRead([&] { return WaveFrame(stationAddr, waveInf); }, true);
}

// Tries up to 11 times like the reads, but pauses only once, for 80 ms. When just the reply was
// lost, the device may already have taken the value, and a repeat writes the same value to the
// same register again.
int CRegisterComm::WriteRegister(int value, int stationAddr, int registerHi, int registerLo)
{
    CCommThread::BetweenExchanges();
    eFrameResult result = WriteFrame(value, stationAddr, registerHi, registerLo);
    if (result == FR_OK)
        return FR_OK;
    // One pause, then the repeats back to back.
    platform::sleepMs(kRetryPauseMs);
    for (int retry = 0; retry < kRetries; ++retry) {
        CCommThread::BetweenExchanges();
        result = WriteFrame(value, stationAddr, registerHi, registerLo);
        if (result == FR_OK)
            return FR_OK;
    }
    // The line stays open: whether the link counts as lost is the caller's decision.
    if (result == FR_DEVICE_ERROR) {
        platform::showMessage(m_strErrorText + " : " + UiText(m_pSoftLanguage, kUiDeviceRefused));
        return FR_DEVICE_ERROR;
    }
    // Reached for a missing and for a malformed reply alike; both come back as FR_BAD_REPLY, so
    // the caller can't tell them apart.
    platform::showMessage(UiText(m_pSoftLanguage, kUiNoReply));
    return FR_BAD_REPLY;
}
