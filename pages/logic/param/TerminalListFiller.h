#pragma once
// Fills the terminal views of the parameter page and rewrites their live cells after every
// polling pass: which function each input and output terminal carries, whether its contact is
// normally open or closed, its live state, and the bit words that group terminals. A
// normally-closed contact is stored as its function + the model's closed-input offset (kind 1's
// outputs of the third list: only above 300).
#include <array>
#include <span>
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/logic/ListContent.h"
#include "pages/logic/ValueFormat.h"

class TerminalListFiller {
public:
    using BitFlags = std::array<bool, 16>;

    // The rows of the terminal lists in the order of their list numbers.
    enum ListNumber : int { kFirstList = 0, kSecondList = 1, kThirdList = 2 };

    explicit TerminalListFiller(const UiTextTable* uiTexts) : format_(uiTexts) {}

    // --- device kind 1: list 0 the input functions (27 rows), 1 the outputs (24), 2 the
    // output levels (26); `rows` are the bit rows of that list. Result: the edit view.
    int FillKindParamList(ListContent& list, int listNumber, std::span<const strBitParamRec> rows) const;
    void UpdateKindParamValues(ListContent& list, int listNumber, std::span<const strBitParamRec> rows) const;

    // Every text a column of a kind-1 list may show for these rows, whatever the device reports:
    // the names, the fixed texts and each option in the forms that column writes it. Entry c
    // holds column c's texts; the list sizes its columns for them.
    using ColumnTexts = std::vector<std::vector<std::string>>;
    ColumnTexts KindListTexts(int listNumber, std::span<const strBitParamRec> rows) const;

    // --- device kinds 2 and 4: list 0 every bit row but the kind-5 word, lists 1 and 2 the
    // 16 bits of the car-top input and output words, named by real-time rows 11 and 12.
    int FillKindParamListB(ListContent& list, int listNumber, std::span<const strBitParamRec> bits,
                           std::span<const strRealTimeRec> realTime) const;
    void UpdateKindParamValuesB(ListContent& list, int listNumber, std::span<const strBitParamRec> bits,
                                std::span<const strRealTimeRec> realTime) const;
    // As KindListTexts, for the lists of kinds 2 and 4.
    ColumnTexts KindListTextsB(int listNumber, std::span<const strBitParamRec> bits,
                               std::span<const strRealTimeRec> realTime) const;

    // --- device kind 3: the rows of bit kinds a and b (b = 0: none) from the first of them;
    // kind a = 11 lists the bits of that one word instead. Sets the plain-value flags.
    struct GroupRows {
        int FirstIndex = -1; // index of the group's first row in the table; -1 when none
        int RowCount = 0;    // rows of the worker: records listed (kind 11: 1)
        int EditView = 2;
    };
    GroupRows FillGroupParamList(ListContent& list, int kindA, int kindB, std::span<strBitParamRec> table) const;
    // `rows` from the group's first.
    void UpdateGroupParamValues(ListContent& list, std::span<const strBitParamRec> rows) const;
    // As KindListTexts, for the group list of bit kinds a and b (kind 11: its bit list). The
    // plain numbers of kinds 7 and 8 stand as the widest a word holds, 65535.
    ColumnTexts GroupListTexts(int kindA, int kindB, std::span<const strBitParamRec> table) const;

    static BitFlags SetBitFlags(int value);

private:
    void SetState(ListContent& list, int row, int column, bool active) const;
    // A row's live state, or an empty cell while no terminal word has told it.
    void SetLiveState(ListContent& list, int row, int column, std::uint8_t liveState) const;
    void SetLogic(ListContent& list, int row, int column, bool normallyClosed) const;
    // Text of option `index`, from its ':' on; UI text 163 when there is none.
    std::string OptionTail(const TextList& options, long long index) const;
    // The option whose number before ':' is `number`, or nullptr.
    static const std::string* NumberedOption(const TextList& options, long long number);

    ValueFormat format_;
};
