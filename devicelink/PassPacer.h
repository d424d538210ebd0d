#pragma once
// Paces a worker's passes on a grid of fixed steps from its first pass: the waveform page places
// the samples of consecutive passes one step apart on its time axis, so the passes must come one
// step apart too, however much less than a step their exchanges take. The waits go through the
// program's clock and end as soon as the worker is told to stop.
#include <chrono>
#include <optional>

#include "platform/Clock.h"
#include "platform/ManualResetEvent.h"

class PassPacer {
public:
    explicit PassPacer(std::chrono::milliseconds step) : step_(step) {}

    // At the start of every pass; the first one lays the grid.
    void PassBegins();
    // After a pass: waits until the next pass is due, or less once `run` is reset. A pass that
    // ran past its step is followed at once, and the grid stays, so a late pass is made up by
    // the next waits; a pass that ran a whole step or more past it (retries) moves the grid on
    // instead of being made up by a burst of passes.
    void WaitForNextPass(const platform::ManualResetEvent& run);

private:
    std::chrono::milliseconds step_;
    // When the pass that runs (or has just run) was due.
    std::optional<platform::Clock::TimePoint> due_;
};
