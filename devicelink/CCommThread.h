#pragma once
// The thread object of the one polling worker: the thread itself and the gate that holds it
// between two exchanges while the UI thread talks to the device. It outlives the thread, so
// the UI can wait for it and ask whether it has ended.
#include <functional>

#include "platform/PauseGate.h"
#include "platform/WorkerThread.h"

class CCommThread {
public:
    CCommThread() = default;
    // Waits for a thread that still runs: the owner must have told it to stop.
    ~CCommThread() = default;
    CCommThread(const CCommThread&) = delete;
    CCommThread& operator=(const CCommThread&) = delete;

    // Runs the body on a new thread at raised priority. False when the system refused the
    // thread or this object already ran one.
    bool Begin(std::function<void()> body);

    // Returns once the worker is parked between two exchanges (at once when it has ended);
    // no exchange of the worker starts until ResumeThread. Must not be called by the worker.
    void SuspendThread();
    // Lets a suspended worker go on; without a suspension in force it does nothing.
    void ResumeThread();

    void WaitUntilEnded();
    // Whether the thread's body has returned (the thread may still be joining).
    bool HasEnded() const { return thread_.hasEnded(); }

    // Worker side, called before every exchange and at the start of every pass: parks the
    // calling worker while its thread object is suspended. On any other thread (the UI
    // thread running its own exchanges) it does nothing.
    static void BetweenExchanges();

private:
    // Declared before the thread: the thread is joined before the gate goes away.
    platform::PauseGate gate_;
    platform::WorkerThread thread_;
};
