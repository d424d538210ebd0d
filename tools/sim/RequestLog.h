#pragma once
// Every request the simulated controller received, with when it arrived and when its reply
// left, so tests can count retries, measure waits and check that exchanges never overlap.
// Written by the serve loop, read by tests; locked.
#include "RequestHandler.h"

#include <condition_variable>
#include <deque>

namespace zuntsim {

struct LoggedRequest {
    std::uint64_t sequence = 0;      // 0, 1, 2 ... since the simulator started
    SimClock::time_point received{}; // last byte of the request read
    Bytes request;
    RequestOutcome outcome = RequestOutcome::Silent;
    std::optional<FaultKind> fault;
    Bytes reply;                                      // every byte planned for the reply, in order
    std::optional<SimClock::time_point> replyStarted; // first byte written
    std::optional<SimClock::time_point> replyWritten; // last byte written

    std::uint8_t function() const { return request.size() > 1 ? request[1] : 0; }
};

class RequestLog {
public:
    std::uint64_t append(SimClock::time_point received, Bytes request, const HandledRequest& handled);
    // Records that a piece of the reply to `sequence` was written; `last` for its final piece.
    void markWritten(std::uint64_t sequence, SimClock::time_point when, bool last);

    std::vector<LoggedRequest> entries() const;
    std::size_t size() const;
    void clear();

    // Waits (real time) until at least `count` requests are logged since the last clear.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until at least `count` requests are logged and every reply planned so far is written.
    bool waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const;

    // Index of the first request that arrived while the exchange before it was still going on:
    // its reply not completely written yet and its reply window (the client's wait) not over.
    // Nothing when every exchange ended before the next began.
    static std::optional<std::size_t> firstOverlap(const std::vector<LoggedRequest>& entries,
                                                   std::optional<std::chrono::milliseconds> replyWindow = std::nullopt);

private:
    bool allRepliesWritten() const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<LoggedRequest> entries_;
    std::uint64_t nextSequence_ = 0;
};

} // namespace zuntsim
