#pragma once
// Moves the car of the shaft picture smoothly between two monitor passes: each new position
// starts a run of 40 ms steps from the previous target, as many steps as the time since the
// previous pass holds, so the picture follows the device one pass behind. Time comes from the
// process clock (platform::currentClock()).
#include <cstdint>

class CarAnimation {
public:
    static constexpr int kTickMs = 40;

    // Forget the last pass (the page was shown again or the link was lost).
    void Reset()
    {
        haveSample_ = false;
        timerRunning_ = false;
    }
    // A pass reported the car at position. The first one places the car there and starts
    // nothing; later ones start (or restart) the step timer.
    void OnSample(std::int64_t position);
    // One timer tick; returns the car position to draw.
    std::int64_t OnTick();

    bool TimerRunning() const { return timerRunning_; }
    // The run has reached its target: further ticks give the same position.
    bool Arrived() const { return stepCounter_ >= steps_; }
    bool HaveSample() const { return haveSample_; }
    std::int64_t Position() const { return position_; }
    int Steps() const { return steps_; }
    std::int64_t Increment() const { return increment_; }

private:
    static std::int64_t NowMs();

    bool haveSample_ = false;
    bool timerRunning_ = false;
    std::int64_t lastTickMs_ = 0;
    int steps_ = 1;
    int stepCounter_ = 1;
    std::int64_t start_ = 0;
    std::int64_t target_ = 0;
    std::int64_t increment_ = 0;
    std::int64_t position_ = 0;
};
