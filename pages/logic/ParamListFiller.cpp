/*
 * Builds the rows of one parameter group and afterwards rewrites only their value column.
 * FillGroupParams inserts the rows and returns where the group's run lies in the table. The two
 * value fills then walk the records of such a run, one for each meaning of the kind codes, and
 * skip hidden records the same way, so row n stands for the n-th shown record throughout. They
 * write only to rows that exist, so the group fill has to come first, on the same records.
 * ValueFormat supplies the texts and marks.
 */
#include "pages/logic/ParamListFiller.h"

#include "datastore/AreaInfSplit.h"
#include "platform/NumberText.h"
#include "records/DeviceModels.h"

// Rows are appended at the end of the list, but the value fills count from row 0, so the list has
// to be empty on entry for the two to line up.
ParamGroupView ParamListFiller::FillGroupParams(ListContent& list, int deviceKind, std::span<const strParamRec> table,
                                                const std::string& group) const
{
    list.Colors().ClearCellText();
    ParamGroupView view;
    std::size_t i = 0;
    while (i < table.size() && table[i].FunGroup != group)
        ++i;
    // An unknown group inserts nothing and returns the default view, with FirstIndex -1 and both
    // counts 0.
    if (i == table.size())
        return view;
    view.FirstIndex = static_cast<int>(i);
    // The run ends at the first record of another group. With groups A, A, B, A in the table,
    // asking for A gives FirstIndex 0 and RecordCount 2.
    for (; i < table.size() && table[i].FunGroup == group; ++i) {
        const strParamRec& rec = table[i];
        // Counted before the hidden check, so that FirstIndex and RecordCount cut the whole run
        // out of the table; the value fills do their own skipping.
        ++view.RecordCount;
        if (rec.Kind == PK_HIDDEN)
            continue;
        const int row = list.InsertRow(list.RowCount(), rec.FunCode);
        list.SetText(row, kColName, rec.Name);
        list.SetText(row, kColRange, rec.Operate == OP_READONLY ? std::string("Null") : rec.Area);
        list.SetText(row, kColValue, std::string());
        list.SetText(row, kColStep, ValueFormat::StepText(rec.MinUnit) + rec.UnitName);
        list.SetText(row, kColFactory, FactoryText(deviceKind, rec));
        list.SetText(row, kColOperate, format_.OperateModeText(rec.Operate));
        ++view.RowCount;
    }
    return view;
}

// Decodes the factory setting from its raw integer form. The same kind number can mean something
// else on an extended-protocol device, which is why that switch comes first; a kind it does not
// list drops through to the common switch.
std::string ParamListFiller::FactoryText(int deviceKind, const strParamRec& rec) const
{
    const int raw = ValueFormat::FactoryRawValue(rec);
    const TextList& options = rec.AreaTexts;
    if (models::UsesExtendedProtocol(deviceKind)) {
        switch (rec.Kind) {
        case 1:
            return format_.OptionOrUnknown(options, raw);
        case 2:
        case 15:
            return ValueFormat::BitWord(raw);
        case 20:
            return format_.OptionValuePart(options, raw / 100) + " " + format_.OptionOrUnknown(options, raw % 100);
        case 25:
            return format_.OptionOrUnknown(options, raw / 100) + " " + format_.OptionOrUnknown(options, raw % 100);
        case 23:
            return format_.TwoPart(raw, false);
        case 24:
            return format_.TwoPart(raw, true);
        default:
            break;
        }
    }
    switch (rec.Kind) {
    case PK_OPTION:
    case PK_OPTION_ASYNC:
    case PK_OPTION_SYNC:
        return format_.OptionOrUnknown(options, raw);
    case PK_INTEGER:
        return ValueFormat::BitWord(raw);
    case PK_OPTION_PAIR:
        return format_.OptionPair(options, raw, -1);
    case PK_FAULT:
        return platform::formatInt(raw) + format_.Ui(kUiFaultFloorSeparator)
               + format_.OptionOrUnknown(options, raw % 100);
    case PK_PAIR_A:
        return format_.TwoPart(raw, false);
    case PK_PAIR_B:
        return format_.TwoPart(raw, true);
    default:
        // Passes the float setting itself, not raw, because the sign decides between a number and
        // "Null".
        return ValueFormat::FactoryNumberText(rec.ValueV, rec.MinUnit);
    }
}

// Expects a value that has been read: negatives are not tested here, and FillParamList filters
// them out before calling. The device kind matters only for the cap on option pairs. A kind
// without a case is a scaled number, so 1234 with MinUnit 2 becomes 12.34.
std::string ParamListFiller::ValueText(int deviceKind, const strParamRec& rec) const
{
    const int v = rec.CurValue;
    switch (rec.Kind) {
    case PK_OPTION:
    case PK_OPTION_ASYNC:
    case PK_OPTION_SYNC:
        return format_.OptionOrUnknown(rec.AreaTexts, v);
    case PK_INTEGER:
        return platform::formatInt(v);
    case PK_OPTION_PAIR:
        return format_.OptionPair(rec.AreaTexts, v, ValueFormat::OptionPairLimit(deviceKind));
    case PK_FAULT:
        return format_.FaultCode(rec.AreaTexts, v);
    case PK_PAIR_A:
        return format_.TwoPart(v, false);
    case PK_PAIR_B:
        return format_.TwoPart(v, true);
    default:
        return ValueFormat::NumberText(v, rec.MinUnit);
    }
}

void ParamListFiller::FillParamList(ListContent& list, int deviceKind, std::span<const strParamRec> group) const
{
    // Marks are rebuilt on each pass. A record skipped below as unread keeps its cell text but has
    // no mark afterwards.
    list.Colors().ClearCellText();
    int row = 0;
    for (const strParamRec& rec : group) {
        if (rec.Kind == PK_HIDDEN)
            continue;
        // The row is taken before the unread check, so a record without a value still holds its
        // place. Read, hidden, unread, read map to row 0, no row, row 1 and row 2.
        const int thisRow = row++;
        if (rec.CurValue < 0 || thisRow >= list.RowCount())
            continue;
        list.SetText(thisRow, kColValue, ValueText(deviceKind, rec));
        if (rec.Kind == PK_FAULT) {
            // Code 0 sets no mark; the clear at the top has already removed a red one from an
            // earlier pass.
            if (rec.CurValue != 0)
                list.Colors().SetCellText(kColValue, thisRow, kMarkRed);
        } else {
            list.Colors().SetCellText(
                kColValue, thisRow,
                ValueFormat::ValueMark(rec.CurValue, rec.RefValue, ValueFormat::FactoryRawValue(rec)));
        }
    }
}

void ParamListFiller::FillParamListExt(ListContent& list, std::span<strParamRec> group) const
{
    // Hidden records take no row, as in the group fill.
    int nextRow = 0;
    for (strParamRec& rec : group) {
        if (rec.Kind == PK_HIDDEN)
            continue;
        const int row = nextRow++;
        // Row numbers only grow, so no later record can fit either.
        if (row >= list.RowCount())
            break;
        // Tested before the unread check, so a protected record shows its notice even when it has
        // no value.
        if (rec.bNotAvailable != 0) {
            list.SetText(row, kColValue, format_.Ui(kUiProtected));
            continue;
        }
        if (rec.CurValue < 0)
            continue;
        const int v = rec.CurValue;
        const TextList& options = rec.AreaTexts;
        std::string text;
        switch (rec.Kind) {
        case 1:
            // Looks the option up directly instead of through OptionOrUnknown, because a missing
            // option must also set the error flag.
            if (ValueFormat::Option(options, v) == nullptr) {
                rec.bValueError = 1;
                text = format_.Ui(kUiNoOption);
            } else {
                text = options[static_cast<std::size_t>(v)];
            }
            break;
        case 2:
        case 15: {
            // A bit word can hold no bit beyond the texts of its bits.
            const std::size_t bits = options.size();
            // With 4 bit texts the limit is 1 << 4 = 16, so 15 passes and 16 is an error. From 31
            // texts on, no non-negative int can be too large, and skipping the test also keeps the
            // shift within range.
            const bool tooLarge = bits < 31 && static_cast<long long>(v) >= (1LL << bits);
            if (tooLarge) {
                rec.bValueError = 1;
                text = format_.Ui(kUiNoOption);
            } else {
                text = platform::formatInt(v);
            }
            break;
        }
        case 20:
            text = format_.OptionOrUnknown(options, v / 100) + " " + format_.OptionOrUnknown(options, v % 100);
            break;
        case 21:
        case 25:
            // Only the lower part is an option index: 302 shows the number 3 and then option 2.
            text = platform::formatInt(v / 100) + " " + format_.OptionOrUnknown(options, v % 100);
            break;
        case 23:
            text = format_.TwoPart(v, false);
            break;
        case 24:
            text = format_.TwoPart(v, true);
            break;
        default:
            text = ValueFormat::NumberText(v, rec.MinUnit);
            break;
        }
        list.SetText(row, kColValue, std::move(text));
        list.Colors().SetCellText(kColValue, row,
                                  ValueFormat::ValueMark(v, rec.RefValue, ValueFormat::FactoryRawValue(rec)));
    }
}
