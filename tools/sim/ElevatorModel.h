#pragma once
// A small elevator stepped by time: the car serves registered car and hall calls in its
// running direction, accelerates to its rated speed and brakes so that it stops level at the
// called floor, then opens and closes its doors. A raised fault stops it at once until reset.
// Not locked: its owner serialises access.
#include <chrono>
#include <optional>
#include <set>
#include <vector>

namespace zuntsim {

class ElevatorModel {
public:
    enum class Door { Closed = 0, Opening = 1, Open = 2, Closing = 3 };
    enum class Direction { Stopped = 0, Up = 1, Down = 2 };

    static constexpr double kRatedSpeed = 1.5;   // m/s
    static constexpr double kAcceleration = 0.8; // m/s²
    static constexpr std::chrono::milliseconds kDoorMoving{1500};
    static constexpr std::chrono::milliseconds kDoorOpen{3000};

    // floorHeights[i]: distance in mm from floor bottom + i to the next floor.
    ElevatorModel(int bottomFloor, int topFloor, std::vector<int> floorHeights);

    void advance(std::chrono::milliseconds elapsed);

    // Calls for floors outside the shaft are ignored; false then.
    bool carCall(int floor);
    bool hallCall(int floor, bool up);
    void raiseFault(int code);
    void resetFault();

    int bottomFloor() const { return bottom_; }
    int topFloor() const { return top_; }
    int positionMm() const { return static_cast<int>(positionMm_ + 0.5); }
    // The floor whose level the car is at or last passed.
    int currentFloor() const;
    double speed() const { return speed_; }        // m/s, never negative
    double acceleration() const { return accel_; } // m/s², signed by the speed change
    Direction direction() const { return direction_; }
    bool running() const { return direction_ != Direction::Stopped; }
    Door door() const { return door_; }
    int faultCode() const { return fault_; }
    const std::set<int>& carCalls() const { return carCalls_; }
    const std::set<int>& hallCalls(bool up) const { return up ? hallUp_ : hallDown_; }
    double levelMm(int floor) const;

private:
    void step(double seconds);
    void stepDoor(double seconds);
    void startNextRun();
    std::optional<int> nextTarget() const;
    bool hasCallAt(int floor) const;
    void clearCallsAt(int floor);

    int bottom_;
    int top_;
    std::vector<double> levels_; // level of each floor above the bottom floor, mm
    double positionMm_ = 0;
    double speed_ = 0;
    double accel_ = 0;
    Direction direction_ = Direction::Stopped;
    std::optional<int> target_;
    Door door_ = Door::Closed;
    double doorTimer_ = 0;
    int fault_ = 0;
    std::set<int> carCalls_;
    std::set<int> hallUp_;
    std::set<int> hallDown_;
};

} // namespace zuntsim
