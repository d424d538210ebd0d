/*
 * Builds Fault values for the simulator: each named factory starts from of() and overwrites the
 * fields its kind needs, while the function filter and passFirst keep their defaults until
 * onlyFunction() or afterRequests() sets them.
 */
#include "Fault.h"

namespace zuntsim {

Fault Fault::of(FaultKind kind, int count)
{
    Fault fault;
    fault.kind = kind;
    fault.count = count;
    // Other kinds keep the struct's delay of 0.
    if (kind == FaultKind::LateReply)
        fault.delay = std::chrono::milliseconds(250);
    else if (kind == FaultKind::SplitReply)
        fault.delay = std::chrono::milliseconds(30);
    return fault;
}

Fault Fault::lateReply(std::chrono::milliseconds delay, int count)
{
    Fault fault = of(FaultKind::LateReply, count);
    fault.delay = delay;
    return fault;
}

Fault Fault::splitReply(std::chrono::milliseconds pause, std::size_t firstPartBytes, int count)
{
    // The 30 ms set by of() is replaced, even by a pause of 0.
    Fault fault = of(FaultKind::SplitReply, count);
    fault.delay = pause;
    fault.length = firstPartBytes;
    return fault;
}

Fault Fault::shortReply(std::size_t bytesSent, int count)
{
    Fault fault = of(FaultKind::ShortReply, count);
    fault.length = bytesSent;
    return fault;
}

Fault Fault::deviceError(std::uint8_t code, int count)
{
    Fault fault = of(FaultKind::DeviceError, count);
    fault.errorCode = code;
    return fault;
}

} // namespace zuntsim
