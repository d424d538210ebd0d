#pragma once
// What the single-parameter editor shows for one record and how its OK turns the user's
// choice or typing into the record's new raw value. The form is built from the record, the
// device kind and the table the list shows (terminal functions already taken by other rows
// are not offered); the dialog only puts it on screen and reads the user's entries back.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "records/UiTextCatalogue.h"

namespace edit {

// A drop-down list: its entries and the raw number each entry stands for.
struct ChoiceList {
    bool shown = false;
    bool enabled = true;
    std::vector<std::string> texts;
    std::vector<int> values; // one per text
    int selected = -1;       // -1: nothing chosen

    void Add(std::string text, int value);
    // The entry whose value is `value`; -1 when none.
    int IndexOfValue(int value) const;
};

struct TypedField {
    bool shown = false;
    std::string text;
};

// How OK builds the raw value.
enum class Encoding {
    NoInput,        // the record offers nothing to enter: OK is refused
    Number,         // edit 1 within the range text, with the record's decimals
    MonthDay,       // edits 1 and 2: month x 100 + day
    HourMinute,     // edits 1 and 2: hour x 100 + minute
    Option,         // the value of list 1's entry
    OptionPair,     // list 1's entry x 100 + list 2's entry
    TypedAndOption, // edit 1 x 100 + list 2's entry
    Terminal,       // 0 for list 1's first entry, else its function number plus the
                    // normally-closed offset when list 2 is shown and at its second entry
};

// The caption labels, in their order on the dialog.
enum Caption : int {
    kCapGroup,
    kCapCode,
    kCapName,
    kCapRange,
    kCapFactory,
    kCapModifyMode,
    kCapCurrent,
    kCaptionCount
};

struct ParamEditorForm {
    std::array<std::string, kCaptionCount> captions;
    // Device kind 3: the captions carry the values and the value fields stay empty.
    bool valuesInCaptions = false;
    // The value fields beside the captions (empty where a caption carries its value).
    std::string group, name, code, range, factory, modifyMode;
    TypedField edit1, edit2;
    ChoiceList list1, list2;
    std::string unit1, unit2;           // unit labels; empty: hidden
    std::string listLabel1, listLabel2; // names of the two lists (or parts); empty: hidden
    bool editable = false;
    Encoding encoding = Encoding::NoInput;
    int decimals = 0;     // Number
    std::string area;     // Number: the range text
    int closedOffset = 0; // Terminal
    int closedBelow = 0;  // Terminal: the offset is added only below this number (0: always)
};

struct ParamEditorInput {
    int deviceKind = DM_NONE;
    // Exactly one of the two records; `shownBits` is the table the list shows with it.
    const strParamRec* param = nullptr;
    const strBitParamRec* bit = nullptr;
    std::span<const strBitParamRec> shownBits;
    bool running = false;
    bool engineKnown = false;
    std::string factoryText; // the list row's factory cell
    const UiTextTable* texts = nullptr;
};

ParamEditorForm BuildParamEditorForm(const ParamEditorInput& input);

// Device kind 3, terminal kind 6: choosing a function from the third entry on forces the
// normally-open contact; the first two leave the contact free. Called on a change of the
// user's choice only; a newly built form keeps the stored contact.
void OnFunctionChosen(const ParamEditorInput& input, ParamEditorForm& form);

// The entries the user made, read back from the dialog.
struct EditorEntries {
    int chosen1 = -1;
    int chosen2 = -1;
    std::string typed1;
    std::string typed2;
};

enum class OkOutcome {
    Encoded,        // `raw` holds the new value; the dialog ends with OK
    NotEditable,    // UI text 228; the dialog ends with cancel
    MotorTypeKnown, // UI text 239; the dialog ends with cancel
    Invalid,        // UI text 243; the dialog stays open
};

struct OkResult {
    OkOutcome outcome = OkOutcome::Invalid;
    int raw = 0;
};

// OK's answer: the entries encoded, then held against FormAccepts.
OkResult EncodeParamEditor(const ParamEditorInput& input, const ParamEditorForm& form, const EditorEntries& entries);

// Whether `raw` is a value the form's OK can give: a number within the range text, two parts
// within their limits, entries its lists offer, and always a 16-bit word. A form with no input
// (bit words and terminals, which their own editors set) bounds the value by the word alone.
bool FormAccepts(const ParamEditorForm& form, long long raw);
// The same rule for a parameter record on that device kind, with the form the editor would
// show for it: what the download holds every value to before it sends it, so that no value the
// editor refuses reaches the controller another way. A terminal is held to the terminal
// editor's form of its row with no other row shown: 0, one of its functions, or one plus the
// normally-closed (active-low) offset where that form offers the contact.
bool EditorAcceptsValue(int deviceKind, const strParamRec& rec, long long raw);

// The number before the first ':' of a terminal option text; -1 when there is none.
int FunctionNumberOf(const std::string& optionText);

} // namespace edit
