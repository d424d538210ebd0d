/*
 * Fills the bit-word editor's form from either of two record types. Both overloads bring the
 * factory setting to a valid word or -1 before its text is built, and pass the form through
 * SetModifyMode for the editing state.
 */
#include "pages/logic/edit/BitWordForm.h"

#include "pages/logic/edit/BitWord.h"
#include "pages/logic/edit/ModifyMode.h"
#include "pages/logic/edit/TypedValue.h"

namespace edit {

namespace {

constexpr int kFunctionBitsKind = 11; // the "FU-29" word shows no group

// The breaks after bits 7 and 14 give the lines of eight, seven and one; -1 shows a dash for every
// bit.
std::string factoryText(int word) { return BitListText(word, {7, 14}); }

TextList bitNames(const TextList& options)
{
    return {options.begin(), options.begin() + static_cast<std::ptrdiff_t>(NamedBitCount(options))};
}

} // namespace

BitWordForm BuildBitWordForm(const strParamRec& rec, bool running, const UiTextTable* texts)
{
    BitWordForm form;
    form.group = rec.FunGroup;
    form.code = rec.FunCode;
    form.name = rec.Name;
    SetModifyMode(form, rec.Operate, running, texts);
    // The factory setting is stored as a float; a value outside a word is not shown.
    const float factory = rec.ValueV + 0.000005f;
    // The range is tested before the cast, which would be undefined for a float too large for int.
    // NaN fails the comparisons and also ends as -1.
    form.factoryWord =
        factory >= 0.0f && factory < static_cast<float>(kMaxRawWord + 1) ? static_cast<int>(factory) : -1;
    form.factoryText = factoryText(form.factoryWord);
    form.bitNames = bitNames(rec.AreaTexts);
    form.currentWord = rec.CurValue;
    return form;
}

BitWordForm BuildBitWordForm(const strBitParamRec& rec, bool running, const UiTextTable* texts)
{
    BitWordForm form;
    form.group = rec.Kind == kFunctionBitsKind ? std::string() : rec.GroupLabel;
    form.code = rec.FunCode;
    form.name = rec.Name;
    // OP_STOPPED is passed in place of the record's own Operate, so that field has no say here.
    SetModifyMode(form, OP_STOPPED, running, texts);
    form.factoryWord = rec.FactoryValue >= 0 && rec.FactoryValue <= kMaxRawWord ? rec.FactoryValue : -1;
    form.factoryText = factoryText(form.factoryWord);
    form.bitNames = bitNames(rec.AreaTexts);
    form.currentWord = rec.CurValue;
    return form;
}

} // namespace edit
