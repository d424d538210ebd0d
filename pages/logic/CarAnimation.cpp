/*
 * Interpolates the car position between samples: OnSample sets up a run and OnTick advances it.
 * The owner drives the ticks and can ask TimerRunning whether they are needed.
 */
#include "pages/logic/CarAnimation.h"

#include <chrono>
#include <limits>

#include "platform/Clock.h"

std::int64_t CarAnimation::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(platform::currentClock().now().time_since_epoch()).count();
}

void CarAnimation::OnSample(std::int64_t position)
{
    timerRunning_ = false;
    stepCounter_ = 1;
    if (!haveSample_) {
        target_ = position;
        position_ = position;
        lastTickMs_ = NowMs();
        haveSample_ = true;
        return;
    }
    start_ = target_;
    target_ = position;
    const std::int64_t now = NowMs();
    const std::int64_t elapsed = now - lastTickMs_;
    const std::int64_t steps = elapsed / kTickMs;
    // A gap of 200 ms gives 5 steps, so a move from 0 to 1000 has an increment of 200. The lower
    // limit of 1 prevents a division by zero when samples arrive within 40 ms.
    steps_ = steps < 1 ? 1
                       : (steps > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(steps));
    increment_ = (target_ - start_) / steps_;
    timerRunning_ = true;
    lastTickMs_ = now;
}

std::int64_t CarAnimation::OnTick()
{
    if (!haveSample_)
        return position_;
    if (stepCounter_ < steps_)
        ++stepCounter_;
    position_ = increment_ * stepCounter_ + start_;
    return position_;
}
