#pragma once
// The register protocol of kinds 1, 2 and 4 (ZUNT0408, ZUNT0612 and its 40-floor variant):
// function 0x03 reads N consecutive 16-bit registers, 0x06 writes one. Builds the frames,
// decodes the replies straight into the connected model's record tables, wraps every frame
// in a retry wrapper that decides what the user sees when it finally fails, and runs the
// monitor, parameter and wave workers.
//
// Tables are the caller's; they are passed as spans starting at the row a frame begins with,
// and no frame reads or writes past the rows it was given: a request that does not fit its
// tables is not sent.
#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "records/Records.h"
#include "devicelink/CDeviceComm.h"
#include "devicelink/WaveSampleQueue.h"
#include "devicelink/WireFormat.h"

class CRegisterComm : public CDeviceComm {
public:
    // ReadFrame modes: where the N words go.
    enum ReadMode : int {
        kReadParams = 0,        // current values of N parameter rows
        kReadBitsKind1 = 1,     // current values of N bit rows
        kReadRealTimeKind1 = 2, // live values of N real-time rows
        kReadBits = 3,          // as 1
        kReadRealTime = 4,      // as 2
        kReadRunningKind1 = 5,  // 0x1000, running when not 0
        kReadRunning = 6,       // 0x3000, running when not 3
    };
    // MonitorFrame modes.
    enum MonitorMode : int {
        kMonitorRows = 0,        // live values of N (the register count) real-time rows
        kMonitorCallsKind1 = 1,  // 5 words: car-call words 0, 1, hall-call words 0, 1, 2
        kMonitorCarCalls = 2,    // 4 car-call words
        kMonitorHallCalls = 3,   // 8 hall-call words
        kMonitorFirstWord = 4,   // first extra monitor word
        kMonitorFaultCode = 5,   // the current fault code
        kMonitorCarPosition = 6, // 0xF402, two words, high word first
    };
    // BlockFrame modes (the floor reads at connect).
    enum BlockMode : int {
        kBlockFloorRange = 0,     // 0xF600: top floor, bottom floor
        kBlockDisplayCodes = 1,   // word i: floor i's display codes word / 100, word % 100
        kBlockBaseValue = 2,      // one word: the base value
        kBlockFloorPositions = 3, // N / 2 32-bit values + base value: floor positions
    };

    static constexpr std::uint16_t kRunningRegisterKind1 = wire::kRunningRegisterKind1;
    static constexpr std::uint16_t kRunningRegister = wire::kRunningRegister;
    static constexpr std::uint16_t kCarPositionRegister = wire::kCarPositionRegister;
    static constexpr std::uint16_t kFloorRangeRegister = wire::kFloorRangeRegister;

    static constexpr int kReadWaitMs = 80;
    static constexpr int kWriteWaitMs = 40;
    static constexpr int kWriteSecondWaitMs = 80;
    static constexpr int kRetryPauseMs = 80;
    static constexpr int kRetries = 10;
    // The most registers whose reply (2N + 6 bytes) fits the reply buffer.
    static constexpr int kMaxRegisters = (kFrameBufferSize - 6) / 2;
    static constexpr int kWaveChannels = WaveSampleQueue::kChannels;
    // The wave worker takes one sample per step: the waveform page places the samples of kinds
    // 1, 2 and 4 this far apart on its time axis.
    static constexpr int kWaveSampleMs = 100;

    CRegisterComm();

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
    eFrameResult WriteFrame(int value, int stationAddr, int registerHi, int registerLo);
    eFrameResult ReadFrame(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                           std::span<strRealTimeRec> realTime, int stationAddr, int count);
    // N is the register count (m_nRegCount) for mode 0; the other modes have their own.
    eFrameResult MonitorFrame(int mode, std::span<strRealTimeRec> fromRow);
    eFrameResult BlockFrame(int mode, int& bottomFloor, int& topFloor, int& baseValue, std::span<strFloorRec> floors,
                            std::span<strParamRec> fromParam, int stationAddr, int count);
    // 5 registers from the first definition's register into definitions 0 to 4.
    eFrameResult WaveFrame(int stationAddr, std::span<strWaveInfRec> waveInf);

    // Retry wrappers. Reads: 1 read, 0 failed (message shown, line closed) or refused at once
    // when the request does not fit its tables (no exchange, no message, line untouched).
    // The write: FR_OK, 1 (no or bad reply) or FR_DEVICE_ERROR, the line left open.
    int WriteRegister(int value, int stationAddr, int registerHi, int registerLo);
    int ReadRegisters(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                      std::span<strRealTimeRec> realTime, int stationAddr, int count);
    int ReadMonitorBlock(int mode, std::span<strRealTimeRec> fromRow);
    int ReadRecordBlock(int mode, int& bottomFloor, int& topFloor, int& baseValue, std::span<strFloorRec> floors,
                        std::span<strParamRec> fromParam, int stationAddr, int count);
    int ReadWaveValues(int stationAddr, std::span<strWaveInfRec> waveInf);

    // Workers. Each stores its arguments and starts its thread; it returns the thread object,
    // or null (and nothing stored or started) while another worker is registered or when the
    // tables are too short for the rows the worker reads by position.
    //
    // Monitor: the whole real-time table (at least 21 rows for kind 1, 34 for kinds 2 and 4),
    // 4 car-call and 8 hall-call words, and for kinds 2 and 4 the extra monitor words. The
    // page sets m_byMonitorPhase to 1 before the start.
    CCommThread* StartMonitorThread(strRealTimeExtra* realTimeExtra, std::span<strRealTimeRec> realTime,
                                    std::span<std::int32_t> carCallWords, std::span<std::int32_t> hallCallWords,
                                    int kind, int stationAddr);
    // Parameter: mode 0 with the shown group's rows from its first (rowCount of them); mode 1
    // (kind 1) with the bit rows and the real-time rows from row 15; mode 3 (kinds 2, 4) with
    // the bit rows and the real-time rows from row 5. The model table says how many bit rows
    // and terminal words the kind's terminal page has (77 and 5 for kind 1, 31 and 8 for
    // kinds 2 and 4). Any other mode, or a terminal mode of another family, is refused.
    // firstRow is where the rows start in the page's table; each pass's WM_PARAM_DATA carries
    // it with the count of rows read (RowsChanged in wParam).
    CCommThread* StartParamThread(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                                  std::span<strRealTimeRec> realTime, int kind, int stationAddr, int rowCount,
                                  int firstRow = 0);
    // Wave: at least the five definitions whose consecutive registers are read on each pass,
    // one pass every kWaveSampleMs.
    CCommThread* StartWaveThread(std::span<strWaveInfRec> waveInf, int kind, int stationAddr);

    // The values of the wave pass whose WM_WAVE_DATA carried `number` in its wParam; each
    // sample can be taken once. False when there is none (a message of an earlier run).
    bool TakeWaveSample(platform::WParam number, WaveSampleQueue::Values& values);

    // Which set the kind-2/4 monitor worker reads next: 1 the full set, 0 the short set.
    // Atomic: the worker flips it after each set while the page reads it with the data.
    std::atomic<std::uint8_t> m_byMonitorPhase{1};
    // 1 while the device reports that it is running (read modes 5 and 6).
    std::atomic<std::uint8_t> m_byRunning{0};
    std::uint8_t m_ReadRequest[kFrameBufferSize];
    std::uint8_t m_ReadReply[kFrameBufferSize];
    std::uint8_t m_WriteRequest[kFrameBufferSize];
    std::uint8_t m_WriteReply[kFrameBufferSize];
    // Rows of the table a worker polls; the monitor worker sets it to N before each read.
    int m_nRegCount = 0;
    // The 32-bit value of register 0xF402.
    std::atomic<std::int32_t> m_nCarPosition{0};
    int m_nParamMode = 0;
    // Where the parameter worker's rows start in the page's table.
    int m_nParamFirstRow = 0;

    // The tables of the running (or last) worker; set by the start operations.
    std::span<std::int32_t> m_CarCallWords;
    std::span<std::int32_t> m_HallCallWords;
    std::span<strParamRec> m_Params;
    std::span<strBitParamRec> m_BitParams;
    std::span<strRealTimeRec> m_RealTime;
    std::span<strWaveInfRec> m_WaveInf;
    strRealTimeExtra* m_pRealTimeExtra = nullptr;

private:
    // The thread procedures: the worker loop with each worker's pass.
    void MonitorThreadProc();
    void ParamThreadProc();
    void WaveThreadProc();
    bool MonitorPass();
    bool ParamPass();
    // The rows a parameter pass has read, for its data message.
    RowsChanged ParamRowsRead() const;
    bool WavePass(platform::WParam& sampleNumber);

    bool ReadFrameFits(int mode, std::span<strParamRec> params, std::span<strBitParamRec> bits,
                       std::span<strRealTimeRec> realTime, int count) const;
    bool MonitorFrameFits(int mode, std::span<strRealTimeRec> fromRow) const;
    static bool BlockFrameFits(int mode, std::span<strFloorRec> floors, std::span<strParamRec> fromParam, int count);
    // One read exchange of `count` registers with the read's tests; clearFirst false for the
    // block reads.
    eFrameResult ReadExchange(int stationAddr, std::uint8_t registerHi, std::uint8_t registerLo, int count,
                              bool clearFirst);
    // The N-th register word of the last read reply.
    std::int32_t ReplyWord(int index) const;
    // Runs a read frame up to 1 + kRetries times; after the last failure shows its message
    // and closes the line.
    template <typename Frame>
    int RetryRead(Frame frame, bool waveRead);

    int m_nReadReplyLength = 0;
    int m_nWriteReplyLength = 0;
    WaveSampleQueue m_WaveSamples;
};
