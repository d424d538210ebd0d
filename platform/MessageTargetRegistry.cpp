/*
 * Maps handles to message targets for the whole process, so senders hold a number instead of a
 * pointer that may dangle. Registering hands out the handle, and posting, sending and removing
 * look it up under one mutex. A handle no longer registered yields false, or 0 from a send.
 */
#include "MessageTargetRegistry.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<TargetHandle, MessageTarget*> targets;
    TargetHandle next = 1;
};

Registry& registry()
{
    // Built on first use, which C++ makes thread-safe, so registration works even during static
    // initialisation.
    static Registry instance;
    return instance;
}

// The caller must hold r.mutex.
MessageTarget* find(Registry& r, TargetHandle handle)
{
    const auto it = r.targets.find(handle);
    return it != r.targets.end() ? it->second : nullptr;
}

} // namespace

TargetHandle registerMessageTarget(MessageTarget* target)
{
    if (target == nullptr)
        return kNoTarget;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The counter only moves forward, so a stale handle does not reach a target registered later.
    const TargetHandle handle = r.next++;
    r.targets.emplace(handle, target);
    return handle;
}

void unregisterMessageTarget(TargetHandle handle)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.targets.erase(handle);
}

bool isMessageTargetAlive(TargetHandle handle)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return find(r, handle) != nullptr;
}

bool postMessageTo(TargetHandle handle, MessageId id, WParam wParam, LParam lParam)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    MessageTarget* target = find(r, handle);
    if (target == nullptr)
        return false;
    // Posting under the lock keeps unregisterMessageTarget waiting until post returns. The mutex
    // is not recursive, so post must not call back into the registry.
    target->post(id, wParam, lParam);
    return true;
}

LResult sendMessageTo(TargetHandle handle, MessageId id, WParam wParam, LParam lParam)
{
    MessageTarget* target = nullptr;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        target = find(r, handle);
    }
    // Not under the lock: the handler may create or destroy targets itself.
    return target ? target->send(id, wParam, lParam) : 0;
}

bool removePostedFrom(TargetHandle handle, const std::set<MessageId>& ids)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    MessageTarget* target = find(r, handle);
    if (target == nullptr)
        return false;
    target->removePosted(ids);
    return true;
}

} // namespace platform
