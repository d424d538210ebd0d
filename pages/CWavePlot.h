#pragma once
// The waveform page's plot: the samples of the four channels and their drawing. The curves
// are rendered into a 700 x 500 working image over the grid background, the whole visible
// window at once and only when the page paints after a change, so that a fast recording costs
// one rendering per screen update, however many samples arrived since the last. The page owns
// the channel records and the time settings; the plot reaches them through pointers and tells
// the page by message when the live window has scrolled and what the cursor reads.
#include <QImage>
#include <QPolygon>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pages/logic/wave/WaveSampleStore.h"
#include "platform/MessageTargetRegistry.h"
#include "records/WaveRecords.h"

class QPainter;

class CWavePlot {
public:
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 500;
    // Where the page shows the plot.
    static constexpr int kOriginX = 233;
    static constexpr int kOriginY = 50;

    using ChannelFlags = std::array<bool, kWaveChannelCount>;

    CWavePlot();

    // The page: receives WM_PLOT_SCROLLED and WM_PLOT_CURSOR.
    void SetOwner(platform::TargetHandle owner) { owner_ = owner; }
    void SetRecords(WaveChannels* channels, strWaveTiming* timing);
    // The grid picture the curves are drawn over (kWidth x kHeight).
    void SetBackground(const QImage& background);

    bool HasChannelData(int channel) const { return store_.HasChannelData(channel); }
    bool HasAnyData() const { return store_.HasAnyData(); }
    // Takes the window, spacing and divisions of the timing block for the samples to come.
    void ResetTimeAxis();
    void ClearData();
    // One sample of each enabled channel; delay in 0.1 s units (the cache recording's).
    void AddSample(int delay, const std::array<std::int32_t, kWaveChannelCount>& raw);

    // The live step after each sample: once the plot is full the window moves on by one
    // sample and the page hears of it; the curves of the enabled channels are drawn at the
    // next paint.
    void ScrollRealTime();
    // Redraw at the next paint: every enabled channel, or the channels whose flag is set;
    // both draw the window up to the end of the recording.
    void RedrawAll();
    void RedrawShown(const ChannelFlags& shown);
    // The working image back to the bare grid.
    void ResetWorkBitmap();

    // The value cursor at page column x: reads the channels whose flag is set and sends
    // WM_PLOT_CURSOR with the reading to the page. False, and nothing sent, past the window
    // or the recording and when no channel is shown.
    bool OnCursorMove(int x, const ChannelFlags& shown);
    const wave::CursorReading& CursorRecord() const { return cursor_; }

    // Renders the window into the working image when something changed since the last time.
    void RenderIfChanged();
    // Renders it now.
    void Render();
    // The working image at the plot's place on the page, with the cursor line over it.
    void Paint(QPainter& painter, std::optional<int> cursorX);

    const QImage& WorkImage() const { return work_; }
    const wave::WaveSampleStore& Store() const { return store_; }
    wave::WaveSampleStore& Store() { return store_; }

private:
    enum class Drawing { Background, LiveEnabled, Enabled, Shown };

    void Request(Drawing drawing);
    void DrawChannel(QPainter& painter, int channel, std::int64_t timeLimit);

    wave::WaveSampleStore store_;
    WaveChannels* channels_ = nullptr;
    strWaveTiming* timing_ = nullptr;
    platform::TargetHandle owner_ = platform::kNoTarget;
    QImage background_;
    QImage work_;
    Drawing drawing_ = Drawing::Background;
    ChannelFlags shown_{};
    bool changed_ = true;
    wave::CursorReading cursor_;
    std::vector<wave::PlotPoint> points_;
    QPolygon polygon_;
};
