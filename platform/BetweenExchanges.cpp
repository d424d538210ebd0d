/*
 * Keeps one pointer to installed work per thread; each scope saves the earlier pointer and
 * restores it, so nested scopes must end in reverse order.
 */
#include "platform/BetweenExchanges.h"

namespace platform {

namespace {
thread_local std::function<void()>* t_work = nullptr;
thread_local bool t_running = false;
} // namespace

void runBetweenExchanges()
{
    if (t_work == nullptr || !*t_work || t_running)
        return;
    t_running = true;
    (*t_work)();
    t_running = false;
}

ScopedBetweenExchanges::ScopedBetweenExchanges(std::function<void()> work) : work_(std::move(work)), previous_(t_work)
{
    t_work = &work_;
}

ScopedBetweenExchanges::~ScopedBetweenExchanges() { t_work = previous_; }

} // namespace platform
