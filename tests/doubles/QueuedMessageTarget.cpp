/*
 * Keeps posted messages in a queue and sent ones in a separate list, both under one mutex. Posting
 * wakes the threads in waitForCount, while sending calls the handler directly on the sender's
 * thread and returns its result.
 */
#include "tests/doubles/QueuedMessageTarget.h"

#include <algorithm>
#include <chrono>

namespace platform {

void QueuedMessageTarget::post(MessageId id, WParam wParam, LParam lParam)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, wParam, lParam});
    }
    // A waiter checks the queue length under the lock, so notifying after the unlock loses no
    // arrival.
    arrived_.notify_all();
}

LResult QueuedMessageTarget::send(MessageId id, WParam wParam, LParam lParam)
{
    SendHandler handler;
    const WindowMessage message{id, wParam, lParam};
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(message);
        // The handler is copied and runs without the lock, so it may post to this target or take
        // from it.
        handler = handler_;
    }
    return handler ? handler(message) : 0;
}

void QueuedMessageTarget::removePosted(const std::set<MessageId>& ids)
{
    std::lock_guard lock(mutex_);
    // The messages that remain keep their order, and ids that are not queued have no effect.
    std::erase_if(queue_, [&](const WindowMessage& m) { return ids.count(m.id) != 0; });
}

void QueuedMessageTarget::setSendHandler(SendHandler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::optional<WindowMessage> QueuedMessageTarget::take()
{
    std::lock_guard lock(mutex_);
    if (queue_.empty())
        return std::nullopt;
    WindowMessage front = queue_.front();
    queue_.pop_front();
    return front;
}

std::optional<WindowMessage> QueuedMessageTarget::peek() const
{
    std::lock_guard lock(mutex_);
    if (queue_.empty())
        return std::nullopt;
    return queue_.front();
}

std::vector<WindowMessage> QueuedMessageTarget::posted() const
{
    std::lock_guard lock(mutex_);
    return {queue_.begin(), queue_.end()};
}

std::size_t QueuedMessageTarget::count() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

std::size_t QueuedMessageTarget::count(MessageId id) const
{
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(queue_.begin(), queue_.end(), [id](const WindowMessage& m) { return m.id == id; }));
}

std::vector<WindowMessage> QueuedMessageTarget::sent() const
{
    std::lock_guard lock(mutex_);
    return sent_;
}

bool QueuedMessageTarget::waitForCount(std::size_t n, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The condition is the present queue length, not the number of arrivals, so messages taken or
    // removed no longer count. A negative time-out becomes 0, which amounts to a single look at
    // the queue.
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                             [&] { return queue_.size() >= n; });
}

} // namespace platform
