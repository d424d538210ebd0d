// What a typed value may be and the raw word it gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pages/logic/edit/TypedValue.h"

namespace {

// An absent value rather than a sentinel number, because 0 is itself a raw word that several rows
// expect. Typing it as optional<int> lets the constant sit in the tables and compare directly with
// what the encoders return.
constexpr std::optional<int> kRefused = std::nullopt;

} // namespace

TEST(EditTypedValue, NumbersAgainstRangeAndDecimals)
{
    struct Case {
        const char* area;
        int decimals;
        const char* typed;
        // The typed number scaled by ten to the power of the decimals: "12.5" with 1 decimal is
        // 125, and "1.5" with 2 decimals is 150. Typing fewer decimals than the record has is
        // accepted, typing more is refused even where the number lies inside the range.
        std::optional<int> raw;
    };
    const Case cases[] = {
        // 0 decimals
        {"0~100", 0, "0", 0},
        {"0~100", 0, "100", 100},
        {"0~100", 0, " 42 ", 42},
        {"0~100", 0, "007", 7},
        {"0~100", 0, "101", kRefused},
        {"1~500", 0, "0", kRefused},
        {"0~FFFF", 0, "65535", 65535},
        {"0~65535", 0, "65536", kRefused},
        {"0~100", 0, "12.5", kRefused}, // more decimals than the record has
        {"0~100", 0, "12.", kRefused},
        {"F6-01~F6-00", 0, "300", 300},  // bounds naming parameters: 0 .. 65535
        {"0～60000", 0, "60000", 60000}, // the full-width tilde
        {"0～60000", 0, "60001", kRefused},
        // 1 to 4 decimals
        {"0~100", 1, "12.5", 125},
        {"0~100", 1, "100.1", kRefused},
        {"0~100", 1, "100", 1000},
        {"0.5~16.0", 1, "0.4", kRefused},
        {"0.5~16.0", 1, "0.5", 5},
        {"0.00~300.00", 2, "299.99", 29999},
        {"0.00~300.00", 2, "0.001", kRefused},
        {"0.010~0.100", 3, "0.01", 10},
        {"0.010~0.100", 3, "0.101", kRefused},
        {"0.100~F0-03", 3, "65.535", 65535},
        {"0.100~F0-03", 3, "65.536", kRefused}, // beyond a 16-bit word
        {"0.0000~6.5535", 4, "6.5535", 65535},
        {"0.0000~6.5535", 4, "0.0001", 1},
        {"0.00~2.00", 2, "1.5", 150},
        // bounds finer than the decimals are rounded inwards
        {"0.05~1.05", 1, "0.0", kRefused},
        {"0.05~1.05", 1, "0.1", 1},
        {"0.05~1.05", 1, "1.1", kRefused},
        // signed ranges: no sign is typed, a raw word is never negative
        {"-10~10", 0, "-5", kRefused},
        {"-10~10", 0, "5", 5},
        {"-10~10", 0, "0", 0},
        {"-10~-1", 0, "0", kRefused},
        // text that is not a number of the allowed form
        {"0~100", 1, "", kRefused},
        {"0~100", 1, "   ", kRefused},
        {"0~100", 1, "1.2.3", kRefused},
        {"0~100", 1, ".5", kRefused},
        {"0~100", 1, "12,5", kRefused},
        {"0~100", 1, "1e2", kRefused},
        {"0~100", 1, "+5", kRefused},
        {"0~100", 1, "0x10", kRefused},
        {"0~100", 1, "１２", kRefused}, // full-width digits
        {"0~100", 0, "99999999999999999999999", kRefused},
        // ranges that give no limits
        {"", 0, "0", kRefused},
        {"0-100", 0, "5", kRefused},
        {"a~b", 0, "5", kRefused},
        {"0~100", 10, "5", kRefused},
        {"0~100", -1, "5", kRefused},
    };
    // The rows carry no name, so the failure message repeats the range, the decimals and the typed
    // text to tell which one broke.
    for (const Case& c : cases)
        EXPECT_EQ(edit::EncodeNumber(c.typed, c.area, c.decimals), c.raw)
            << "range " << c.area << ", " << c.decimals << " decimals, typed \"" << c.typed << "\"";
}

// Two typed parts share one word as first * 100 + second, so 13 and 5 give 1305.
TEST(EditTypedValue, TwoPartsAndTypedPart)
{
    using edit::PartPair;
    struct Case {
        const char* a;
        const char* b;
        PartPair pair;
        std::optional<int> raw;
    };
    // The pair sets the limits of both parts: 23 and 59 are the highest accepted for HourMinute,
    // 12 and 31 for MonthDay. Zero passes for MonthDay too, and an empty part refuses the whole
    // value.
    const Case cases[] = {
        {"13", "5", PartPair::HourMinute, 1305},     {"23", "59", PartPair::HourMinute, 2359},
        {"24", "0", PartPair::HourMinute, kRefused}, {"23", "60", PartPair::HourMinute, kRefused},
        {"12", "31", PartPair::MonthDay, 1231},      {"13", "1", PartPair::MonthDay, kRefused},
        {"1", "32", PartPair::MonthDay, kRefused},   {"0", "0", PartPair::MonthDay, 0},
        {"", "5", PartPair::MonthDay, kRefused},     {"1.5", "5", PartPair::MonthDay, kRefused},
        {"-1", "5", PartPair::HourMinute, kRefused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edit::EncodeTwoParts(c.a, c.b, c.pair), c.raw) << c.a << " / " << c.b;

    // Only the first part is text here, the second comes as a number: 12 * 100 + 3 is 1203.
    EXPECT_EQ(edit::EncodeTypedPart("12", 3), 1203);
    // 655 * 100 + 35 is 65535, the largest 16-bit word. One more in the second part no longer fits
    // and is refused.
    EXPECT_EQ(edit::EncodeTypedPart("655", 35), 65535);
    EXPECT_EQ(edit::EncodeTypedPart("655", 36), kRefused);
    EXPECT_EQ(edit::EncodeTypedPart("", 3), kRefused);
    // The second part has two digits of room. With 100 the sum would be 200, which reads back as 2
    // and 0, so the value is refused instead of carrying over.
    EXPECT_EQ(edit::EncodeTypedPart("1", 100), kRefused);
    EXPECT_EQ(edit::EncodeTypedPart("1", -1), kRefused);
}
