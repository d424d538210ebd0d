/*
 * Runs one capture as a chain of phases: start() resets it, advance() carries it through the delay
 * and the filling as time passes, and poll() drains the samples. While filling, a remainder below
 * one sample interval waits in sinceSample_ for the next call.
 */
#include "WaveCache.h"

namespace zuntsim {

void WaveCache::start(std::uint16_t delayTenths)
{
    samples_.clear();
    next_ = 0;
    sinceSample_ = std::chrono::milliseconds(0);
    delayLeft_ = std::chrono::milliseconds(100 * delayTenths);
    phase_ = delayLeft_.count() > 0 ? Phase::Delay : Phase::Filling;
    if (capacity_ == 0)
        phase_ = Phase::Exhausted;
}

void WaveCache::advance(std::chrono::milliseconds elapsed, const Stepper& step, const Sampler& sample)
{
    if (phase_ == Phase::Delay) {
        if (elapsed < delayLeft_) {
            step(elapsed);
            delayLeft_ -= elapsed;
            return;
        }
        // With 30 ms of delay left and 50 ms elapsed, 30 are stepped here and 20 go on to the
        // filling.
        step(delayLeft_);
        elapsed -= delayLeft_;
        delayLeft_ = std::chrono::milliseconds(0);
        phase_ = Phase::Filling;
    }
    if (phase_ != Phase::Filling) {
        step(elapsed);
        return;
    }
    sinceSample_ += elapsed;
    while (phase_ == Phase::Filling && sinceSample_ >= kSampleInterval) {
        step(kSampleInterval);
        sinceSample_ -= kSampleInterval;
        samples_.push_back(sample());
        if (samples_.size() >= capacity_)
            phase_ = Phase::Values;
    }
    // The cache filled up within this call, so the device still has to pass the rest, such as 6 of
    // 10 ms after two samples.
    if (phase_ != Phase::Filling && sinceSample_.count() > 0) {
        step(sinceSample_);
        sinceSample_ = std::chrono::milliseconds(0);
    }
}

WaveCache::Poll WaveCache::poll()
{
    Poll answer;
    // Taken before the switch changes the phase: the poll that hands out the last sample still
    // answers kValues, the next one kExhausted.
    answer.state = state();
    switch (phase_) {
    case Phase::Delay:
        // Rounded up, so that the count reaches 0 only when the delay is over.
        answer.progress = static_cast<std::uint16_t>((delayLeft_.count() + 99) / 100);
        break;
    case Phase::Values:
        answer.values = samples_[next_++];
        if (next_ >= samples_.size())
            phase_ = Phase::Exhausted;
        break;
    case Phase::Idle:
    case Phase::Filling:
    case Phase::Exhausted:
        break;
    }
    return answer;
}

std::uint8_t WaveCache::state() const
{
    switch (phase_) {
    case Phase::Idle:
        return kIdle;
    case Phase::Delay:
    case Phase::Filling:
        return kNotReady;
    case Phase::Values:
        return kValues;
    case Phase::Exhausted:
        return kExhausted;
    }
    return kIdle;
}

} // namespace zuntsim
