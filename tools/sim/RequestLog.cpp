/*
 * Records handled requests and when their replies went out, and lets other threads wait for them.
 * append returns a sequence number, which the sender passes to markWritten for the pieces of the
 * reply. Both wake the waiting functions, which test their condition again under the mutex.
 * firstOverlap works on a copied list and needs no lock.
 */
#include "RequestLog.h"

#include <algorithm>

namespace zuntsim {

std::uint64_t RequestLog::append(SimClock::time_point received, Bytes request, const HandledRequest& handled)
{
    LoggedRequest entry;
    entry.received = received;
    entry.request = std::move(request);
    entry.outcome = handled.outcome;
    entry.fault = handled.fault;
    entry.reply = handled.replyBytes();
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(mutex_);
        // Numbered and stored under one lock, so entries stay in sequence order, as the binary
        // search in markWritten requires.
        sequence = entry.sequence = nextSequence_++;
        entries_.push_back(std::move(entry));
    }
    changed_.notify_all();
    return sequence;
}

void RequestLog::markWritten(std::uint64_t sequence, SimClock::time_point when, bool last)
{
    {
        std::lock_guard lock(mutex_);
        // Entries are in sequence order; a cleared log simply no longer has the entry.
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), sequence,
                                         [](const LoggedRequest& e, std::uint64_t s) { return e.sequence < s; });
        if (it == entries_.end() || it->sequence != sequence)
            return;
        // For a reply in several pieces the first call sets the start, and only the call with last
        // set marks it written.
        if (!it->replyStarted)
            it->replyStarted = when;
        if (last)
            it->replyWritten = when;
    }
    changed_.notify_all();
}

std::vector<LoggedRequest> RequestLog::entries() const
{
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::size_t RequestLog::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void RequestLog::clear()
{
    std::lock_guard lock(mutex_);
    // nextSequence_ is not reset, so a late markWritten for a removed entry cannot hit a new one.
    entries_.clear();
}

// Takes no lock; waitForReplies calls it with mutex_ held. A request without a reply counts as
// done.
bool RequestLog::allRepliesWritten() const
{
    return std::all_of(entries_.begin(), entries_.end(),
                       [](const LoggedRequest& e) { return e.reply.empty() || e.replyWritten.has_value(); });
}

bool RequestLog::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
}

bool RequestLog::waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // Waits for the replies of all logged entries, not just the first count.
    return changed_.wait_for(lock, timeout, [&] { return entries_.size() >= count && allRepliesWritten(); });
}

// Returns the index of the first request that came before its predecessor was finished. With a
// window of 100 ms and a reply written at 80 ms, a request at 60 ms overlaps, while one at 90 ms
// does not. If the reply was never written, only the window can end the wait.
std::optional<std::size_t> RequestLog::firstOverlap(const std::vector<LoggedRequest>& entries,
                                                    std::optional<std::chrono::milliseconds> replyWindow)
{
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const LoggedRequest& previous = entries[i - 1];
        if (previous.reply.empty())
            continue;
        const bool windowOver = replyWindow && entries[i].received - previous.received >= *replyWindow;
        const bool replyDone = previous.replyWritten && entries[i].received >= *previous.replyWritten;
        if (!windowOver && !replyDone)
            return i;
    }
    return std::nullopt;
}

} // namespace zuntsim
