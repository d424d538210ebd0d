/*
 * Builds the terminal lists of the device kinds and keeps their cells up to date. Each family has
 * three steps: a fill appends the rows with names and factory texts, an update rewrites the cells
 * that depend on current values and live states, and a texts method gathers strings for each
 * column. The update finds its cells by row number alone, so it has to get the same records in the
 * same order as the fill did before it. Where a value also codes the contact type, one at or above
 * the closed-input offset means normally closed.
 */
#include "pages/logic/param/TerminalListFiller.h"

#include <algorithm>

#include "datastore/AreaInfSplit.h"
#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace {

// Columns of the kind-1 and kinds-2/4 lists (list kinds 2 to 5).
constexpr int kColName = 0;
constexpr int kColState = 1;
constexpr int kColLogic = 2;
constexpr int kColValue = 3;
constexpr int kColFactory = 4;
// The second and third kind-1 lists have no logic column.
constexpr int kColShortValue = 2;
constexpr int kColShortFactory = 3;
// Columns of the kind-3 group list (list kind 1) and of its bit list (list kind 6).
constexpr int kExtColCode = 0;
constexpr int kExtColGroup = 1;
constexpr int kExtColName = 2;
constexpr int kExtColState = 3;
constexpr int kExtColLogic = 4;
constexpr int kExtColValue = 5;
constexpr int kExtColFactory = 6;
constexpr int kExtColOperate = 7;
constexpr int kBitColState = 2;

// The group label of a bit kind 3..10 is the text of that kind's bit group.
constexpr int kFirstLabelledKind = 3;

// The closed-input offsets of the models whose lists these are; kinds 2 and 4 share one list.
constexpr int kKind1ClosedOffset = models::ClosedInputOffset(DM_ZUNT0408);
constexpr int kKind24ClosedOffset = models::ClosedInputOffset(DM_ZUNT0612);
// The lists of kinds 2 and 4 are read with one offset, so the build stops if the two models ever
// differ.
static_assert(kKind24ClosedOffset == models::ClosedInputOffset(DM_ZUNT0612_40FLOOR));
constexpr int kExtClosedOffset = models::ClosedInputOffset(DM_ZUNT0920);
constexpr int kKind1LevelFill = 310;    // third kind-1 list: the fill's threshold
constexpr int kKind1LevelRefresh = 301; // and the refresh's
constexpr int kLogicRows = 24;          // the inputs whose contact type the lists show
constexpr std::size_t kKind24WordRecord = 24;
// In the live table, rows 11 and 12 serve for their area texts, which name the bits, and rows 6
// and 7 for their values, which hold the states.
constexpr std::size_t kKind24InputNamesRow = 11;
constexpr std::size_t kKind24OutputNamesRow = 12;
constexpr std::size_t kKind24InputWordRow = 6;
constexpr std::size_t kKind24OutputWordRow = 7;
constexpr int kWordBits = 16;
constexpr int kWordLogicBits = 8;

// Shown as plain text in a cell that has nothing to tell; an unread live state gives an empty text
// instead.
const std::string kNull = "Null";

// A value below the offset, an unread -1 included, comes back unchanged. With an offset of 100,
// say, 107 gives 7 and 7 stays 7.
int Reduced(int value, int offset) { return value >= offset ? value - offset : value; }

// Whether a bit row belongs to the kind-3 group of bit kinds a and b (b = 0: none).
bool InGroup(const strBitParamRec& bit, int kindA, int kindB)
{
    // Without the test for 0, a one-kind group would also take in rows whose Kind is 0.
    return bit.Kind == kindA || (kindB != 0 && bit.Kind == kindB);
}

// A state-word value as 16 bits; nothing when not read yet.
bool WordOf(std::span<const strRealTimeRec> realTime, std::size_t row, int& word)
{
    if (row >= realTime.size() || realTime[row].Value < 0)
        return false;
    word = realTime[row].Value;
    return true;
}

} // namespace

TerminalListFiller::BitFlags TerminalListFiller::SetBitFlags(int value)
{
    BitFlags flags{};
    // Bit i goes to flag i: 5 sets flags 0 and 2. An unread -1 would set all sixteen, which is why
    // the updates test for a negative value before they call this.
    for (int i = 0; i < kWordBits; ++i)
        flags[static_cast<std::size_t>(i)] = ((value >> i) & 1) != 0;
    return flags;
}

void TerminalListFiller::SetState(ListContent& list, int row, int column, bool active) const
{
    list.SetText(row, column, format_.TerminalStateText(active));
    // SetText takes row then column, the colour table column then row; a swap would still compile,
    // since both arguments are ints.
    list.Colors().SetCellText(column, row, ValueFormat::TerminalStateMark(active));
}

void TerminalListFiller::SetLiveState(ListContent& list, int row, int column, std::uint8_t liveState) const
{
    // An unread state blanks the text and leaves the colour mark as it was. Any other value except
    // 0 counts as active.
    if (liveState == kLiveStateNotRead) {
        list.SetText(row, column, std::string());
        return;
    }
    SetState(list, row, column, liveState != 0);
}

void TerminalListFiller::SetLogic(ListContent& list, int row, int column, bool normallyClosed) const
{
    list.SetText(row, column, format_.TerminalLogicText(normallyClosed));
    list.Colors().SetCellText(column, row, normallyClosed ? kMarkBlack : kMarkBlue);
}

const std::string* TerminalListFiller::NumberedOption(const TextList& options, long long number)
{
    // Searches by the number in front of the colon, not by position, so 12 finds "12:Run" wherever
    // it stands. Options without a colon or with a label that is no number are passed over, and
    // the first match wins. The result points into options and lives only as long as that list
    // does.
    for (const std::string& option : options) {
        const std::size_t colon = option.find(':');
        long long label = 0;
        if (colon != std::string::npos && platform::parseInt(std::string_view(option).substr(0, colon), label)
            && label == number)
            return &option;
    }
    return nullptr;
}

std::string TerminalListFiller::OptionTail(const TextList& options, long long index) const
{
    // The tail keeps its colon so that a caller can put another number in front: "7:Run" gives
    // ":Run", and a raw value of 107 can then be shown as "107:Run". An index without an option
    // gives the no-option text, and an option without a colon is returned whole.
    const std::string* option = ValueFormat::Option(options, index);
    if (option == nullptr)
        return format_.Ui(kUiNoOption);
    const std::size_t colon = option->find(':');
    return colon == std::string::npos ? *option : option->substr(colon);
}

// ---- device kind 1 ------------------------------------------------------------------------------

int TerminalListFiller::FillKindParamList(ListContent& list, int listNumber, std::span<const strBitParamRec> rows) const
{
    // Marks from an earlier fill go first. Rows are appended after whatever the list holds, while
    // the update pairs row i with record i, so the list has to be empty when the fill starts.
    list.Colors().ClearCellText();
    const std::string& open = format_.TerminalLogicText(false);
    const std::string& closed = format_.TerminalLogicText(true);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const strBitParamRec& bit = rows[i];
        const int row = list.InsertRow(list.RowCount(), bit.Name);
        const int v = bit.FactoryValue;
        if (listNumber == kFirstList) {
            if (static_cast<int>(i) < kLogicRows) {
                const bool nc = v >= kKind1ClosedOffset;
                list.SetText(row, kColLogic, nc ? closed : open);
                list.SetText(row, kColFactory,
                             format_.OptionOrUnknown(bit.AreaTexts, Reduced(v, kKind1ClosedOffset)) + "--"
                                 + (nc ? closed : open));
            } else {
                // The update does not touch these two cells beyond row 23, so Null stays.
                list.SetText(row, kColState, kNull);
                list.SetText(row, kColLogic, kNull);
                list.SetText(row, kColFactory, format_.OptionOrUnknown(bit.AreaTexts, v));
            }
        } else if (listNumber == kSecondList) {
            const std::string* option = NumberedOption(bit.AreaTexts, v);
            list.SetText(row, kColShortFactory, option != nullptr ? *option : format_.Ui(kUiNoOption));
        } else {
            const bool low = v >= kKind1LevelFill;
            const int function = low ? v - kKind1ClosedOffset : v;
            const std::string& level = format_.Ui(low ? kUiActiveLow : kUiActiveHigh);
            list.SetText(row, kColState, level);
            const std::string* option = NumberedOption(bit.AreaTexts, function);
            // Only the label of the option goes into the cell: "7:Run" gives "7--" and the level
            // text.
            list.SetText(row, kColShortFactory,
                         (option != nullptr ? option->substr(0, option->find(':')) : format_.Ui(kUiNoOption)) + "--"
                             + level);
        }
    }
    // A listNumber of 0, 1 or 2 gives 3, 4 or 5, and one outside that span is clamped to its
    // nearest end.
    return 3 + std::clamp(listNumber, 0, 2);
}

void TerminalListFiller::UpdateKindParamValues(ListContent& list, int listNumber,
                                               std::span<const strBitParamRec> rows) const
{
    for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < list.RowCount(); ++i) {
        const strBitParamRec& bit = rows[i];
        const int v = bit.CurValue;
        // An unread value leaves the whole row as it was, live state included.
        if (v < 0)
            continue;
        const int row = static_cast<int>(i);
        // Black for a value at its factory setting, blue for a changed one.
        const ColorRef factoryMark = v == bit.FactoryValue ? kMarkBlack : kMarkBlue;
        if (listNumber == kFirstList) {
            if (row < kLogicRows) {
                SetLiveState(list, row, kColState, bit.bLiveState);
                list.Colors().SetCellText(kColValue, row, factoryMark);
                const bool nc = v >= kKind1ClosedOffset;
                SetLogic(list, row, kColLogic, nc);
                // A closed contact shows its raw number with the text of the reduced option, so
                // the number stays the one held in the record.
                list.SetText(row, kColValue,
                             nc ? platform::formatInt(v) + OptionTail(bit.AreaTexts, v - kKind1ClosedOffset)
                                : format_.OptionOrUnknown(bit.AreaTexts, v));
                list.Colors().SetCellText(kColFactory, row,
                                          bit.FactoryValue < kKind1ClosedOffset ? kMarkBlue : kMarkBlack);
            } else {
                list.Colors().SetCellText(kColValue, row, ValueFormat::ValueMark(v, bit.RefValue, bit.FactoryValue));
                list.SetText(row, kColValue, format_.OptionOrUnknown(bit.AreaTexts, v));
            }
        } else if (listNumber == kSecondList) {
            SetLiveState(list, row, kColState, bit.bLiveState);
            list.Colors().SetCellText(kColShortValue, row, factoryMark);
            const std::string* option = NumberedOption(bit.AreaTexts, v);
            list.SetText(row, kColShortValue, option != nullptr ? *option : format_.Ui(kUiNoOption));
        } else {
            list.Colors().SetCellText(kColShortValue, row, factoryMark);
            const bool low = v >= kKind1LevelRefresh;
            const int function = low ? v - kKind1ClosedOffset : v;
            // The state column of this list shows the active level coded in the value; bLiveState
            // is not used.
            list.SetText(row, kColState, format_.Ui(low ? kUiActiveLow : kUiActiveHigh));
            const std::string* option = NumberedOption(bit.AreaTexts, function);
            // Here the reduced number is printed, not the raw one, followed by the option text
            // without its own label.
            list.SetText(row, kColShortValue,
                         option != nullptr
                             ? platform::formatInt(function) + ":" + AreaInfSplit::ItemWithoutLabel(*option)
                             : format_.Ui(kUiNoOption));
        }
    }
}

TerminalListFiller::ColumnTexts TerminalListFiller::KindListTexts(int listNumber,
                                                                  std::span<const strBitParamRec> rows) const
{
    const std::string& open = format_.TerminalLogicText(false);
    const std::string& closed = format_.TerminalLogicText(true);
    const std::string& noOption = format_.Ui(kUiNoOption);
    // The first list has the extra logic column; with four columns the kColShort indexes apply,
    // and kColFactory would lie outside.
    ColumnTexts texts(listNumber == kFirstList ? 5 : 4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const strBitParamRec& bit = rows[i];
        texts[kColName].push_back(bit.Name);
        const bool logicRow = static_cast<int>(i) < kLogicRows;
        // Option k of the row; one past the last stands for a value that names none.
        for (long long k = 0; k <= static_cast<long long>(bit.AreaTexts.size()); ++k) {
            const std::string option = format_.OptionOrUnknown(bit.AreaTexts, k);
            if (listNumber == kFirstList) {
                texts[kColValue].push_back(option);
                if (logicRow) {
                    // The form the update writes for a closed contact: the raw number, then the
                    // tail of option k.
                    texts[kColValue].push_back(platform::formatInt(k + kKind1ClosedOffset)
                                               + OptionTail(bit.AreaTexts, k));
                    // The fill can join either contact type to an option, so both are listed.
                    texts[kColFactory].push_back(option + "--" + open);
                    texts[kColFactory].push_back(option + "--" + closed);
                } else {
                    texts[kColFactory].push_back(option);
                }
            } else if (listNumber == kSecondList) {
                texts[kColShortValue].push_back(option);
                texts[kColShortFactory].push_back(option);
            } else {
                const std::string* numbered = ValueFormat::Option(bit.AreaTexts, k);
                texts[kColShortValue].push_back(numbered != nullptr ? numbered->substr(0, numbered->find(':')) + ":"
                                                                          + AreaInfSplit::ItemWithoutLabel(*numbered)
                                                                    : noOption);
                const std::string label = numbered != nullptr ? numbered->substr(0, numbered->find(':')) : noOption;
                for (const int level : {kUiActiveLow, kUiActiveHigh})
                    texts[kColShortFactory].push_back(label + "--" + format_.Ui(level));
            }
        }
    }
    if (listNumber == kThirdList) {
        texts[kColState] = {format_.Ui(kUiActiveLow), format_.Ui(kUiActiveHigh)};
    } else {
        // Null is for the first list, whose rows from 24 on have no state.
        texts[kColState] = {format_.TerminalStateText(true), format_.TerminalStateText(false), kNull};
    }
    if (listNumber == kFirstList)
        texts[kColLogic] = {open, closed, kNull};
    return texts;
}

// ---- device kinds 2 and 4 -----------------------------------------------------------------------

int TerminalListFiller::FillKindParamListB(ListContent& list, int listNumber, std::span<const strBitParamRec> bits,
                                           std::span<const strRealTimeRec> realTime) const
{
    list.Colors().ClearCellText();
    const std::string& open = format_.TerminalLogicText(false);
    const std::string& closed = format_.TerminalLogicText(true);
    if (listNumber == kFirstList) {
        for (std::size_t i = 0; i < bits.size(); ++i) {
            const strBitParamRec& bit = bits[i];
            // Word records get no row, so from here on a row number can be smaller than the table
            // index i. The update has to skip the same records to stay in step.
            if (bit.Kind == PK_BITS_C)
                continue;
            const int row = list.InsertRow(list.RowCount(), bit.Name);
            // The contact type comes from bValueForm here, where nonzero means open, while the
            // update works it out from the value. The limit of 24 is tested on the table index,
            // not on the row.
            list.SetText(row, kColLogic,
                         bit.Kind == PK_BITS_A && static_cast<int>(i) < kLogicRows
                             ? (bit.bValueForm != 0 ? open : closed)
                             : kNull);
            if (bit.CurValue >= 0)
                list.SetText(row, kColValue,
                             format_.OptionOrUnknown(bit.AreaTexts, Reduced(bit.CurValue, kKind24ClosedOffset)));
            const int w = bit.FactoryValue;
            const bool nc = w >= kKind24ClosedOffset;
            list.SetText(row, kColFactory,
                         format_.OptionOrUnknown(bit.AreaTexts, Reduced(w, kKind24ClosedOffset)) + "--"
                             + (nc ? closed : open));
        }
        return 3;
    }
    const std::size_t namesRow = listNumber == kSecondList ? kKind24InputNamesRow : kKind24OutputNamesRow;
    const TextList noNames;
    const TextList& names = namesRow < realTime.size() ? realTime[namesRow].AreaTexts : noNames;
    // The bits come from the factory value at first and from the current value on update. Without
    // the record all bits are 0, which reads as closed.
    const BitFlags logic = SetBitFlags(kKind24WordRecord < bits.size() ? bits[kKind24WordRecord].FactoryValue : 0);
    // Sixteen rows are made even when names are missing, so that row b stands for bit b in the
    // update.
    for (int b = 0; b < kWordBits; ++b) {
        const std::string* name = ValueFormat::Option(names, b);
        const int row =
            list.InsertRow(list.RowCount(), name != nullptr ? AreaInfSplit::ItemWithoutLabel(*name) : std::string());
        if (listNumber == kSecondList)
            list.SetText(row, kColLogic,
                         b < kWordLogicBits ? (logic[static_cast<std::size_t>(b)] ? open : closed) : kNull);
        else
            list.SetText(row, kColState, kNull);
    }
    return listNumber == kSecondList ? 4 : 5;
}

void TerminalListFiller::UpdateKindParamValuesB(ListContent& list, int listNumber, std::span<const strBitParamRec> bits,
                                                std::span<const strRealTimeRec> realTime) const
{
    if (listNumber == kFirstList) {
        int row = 0;
        for (std::size_t i = 0; i < bits.size() && row < list.RowCount(); ++i) {
            const strBitParamRec& bit = bits[i];
            if (bit.Kind == PK_BITS_C)
                continue;
            // The row is counted before the test for an unread value; otherwise each later record
            // would be written one row too high.
            const int thisRow = row++;
            const int v = bit.CurValue;
            if (v < 0)
                continue;
            SetLiveState(list, thisRow, kColState, bit.bLiveState);
            list.Colors().SetCellText(kColValue, thisRow, ValueFormat::ValueMark(v, bit.RefValue, bit.FactoryValue));
            list.Colors().SetCellText(kColFactory, thisRow,
                                      bit.FactoryValue < kKind24ClosedOffset ? kMarkBlue : kMarkBlack);
            int reduced = v;
            // As in the fill, the test is on the table index i, since thisRow falls behind it
            // after a skipped record.
            if (static_cast<int>(i) < kLogicRows) {
                const bool nc = v >= kKind24ClosedOffset;
                SetLogic(list, thisRow, kColLogic, nc);
                reduced = Reduced(v, kKind24ClosedOffset);
            } else {
                list.SetText(thisRow, kColLogic, kNull);
            }
            // The raw number is shown for open contacts too, where kind 1 shows the option text
            // itself.
            list.SetText(thisRow, kColValue, platform::formatInt(v) + OptionTail(bit.AreaTexts, reduced));
        }
        return;
    }
    const int rows = std::min(kWordBits, list.RowCount());
    if (listNumber == kSecondList && kKind24WordRecord < bits.size() && bits[kKind24WordRecord].CurValue >= 0) {
        const BitFlags logic = SetBitFlags(bits[kKind24WordRecord].CurValue);
        // A set bit means open and SetLogic asks for closed, hence the negation. A word of 5 makes
        // rows 0 and 2 open and rows 1 and 3-7 closed.
        for (int b = 0; b < std::min(kWordLogicBits, rows); ++b)
            SetLogic(list, b, kColLogic, !logic[static_cast<std::size_t>(b)]);
    }
    int word = 0;
    // An unread word keeps the states shown so far. The contact types above are already written,
    // as they rest on another record.
    if (!WordOf(realTime, listNumber == kSecondList ? kKind24InputWordRow : kKind24OutputWordRow, word))
        return;
    const BitFlags states = SetBitFlags(word);
    for (int b = 0; b < rows; ++b) {
        SetState(list, b, kColState, states[static_cast<std::size_t>(b)]);
        if (listNumber == kThirdList)
            list.SetText(b, kColLogic, kNull);
    }
}

TerminalListFiller::ColumnTexts TerminalListFiller::KindListTextsB(int listNumber, std::span<const strBitParamRec> bits,
                                                                   std::span<const strRealTimeRec> realTime) const
{
    const std::string& open = format_.TerminalLogicText(false);
    const std::string& closed = format_.TerminalLogicText(true);
    const std::vector<std::string> states{format_.TerminalStateText(true), format_.TerminalStateText(false), kNull};
    if (listNumber == kFirstList) {
        ColumnTexts texts(5);
        for (std::size_t i = 0; i < bits.size(); ++i) {
            const strBitParamRec& bit = bits[i];
            if (bit.Kind == PK_BITS_C)
                continue;
            texts[kColName].push_back(bit.Name);
            const bool logicRow = static_cast<int>(i) < kLogicRows;
            // Option k of the row; one past the last stands for a value that names none.
            for (long long k = 0; k <= static_cast<long long>(bit.AreaTexts.size()); ++k) {
                const std::string option = format_.OptionOrUnknown(bit.AreaTexts, k);
                const std::string tail = OptionTail(bit.AreaTexts, k);
                // The fill writes the option text and the update the number with its tail. The
                // form with the offset added is for rows whose contact type the update reads from
                // the value.
                texts[kColValue].push_back(option);
                texts[kColValue].push_back(platform::formatInt(k) + tail);
                if (logicRow)
                    texts[kColValue].push_back(platform::formatInt(k + kKind24ClosedOffset) + tail);
                texts[kColFactory].push_back(option + "--" + open);
                texts[kColFactory].push_back(option + "--" + closed);
            }
        }
        texts[kColState] = states;
        texts[kColLogic] = {open, closed, kNull};
        return texts;
    }
    ColumnTexts texts(3);
    const std::size_t namesRow = listNumber == kSecondList ? kKind24InputNamesRow : kKind24OutputNamesRow;
    for (int b = 0; b < kWordBits; ++b) {
        const std::string* name =
            namesRow < realTime.size() ? ValueFormat::Option(realTime[namesRow].AreaTexts, b) : nullptr;
        texts[kColName].push_back(name != nullptr ? AreaInfSplit::ItemWithoutLabel(*name) : std::string());
    }
    texts[kColState] = states;
    texts[kColLogic] =
        listNumber == kSecondList ? std::vector<std::string>{open, closed, kNull} : std::vector<std::string>{kNull};
    return texts;
}

// ---- device kind 3 ------------------------------------------------------------------------------

TerminalListFiller::GroupRows TerminalListFiller::FillGroupParamList(ListContent& list, int kindA, int kindB,
                                                                     std::span<strBitParamRec> table) const
{
    GroupRows group;
    std::size_t first = 0;
    while (first < table.size() && !InGroup(table[first], kindA, kindB))
        ++first;
    // No record of these kinds: the result keeps its default values and the list gets no row.
    if (first == table.size())
        return group;
    group.FirstIndex = static_cast<int>(first);

    // Kind 11 is one record whose bits are shown as rows, one for each option text. RowCount is
    // therefore 1: it counts records, not rows of the list.
    if (kindA == 11) {
        group.EditView = 6;
        group.RowCount = 1;
        for (const std::string& option : table[first].AreaTexts) {
            const int row = list.InsertRow(list.RowCount(), format_.Ui(kUiFunctionBits));
            list.SetText(row, 1, option);
            list.SetText(row, kBitColState, std::string());
        }
        return group;
    }
    const std::string& open = format_.TerminalLogicText(false);
    const std::string& closed = format_.TerminalLogicText(true);
    // The scan goes on to the end of the table and counts each match, but FirstIndex and RowCount
    // describe a single run. The group's records have to stand together for the two to find them
    // all.
    for (std::size_t i = first; i < table.size(); ++i) {
        strBitParamRec& bit = table[i];
        if (!InGroup(bit, kindA, kindB))
            continue;
        const int row = list.InsertRow(list.RowCount(), bit.FunCode);
        ++group.RowCount;
        // Kind 3 gives the text at kUiMainBoardInput and kind 10 the one seven further on, so
        // those eight text numbers have to stay consecutive.
        list.SetText(row, kExtColGroup,
                     bit.Kind >= 3 && bit.Kind <= 10 ? format_.Ui(kUiMainBoardInput + bit.Kind - kFirstLabelledKind)
                                                     : std::string());
        list.SetText(row, kExtColName, bit.Name);
        list.Colors().SetCellText(kExtColName, row, kMarkBlack);
        list.SetText(row, kExtColState, std::string());
        // Kinds 7 and 8 hold a plain number, so they get no contact type and bValueForm stays as
        // it was.
        if (bit.Kind == 7 || bit.Kind == 8) {
            list.SetText(row, kExtColLogic, std::string());
        } else {
            const bool nc = bit.CurValue >= kExtClosedOffset;
            // This writes back into the table, which is why it is not const here. An unread -1
            // lies below the offset and counts as open.
            bit.bValueForm = nc ? 0 : 1;
            list.SetText(row, kExtColLogic, nc ? closed : open);
        }
        list.SetText(row, kExtColValue,
                     bit.bNotAvailable != 0
                         ? format_.Ui(kUiProtected)
                         : format_.OptionOrUnknown(bit.AreaTexts, Reduced(bit.CurValue, kExtClosedOffset)));
        list.SetText(row, kExtColFactory,
                     format_.OptionOrUnknown(bit.AreaTexts, Reduced(bit.FactoryValue, kExtClosedOffset)));
        list.SetText(row, kExtColOperate, format_.OperateModeText(bit.Operate));
    }
    return group;
}

void TerminalListFiller::UpdateGroupParamValues(ListContent& list, std::span<const strBitParamRec> rows) const
{
    if (rows.empty())
        return;
    // The first record decides how the whole span is shown; for kind 11 the rest of it is not
    // looked at.
    if (rows.front().Kind == 11) {
        const strBitParamRec& word = rows.front();
        // Tested before the value, so the protected text shows up even while the word is unread.
        if (word.bNotAvailable != 0) {
            for (int row = 0; row < list.RowCount(); ++row)
                list.SetText(row, kBitColState, format_.Ui(kUiProtected));
            return;
        }
        if (word.CurValue < 0)
            return;
        const BitFlags bitsSet = SetBitFlags(word.CurValue);
        for (int row = 0; row < std::min(list.RowCount(), kWordBits); ++row)
            SetState(list, row, kBitColState, bitsSet[static_cast<std::size_t>(row)]);
        return;
    }
    for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < list.RowCount(); ++i) {
        const strBitParamRec& bit = rows[i];
        const int row = static_cast<int>(i);
        // Also ahead of the test for an unread value, so that a protected row is not left with an
        // old state or contact type.
        if (bit.bNotAvailable != 0) {
            list.SetText(row, kExtColState, std::string());
            list.SetText(row, kExtColLogic, std::string());
            list.SetText(row, kExtColValue, format_.Ui(kUiProtected));
            continue;
        }
        const int v = bit.CurValue;
        if (v < 0)
            continue;
        SetLiveState(list, row, kExtColState, bit.bLiveState);
        list.Colors().SetCellText(kExtColValue, row, ValueFormat::ValueMark(v, bit.RefValue, bit.FactoryValue));
        if (bit.Kind == 7 || bit.Kind == 8) {
            list.SetText(row, kExtColLogic, kNull);
            list.SetText(row, kExtColValue, platform::formatInt(v));
            continue;
        }
        const bool nc = v >= kExtClosedOffset;
        SetLogic(list, row, kExtColLogic, nc);
        const int reduced = Reduced(v, kExtClosedOffset);
        // The test keeps the no-option text alone in its cell: OptionTail returns that same text
        // for a missing option, and the number would end up in front of it.
        list.SetText(row, kExtColValue,
                     ValueFormat::Option(bit.AreaTexts, reduced) != nullptr
                         ? platform::formatInt(v) + OptionTail(bit.AreaTexts, reduced)
                         : format_.Ui(kUiNoOption));
    }
}

TerminalListFiller::ColumnTexts TerminalListFiller::GroupListTexts(int kindA, int kindB,
                                                                   std::span<const strBitParamRec> table) const
{
    const std::string& protectedText = format_.Ui(kUiProtected);
    const std::string& noOption = format_.Ui(kUiNoOption);
    const std::vector<std::string> states{std::string(), format_.TerminalStateText(true),
                                          format_.TerminalStateText(false)};
    // May be the end of the table; the fixed columns are filled all the same.
    const auto first =
        std::find_if(table.begin(), table.end(), [&](const strBitParamRec& bit) { return InGroup(bit, kindA, kindB); });
    if (kindA == 11) {
        ColumnTexts texts(3);
        texts[0] = {format_.Ui(kUiFunctionBits)};
        if (first != table.end())
            texts[1] = first->AreaTexts;
        texts[kBitColState] = states;
        // The update writes the protected text into this column of the bit list, while the other
        // list shows it in the value column.
        texts[kBitColState].push_back(protectedText);
        return texts;
    }
    ColumnTexts texts(8);
    const std::string& open = format_.TerminalLogicText(false);
    const std::string& closed = format_.TerminalLogicText(true);
    for (auto it = first; it != table.end(); ++it) {
        const strBitParamRec& bit = *it;
        if (!InGroup(bit, kindA, kindB))
            continue;
        texts[kExtColCode].push_back(bit.FunCode);
        if (bit.Kind >= 3 && bit.Kind <= 10)
            texts[kExtColGroup].push_back(format_.Ui(kUiMainBoardInput + bit.Kind - kFirstLabelledKind));
        texts[kExtColName].push_back(bit.Name);
        texts[kExtColOperate].push_back(format_.OperateModeText(bit.Operate));
        std::vector<std::string>& values = texts[kExtColValue];
        values.push_back(protectedText);
        const bool plain = bit.Kind == 7 || bit.Kind == 8;
        if (plain)
            values.push_back(platform::formatInt(0xFFFF)); // the widest number a word holds
        // Option k of the row; one past the last stands for a value that names none.
        for (long long k = 0; k <= static_cast<long long>(bit.AreaTexts.size()); ++k) {
            const std::string option = format_.OptionOrUnknown(bit.AreaTexts, k);
            values.push_back(option);
            texts[kExtColFactory].push_back(option);
            // A plain row shows no number with a tail, and the last k has no option to take a tail
            // from.
            if (plain || k == static_cast<long long>(bit.AreaTexts.size()))
                continue;
            const std::string tail = OptionTail(bit.AreaTexts, k);
            // A value at or above the offset is read as closed, so an option index that high does
            // not appear under its own number.
            if (k < kExtClosedOffset)
                values.push_back(platform::formatInt(k) + tail);
            values.push_back(platform::formatInt(k + kExtClosedOffset) + tail);
        }
        values.push_back(noOption);
    }
    texts[kExtColState] = states;
    // The empty text comes from the fill for kinds 7 and 8 and from protected rows, Null from the
    // update of kinds 7 and 8.
    texts[kExtColLogic] = {std::string(), kNull, open, closed};
    return texts;
}
