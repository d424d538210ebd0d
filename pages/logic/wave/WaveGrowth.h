#pragma once
// How a loaded recording grows across the plot: the visible columns are drawn a slice per
// frame, so that the curves grow on screen, and the growth ends within a fixed time however
// long the recording is (only its first plot width of samples is visible). Each frame shows at
// least its share of a fixed number of frames, and more when the frames came late, so that a
// busy program does not draw out the growth.
#include <chrono>

namespace wave {

class GrowthSchedule {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // A frame every 16 ms, the whole growth over 10 frames and at most 160 ms: with the load
    // of an hour's recording before it, the picture is whole within 300 ms of the click.
    static constexpr std::chrono::milliseconds kFrameInterval{16};
    static constexpr int kFrames = 10;
    static constexpr std::chrono::milliseconds kDuration = kFrameInterval * kFrames;

    // A growth of `columns` columns starts: the first frame's slice is shown at once.
    void Start(int columns, TimePoint now);
    // The next frame: the columns shown from now on.
    int Advance(TimePoint now);
    // The growth ends here; everything is shown.
    void Finish() { shown_ = columns_; }

    int Columns() const { return columns_; }
    int Shown() const { return shown_; }
    bool Done() const { return shown_ >= columns_; }

private:
    int columns_ = 0;
    int shown_ = 0;
    TimePoint start_{};
};

} // namespace wave
