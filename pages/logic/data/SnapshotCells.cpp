/*
 * Decides which records of a snapshot table take a row, and turns their raw values into cell texts
 * and colour marks. Number kinds are scaled by MinUnit decimals and get a unit; the other kinds go
 * through ValueText, where kind and model together choose the form. Factory settings are stored as
 * floats in shown units, so FactoryRaw first brings them to the raw scale of CurValue, and both
 * the factory text of the non-number kinds and the blue mark rest on it. A negative CurValue means
 * that there is no value.
 */
#include "pages/logic/data/SnapshotCells.h"

#include <cmath>
#include <algorithm>
#include <limits>

#include "datastore/AreaInfSplit.h"
#include "pages/logic/ValueFormat.h"
#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace {

// The nudges keep a value stored as 0.5 in a float from showing or counting as 0.4999.
constexpr double kFactoryNudge = 0.000005;
constexpr float kShownNudge = 0.000004f;

// The marked forms of the bit-input kinds add the model's closed-input offset (and the ZUNT0408
// family's call inputs add it from 300 on, except 304, which is marked as it is).
constexpr long long kCallMarkFrom = 300;
constexpr long long kCallMarkedAsIs = 304;

double PowerOfTen(int decimals)
{
    double p = 1.0;
    for (int i = 0; i < decimals; ++i)
        p *= 10.0;
    return p;
}

// Cuts towards zero and holds the result within the int range. The limits are tested before the
// cast because converting NaN or a double that is too large to an integer is undefined in C++.
long long Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<long long>(value);
}

std::string Fixed(double value, int decimals) { return platform::formatFixed(value, decimals > 9 ? 9 : decimals); }

} // namespace

bool SnapshotCells::OptionNumber(const std::string& option, long long& number)
{
    std::size_t end = option.find(':');
    // find gives npos, the largest value, for a colon that is absent, so the smaller of the two
    // positions is the first colon of either form. In "3:abc" the number is read from "3"; a text
    // that begins with the colon is refused.
    end = std::min(end, option.find(AreaInfSplit::kFullWidthColon));
    if (end == std::string::npos || end == 0)
        return false;
    return platform::parseInt(std::string_view(option).substr(0, end), number);
}

int SnapshotCells::OptionIndexOfNumber(const TextList& options, long long n)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        long long number = 0;
        if (OptionNumber(options[i], number) && number == n)
            return static_cast<int>(i);
    }
    return -1;
}

bool SnapshotCells::IsShown(const strParamRec& rec, int engine)
{
    if (rec.Kind == PK_HIDDEN)
        return false;
    // Each known motor type hides the kinds of the other one. With ENGINE_UNKNOWN neither test
    // applies, and the records of both types are shown.
    if (engine == ENGINE_ASYNC && (rec.Kind == PK_NUMBER_SYNC || rec.Kind == PK_OPTION_SYNC))
        return false;
    if (engine == ENGINE_SYNC && (rec.Kind == PK_NUMBER_ASYNC || rec.Kind == PK_OPTION_ASYNC))
        return false;
    return true;
}

std::vector<int> SnapshotCells::GroupRows(std::span<const strParamRec> table, const std::string& group, int engine)
{
    std::vector<int> rows;
    std::size_t i = 0;
    while (i < table.size() && table[i].FunGroup != group)
        ++i;
    // Stops at the first record of another group, so the records of a group must lie together in
    // the table; a later run under the same name is not reached. An unknown group gives an empty
    // list.
    for (; i < table.size() && table[i].FunGroup == group; ++i)
        if (IsShown(table[i], engine))
            rows.push_back(static_cast<int>(i));
    return rows;
}

bool SnapshotCells::IsNumberKind(int kind)
{
    switch (kind) {
    case PK_NUMBER:
    case PK_NUMBER_ASYNC:
    case PK_NUMBER_SYNC:
    case 17:
    case PK_PAIR_A:
    case PK_PAIR_B:
    case PK_HIDDEN:
        return true;
    default:
        return false;
    }
}

long long SnapshotCells::FactoryRaw(const strParamRec& rec)
{
    const double factory = static_cast<double>(rec.ValueV) + kFactoryNudge;
    if (!IsNumberKind(rec.Kind) || rec.MinUnit <= 0)
        return Truncate(factory);
    // The nudge must be added before the scaling: 0.7 in a float is about 0.69999999, which would
    // give 6 with one decimal, but with the nudge it gives 7.
    return Truncate(factory * PowerOfTen(rec.MinUnit > 9 ? 9 : rec.MinUnit));
}

std::string SnapshotCells::CurrentText(const strParamRec& rec, int model) const
{
    if (rec.CurValue < 0)
        return {};
    // Option and bit values carry no decimals, so the raw value goes to ValueText as it is.
    if (!IsNumberKind(rec.Kind))
        return ValueText(rec, model, rec.CurValue);
    const int d = rec.MinUnit;
    if (d <= 0)
        return platform::formatInt(rec.CurValue) + rec.UnitName;
    if (d > 4)
        return ValueFormat::NumberText(rec.CurValue, d) + rec.UnitName;
    // Shown as the single-precision number the value has always been kept as.
    const float shown = static_cast<float>(static_cast<double>(rec.CurValue) / PowerOfTen(d)) + kShownNudge;
    // With MinUnit 2, a raw 1234 becomes 12.34 before the unit is added. The nudge is smaller than
    // half a step of the fourth decimal, the finest one shown here.
    return Fixed(static_cast<double>(shown), d) + rec.UnitName;
}

std::string SnapshotCells::FactoryText(const strParamRec& rec, int model) const
{
    if (!IsNumberKind(rec.Kind))
        return ValueText(rec, model, FactoryRaw(rec));
    return Fixed(static_cast<double>(rec.ValueV), rec.MinUnit < 0 ? 0 : rec.MinUnit) + rec.UnitName;
}

ColorRef SnapshotCells::ShownMark(const strParamRec& rec)
{
    // The test for a negative value comes first, so a record without a value stays black instead
    // of counting as changed.
    return rec.CurValue >= 0 && rec.CurValue != FactoryRaw(rec) ? kMarkBlue : kMarkBlack;
}

ColorRef SnapshotCells::EditedMark(const strParamRec& rec)
{
    // The stored value takes precedence over the factory one: a value edited back to the factory
    // setting is still red while it differs from RefValue.
    return rec.CurValue != rec.RefValue ? kMarkRed : ShownMark(rec);
}

std::string SnapshotCells::OptionText(const TextList& options, long long index) const
{
    const std::string* text = ValueFormat::Option(options, index);
    return text != nullptr ? *text : platform::formatInt(index);
}

std::string SnapshotCells::OptionTextAfterColon(const TextList& options, long long index) const
{
    const std::string* text = ValueFormat::Option(options, index);
    return text != nullptr ? AreaInfSplit::ItemWithoutLabel(*text) : platform::formatInt(index);
}

std::string SnapshotCells::ValueText(const strParamRec& rec, int model, long long raw) const
{
    const auto flagged = [this](const std::string& text, bool marked, UiTextId markedText, UiTextId plainText) {
        return text + " -- " + UiText(uiTexts_, marked ? markedText : plainText);
    };
    if (rec.Kind == PK_INTEGER || (rec.Kind == PK_BITS_C && models::InZunt0612Family(model)))
        return platform::formatInt(raw) + "(Bits)";
    if (rec.Kind == PK_BITS_A && (models::InZunt0612Family(model) || models::InZunt0408Family(model))) {
        const long long offset = models::ClosedInputOffset(model);
        // The families differ at the offset itself: a raw value equal to it is still unmarked for
        // ZUNT0612 but already marked for ZUNT0408. SnapshotValueEditor::Prepare draws the same
        // borders, and the two must change together.
        const bool marked = models::InZunt0612Family(model) ? raw > offset : raw >= offset;
        return flagged(OptionText(rec.AreaTexts, marked ? raw - offset : raw), marked, kUiNormallyClosed,
                       kUiNormallyOpen);
    }
    if (rec.Kind == PK_BITS_B && models::InZunt0408Family(model)) {
        // Searched from the end, so the last option wins when two carry the same number.
        for (std::size_t i = rec.AreaTexts.size(); i-- > 0;) {
            long long number = 0;
            if (OptionNumber(rec.AreaTexts[i], number) && number == raw)
                return rec.AreaTexts[i];
        }
        return platform::formatInt(raw);
    }
    if (rec.Kind == PK_BITS_C && models::InZunt0408Family(model)) {
        const bool marked = raw >= kCallMarkFrom;
        // 304 gets the active-low text like its neighbours but keeps its number, since the offset
        // is not taken off it.
        const long long number = marked && raw != kCallMarkedAsIs ? raw - models::ClosedInputOffset(model) : raw;
        return flagged(platform::formatInt(number), marked, kUiActiveLow, kUiActiveHigh);
    }
    // Two values are packed in decimal: raw 512 shows 5 before the separator and 12 after it,
    // followed by the text of option 12.
    if (rec.Kind == PK_FAULT)
        return platform::formatInt(raw / 100) + UiText(uiTexts_, kUiFaultFloorSeparator) + "- "
               + platform::formatInt(raw % 100) + ":" + OptionText(rec.AreaTexts, raw % 100);
    // The hundreds come first in the text: raw 203 shows option 2, then option 3.
    if (rec.Kind == PK_OPTION_PAIR)
        return OptionTextAfterColon(rec.AreaTexts, raw / 100) + ":" + OptionTextAfterColon(rec.AreaTexts, raw % 100);
    return OptionText(rec.AreaTexts, raw);
}
