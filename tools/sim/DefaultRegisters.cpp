#include "DefaultRegisters.h"

#include "devicelink/WireFormat.h"
#include "records/DeviceModels.h"

namespace zuntsim {

namespace {

// Two groups of ten parameters, so that block reads of ten registers find values.
void addParameterBlocks(RegisterMap::Values& values)
{
    for (std::uint16_t i = 0; i < 10; ++i) {
        values[static_cast<std::uint16_t>(0xF000 + i)] = static_cast<std::uint16_t>(100 + i);
        values[static_cast<std::uint16_t>(0xF100 + i)] = static_cast<std::uint16_t>(200 + i);
    }
}

} // namespace

RegisterMap::Values DefaultRegisters::forKind(int kind)
{
    RegisterMap::Values values;
    if (models::InZunt0408Family(kind)) {
        values[wire::kRunningRegisterKind1] = 0; // running status: stopped
        values[wire::kRunningRegisterKind1 + 1] = 0;
        values[0x1020] = 0;                         // fault reset command
        values[wire::kIdentifyingRegister] = 15000; // identifying value: asynchronous motor
        values[wire::kFloorRangeRegister] = 16;     // top floor
        values[wire::kFloorRangeRegister + 1] = 1;  // bottom floor
    } else if (models::InZunt0612Family(kind)) {
        // No register at 0x1000: a two-register read there draws the 8-byte error reply,
        // which is how the probe tells this kind from kind 1.
        values[wire::kRunningRegister] = 3; // running status: stopped
        values[wire::kRunningRegister + 1] = 0;
        values[0x6000] = 0;                         // fault reset command
        values[0x3C03] = 0;                         // restore defaults command
        values[wire::kIdentifyingRegister] = 25000; // identifying value: synchronous motor
        values[wire::kFloorRangeRegister] = models::HasFortyFloorRows(kind) ? 40 : 20;
        values[wire::kFloorRangeRegister + 1] = 1;
    } else {
        return values;
    }
    values[wire::kCarPositionRegister] = 0;     // car position, high word
    values[wire::kCarPositionRegister + 1] = 0; // car position, low word
    addParameterBlocks(values);
    return values;
}

} // namespace zuntsim
