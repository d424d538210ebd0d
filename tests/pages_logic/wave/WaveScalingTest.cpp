// A channel's value range: binding to a definition, the up, down and zoom steps (also with
// both limits negative and with a span that would collapse), the value labels, the rows
// values are drawn at, and the texts read at the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pages/logic/wave/WaveScaling.h"

namespace {

strChannelRec Channel(float top, float bottom, int decimals = 0)
{
    strChannelRec c;
    c.bEnabled = 1;
    c.ShowMax = c.MaxV = top;
    c.ShowMin = c.MinV = bottom;
    c.MinUnit = decimals;
    return c;
}

struct Limits {
    float top;
    float bottom;
    bool operator==(const Limits&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Limits& l) { return os << "{" << l.top << ", " << l.bottom << "}"; }

TEST(WaveScalingTest, StepsMoveOrResizeTheRangeByAFifthOfItsSpan)
{
    struct Case {
        const char* what;
        Limits start;
        std::vector<int> modes;
        Limits expected;
    };
    const Case cases[] = {
        {"zoom in", {100, 0}, {wave::kZoomIn}, {80, 20}},
        {"zoom in, then up by a fifth of the new span", {100, 0}, {wave::kZoomIn, wave::kScaleUp}, {68, 8}},
        {"down", {100, 0}, {wave::kScaleDown}, {120, 20}},
        {"zoom out", {100, 0}, {wave::kZoomOut}, {120, -20}},
        // The span is always top minus bottom, also when both limits are negative.
        {"up with both limits negative", {-10, -50}, {wave::kScaleUp}, {-18, -58}},
        {"zoom in with both limits negative", {-10, -50}, {wave::kZoomIn}, {-18, -42}},
        {"zoom out across zero", {10, -30}, {wave::kZoomOut}, {18, -38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strChannelRec channel = Channel(c.start.top, c.start.bottom);
        for (const int mode : c.modes)
            EXPECT_TRUE(wave::ScaleChannel(channel, mode));
        EXPECT_EQ((Limits{channel.ShowMax, channel.ShowMin}), c.expected);
        EXPECT_EQ((Limits{channel.MaxV, channel.MinV}), c.start) << "the definition's limits stay";
    }
}

TEST(WaveScalingTest, AZoomThatWouldCollapseTheSpanIsRefused)
{
    struct Case {
        const char* what;
        Limits start;
        int mode;
    };
    const float huge = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"equal limits, zoom in", {5, 5}, wave::kZoomIn},
        {"equal limits, zoom out", {5, 5}, wave::kZoomOut},
        {"reversed limits, zoom in", {0, 100}, wave::kZoomIn},
        {"zoom out to infinity", {huge, -huge}, wave::kZoomOut},
        {"unknown mode", {100, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strChannelRec channel = Channel(c.start.top, c.start.bottom);
        EXPECT_FALSE(wave::ScaleChannel(channel, c.mode));
        EXPECT_EQ((Limits{channel.ShowMax, channel.ShowMin}), c.start);
    }
    // Zooming in again and again narrows the range until it would collapse; it never does.
    strChannelRec channel = Channel(100, 0);
    for (int i = 0; i < 400; ++i)
        wave::ScaleChannel(channel, wave::kZoomIn);
    EXPECT_GT(wave::Span(channel), 0.0);
    EXPECT_TRUE(wave::Drawable(channel));
}

TEST(WaveScalingTest, ValueLabelsRunFromTheTopLimitDownInTheChannelsDecimals)
{
    using Labels = std::array<std::string, wave::kValueLabelCount>;
    EXPECT_EQ(wave::ValueLabels(Channel(1000, 0)), (Labels{"1000", "800", "600", "400", "200", "0"}));
    EXPECT_EQ(wave::ValueLabels(Channel(4, 0, 3)), (Labels{"4.000", "3.200", "2.400", "1.600", "0.800", "0.000"}));
    EXPECT_EQ(wave::ValueLabels(Channel(-10, -50, 1)), (Labels{"-10.0", "-18.0", "-26.0", "-34.0", "-42.0", "-50.0"}));
    strChannelRec off = Channel(100, 0);
    off.bEnabled = 0;
    EXPECT_EQ(wave::ValueLabels(off), (Labels{"0", "0", "0", "0", "0", "0"}));
    EXPECT_FALSE(wave::ValueLabels(Channel(100, 0, 6)).has_value());
}

// The plot's rows run from 0 to 499: the upper limit on the first, the lower limit on the
// last, and every value between them inside.
TEST(WaveScalingTest, RowsOfValuesInsideAndOutsideTheRange)
{
    const strChannelRec channel = Channel(100, 0);
    struct Case {
        double value;
        int row;
    };
    // clang-format off
    const Case cases[] = {
        {100, 0}, {0, 499}, {50, 249}, {33.3, 332} /* truncated */, {0.1, 498}, {0.001, 498},
        {150, -249} /* above the plot */, {-0.5, 501} /* below it */,
        // Far outside, the row stays within a band of plot heights: no conversion overflows.
        {1e30, -4000}, {-1e30, 4500},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(wave::RowOf(channel, c.value, 500), c.row) << c.value;
    EXPECT_EQ(wave::RowOf(Channel(-10, -50), -30, 500), 249);
    EXPECT_EQ(wave::RowOf(Channel(-10, -50), -50, 500), 499);
    EXPECT_EQ(wave::RowOf(Channel(4, 0, 3), 0, 500), 499) << "a kind-2 channel's zero";
    // Every value of the range, in steps finer than a row, inside the plot.
    for (int step = 0; step <= 2000; ++step) {
        const std::optional<int> row = wave::RowOf(channel, step * 0.05, 500);
        ASSERT_TRUE(row.has_value());
        ASSERT_GE(*row, 0) << step * 0.05;
        ASSERT_LE(*row, 499) << step * 0.05;
    }
    // No span: nothing to draw, and no division by zero.
    EXPECT_FALSE(wave::RowOf(Channel(5, 5), 5, 500).has_value());
    EXPECT_FALSE(wave::RowOf(Channel(0, 100), 50, 500).has_value());
    EXPECT_FALSE(wave::RowOf(channel, std::nan(""), 500).has_value());
}

TEST(WaveScalingTest, BindingTakesTheDefinitionAndUndoesAZoom)
{
    strWaveInfRec definition;
    definition.AddHi = 0x0120; // the low byte of each stored word is the address byte
    definition.AddLo = 0x0110;
    definition.MinUnit = 2;
    definition.MaxV = 4;
    definition.MinV = 0;
    definition.Name = "Speed";
    definition.UnitName = "m/s";
    strChannelRec channel;
    wave::BindDefinition(channel, 1, 3, definition, DM_ZUNT0612);
    EXPECT_EQ(channel.bEnabled, 1);
    EXPECT_EQ(channel.ChannelNo, 1);
    EXPECT_EQ(channel.WaveInfIndex, 3);
    EXPECT_EQ(channel.AddHi, 0x20);
    EXPECT_EQ(channel.AddLo, 0x10);
    EXPECT_EQ(channel.Addr, 0);
    wave::ScaleChannel(channel, wave::kZoomIn);
    wave::BindDefinition(channel, 1, 3, definition, DM_ZUNT0612);
    EXPECT_EQ((Limits{channel.ShowMax, channel.ShowMin}), (Limits{4, 0}));

    strChannelRec ext;
    definition.AddHi = 426;
    wave::BindDefinition(ext, 0, 0, definition, DM_ZUNT0920);
    EXPECT_EQ(ext.Addr, 426);
    EXPECT_EQ(ext.AddHi, 0);
}

TEST(WaveScalingTest, CursorTexts)
{
    strChannelRec channel = Channel(4, 0, 2);
    channel.UnitName = "m/s";
    EXPECT_EQ(wave::CursorValueText(12.34f, channel), "12.34m/s");
    EXPECT_EQ(wave::CursorValueText(std::nullopt, channel), "Null");
    strChannelRec whole = Channel(1000, 0);
    whole.UnitName = "V";
    EXPECT_EQ(wave::CursorValueText(537.6f, whole), "538V");
    whole.bEnabled = 0;
    EXPECT_EQ(wave::CursorValueText(537.6f, whole), "NULL");
    EXPECT_EQ(wave::CursorValueText(1.0f, Channel(1, 0, 7)), "");
}

} // namespace
