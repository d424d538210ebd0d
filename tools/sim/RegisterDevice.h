#pragma once
// The behaviour of a kind-1, -2 or -4 controller behind its registers: the elevator's moving
// values, the call words, the fault reset and the device password. It writes what the elevator
// does into the register map and handles the writes that are commands rather than values.
// Locked: the serve loop and the owner of the simulator call it from different threads.
#include "ElevatorModel.h"
#include "RegisterMap.h"
#include "RegisterModel.h"

#include "devicelink/WireFormat.h"

#include <mutex>
#include <optional>

namespace zuntsim {

// The word a controller returns in bytes 4 and 5 of its reply to the right device password.
using wire::kDevicePasswordWord;

class RegisterDevice {
public:
    // Error codes of the register protocol's device-error reply, as the program words them.
    static constexpr std::uint8_t kPasswordError = 1;
    static constexpr std::uint8_t kSystemLocked = 7;

    struct WriteAnswer {
        enum class Action { NotACommand, Done, Refused };
        Action action = Action::NotACommand;
        std::uint16_t replyValue = 0; // Done: the value in bytes 4 and 5 of the reply
        std::uint8_t errorCode = 0;   // Refused
    };

    // password: the device starts locked until it is written to 0x4000; none = never locked.
    RegisterDevice(RegisterMap& registers, RegisterLayout layout, std::optional<std::uint16_t> password);

    // Steps the elevator and publishes its state in the registers.
    void advance(std::chrono::milliseconds elapsed);

    // The error code with which a read of count registers from first is refused; nothing when it
    // may be answered.
    std::optional<std::uint8_t> refuseRead(std::uint16_t first, std::size_t count) const;
    // A write to a register that is a command (calls, fault reset, password); NotACommand leaves
    // it to the plain register write.
    WriteAnswer write(std::uint16_t address, std::uint16_t value);

    bool locked() const;
    void raiseFault(int code);
    const RegisterLayout& layout() const { return layout_; }
    // A copy of the elevator's state, for tests and the program's status line.
    ElevatorModel elevator() const;

private:
    void publish();
    void addCalls(std::size_t word, std::uint16_t bits, bool hall);
    std::uint16_t callWord(std::size_t word, bool hall) const;

    RegisterMap& registers_;
    RegisterLayout layout_;
    std::optional<std::uint16_t> password_;
    mutable std::mutex mutex_;
    bool locked_;
    ElevatorModel elevator_;
};

} // namespace zuntsim
