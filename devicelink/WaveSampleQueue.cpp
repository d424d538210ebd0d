/*
 * Passes wave values from the worker to the page by sample number, with the deque and the counter
 * under one mutex.
 */
#include "WaveSampleQueue.h"

std::uint64_t WaveSampleQueue::Push(const Values& values)
{
    std::lock_guard lock(mutex_);
    samples_.push_back({++lastNumber_, values});
    return lastNumber_;
}

bool WaveSampleQueue::Take(std::uint64_t number, Values& values)
{
    std::lock_guard lock(mutex_);
    while (!samples_.empty() && samples_.front().number < number)
        samples_.pop_front();
    // The front is now the wanted number or a later one; a later one stays queued for its own
    // message.
    if (samples_.empty() || samples_.front().number != number)
        return false;
    values = samples_.front().values;
    samples_.pop_front();
    return true;
}

void WaveSampleQueue::Clear()
{
    std::lock_guard lock(mutex_);
    samples_.clear();
}
