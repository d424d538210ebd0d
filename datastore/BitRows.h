#pragma once
// The terminal editor's row of a parameter record: what the loaders put in the bit table for
// each terminal and terminal word, and what the download builds to hold a terminal's value to
// the terminal editor's choices.
#include "records/Records.h"
#include "records/UiTextCatalogue.h"

namespace modelload {

// Register-protocol models: the bit row of a parameter of Kind 3, 4 or 5.
strBitParamRec RegisterBitRowOf(const strParamRec& record, int deviceKind, const UiTextTable* texts);

// Extended-protocol models: the bit row of a parameter of Kinds 3 to 11.
constexpr int kFirstExtBitKind = 3;
constexpr int kLastExtBitKind = 11;
inline bool IsExtBitRow(int kind) { return kind >= kFirstExtBitKind && kind <= kLastExtBitKind; }
strBitParamRec ExtBitRowOf(const strParamRec& record, const UiTextTable* texts);

} // namespace modelload
