#pragma once
// A simulated ZUNT controller behind a pty: it opens the pair itself, serves requests on its own
// thread until stopped, and lets its owner (a test or the zuntsim program) change registers,
// inject faults and read the request log while it runs.
#include "FrameAssembler.h"
#include "PtyMaster.h"
#include "RegisterMap.h"
#include "RequestHandler.h"
#include "RequestLog.h"

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <thread>

namespace zuntsim {

struct SimConfig {
    int kind = 1;                                 // 1, 2 or 4: register protocol
    std::uint8_t stationAddress = 1;
    std::optional<RegisterMap::Values> registers; // the kind's default registers when empty
    std::string linkPath;                         // symlink to the slave while running; none when empty
};

class SimController {
public:
    explicit SimController(SimConfig config = {});
    ~SimController();
    SimController(const SimController&) = delete;
    SimController& operator=(const SimController&) = delete;

    static bool supportsKind(int kind);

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

    void injectFault(FaultKind kind, int count = 1);
    void injectFault(const Fault& fault);
    void clearFaults();
    int pendingFaults() const;

    RequestLog& log() { return log_; }
    std::vector<LoggedRequest> requestLog() const { return log_.entries(); }
    void clearLog() { log_.clear(); }

private:
    struct PendingWrite {
        SimClock::time_point due;
        Bytes bytes;
        std::uint64_t sequence;
        bool last;
    };

    bool makeLink(std::string& error);
    void removeLink();
    void serve();
    void readIncoming(bool& hungUp);
    void process(const ReceivedFrame& frame);
    void writeDue(SimClock::time_point now, bool& writeBlocked);

    SimConfig config_;
    RegisterMap registers_;
    std::unique_ptr<RequestHandler> handler_;
    RequestLog log_;
    PtyMaster pty_;
    std::unique_ptr<FrameAssembler> assembler_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;

    // Serve thread only.
    std::deque<PendingWrite> outputs_; // by due time
};

} // namespace zuntsim
