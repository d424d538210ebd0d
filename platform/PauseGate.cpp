/*
 * Counts running workers, parked workers and nested suspensions under one mutex, with one
 * condition variable for both directions: checkpoint() and workerEnded() wake a waiting suspend(),
 * and the last resume() wakes the parked workers.
 */
#include "PauseGate.h"

namespace platform {

void PauseGate::workerStarted()
{
    std::lock_guard lock(mutex_);
    ++running_;
}

void PauseGate::workerEnded()
{
    {
        std::lock_guard lock(mutex_);
        if (running_ > 0)
            --running_;
    }
    // A suspend() waiting for this worker to park is satisfied by its end as well.
    changed_.notify_all();
}

void PauseGate::checkpoint()
{
    std::unique_lock lock(mutex_);
    if (suspensions_ == 0)
        return;
    ++parked_;
    changed_.notify_all();
    // A worker woken by resume() but beaten to the lock by a new suspend() finds the count above
    // zero and stays parked, still counted in parked_.
    changed_.wait(lock, [this] { return suspensions_ == 0; });
    --parked_;
}

void PauseGate::suspend()
{
    std::unique_lock lock(mutex_);
    ++suspensions_;
    changed_.wait(lock, [this] { return parked_ >= running_; });
}

void PauseGate::resume()
{
    {
        std::lock_guard lock(mutex_);
        if (suspensions_ == 0)
            return;
        --suspensions_;
        if (suspensions_ > 0)
            return;
    }
    changed_.notify_all();
}

bool PauseGate::isSuspended() const
{
    std::lock_guard lock(mutex_);
    return suspensions_ > 0;
}

int PauseGate::parkedWorkers() const
{
    std::lock_guard lock(mutex_);
    return parked_;
}

} // namespace platform
