#pragma once
// A channel's value range on the plot: binding a channel to a wave definition, the up, down
// and zoom steps, the six value labels beside the plot, the row a value is drawn at, and the
// texts of a value read at the cursor.
#include <array>
#include <optional>
#include <string>

#include "records/Records.h"
#include "records/WaveRecords.h"

namespace wave {

enum ScaleMode : int { kScaleUp = 0, kScaleDown = 1, kZoomIn = 2, kZoomOut = 3 };

inline constexpr int kValueLabelCount = 6;
inline constexpr int kMaxDecimals = 5;

// Channel `channel` (0 to 3) shows definition `index` of the connected kind's table. Kind 3
// samples the definition's 32-bit code; the other kinds its register's two bytes.
void BindDefinition(strChannelRec& record, int channel, int index, const strWaveInfRec& definition, int deviceKind);

// ShowMax - ShowMin; a channel with a span of 0 or less (or not finite) is not drawn.
double Span(const strChannelRec& record);
bool Drawable(const strChannelRec& record);

// One step of a fifth of the span: up and down move both limits, zoom in narrows and zoom out
// widens the range. False, and nothing changed, when the span would end at 0 or below (or not
// finite), or for an unknown mode.
bool ScaleChannel(strChannelRec& record, int mode);

// The six labels from the top (ShowMax) to the bottom (ShowMin); "0" on all six for a channel
// that is off; nothing for more decimals than a label shows.
std::optional<std::array<std::string, kValueLabelCount>> ValueLabels(const strChannelRec& record);

// A value in the channel's decimals: "%d" of the rounded value, or "%.1f" to "%.5f"; nothing
// for more decimals.
std::optional<std::string> FormatValue(double value, int decimals);

// A channel's value at the cursor: "Null" when nothing was read, "NULL" for a channel that is
// off, else the value in its decimals followed by its unit (nothing for too many decimals).
std::string CursorValueText(const std::optional<float>& value, const strChannelRec& record);

// The row of value v on a plot `height` rows high, truncated toward zero: ShowMax on row 0,
// ShowMin on the last row (height - 1), every value between them inside the plot. Values
// outside the range give rows outside the plot, kept within a band of a few plot heights so
// that no conversion overflows. Nothing when the channel is not drawable.
std::optional<int> RowOf(const strChannelRec& record, double value, int height);

// RowOf for many values of one channel: the range is looked at once.
class RowMapper {
public:
    // Nothing when the channel is not drawable.
    static std::optional<RowMapper> Of(const strChannelRec& record, int height);
    int Row(double value) const;

private:
    RowMapper(double top, double span, int height);

    double top_;
    double span_;
    double lastRow_;
    double low_;
    double high_;
};

} // namespace wave
