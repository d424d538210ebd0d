/*
 * Gathers received bytes in pending_ and cuts them into requests, by length where the responder
 * knows it and by silence otherwise. push() cuts by length; when no more bytes come, the caller
 * has to call takeAfterSilence() once silenceDeadline() is reached, or the last request stays
 * pending.
 */
#include "FrameAssembler.h"

#include <algorithm>

namespace zuntsim {

FrameAssembler::FrameAssembler(const ProtocolResponder& responder, std::chrono::microseconds gap)
    : responder_(responder), gap_(gap)
{
}

std::vector<ReceivedFrame> FrameAssembler::push(ByteView bytes, SimClock::time_point now)
{
    std::vector<ReceivedFrame> complete;
    if (bytes.empty())
        return complete;
    // A silence ends whatever came before it, even a request cut short: the next bytes start
    // afresh, so one lost byte never shifts every later request.
    if (auto previous = takeAfterSilence(now))
        complete.push_back(std::move(*previous));
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    lastByte_ = now;

    for (;;) {
        const std::size_t length = responder_.requestLength(pending_);
        if (length == ProtocolResponder::kNeedMoreBytes || length == ProtocolResponder::kEndsAtSilence
            || pending_.size() < length)
            break;
        const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(length);
        // Requests cut from one burst share the same time, that of the read.
        complete.push_back({Bytes(pending_.begin(), end), now});
        pending_.erase(pending_.begin(), end);
    }
    // Checked after the cutting, so complete requests in a large burst are not lost.
    if (pending_.size() > kMaxPending)
        pending_.clear();
    return complete;
}

std::optional<ReceivedFrame> FrameAssembler::takeAfterSilence(SimClock::time_point now)
{
    if (pending_.empty() || now - lastByte_ < gap_)
        return std::nullopt;
    ReceivedFrame frame{std::move(pending_), lastByte_};
    // A moved-from vector has no guaranteed content, and hasPending() relies on it being empty.
    pending_.clear();
    return frame;
}

std::optional<SimClock::time_point> FrameAssembler::silenceDeadline() const
{
    if (pending_.empty())
        return std::nullopt;
    return lastByte_ + gap_;
}

std::chrono::microseconds silenceGapForBaud(unsigned baud)
{
    constexpr std::chrono::microseconds minimum(4000);
    if (baud == 0)
        return minimum;
    // 4800 baud gives 7291 microseconds; 9600 gives 3645, which the minimum raises to 4000.
    const auto characterTimes = std::chrono::microseconds(35'000'000LL / baud); // 3.5 x 10 bits
    return std::max(minimum, characterTimes);
}

} // namespace zuntsim
