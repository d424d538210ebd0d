#pragma once
// Lets one thread hold a worker between two of its steps: the worker passes checkpoint()
// between steps; suspend() returns once every running worker is parked there (or none runs),
// and no worker step can begin until the matching resume(). Unlike stopping a thread from the
// outside, this never catches a worker in the middle of a step.
#include <condition_variable>
#include <mutex>

namespace platform {

class PauseGate {
public:
    PauseGate() = default;
    PauseGate(const PauseGate&) = delete;
    PauseGate& operator=(const PauseGate&) = delete;

    // Worker side. workerStarted() is called before the worker runs (by whoever starts it, so a
    // suspend that follows the start already waits for it); workerEnded() when it has finished.
    void workerStarted();
    void workerEnded();
    // Parks the calling worker while a suspension is in force.
    void checkpoint();

    // Controller side. Suspensions nest: each suspend() needs its own resume() before the
    // workers go on. A resume() with no suspension in force does nothing. suspend() must not
    // be called from a worker that passes this gate.
    void suspend();
    void resume();

    bool isSuspended() const;
    // Running workers that are parked at a checkpoint right now.
    int parkedWorkers() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    int parked_ = 0;
    int suspensions_ = 0;
};

} // namespace platform
