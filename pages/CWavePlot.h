#pragma once
// The waveform page's plot: the samples of the four channels and their drawing. The curves
// are rendered into a 700 x 500 working image over the grid background, the whole visible
// window at once and only when the page paints after a change, so that a fast recording costs
// one rendering per screen update, however many samples arrived since the last. A loaded
// recording grows instead: the page tells the plot how many columns to show, frame by frame,
// and each paint adds only the columns that came since the last one. The page owns the channel
// records and the time settings; the plot reaches them through pointers and tells the page by
// message when the live window has scrolled and what the cursor reads.
#include <QImage>
#include <QPolygon>

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pages/logic/wave/WaveSampleStore.h"
#include "platform/MessageTargetRegistry.h"
#include "records/WaveRecords.h"

class CDBOper;
class CTxtDataIO;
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
    // The text-file object and the data store the recordings are saved through (not owned).
    void SetStorage(CTxtDataIO* txtIO, CDBOper* dbOper);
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

    // The whole recording from its first sample on, one sample per column, whatever the window,
    // growing from the left: nothing of it is shown until GrowLoaded.
    void DrawLoaded();
    // The loaded recording shown up to column `columns` (it only grows); the new columns are
    // drawn at the next paint.
    void GrowLoaded(int columns);
    // Everything of the loaded recording shown at once.
    void FinishGrowth() { GrowLoaded(LoadedColumns()); }
    // The columns a loaded recording fills (the plot's width at most), and those shown so far
    // and drawn into the working image so far.
    int LoadedColumns() const;
    int LoadedColumnsShown() const { return drawing_ == Drawing::Loaded ? loadedShown_ : 0; }
    int LoadedColumnsDrawn() const { return drawing_ == Drawing::Loaded && !changed_ ? loadedDrawn_ : 0; }
    // A loaded recording is still growing; any other drawing asked for ends the growth.
    bool Growing() const { return drawing_ == Drawing::Loaded && loadedShown_ < LoadedColumns(); }

    // --- saving and loading. A load reads into temporaries: when it fails the channels, the
    // time settings and the samples stay as they were. After a load the channels and the
    // timing block given become the plot's, the time axis is reset and the owner receives
    // WM_WAVE_LOADED.
    // The TXT wave file of the recording; false when nothing (or not all) could be written.
    bool SaveToTxt(int deviceKind, std::ostream& file);
    // With `connected` the file must be of deviceKind's model; otherwise the file's model
    // becomes deviceKind.
    bool LoadFromTxt(bool connected, int& deviceKind, WaveChannels& channels, strWaveTiming& timing,
                     std::istream& file);
    // Stores the recording under `name`; the data store shows why it refused.
    bool SaveToDb(int deviceKind, const std::string& name, const std::string& comment, const std::string& saveTime);
    // Loads the recording of that table; deviceKind becomes the recording's model.
    bool LoadFromDb(int& deviceKind, const std::string& tableName, WaveChannels& channels, strWaveTiming& timing);

    // The value cursor at page column x: reads the channels whose flag is set and sends
    // WM_PLOT_CURSOR with the reading to the page. False, and nothing sent, past the window
    // or the recording and when no channel is shown.
    bool OnCursorMove(int x, const ChannelFlags& shown);

    // Renders the window into the working image when something changed since the last time;
    // of a growing recording only the columns that came since.
    void RenderIfChanged();
    // Renders it now, from the bare grid on.
    void Render();
    // The working image at the plot's place on the page, with the cursor line over it.
    void Paint(QPainter& painter, std::optional<int> cursorX);

    const QImage& WorkImage() const { return work_; }
    const wave::WaveSampleStore& Store() const { return store_; }
    wave::WaveSampleStore& Store() { return store_; }

private:
    enum class Drawing { Background, LiveEnabled, Enabled, Shown, Loaded };

    // Both loads: read(kind, channels, timing, lists) fills copies of the caller's kind, channels
    // (all off; their display limits kept only with keepLimits) and timing; only when it accepts
    // the recording do they become the caller's and the plot takes it.
    template <typename Read>
    bool LoadRecording(bool keepLimits, int& deviceKind, WaveChannels& channels, strWaveTiming& timing, Read read);
    // Takes a loaded recording: records, samples (completed), time axis, and tells the owner.
    void TakeLoaded(WaveChannels& channels, strWaveTiming& timing, WaveSampleLists& lists);

    void Request(Drawing drawing);
    void DrawChannel(QPainter& painter, int channel, std::int64_t timeLimit);
    // Columns [from, to) of the loaded recording, every enabled channel in channel order. Only
    // those columns change, so that slices leave the same pixels as drawing the curves through
    // all columns at once: the later channel stays on top where two curves meet.
    void DrawLoadedColumns(QPainter& painter, int from, int to);
    // The points in points_ as one line in the channel's colour.
    void DrawPoints(QPainter& painter, const strChannelRec& record);

    wave::WaveSampleStore store_;
    WaveChannels* channels_ = nullptr;
    strWaveTiming* timing_ = nullptr;
    platform::TargetHandle owner_ = platform::kNoTarget;
    CTxtDataIO* txtIO_ = nullptr;
    CDBOper* dbOper_ = nullptr;
    QImage background_;
    QImage work_;
    Drawing drawing_ = Drawing::Background;
    ChannelFlags shown_{};
    bool changed_ = true;
    int loadedShown_ = 0;
    int loadedDrawn_ = 0;
    wave::CursorReading cursor_;
    std::vector<wave::PlotPoint> points_;
    QPolygon polygon_;
};
