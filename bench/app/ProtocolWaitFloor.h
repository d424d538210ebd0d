#pragma once
// The floor of a connect: the fixed reply waits of the exchanges the simulated controller logged.
// Every exchange waits its fixed time after the request has left, answered or not; nothing can
// make the link faster than the sum of those waits. On a pty the bytes themselves take no line
// time, so the waits alone are the floor.
#include <cstddef>
#include <vector>

#include "tools/sim/RequestLog.h"

class ProtocolWaitFloor {
public:
    // The fixed wait of one exchange by its function code. `extended`: the controller speaks the
    // extended protocol. `protocolObjectActive`: the probing link has handed the port over.
    static int WaitMsFor(std::uint8_t function, bool extended, bool protocolObjectActive);

    struct Sum {
        std::size_t exchanges = 0;
        std::size_t unanswered = 0; // probes at other stations or kinds, no reply at all
        double waitMs = 0;
    };
    // The exchanges that ended before `until`: an entry counts when its request arrived at least
    // half its own wait before that moment, so the first request of the next polling pass (sent
    // right after the data message was posted) stays out.
    static Sum SumUntil(const std::vector<zuntsim::LoggedRequest>& log, bool extended,
                        zuntsim::SimClock::time_point until);
};
