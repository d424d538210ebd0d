#pragma once
// The in-place editor of a stored snapshot's value: which controls a record is edited with
// (its mode), what the two drop-down lists and the edit box show for its value, and the raw
// value that the chosen entries or the typed text give. A typed value is taken only when it is
// a plain non-negative number inside the record's range and its raw value fits a register.
#include <optional>
#include <string>

#include "records/Records.h"
#include "records/UiTextCatalogue.h"

class SnapshotValueEditor {
public:
    enum Mode : int {
        kNone = 0,
        kOption = 1,    // one list: the option's number
        kInput0408 = 2, // option index, + the closed-input offset when normally closed
        kInput0612 = 3, // option index, + the closed-input offset when normally closed
        kCall0408 = 4,  // option number, + the closed-input offset when active low (304 as it is)
        kPair = 5,      // 100 x second list + first list
        kNumber = 6,    // typed number x 10^decimals
    };

    struct Setup {
        int mode = kNone;
        TextList firstList; // drop-down 1053
        int firstSelected = -1;
        TextList secondList; // drop-down 1052; empty when it is hidden
        int secondSelected = -1;
        std::string editText; // kNumber: the value without its unit
        std::string unit;
    };

    // The editor of a record holding a value; kNone for read-only records and bit fields,
    // which the bit-row editor changes. cellText is the value cell as the list shows it.
    static Setup Prepare(const strParamRec& rec, int model, const std::string& cellText, const UiTextTable* uiTexts);

    // The raw value of the chosen entries (-1: none chosen); nothing when an entry is missing
    // or an option carries no number.
    static std::optional<long long> RawFromLists(int mode, const strParamRec& rec, int first, int second);
    // The raw value of a typed number; nothing when the text is not a plain number (digits and
    // at most one '.') or lies outside the record's range.
    static std::optional<long long> RawFromTyped(const strParamRec& rec, const std::string& text);

    // The largest raw value a register holds, and the upper bound of a range that names
    // another parameter ("0~F0-04").
    static constexpr long long kRegisterMax = 65535;
};
