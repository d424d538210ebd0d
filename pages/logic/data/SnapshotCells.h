#pragma once
// The value cells of a stored snapshot on the data-management page: which records a group
// shows for a motor type, the text of a current or factory value by kind and model, and the
// colour marks of the value column. Option texts are looked up by their number; a number
// without a text shows as the number.
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/logic/ListColor.h"
#include "records/UiTextCatalogue.h"

class SnapshotCells {
public:
    explicit SnapshotCells(const UiTextTable* uiTexts) : uiTexts_(uiTexts) {}

    // The number before the first ':' (or full-width colon) of an option text; false when the
    // text does not start with a number.
    static bool OptionNumber(const std::string& option, long long& number);
    // The index of the first option whose number is n; -1 when there is none.
    static int OptionIndexOfNumber(const TextList& options, long long n);

    // Hidden records, and those the motor type does not carry, take no row.
    static bool IsShown(const strParamRec& rec, int engine);
    // The records of a group, from its first record to the first of another group: indexes
    // into the table of those that take a row.
    static std::vector<int> GroupRows(std::span<const strParamRec> table, const std::string& group, int engine);

    // Kinds shown as a number with decimals and a unit.
    static bool IsNumberKind(int kind);
    // The factory setting as a raw value: with the decimals for the number kinds.
    static long long FactoryRaw(const strParamRec& rec);

    // The current value's text; empty while the record has none.
    std::string CurrentText(const strParamRec& rec, int model) const;
    // The factory value's text.
    std::string FactoryText(const strParamRec& rec, int model) const;
    // Blue when the current value differs from the factory setting, else black.
    static ColorRef ShownMark(const strParamRec& rec);
    // After an edit: red when the current value differs from the stored one, else as ShownMark.
    static ColorRef EditedMark(const strParamRec& rec);

private:
    std::string ValueText(const strParamRec& rec, int model, long long raw) const;
    std::string OptionText(const TextList& options, long long index) const;
    std::string OptionTextAfterColon(const TextList& options, long long index) const;

    const UiTextTable* uiTexts_;
};
