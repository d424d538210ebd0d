#pragma once
// The small register set a simulated controller starts with when no register file is given:
// the fixed registers the device link relies on and a few parameter blocks.
#include "RegisterMap.h"

namespace zuntsim {

class DefaultRegisters {
public:
    // kind 1 ZUNT0408, 2 ZUNT0612, 4 ZUNT0612 with 40 floors; any other kind yields an empty map.
    static RegisterMap::Values forKind(int kind);
};

} // namespace zuntsim
