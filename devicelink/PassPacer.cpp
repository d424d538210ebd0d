/*
 * Keeps one due time, which each wait moves a step ahead before sleeping towards it.
 */
#include "PassPacer.h"

void PassPacer::PassBegins()
{
    if (!due_)
        due_ = platform::currentClock().now();
}

void PassPacer::WaitForNextPass(const platform::ManualResetEvent& run)
{
    if (!due_)
        return;
    platform::Clock& clock = platform::currentClock();
    *due_ += step_;
    const platform::Clock::TimePoint now = clock.now();
    if (now >= *due_) {
        // With step 100 and due 100, ending at 130 keeps the grid; ending at 200 restarts it
        // there.
        if (now - *due_ >= step_)
            due_ = now;
        return;
    }
    clock.sleepWhileSet(std::chrono::ceil<std::chrono::milliseconds>(*due_ - now), run);
}
