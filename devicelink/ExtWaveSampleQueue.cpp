/*
 * Hands wave records from the worker to the page in number order, one mutex guarding both deque
 * and counter.
 */
#include "ExtWaveSampleQueue.h"

std::uint64_t ExtWaveSampleQueue::Push(const strExtWaveData& wave)
{
    std::lock_guard lock(mutex_);
    samples_.push_back({++lastNumber_, wave});
    return lastNumber_;
}

bool ExtWaveSampleQueue::Take(std::uint64_t number, strExtWaveData& wave)
{
    std::lock_guard lock(mutex_);
    // Numbers rise towards the back: with 3, 4, 5 kept, Take(4) drops 3 and leaves 5.
    while (!samples_.empty() && samples_.front().number < number)
        samples_.pop_front();
    if (samples_.empty() || samples_.front().number != number)
        return false;
    wave = samples_.front().wave;
    samples_.pop_front();
    return true;
}

void ExtWaveSampleQueue::Clear()
{
    std::lock_guard lock(mutex_);
    samples_.clear();
}
