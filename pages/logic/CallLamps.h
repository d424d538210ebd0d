#pragma once
// The call lamps of the monitor page: decoding the controller's car-call and hall-call words
// into one lamp per button, and bringing the buttons' flags in line with the lamps.
#include <array>
#include <span>
#include <vector>

struct CallLamps {
    static constexpr int kCarLamps = 56;
    static constexpr int kHallLamps = 112; // even: up call of floor j/2+1; odd: its down call
    std::array<bool, kCarLamps> Car{};
    std::array<bool, kHallLamps> Hall{};
};

struct CarButtonFlags {
    bool Lit = false;          // a call is registered (or was just clicked)
    bool CurrentFloor = false; // the car is at this floor
};

struct HallButtonFlags {
    bool Call = false; // drawn lit
    bool Pressed = false;
};

// Buttons whose look changed and need a redraw.
struct CallButtonChanges {
    std::vector<int> CarButtons;
    std::vector<int> HallButtons;
};

class CallLampDecoder {
public:
    // Kinds 1, 2, 4 carry 8 calls per word, kind 3 16; kind 1 uses 2 car and 3 hall words,
    // kinds 2 and 4 4 and 8, kind 3 4 and 7. Words missing from the spans count as 0.
    static CallLamps Decode(int deviceKind, std::span<const int> carWords, std::span<const int> hallWords);

    // Lamps of the floors bottom..top onto the buttons, then the current-floor mark: the
    // button of currentFloor is marked, the one of previousFloor unmarked when the floor
    // changed; previousFloor follows currentFloor. Floors outside 1..56 mark nothing.
    static CallButtonChanges Refresh(const CallLamps& lamps, int bottomFloor, int topFloor, int currentFloor,
                                     int& previousFloor, std::span<CarButtonFlags, CallLamps::kCarLamps> car,
                                     std::span<HallButtonFlags, CallLamps::kHallLamps> hall);
};
