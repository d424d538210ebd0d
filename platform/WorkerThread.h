#pragma once
// One worker thread: started with a body, asked to raise its priority (best effort), waited
// for, and asked whether it has ended. The owner tells the body to stop by its own means
// (an event) and then waits; a thread is never killed from outside.
#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class PauseGate;

class WorkerThread {
public:
    WorkerThread() = default;
    // Waits for a thread that is still running: the owner must have told it to stop.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the body on a new thread. With a gate, the gate counts the worker as running
    // from before it starts until its body has returned. False when a thread was already
    // started (and not waited for), or the system refused a new thread.
    bool start(std::function<void()> body, PauseGate* gate = nullptr, bool raisePriority = true);
    // Blocks until the thread has ended. Returns at once if it has ended or was never started.
    void waitUntilEnded();
    bool hasStarted() const { return thread_.joinable(); }
    // True once the body has returned (also before waitUntilEnded was called).
    bool hasEnded() const { return ended_.load(std::memory_order_acquire); }

private:
    std::thread thread_;
    std::atomic<bool> ended_{false};
};

} // namespace platform
