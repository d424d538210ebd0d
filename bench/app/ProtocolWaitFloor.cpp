#include "bench/app/ProtocolWaitFloor.h"

#include <chrono>

#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"

namespace {

// Register protocol: reads and the probe wait 80 ms; the one-register write and the device
// password wait 40 ms and then 80 ms more.
constexpr int kRegisterReadMs = CRegisterComm::kReadWaitMs;
constexpr int kRegisterWriteMs = CRegisterComm::kWriteWaitMs + CRegisterComm::kWriteSecondWaitMs;
// The probing link's frames of the extended protocol (probe and identifying read) wait 80 ms.
constexpr int kExtProbeMs = 80;

} // namespace

int ProtocolWaitFloor::WaitMsFor(std::uint8_t function, bool extended, bool protocolObjectActive)
{
    if (!extended || function == 0x03 || function == 0x06) {
        // A kind-3 search also sends the register probes of kinds 1 and 2 first.
        return function == 0x06 ? kRegisterWriteMs : kRegisterReadMs;
    }
    switch (function) {
    case 0x80: // probe
        return kExtProbeMs;
    case 0x84: // the identifying read of the probing link, or a list read of the protocol object
        return protocolObjectActive ? CExtComm::kListWaitMs : kExtProbeMs;
    case 0x85: // write
    case 0x88: // password
    case 0x81: // fault reset
        return CExtComm::kWriteWaitMs;
    case 0x89: // a block read at connect (floors); the parameter page's bulk reads come later
        return CExtComm::kBlockWaitMs;
    case 0x91: // page
        return CExtComm::kPageWaitMs;
    case 0x82: // status
    case 0x86: // 32-bit value
    case 0x87: // monitor items
        return CExtComm::kMonitorWaitMs;
    default:
        return 0;
    }
}

ProtocolWaitFloor::Sum ProtocolWaitFloor::SumUntil(const std::vector<zuntsim::LoggedRequest>& log, bool extended,
                                                   zuntsim::SimClock::time_point until)
{
    Sum sum;
    bool protocolObjectActive = false;
    for (const zuntsim::LoggedRequest& entry : log) {
        const std::uint8_t function = entry.function();
        // The protocol object's first frame of kind 3 is a block read of the floor range.
        if (extended && function == 0x89)
            protocolObjectActive = true;
        const int waitMs = WaitMsFor(function, extended, protocolObjectActive);
        if (entry.received + std::chrono::microseconds(waitMs * 500) > until)
            continue;
        ++sum.exchanges;
        sum.waitMs += waitMs;
        if (entry.outcome != zuntsim::RequestOutcome::Replied)
            ++sum.unanswered;
    }
    return sum;
}
