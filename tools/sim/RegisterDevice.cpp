/*
 * Simulates a controller that is read and written through a RegisterMap, with an ElevatorModel
 * behind it. The start registers shape the model once, in the constructor; after that publish()
 * copies the model's state back into the registers. advance(), raiseFault() and the writes that
 * touch the model change it first and then publish, all under mutex_, so the registers follow the
 * model and not the other way round. A configured password keeps the identifying register locked
 * until write() receives it.
 */
#include "RegisterDevice.h"

#include <algorithm>
#include <cmath>

#include "records/DeviceModels.h"

namespace zuntsim {

namespace {

std::uint16_t word(RegisterMap& registers, std::uint16_t address, std::uint16_t fallback)
{
    return registers.get(address).value_or(fallback);
}

// Missing registers fall back to floors 1 to 2 and a base of 0. The result has one height for each
// floor below the top, so floors 1 to 10 give nine.
ElevatorModel buildElevator(RegisterMap& registers, const RegisterLayout& layout)
{
    const int top = word(registers, layout.topFloor, 2);
    // std::clamp needs its lower bound not to exceed the upper one, hence max(1, top) for a top of
    // 0.
    const int bottom = std::clamp<int>(word(registers, layout.bottomFloor, 1), 1, std::max(1, top));
    const int base = word(registers, layout.floorBase, 0);
    std::vector<int> heights;
    for (int floor = bottom; floor < top; ++floor) {
        // The table counts from floor 1 even if the bottom floor is higher, two registers a floor,
        // high word first: floor 3 is at offsets 4 and 5. Words 0 and 3000 with a base of 100 make
        // 3100.
        const auto index = static_cast<std::uint16_t>(layout.firstFloorHeight + 2 * (floor - 1));
        const auto high = registers.get(index);
        const auto low = registers.get(static_cast<std::uint16_t>(index + 1));
        heights.push_back(high && low ? (*high << 16 | *low) + base : 0);
    }
    return ElevatorModel(bottom, top, std::move(heights));
}

// Fixed-point register value: 1.75 with 3 decimals becomes 1750. The clamp comes before the cast,
// as converting a double outside the 16-bit range is undefined; negative values become 0.
std::uint16_t scaled(double value, int decimals)
{
    const double raw = std::round(value * std::pow(10.0, decimals));
    return static_cast<std::uint16_t>(std::clamp(raw, 0.0, 65535.0));
}

} // namespace

// elevator_ is built from the members, since the layout parameter has been moved from by then;
// registers_ and layout_ must therefore be declared before it. Without a password the device
// starts unlocked.
RegisterDevice::RegisterDevice(RegisterMap& registers, RegisterLayout layout, std::optional<std::uint16_t> password)
    : registers_(registers), layout_(std::move(layout)), password_(password), locked_(password.has_value()),
      elevator_(buildElevator(registers_, layout_))
{
    publish();
}

void RegisterDevice::advance(std::chrono::milliseconds elapsed)
{
    std::lock_guard lock(mutex_);
    elevator_.advance(elapsed);
    publish();
}

bool RegisterDevice::locked() const
{
    std::lock_guard lock(mutex_);
    return locked_;
}

void RegisterDevice::raiseFault(int code)
{
    std::lock_guard lock(mutex_);
    elevator_.raiseFault(code);
    publish();
}

// Returns a copy made under the lock, so the caller sees one consistent state while advance() goes
// on.
ElevatorModel RegisterDevice::elevator() const
{
    std::lock_guard lock(mutex_);
    return elevator_;
}

std::optional<std::uint8_t> RegisterDevice::refuseRead(std::uint16_t first, std::size_t count) const
{
    std::lock_guard lock(mutex_);
    // The range ends at first + count - 1: from 16 with count 3, register 18 is covered (2 < 3)
    // and 19 is not. A locked device refuses only reads that touch this register.
    const bool coversIdentifier =
        layout_.identifyingValue >= first && static_cast<std::size_t>(layout_.identifyingValue - first) < count;
    if (locked_ && coversIdentifier)
        return kSystemLocked;
    return std::nullopt;
}

RegisterDevice::WriteAnswer RegisterDevice::write(std::uint16_t address, std::uint16_t value)
{
    std::lock_guard lock(mutex_);
    WriteAnswer answer;
    if (address == layout_.password) {
        // Without a configured password any value is accepted. A wrong one leaves the lock as it
        // was, so it does not lock the device again.
        if (password_ && value != *password_) {
            answer.action = WriteAnswer::Action::Refused;
            answer.errorCode = kPasswordError;
            return answer;
        }
        locked_ = false;
        answer.action = WriteAnswer::Action::Done;
        // The password reply carries this fixed word, while the other accepted writes return the
        // value written.
        answer.replyValue = kDevicePasswordWord;
        return answer;
    }
    if (address == layout_.faultReset) {
        registers_.set(address, value);
        // Any value is stored and confirmed, but only 1 clears the fault.
        if (value == 1)
            elevator_.resetFault();
        publish();
        answer.action = WriteAnswer::Action::Done;
        answer.replyValue = value;
        return answer;
    }
    for (bool hall : {false, true}) {
        const auto& words = hall ? layout_.hallCallWords : layout_.carCallWords;
        const auto found = std::find(words.begin(), words.end(), address);
        if (found == words.end())
            continue;
        // Set bits add calls and clear bits cancel nothing. The written word itself is not stored;
        // publish() fills the register from the calls the model holds.
        addCalls(static_cast<std::size_t>(found - words.begin()), value, hall);
        publish();
        answer.action = WriteAnswer::Action::Done;
        answer.replyValue = value;
        return answer;
    }
    // No address matched, so the answer goes back with its default action.
    return answer;
}

// Car-call word w, bit b: floor 8w + b + 1. Hall-call word w, bit 2k: up call of floor 4w + k + 1,
// bit 2k + 1 its down call. The last word of each set takes the higher floors with its higher bits.
void RegisterDevice::addCalls(std::size_t word, std::uint16_t bits, bool hall)
{
    for (int bit = 0; bit < 16; ++bit) {
        if (!(bits & (1u << bit)))
            continue;
        // Word 1, bit 3 gives index 11: car call for floor 12, or the down call of floor 6. Bit 9
        // of word 0 means the same as bit 1 of word 1, both index 9.
        const int index = static_cast<int>(8 * word) + bit;
        if (hall)
            elevator_.hallCall(index / 2 + 1, index % 2 == 0);
        else
            elevator_.carCall(index + 1);
    }
}

std::uint16_t RegisterDevice::callWord(std::size_t word, bool hall) const
{
    const auto& words = hall ? layout_.hallCallWords : layout_.carCallWords;
    // Reverse of addCalls(), but words before the last report only their low 8 bits, so no call
    // shows twice. Three words cover 8 + 8 + 16 = 32 indexes.
    const bool last = word + 1 == words.size();
    std::uint16_t bits = 0;
    for (int bit = 0; bit < (last ? 16 : 8); ++bit) {
        const int index = static_cast<int>(8 * word) + bit;
        const bool set = hall ? elevator_.hallCalls(index % 2 == 0).contains(index / 2 + 1)
                              : elevator_.carCalls().contains(index + 1);
        if (set)
            bits = static_cast<std::uint16_t>(bits | 1u << bit);
    }
    return bits;
}

// Callers hold mutex_, except the constructor, where no other thread can know the object yet.
void RegisterDevice::publish()
{
    const ElevatorModel& e = elevator_;
    const bool running = e.running();
    const int direction = static_cast<int>(e.direction());
    // One family shows the direction even at a standstill; the others show 3 unless the car runs.
    registers_.set(
        layout_.runningStatus,
        static_cast<std::uint16_t>(models::InZunt0408Family(layout_.kind) ? direction : (running ? direction : 3)));

    // Offset by 100000 and split into two words: 5000 mm gives 105000, stored as 1 and 39464.
    const std::uint32_t position = 100000u + static_cast<std::uint32_t>(std::max(0, e.positionMm()));
    registers_.set(layout_.carPosition, static_cast<std::uint16_t>(position >> 16));
    registers_.set(static_cast<std::uint16_t>(layout_.carPosition + 1), static_cast<std::uint16_t>(position & 0xFFFF));
    registers_.set(layout_.currentFloor, static_cast<std::uint16_t>(e.currentFloor()));
    registers_.set(layout_.faultCode, static_cast<std::uint16_t>(e.faultCode()));

    // Elevator state 0 idle, 1 normal run, 7 stopped by fault; door 0 closed, 1 opening, 2 open,
    // 3 closing, 4 locked while running.
    const int state = e.faultCode() != 0 ? 7 : running ? 1 : 0;
    const int door = running ? 4 : static_cast<int>(e.door());
    // A normal run, state 1 with door 4, gives 0x0410. A fault outranks running in the state.
    registers_.set(layout_.statusWord, static_cast<std::uint16_t>(state << 4 | door << 8));
    if (layout_.elevatorState)
        registers_.set(*layout_.elevatorState, static_cast<std::uint16_t>(state));
    if (layout_.doorState)
        registers_.set(*layout_.doorState, static_cast<std::uint16_t>(door));

    // Drive values follow the run: current and torque rise with acceleration, frequency and
    // motor speed with the car's speed.
    const double speed = e.speed();
    const double setSpeed = running ? ElevatorModel::kRatedSpeed : 0.0;
    // Braking does not lower the current, but it does lower the torque, which scaled() stops at 0.
    // At a steady speed of 1.0 the current is 10.0 and the bus voltage 540 - 3.75 = 536.25.
    const double current = running ? 8.0 + 4.0 * std::max(0.0, e.acceleration()) + 2.0 * speed : 0.0;
    const double torque = running ? 40.0 + 30.0 * e.acceleration() : 0.0;
    const double busVoltage = 540.0 - (running ? 3.0 * current / 8.0 : 0.0);
    registers_.set(layout_.runningSpeed, scaled(speed, 3));
    registers_.set(layout_.setSpeed, scaled(setSpeed, 3));
    registers_.set(layout_.busVoltage, scaled(busVoltage, 1));
    registers_.set(layout_.outputCurrent, scaled(current, 2));
    registers_.set(layout_.outputFrequency, scaled(50.0 * speed / ElevatorModel::kRatedSpeed, 2));
    if (layout_.motorSpeed)
        registers_.set(*layout_.motorSpeed, scaled(1450.0 * speed / ElevatorModel::kRatedSpeed, 0));
    if (layout_.outputTorque)
        registers_.set(*layout_.outputTorque, scaled(torque, 1));
    if (layout_.waveChannels.size() >= 5) {
        registers_.set(layout_.waveChannels[0], scaled(speed, 3));
        registers_.set(layout_.waveChannels[1], scaled(setSpeed, 3));
        // One decimal here against two in outputCurrent: 10.0 is stored as 100 and as 1000.
        registers_.set(layout_.waveChannels[2], scaled(current, 1));
        registers_.set(layout_.waveChannels[3], scaled(torque, 1));
        registers_.set(layout_.waveChannels[4], scaled(busVoltage, 1));
    }

    // Rewritten in full each time, so a call the model has dropped loses its bit.
    for (std::size_t w = 0; w < layout_.carCallWords.size(); ++w)
        registers_.set(layout_.carCallWords[w], callWord(w, false));
    for (std::size_t w = 0; w < layout_.hallCallWords.size(); ++w)
        registers_.set(layout_.hallCallWords[w], callWord(w, true));
}

} // namespace zuntsim
