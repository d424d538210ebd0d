#pragma once
// The base of both protocol objects and the probing object: one request/reply exchange on
// the program's serial line, the CRC-16 of the frames and the register protocol's error reply,
// the control of the one polling worker that both protocols share, and the operations the pages
// use on either protocol. The main window picks the protocol object of the connected kind once,
// at connect, and hands the pages that one object; each protocol runs an operation with its own
// frames. The probing object itself runs none of them.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "devicelink/CDeviceCommRequests.h"
#include "devicelink/CSerialPort.h"
#include "devicelink/FrameResult.h"
#include "devicelink/WireFormat.h"
#include "records/UiTextCatalogue.h"
#include "platform/ManualResetEvent.h"
#include "platform/MessageTargetRegistry.h"

class CCommThread;
class PassPacer;

// The running worker's thread object, or null: set by a start operation, cleared (and the
// object released) by CDeviceComm::EndThread. At most one worker exists for the program.
extern std::atomic<CCommThread*> g_pCommThread;
// Signalled: the worker keeps polling. Reset: it leaves its loop at the start of its next pass.
// Set by every start operation, reset only by CDeviceComm::StopThread. Starts signalled.
extern platform::ManualResetEvent g_hCommRunEvent;
// The window that receives the worker's messages; set only by CDeviceComm::SetNotifyWnd.
extern std::atomic<platform::TargetHandle> g_hCommNotifyWnd;

// The data messages of both protocols' workers: removed unread when a worker is stopped.
// WM_COMM_LOST is not among them.
const std::set<platform::MessageId>& WorkerDataMessages();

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
    virtual ~CDeviceComm() = default;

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

    // Worker control, for the UI thread. The values are process-wide, so any object will do.
    static void SetNotifyWnd(platform::TargetHandle window);
    static bool IsThreadRunning();
    // Tells the worker to leave its loop; it finishes the pass it is in first.
    static void StopThread();
    // Waits without a time limit until the worker's thread has ended. Always 1.
    static int WaitThreadEnd();
    // Resumes the worker once, forgets it and releases its thread object. Call it after
    // StopThread and WaitThreadEnd: releasing the object waits for the thread to end.
    static void EndThread();
    // The running worker, for suspending it around a write on the UI thread (WorkerPause).
    static CCommThread* GetThread();
    // Counts the workers started: a page that waits for a worker to end tells by it whether
    // the worker it waits for is still the one there.
    static std::uint64_t WorkerGeneration();
    // Whether the running worker (if any) has left its loop; never blocks.
    static bool ThreadHasEnded();
    // What every caller does before it starts its own worker, changes page, or frees or
    // replaces the tables: stop a running worker (StopThread, WaitThreadEnd, EndThread), then
    // drop the worker data messages still queued at the notify window. Nothing else queued
    // there is removed, WM_COMM_LOST included. A suspended worker must be resumed first.
    static void StopWorkerAndDropData();

    // ---- What the pages ask of the connected device -------------------------------------
    // Run on the UI thread. The results are those of the protocol's own wrapper: what it shows
    // when an exchange finally fails, and whether it closes the line, is its own. The base (the
    // probing object) sends nothing: reads give 0, writes FR_NO_REPLY, starts null.

    // Reads `count` parameter rows from row `first` of `table` into their current values: the
    // register protocol in one read of consecutive registers, the extended protocol in one bulk
    // read by table position. 1 read, 0 failed or refused (rows outside the table: no exchange).
    virtual int ReadParamRows(std::span<strParamRec> table, int first, int count, int stationAddr);
    // Writes one parameter's raw value: the register protocol to its register, the extended
    // protocol to its identifier. The protocol's write result (FR_OK, FR_DEVICE_ERROR, ...).
    virtual int WriteParamValue(int value, int id, int registerHi, int registerLo, int stationAddr);
    // Sends a command of the protocol's channel; a command of another channel sends nothing
    // and is FR_NO_REPLY.
    virtual int WriteCommand(const DeviceCommand& command, int stationAddr);
    // The parameter page's device password: the extended protocol sends it (FR_OK accepted);
    // the register protocol's device takes its password at connect only, so nothing is sent
    // and the result is FR_OK.
    virtual int WritePagePassword(int password, int stationAddr);
    // Starts the protocol's worker on the request's tables (see each protocol's start
    // operation for what it requires); null, and nothing started, when it refuses.
    virtual CCommThread* StartParamWorker(const ParamWorkerRequest& request);
    virtual CCommThread* StartWaveWorker(const WaveWorkerRequest& request);
    virtual CCommThread* StartMonitorWorker(const MonitorWorkerRequest& request);
    // Whether the device reported that it runs, as the parameter worker last read it.
    virtual bool DeviceRunning() const;
    // ---- end of what the pages ask ------------------------------------------------------

    // ---- Probe and device password ----------------------------------------------------
    // Run by the probing object on the UI thread while no worker runs, before a connection
    // is made. Results are codes; nothing here shows a message box or closes the line.

    // ProbeFrame modes.
    enum ProbeFrameMode : int {
        kProbeKind1 = 0,    // read 2 registers at 0x1000; a kind-1 device answers 10 bytes
        kProbeKind2 = 1,    // the same request; a kind-2 device answers 8 bytes
        kProbeIdentify = 2, // read register 0xFA04, the identifying value of kinds 1 and 2
    };
    // ProbeFrameExt modes.
    enum ProbeFrameExtMode : int {
        kProbeKind3 = 0,       // 0x80
        kProbeIdentifyExt = 1, // 0x84 read of identifier 0x0019
    };
    // ProbeDevice modes.
    enum ProbeDeviceMode : int {
        kProbeModeProbe = 0,
        kProbeModeIdentify = 1,
    };
    // Results of ProbeDevice and of SendPassword.
    enum ProbeOutcome : int {
        kProbeFound = 0,       // ProbeDevice: found or read; SendPassword: accepted
        kProbeNoAnswer = 1,    // no (valid) answer after every try
        kProbeDeviceError = 2, // ProbeDevice: the device refused; SendPassword: password refused
    };

    // One probe or identifying frame of the register protocol at `stationAddr`. For
    // kProbeIdentify the value (reply bytes 4 and 5) goes to `value`.
    eFrameResult ProbeFrame(int mode, int stationAddr, int& value);
    // One probe or identifying frame of the extended protocol. For kProbeIdentifyExt the value
    // (reply bytes 2 and 3) goes to `value`.
    eFrameResult ProbeFrameExt(int mode, int stationAddr, int& value);
    // Probe (kProbeModeProbe) or read the identifying value (kProbeModeIdentify) of a device
    // of `kind` at `stationAddr`, with up to 4 more tries after no or a bad reply. Returns a
    // ProbeOutcome; an unknown kind or mode is kProbeNoAnswer without an exchange. Every frame
    // result is kept in m_nLastProbeResult.
    int ProbeDevice(int mode, int stationAddr, int kind, int& value);

    // The search at connect: kind 1 at address 1, kind 2 at 1..5, kind 3 at 33 and then at
    // 1..5, each ProbeDevice(kProbeModeProbe). True with the first kind and address found;
    // false when nothing answered (kind and address are then left as they were). The line is
    // neither opened nor closed here.
    bool SearchDevice(int& kind, int& stationAddr);

    // Motor type (EngineType) from the identifying value: kinds 1, 2 and 4 give 1
    // (asynchronous) below 20000 and 2 (synchronous) otherwise; kind 3 keeps the raw value.
    static int EngineTypeFromValue(int kind, int value);

    // The 16-bit word that a register-protocol device puts in bytes 4 and 5 of its reply to
    // the password write when it accepts the password.
    static constexpr std::uint16_t kDevicePasswordWord = wire::kDevicePasswordWord;

    // One password write (register 0x4000) of the register protocol.
    // FR_OK accepted, FR_DEVICE_ERROR refused, FR_BAD_REPLY / FR_NO_REPLY no valid answer.
    eFrameResult PasswordFrame(int stationAddr, int password);
    // One password command (0x88) of the extended protocol: FR_OK accepted, FR_PWD_REFUSED
    // refused, FR_DEVICE_ERROR the device's error reply, FR_BAD_REPLY / FR_NO_REPLY no valid
    // answer. A password outside 0..65535 is not sent (FR_NO_REPLY), in both frames.
    eFrameResult PasswordFrameExt(int stationAddr, int password);
    // Sends the device password (0..65535) to a device of `kind`, with up to 5 more tries after
    // no or a bad reply; a refusal is not repeated. Returns a ProbeOutcome: kProbeFound
    // accepted, kProbeNoAnswer, kProbeDeviceError refused. An unknown kind or a password
    // outside 0..65535 is kProbeNoAnswer without an exchange.
    int SendPassword(int kind, int stationAddr, int password);
    // ---- end of probe and device password ----------------------------------------------

    // Held by the worker while it decodes one reply into the tables and fields, and by a page
    // while it handles a data message, so the page never reads a half-written value. Held
    // only for that short time, never across an exchange or a sleep. A page must not suspend
    // the worker (WorkerPause) while it holds the lock: the worker may be waiting for it.
    std::mutex& TableLock() { return m_TableLock; }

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
    const UiTextTable* m_pSoftLanguage = nullptr;

protected:
    // One pass of a worker: false when a read finally failed (its wrapper has shown the
    // message and closed the line). wParam is what the pass's data message carries.
    using WorkerPass = std::function<bool(platform::WParam& wParam)>;

    // Sets the run event and runs the worker's thread procedure on a new thread at raised
    // priority; the new thread object becomes g_pCommThread. Null, and nothing started, while
    // another worker is registered (two workers would interleave their exchanges on the one
    // line) or when no thread can be made.
    static CCommThread* BeginWorker(std::function<void()> threadProc);

    // The loop of every worker, run by its thread procedure: at the start of every pass it
    // leaves when the run event is reset; after a pass it posts `dataMessage` (lParam `self`);
    // after a failed pass it posts WM_COMM_LOST and leaves. It only ever posts: the UI thread
    // may be blocked waiting for this thread to end. With a pacer, each pass after posting waits
    // until the next is due (a wait that the run event's reset ends at once); without one the
    // passes follow each other without a pause.
    static void RunWorkerLoop(const WorkerPass& pass, platform::MessageId dataMessage, platform::LParam self,
                              PassPacer* pacer = nullptr);

    // How the workers read a run of table rows: `rows` rows in frames of `block`, the last frame
    // with those that remain; read(first, count) is true when its frame was read. Stops at the
    // first frame that failed (false); nothing is read when rows is 0 or less.
    template <typename Read>
    static bool ReadInBlocks(int rows, int block, Read read)
    {
        for (int first = 0; first < rows; first += block)
            if (!read(first, std::min(block, rows - first)))
                return false;
        return true;
    }
    // Whether the worker has been told to stop. The parameter passes ask before each frame:
    // a page that shows another view has no use for the rest of the pass.
    static bool ToldToStop();

    std::mutex m_TableLock;

private:
    // Set by a probe frame whose reply carried a matching CRC, cleared when ProbeDevice
    // starts: whether anything at that address answered in a valid frame.
    bool m_bProbeHeardValidReply = false;
};
