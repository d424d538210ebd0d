#pragma once
// Turns one received request into what the simulated controller sends back: checks the station
// address and the CRC, lets the protocol responder answer, and shapes the answer by the next
// matching fault. Knows nothing of ports or threads.
#include "FaultQueue.h"
#include "ProtocolResponder.h"

#include <memory>
#include <vector>

namespace zuntsim {

enum class RequestOutcome {
    Replied,      // something was (or will be) sent back
    Silent,       // a request for us that gets no reply (a fault, or the responder's choice)
    OtherStation, // addressed to another station
    BadCrc,       // the CRC did not match (or the frame was too short to carry one)
};

// One piece of a reply, written after the given pause (counted from the previous piece, or
// from the request for the first).
struct ReplyPart {
    std::chrono::milliseconds after{0};
    Bytes bytes;
};

struct HandledRequest {
    RequestOutcome outcome = RequestOutcome::Silent;
    std::optional<FaultKind> fault;
    std::vector<ReplyPart> parts;

    Bytes replyBytes() const;
};

class RequestHandler {
public:
    RequestHandler(std::unique_ptr<ProtocolResponder> responder, std::uint8_t stationAddress);

    HandledRequest handle(ByteView request);

    FaultQueue& faults() { return faults_; }
    const ProtocolResponder& responder() const { return *responder_; }
    std::uint8_t stationAddress() const { return stationAddress_; }

private:
    std::vector<ReplyPart> shape(const Fault& fault, ByteView request, Bytes reply) const;

    std::unique_ptr<ProtocolResponder> responder_;
    std::uint8_t stationAddress_;
    FaultQueue faults_;
};

} // namespace zuntsim
