#pragma once
// The register map of a kind-1, -2 or -4 controller built from the same seed tables as the
// database (res/tables): every parameter register with its factory value, the monitor, call-word
// and wave registers, the fixed registers, and where the moving values live.
#include "RegisterMap.h"

#include "devicelink/WireFormat.h"

#include <string>
#include <vector>

namespace zuntsim {

struct RegisterLayout {
    int kind = 1;
    std::uint16_t runningStatus =
        wire::kRunningRegisterKind1; // kind 1: running when not 0; kinds 2, 4 (0x3000): when not 3
    std::uint16_t faultCode = 0;
    std::uint16_t faultReset = 0x1020;
    std::uint16_t currentFloor = 0;
    std::uint16_t statusWord = 0;
    std::uint16_t runningSpeed = 0;             // m/s, 3 decimals
    std::uint16_t setSpeed = 0;                 // m/s, 3 decimals
    std::uint16_t busVoltage = 0;               // V, 1 decimal
    std::uint16_t outputCurrent = 0;            // A, 2 decimals
    std::uint16_t outputFrequency = 0;          // Hz, 2 decimals
    std::uint16_t carLoad = 0;                  // %
    std::optional<std::uint16_t> elevatorState; // kind 1 only: separate state and door registers
    std::optional<std::uint16_t> doorState;
    std::optional<std::uint16_t> motorSpeed;   // kinds 2, 4: rpm
    std::optional<std::uint16_t> outputTorque; // kinds 2, 4: %, 1 decimal
    std::vector<std::uint16_t> carCallWords;
    std::vector<std::uint16_t> hallCallWords;
    std::vector<std::uint16_t> waveChannels; // feedback speed, reference speed, current, torque, bus voltage
    std::uint16_t carPosition = wire::kCarPositionRegister; // two registers, high word first
    std::uint16_t topFloor = wire::kFloorRangeRegister;
    std::uint16_t bottomFloor = wire::kFloorRangeRegister + 1;
    std::uint16_t floorBase = 0xF405;        // added to every floor height
    std::uint16_t firstFloorHeight = 0xF406; // two registers per floor, high word first
    std::uint16_t identifyingValue = wire::kIdentifyingRegister;
    std::uint16_t password = wire::kPasswordRegister;
};

struct RegisterModel {
    RegisterMap::Values registers;
    RegisterLayout layout;

    static std::string modelName(int kind);
    // Loads ZUNT0408 (kind 1) or ZUNT0612 (kinds 2 and 4, kind 4 with its 40-floor rows) from
    // modelDir; false with a message when a table is missing or lacks the rows read by position.
    // identifyingValue goes to 0xFA04 and picks the motor-specific twin rows (below 20000:
    // asynchronous).
    static bool load(const std::string& modelDir, int kind, std::uint16_t identifyingValue, RegisterModel& model,
                     std::string& error);
};

} // namespace zuntsim
