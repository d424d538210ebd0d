#pragma once
// Splits the option cell of the monitor's status-word row into the texts that decode the
// status word: eight row names and the value texts of the two 4-bit fields.
#include <string_view>

#include "records/Records.h"

class StatusWordSplit {
public:
    // Appends to the three lists of out. The cell is a run of '#'-terminated "label:text"
    // items: five row names, then first-field values up to an item whose label holds 'B'
    // (its text is the sixth name), second-field values up to the next such item (the
    // seventh name), then the eighth name. The split ends where the items run out.
    static void AppendTo(std::string_view text, strStatusWordText& out);
};
