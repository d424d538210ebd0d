/*
 * Queues injected faults and hands at most one to a request, with the mutex held around each
 * access to the deque.
 */
#include "FaultQueue.h"

namespace zuntsim {

void FaultQueue::push(const Fault& fault)
{
    if (fault.count <= 0)
        return;
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

std::optional<Fault> FaultQueue::take(ByteView request)
{
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->function && (request.size() < 2 || request[1] != *it->function))
            continue;
        // The request is spent on this countdown and no later fault sees it: passFirst 2 with
        // count 1 faults the third match.
        if (it->passFirst > 0) {
            --it->passFirst;
            return std::nullopt;
        }
        // Copied first, because erase() invalidates the iterator.
        Fault taken = *it;
        if (--it->count <= 0)
            faults_.erase(it);
        return taken;
    }
    return std::nullopt;
}

void FaultQueue::clear()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

int FaultQueue::pendingRequests() const
{
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const Fault& fault : faults_)
        total += fault.count;
    return total;
}

} // namespace zuntsim
