#pragma once
// Which editor a double-click on a list row opens, and for which record: by the device kind,
// the list's edit view and the row. The lists of the parameter page show records of the tables
// they were filled from; the data-management page's value list (bits mode) shows a stored
// snapshot, whose bit words are edited in memory only.
#include <span>
#include <string>

#include "records/Records.h"

namespace edit {

enum class Editor {
    None,        // the row opens nothing
    SingleParam, // the single-parameter editor
    BitWord,     // the bit-word editor
};

// The list's edit views.
enum EditView : int {
    kViewNothing = 0,       // the monitor list, or nothing editable
    kViewGroup = 1,         // a parameter group
    kViewTerminalFirst = 3, // device kinds 2 and 4: the first terminal list
    kViewOutputLogic = 4,   // device kinds 2 and 4: the output-logic word's bits
    kViewFunctionBits = 6,  // device kind 3: the "FU-29" bit list
};

struct EditChoice {
    Editor editor = Editor::None;
    // The code-range notice comes before the editor (bit-group parameters of the group list).
    bool notice = false;
    // The record is the parameter table's entry `index`, else the bit table's.
    bool fromParam = true;
    int index = -1;
};

// What the list knows of the rows it shows.
struct ShownTables {
    std::span<const strParamRec> params;  // the table the group list was filled from
    int groupStart = -1;                  // index of the shown group's first record in it
    std::span<const strBitParamRec> bits; // the bit table the terminal list was filled from
};

// The parameter path. `code` is the row's column-0 text; an empty code opens nothing, and so
// does a code or row that the tables do not hold.
EditChoice ChooseEditor(int deviceKind, int editView, int row, const std::string& code, const ShownTables& shown);

// Where the value of a chosen record is written.
struct WriteAddress {
    int id = 0;
    int addrHi = 0;
    int addrLo = 0;
};
WriteAddress WriteAddressOf(const strParamRec& rec);
WriteAddress WriteAddressOf(const strBitParamRec& rec, int deviceKind);

// Bits mode: the first record of the snapshot table with that function code that is a bit
// word (kind 2, or kind 5 on the ZUNT0612 kinds); -1 when there is none.
int FindBitsModeRecord(std::span<const strParamRec> table, const std::string& code, int deviceKind);
// The value cell of a bit word in bits mode: "%d(Bits)".
std::string BitsModeCellText(int value);

} // namespace edit
