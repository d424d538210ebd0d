/*
 * Turns a channel's shown range into plot rows and value texts, and shifts or resizes that range
 * in steps. BindDefinition seeds both the shown limits and MaxV/MinV from the definition;
 * ScaleChannel afterwards changes the shown pair alone. Labels and rows both derive from Span and
 * the shown limits, so they agree after each step. No state is kept here apart from a RowMapper,
 * which copies the range and must be rebuilt once the range changes.
 */
#include "pages/logic/wave/WaveScaling.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"
#include "records/DeviceModels.h"

namespace wave {

namespace {

// Rows beyond the plot's edges are drawn off the image; this far is as good as infinity.
constexpr double kRowBand = 8.0;

} // namespace

void BindDefinition(strChannelRec& record, int channel, int index, const strWaveInfRec& definition, int deviceKind)
{
    record.bEnabled = 1;
    record.ChannelNo = channel;
    record.WaveInfIndex = index;
    if (models::UsesExtendedProtocol(deviceKind)) {
        record.Addr = definition.AddHi;
    } else {
        // The definition's AddHi can be wider than a byte, so the mask keeps its low byte: 0x1234
        // is stored as 0x34.
        record.AddHi = static_cast<std::uint8_t>(definition.AddHi & 0xFF);
        record.AddLo = static_cast<std::uint8_t>(definition.AddLo & 0xFF);
    }
    record.Name = definition.Name;
    record.UnitName = definition.UnitName;
    record.MinUnit = definition.MinUnit;
    record.ShowMax = record.MaxV = definition.MaxV;
    record.ShowMin = record.MinV = definition.MinV;
}

double Span(const strChannelRec& record)
{
    // Widened before subtracting, so two huge float limits of opposite sign do not overflow to
    // infinity.
    return static_cast<double>(record.ShowMax) - static_cast<double>(record.ShowMin);
}

bool Drawable(const strChannelRec& record)
{
    const double span = Span(record);
    // Row divides by the span, so zero must be refused here along with negative, infinite and NaN
    // spans.
    return std::isfinite(span) && span > 0.0;
}

bool ScaleChannel(strChannelRec& record, int mode)
{
    // For a range of 0 to 100 the step is 20: up gives -20 to 80, which raises the curve on the
    // plot, zoom in gives 20 to 80 and zoom out -20 to 120.
    const float step = static_cast<float>(Span(record) / 5.0);
    float top = record.ShowMax;
    float bottom = record.ShowMin;
    switch (mode) {
    case kScaleUp:
        top -= step;
        bottom -= step;
        break;
    case kScaleDown:
        top += step;
        bottom += step;
        break;
    case kZoomIn:
        top -= step;
        bottom += step;
        break;
    case kZoomOut:
        top += step;
        bottom -= step;
        break;
    default:
        return false;
    }
    const double span = static_cast<double>(top) - static_cast<double>(bottom);
    const bool zoom = mode == kZoomIn || mode == kZoomOut;
    // The new limits are tested while still in locals, so a refused step leaves the record as it
    // was. Up and down skip the span test because they move both limits alike.
    if (!std::isfinite(top) || !std::isfinite(bottom) || (zoom && !(span > 0.0)))
        return false;
    record.ShowMax = top;
    record.ShowMin = bottom;
    return true;
}

std::optional<std::string> FormatValue(double value, int decimals)
{
    if (decimals < 0 || decimals > kMaxDecimals)
        return std::nullopt;
    if (decimals == 0)
        return platform::formatInt(std::llround(value));
    return platform::formatFixed(value, decimals);
}

std::string CursorValueText(const std::optional<float>& value, const strChannelRec& record)
{
    // Tested before the channel state, so a channel that is off and has no reading gives "Null",
    // not "NULL".
    if (!value)
        return "Null";
    if (record.bEnabled != 1)
        return "NULL";
    const std::optional<std::string> text = FormatValue(*value, record.MinUnit);
    return text ? *text + record.UnitName : std::string();
}

std::optional<std::array<std::string, kValueLabelCount>> ValueLabels(const strChannelRec& record)
{
    std::array<std::string, kValueLabelCount> labels;
    if (record.bEnabled == 0) {
        labels.fill("0");
        return labels;
    }
    const double step = Span(record) / 5.0;
    for (int j = 0; j < kValueLabelCount; ++j) {
        const std::optional<std::string> text =
            FormatValue(static_cast<double>(record.ShowMin) + j * step, record.MinUnit);
        if (!text)
            return std::nullopt;
        // Values are computed from the bottom up but stored from the top down: for 0 to 100, j = 0
        // puts 0 into labels[5] and j = 5 puts 100 into labels[0].
        labels[static_cast<std::size_t>(kValueLabelCount - 1 - j)] = *text;
    }
    return labels;
}

std::optional<int> RowOf(const strChannelRec& record, double value, int height)
{
    const std::optional<RowMapper> mapper = RowMapper::Of(record, height);
    if (!mapper || !std::isfinite(value))
        return std::nullopt;
    return mapper->Row(value);
}

std::optional<RowMapper> RowMapper::Of(const strChannelRec& record, int height)
{
    if (!Drawable(record))
        return std::nullopt;
    return RowMapper(record.ShowMax, Span(record), height);
}

// For a height of 100 the last row is 99 and the band runs from row -800 to row 900.
RowMapper::RowMapper(double top, double span, int height)
    : top_(top), span_(span), lastRow_(height - 1), low_(-kRowBand * height), high_(kRowBand * height + height)
{
}

int RowMapper::Row(double value) const
{
    // The range spans the rows from the first to the last, both inside the plot. Clamped before
    // the conversion: a row out of int's range would be undefined.
    const double row = lastRow_ * (top_ - value) / span_;
    // NaN is replaced first because std::clamp would pass it through to the conversion. With 100
    // rows and a range of 0 to 100, value 50 gives 49.5 and so row 49.
    return static_cast<int>(std::isnan(row) ? high_ : std::clamp(row, low_, high_));
}

} // namespace wave
