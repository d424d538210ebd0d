/*
 * Checks the text helpers in both directions: CP936 to UTF-8 and back, and numbers to text and
 * back. Expected values come from literal tables, except that number formatting is also compared
 * with what snprintf gives under the C numeric locale. The two families treat failure differently:
 * a failed conversion empties its output string, while a failed parse leaves the caller's value as
 * it was. The last test repeats a few number cases under a comma-decimal locale, where the results
 * must not change.
 */
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "tests/support/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace platform;

TEST(TextCodec, Cp936RoundTrip)
{
    struct Case {
        std::string cp936;
        std::string utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"Quellan Wave Date Inf Table", "Quellan Wave Date Inf Table"},
        {"\xD6\xD0\xCE\xC4", "中文"},
        {"\xB5\xE7\xCC\xDD F0-00 \xCB\xD9\xB6\xC8", "电梯 F0-00 速度"},
        {"\xA1\xE6", "℃"},
    };
    for (const auto& c : cases) {
        std::string utf8, back;
        ASSERT_TRUE(cp936ToUtf8(c.cp936, utf8)) << c.utf8;
        EXPECT_EQ(utf8, c.utf8);
        ASSERT_TRUE(utf8ToCp936(utf8, back)) << c.utf8;
        EXPECT_EQ(back, c.cp936);
    }
    // A long text goes through whole, past any first guess of the output size.
    std::string longCp936, longUtf8;
    // Each round adds two CP936 bytes but three UTF-8 bytes, so 10000 bytes of input must become
    // 15000 bytes of output. A buffer sized like the input would be too small.
    for (int i = 0; i < 5000; ++i) {
        longCp936 += "\xD6\xD0";
        longUtf8 += "中";
    }
    std::string converted;
    ASSERT_TRUE(cp936ToUtf8(longCp936, converted));
    EXPECT_EQ(converted, longUtf8);
}

TEST(TextCodec, InvalidInputFailsWithoutAPartialResult)
{
    const std::string badCp936[] = {
        "\xFF",     // not a lead byte
        "ab\xD6",   // cut off after a lead byte
        "\xD6\x20", // a lead byte with an invalid trail byte
    };
    for (const auto& in : badCp936) {
        // The old content makes a failure visible: the output must be cleared, not left alone or
        // filled with the part that did convert, such as the "ab" before the cut-off byte.
        std::string out = "earlier";
        EXPECT_FALSE(cp936ToUtf8(in, out));
        EXPECT_EQ(out, "");
    }
    const std::string badUtf8[] = {
        "\xC3\x28",         // broken sequence
        "ok\xE4\xB8",       // cut off
        "\xF0\x9F\x98\x80", // valid, but no CP936 character for it
    };
    for (const auto& in : badUtf8) {
        std::string out = "earlier";
        EXPECT_FALSE(utf8ToCp936(in, out));
        EXPECT_EQ(out, "");
    }
}

namespace {

// snprintf follows the process's LC_NUMERIC, so the result is a valid reference only while that is
// "C".
std::string cFormat(const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

const double kSamples[] = {0.0,     -0.0,         1.0,         -1.0,     0.5,
                           1.5,     2.5,          -1.25,       0.1,      0.05,
                           12.345,  99.995,       1234567.891, 1e-5,     3.14159265358979,
                           65535.0, 4294967296.0, 1e15,        1e16,     123456789012345678.0,
                           1e21,    -7.0e-7,      1.0 / 3.0,   2.0 / 3.0};

} // namespace

TEST(NumberText, FormatsAsTheCLocalePrintfDoes)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    for (double v : kSamples) {
        for (int decimals = 0; decimals <= 5; ++decimals) {
            const std::string format = "%." + std::to_string(decimals) + "f";
            EXPECT_EQ(formatFixed(v, decimals), cFormat(format.c_str(), v)) << v << " " << format;
        }
        EXPECT_EQ(formatGeneral(v), cFormat("%.15g", v)) << v;
    }
    EXPECT_EQ(formatInt(-2147483648LL), "-2147483648");
    EXPECT_EQ(formatInt(0), "0");
    // A negative count of decimals acts as zero, so 1.5 rounds to "2".
    EXPECT_EQ(formatFixed(1.5, -3), "2");
}

TEST(NumberText, ParsesStrictly)
{
    struct IntCase {
        const char* text;
        bool ok;
        long long value;
    };
    // clang-format off
    const IntCase ints[] = {
        {"0", true, 0}, {"-17", true, -17}, {"65535", true, 65535}, {"9223372036854775807", true, 9223372036854775807LL},
        {"", false, 0}, {"-", false, 0}, {"+5", false, 0}, {" 5", false, 0}, {"5 ", false, 0}, {"1.5", false, 0},
        {"12a", false, 0}, {"0x10", false, 0}, {"1,000", false, 0}, {"9223372036854775808", false, 0},
    };
    // clang-format on
    for (const auto& c : ints) {
        // No row expects 99, so finding it afterwards proves that a refused text did not touch the
        // value.
        long long value = 99;
        EXPECT_EQ(parseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
    }
    int narrow = 7;
    EXPECT_TRUE(parseInt("-2147483648", narrow));
    EXPECT_EQ(narrow, -2147483647 - 1);
    // One past the largest 32-bit int: it would fit a long long, but the int overload must refuse
    // it and keep the earlier minimum.
    EXPECT_FALSE(parseInt("2147483648", narrow));
    EXPECT_EQ(narrow, -2147483647 - 1);

    struct DoubleCase {
        const char* text;
        bool ok;
        double value;
    };
    // The last row holds forms that strtod would accept or turn into infinity; here they are
    // refused.
    const DoubleCase doubles[] = {
        {"1.5", true, 1.5}, {"-0.25", true, -0.25}, {"10", true, 10.0},  {".5", true, 0.5},   {"1e3", true, 1000.0},
        {"", false, 0},     {"1,5", false, 0},      {" 1.5", false, 0},  {"1.5x", false, 0},  {"+1.5", false, 0},
        {"inf", false, 0},  {"nan", false, 0},      {"1e999", false, 0}, {"0x1p3", false, 0},
    };
    for (const auto& c : doubles) {
        double value = 99;
        EXPECT_EQ(parseDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
    }
}

namespace {

using testsupport::CommaDecimalLocale;

} // namespace

TEST(NumberText, IgnoresACommaDecimalLocale)
{
    CommaDecimalLocale german;
    // Without such a locale the checks below would pass even for code that follows the locale, so
    // the test is skipped.
    if (!CommaDecimalLocale::active())
        GTEST_SKIP() << "no locale with a comma decimal point available";

    EXPECT_EQ(formatFixed(1.5, 2), "1.50");
    EXPECT_EQ(formatFixed(-1234.5678, 3), "-1234.568");
    EXPECT_EQ(formatGeneral(0.1), "0.1");
    EXPECT_EQ(formatGeneral(1e20), "1e+20");
    EXPECT_EQ(formatInt(1234567), "1234567");
    double value = 0;
    EXPECT_TRUE(parseDouble("2.75", value));
    EXPECT_EQ(value, 2.75);
    // Stopping at the comma would give 2; the whole text is refused instead and the earlier 2.75
    // stays.
    EXPECT_FALSE(parseDouble("2,75", value));
    EXPECT_EQ(value, 2.75);
}
