#pragma once
// The floor range and the 56-entry floor table of the connected device, read at connect and
// each time the monitor is shown. Entry n belongs to floor n + 1.
#include <vector>

#include "records/Records.h"

struct FloorTable {
    static constexpr int kSize = 56;

    int bottomFloor = 0;
    int topFloor = 0;
    int floorCount = 0;  // top - bottom + 1
    int posBase = 0;     // added by the device link to every position value
    int shaftHeight = 0; // sum of the heights of the floors from the bottom to the top
    std::vector<strFloorRec> floors = std::vector<strFloorRec>(kSize);

    // Forgets everything read; the table keeps its 56 entries.
    void Clear() { *this = FloorTable{}; }
};
