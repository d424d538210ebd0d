/*
 * Joins a moving elevator to a table of 16-bit items. Advancing time steps the elevator and then
 * publishes its speed, current, position and other values into the items, from which reads by
 * identifier or position and the wave samples are answered; status bytes and call words come from
 * the elevator directly. Apart from the constructor, the public methods defined here take the one
 * mutex. It is not recursive, so they must not call each other, and the private helpers expect it
 * to be held already.
 */
#include "ExtendedDevice.h"

#include <algorithm>
#include <cmath>

namespace zuntsim {

namespace {

ElevatorModel buildElevator(const ExtendedModel& model)
{
    const ExtendedLayout& layout = model.layout;
    // The top is clamped first because it bounds the bottom. Keeping it at 2 or more makes the
    // second range valid, and 56 floors are the most the call words can hold.
    const int top = std::clamp<int>(model.items[layout.topFloor].value, 2, 56);
    const int bottom = std::clamp<int>(model.items[layout.bottomFloor].value, 1, top);
    const int base = model.items[layout.floorBase].value;
    std::vector<int> heights;
    for (int floor = bottom; floor < top; ++floor) {
        // Heights are stored from floor 1 even when the shaft starts higher: floor 3 uses
        // positions 60 + 4 = 64 and 65. The vector passed on starts at the bottom floor, as
        // ElevatorModel expects.
        const std::size_t index = layout.firstFloorHeight + 2 * static_cast<std::size_t>(floor - 1);
        if (index + 1 >= model.items.size())
            break;
        // A high word of 0, a low word of 500 and a base of 2500 give 3000 mm.
        heights.push_back((model.items[index].value << 16 | model.items[index + 1].value) + base);
    }
    return ElevatorModel(bottom, top, std::move(heights));
}

std::uint16_t scaled(double value, int decimals)
{
    // 1.5 with three decimals becomes 1500. Values outside 16 bits are held at 0 or 65535 rather
    // than wrapping round.
    const double raw = std::round(value * std::pow(10.0, decimals));
    return static_cast<std::uint16_t>(std::clamp(raw, 0.0, 65535.0));
}

} // namespace

// The elevator is built from model_, not from the moved-from parameter; this works because model_
// is declared before elevator_.
ExtendedDevice::ExtendedDevice(ExtendedModel model, std::optional<std::uint16_t> password, std::size_t cacheSamples,
                               SamplingReads samplingReads)
    : model_(std::move(model)), password_(password), locked_(password.has_value()), elevator_(buildElevator(model_)),
      cache_(cacheSamples), samplingReads_(samplingReads)
{
    // Fills the moving items now, so that reads before the first advance already match the
    // standing car.
    publish();
}

SamplingReads ExtendedDevice::samplingReads() const
{
    std::lock_guard lock(mutex_);
    return samplingReads_;
}

void ExtendedDevice::setSamplingReads(SamplingReads reads)
{
    std::lock_guard lock(mutex_);
    samplingReads_ = reads;
}

bool ExtendedDevice::isMonitorGroup(const std::array<std::uint16_t, 4>& codes) const
{
    std::lock_guard lock(mutex_);
    const std::vector<std::uint16_t>& ids = model_.monitorItemIds;
    // Only groups aligned to four count. With five identifiers the second group is the fifth
    // followed by three zeros, and a group starting at the second identifier does not match.
    for (std::size_t first = 0; first < ids.size(); first += codes.size()) {
        bool same = true;
        for (std::size_t slot = 0; slot < codes.size() && same; ++slot)
            same = codes[slot] == (first + slot < ids.size() ? ids[first + slot] : 0);
        if (same)
            return true;
    }
    return false;
}

void ExtendedDevice::advance(std::chrono::milliseconds elapsed)
{
    std::lock_guard lock(mutex_);
    // Both callbacks run under the lock taken here, so they use the unlocked helpers. Publishing
    // right after the elevator's step lets a following sample see the new values.
    cache_.advance(
        elapsed,
        [this](std::chrono::milliseconds step) {
            elevator_.advance(step);
            publish();
        },
        [this] { return sampleChannels(); });
}

ExtendedDevice::ItemValue ExtendedDevice::itemById(std::uint16_t id) const
{
    std::lock_guard lock(mutex_);
    const auto found = model_.positionOfId.find(id);
    // The default result has available false, which tells an unknown identifier from an item whose
    // value is 0.
    if (found == model_.positionOfId.end())
        return {};
    return {model_.items[found->second].value, true};
}

ExtendedDevice::ItemValue ExtendedDevice::itemAt(std::size_t position) const
{
    std::lock_guard lock(mutex_);
    if (position >= model_.items.size())
        return {};
    return {model_.items[position].value, true};
}

std::size_t ExtendedDevice::itemCount() const
{
    std::lock_guard lock(mutex_);
    return model_.items.size();
}

std::optional<std::uint8_t> ExtendedDevice::write(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& pairs)
{
    std::lock_guard lock(mutex_);
    if (locked_)
        return kPasswordRequired;
    // Every pair is checked before the first is stored, all under one lock, so a refusal leaves
    // the table untouched.
    for (const auto& [id, value] : pairs) {
        const auto found = model_.positionOfId.find(id);
        if (found == model_.positionOfId.end())
            return kInvalidIdentifier;
        const ExtendedItem& item = model_.items[found->second];
        if (item.operate == 2 || (item.operate == 1 && elevator_.running()))
            return kChangeNotAllowedNow;
        // A range below 0 is sent as 16-bit two's complement.
        const long raw = item.minRaw < 0 ? static_cast<long>(static_cast<std::int16_t>(value)) : value;
        // With a minimum of -100, the word 0xFFF6 is compared as -10 and passes if the maximum
        // allows it; with a minimum of 0 it is compared as 65526.
        if (raw < item.minRaw || raw > item.maxRaw)
            return kValueOutOfRange;
    }
    // The lookups cannot fail after the checks above. When an identifier occurs twice, the last
    // value stays. Writing floor heights changes the items only, since the elevator was built in
    // the constructor.
    for (const auto& [id, value] : pairs)
        model_.items[model_.positionOfId.at(id)].value = value;
    return std::nullopt;
}

bool ExtendedDevice::sendPassword(std::uint16_t password)
{
    std::lock_guard lock(mutex_);
    // With no password set, any value is accepted. A wrong one returns false but does not lock a
    // device that is already unlocked.
    if (password_ && password != *password_)
        return false;
    locked_ = false;
    return true;
}

bool ExtendedDevice::locked() const
{
    std::lock_guard lock(mutex_);
    return locked_;
}

std::optional<std::uint8_t> ExtendedDevice::call(std::uint16_t reg, std::uint16_t value)
{
    std::lock_guard lock(mutex_);
    // Car call: floor + 0x40; hall call up: floor + 0x40, down: floor + 0x80.
    const bool down = value >= 0x80;
    // Floor 5 is 0x45 for a car or up call and 0x85 for a down call. The highest floor, 56, gives
    // 0x78, so the two ranges do not meet. Values below 0x40 give a negative floor, which the
    // elevator refuses.
    const int floor = static_cast<int>(value) - (down ? 0x80 : 0x40);
    bool accepted = false;
    // A car call of 0x80 or more matches neither branch and is answered as an invalid identifier.
    if (reg == kCarCallRegister && !down)
        accepted = elevator_.carCall(floor);
    else if (reg == kHallCallRegister)
        accepted = elevator_.hallCall(floor, !down);
    else
        return kInvalidIdentifier;
    if (!accepted)
        return kValueOutOfRange;
    publish();
    return std::nullopt;
}

void ExtendedDevice::resetFault()
{
    std::lock_guard lock(mutex_);
    elevator_.resetFault();
    publish();
}

void ExtendedDevice::raiseFault(int code)
{
    std::lock_guard lock(mutex_);
    elevator_.raiseFault(code);
    publish();
}

ElevatorModel ExtendedDevice::elevator() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can examine a consistent state after the lock is released.
    return elevator_;
}

std::vector<std::uint8_t> ExtendedDevice::statusBytes() const
{
    std::lock_guard lock(mutex_);
    const ElevatorModel& e = elevator_;
    const bool level = !e.running() && std::abs(e.levelMm(e.currentFloor()) - e.positionMm()) < 1.0;
    // running, elevator state (6 fault), door (4 locked while running), load, direction,
    // current floor, present fault, leveling, inspection switch, communication, service mode
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(e.running() ? 1 : 0),
                                    static_cast<std::uint8_t>(e.faultCode() != 0 ? 6 : 0),
                                    static_cast<std::uint8_t>(e.running() ? 4 : static_cast<int>(e.door())),
                                    0,
                                    static_cast<std::uint8_t>(e.direction()),
                                    static_cast<std::uint8_t>(e.currentFloor()),
                                    static_cast<std::uint8_t>(e.faultCode()),
                                    static_cast<std::uint8_t>(level ? 1 : 0),
                                    0,
                                    0,
                                    0};
    // Shortens the reply to the number of status rows in the table, which loading limits to 2 to
    // 11.
    bytes.resize(model_.layout.statusCount);
    return bytes;
}

std::optional<std::vector<std::uint16_t>> ExtendedDevice::readWords(std::uint16_t reg) const
{
    std::lock_guard lock(mutex_);
    // Seven words hold 112 bits, exactly an up and a down lamp for each of 56 floors. Car calls
    // need one bit per floor: floor 17 is bit 0 of the second word.
    std::vector<std::uint16_t> words(7, 0);
    if (reg == kCarCallRegister) {
        for (const int floor : elevator_.carCalls())
            words[static_cast<std::size_t>(floor - 1) / 16] |= static_cast<std::uint16_t>(1u << ((floor - 1) % 16));
        return words;
    }
    if (reg == kHallCallRegister) {
        for (const bool up : {true, false})
            for (const int floor : elevator_.hallCalls(up)) {
                // Up and down lamps alternate: floor 9 up is lamp 16, bit 0 of the second word,
                // and floor 9 down is bit 1.
                const int lamp = 2 * (floor - 1) + (up ? 0 : 1);
                words[static_cast<std::size_t>(lamp) / 16] |= static_cast<std::uint16_t>(1u << (lamp % 16));
            }
        return words;
    }
    if (reg >= wire::kFirstPageRegister && reg <= wire::kLastPageRegister) {
        // Words set by hand replace the whole page: those not given read as 0 and those beyond
        // seven are ignored.
        if (const auto set = terminalWords_.find(reg); set != terminalWords_.end()) {
            for (std::size_t i = 0; i < words.size() && i < set->second.size(); ++i)
                words[i] = set->second[i];
            return words;
        }
        // Main-board terminal functions 4 to 7 are the door-lock contacts: made while the doors
        // are closed. The boards' other states stay off.
        if (reg == wire::pageRegister(3) && elevator_.door() == ElevatorModel::Door::Closed)
            words[0] = 0x00F0;
        return words;
    }
    return std::nullopt;
}

void ExtendedDevice::setTerminalWords(std::uint16_t reg, std::vector<std::uint16_t> words)
{
    std::lock_guard lock(mutex_);
    terminalWords_[reg] = std::move(words);
}

std::optional<std::uint32_t> ExtendedDevice::value32(std::size_t position) const
{
    std::lock_guard lock(mutex_);
    // Answered apart from the items because the item holds only the low word: at the bottom floor
    // this gives 100000, while the item holds 34464.
    if (position == model_.layout.carPosition)
        return carPosition();
    if (position >= model_.items.size())
        return std::nullopt;
    return model_.items[position].value;
}

WaveCache::Poll ExtendedDevice::startCache(std::uint16_t delayTenths, const std::array<std::uint16_t, 4>& channels)
{
    std::lock_guard lock(mutex_);
    // Channels are stored before the cache starts, and the poll happens under the same lock, so
    // the reply describes the run just started.
    channels_ = channels;
    cache_.start(delayTenths);
    return cache_.poll();
}

WaveCache::Poll ExtendedDevice::pollCache()
{
    std::lock_guard lock(mutex_);
    return cache_.poll();
}

std::uint32_t ExtendedDevice::carPosition() const
{
    return 100000u + static_cast<std::uint32_t>(std::max(0, elevator_.positionMm()));
}

WaveCache::Sample ExtendedDevice::sampleChannels() const
{
    WaveCache::Sample sample{};
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const auto found = model_.positionOfId.find(channels_[i]);
        // A channel code that is not in the table samples as 0.
        sample[i] = found == model_.positionOfId.end() ? 0 : model_.items[found->second].value;
    }
    return sample;
}

void ExtendedDevice::setItem(std::uint16_t id, std::uint16_t value)
{
    // Bypasses the range and operate checks of write, so that read-only items can be updated too.
    // Unknown identifiers are ignored.
    const auto found = model_.positionOfId.find(id);
    if (found != model_.positionOfId.end())
        model_.items[found->second].value = value;
}

void ExtendedDevice::publish()
{
    const ElevatorModel& e = elevator_;
    const bool running = e.running();
    const double speed = e.speed();
    // Only speeding up adds current, while braking lowers the torque below. At a steady 1.5 m/s
    // the current is 8 + 3 = 11 A, the torque 40 and the bus voltage 540 - 4.125 = 535.875, sent
    // as 5359.
    const double current = running ? 8.0 + 4.0 * std::max(0.0, e.acceleration()) + 2.0 * speed : 0.0;
    const double torque = running ? 40.0 + 30.0 * e.acceleration() : 0.0;
    const double busVoltage = 540.0 - (running ? 3.0 * current / 8.0 : 0.0);
    const std::uint16_t first = model_.layout.firstMonitorId;
    // The decimals are fixed here and not taken from the table. Each call overwrites these items,
    // so a value written to one lasts only until the next publish.
    setItem(first + 0, scaled(speed, 3));
    setItem(first + 1, scaled(running ? ElevatorModel::kRatedSpeed : 0.0, 3));
    setItem(first + 2, scaled(busVoltage, 1));
    setItem(first + 3, scaled(current, 1));
    setItem(first + 4, scaled(50.0 * speed / ElevatorModel::kRatedSpeed, 2));
    setItem(first + 5, scaled(torque, 1));
    // Offset 6 is left out, so that item keeps its loaded or written value. Full speed gives 1450
    // here.
    setItem(first + 7, scaled(1450.0 * speed / ElevatorModel::kRatedSpeed, 0));
    setItem(first + 8, scaled(busVoltage * current * 1.7 / 1000.0, 2));
    // The car position item carries the low word of the 32-bit position.
    model_.items[model_.layout.carPosition].value = static_cast<std::uint16_t>(carPosition() & 0xFFFF);
}

} // namespace zuntsim
