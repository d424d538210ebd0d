#pragma once
// The extended protocol of kind 3 (ZUNT0920): parameters addressed by their 16-bit identifier
// or by their position in the parameter table, several values per frame, calls and fault
// reset as commands, and waveforms sampled in real time or into the device's own cache.
// Builds the frames, decodes the replies straight into the kind-3 record tables, wraps every
// frame in a retry wrapper that decides what the user sees when it finally fails, and runs
// the monitor, parameter and wave workers.
//
// Tables are the caller's; they are passed as spans starting at the row a frame begins with,
// and no frame reads or writes past the rows it was given: a request that does not fit its
// tables is not sent.
#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "records/Records.h"
#include "records/WaveRecords.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/ExtWaveSampleQueue.h"
#include "devicelink/WireFormat.h"

// One identifier and the value to write to it (the 0x85 write of n values).
struct ExtIdValue {
    std::int32_t Id = 0;
    std::int32_t Value = 0;
};

class CExtComm : public CDeviceComm {
public:
    // ListFrame modes: 0 parameter rows; a bit-group kind 3 to 11 bit rows.
    static constexpr int kListParams = 0;
    static constexpr int kFirstBitKind = 3;
    static constexpr int kLastBitKind = 11;

    // BlockFrame modes (the floor reads at connect).
    enum BlockMode : int {
        kBlockFloorRange = 0,     // first word top floor, second word bottom floor
        kBlockDisplayCodes = 1,   // word i: floor i's display codes word / 100, word % 100
        kBlockBaseValue = 2,      // first word: the base value
        kBlockFloorPositions = 3, // N / 2 32-bit values + base value: floor positions
    };
    // WriteValueFrame modes and WriteParam modes.
    enum WriteMode : int {
        kWriteValue = 0,      // 0x85, one identifier and value
        kWriteCarCall = 1,    // 0x91 to 0x07CA, value = floor
        kWriteHallUp = 2,     // 0x91 to 0x07C9, value = hall number
        kWriteHallDown = 3,   // 0x91 to 0x07C9, value = hall number
        kWriteFaultReset = 4, // 0x81
        kWritePairs = 5,      // 0x85, n identifiers and values
        kWritePassword = 6,   // 0x88, the password in the value
    };
    // MonitorFrame modes.
    enum MonitorMode : int {
        kMonitorItems = 1,      // 0x87 sub-code 1: up to 4 monitor items
        kMonitorStatus = 2,     // 0x82: the status items
        kMonitorCarCalls = 3,   // 0x91 read of 0x07CA: 4 car-call words
        kMonitorHallCalls = 4,  // 0x91 read of 0x07C9: 7 hall-call words
        kMonitorValue32 = 5,    // 0x86: one 32-bit value at a position
        kMonitorStatusAlso = 6, // as 2
    };
    // WaveFrame modes, also the wave worker's wave mode.
    enum WaveMode : int {
        kWaveCacheStart = 1, // sub-code 3, with the delay
        kWaveCachePoll = 2,  // sub-code 2
        kWaveRealTime = 3,   // sub-code 1
    };
    // Cache states in byte 2 of a cache reply.
    static constexpr std::uint8_t kCacheValues = wire::kCacheValues;
    static constexpr std::uint8_t kCacheNotReady = wire::kCacheNotReady;
    static constexpr std::uint8_t kCacheExhausted = wire::kCacheExhausted;

    static constexpr std::uint16_t kCarCallRegister = wire::kExtCarCallRegister;
    static constexpr std::uint16_t kHallCallRegister = wire::kExtHallCallRegister;
    static constexpr std::uint16_t kPasswordId = wire::kExtPasswordId;

    static constexpr int kListWaitMs = 120;
    static constexpr int kBulkWaitMs = 60;
    static constexpr int kBlockWaitMs = 40;
    static constexpr int kWriteWaitMs = 120;
    static constexpr int kPageWaitMs = 40;
    static constexpr int kMonitorWaitMs = 40;
    static constexpr int kWaveWaitMs = 40;

    static constexpr int kListPauseMs = 80;
    static constexpr int kReadPauseMs = 120; // bulk, block, page and monitor reads
    static constexpr int kWavePauseMs = 40;
    static constexpr int kWritePauseMs = 120;
    static constexpr int kRetries = 5;

    // The most items whose reply fits the 50-byte reply buffer.
    static constexpr int kMaxListItems = (kFrameBufferSize - 4) / 4;  // 4N + 4 bytes
    static constexpr int kMaxBulkItems = 10;                          // ten not-available flags
    static constexpr int kMaxBlockWords = (kFrameBufferSize - 6) / 2; // 2N + 6 bytes
    static constexpr int kMaxWritePairs = (kFrameBufferSize - 4) / 4; // 4n + 4 bytes
    static constexpr int kMonitorItemsPerFrame = 4;
    static constexpr int kCarCallWords = 4;
    static constexpr int kHallCallWords = 7;
    static constexpr int kPageWords = 7;

    CExtComm();

    // ---- What the pages ask (see CDeviceComm), with this protocol's frames.
    int ReadParamRows(std::span<strParamRec> table, int first, int count, int stationAddr) override;
    int WriteParamValue(int value, int id, int registerHi, int registerLo, int stationAddr) override;
    int WriteCommand(const DeviceCommand& command, int stationAddr) override;
    int WritePagePassword(int password, int stationAddr) override;
    CCommThread* StartParamWorker(const ParamWorkerRequest& request) override;
    CCommThread* StartWaveWorker(const WaveWorkerRequest& request) override;
    CCommThread* StartMonitorWorker(const MonitorWorkerRequest& request) override;
    bool DeviceRunning() const override;

    // Single exchanges; each returns an eFrameResult.
    eFrameResult ListFrame(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits, int stationAddr,
                           int count);
    eFrameResult BulkReadFrame(int firstPosition, std::span<strParamRec> params, int stationAddr, int count);
    eFrameResult BlockFrame(int mode, int& bottomFloor, int& topFloor, int& baseValue, std::span<strFloorRec> floors,
                            int stationAddr, int count, int firstPosition);
    // Modes 0 (identifier, value), 5 (the first n pairs) and 6 (value = password).
    eFrameResult WriteValueFrame(int mode, int id, int value, int stationAddr, std::span<const ExtIdValue> pairs,
                                 int pairCount);
    // Modes 1 to 3 (value = floor or hall number) and 4.
    eFrameResult CommandFrame(int mode, int value, int stationAddr);
    // Pages 3 to 11; pages 2 and 3 fill StatusWords1, the others StatusWords2 (words 0 to 6).
    eFrameResult PageFrame(int page, strExtBitGroup* bitGroup, int stationAddr);
    // To the object's station address. Mode 1 reads `count` (1 to 4) items; modes 2 and 6
    // fill the first m_nSysCount status items; mode 5 reads the value at `position`.
    eFrameResult MonitorFrame(int mode, std::span<strExtRealTimeRec> items, std::span<strSysRec> sysItems, int count,
                              int position);
    eFrameResult WaveFrame(int mode, int delay, int stationAddr, strExtWaveData& wave);

    // The extended error reply (byte 1 0xEE, byte 2 the code) of an 8-byte reply: 1 no
    // error (another reply, or code 0), 0 error. Codes 1 to 6 show at once the two numbers in
    // decimal followed by UI text 183 + code; other codes show nothing.
    int CheckErrorReply(std::uint8_t replyByte1, std::uint8_t replyByte2, int firstNumber, int secondNumber);
    // Sets the ten not-available flags: 0 to 7 from the low byte, 8 and 9 from bits 0, 1 of
    // the high byte.
    void DecodeMissingMask(std::uint8_t maskHigh, std::uint8_t maskLow);

    // Read wrappers: 1 read, 0 failed (message shown, line closed) or refused at once when
    // the request does not fit its tables (no exchange, no message, line untouched). A
    // device error is never repeated.
    int ReadList(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits, int stationAddr, int count);
    int ReadParamBulk(int firstPosition, std::span<strParamRec> params, int stationAddr, int count);
    int ReadRecordBlock(int mode, int& bottomFloor, int& topFloor, int& baseValue, std::span<strFloorRec> floors,
                        int stationAddr, int count, int firstPosition);
    int ReadPage(int page, strExtBitGroup* bitGroup, int stationAddr);
    int ReadMonitor(int mode, std::span<strExtRealTimeRec> items, std::span<strSysRec> sysItems, int count,
                    int position);
    int ReadWaveFrame(int mode, int delay, int stationAddr, strExtWaveData& wave);
    // FR_OK written, FR_BAD_REPLY or FR_NO_REPLY (no valid reply after 1 + 5 tries),
    // FR_DEVICE_ERROR, FR_PWD_REFUSED; the line stays open. A request that cannot be sent
    // (unknown mode, pairs that do not fit, a password outside 0..65535) is FR_NO_REPLY at
    // once, without a message.
    int WriteParam(int mode, int value, int id, int stationAddr, std::span<const ExtIdValue> pairs = {},
                   int pairCount = 0);

    // Workers. Each stores its arguments and starts its thread; it returns the thread object,
    // or null (and nothing stored or started) while another worker is registered or when the
    // tables are too short for the rows the worker reads.
    //
    // Monitor: itemCount monitor items, sysCount status items, 4 car-call and 7 hall-call words.
    CCommThread* StartMonitorThread(std::span<strSysRec> sysItems, std::span<strExtRealTimeRec> items,
                                    std::span<std::int32_t> carCallWords, std::span<std::int32_t> hallCallWords,
                                    int kind, int stationAddr, int itemCount, int sysCount);
    // Parameter: mode 0 with rowCount parameter rows from the shown group's first, or a
    // bit-group kind 3 to 11 with its rowCount bit rows and, for the kinds that read terminal
    // pages, the bit-group block. The status items are those of the last monitor start.
    // firstRow is where the rows start in the page's table; each pass's WM_PARAM_DATA_EXT
    // carries it with the row count (RowsChanged in wParam).
    CCommThread* StartParamThread(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                  strExtBitGroup* bitGroup, int kind, int stationAddr, int rowCount, int firstRow = 0);
    // Wave: a cache run (cache flag set, delay in 0.1 s) or a real-time run with the page's
    // record, whose four channel codes (words 2 to 5) are taken over.
    CCommThread* StartWaveThread(bool cache, int delay, const strExtWaveData& pageRecord, int waveStationAddr);

    // The wave record as it stood after the pass whose WM_WAVE_DATA_EXT carried `number` in
    // its wParam; each can be taken once. False when there is none (a message of an earlier run).
    bool TakeWaveSample(platform::WParam number, strExtWaveData& wave);

    // Decoded from the last bulk-read mask.
    std::array<std::uint8_t, kMaxBulkItems> m_byNotAvailable{};
    std::atomic<int> m_nWaveMode{0};
    std::uint8_t m_ReadRequest[kFrameBufferSize];
    std::uint8_t m_ReadReply[kFrameBufferSize];
    std::uint8_t m_WriteRequest[kFrameBufferSize];
    std::uint8_t m_WriteReply[kFrameBufferSize];

    // The tables of the running (or last) worker; set by the start operations.
    std::span<std::int32_t> m_CarCallWords;
    std::span<std::int32_t> m_HallCallWords;
    std::span<strParamRec> m_Params;
    std::span<strBitParamRec> m_BitParams;
    std::span<strExtRealTimeRec> m_ExtRealTime;
    std::span<strSysRec> m_SysRecs;
    strExtBitGroup* m_pExtBitGroup = nullptr;
    strExtWaveData m_WaveData;

    // Position of the monitor's 0x86 read; the main window sets it when it shows the monitor.
    std::atomic<int> m_nPosReadIndex{0};
    // The parameter page reads it; nothing here changes it.
    int m_nRunning = 0;
    int m_nWaveStationAddr = 0;
    int m_nItemCount = 0;
    int m_nSysCount = 0;
    int m_nParamMode = 0;
    // Where the parameter worker's rows start in the page's table.
    int m_nParamFirstRow = 0;
    int m_nWaveDelay = 0;
    // The result of the monitor's 0x86 read: the car position.
    std::atomic<std::int32_t> m_nValue32{0};

private:
    void MonitorThreadProc();
    void ParamThreadProc();
    void WaveThreadProc();
    bool MonitorPass();
    bool ParamPass();
    bool WavePass(platform::WParam& sampleNumber);

    static bool ListFits(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits, int count);
    static bool BlockFits(int mode, std::span<strFloorRec> floors, int count);
    bool MonitorFits(int mode, std::span<strExtRealTimeRec> items, int count) const;
    static bool WriteFits(int mode, int value, std::span<const ExtIdValue> pairs, int pairCount);

    // Runs a read frame up to 1 + kRetries times, pauseMs apart; after the last failure shows
    // noReplyText and closes the line, after a device error UI text 182 at once.
    template <typename Frame>
    int RetryRead(Frame frame, int pauseMs, const std::string& noReplyText);
    // The error test with the prefix that names the request (empty for the password).
    int CheckErrorReplyText(std::uint8_t replyByte1, std::uint8_t replyByte2, const std::string& prefix);
    // The read exchange of the read buffers.
    eFrameResult ReadExchange(int bodyLength, const ExchangeOptions& options);
    // The 0x89 request of `count` words from a position, its exchange and the reply tests
    // shared by the bulk and the block reads (error reply, 2N+6 bytes, CRC).
    eFrameResult PositionReadExchange(int stationAddr, int firstPosition, int count, const ExchangeOptions& options);
    // The 16-bit word at `byte` of the last read reply.
    std::int32_t ReadWord(int byte) const;

    int m_nReadReplyLength = 0;
    int m_nWriteReplyLength = 0;
    ExtWaveSampleQueue m_WaveSamples;
};
