/*
 * Moves one car through time in slices of at most 10 ms. Registered calls wait in sets until the
 * car stands with its door closed; the next slice then picks a target, and later slices move the
 * car until it is level, clear that floor's calls and start the door cycle. A run starts only from
 * a closed door and the door is not stepped during a run, so travel and door movement never
 * overlap. A fault ends the run but keeps the calls and lets a door cycle finish.
 */
#include "ElevatorModel.h"

#include <algorithm>
#include <cmath>

namespace zuntsim {

namespace {

// The model is stepped in slices this short so that braking stays accurate.
constexpr double kStepSeconds = 0.01;
// Below this distance the car counts as level and stops.
constexpr double kLevelToleranceMm = 1.0;
// The slowest the car moves before it is level, so that it always arrives.
constexpr double kCreepSpeed = 0.05;

} // namespace

ElevatorModel::ElevatorModel(int bottomFloor, int topFloor, std::vector<int> floorHeights)
    : bottom_(bottomFloor), top_(std::max(bottomFloor, topFloor))
{
    double level = 0;
    for (int floor = bottom_; floor <= top_; ++floor) {
        levels_.push_back(level);
        const std::size_t index = static_cast<std::size_t>(floor - bottom_);
        // A missing or non-positive height counts as 3000 mm, so levels strictly rise with the
        // floor, which the searches rely on. Floors 1 to 3 with heights {4000} get the levels 0,
        // 4000 and 7000.
        const int height = index < floorHeights.size() && floorHeights[index] > 0 ? floorHeights[index] : 3000;
        level += height;
    }
}

double ElevatorModel::levelMm(int floor) const
{
    if (floor < bottom_)
        return 0;
    // Floors above the top take the top level, and top_ is never below bottom_, so the index
    // always lies inside levels_.
    const std::size_t index = static_cast<std::size_t>(std::min(floor, top_) - bottom_);
    return levels_[index];
}

int ElevatorModel::currentFloor() const
{
    int floor = bottom_;
    // Levels rise, so the last match is the highest floor at or below the car. Between floors this
    // is the lower one, whichever way the car moves.
    for (int f = bottom_; f <= top_; ++f)
        if (levelMm(f) <= positionMm_ + kLevelToleranceMm)
            floor = f;
    return floor;
}

bool ElevatorModel::carCall(int floor)
{
    if (floor < bottom_ || floor > top_)
        return false;
    carCalls_.insert(floor);
    return true;
}

bool ElevatorModel::hallCall(int floor, bool up)
{
    if (floor < bottom_ || floor > top_)
        return false;
    (up ? hallUp_ : hallDown_).insert(floor);
    return true;
}

void ElevatorModel::raiseFault(int code)
{
    // Code 0 only clears the fault, as resetFault does; the car is not stopped.
    fault_ = code;
    if (code != 0) {
        // Stopped at once wherever the car is; its calls are kept for after the reset.
        speed_ = 0;
        accel_ = 0;
        direction_ = Direction::Stopped;
        target_.reset();
    }
}

void ElevatorModel::resetFault() { fault_ = 0; }

void ElevatorModel::advance(std::chrono::milliseconds elapsed)
{
    double seconds = std::chrono::duration<double>(elapsed).count();
    while (seconds > 0) {
        // 25 ms become slices of 10, 10 and 5 ms. Zero or negative time does nothing, so step
        // never divides by a zero slice.
        const double slice = std::min(seconds, kStepSeconds);
        step(slice);
        seconds -= slice;
    }
}

void ElevatorModel::step(double seconds)
{
    if (fault_ != 0) {
        stepDoor(seconds);
        return;
    }
    if (!running()) {
        stepDoor(seconds);
        if (door_ == Door::Closed)
            startNextRun();
        return;
    }

    const double targetMm = levelMm(*target_);
    const double remaining = std::abs(targetMm - positionMm_) / 1000.0; // m
    // The highest speed from which the car can still stop in the remaining distance, v =
    // sqrt(2as). Braking from 1.5 m/s therefore starts about 1.41 m before the target.
    const double braking = std::sqrt(2 * kAcceleration * remaining);
    const double wanted = std::max(kCreepSpeed, std::min({kRatedSpeed, speed_ + kAcceleration * seconds, braking}));
    accel_ = (wanted - speed_) / seconds;
    speed_ = wanted;
    const double travel = speed_ * seconds * 1000.0;
    // Snaps to the level when this slice would reach it or end within 1 mm of it, so the car never
    // overshoots. Creeping covers 0.5 mm a slice, so this point is always reached.
    if (travel + kLevelToleranceMm >= remaining * 1000.0) {
        positionMm_ = targetMm;
        speed_ = 0;
        accel_ = 0;
        const int floor = *target_;
        target_.reset();
        direction_ = Direction::Stopped;
        clearCallsAt(floor);
        door_ = Door::Opening;
        doorTimer_ = 0;
        return;
    }
    positionMm_ += direction_ == Direction::Up ? travel : -travel;
    // A call that comes in for a floor still ahead, and far enough to stop at, becomes the target.
    if (const auto next = nextTarget(); next && *next != *target_) {
        const double nextDistance = std::abs(levelMm(*next) - positionMm_) / 1000.0;
        const bool ahead = direction_ == Direction::Up ? levelMm(*next) > positionMm_ : levelMm(*next) < positionMm_;
        // The squared speed term is the stopping distance. At 1.5 m/s a new call must be at least
        // 1.41 m ahead; a closer one stays registered and is served on a later run.
        if (ahead && nextDistance < remaining && speed_ * speed_ / (2 * kAcceleration) <= nextDistance)
            target_ = next;
    }
}

void ElevatorModel::stepDoor(double seconds)
{
    // Counts the time in the present door state and restarts at each change. A full cycle takes
    // 1.5 + 3 + 1.5 = 6 seconds.
    doorTimer_ += seconds;
    const double moving = std::chrono::duration<double>(kDoorMoving).count();
    const double open = std::chrono::duration<double>(kDoorOpen).count();
    switch (door_) {
    case Door::Opening:
        if (doorTimer_ >= moving) {
            door_ = Door::Open;
            doorTimer_ = 0;
        }
        break;
    case Door::Open:
        if (doorTimer_ >= open) {
            door_ = Door::Closing;
            doorTimer_ = 0;
        }
        break;
    case Door::Closing:
        if (doorTimer_ >= moving) {
            door_ = Door::Closed;
            doorTimer_ = 0;
        }
        break;
    case Door::Closed:
        break;
    }
}

bool ElevatorModel::hasCallAt(int floor) const
{
    return carCalls_.contains(floor) || hallUp_.contains(floor) || hallDown_.contains(floor);
}

void ElevatorModel::clearCallsAt(int floor)
{
    carCalls_.erase(floor);
    hallUp_.erase(floor);
    hallDown_.erase(floor);
}

std::optional<int> ElevatorModel::nextTarget() const
{
    const int here = currentFloor();
    // A stopped car searches upwards first: at floor 3 with calls at 1 and 5 it goes to 5.
    const bool movingUp = direction_ != Direction::Down;
    // Nearest call in the running direction first, then the nearest behind.
    auto search = [&](bool up) -> std::optional<int> {
        if (up) {
            for (int f = here + (running() ? 1 : 0); f <= top_; ++f)
                if (hasCallAt(f) && levelMm(f) > positionMm_ + kLevelToleranceMm)
                    return f;
        } else {
            // Starts at the current floor itself, because a car halted between floors by a fault
            // has that floor below it.
            for (int f = here; f >= bottom_; --f)
                if (hasCallAt(f) && levelMm(f) < positionMm_ - kLevelToleranceMm)
                    return f;
        }
        return std::nullopt;
    };
    if (auto found = search(movingUp))
        return found;
    return search(!movingUp);
}

void ElevatorModel::startNextRun()
{
    const int here = currentFloor();
    // nextTarget skips the floor the car is level with, so a call there is served here by opening
    // the door again without a run.
    if (hasCallAt(here) && std::abs(levelMm(here) - positionMm_) <= kLevelToleranceMm) {
        clearCallsAt(here);
        door_ = Door::Opening;
        doorTimer_ = 0;
        return;
    }
    const auto target = nextTarget();
    if (!target)
        return;
    target_ = target;
    // Compares levels with the position, not floor numbers, since after a fault the car may stand
    // between floors.
    direction_ = levelMm(*target) > positionMm_ ? Direction::Up : Direction::Down;
}

} // namespace zuntsim
