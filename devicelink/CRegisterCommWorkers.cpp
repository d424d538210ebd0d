// The monitor, parameter and wave workers of the register protocol: what each pass reads, in
// which order, and what the start operations require of the tables they are given.
#include "CRegisterComm.h"

#include "devicelink/PassPacer.h"
#include "records/DeviceModels.h"
#include "platform/WindowMessages.h"

#include <array>
#include <chrono>
#include <mutex>
#include <span>

namespace {

// Rows of the real-time table that the monitor reads by position.
constexpr std::size_t kCarCallRow = 16;
constexpr std::size_t kCallRow = 20; // kind 1: 5 call words; kinds 2, 4: 8 hall-call words
constexpr std::size_t kFirstWordRow = 28;
constexpr std::size_t kFaultCodeRow = 33;
constexpr std::size_t kMonitorTableRowsKind1 = kCallRow + 1;
constexpr std::size_t kMonitorTableRows = kFaultCodeRow + 1;
constexpr std::size_t kCarCallWords = 4;
constexpr std::size_t kHallCallWords = 8;

// The bit rows of the terminal page are read block by block, each block from its first row's
// register. How many rows and terminal words a model has is the model table's; the blocks of
// each family cover exactly its rows.
constexpr std::array<int, 9> kBitBlocksKind1{10, 10, 7, 10, 10, 6, 10, 10, 4};
constexpr std::array<int, 4> kBitBlocks{10, 10, 4, 7};

constexpr int rowsOf(std::span<const int> blocks)
{
    int rows = 0;
    for (const int block : blocks)
        rows += block;
    return rows;
}

static_assert(rowsOf(kBitBlocksKind1) == models::TerminalBitRows(DM_ZUNT0408));
static_assert(rowsOf(kBitBlocks) == models::TerminalBitRows(DM_ZUNT0612));
static_assert(rowsOf(kBitBlocks) == models::TerminalBitRows(DM_ZUNT0612_40FLOOR));

// The blocks the terminal-page mode reads for this kind: mode 1 belongs to kind 1's family,
// mode 3 to the family of kinds 2 and 4; none for any other pair.
std::span<const int> bitBlocksOf(int mode, int kind)
{
    if (mode == CRegisterComm::kReadBitsKind1 && models::InZunt0408Family(kind))
        return kBitBlocksKind1;
    if (mode == CRegisterComm::kReadBits && models::InZunt0612Family(kind))
        return kBitBlocks;
    return {};
}

std::size_t terminalBitRowsOf(int kind) { return static_cast<std::size_t>(models::TerminalBitRows(kind)); }
std::size_t terminalWordsOf(int kind) { return static_cast<std::size_t>(models::TerminalWords(kind)); }

constexpr int kParamBlock = 10;

} // namespace

CCommThread* CRegisterComm::StartMonitorThread(strRealTimeExtra* realTimeExtra, std::span<strRealTimeRec> realTime,
                                               std::span<std::int32_t> carCallWords,
                                               std::span<std::int32_t> hallCallWords, int kind, int stationAddr)
{
    const bool kind2 = models::InZunt0612Family(kind);
    if (IsThreadRunning() || realTime.size() < (kind2 ? kMonitorTableRows : kMonitorTableRowsKind1)
        || carCallWords.size() < kCarCallWords || hallCallWords.size() < kHallCallWords
        || (kind2 && realTimeExtra == nullptr))
        return nullptr;

    m_pRealTimeExtra = realTimeExtra;
    m_RealTime = realTime;
    m_CarCallWords = carCallWords;
    m_HallCallWords = hallCallWords;
    m_nDeviceKind = kind;
    m_nStationAddr = stationAddr;
    m_nRegCount = static_cast<int>(realTime.size());
    return BeginWorker([this] { MonitorThreadProc(); });
}

CCommThread* CRegisterComm::StartParamThread(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                             std::span<strRealTimeRec> realTime, int kind, int stationAddr,
                                             int rowCount, int firstRow)
{
    if (IsThreadRunning())
        return nullptr;
    bool fits = false;
    switch (mode) {
    case kReadParams:
        fits = rowCount >= 1 && static_cast<std::size_t>(rowCount) <= params.size();
        break;
    case kReadBitsKind1:
    case kReadBits:
        // A terminal page of another family's mode, or of a model without one, is refused.
        fits = !bitBlocksOf(mode, kind).empty() && bits.size() >= terminalBitRowsOf(kind)
               && realTime.size() >= terminalWordsOf(kind);
        break;
    default:
        // A mode that reads nothing would post data messages as fast as the loop can spin.
        break;
    }
    if (!fits)
        return nullptr;

    m_nParamMode = mode;
    m_nParamFirstRow = firstRow;
    m_Params = params;
    m_BitParams = bits;
    m_RealTime = realTime;
    m_nDeviceKind = kind;
    m_nStationAddr = stationAddr;
    m_nRegCount = rowCount;
    return BeginWorker([this] { ParamThreadProc(); });
}

CCommThread* CRegisterComm::StartWaveThread(std::span<strWaveInfRec> waveInf, int kind, int stationAddr)
{
    if (IsThreadRunning() || waveInf.size() < static_cast<std::size_t>(kWaveChannels))
        return nullptr;
    m_WaveInf = waveInf;
    m_nDeviceKind = kind;
    m_nStationAddr = stationAddr;
    m_WaveSamples.Clear();
    return BeginWorker([this] { WaveThreadProc(); });
}

bool CRegisterComm::TakeWaveSample(platform::WParam number, WaveSampleQueue::Values& values)
{
    return m_WaveSamples.Take(number, values);
}

void CRegisterComm::MonitorThreadProc()
{
    RunWorkerLoop([this](platform::WParam&) { return MonitorPass(); }, platform::WM_MONITOR_DATA,
                  reinterpret_cast<platform::LParam>(this));
}

void CRegisterComm::ParamThreadProc()
{
    const auto pass = [this](platform::WParam& rowsRead) {
        if (!ParamPass())
            return false;
        rowsRead = ParamRowsRead().Pack();
        return true;
    };
    RunWorkerLoop(pass, platform::WM_PARAM_DATA, reinterpret_cast<platform::LParam>(this));
}

void CRegisterComm::WaveThreadProc()
{
    // One sample per time unit of the waveform page, which places the samples on that grid: a
    // pass (one read, about 80 ms) waits out the rest of its step.
    PassPacer pacer{std::chrono::milliseconds(kWaveSampleMs)};
    RunWorkerLoop([this](platform::WParam& sampleNumber) { return WavePass(sampleNumber); }, platform::WM_WAVE_DATA,
                  reinterpret_cast<platform::LParam>(this), &pacer);
}

bool CRegisterComm::MonitorPass()
{
    // Each read sets the register count to its N first; no pause between the reads.
    const auto read = [this](int mode, int count, std::size_t row) {
        m_nRegCount = count;
        return ReadMonitorBlock(mode, m_RealTime.subspan(row)) == 1;
    };
    const auto readCarPosition = [this] {
        m_nRegCount = 2;
        return ReadMonitorBlock(kMonitorCarPosition, {}) == 1;
    };

    if (!models::InZunt0612Family(m_nDeviceKind))
        return read(kMonitorRows, 5, 0) && read(kMonitorRows, 10, 5) && read(kMonitorCallsKind1, 5, kCallRow)
               && readCarPosition();

    // Kinds 2 and 4 alternate the monitor rows with the fault words; calls and the car
    // position are read on every pass. The phase changes only after a complete set.
    const bool fullSet = m_byMonitorPhase != 0;
    const bool firstReads =
        fullSet ? read(kMonitorRows, 5, 0) && read(kMonitorRows, 8, 8)
                : read(kMonitorFirstWord, 1, kFirstWordRow) && read(kMonitorFaultCode, 1, kFaultCodeRow);
    if (!firstReads || !read(kMonitorCarCalls, 4, kCarCallRow) || !read(kMonitorHallCalls, 8, kCallRow)
        || !readCarPosition())
        return false;
    m_byMonitorPhase = fullSet ? 0 : 1;
    return true;
}

bool CRegisterComm::ParamPass()
{
    const int station = m_nStationAddr;
    const auto readBits = [&](int mode) {
        std::size_t first = 0;
        for (const int block : bitBlocksOf(mode, m_nDeviceKind)) {
            if (ToldToStop())
                return true;
            if (ReadRegisters(mode, {}, m_BitParams.subspan(first), {}, station, block) != 1)
                return false;
            first += static_cast<std::size_t>(block);
        }
        return true;
    };

    switch (m_nParamMode) {
    case kReadParams: {
        // Told to stop, the pass ends before its next frame (the page that stopped it drops
        // what it posts).
        const auto readRows = [&](int first, int count) {
            return ToldToStop()
                   || ReadRegisters(kReadParams, m_Params.subspan(static_cast<std::size_t>(first)), {}, {}, station,
                                    count)
                          == 1;
        };
        if (!ReadInBlocks(m_nRegCount, kParamBlock, readRows))
            return false;
        if (ToldToStop())
            return true;
        const int running = models::InZunt0612Family(m_nDeviceKind) ? kReadRunning : kReadRunningKind1;
        return ReadRegisters(running, {}, {}, {}, station, 1) == 1;
    }
    case kReadBitsKind1:
    case kReadBits: {
        const bool kind1 = m_nParamMode == kReadBitsKind1;
        if (!readBits(m_nParamMode))
            return false;
        if (ToldToStop())
            return true;
        if (ReadRegisters(kind1 ? kReadRealTimeKind1 : kReadRealTime, {}, {}, m_RealTime, station,
                          models::TerminalWords(m_nDeviceKind))
            != 1)
            return false;
        return ToldToStop() || ReadRegisters(kind1 ? kReadRunningKind1 : kReadRunning, {}, {}, {}, station, 1) == 1;
    }
    default:
        return true;
    }
}

RowsChanged CRegisterComm::ParamRowsRead() const
{
    switch (m_nParamMode) {
    case kReadBitsKind1:
    case kReadBits:
        return {m_nParamFirstRow, models::TerminalBitRows(m_nDeviceKind)};
    default:
        return {m_nParamFirstRow, m_nRegCount};
    }
}

bool CRegisterComm::WavePass(platform::WParam& sampleNumber)
{
    if (ReadWaveValues(m_nStationAddr, m_WaveInf) != 1)
        return false;
    WaveSampleQueue::Values values{};
    {
        std::lock_guard lock(m_TableLock);
        for (int i = 0; i < kWaveChannels; ++i)
            values[static_cast<std::size_t>(i)] = m_WaveInf[static_cast<std::size_t>(i)].Value;
    }
    sampleNumber = static_cast<platform::WParam>(m_WaveSamples.Push(values));
    return true;
}
