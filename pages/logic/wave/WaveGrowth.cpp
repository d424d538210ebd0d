#include "pages/logic/wave/WaveGrowth.h"

#include <algorithm>

namespace wave {

namespace {

int FrameShare(int columns) { return (columns + GrowthSchedule::kFrames - 1) / GrowthSchedule::kFrames; }

} // namespace

void GrowthSchedule::Start(int columns, TimePoint now)
{
    columns_ = std::max(columns, 0);
    start_ = now;
    shown_ = std::min(FrameShare(columns_), columns_);
}

int GrowthSchedule::Advance(TimePoint now)
{
    if (Done())
        return shown_;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
    // What the clock says is due by now, when the frames fell behind it.
    const long long due =
        elapsed >= kDuration ? columns_ : static_cast<long long>(columns_) * elapsed.count() / kDuration.count();
    shown_ = static_cast<int>(std::min<long long>(columns_, std::max<long long>(shown_ + FrameShare(columns_), due)));
    return shown_;
}

} // namespace wave
