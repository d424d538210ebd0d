#pragma once
// Handles for message targets, so that a handle can be stored (and read by a worker thread)
// while its target may go away: a message to a handle whose target has gone is dropped.
// Handles are never reused, so a stale handle never reaches a newer target.
#include <cstdint>
#include <set>

#include "platform/MessageTarget.h"

namespace platform {

using TargetHandle = std::uint64_t;
inline constexpr TargetHandle kNoTarget = 0;

TargetHandle registerMessageTarget(MessageTarget* target);
// Once this returns, no post to the target is still in progress and none will start.
void unregisterMessageTarget(TargetHandle handle);
bool isMessageTargetAlive(TargetHandle handle);

// False (and nothing happens) when the handle has no live target. Safe from any thread; the
// target's post() runs under the registry's lock and must not call back into the registry.
bool postMessageTo(TargetHandle handle, MessageId id, WParam wParam, LParam lParam);
// UI thread only (targets are created and destroyed there). 0 when the target has gone.
LResult sendMessageTo(TargetHandle handle, MessageId id, WParam wParam, LParam lParam);
bool removePostedFrom(TargetHandle handle, const std::set<MessageId>& ids);

// Registers a target for the lifetime of this object; a target holds one as its last member,
// so it is unregistered before the rest of the target is destroyed.
class MessageTargetRegistration {
public:
    explicit MessageTargetRegistration(MessageTarget& target) : handle_(registerMessageTarget(&target)) {}
    ~MessageTargetRegistration() { unregisterMessageTarget(handle_); }
    MessageTargetRegistration(const MessageTargetRegistration&) = delete;
    MessageTargetRegistration& operator=(const MessageTargetRegistration&) = delete;

    TargetHandle handle() const { return handle_; }

private:
    TargetHandle handle_;
};

} // namespace platform
