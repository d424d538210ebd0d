#pragma once
// The fixed column layouts ("list kinds") that the pages switch their lists between.
#include <span>

struct ListColumnLayout {
    int TitleText; // UI text of the column title
    int Width;     // pixels
};

class ListKinds {
public:
    enum : int {
        kParamGroup = 0,
        kExtTerminalGroup = 1,
        kTerminalFirst = 2,
        kTerminalSecondThird = 3,
        kTerminalSecondKind1 = 4,
        kTerminalThirdKind1 = 5,
        kExtBitList = 6,
        kMonitor = 10,
        kSavedRecords = 20,
        kSavedValues = 21,
    };

    // The columns of a list kind; empty for a number that is no list kind.
    static std::span<const ListColumnLayout> Columns(int kind);
};
