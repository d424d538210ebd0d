/*
 * Brackets a scope with a suspend and a resume of one borrowed thread, each beside a fixed wait.
 */
#include "WorkerPause.h"

#include "devicelink/CCommThread.h"
#include "platform/Clock.h"

WorkerPause::WorkerPause(CCommThread* worker) : worker_(worker)
{
    if (worker_ != nullptr)
        worker_->SuspendThread();
    platform::sleepMs(kSettleMs);
}

WorkerPause::~WorkerPause()
{
    platform::sleepMs(kSettleMs);
    if (worker_ != nullptr)
        worker_->ResumeThread();
}
