#include "CCommThread.h"

namespace {

// The gate of the worker running on this thread; null on every other thread.
thread_local platform::PauseGate* t_workerGate = nullptr;

} // namespace

bool CCommThread::Begin(std::function<void()> body)
{
    if (!body)
        return false;
    return thread_.start(
        [gate = &gate_, body = std::move(body)] {
            t_workerGate = gate;
            body();
            t_workerGate = nullptr;
        },
        &gate_);
}

void CCommThread::SuspendThread() { gate_.suspend(); }

void CCommThread::ResumeThread() { gate_.resume(); }

void CCommThread::WaitUntilEnded() { thread_.waitUntilEnded(); }

void CCommThread::BetweenExchanges()
{
    if (t_workerGate != nullptr)
        t_workerGate->checkpoint();
}
