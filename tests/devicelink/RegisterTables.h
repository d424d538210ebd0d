#pragma once
// Small record tables whose rows name registers that a player's register map then holds.
#include "records/Records.h"
#include "tools/sim/RegisterMap.h"

#include <cstdint>
#include <vector>

namespace testsupport {

inline int hiOf(std::uint16_t reg) { return reg >> 8; }
inline int loOf(std::uint16_t reg) { return reg & 0xFF; }

// Registers first .. first + count - 1 holding base, base + 1, ...
inline void addRegisters(zuntsim::RegisterMap& map, std::uint16_t first, int count, std::uint16_t base)
{
    for (int i = 0; i < count; ++i)
        map.set(static_cast<std::uint16_t>(first + i), static_cast<std::uint16_t>(base + i));
}

inline std::vector<strParamRec> paramRows(std::uint16_t first, int count)
{
    std::vector<strParamRec> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows[i].AddrHi = hiOf(static_cast<std::uint16_t>(first + i));
        rows[i].AddrLo = loOf(static_cast<std::uint16_t>(first + i));
    }
    return rows;
}

inline std::vector<strBitParamRec> bitRows(std::uint16_t first, int count)
{
    std::vector<strBitParamRec> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows[i].AddrHi = hiOf(static_cast<std::uint16_t>(first + i));
        rows[i].AddrLo = loOf(static_cast<std::uint16_t>(first + i));
    }
    return rows;
}

inline std::vector<strWaveInfRec> waveRows(std::uint16_t first, int count)
{
    std::vector<strWaveInfRec> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows[i].AddHi = hiOf(static_cast<std::uint16_t>(first + i));
        rows[i].AddLo = loOf(static_cast<std::uint16_t>(first + i));
    }
    return rows;
}

// The monitor's real-time table: row i at register 0x2000 + i, except that row 16 starts the
// car-call words at 0x2100 and row 20 the call words at 0x2200.
inline constexpr std::uint16_t kCarCallBase = 0x2100;
inline constexpr std::uint16_t kCallBase = 0x2200;
inline std::uint16_t realTimeRegister(int row)
{
    if (row == 16)
        return kCarCallBase;
    if (row == 20)
        return kCallBase;
    return static_cast<std::uint16_t>(0x2000 + row);
}

inline std::vector<strRealTimeRec> realTimeRows(int count)
{
    std::vector<strRealTimeRec> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows[i].AddHi = hiOf(realTimeRegister(i));
        rows[i].AddLo = loOf(realTimeRegister(i));
    }
    return rows;
}

// Live values: row i holds 1000 + i, car-call word k 0x100 + k, call word k 0x200 + k, and the
// car position 0x0001, 0x86A0 (100000).
inline void addMonitorRegisters(zuntsim::RegisterMap& map)
{
    addRegisters(map, 0x2000, 40, 1000);
    addRegisters(map, kCarCallBase, 4, 0x100);
    addRegisters(map, kCallBase, 8, 0x200);
    map.set(0xF402, 0x0001);
    map.set(0xF403, 0x86A0);
}

// The device of the worker tests: the live values, parameters at 0xF100 (100 + i), bit
// parameters at 0xF200 (500 + i), wave channels at 0x3100 (300 + i), 0x1000 = 0 and 0x3000 = 3.
inline void addWorkerRegisters(zuntsim::RegisterMap& map)
{
    addMonitorRegisters(map);
    addRegisters(map, 0xF100, 30, 100);
    addRegisters(map, 0xF200, 80, 500);
    addRegisters(map, 0x3100, 5, 300);
    map.set(0x1000, 0);
    map.set(0x3000, 3);
}

} // namespace testsupport
