#pragma once
// Something that receives window messages: a window on the UI side, a plain queue in tests.
#include <cstdint>
#include <set>

#include "platform/WindowMessages.h"

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t; // wide enough for a pointer
using LResult = std::intptr_t;

struct WindowMessage {
    MessageId id = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    bool operator==(const WindowMessage&) const = default;
};

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // Queues the message and returns at once. Safe from any thread.
    virtual void post(MessageId id, WParam wParam, LParam lParam) = 0;
    // Handles the message now and returns its result. UI thread only.
    virtual LResult send(MessageId id, WParam wParam, LParam lParam) = 0;
    // Drops every queued message whose id is in `ids`; every other message stays, in order.
    virtual void removePosted(const std::set<MessageId>& ids) = 0;
};

} // namespace platform
