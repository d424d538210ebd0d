#pragma once
// A simulated ZUNT controller behind a pty: it opens the pair itself, serves requests on its own
// thread until stopped, and lets its owner (a test or the zuntsim program) change registers,
// inject faults and read the request log while it runs.
#include "FrameAssembler.h"
#include "ExtendedDevice.h"
#include "PtyMaster.h"
#include "RegisterDevice.h"
#include "RegisterMap.h"
#include "RequestHandler.h"
#include "RequestLog.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zuntsim {

struct SimConfig {
    int kind = 1; // 1, 2 or 4: register protocol; 3: extended protocol
    std::uint8_t stationAddress = 1;
    // A plain register map: its registers are storage and nothing moves. Ignored with a model.
    std::optional<RegisterMap::Values> registers; // the kind's small default map when empty
    std::string linkPath;                         // symlink to the slave while running; none when empty
    // The folder of the model seed tables (see defaultModelDir()); when set, the controller is
    // built from the model of its kind and its elevator, calls, fault and password work.
    // Kind 3 is always built from its model, from defaultModelDir() when this is empty.
    std::string modelDir;
    std::optional<std::uint16_t> devicePassword; // locked until written to 0x4000; never locked when empty
    // 0xFA04: 15000 (asynchronous) for kind 1, 25000 for kinds 2, 4; identifier 0x0019 of kind 3: 1
    std::optional<std::uint16_t> identifyingValue;
    std::size_t waveCacheSamples = WaveCache::kDefaultSamples; // kind 3
    SamplingReads samplingReads = SamplingReads::kByRequest;   // kind 3: see SamplingReads
    bool manualTime = false;                                   // the elevator moves only through advance()
    // Kinds 1, 2, 4: answer 0x03 reads in the Modbus RTU layout (one-byte count, 2N + 5 bytes)
    // rather than the device's own, for measuring an ordinary Modbus master against the
    // simulator. The program's own link cannot read such replies.
    bool standardModbusReplies = false;
};

class SimController {
public:
    explicit SimController(SimConfig config = {});
    ~SimController();
    SimController(const SimController&) = delete;
    SimController& operator=(const SimController&) = delete;

    static bool supportsKind(int kind);
    // The seed tables of the source tree, which the demo and the tests share.
    static std::string defaultModelDir();

    // Opens the pty pair (and the link) and starts serving; false with a message on failure.
    bool start(std::string* error = nullptr);
    // Stops serving, drops replies not yet written, closes the pty and removes the link.
    void stop();
    bool isRunning() const { return thread_.joinable(); }

    // The path a client opens; empty until started.
    const std::string& slavePath() const { return pty_.slavePath(); }
    int kind() const { return config_.kind; }
    std::uint8_t stationAddress() const { return config_.stationAddress; }

    RegisterMap& registers() { return registers_; }
    // The controller behind the registers of a model-built kind 1, 2 or 4; null otherwise.
    RegisterDevice* registerDevice() { return registerDevice_.get(); }
    // The controller behind the extended protocol of kind 3; null for the other kinds.
    ExtendedDevice* extendedDevice() { return extendedDevice_.get(); }

    // Moves the device's time on (the elevator, the wave cache); with manualTime the only way.
    void advance(std::chrono::milliseconds elapsed);
    // Raises a drive fault with its fault number (0 clears it, as a fault reset does).
    void raiseFault(int code);

    void injectFault(FaultKind kind, int count = 1);
    void injectFault(const Fault& fault);
    void clearFaults();

    // Waits until the device has done all it would have done by now on a machine with time to
    // spare: every byte the client wrote so far is read, every request complete by then is
    // answered (or logged unanswered), and every reply part due by now is written. A part due
    // later (a late reply, the rest of a split reply) is not waited for. Lets a test hold a
    // client's fixed reply wait until the device has kept up, whatever the load. False when not
    // serving or when the timeout passed first.
    bool waitUntilCaughtUp(std::chrono::milliseconds timeout);
    // Reply bytes written to the client since the simulator was made.
    std::uint64_t bytesWritten() const { return bytesWritten_.load(); }
    // The same count, taken while `look` runs and no reply is being written: what `look` sees
    // of the client's side (its queue of unread bytes) holds nothing written after the count.
    std::uint64_t bytesWrittenWhile(const std::function<void()>& look) const
    {
        std::lock_guard lock(writeMutex_);
        look();
        return bytesWritten_.load();
    }

    RequestLog& log() { return log_; }
    std::vector<LoggedRequest> requestLog() const { return log_.entries(); }
    void clearLog() { log_.clear(); }

private:
    // One piece of a reply waiting for its time; the pieces after it are scheduled only once it
    // has been written, so that each pause is counted from the actual write of the piece before.
    struct PendingWrite {
        SimClock::time_point due;
        Bytes bytes;
        std::uint64_t sequence;
        std::vector<ReplyPart> following;
    };

    bool makeLink(std::string& error);
    void removeLink();
    void serve();
    void readIncoming(bool& hungUp);
    void process(const ReceivedFrame& frame);
    void writeDue(SimClock::time_point now, bool& writeBlocked);
    void schedule(PendingWrite write);

    void advanceToNow();
    // After a pass of the serve loop that read the line at `readFrom`.
    void reportProgress(SimClock::time_point readFrom);

    SimConfig config_;
    RegisterMap registers_;
    std::string setupError_;
    std::unique_ptr<RegisterDevice> registerDevice_;
    std::unique_ptr<ExtendedDevice> extendedDevice_;
    std::mutex timeMutex_;
    SimClock::time_point lastAdvance_{};
    std::unique_ptr<RequestHandler> handler_;
    RequestLog log_;
    PtyMaster pty_;
    std::unique_ptr<FrameAssembler> assembler_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
    std::atomic<std::uint64_t> bytesWritten_{0};
    mutable std::mutex writeMutex_; // held while a reply is written and counted

    // How far the serve loop has kept up; for waitUntilCaughtUp().
    std::mutex progressMutex_;
    std::condition_variable progressChanged_;
    bool serving_ = false;
    SimClock::time_point caughtUpTo_{};

    // Serve thread only.
    std::deque<PendingWrite> outputs_; // by due time
};

} // namespace zuntsim
