#include "WorkerThread.h"

#include "PauseGate.h"

#include <cerrno>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// Above the threads that draw the screen, as far as the system allows; an unprivileged
// process may not raise a thread's priority, and the worker then runs at normal priority.
void raiseCurrentThreadPriority()
{
    const id_t tid = static_cast<id_t>(::gettid());
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (errno != 0)
        return;
    ::setpriority(PRIO_PROCESS, tid, current - 5);
}

} // namespace

WorkerThread::~WorkerThread() { waitUntilEnded(); }

bool WorkerThread::start(std::function<void()> body, PauseGate* gate, bool raisePriority)
{
    if (thread_.joinable() || !body)
        return false;
    ended_.store(false, std::memory_order_release);
    if (gate)
        gate->workerStarted();
    try {
        thread_ = std::thread([this, body = std::move(body), gate, raisePriority] {
            if (raisePriority)
                raiseCurrentThreadPriority();
            try {
                body();
            } catch (...) {
                // Nothing may leave a worker as an exception; the body reports its own failures.
            }
            if (gate)
                gate->workerEnded();
            ended_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        if (gate)
            gate->workerEnded();
        ended_.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

void WorkerThread::waitUntilEnded()
{
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

} // namespace platform
