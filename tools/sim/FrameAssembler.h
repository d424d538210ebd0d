#pragma once
// Cuts the byte stream from the client into requests: a request whose function fixes its
// length is complete as soon as that many bytes are in, so requests written back to back in
// one burst come apart; any other request, and any request cut short, ends at a silence of
// the configured gap.
#include "ProtocolResponder.h"

#include <optional>

namespace zuntsim {

struct ReceivedFrame {
    Bytes bytes;
    SimClock::time_point lastByte; // when its last byte was read
};

class FrameAssembler {
public:
    // Bytes that pile up without forming a request are dropped beyond this size.
    static constexpr std::size_t kMaxPending = 256;

    FrameAssembler(const ProtocolResponder& responder, std::chrono::microseconds gap);

    void setGap(std::chrono::microseconds gap) { gap_ = gap; }
    std::chrono::microseconds gap() const { return gap_; }

    // Adds bytes read at `now`; returns the requests ended by the silence before them and those
    // completed by length.
    std::vector<ReceivedFrame> push(ByteView bytes, SimClock::time_point now);
    // The pending bytes as one request once the line has been silent for the gap.
    std::optional<ReceivedFrame> takeAfterSilence(SimClock::time_point now);
    // When takeAfterSilence() will yield the pending bytes; nothing when none are pending.
    std::optional<SimClock::time_point> silenceDeadline() const;
    bool hasPending() const { return !pending_.empty(); }

private:
    const ProtocolResponder& responder_;
    std::chrono::microseconds gap_;
    Bytes pending_;
    SimClock::time_point lastByte_{};
};

// The silence that ends a request at the given line speed: 3.5 characters of 10 bits,
// never less than 4 ms (a pty delivers at no speed at all).
std::chrono::microseconds silenceGapForBaud(unsigned baud);

} // namespace zuntsim
