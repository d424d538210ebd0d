/*
 * Builds a bit row from a parameter record, with one function for each protocol family. Both copy
 * the record's fields, turn its factory text into a whole number, derive bValueForm by comparing
 * that number with the model's closed-input offset, and look up a group label by Kind.
 */
#include "datastore/BitRows.h"

#include "datastore/ModelLoadRules.h"
#include "records/DeviceModels.h"

namespace modelload {

strBitParamRec RegisterBitRowOf(const strParamRec& record, int deviceKind, const UiTextTable* texts)
{
    const bool kind1 = models::InZunt0408Family(deviceKind);
    strBitParamRec bit;
    bit.Kind = record.Kind;
    bit.AddrHi = record.AddrHi;
    bit.AddrLo = record.AddrLo;
    bit.FactoryValue = FactoryWhole(record.ValueV, kRegisterFactoryNudge);
    // Other kinds keep the initial bValueForm of the new row.
    if (record.Kind == PK_BITS_A)
        bit.bValueForm = bit.FactoryValue < models::ClosedInputOffset(deviceKind) ? 1 : 0;
    const UiTextId label = record.Kind == PK_BITS_A   ? kUiMainBoardInput
                           : record.Kind == PK_BITS_B ? kUiMainBoardOutput
                                                      : (kind1 ? kUiCallInput : kUiCarTopInput);
    bit.GroupLabel = UiText(texts, label);
    bit.Operate = record.Operate;
    bit.FunCode = record.FunCode;
    bit.Name = record.Name;
    bit.Explan = record.Explan;
    bit.AreaTexts = record.AreaTexts;
    return bit;
}

strBitParamRec ExtBitRowOf(const strParamRec& record, const UiTextTable* texts)
{
    strBitParamRec bit;
    // Kind 3 takes kUiMainBoardInput itself and Kind 11 the id eight after it, so these nine ids
    // must stay consecutive and in Kind order.
    bit.GroupLabel = UiText(texts, kUiMainBoardInput + (record.Kind - kFirstExtBitKind));
    bit.Kind = record.Kind;
    bit.FunCode = record.FunCode;
    bit.Id = record.Id;
    bit.Name = record.Name;
    bit.CurValue = -1;
    bit.AreaTexts = record.AreaTexts;
    bit.FactoryValue = FactoryWhole(record.ValueV, kExtFactoryNudge);
    // A value below the offset gives 1, as in RegisterBitRowOf, but here for every Kind.
    bit.bValueForm = bit.FactoryValue >= models::ClosedInputOffset(DM_ZUNT0920) ? 0 : 1;
    bit.Operate = record.Operate;
    bit.Explan = record.Explan;
    bit.bValueError = record.bValueError;
    return bit;
}

} // namespace modelload
