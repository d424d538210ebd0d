#pragma once
// What the bit-word editor shows of a parameter or terminal word: its names, whether it may be
// changed now, the factory word bit by bit, and the names of the bits it lets the user set.
#include <string>

#include "records/Records.h"
#include "records/UiTextCatalogue.h"

namespace edit {

struct BitWordForm {
    std::string group, code, name, modifyMode;
    bool editable = false;
    int factoryWord = -1;    // -1: not known
    std::string factoryText; // "Bit0: 1   ..." in lines of eight, seven and one
    TextList bitNames;       // at most 16: the boxes of bits 0.. that can be set
    int currentWord = -1;    // -1: not read
};

// From a parameter record (its operate mode decides) or a terminal word (changed only while
// the device stands still, whatever its operate mode).
BitWordForm BuildBitWordForm(const strParamRec& rec, bool running, const UiTextTable* texts);
BitWordForm BuildBitWordForm(const strBitParamRec& rec, bool running, const UiTextTable* texts);

} // namespace edit
