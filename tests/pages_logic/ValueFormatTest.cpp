/*
 * Checks the functions that turn raw parameter values into texts, factory values into raw ones,
 * and comparisons into colours. Raw values are integers with an implied number of decimals, and
 * pairs such as months and days are packed as first * 100 + second. Some functions are static and
 * need no table; the others take their words from the UI texts given to the constructor, or from
 * built-in English when that pointer is null. The number cases run twice, the second time under a
 * locale with a decimal comma.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "pages/logic/ValueFormat.h"
#include "tests/support/PlaceholderUiTexts.h"
#include "records/UiTextCatalogue.h"
#include "tests/support/CommaDecimalLocale.h"

namespace {

strParamRec Param(int kind, int decimals, float factory)
{
    strParamRec r;
    r.Kind = kind;
    r.MinUnit = decimals;
    r.ValueV = factory;
    return r;
}

struct NumberCase {
    long long raw;
    int decimals;
    const char* text;
};

// The edges are a negative value whose whole part is 0 (-5 gives -0.5, although -5 / 10 alone
// loses the sign), zeros to be filled in after the point (7 gives 0.07), and negative decimals,
// treated as none.
const NumberCase kNumberCases[] = {
    {5, 0, "5"},        {-12, 0, "-12"},  {5, 1, "0.5"},          {1234, 1, "123.4"},   {-5, 1, "-0.5"},
    {1234, 2, "12.34"}, {7, 2, "0.07"},   {1234, 3, "1.234"},     {65535, 3, "65.535"}, {1234, 4, "0.1234"},
    {1, 4, "0.0001"},   {0, 4, "0.0000"}, {123456, 5, "1.23456"}, {3, -1, "3"},
};

void CheckNumberTexts()
{
    for (const NumberCase& c : kNumberCases)
        EXPECT_EQ(ValueFormat::NumberText(c.raw, c.decimals), c.text) << c.raw << " / " << c.decimals;
}

using testsupport::CommaDecimalLocale;

} // namespace

TEST(ValueFormat, NumberTextByDecimals) { CheckNumberTexts(); }

TEST(ValueFormat, NumberTextIgnoresACommaDecimalLocale)
{
    // The object has a name so that it lives until the end of the test; an unnamed temporary would
    // be destroyed before the first check.
    CommaDecimalLocale comma;
    // Without such a locale the checks would pass without proving anything, so the test reports
    // itself as skipped.
    if (!CommaDecimalLocale::active())
        GTEST_SKIP() << "no comma-decimal locale on this system";
    CheckNumberTexts();
    EXPECT_EQ(ValueFormat::StepText(2), "0.01");
    EXPECT_EQ(ValueFormat::FactoryNumberText(0.5f, 1), "0.5");
}

TEST(ValueFormat, StepAndFactoryTexts)
{
    const char* steps[] = {"1", "0.1", "0.01", "0.001", "0.0001"};
    for (int d = 0; d <= 4; ++d)
        EXPECT_EQ(ValueFormat::StepText(d), steps[d]);
    // Without decimals the fraction is dropped, and -1 stands for no factory value, shown as Null
    // whatever the decimals.
    EXPECT_EQ(ValueFormat::FactoryNumberText(12.5f, 0), "12");
    EXPECT_EQ(ValueFormat::FactoryNumberText(0.3f, 2), "0.30");
    EXPECT_EQ(ValueFormat::FactoryNumberText(-1.0f, 2), "Null");
}

TEST(ValueFormat, FactoryRawValueSurvivesFloatRounding)
{
    struct Case {
        strParamRec rec;
        // The scaled value has to be rounded: 0.29f * 100 is slightly below 29, and cutting it
        // would give 28 and mark an unchanged parameter as different. The last case scales to
        // 1e16, which must be limited before the conversion, as C++ leaves an out-of-range float
        // to int conversion undefined.
        int raw;
    } cases[] = {
        {Param(PK_NUMBER, 1, 0.5f), 5},
        {Param(PK_NUMBER, 2, 0.29f), 29}, // 0.28999999 as a float
        {Param(PK_NUMBER, 4, 1.0003f), 10003},
        {Param(PK_NUMBER_SYNC, 3, 2.047f), 2047},
        {Param(PK_OPTION, 3, 2.0f), 2}, // options ignore the decimals
        {Param(PK_OPTION_PAIR, 0, 2507.0f), 2507},
        {Param(PK_FAULT, 0, 1203.0f), 1203},
        {Param(PK_NUMBER, 4, 1.0e12f), 2147483647}, // beyond an int: held at its limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueFormat::FactoryRawValue(c.rec), c.raw) << c.rec.Kind << " " << c.rec.ValueV;
}

TEST(ValueFormat, ValueMarks)
{
    struct Case {
        long long current, reference, factory;
        ColorRef mark;
    } cases[] = {
        {5, 5, 5, kMarkBlack},
        {12, 12, 10, kMarkBlue},
        {12, 11, 10, kMarkRed},
        {12, 11, 12, kMarkRed}, // red whatever the factory value
    };
    // Current against reference is decided first; the factory value counts only when those two
    // agree.
    for (const Case& c : cases)
        EXPECT_EQ(ValueFormat::ValueMark(c.current, c.reference, c.factory), c.mark) << c.current << " " << c.reference;
}

TEST(ValueFormat, OptionTextsPairsAndFaultCodes)
{
    const ValueFormat f(&testsupport::PlaceholderUiTexts());
    TextList options;
    for (int i = 0; i < 24; ++i)
        options.push_back(std::to_string(i) + ":opt" + std::to_string(i));

    EXPECT_EQ(f.OptionOrUnknown(options, 3), "3:opt3");
    // Index 24 is the first one past the 24 options; together with -1 and the empty list it covers
    // each way an index can miss.
    EXPECT_EQ(f.OptionOrUnknown(options, 24), "<163>");
    EXPECT_EQ(f.OptionOrUnknown(options, -1), "<163>");
    EXPECT_EQ(f.OptionOrUnknown({}, 0), "<163>");

    // 1203 gives 1203 / 100 = 12 and 1203 % 100 = 3. The flag selects which two unit texts follow
    // the parts.
    EXPECT_EQ(f.TwoPart(1203, false), "12<150>3<151>");
    EXPECT_EQ(f.TwoPart(7, true), "0<152>7<153>");

    // Option pair 2507: the first index is capped per device kind.
    EXPECT_EQ(f.OptionPair(options, 2507, ValueFormat::OptionPairLimit(DM_ZUNT0408)), "opt19 opt7");
    EXPECT_EQ(f.OptionPair(options, 2507, ValueFormat::OptionPairLimit(DM_ZUNT0612)), "opt23 opt7");
    EXPECT_EQ(f.OptionPair(options, 2507, ValueFormat::OptionPairLimit(DM_ZUNT0612_40FLOOR)), "opt23 opt7");
    EXPECT_EQ(f.OptionPair(options, 2507, -1), "<163> opt7");
    // A text without a colon is used whole, for both halves of the pair.
    EXPECT_EQ(f.OptionPair({"no colon"}, 0, 19), "no colon no colon");

    EXPECT_EQ(f.FaultCode(options, 1203), "12<154>3:opt3");
    EXPECT_EQ(f.FaultCode(options, 0), "0<154>0:opt0");
    EXPECT_EQ(f.FaultCode({}, 1203), "12<154><163>");

    EXPECT_EQ(ValueFormat::BitWord(37), "37 (Bits)");
    EXPECT_EQ(f.OperateModeText(OP_ANYTIME), "<155>");
    EXPECT_EQ(f.OperateModeText(OP_STOPPED), "<156>");
    EXPECT_EQ(f.OperateModeText(OP_READONLY), "<157>");
    // A mode outside the known ones reads like the read-only one.
    EXPECT_EQ(f.OperateModeText(9), "<157>");
    EXPECT_EQ(f.TerminalStateText(true), "<158>");
    EXPECT_EQ(ValueFormat::TerminalStateMark(true), kMarkRed);
    EXPECT_EQ(f.TerminalLogicText(true), "<160>");
    EXPECT_EQ(f.TerminalLogicText(false), "<161>");
}

TEST(ValueFormat, MissingUiTableGivesTheBuiltInEnglishTexts)
{
    const ValueFormat f(nullptr);
    // The built-in texts use the same indexes as a loaded table, so one constant finds the
    // matching entry in either.
    const auto english = [](int text) { return std::string(kBuiltInUiTexts[text]); };
    EXPECT_EQ(f.OptionOrUnknown({}, 5), english(kUiNoOption));
    EXPECT_EQ(f.TwoPart(305, false), "3" + english(kUiPairMonth) + "5" + english(kUiPairDay));
}
