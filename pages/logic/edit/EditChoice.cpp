/*
 * Decides which editor a chosen row opens and which record it edits, and gives the address a
 * record is written to. ChooseEditor sends the group view to the parameter table and the other
 * views to the bit table, where the model family sets how the row is matched. A default EditChoice
 * means that no record was found or that the row cannot be edited.
 */
#include "pages/logic/edit/EditChoice.h"

#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace edit {

namespace {

constexpr int kBitWordKind = 2;
constexpr int kExtBitListKind = 15;
constexpr int kBitsCKind = 5;
constexpr int kOutputLogicRecord = 24;
constexpr int kOutputLogicRows = 8;
const std::string kFunctionBitsCode = "FU-29";

template <class Rec, class Field>
int findFrom(std::span<const Rec> table, int start, const std::string& value, Field field)
{
    // A negative start means no search. Otherwise the search runs to the end of the table, not
    // just to the end of a group.
    if (start < 0)
        return -1;
    for (std::size_t i = static_cast<std::size_t>(start); i < table.size(); ++i)
        if (table[i].*field == value)
            return static_cast<int>(i);
    return -1;
}

// The third member tells the tables apart: true for an index into the parameter table, false for
// one into the bit table.
EditChoice fromParam(int index, Editor editor, bool notice = false) { return {editor, notice, true, index}; }

EditChoice fromBits(int index, Editor editor) { return {editor, false, false, index}; }

EditChoice groupChoice(int deviceKind, const std::string& code, const ShownTables& shown)
{
    const int index = findFrom(shown.params, shown.groupStart, code, &strParamRec::FunCode);
    if (index < 0)
        return {};
    const strParamRec& rec = shown.params[static_cast<std::size_t>(index)];
    const bool ext = models::UsesExtendedProtocol(deviceKind);
    const bool notice = ext ? rec.Kind >= 3 && rec.Kind <= 11 : rec.Kind >= 3 && rec.Kind <= 5;
    // A read-only record opens no editor, but its index and notice are still returned, unlike for
    // a code that is not found.
    if (rec.Operate == OP_READONLY)
        return fromParam(index, Editor::None, notice);
    const bool bitWord = rec.Kind == kBitWordKind || (ext && rec.Kind == kExtBitListKind);
    return fromParam(index, bitWord ? Editor::BitWord : Editor::SingleParam, notice);
}

} // namespace

EditChoice ChooseEditor(int deviceKind, int editView, int row, const std::string& code, const ShownTables& shown)
{
    if (code.empty() || editView == kViewNothing || row < 0)
        return {};
    if (editView == kViewGroup)
        return groupChoice(deviceKind, code, shown);
    const std::span<const strBitParamRec> bits = shown.bits;
    if (models::InZunt0408Family(deviceKind)) {
        // For this family the row itself is the index into the bit table and the code is not
        // compared. The cast cannot wrap, because negative rows were turned away above.
        if (static_cast<std::size_t>(row) >= bits.size())
            return {};
        return fromBits(row, Editor::SingleParam);
    }
    if (models::InZunt0612Family(deviceKind)) {
        if (editView == kViewTerminalFirst) {
            // Here the code is matched against the record's Name, not its FunCode.
            const int index = findFrom(bits, 0, code, &strBitParamRec::Name);
            return index < 0 ? EditChoice{} : fromBits(index, Editor::SingleParam);
        }
        // The first eight rows of this view all open the same record, 24, as one whole word; a
        // table too short to hold it gives no editor.
        if (editView == kViewOutputLogic && row < kOutputLogicRows
            && static_cast<std::size_t>(kOutputLogicRecord) < bits.size())
            return fromBits(kOutputLogicRecord, Editor::BitWord);
        return {};
    }
    if (models::UsesExtendedProtocol(deviceKind)) {
        const bool functionBits = editView == kViewFunctionBits;
        // The function-bits view looks for the fixed code whatever code the row carries, so each
        // of its rows leads to the same word.
        const int index = findFrom(bits, 0, functionBits ? kFunctionBitsCode : code, &strBitParamRec::FunCode);
        if (index < 0 || bits[static_cast<std::size_t>(index)].Operate == OP_READONLY)
            return {};
        return fromBits(index, functionBits ? Editor::BitWord : Editor::SingleParam);
    }
    return {};
}

WriteAddress WriteAddressOf(const strParamRec& rec) { return {rec.Id, rec.AddrHi, rec.AddrLo}; }

WriteAddress WriteAddressOf(const strBitParamRec& rec, int deviceKind)
{
    if (models::UsesExtendedProtocol(deviceKind))
        return {rec.Id, rec.AddrHi, rec.AddrLo};
    // Outside the extended protocol the first member is 0, and the record's Id is not used.
    return {0, rec.AddrHi, rec.AddrLo};
}

int FindBitsModeRecord(std::span<const strParamRec> table, const std::string& code, int deviceKind)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        const strParamRec& rec = table[i];
        // The code alone does not settle it: a record with the right code but another kind is
        // passed over and the search goes on. Kind 5 counts as a bit word only for ZUNT0612, as in
        // SnapshotCells::ValueText.
        if (rec.FunCode == code
            && (rec.Kind == kBitWordKind || (models::InZunt0612Family(deviceKind) && rec.Kind == kBitsCKind)))
            return static_cast<int>(i);
    }
    return -1;
}

// Must keep the form SnapshotCells gives such values, so that 5 reads "5(Bits)" in both places.
std::string BitsModeCellText(int value) { return platform::formatInt(value) + "(Bits)"; }

} // namespace edit
