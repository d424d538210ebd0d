#pragma once
// A message target that only queues: posted messages wait until taken, sent messages are
// recorded and answered by an optional handler. Tests stand it in for a window.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/MessageTarget.h"

namespace platform {

class QueuedMessageTarget final : public MessageTarget {
public:
    using SendHandler = std::function<LResult(const WindowMessage&)>;

    void post(MessageId id, WParam wParam, LParam lParam) override;
    // Recorded; answered by the handler, or 0 without one.
    LResult send(MessageId id, WParam wParam, LParam lParam) override;
    void removePosted(const std::set<MessageId>& ids) override;

    void setSendHandler(SendHandler handler);

    // The oldest posted message, removed from the queue; nothing when the queue is empty.
    std::optional<WindowMessage> take();
    std::optional<WindowMessage> peek() const;
    std::vector<WindowMessage> posted() const;
    std::size_t count() const;
    std::size_t count(MessageId id) const;
    std::vector<WindowMessage> sent() const;
    // Waits (real time) until at least `n` messages are queued. False on time-out.
    bool waitForCount(std::size_t n, int timeoutMs) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::deque<WindowMessage> queue_;
    std::vector<WindowMessage> sent_;
    SendHandler handler_;
};

} // namespace platform
