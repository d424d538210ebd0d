#pragma once
// The text and colour rules that every list view shares: number texts with decimals, option
// texts, two-part values, option pairs, fault codes, operate modes and terminal states, and
// the colour mark of a value cell. Numbers never depend on the process locale.
#include <string>
#include <vector>

#include "records/Records.h"
#include "pages/logic/ListColor.h"
#include "records/UiTextCatalogue.h"

class ValueFormat {
public:
    explicit ValueFormat(const UiTextTable* uiTexts) : uiTexts_(uiTexts) {}

    const std::string& Ui(int index) const;

    // Raw value / 10^decimals with that many decimals ("%d" for none). Negative decimals
    // are shown as none; more than 4 with as many digits as asked (up to 9).
    static std::string NumberText(long long raw, int decimals);
    // The step of one raw unit: "1", "0.1" ... "0.0001".
    static std::string StepText(int decimals);
    // The factory setting as the raw value it would have on the wire.
    static int FactoryRawValue(const strParamRec& rec);
    // Red when current differs from reference, else black when it equals the factory raw
    // value, else blue.
    static ColorRef ValueMark(long long current, long long reference, long long factoryRaw);
    // The factory setting of a number kind as shown in the group list: "Null" when negative.
    static std::string FactoryNumberText(float factoryValue, int decimals);
    // Kinds whose factory value is a whole number (options, integers, pairs, fault codes).
    static bool IsWholeNumberKind(int kind);

    // Option text n; when n is not an option, UI text 163.
    std::string OptionOrUnknown(const TextList& options, long long index) const;
    // Option text n, or nullptr when n is not an option.
    static const std::string* Option(const TextList& options, long long index);
    // Option text n after its first ':', or UI text 163.
    std::string OptionValuePart(const TextList& options, long long index) const;

    // Kind 20 (UI texts 150/151) and kind 21 (152/153): v / 100 and v % 100 with their words.
    std::string TwoPart(long long value, bool secondForm) const;
    // Kind 25: options v / 100 and v % 100, each after its ':', each index capped at limit
    // (limit < 0: not capped).
    std::string OptionPair(const TextList& options, long long value, int limit) const;
    // The cap of an option-pair index on the given device kind (-1: none).
    static int OptionPairLimit(int deviceKind);
    // Kind 30: v / 100, UI text 154, option v % 100.
    std::string FaultCode(const TextList& options, long long value) const;
    // A bit word in the factory column: "%d (Bits)".
    static std::string BitWord(long long value);
    std::string OperateModeText(int operate) const;
    const std::string& TerminalStateText(bool active) const;
    static ColorRef TerminalStateMark(bool active) { return active ? kMarkRed : kMarkBlack; }
    const std::string& TerminalLogicText(bool normallyClosed) const;

private:
    const UiTextTable* uiTexts_;
};
