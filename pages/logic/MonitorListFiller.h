#pragma once
// Fills the monitor list (list kind 10): item names in column 0 once, live values in column 1
// after every pass, including the eight rows of the decoded status word.
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/logic/ListContent.h"
#include "pages/logic/ValueFormat.h"
#include "records/UiTextCatalogue.h"

class MonitorListFiller {
public:
    enum : int { kColName = 0, kColValue = 1 };
    // Kinds of the kinds-1/2/4 monitor rows.
    enum : int { kRowNumber = 0, kRowFaultCode = 2, kRowNumberB = 3, kRowStatusWord = 25 };
    // Rows read by position.
    static constexpr int kKind1FaultRow = 4;
    static constexpr int kKind1StatusRow = 13;
    static constexpr int kKind1StatusLastListRow = 14;
    static constexpr int kKind1FaultListRow = 15;
    static constexpr int kKind24StatusLastListRow = 17;
    static constexpr int kKind24FaultListRow = 18;
    static constexpr int kKind24LeadingRows = 5;
    static constexpr int kStatusWordRows = 8;

    explicit MonitorListFiller(const UiTextTable* uiTexts) : format_(uiTexts) {}

    // Kinds 1, 2, 4: appends the item names; returns the rows inserted.
    int InsertStateItems(ListContent& list, int deviceKind, std::span<const strRealTimeRec> items,
                         const strStatusWordText& statusTexts) const;
    // Kind 3: the names of the items, then of the status items.
    int InsertStateItemsExt(ListContent& list, std::span<const strExtRealTimeRec> items,
                            std::span<const strSysRec> status) const;

    // Kinds 1, 2, 4: writes column 1. doorCode receives the door field of the status word
    // when it is a known door code, and keeps its value otherwise.
    void UpdateStateValues(ListContent& list, int deviceKind, std::span<const strRealTimeRec> items,
                           const strStatusWordText& statusTexts, const strRealTimeExtra& extra, int& doorCode) const;
    // Kind 3: item i into row i, then the status items.
    void UpdateStateValuesExt(ListContent& list, std::span<const strExtRealTimeRec> items,
                              std::span<const strSysRec> status) const;
    // The eight rows ending at lastRow from the status word of statusRow.
    void DecodeStatusWord(ListContent& list, int lastRow, int& doorCode, const strRealTimeRec& statusRow,
                          const strStatusWordText& statusTexts) const;

private:
    static bool IsNumberRow(int kind) { return kind == kRowNumber || kind == kRowNumberB; }
    void WriteFaultRow(ListContent& list, int row, const TextList& options, long long code,
                       const char* separator) const;

    ValueFormat format_;
};
