#pragma once
// Small rules that the model loaders and the language overlay share.
#include <cmath>
#include <cstdint>
#include <limits>

#include "records/Enums.h"

namespace modelload {

// The motor-type filter of the register-protocol models: an asynchronous motor has no use for
// the synchronous-only rows (Kinds 11, 13) and a synchronous one none for Kinds 10, 12. An
// unknown motor type keeps every row.
inline bool PassesMotorFilter(int engine, int kind)
{
    if (engine == ENGINE_ASYNC)
        return kind != PK_NUMBER_SYNC && kind != PK_OPTION_SYNC;
    if (engine == ENGINE_SYNC)
        return kind != PK_NUMBER_ASYNC && kind != PK_OPTION_ASYNC;
    return true;
}

// A stored factory value as a whole number: the nudge keeps a value stored as 2.99999 from
// truncating to 2, then truncation toward zero (in double precision), saturated at the range.
inline std::int32_t FactoryWhole(float value, double nudge)
{
    const double whole = std::trunc(static_cast<double>(value) + nudge);
    if (!(whole >= std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (whole > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

constexpr double kRegisterFactoryNudge = 0.00005;
constexpr double kExtFactoryNudge = 0.000005;

inline bool IsRegisterBitRow(int kind) { return kind == PK_BITS_A || kind == PK_BITS_B || kind == PK_BITS_C; }

// Kinds whose "AreaInf" holds option texts. The snapshot editor picks a value from these
// texts for every one of them but Kind 2, whose texts name bits (it has the bit-row editor).
inline bool HasOptionTexts(int kind)
{
    switch (kind) {
    case PK_OPTION:
    case PK_INTEGER:
    case PK_BITS_A:
    case PK_BITS_B:
    case PK_BITS_C:
    case PK_OPTION_ASYNC:
    case PK_OPTION_SYNC:
    case PK_OPTION_PAIR:
        return true;
    default:
        return false;
    }
}

} // namespace modelload
