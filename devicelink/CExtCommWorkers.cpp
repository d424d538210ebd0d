// The monitor, parameter and wave workers of the extended protocol: what each pass reads, in
// which order, and what the start operations require of the tables they are given.
#include "CExtComm.h"

#include "platform/WindowMessages.h"

#include <mutex>
#include <vector>

namespace {

constexpr int kListBlock = 4;

// The terminal pages the parameter worker reads after the status bytes, by bit-group kind.
const std::vector<int>& pagesOfMode(int mode)
{
    static const std::vector<int> none;
    static const std::vector<int> mode3{3, 4};
    static const std::vector<int> mode5{5, 6};
    static const std::vector<int> mode9{9, 10, 11};
    static const std::vector<int> mode11{11};
    switch (mode) {
    case 3:
        return mode3;
    case 5:
        return mode5;
    case 9:
        return mode9;
    case 11:
        return mode11;
    default:
        return none;
    }
}

} // namespace

CCommThread* CExtComm::StartMonitorThread(std::span<strSysRec> sysItems, std::span<strExtRealTimeRec> items,
                                          std::span<std::int32_t> carCallWords, std::span<std::int32_t> hallCallWords,
                                          int kind, int stationAddr, int itemCount, int sysCount)
{
    if (IsThreadRunning() || itemCount < 0 || sysCount < 0 || items.size() < static_cast<std::size_t>(itemCount)
        || sysItems.size() < static_cast<std::size_t>(sysCount)
        || carCallWords.size() < static_cast<std::size_t>(kCarCallWords)
        || hallCallWords.size() < static_cast<std::size_t>(kHallCallWords))
        return nullptr;

    m_SysRecs = sysItems;
    m_ExtRealTime = items;
    m_CarCallWords = carCallWords;
    m_HallCallWords = hallCallWords;
    m_nDeviceKind = kind;
    m_nStationAddr = stationAddr;
    m_nItemCount = itemCount;
    m_nSysCount = sysCount;
    return BeginWorker([this] { MonitorThreadProc(); });
}

CCommThread* CExtComm::StartParamThread(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                        strExtBitGroup* bitGroup, int kind, int stationAddr, int rowCount, int firstRow)
{
    if (IsThreadRunning() || rowCount < 1)
        return nullptr;
    bool fits = false;
    if (mode == kListParams)
        fits = static_cast<std::size_t>(rowCount) <= params.size();
    else if (mode >= kFirstBitKind && mode <= kLastBitKind)
        fits = static_cast<std::size_t>(rowCount) <= bits.size() && (pagesOfMode(mode).empty() || bitGroup != nullptr);
    if (!fits)
        return nullptr;

    m_nParamMode = mode;
    m_nParamFirstRow = firstRow;
    m_Params = params;
    m_BitParams = bits;
    m_pExtBitGroup = bitGroup;
    m_nDeviceKind = kind;
    m_nStationAddr = stationAddr;
    m_nItemCount = rowCount;
    return BeginWorker([this] { ParamThreadProc(); });
}

CCommThread* CExtComm::StartWaveThread(bool cache, int delay, const strExtWaveData& pageRecord, int waveStationAddr)
{
    if (IsThreadRunning())
        return nullptr;
    {
        std::lock_guard lock(m_TableLock);
        // A new run starts clean: the page ends a cache run on word 0 set and word 1 at -1,
        // which must not still stand from an earlier run.
        m_WaveData = strExtWaveData{};
        for (std::size_t word = 2; word <= 5; ++word) // the four channel codes
            m_WaveData.Words[word] = pageRecord.Words[word];
    }
    m_nWaveMode = cache ? kWaveCacheStart : kWaveRealTime;
    m_nWaveDelay = delay;
    m_nWaveStationAddr = waveStationAddr;
    m_WaveSamples.Clear();
    return BeginWorker([this] { WaveThreadProc(); });
}

bool CExtComm::TakeWaveSample(platform::WParam number, strExtWaveData& wave)
{
    return m_WaveSamples.Take(number, wave);
}

void CExtComm::MonitorThreadProc()
{
    RunWorkerLoop([this](platform::WParam&) { return MonitorPass(); }, platform::WM_MONITOR_DATA_EXT,
                  reinterpret_cast<platform::LParam>(this));
}

void CExtComm::ParamThreadProc()
{
    const auto pass = [this](platform::WParam& rowsRead) {
        if (!ParamPass())
            return false;
        rowsRead = RowsChanged{m_nParamFirstRow, m_nItemCount}.Pack();
        return true;
    };
    RunWorkerLoop(pass, platform::WM_PARAM_DATA_EXT, reinterpret_cast<platform::LParam>(this));
}

void CExtComm::WaveThreadProc()
{
    RunWorkerLoop([this](platform::WParam& sampleNumber) { return WavePass(sampleNumber); }, platform::WM_WAVE_DATA_EXT,
                  reinterpret_cast<platform::LParam>(this));
}

bool CExtComm::MonitorPass()
{
    // All items on every pass, four per frame, the last frame with those that remain.
    const auto readItems = [this](int first, int count) {
        return ReadMonitor(kMonitorItems, m_ExtRealTime.subspan(static_cast<std::size_t>(first)), {}, count, 0) == 1;
    };
    return ReadInBlocks(m_nItemCount, kMonitorItemsPerFrame, readItems)
           && ReadMonitor(kMonitorStatus, {}, m_SysRecs, 0, 0) == 1 && ReadMonitor(kMonitorCarCalls, {}, {}, 0, 0) == 1
           && ReadMonitor(kMonitorHallCalls, {}, {}, 0, 0) == 1
           && ReadMonitor(kMonitorValue32, {}, {}, 0, m_nPosReadIndex) == 1;
}

bool CExtComm::ParamPass()
{
    const int rows = m_nItemCount;
    const int mode = m_nParamMode;
    // Told to stop, the pass ends before its next frame: the rows read so far are posted as
    // the pass's, and the page that stopped it drops them.
    const auto readRows = [&](int first, int count) {
        if (ToldToStop())
            return true;
        const auto from = static_cast<std::size_t>(first);
        return mode == kListParams ? ReadList(mode, m_Params.subspan(from), {}, m_nStationAddr, count) == 1
                                   : ReadList(mode, {}, m_BitParams.subspan(from), m_nStationAddr, count) == 1;
    };
    if (!ReadInBlocks(rows, kListBlock, readRows))
        return false;
    if (ToldToStop())
        return true;
    if (ReadMonitor(kMonitorStatus, {}, m_SysRecs, 0, 0) != 1)
        return false;
    for (const int page : pagesOfMode(mode))
        if (!ToldToStop() && ReadPage(page, m_pExtBitGroup, m_nStationAddr) != 1)
            return false;
    return true;
}

bool CExtComm::WavePass(platform::WParam& sampleNumber)
{
    // One exchange per pass: the cache start, then cache polls; or one real-time read.
    const int mode = m_nWaveMode;
    if (ReadWaveFrame(mode, m_nWaveDelay, m_nWaveStationAddr, m_WaveData) != 1)
        return false;
    if (mode == kWaveCacheStart)
        m_nWaveMode = kWaveCachePoll;
    strExtWaveData copy;
    {
        std::lock_guard lock(m_TableLock);
        copy = m_WaveData;
    }
    sampleNumber = static_cast<platform::WParam>(m_WaveSamples.Push(copy));
    return true;
}
