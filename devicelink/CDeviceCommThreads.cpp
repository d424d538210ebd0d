// The control of the one polling worker: start, stop, forget, and the loop every worker runs.
#include "CDeviceComm.h"

#include "devicelink/CCommThread.h"
#include "devicelink/PassPacer.h"
#include "platform/WindowMessages.h"

#include <memory>

// Runs at most one polling worker at a time. BeginWorker publishes it in g_pCommThread,
// RunWorkerLoop repeats its pass and posts the results, and g_hCommRunEvent, set while the worker
// may run, is reset to stop it. To stop a worker, call StopThread, WaitThreadEnd and EndThread in
// that order; only EndThread frees the slot for the next one.
std::atomic<CCommThread*> g_pCommThread{nullptr};
platform::ManualResetEvent g_hCommRunEvent{true};
std::atomic<platform::TargetHandle> g_hCommNotifyWnd{platform::kNoTarget};

namespace {
std::atomic<std::uint64_t> g_workersStarted{0};
} // namespace

const std::set<platform::MessageId>& WorkerDataMessages()
{
    static const std::set<platform::MessageId> ids{
        platform::WM_MONITOR_DATA,   platform::WM_MONITOR_DATA_EXT, platform::WM_PARAM_DATA,
        platform::WM_PARAM_DATA_EXT, platform::WM_WAVE_DATA,        platform::WM_WAVE_DATA_EXT,
    };
    return ids;
}

void CDeviceComm::SetNotifyWnd(platform::TargetHandle window) { g_hCommNotifyWnd.store(window); }

// Stays true after the loop has returned by itself, until EndThread clears the pointer;
// ThreadHasEnded tells the two states apart.
bool CDeviceComm::IsThreadRunning() { return g_pCommThread.load() != nullptr; }

void CDeviceComm::StopThread() { g_hCommRunEvent.reset(); }

int CDeviceComm::WaitThreadEnd()
{
    if (CCommThread* thread = g_pCommThread.load())
        thread->WaitUntilEnded();
    return 1;
}

void CDeviceComm::EndThread()
{
    // The exchange hands the pointer to one caller only, so a second call finds null and cannot
    // delete twice.
    CCommThread* thread = g_pCommThread.exchange(nullptr);
    if (thread == nullptr)
        return;
    thread->ResumeThread();
    delete thread;
}

CCommThread* CDeviceComm::GetThread() { return g_pCommThread.load(); }

std::uint64_t CDeviceComm::WorkerGeneration() { return g_workersStarted.load(); }

bool CDeviceComm::ThreadHasEnded()
{
    const CCommThread* thread = g_pCommThread.load();
    return thread == nullptr || thread->HasEnded();
}

bool CDeviceComm::ToldToStop() { return !g_hCommRunEvent.isSet(); }

void CDeviceComm::StopWorkerAndDropData()
{
    if (IsThreadRunning()) {
        StopThread();
        WaitThreadEnd();
        EndThread();
    }
    // Comes after the worker has ended, since a running worker could post another message behind
    // the removal. WM_COMM_LOST is not in the set and stays queued.
    platform::removePostedFrom(g_hCommNotifyWnd.load(), WorkerDataMessages());
}

CCommThread* CDeviceComm::BeginWorker(std::function<void()> threadProc)
{
    if (IsThreadRunning() || !threadProc)
        return nullptr;
    // Set before the thread begins: an event left reset by the last StopThread would end the new
    // loop at its first check.
    g_hCommRunEvent.set();
    auto thread = std::make_unique<CCommThread>();
    if (!thread->Begin(std::move(threadProc)))
        return nullptr;
    g_workersStarted.fetch_add(1);
    g_pCommThread.store(thread.get());
    // The caller gets a pointer to use, not to delete; EndThread deletes the object.
    return thread.release();
}

void CDeviceComm::RunWorkerLoop(const WorkerPass& pass, platform::MessageId dataMessage, platform::LParam self,
                                PassPacer* pacer)
{
    for (;;) {
        CCommThread::BetweenExchanges();
        if (!g_hCommRunEvent.isSet())
            return;
        if (pacer != nullptr)
            pacer->PassBegins();
        platform::WParam wParam = 0;
        if (!pass(wParam)) {
            platform::postMessageTo(g_hCommNotifyWnd.load(), platform::WM_COMM_LOST, 0, 0);
            return;
        }
        // A stop during the pass does not hold back this message; the event is looked at again on
        // the next turn.
        platform::postMessageTo(g_hCommNotifyWnd.load(), dataMessage, wParam, self);
        if (pacer != nullptr)
            pacer->WaitForNextPass(g_hCommRunEvent);
    }
}
