/*
 * Fills the monitor list in two stages: the insert methods append the item names as rows, then the
 * update methods write the values into those rows on each refresh. The two stages share no row
 * map; they agree only because both walk the tables in the same order and use fixed row numbers
 * for the status word and the fault. The insert must therefore come first, on an empty list, since
 * a value written to a row that does not exist is dropped.
 */
#include "pages/logic/MonitorListFiller.h"

#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace {

const char* YesNo(unsigned word, int bit) { return ((word >> bit) & 1U) != 0 ? "Yes" : "No"; }

// The status-word field texts cover 14 values of bits 4-7 and 6 door codes of bits 8-11.
constexpr unsigned kField1Values = 14;
constexpr unsigned kDoorCodes = 6;

} // namespace

int MonitorListFiller::InsertStateItems(ListContent& list, int deviceKind, std::span<const strRealTimeRec> items,
                                        const strStatusWordText& statusTexts) const
{
    const int before = list.RowCount();
    auto append = [&list](const std::string& name) { list.InsertRow(list.RowCount(), name); };
    // These first rows are appended whatever their kind; the next loop starts behind them so that
    // none appears twice.
    const std::size_t leading = models::InZunt0408Family(deviceKind) ? 0 : kKind24LeadingRows;
    for (std::size_t i = 0; i < leading && i < items.size(); ++i)
        append(items[i].Name);
    for (std::size_t i = leading; i < items.size(); ++i)
        if (IsNumberRow(items[i].Kind))
            append(items[i].Name);
    // One status-word item becomes a block of several list rows, one for each row name, which
    // DecodeStatusWord later fills.
    for (const strRealTimeRec& row : items)
        if (row.Kind == kRowStatusWord)
            for (const std::string& name : statusTexts.RowNames)
                append(name);
    if (models::InZunt0408Family(deviceKind)) {
        // This family finds its fault item by table position, the others by row kind.
        if (items.size() > static_cast<std::size_t>(kKind1FaultRow))
            append(items[kKind1FaultRow].Name);
    } else {
        for (const strRealTimeRec& row : items)
            if (row.Kind == kRowFaultCode)
                append(row.Name);
    }
    return list.RowCount() - before;
}

int MonitorListFiller::InsertStateItemsExt(ListContent& list, std::span<const strExtRealTimeRec> items,
                                           std::span<const strSysRec> status) const
{
    const int before = list.RowCount();
    for (const strExtRealTimeRec& item : items)
        list.InsertRow(list.RowCount(), item.Name);
    for (const strSysRec& item : status)
        list.InsertRow(list.RowCount(), item.Name);
    return list.RowCount() - before;
}

void MonitorListFiller::WriteFaultRow(ListContent& list, int row, const TextList& options, long long code,
                                      const char* separator) const
{
    if (code == 0) {
        // Without a text for code 0 the cell keeps what it showed before.
        if (const std::string* text = ValueFormat::Option(options, 0))
            list.SetText(row, kColValue, *text);
        return;
    }
    // Code 3 with the separator "--" reads "Err3--" followed by the fault's text.
    std::string text = "Err" + platform::formatInt(code);
    // A code the model has no text for is shown by its number alone.
    if (const std::string* name = ValueFormat::Option(options, code))
        text += separator + *name;
    list.SetText(row, kColValue, std::move(text));
}

void MonitorListFiller::UpdateStateValues(ListContent& list, int deviceKind, std::span<const strRealTimeRec> items,
                                          const strStatusWordText& statusTexts, const strRealTimeExtra& extra,
                                          int& doorCode) const
{
    // Counts number rows only, so it matches the inserted rows as long as the leading items, which
    // are inserted unchecked, are number rows too.
    int listRow = 0;
    for (const strRealTimeRec& row : items)
        if (IsNumberRow(row.Kind))
            list.SetText(listRow++, kColValue, ValueFormat::NumberText(row.Value, row.MinUnit) + " " + row.UnitName);

    if (models::InZunt0408Family(deviceKind)) {
        // The target list rows are constants, not counted from the table. Adding a number row to
        // the table shifts the names down but not these values, so the constants must change with
        // it.
        if (items.size() > static_cast<std::size_t>(kKind1StatusRow))
            DecodeStatusWord(list, kKind1StatusLastListRow, doorCode, items[kKind1StatusRow], statusTexts);
        if (items.size() > static_cast<std::size_t>(kKind1FaultRow)) {
            const strRealTimeRec& fault = items[kKind1FaultRow];
            WriteFaultRow(list, kKind1FaultListRow, fault.AreaTexts, fault.Value, "--");
        }
        return;
    }
    for (const strRealTimeRec& row : items)
        if (row.Kind == kRowStatusWord)
            DecodeStatusWord(list, kKind24StatusLastListRow, doorCode, row, statusTexts);
    for (const strRealTimeRec& row : items) {
        if (row.Kind != kRowFaultCode)
            continue;
        // A negative fault code is shown as "Null" and never reaches the option lookup; zero and
        // above go through WriteFaultRow.
        if (extra.FaultCode < 0)
            list.SetText(kKind24FaultListRow, kColValue, "Null");
        else
            WriteFaultRow(list, kKind24FaultListRow, row.AreaTexts, extra.FaultCode, " - ");
    }
}

void MonitorListFiller::UpdateStateValuesExt(ListContent& list, std::span<const strExtRealTimeRec> items,
                                             std::span<const strSysRec> status) const
{
    int row = 0;
    for (const strExtRealTimeRec& item : items)
        list.SetText(row++, kColValue, ValueFormat::NumberText(item.Value, item.MinUnit) + " " + item.UnitName);
    for (const strSysRec& item : status) {
        // The row advances even when no text is found for the value, so the items after it stay on
        // their own rows.
        const int thisRow = row++;
        if (item.Kind == 0) {
            list.SetText(thisRow, kColValue, platform::formatInt(item.Value));
        } else if (const std::string* text = ValueFormat::Option(item.AreaTexts, item.Value)) {
            list.SetText(thisRow, kColValue, *text);
        }
    }
}

// Splits the word into four yes/no bits, two 4-bit fields and two more yes/no bits. For 0x1234,
// bit 2 is Yes and bits 0, 1 and 3 are No, the first field is 3, the door code is 2, bit 12 is Yes
// and bit 13 is No.
void MonitorListFiller::DecodeStatusWord(ListContent& list, int lastRow, int& doorCode, const strRealTimeRec& statusRow,
                                         const strStatusWordText& statusTexts) const
{
    const unsigned word = static_cast<unsigned>(statusRow.Value) & 0xFFFFU;
    // The block is addressed by its last row: eight rows ending at list row 20 would start at 13.
    const int first = lastRow - (kStatusWordRows - 1);
    for (int bit = 0; bit < 4; ++bit)
        list.SetText(first + bit, kColValue, YesNo(word, bit));

    // Values 14 and 15 get the unknown text. A lower value that has no option text leaves the cell
    // unchanged.
    const unsigned field1 = (word >> 4) & 0xFU;
    if (field1 >= kField1Values)
        list.SetText(first + 4, kColValue, format_.Ui(kUiStatusFieldUnknown));
    else if (const std::string* text = ValueFormat::Option(statusTexts.Field1Texts, field1))
        list.SetText(first + 4, kColValue, *text);

    const unsigned field2 = (word >> 8) & 0xFU;
    if (field2 >= kDoorCodes) {
        list.SetText(first + 5, kColValue, format_.Ui(kUiDoorStateUnknown));
    } else {
        // Set only for codes 0 to 5, even if the text is missing; on an unknown code the caller's
        // variable keeps its previous value.
        doorCode = static_cast<int>(field2);
        if (const std::string* text = ValueFormat::Option(statusTexts.Field2Texts, field2))
            list.SetText(first + 5, kColValue, *text);
    }
    list.SetText(first + 6, kColValue, YesNo(word, 12));
    list.SetText(first + 7, kColValue, YesNo(word, 13));
}
