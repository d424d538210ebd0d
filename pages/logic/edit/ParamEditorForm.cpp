/*
 * Builds the form for editing one parameter or terminal record, then turns what the user picked or
 * typed into one raw word. BuildParamEditorForm fills the inputs by protocol and record kind, and
 * leaves in the form an encoding with the offsets, decimals and range text that go with it.
 * EncodeParamEditor works from that encoding and passes its result through FormAccepts, which
 * takes the word apart again by the same encoding, so the two must change together.
 * EditorAcceptsValue builds the same form without a dialog, to test a value that was not entered
 * there.
 */
#include "pages/logic/edit/ParamEditorForm.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "datastore/BitRows.h"
#include "datastore/ModelLoadRules.h"
#include "pages/logic/ValueFormat.h"
#include "pages/logic/edit/ModifyMode.h"
#include "pages/logic/edit/TypedValue.h"
#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace edit {

namespace {

// Indexed by Caption, so the texts must stay in the order of that enum.
constexpr int kCaptionTexts[kCaptionCount] = {kUiParamGroup,        kUiColumnFunCode,      kUiParamName,
                                              kUiColumnRange,       kUiColumnFactoryValue, kUiColumnChangeMode,
                                              kUiColumnCurrentValue};

// Device kind 1, output levels (kind 5): active low is + the closed-input offset above 300, 304
// being a function.
constexpr int kLevelThreshold = 300;
constexpr int kLevelFunction = 304;
// The inputs of device kind 1 whose register low byte is 25 to 27 pick from their own three.
constexpr int kOwnThreeFirst = 25;
constexpr int kOwnThreeLast = 27;
// The three record counts say how many leading rows of the shown table are searched for functions
// already taken.
constexpr std::size_t kOwnThreeRecords = 3;
constexpr std::size_t kInputRecords = 24;
constexpr std::size_t kLevelRecords = 26;
// The two always-offered numbers are places in the option list, not function numbers read from the
// texts.
constexpr int kAlwaysOffered1 = 6;
constexpr int kAlwaysOffered24 = 26;
// Device kind 3, terminal kinds: which offer every function, which have a contact list.
constexpr int kExtLevelKind = 5;
constexpr int kExtFreeContactKind = 6;
// Rows of kExtLevelKind with an Id above this get no contact list, so only the plain function
// number can be written for them.
constexpr int kExtLevelIdLimit = 211;
constexpr int kExtFunctionBitsKind = 11;

// For this code the first list entry is refused once the engine is known; see isMotorTypeRefused.
const std::string kMotorTypeCode = "F0-00";

std::string withColon(const UiTextTable* texts, int index) { return UiText(texts, index) + ":"; }

// Looks the option up by its place in the list, where numberedOrNone goes by the number in its
// text.
std::string optionOrNone(const UiTextTable* texts, const TextList& options, long long index)
{
    const std::string* option = ValueFormat::Option(options, index);
    return option != nullptr ? *option : UiText(texts, kUiNoOption);
}

// The option whose function number is `number`; nullptr when none.
const std::string* numberedOption(const TextList& options, int number)
{
    // With duplicate numbers the first option wins.
    for (const std::string& option : options)
        if (FunctionNumberOf(option) == number)
            return &option;
    return nullptr;
}

std::string numberedOrNone(const UiTextTable* texts, const TextList& options, int number)
{
    const std::string* option = numberedOption(options, number);
    return option != nullptr ? *option : UiText(texts, kUiNoOption);
}

// The raw number an option stands for in a terminal list: its function number, or its place
// when its text carries none.
int functionValue(const TextList& options, std::size_t index)
{
    // "12:Name" stands for 12 wherever it is in the list, while a text without a number at place 3
    // stands for 3.
    const int number = FunctionNumberOf(options[index]);
    return number >= 0 ? number : static_cast<int>(index);
}

// With `byFunctionNumber` false an entry's value is its place, so a stored value of 2 selects the
// third option whatever number its text carries.
void fillEveryOption(ChoiceList& list, const TextList& options, bool byFunctionNumber)
{
    list.shown = true;
    for (std::size_t i = 0; i < options.size(); ++i)
        list.Add(options[i], byFunctionNumber ? functionValue(options, i) : static_cast<int>(i));
}

// The second state must be the one that adds the offset (closed or active low), because
// encodeEntries tests for entry 1 of this list.
void fillTwoStates(ChoiceList& list, const UiTextTable* texts, int first, int second, bool secondChosen)
{
    list.shown = true;
    list.Add(UiText(texts, first), 0);
    list.Add(UiText(texts, second), 1);
    list.selected = secondChosen ? 1 : 0;
}

// The comparison is strict: a caller that wants the offset itself to count as closed passes offset
// - 1. With an offset of 100, the value 100 becomes 0 when `above` is 99 and stays 100 when
// `above` is 100.
int reducedAbove(int value, int offset, int above) { return value > above ? value - offset : value; }

// A negative raw value means that no value is known, so the field opens empty instead of showing a
// minus number.
std::string numberText(int raw, int decimals)
{
    return raw < 0 ? std::string() : ValueFormat::NumberText(raw, decimals);
}

// ---- parameters ---------------------------------------------------------------------------------

void numberInputs(ParamEditorForm& form, const strParamRec& rec)
{
    // The decimals and the range text travel with the form, so that encoding and the later check
    // use the same ones as the text shown here.
    form.encoding = Encoding::Number;
    form.decimals = rec.MinUnit;
    form.area = rec.Area;
    form.edit1 = {true, numberText(rec.CurValue, rec.MinUnit)};
    form.unit1 = rec.UnitName;
}

void twoPartInputs(ParamEditorForm& form, const strParamRec& rec, bool time, const UiTextTable* texts)
{
    form.encoding = time ? Encoding::HourMinute : Encoding::MonthDay;
    // Both parts share one decimal word: 1230 opens as 12 and 30. The split must mirror the part x
    // 100 + part that OK builds.
    form.edit1 = {true, rec.CurValue < 0 ? std::string() : platform::formatInt(rec.CurValue / 100)};
    form.edit2 = {true, rec.CurValue < 0 ? std::string() : platform::formatInt(rec.CurValue % 100)};
    form.unit1 = UiText(texts, time ? kUiPairHour : kUiPairMonth);
    form.unit2 = UiText(texts, time ? kUiPairMinute : kUiPairDay);
}

void optionInputs(ParamEditorForm& form, const strParamRec& rec)
{
    form.encoding = Encoding::Option;
    fillEveryOption(form.list1, rec.AreaTexts, false);
    // The entries stand for their places from 0 up, so a negative (unknown) value or one past the
    // last option leaves nothing chosen.
    form.list1.selected = form.list1.IndexOfValue(rec.CurValue);
}

void optionPairInputs(ParamEditorForm& form, const strParamRec& rec, bool fromCurrent, int secondLabel,
                      const UiTextTable* texts)
{
    // Both lists offer the same options; only their places in the word differ, the first counting
    // hundreds.
    form.encoding = Encoding::OptionPair;
    fillEveryOption(form.list1, rec.AreaTexts, false);
    fillEveryOption(form.list2, rec.AreaTexts, false);
    form.listLabel1 = UiText(texts, kUiFirstPart);
    form.listLabel2 = UiText(texts, secondLabel);
    // A current value of 203 selects entries 2 and 3. Without `fromCurrent`, or with an unknown
    // value, both lists start at their first entry, or at none when there are no options.
    if (fromCurrent && rec.CurValue >= 0) {
        form.list1.selected = form.list1.IndexOfValue(rec.CurValue / 100);
        form.list2.selected = form.list2.IndexOfValue(rec.CurValue % 100);
    } else {
        form.list1.selected = form.list1.texts.empty() ? -1 : 0;
        form.list2.selected = form.list2.texts.empty() ? -1 : 0;
    }
}

void paramInputs(ParamEditorForm& form, const ParamEditorInput& input, const strParamRec& rec)
{
    const UiTextTable* texts = input.texts;
    // The same Kind number means different inputs in the two protocols: 20 is month and day here
    // but an option pair in the extended switch below. The two switches can't be merged. A kind
    // named in neither keeps Encoding::NoInput, so OK is refused for it.
    if (!models::UsesExtendedProtocol(input.deviceKind)) {
        switch (rec.Kind) {
        case 0:
        case 10:
        case 11:
        case 17:
            numberInputs(form, rec);
            // Number kinds show the factory value with its unit and return at once, since the
            // assignment after the switch would overwrite it without the unit.
            form.factory = input.factoryText + rec.UnitName;
            return;
        case 1:
        case 12:
        case 13:
            optionInputs(form, rec);
            break;
        case 25:
            optionPairInputs(form, rec, true, kUiSecondPart, texts);
            break;
        case 20:
        case 21:
            twoPartInputs(form, rec, rec.Kind == 21, texts);
            break;
        default:
            break;
        }
        form.factory = input.factoryText;
        return;
    }
    // No factory text is set in this branch: valuesIntoCaptions takes it straight from the input
    // and clears the field.
    switch (rec.Kind) {
    case 0:
    case 16:
    case 17:
    case 18:
    case 26:
        numberInputs(form, rec);
        break;
    case 1:
        optionInputs(form, rec);
        break;
    case 23:
    case 24:
        twoPartInputs(form, rec, rec.Kind == 24, texts);
        break;
    case 20:
        optionPairInputs(form, rec, false, kUiSecondPart, texts);
        break;
    case 21:
        // The typed part takes the place of list 1, which stays hidden, and the option goes into
        // list 2. A value of 1203 opens as 12 typed and the entry with value 3.
        form.encoding = Encoding::TypedAndOption;
        fillEveryOption(form.list2, rec.AreaTexts, false);
        form.listLabel1 = UiText(texts, kUiFirstPart);
        form.listLabel2 = UiText(texts, kUiOptionPart);
        form.edit1 = {true, rec.CurValue < 0 ? std::string() : platform::formatInt(rec.CurValue / 100)};
        form.list2.selected = rec.CurValue < 0 ? -1 : form.list2.IndexOfValue(rec.CurValue % 100);
        break;
    default:
        break;
    }
}

// ---- terminals ----------------------------------------------------------------------------------

// The entry of a terminal's own function: the option of that number, else the option at that
// place; -1 when there is none.
int ownEntry(const ChoiceList& list, const TextList& options, int own)
{
    // An unknown value selects nothing; it must not reach the cast to an unsigned size below.
    if (own < 0)
        return -1;
    const int byNumber = list.IndexOfValue(own);
    if (byNumber >= 0 || static_cast<std::size_t>(own) >= options.size())
        return byNumber;
    // The value is taken as a place when no entry has it as its number. With options numbered 0, 5
    // and 7, a stored 2 matches no number, so place 2 is used and the entry for 7 is selected,
    // provided it was offered.
    return list.IndexOfValue(functionValue(options, static_cast<std::size_t>(own)));
}

// Whether one of the first `count` rows of the table holds `value` (as `stored` gives it).
template <class Stored>
bool takenByOther(std::span<const strBitParamRec> table, const strBitParamRec& own, std::size_t count, int value,
                  Stored stored)
{
    // The table may be shorter than the count asked for, or empty, in which case nothing is taken.
    const std::size_t n = std::min(count, table.size());
    // The record's own row is skipped by address, not by content. `own` must therefore be an
    // element of the shown table itself; with a copy, its own function would count as taken by
    // another row. Rows with an unknown value take nothing.
    for (std::size_t i = 0; i < n; ++i)
        if (&table[i] != &own && table[i].CurValue >= 0 && stored(table[i].CurValue) == value)
            return true;
    return false;
}

// Device kinds 1, 2 and 4, input terminals: option 0, the always-offered one, the own
// function and every function no other of the first rows carries.
void inputFunctions(ParamEditorForm& form, const ParamEditorInput& input, const strBitParamRec& bit, int offset,
                    int alwaysOffered)
{
    const TextList& options = bit.AreaTexts;
    const bool kind1 = models::InZunt0408Family(input.deviceKind);
    const bool ownThree = kind1 && bit.AddrLo >= kOwnThreeFirst && bit.AddrLo <= kOwnThreeLast;
    // Decides where the closed contact starts: at the offset itself for device kind 1, just above
    // it for kinds 2 and 4. The reduction, the contact list and the factory text below all use
    // this one limit, so they agree on the state.
    const int above = kind1 ? offset - 1 : offset;
    const int own = bit.CurValue < 0 ? -1 : reducedAbove(bit.CurValue, offset, above);
    // Device kind 1 compares the other rows as they are stored; kinds 2 and 4 after their own reduction.
    const auto stored = [&](int value) { return kind1 ? value : reducedAbove(value, offset, above); };
    form.list1.shown = true;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        const bool offered =
            index == 0 || index == own || (!ownThree && index == alwaysOffered)
            || !takenByOther(input.shownBits, bit, ownThree ? kOwnThreeRecords : kInputRecords, index, stored);
        if (offered)
            form.list1.Add(options[i], functionValue(options, i));
    }
    form.list1.selected = ownEntry(form.list1, options, own);
    form.encoding = Encoding::Terminal;
    // Set for the own-three inputs too, but without effect there: their list 2 stays hidden, and
    // both encodeEntries and FormAccepts apply the offset only when it is shown.
    form.closedOffset = offset;
    if (!ownThree)
        fillTwoStates(form.list2, input.texts, kUiNormallyOpen, kUiNormallyClosed, bit.CurValue > above);

    // For the own-three inputs the factory value is a place in the option list and has no contact.
    // For the others it is reduced like the current value, and its contact is named after the
    // function.
    const int factory = bit.FactoryValue;
    const int factoryFunction = reducedAbove(factory, offset, above);
    if (ownThree)
        form.factory = optionOrNone(input.texts, options, factory);
    else
        form.factory = numberedOrNone(input.texts, options, factoryFunction) + " -- "
                       + UiText(input.texts, factory > above ? kUiNormallyClosed : kUiNormallyOpen);
}

// Device kind 1, output levels: active low is + the closed-input offset above 300 (304 is a
// function itself).
void levelFunctions(ParamEditorForm& form, const ParamEditorInput& input, const strBitParamRec& bit)
{
    // A value of exactly 300 stays as it is and 301 is the first to be reduced. 304 is left out of
    // both tests below, because it would otherwise be read as some other function at active low.
    const int offset = models::ClosedInputOffset(input.deviceKind);
    const auto reduced = [offset](int value) {
        return value > kLevelThreshold && value != kLevelFunction ? value - offset : value;
    };
    const auto activeLow = [](int value) { return value > kLevelThreshold && value != kLevelFunction; };
    const TextList& options = bit.AreaTexts;
    const int own = bit.CurValue < 0 ? -1 : reduced(bit.CurValue);
    form.list1.shown = true;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The function number is what is compared with the other rows here, where inputFunctions
        // compares the option's place.
        const int number = functionValue(options, i);
        if (i == 0 || number == own || !takenByOther(input.shownBits, bit, kLevelRecords, number, reduced))
            form.list1.Add(options[i], number);
    }
    if (own >= 0)
        form.list1.selected = form.list1.IndexOfValue(own);
    form.encoding = Encoding::Terminal;
    form.closedOffset = offset;
    // Makes the encoder follow the same rule as the reduction above: function 304 is not below
    // 300, so choosing active low with it still writes 304, without the offset.
    form.closedBelow = kLevelThreshold;
    fillTwoStates(form.list2, input.texts, kUiActiveHigh, kUiActiveLow, bit.CurValue >= 0 && activeLow(bit.CurValue));
    // The factory field tells the factory setting's level.
    form.factory = numberedOrNone(input.texts, options, reduced(bit.FactoryValue)) + " -- "
                   + UiText(input.texts, activeLow(bit.FactoryValue) ? kUiActiveLow : kUiActiveHigh);
}

void extTerminalFunctions(ParamEditorForm& form, const ParamEditorInput& input, const strBitParamRec& bit)
{
    const TextList& options = bit.AreaTexts;
    // The closed contact starts at the offset itself here, hence the offset - 1 passed to each
    // reduction.
    const int offset = models::ClosedInputOffset(input.deviceKind);
    const int own = bit.CurValue < 0 ? -1 : reducedAbove(bit.CurValue, offset, offset - 1);
    // Rows of these kinds may share a function. For the other kinds a function is withheld when
    // another shown row of the same Kind carries it; rows of other kinds don't count, and the
    // whole table is searched, not just its first rows.
    const bool everyOption = bit.Kind == 4 || bit.Kind == 6 || bit.Kind == 8 || bit.Kind == 10;
    const auto sameKindUses = [&](int index) {
        for (const strBitParamRec& other : input.shownBits)
            if (&other != &bit && other.Kind == bit.Kind && other.CurValue >= 0
                && reducedAbove(other.CurValue, offset, offset - 1) == index)
                return true;
        return false;
    };
    form.list1.shown = true;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        // Kind 3 rows are offered places 4 to 7 even when another row uses them. The record's own
        // function stays in the list so that the form can show it as selected.
        const bool always =
            index == 0 || everyOption || (index != 0 && index == own) || (bit.Kind == 3 && index >= 4 && index <= 7);
        if (always || !sameKindUses(index))
            form.list1.Add(options[i], functionValue(options, i));
    }
    form.list1.selected = ownEntry(form.list1, options, own);
    form.encoding = Encoding::Terminal;
    form.closedOffset = offset;
    // Kinds outside this set, and kind 5 rows with a high Id, leave list 2 hidden, so OK writes
    // the bare function number for them.
    const bool contact = bit.Kind == 3 || bit.Kind == 5 || bit.Kind == 6 || bit.Kind == 9 || bit.Kind == 10;
    if (contact && !(bit.Kind == kExtLevelKind && bit.Id > kExtLevelIdLimit))
        fillTwoStates(form.list2, input.texts, kUiNormallyOpen, kUiNormallyClosed, bit.CurValue >= offset);
}

void bitInputs(ParamEditorForm& form, const ParamEditorInput& input, const strBitParamRec& bit)
{
    const TextList& options = bit.AreaTexts;
    if (models::UsesExtendedProtocol(input.deviceKind)) {
        // The free-contact rule of kind 6 waits for the user's choice: the form opens with the
        // stored contact, so OK on an unchanged form writes the value it opened with.
        extTerminalFunctions(form, input, bit);
        return;
    }
    // From here on only the register protocol is left. Its kind 3 rows are inputs, and kind 5 is
    // an output level on device kind 1 alone.
    const bool kind1 = models::InZunt0408Family(input.deviceKind);
    if (bit.Kind == 3) {
        inputFunctions(form, input, bit, models::ClosedInputOffset(input.deviceKind),
                       kind1 ? kAlwaysOffered1 : kAlwaysOffered24);
        return;
    }
    if (kind1 && bit.Kind == 5) {
        levelFunctions(form, input, bit);
        return;
    }
    // Outputs (and the other kinds of kinds 2 and 4): every function.
    form.encoding = Encoding::Option;
    // Device kind 1 stores the function number and the others the option's place, so the entry
    // values must differ in the same way for the stored value to be found.
    fillEveryOption(form.list1, options, kind1);
    if (kind1) {
        // On device kind 1 an unknown or unlisted value opens on the first entry, so OK on the
        // untouched form writes that entry's value. On the other kinds nothing is chosen, and OK
        // is refused until the user picks an entry.
        form.list1.selected = bit.CurValue < 0 ? -1 : form.list1.IndexOfValue(bit.CurValue);
        if (form.list1.selected < 0 && !form.list1.texts.empty())
            form.list1.selected = 0;
        form.factory = numberedOrNone(input.texts, options, bit.FactoryValue);
    } else {
        form.list1.selected = form.list1.IndexOfValue(bit.CurValue);
        form.factory = optionOrNone(input.texts, options, bit.FactoryValue);
    }
}

// Device kind 3 shows the values in the captions themselves.
void valuesIntoCaptions(ParamEditorForm& form, const ParamEditorInput& input)
{
    // Has to run last: it joins the finished fields to their labels and then empties them, so a
    // field filled later would appear beside its caption as well. The current-value caption keeps
    // its bare label, and form.area is left alone because FormAccepts reads it.
    const UiTextTable* texts = input.texts;
    const bool fromBit = input.bit != nullptr;
    form.valuesInCaptions = true;
    form.captions[kCapGroup] = withColon(texts, fromBit ? kUiColumnGroup : kUiParamGroup) + form.group;
    form.captions[kCapCode] = withColon(texts, kUiColumnFunCode) + form.code;
    form.captions[kCapName] = withColon(texts, kUiParamName) + form.name;
    form.captions[kCapRange] = withColon(texts, kUiColumnRange) + form.range;
    form.captions[kCapModifyMode] = withColon(texts, kUiColumnChangeMode) + form.modifyMode;
    form.captions[kCapFactory] = withColon(texts, kUiColumnFactoryValue) + input.factoryText;
    form.group.clear();
    form.code.clear();
    form.name.clear();
    form.range.clear();
    form.modifyMode.clear();
    form.factory.clear();
}

// Tests the entry's place, not its value, so it relies on the first option of that record being
// the one to refuse.
bool isMotorTypeRefused(const ParamEditorInput& input, const EditorEntries& entries)
{
    return input.param != nullptr && input.param->FunCode == kMotorTypeCode && input.engineKnown
           && entries.chosen1 == 0;
}

std::optional<int> valueOf(const ChoiceList& list, int chosen)
{
    // A hidden list gives no value even when an index was read back from it, and neither does an
    // index outside the list.
    if (!list.shown || chosen < 0 || static_cast<std::size_t>(chosen) >= list.values.size())
        return std::nullopt;
    return list.values[static_cast<std::size_t>(chosen)];
}

std::optional<int> encodeEntries(const ParamEditorForm& form, const EditorEntries& entries)
{
    switch (form.encoding) {
    case Encoding::Number:
        return EncodeNumber(entries.typed1, form.area, form.decimals);
    case Encoding::MonthDay:
        return EncodeTwoParts(entries.typed1, entries.typed2, PartPair::MonthDay);
    case Encoding::HourMinute:
        return EncodeTwoParts(entries.typed1, entries.typed2, PartPair::HourMinute);
    case Encoding::Option:
        return valueOf(form.list1, entries.chosen1);
    case Encoding::OptionPair: {
        const std::optional<int> a = valueOf(form.list1, entries.chosen1);
        const std::optional<int> b = valueOf(form.list2, entries.chosen2);
        // A second part above 99 would spill into the hundreds: 2 and 105 would give 305, which
        // reads back as 3 and 5.
        if (!a || !b || *b > 99 || *a * 100 + *b > kMaxRawWord)
            return std::nullopt;
        return *a * 100 + *b;
    }
    case Encoding::TypedAndOption: {
        // List 1 is hidden for this encoding, so only chosen2 counts.
        const std::optional<int> b = valueOf(form.list2, entries.chosen2);
        return b ? EncodeTypedPart(entries.typed1, *b) : std::nullopt;
    }
    case Encoding::Terminal: {
        const std::optional<int> number = valueOf(form.list1, entries.chosen1);
        if (!number)
            return std::nullopt;
        // The first entry writes 0 whatever number its text carries and whichever contact is
        // chosen; FormAccepts has a matching case for 0.
        if (entries.chosen1 == 0)
            return 0;
        // A disabled list 2 counts as open even if its second entry was read back, which is what
        // OnFunctionChosen relies on when it locks the contact.
        const bool closed = form.list2.shown && form.list2.enabled && entries.chosen2 == 1;
        const bool offsetApplies = form.closedBelow == 0 || *number < form.closedBelow;
        // With an offset of 100, function 5 gives 5 when open and 105 when closed, unless
        // closedBelow rules the offset out for that function.
        const int raw = *number + (closed && offsetApplies ? form.closedOffset : 0);
        if (raw < 0 || raw > kMaxRawWord)
            return std::nullopt;
        return raw;
    }
    // A record without inputs has nothing to encode, so OK ends as Invalid, although FormAccepts
    // would let any word pass for it.
    case Encoding::NoInput:
        break;
    }
    return std::nullopt;
}

// The row the terminal editor edits for a parameter record whose value it sets: the
// register-protocol terminals (parameter Kinds 3 to 5; on the ZUNT0612 models Kind 5 is the
// output-logic word) and the extended protocol's (Kinds 3 to 10; Kind 11 is the function-bits
// word). Bit words have none: their editor keeps the bits it does not name, so the word bounds them.
std::optional<strBitParamRec> terminalRowOf(int deviceKind, const strParamRec& rec)
{
    if (models::UsesExtendedProtocol(deviceKind)) {
        if (!modelload::IsExtBitRow(rec.Kind) || rec.Kind == kExtFunctionBitsKind)
            return std::nullopt;
        return modelload::ExtBitRowOf(rec, nullptr);
    }
    if (!modelload::IsRegisterBitRow(rec.Kind) || (models::InZunt0612Family(deviceKind) && rec.Kind == PK_BITS_C))
        return std::nullopt;
    return modelload::RegisterBitRowOf(rec, deviceKind, nullptr);
}

} // namespace

// Entries should be added through here only: texts and values must stay the same length, since an
// index into one is used on the other.
void ChoiceList::Add(std::string text, int value)
{
    texts.push_back(std::move(text));
    values.push_back(value);
}

// When several entries share a value the first one is returned.
int ChoiceList::IndexOfValue(int value) const
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

int FunctionNumberOf(const std::string& optionText)
{
    // The colon may be at index 6 at most, so no more than six digits are read and the sum can't
    // overflow an int. "12:Name" gives 12, while ":Name", "A1:Name" and a text without a colon
    // give -1.
    const std::size_t colon = optionText.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6)
        return -1;
    int number = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = optionText[i];
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// The parameter record wins if both pointers are set. With neither, the form keeps its defaults,
// which are not editable and have no input.
ParamEditorForm BuildParamEditorForm(const ParamEditorInput& input)
{
    ParamEditorForm form;
    const UiTextTable* texts = input.texts;
    for (int c = 0; c < kCaptionCount; ++c)
        form.captions[static_cast<std::size_t>(c)] = withColon(texts, kCaptionTexts[c]);
    if (input.param != nullptr) {
        const strParamRec& rec = *input.param;
        form.group = rec.FunGroup;
        form.name = rec.Name;
        form.code = rec.FunCode;
        form.range = rec.Area;
        SetModifyMode(form, rec.Operate, input.running, texts);
        paramInputs(form, input, rec);
    } else if (input.bit != nullptr) {
        const strBitParamRec& bit = *input.bit;
        form.group = bit.GroupLabel;
        form.name = bit.Name;
        form.code = bit.FunCode;
        SetModifyMode(form, bit.Operate, input.running, texts);
        bitInputs(form, input, bit);
    }
    // Comes after both branches because it moves their finished texts into the captions.
    if (models::UsesExtendedProtocol(input.deviceKind))
        valuesIntoCaptions(form, input);
    return form;
}

// Reads list1.selected, so the new choice must be in the form before the call. The limit of 2 is
// an entry position; it equals the option's place because kind 6 rows are offered every option.
void OnFunctionChosen(const ParamEditorInput& input, ParamEditorForm& form)
{
    if (!models::UsesExtendedProtocol(input.deviceKind) || input.bit == nullptr
        || input.bit->Kind != kExtFreeContactKind || !form.list2.shown)
        return;
    if (form.list1.selected >= 2) {
        form.list2.selected = 0;
        form.list2.enabled = false;
    } else {
        // Unlocks the contact but doesn't bring back an earlier closed choice: after a locked
        // function the list stays at normally open until the user changes it.
        form.list2.enabled = true;
    }
}

OkResult EncodeParamEditor(const ParamEditorInput& input, const ParamEditorForm& form, const EditorEntries& entries)
{
    // The refusals come in a fixed order: a record that may not be changed is reported as such
    // before its entries are looked at, and the motor-type rule comes before any encoding. `raw`
    // has a meaning only with Encoded.
    if (!form.editable)
        return {OkOutcome::NotEditable, 0};
    if (isMotorTypeRefused(input, entries))
        return {OkOutcome::MotorTypeKnown, 0};
    const std::optional<int> raw = encodeEntries(form, entries);
    if (!raw || !FormAccepts(form, *raw))
        return {OkOutcome::Invalid, 0};
    return {OkOutcome::Encoded, *raw};
}

bool FormAccepts(const ParamEditorForm& form, long long raw)
{
    // Must come first: the value arrives as a long long and is narrowed to int just below.
    if (!FitsParamWord(raw))
        return false;
    const int value = static_cast<int>(raw);
    const auto offers = [](const ChoiceList& list, int v) { return list.shown && list.IndexOfValue(v) >= 0; };
    switch (form.encoding) {
    case Encoding::Number:
        return WithinRange(raw, form.area, form.decimals);
    case Encoding::MonthDay:
        return PartsWithin(raw, PartPair::MonthDay);
    case Encoding::HourMinute:
        return PartsWithin(raw, PartPair::HourMinute);
    case Encoding::Option:
        return offers(form.list1, value);
    case Encoding::OptionPair:
        // Splits the word as encodeEntries joined it: 205 needs an entry with value 2 in list 1
        // and one with value 5 in list 2.
        return offers(form.list1, value / 100) && offers(form.list2, value % 100);
    case Encoding::TypedAndOption:
        // Only the option part is held against a list; the typed part is bounded by the word check
        // alone.
        return offers(form.list2, value % 100);
    case Encoding::Terminal: {
        // 0 is what the first entry encodes to, so it passes even when that entry's own number is
        // something else.
        if (value == 0 && !form.list1.values.empty())
            return true;
        // A plain function number, meaning an open or active-high contact, passes without looking
        // at list 2.
        if (offers(form.list1, value))
            return true;
        // The first entry always gives 0: it takes no contact.
        const int open = value - form.closedOffset;
        // Undoes the closed offset under the same closedBelow rule as the encoder. With an offset
        // of 100, the value 105 passes if list 2 is shown and 5 is an entry after the first.
        const bool offsetApplies = form.closedBelow == 0 || open < form.closedBelow;
        return form.list2.shown && form.closedOffset > 0 && offsetApplies && form.list1.IndexOfValue(open) > 0;
    }
    case Encoding::NoInput:
        return true;
    }
    return false;
}

bool EditorAcceptsValue(int deviceKind, const strParamRec& rec, long long raw)
{
    // Texts, running state and factory cell keep their defaults, since FormAccepts reads none of
    // them. It doesn't read form.editable either, so a value for a read-only record is judged by
    // its size and choices alone.
    ParamEditorInput input;
    input.deviceKind = deviceKind;
    // The row is a local that input.bit points into, so it has to live until the form has been
    // built.
    const std::optional<strBitParamRec> terminal = terminalRowOf(deviceKind, rec);
    if (terminal) {
        // The terminal editor's form with no other row shown: no function counts as taken,
        // since which ones the other terminals carry changes as the table is edited.
        input.bit = &*terminal;
    } else {
        input.param = &rec;
    }
    return FormAccepts(BuildParamEditorForm(input), raw);
}

} // namespace edit
