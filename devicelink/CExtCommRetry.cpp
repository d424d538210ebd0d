// The retry wrappers of the extended protocol: how often a frame is tried, how long is waited
// between tries, and what the user sees when it finally fails.
#include "CExtComm.h"

#include "devicelink/CCommThread.h"
#include "records/UiTextCatalogue.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"

template <typename Frame>
int CExtComm::RetryRead(Frame frame, int pauseMs, const std::string& noReplyText)
{
    for (int attempt = 0; attempt <= kRetries; ++attempt) {
        if (attempt > 0)
            platform::sleepMs(pauseMs);
        CCommThread::BetweenExchanges();
        const eFrameResult result = frame();
        if (result == FR_OK)
            return 1;
        // The device refused: asking again would only be refused again. The error test
        // has already shown what the device said.
        if (result == FR_DEVICE_ERROR) {
            platform::showMessage(UiText(m_pSoftLanguage, kUiDeviceRefused));
            ClosePort();
            return 0;
        }
    }
    platform::showMessage(noReplyText);
    ClosePort();
    return 0;
}

int CExtComm::ReadList(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits, int stationAddr,
                       int count)
{
    if (!ListFits(mode, params, bits, count))
        return 0;
    // A list of parameter rows names its block by the first row's function code.
    const std::string noReply = mode == kListParams ? params[0].FunCode : UiText(m_pSoftLanguage, kUiNoReply);
    return RetryRead([&] { return ListFrame(mode, params, bits, stationAddr, count); }, kListPauseMs, noReply);
}

int CExtComm::ReadParamBulk(int firstPosition, std::span<strParamRec> params, int stationAddr, int count)
{
    if (count < 1 || count > kMaxBulkItems || static_cast<std::size_t>(count) > params.size())
        return 0;
    return RetryRead([&] { return BulkReadFrame(firstPosition, params, stationAddr, count); }, kReadPauseMs,
                     UiText(m_pSoftLanguage, kUiNoReply));
}

int CExtComm::ReadRecordBlock(int mode, int& bottomFloor, int& topFloor, int& baseValue, std::span<strFloorRec> floors,
                              int stationAddr, int count, int firstPosition)
{
    if (!BlockFits(mode, floors, count))
        return 0;
    return RetryRead(
        [&] { return BlockFrame(mode, bottomFloor, topFloor, baseValue, floors, stationAddr, count, firstPosition); },
        kReadPauseMs, UiText(m_pSoftLanguage, kUiNoReply));
}

int CExtComm::ReadPage(int page, strExtBitGroup* bitGroup, int stationAddr)
{
    if (bitGroup == nullptr || page < kFirstBitKind || page > kLastBitKind)
        return 0;
    return RetryRead([&] { return PageFrame(page, bitGroup, stationAddr); }, kReadPauseMs,
                     UiText(m_pSoftLanguage, kUiNoReply));
}

int CExtComm::ReadMonitor(int mode, std::span<strExtRealTimeRec> items, std::span<strSysRec> sysItems, int count,
                          int position)
{
    if (!MonitorFits(mode, items, count))
        return 0;
    return RetryRead([&] { return MonitorFrame(mode, items, sysItems, count, position); }, kReadPauseMs,
                     UiText(m_pSoftLanguage, kUiNoReply));
}

int CExtComm::ReadWaveFrame(int mode, int delay, int stationAddr, strExtWaveData& wave)
{
    if (mode != kWaveCacheStart && mode != kWaveCachePoll && mode != kWaveRealTime)
        return 0;
    return RetryRead([&] { return WaveFrame(mode, delay, stationAddr, wave); }, kWavePauseMs,
                     UiText(m_pSoftLanguage, kUiNoReply));
}

int CExtComm::WriteParam(int mode, int value, int id, int stationAddr, std::span<const ExtIdValue> pairs, int pairCount)
{
    const bool command = mode >= kWriteCarCall && mode <= kWriteFaultReset;
    if (!command && !WriteFits(mode, value, pairs, pairCount))
        return FR_NO_REPLY;
    const auto frame = [&] {
        CCommThread::BetweenExchanges();
        return command ? CommandFrame(mode, value, stationAddr)
                       : WriteValueFrame(mode, id, value, stationAddr, pairs, pairCount);
    };
    // A refusal is final: the device would refuse the same request again.
    const auto refused = [this](eFrameResult result) {
        if (result == FR_PWD_REFUSED)
            platform::showMessage(UiText(m_pSoftLanguage, kUiDevicePasswordRefused));
        else if (result == FR_DEVICE_ERROR)
            platform::showMessage(UiText(m_pSoftLanguage, kUiDeviceRefused));
        return result == FR_PWD_REFUSED || result == FR_DEVICE_ERROR;
    };

    eFrameResult result = frame();
    if (result == FR_OK || refused(result))
        return result;
    // One pause, then the repeats back to back.
    platform::sleepMs(kWritePauseMs);
    for (int retry = 0; retry < kRetries; ++retry) {
        result = frame();
        if (result == FR_OK || refused(result))
            return result;
    }
    // The line stays open: whether the link counts as lost is the caller's decision.
    platform::showMessage(UiText(m_pSoftLanguage, kUiNoReply));
    return result;
}
