#pragma once
// Faults waiting for requests, in the order they were injected. Each request takes the first
// fault whose filter it matches; a fault lets its first passFirst requests through and is used
// up after its count of requests. Locked.
#include "Fault.h"
#include "SimTypes.h"

#include <deque>
#include <mutex>

namespace zuntsim {

class FaultQueue {
public:
    void push(const Fault& fault);
    // The fault that applies to this request, counted as used; nothing when none matches.
    std::optional<Fault> take(ByteView request);
    void clear();
    // Requests still to be faulted, summed over all waiting faults.
    int pendingRequests() const;

private:
    mutable std::mutex mutex_;
    std::deque<Fault> faults_;
};

} // namespace zuntsim
