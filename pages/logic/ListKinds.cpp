/*
 * Holds a constant table of column titles and widths for each list kind and hands it out as a
 * read-only view, chosen by a switch on the kind number. A title is the number of a UI text, not
 * the text itself. The order of entries decides each column's index, so moving an entry also moves
 * the column that code addressing cells by number will hit.
 */
#include "pages/logic/ListKinds.h"

#include <array>

#include "records/UiTextCatalogue.h"

namespace {

// The array sizes are written out by hand. Too many entries fail to compile, but too few compile
// silently and leave a last column with title number 0 and width 0, so change the size together
// with the entries.
constexpr std::array<ListColumnLayout, 7> kKind0{{{kUiColumnFunCode, 70},
                                                  {kUiColumnName, 150},
                                                  {kUiColumnRange, 120},
                                                  {kUiColumnCurrentValue, 120},
                                                  {kUiColumnMinUnit, 60},
                                                  {kUiColumnFactoryValue, 120},
                                                  {kUiColumnChangeMode, 75}}};
// The group, state and logic columns push the current value to column 5 here, while it is column 3
// in kind 0.
constexpr std::array<ListColumnLayout, 8> kKind1{{{kUiColumnFunCode, 70},
                                                  {kUiColumnGroup, 100},
                                                  {kUiColumnName, 100},
                                                  {kUiColumnState, 60},
                                                  {kUiColumnLogic, 60},
                                                  {kUiColumnCurrentValue, 145},
                                                  {kUiColumnFactoryValue, 145},
                                                  {kUiColumnChangeMode, 75}}};
constexpr std::array<ListColumnLayout, 5> kKind2{{{kUiColumnName, 85},
                                                  {kUiColumnState, 65},
                                                  {kUiColumnLogic, 110},
                                                  {kUiColumnCurrentValue, 150},
                                                  {kUiColumnFactoryValue, 150}}};
constexpr std::array<ListColumnLayout, 3> kKind3{{{kUiColumnName, 150}, {kUiColumnState, 70}, {kUiColumnLogic, 110}}};
constexpr std::array<ListColumnLayout, 4> kKind4{
    {{kUiColumnName, 70}, {kUiColumnState, 57}, {kUiColumnCurrentValue, 160}, {kUiColumnFactoryValue, 160}}};
// Same widths as kind 4; only the title of column 1 differs, active level in place of state.
constexpr std::array<ListColumnLayout, 4> kKind5{
    {{kUiColumnName, 70}, {kUiColumnActiveLevel, 57}, {kUiColumnCurrentValue, 160}, {kUiColumnFactoryValue, 160}}};
constexpr std::array<ListColumnLayout, 3> kKind6{{{kUiColumnGroup, 110}, {kUiColumnName, 120}, {kUiColumnState, 80}}};
// The suffix of each table name is the value of its enumerator, hence the jump from 6 to 10 and
// then to 20.
constexpr std::array<ListColumnLayout, 2> kKind10{{{kUiColumnItem, 118}, {kUiColumnCurrentValue, 118}}};
constexpr std::array<ListColumnLayout, 6> kKind20{{{kUiColumnType, 75},
                                                   {kUiDevice, 100},
                                                   {kUiVersion, 80},
                                                   {kUiSavedAt, 150},
                                                   {kUiRecordName, 190},
                                                   {kUiMotorType, 90}}};
// The same six titles as kind 0 without the unit column, so the current value stays at column 3
// but the factory value moves from 5 to 4.
constexpr std::array<ListColumnLayout, 6> kKind21{{{kUiColumnFunCode, 60},
                                                   {kUiColumnName, 155},
                                                   {kUiColumnRange, 100},
                                                   {kUiColumnCurrentValue, 177},
                                                   {kUiColumnFactoryValue, 177},
                                                   {kUiColumnChangeMode, 80}}};

} // namespace

// The returned span points into the constant tables above, which live as long as the program, so a
// caller may keep it. A new kind needs its enumerator, its table and a case here; without the case
// it yields an empty span.
std::span<const ListColumnLayout> ListKinds::Columns(int kind)
{
    switch (kind) {
    case kParamGroup:
        return kKind0;
    case kExtTerminalGroup:
        return kKind1;
    case kTerminalFirst:
        return kKind2;
    case kTerminalSecondThird:
        return kKind3;
    case kTerminalSecondKind1:
        return kKind4;
    case kTerminalThirdKind1:
        return kKind5;
    case kExtBitList:
        return kKind6;
    case kMonitor:
        return kKind10;
    case kSavedRecords:
        return kKind20;
    case kSavedValues:
        return kKind21;
    default:
        return {};
    }
}
