/*
 * Turns raw integers and float factory settings into cell texts and colour marks. Packed values
 * are split into value / 100 and value % 100, and option indexes go through Option, whose null
 * result the text methods replace with a catalogue text. FactoryRawValue brings a float setting to
 * the integer scale of the current values so that ValueMark can compare them. The only state is a
 * borrowed pointer to the text table, which has to stay alive while texts are fetched.
 */
#include "pages/logic/ValueFormat.h"

#include <cmath>
#include <limits>

#include "datastore/AreaInfSplit.h"
#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace {

// Added before printing and truncating so that a value stored as 0.5 in a float is not shown
// or taken as 0.4999.
constexpr double kNudge = 0.000005;

// Callers cap decimals at 9; powers of ten in that range are exact in a double, so the repeated
// product adds no error.
double PowerOfTen(int decimals)
{
    double p = 1.0;
    for (int i = 0; i < decimals; ++i)
        p *= 10.0;
    return p;
}

// Casting a double outside the int range is undefined, so such values are pinned to the nearest
// limit and NaN becomes 0. A fraction is cut toward zero.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

const std::string& ValueFormat::Ui(int index) const { return UiText(uiTexts_, index); }

std::string ValueFormat::NumberText(long long raw, int decimals)
{
    if (decimals <= 0)
        return platform::formatInt(raw);
    // The nudge is finer than the last shown digit only up to four decimals.
    const int shown = decimals > 9 ? 9 : decimals;
    const double nudge = shown <= 4 ? kNudge : 0.0;
    return platform::formatFixed(static_cast<double>(raw) / PowerOfTen(shown) + nudge, shown);
}

std::string ValueFormat::StepText(int decimals)
{
    if (decimals <= 0)
        return "1";
    const int shown = decimals > 9 ? 9 : decimals;
    // Three decimals give two zeros, hence "0.001".
    return "0." + std::string(static_cast<std::size_t>(shown - 1), '0') + "1";
}

// FactoryRawValue applies no decimals to these kinds. A whole-number kind left out of the list
// would have its setting multiplied by its MinUnit power and then compare wrongly in ValueMark.
bool ValueFormat::IsWholeNumberKind(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 12:
    case 13:
    case 15:
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 30:
        return true;
    default:
        return false;
    }
}

int ValueFormat::FactoryRawValue(const strParamRec& rec)
{
    // A float holds 0.7 as about 0.69999999, which times 10 would be cut to 6; with the nudge
    // added it comes out as 7.
    const double factory = static_cast<double>(rec.ValueV) + kNudge;
    if (IsWholeNumberKind(rec.Kind))
        return TruncateToInt(factory);
    const int decimals = rec.MinUnit < 0 ? 0 : (rec.MinUnit > 9 ? 9 : rec.MinUnit);
    return TruncateToInt(factory * PowerOfTen(decimals) + kNudge);
}

ColorRef ValueFormat::ValueMark(long long current, long long reference, long long factoryRaw)
{
    // The reference takes precedence over the factory value: current 5, reference 4 and factory 5
    // give red, not black.
    if (current != reference)
        return kMarkRed;
    return current == factoryRaw ? kMarkBlack : kMarkBlue;
}

std::string ValueFormat::FactoryNumberText(float factoryValue, int decimals)
{
    if (factoryValue < 0.0f)
        return "Null";
    const double shown = static_cast<double>(factoryValue) + kNudge;
    // Without decimals the fraction is cut, not rounded, so 7.9 shows as 7.
    if (decimals <= 0)
        return platform::formatInt(TruncateToInt(shown));
    return platform::formatFixed(shown, decimals > 9 ? 9 : decimals);
}

// The result points into options and is valid only while that list is alive and unchanged. The
// comparison is signed, so a negative index is rejected instead of wrapping to a huge one.
const std::string* ValueFormat::Option(const TextList& options, long long index)
{
    if (index < 0 || index >= static_cast<long long>(options.size()))
        return nullptr;
    return &options[static_cast<std::size_t>(index)];
}

std::string ValueFormat::OptionOrUnknown(const TextList& options, long long index) const
{
    const std::string* text = Option(options, index);
    return text != nullptr ? *text : Ui(kUiNoOption);
}

std::string ValueFormat::OptionValuePart(const TextList& options, long long index) const
{
    const std::string* text = Option(options, index);
    // Only a found option is split at its label; the replacement text is returned whole.
    return text != nullptr ? AreaInfSplit::ItemWithoutLabel(*text) : Ui(kUiNoOption);
}

// The flag changes just the two words, not the split: 1230 gives 12, first word, 30, second word.
std::string ValueFormat::TwoPart(long long value, bool secondForm) const
{
    const UiTextId first = secondForm ? kUiPairHour : kUiPairMonth;
    const UiTextId second = secondForm ? kUiPairMinute : kUiPairDay;
    return platform::formatInt(value / 100) + Ui(first) + platform::formatInt(value % 100) + Ui(second);
}

int ValueFormat::OptionPairLimit(int deviceKind)
{
    if (models::InZunt0408Family(deviceKind))
        return 19;
    if (models::InZunt0612Family(deviceKind))
        return 23;
    return -1;
}

std::string ValueFormat::OptionPair(const TextList& options, long long value, int limit) const
{
    long long high = value / 100;
    long long low = value % 100;
    // The halves are capped separately: with limit 19, the value 2507 selects options 19 and 7.
    // After the cap, an index can still be past the end of a shorter option list and then gives
    // the replacement text.
    if (limit >= 0) {
        high = high > limit ? limit : high;
        low = low > limit ? limit : low;
    }
    return OptionValuePart(options, high) + " " + OptionValuePart(options, low);
}

std::string ValueFormat::FaultCode(const TextList& options, long long value) const
{
    // 1203 gives 12, the separator and option 3.
    return platform::formatInt(value / 100) + Ui(kUiFaultFloorSeparator) + OptionOrUnknown(options, value % 100);
}

std::string ValueFormat::BitWord(long long value) { return platform::formatInt(value) + " (Bits)"; }

std::string ValueFormat::OperateModeText(int operate) const
{
    if (operate == OP_ANYTIME)
        return Ui(kUiOperateAnytime);
    if (operate == OP_STOPPED)
        return Ui(kUiOperateStopped);
    // Also the result for a mode value that matches neither test above.
    return Ui(kUiOperateReadOnly);
}

const std::string& ValueFormat::TerminalStateText(bool active) const
{
    return Ui(active ? kUiTerminalActive : kUiTerminalInactive);
}

const std::string& ValueFormat::TerminalLogicText(bool normallyClosed) const
{
    return Ui(normallyClosed ? kUiNormallyClosed : kUiNormallyOpen);
}
