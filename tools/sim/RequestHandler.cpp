/*
 * Takes a request through CRC check, address check, fault lookup and responder, and returns the
 * reply as timed pieces. handle decides whether the responder runs at all, and shape turns its
 * reply into what the chosen fault lets through. Sending the pieces and keeping their pauses is
 * left to the caller.
 */
#include "RequestHandler.h"

#include <algorithm>
#include <utility>

namespace zuntsim {

Bytes HandledRequest::replyBytes() const
{
    Bytes all;
    for (const ReplyPart& part : parts)
        all.insert(all.end(), part.bytes.begin(), part.bytes.end());
    return all;
}

RequestHandler::RequestHandler(std::unique_ptr<ProtocolResponder> responder, std::uint8_t stationAddress)
    : responder_(std::move(responder)), stationAddress_(stationAddress)
{
}

HandledRequest RequestHandler::handle(ByteView request)
{
    HandledRequest handled;
    // The CRC check comes first because it also rejects frames too short to have the address byte
    // read next.
    if (!hasValidCrc(request)) {
        handled.outcome = RequestOutcome::BadCrc;
        return handled;
    }
    if (request[0] != stationAddress_) {
        handled.outcome = RequestOutcome::OtherStation;
        return handled;
    }

    // Looked up only for an intact request to this station, so other frames do not touch the fault
    // queue.
    const auto fault = faults_.take(request);
    // A refused request is not carried out; the line faults hit the reply of a request that was.
    Bytes reply = fault && fault->kind == FaultKind::DeviceError ? Bytes{} : responder_->respond(request);
    if (fault) {
        handled.fault = fault->kind;
        handled.parts = shape(*fault, request, std::move(reply));
    } else if (!reply.empty()) {
        handled.parts.push_back({std::chrono::milliseconds(0), std::move(reply)});
    }
    handled.outcome = handled.parts.empty() ? RequestOutcome::Silent : RequestOutcome::Replied;
    return handled;
}

std::vector<ReplyPart> RequestHandler::shape(const Fault& fault, ByteView request, Bytes reply) const
{
    using std::chrono::milliseconds;
    // Must precede the test for an empty reply, because handle passes an empty one for this fault.
    if (fault.kind == FaultKind::DeviceError)
        return {{milliseconds(0), responder_->errorReply(request, fault.errorCode)}};
    if (fault.kind == FaultKind::NoReply || reply.empty())
        return {};

    switch (fault.kind) {
    case FaultKind::BadCrc:
        // Inverting the last CRC byte changes all its bits, so the CRC cannot match.
        reply.back() ^= 0xFF;
        break;
    case FaultKind::ShortReply: {
        // Length 0 means half. An 8-byte reply is cut to 4 bytes by default and to 7 for a length
        // of 20; a single byte stays.
        const std::size_t keep = fault.length ? fault.length : reply.size() / 2;
        reply.resize(std::clamp<std::size_t>(keep, 1, reply.size() > 1 ? reply.size() - 1 : 1));
        break;
    }
    case FaultKind::SplitReply: {
        // One byte cannot be split and would give clamp an upper bound below its lower one, so it
        // goes out whole.
        if (reply.size() < 2)
            break;
        const std::size_t first =
            std::clamp<std::size_t>(fault.length ? fault.length : reply.size() / 2, 1, reply.size() - 1);
        Bytes rest(reply.begin() + static_cast<std::ptrdiff_t>(first), reply.end());
        reply.resize(first);
        return {{milliseconds(0), std::move(reply)}, {fault.delay, std::move(rest)}};
    }
    case FaultKind::LateReply:
        return {{fault.delay, std::move(reply)}};
    case FaultKind::WrongAddress:
        if (reply.size() >= 4) {
            reply.resize(reply.size() - 2);
            // Always gives a different address from 1 to 247: 1 becomes 2, and 247 becomes 1. The
            // CRC is renewed so that only the address is wrong.
            reply[0] = static_cast<std::uint8_t>(stationAddress_ % 247 + 1);
            appendCrc(reply);
        }
        break;
    case FaultKind::NoReply:
    case FaultKind::DeviceError:
        break;
    }
    return {{milliseconds(0), std::move(reply)}};
}

} // namespace zuntsim
