#include "DefaultRegisters.h"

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
    switch (kind) {
    case 1:
        values[0x1000] = 0;     // running status: stopped
        values[0x1001] = 0;
        values[0x1020] = 0;     // fault reset command
        values[0xFA04] = 15000; // identifying value: asynchronous motor
        values[0xF600] = 16;    // top floor
        values[0xF601] = 1;     // bottom floor
        break;
    case 2:
    case 4:
        // No register at 0x1000: a two-register read there draws the 8-byte error reply,
        // which is how the probe tells this kind from kind 1.
        values[0x3000] = 3;     // running status: stopped
        values[0x3001] = 0;
        values[0x6000] = 0;     // fault reset command
        values[0x3C03] = 0;     // restore defaults command
        values[0xFA04] = 25000; // identifying value: synchronous motor
        values[0xF600] = kind == 4 ? 40 : 20;
        values[0xF601] = 1;
        break;
    default:
        return values;
    }
    values[0xF402] = 0;         // car position, high word
    values[0xF403] = 0;         // car position, low word
    addParameterBlocks(values);
    return values;
}

} // namespace zuntsim
