/*
 * Chooses the controls for editing one snapshot value and turns what the user enters back into a
 * raw value. Prepare sets the mode and takes any closed-input mark off the value, so that the
 * option and the mark can be chosen in separate lists. The caller hands that mode to RawFromLists,
 * which puts the mark back, or uses RawFromTyped for kNumber. Nothing is written to the record
 * here, and a refused entry comes back as an empty optional.
 */
#include "pages/logic/data/SnapshotValueEditor.h"

#include <cctype>
#include <cmath>

#include "datastore/ModelLoadRules.h"
#include "pages/logic/data/SnapshotCells.h"
#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace {

// The marks of the input modes: the closed-input offset of the family each mode edits; the
// ZUNT0408 family marks its call inputs with its offset too, from 300 on (304 as it is).
constexpr long long kInputMark0408 = models::ClosedInputOffset(DM_ZUNT0408);
constexpr long long kInputMark0612 = models::ClosedInputOffset(DM_ZUNT0612);
// RawFromLists gets a mode but no model, so one offset has to serve both ZUNT0612 models; the
// build stops if they ever differ.
static_assert(kInputMark0612 == models::ClosedInputOffset(DM_ZUNT0612_40FLOOR));
constexpr long long kCallMarkFrom = 300;
constexpr long long kCallMarkedAsIs = 304;
constexpr double kNudge = 0.000005;

// The kinds edited by picking one of their option texts: every kind that carries option
// texts except Kind 2, whose texts name bits and which goes through the bit-row editor.
bool IsOptionKind(int kind) { return modelload::HasOptionTexts(kind) && kind != PK_INTEGER; }

// One bound of a range text; a bound that names a parameter ("F0-04") is open.
bool ReadBound(std::string text, bool upper, double& bound)
{
    // Tested before parsing, since a parameter name is no number. In "0~F0-04" the upper bound
    // becomes 65535; a name on the lower side gives 0.
    if (text.find('F') != std::string::npos) {
        bound = upper ? static_cast<double>(SnapshotValueEditor::kRegisterMax) : 0.0;
        return true;
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.erase(text.begin());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return platform::parseDouble(text, bound);
}

// Signs, exponents, blanks and commas are refused, which also rules out negative input. "5." and
// ".5" pass, but a lone "." does not, because at least one digit is needed.
bool IsPlainNumber(const std::string& text)
{
    int digits = 0;
    int points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

// Maps an index outside the list to -1, so callers need only one test before they use it.
int Selected(int index, const TextList& list)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? index : -1;
}

} // namespace

SnapshotValueEditor::Setup SnapshotValueEditor::Prepare(const strParamRec& rec, int model, const std::string& cellText,
                                                        const UiTextTable* uiTexts)
{
    Setup setup;
    // Bit fields (kind 2, and kind 5 of ZUNT0612) go through the bit-row editor: their
    // options name bits, not values.
    if (rec.Operate == OP_READONLY || rec.Kind == PK_INTEGER
        || (rec.Kind == PK_BITS_C && models::InZunt0612Family(model)))
        return setup;
    if (!IsOptionKind(rec.Kind)) {
        setup.mode = kNumber;
        setup.unit = rec.UnitName;
        // An empty unit matches every text and removes nothing. With unit "Hz" the cell "12.5Hz"
        // gives "12.5"; a cell that does not end in the unit is taken whole.
        const bool endsWithUnit =
            cellText.size() >= rec.UnitName.size()
            && cellText.compare(cellText.size() - rec.UnitName.size(), rec.UnitName.size(), rec.UnitName) == 0;
        setup.editText = endsWithUnit ? cellText.substr(0, cellText.size() - rec.UnitName.size()) : cellText;
        return setup;
    }

    long long value = rec.CurValue;
    bool marked = false;
    const long long mark = models::ClosedInputOffset(model);
    if (rec.Kind == PK_BITS_A && models::InZunt0612Family(model)) {
        setup.mode = kInput0612;
        // The mark has to come off before the option lookup below, which would otherwise search
        // for the marked number. The comparisons here and in the next two branches match those of
        // SnapshotCells::ValueText, so the lists agree with the cell.
        marked = value > mark;
        value = marked ? value - mark : value;
    } else if (rec.Kind == PK_BITS_A && models::InZunt0408Family(model)) {
        setup.mode = kInput0408;
        marked = value >= mark;
        value = marked ? value - mark : value;
    } else if (rec.Kind == PK_BITS_C && models::InZunt0408Family(model)) {
        setup.mode = kCall0408;
        marked = value >= kCallMarkFrom;
        value = marked && value != kCallMarkedAsIs ? value - mark : value;
    } else if (rec.Kind == PK_OPTION_PAIR) {
        setup.mode = kPair;
    } else {
        setup.mode = kOption;
    }

    setup.firstList = rec.AreaTexts;
    // For a pair the first list takes the last two digits and the second the hundreds: 203 selects
    // option 3 in the first and option 2 in the second. A number without an option leaves its list
    // at -1, with nothing selected.
    setup.firstSelected = SnapshotCells::OptionIndexOfNumber(rec.AreaTexts, setup.mode == kPair ? value % 100 : value);
    switch (setup.mode) {
    case kInput0408:
    case kInput0612:
        setup.secondList = {UiText(uiTexts, kUiNormallyOpen), UiText(uiTexts, kUiNormallyClosed)};
        setup.secondSelected = marked ? 1 : 0;
        break;
    case kCall0408:
        setup.secondList = {UiText(uiTexts, kUiActiveHigh), UiText(uiTexts, kUiActiveLow)};
        setup.secondSelected = marked ? 1 : 0;
        break;
    case kPair:
        setup.secondList = rec.AreaTexts;
        setup.secondSelected = SnapshotCells::OptionIndexOfNumber(rec.AreaTexts, value / 100);
        break;
    default:
        break;
    }
    return setup;
}

std::optional<long long> SnapshotValueEditor::RawFromLists(int mode, const strParamRec& rec, int first, int second)
{
    first = Selected(first, rec.AreaTexts);
    if (first < 0)
        return std::nullopt;
    long long number = 0;
    const bool numbered = SnapshotCells::OptionNumber(rec.AreaTexts[static_cast<std::size_t>(first)], number);
    switch (mode) {
    case kOption:
        // This mode stores the number in front of the colon, so an option without one cannot be
        // stored.
        return numbered ? std::optional<long long>(number) : std::nullopt;
    case kInput0408:
    case kInput0612: {
        if (second != 0 && second != 1)
            return std::nullopt;
        const long long mark = mode == kInput0408 ? kInputMark0408 : kInputMark0612;
        // Works with the position in the list, and adds the offset only to a position below it.
        return second == 1 && first < mark ? first + mark : first;
    }
    case kCall0408:
        if (!numbered || (second != 0 && second != 1))
            return std::nullopt;
        // A number from 300 on already lies in the marked range, so the offset is not added a
        // second time.
        return second == 1 && number != kCallMarkedAsIs && number < kCallMarkFrom ? number + kInputMark0408 : number;
    case kPair:
        if (Selected(second, rec.AreaTexts) < 0)
            return std::nullopt;
        // Entry 2 of the second list and entry 3 of the first give 203, the order in which Prepare
        // takes a pair apart.
        return 100LL * second + first;
    default:
        return std::nullopt;
    }
}

std::optional<long long> SnapshotValueEditor::RawFromTyped(const strParamRec& rec, const std::string& text)
{
    double value = 0.0;
    if (!IsPlainNumber(text) || !platform::parseDouble(text, value))
        return std::nullopt;
    const std::size_t tilde = rec.Area.find('~');
    double lower = 0.0;
    double upper = 0.0;
    if (tilde == std::string::npos || !ReadBound(rec.Area.substr(0, tilde), false, lower)
        || !ReadBound(rec.Area.substr(tilde + 1), true, upper))
        return std::nullopt;
    // The range is in shown units, so it is compared with the typed value before any scaling; both
    // bounds are allowed.
    if (value < lower || value > upper)
        return std::nullopt;

    long long raw = rec.CurValue;
    if (rec.MinUnit == 0) {
        // Without decimals the part after the point is cut off, not rounded: "12.9" gives 12. ".5"
        // has no whole part and gives 0.
        const std::string whole = text.substr(0, text.find('.'));
        if (whole.empty())
            raw = 0;
        else if (!platform::parseInt(whole, raw))
            return std::nullopt;
    } else if (rec.MinUnit >= 1 && rec.MinUnit <= 4) {
        // Taken as the single-precision number it has always been typed into.
        const double typed = static_cast<double>(static_cast<float>(value));
        // The nudge makes up for what the float loses: 0.7 is held as about 0.69999999, and with
        // one decimal the floor would give 6 instead of 7.
        raw = static_cast<long long>(std::floor((typed + kNudge) * std::pow(10.0, rec.MinUnit)));
    }
    // The range alone does not ensure this, since scaling comes after it: 700 with two decimals
    // passes an open range but gives 70000, more than a register holds.
    if (raw < 0 || raw > kRegisterMax)
        return std::nullopt;
    return raw;
}
