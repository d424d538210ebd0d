/*
 * Holds the samples of a wave recording and draws their curves into an off-screen bitmap that
 * Paint copies onto the page. Drawing calls such as RedrawAll or DrawLoaded only note what is
 * wanted; the bitmap is redone at the next Paint, so several requests in between cost one
 * rendering. A loaded recording is revealed in steps, DrawLoaded first and then GrowLoaded, and
 * each step adds just the new columns. Channel and timing records stay with the caller and are
 * reached through stored pointers. Text and database loads share one path that replaces the
 * current recording after a successful read.
 */
#include "pages/CWavePlot.h"

#include <QPainter>

#include <algorithm>
#include <limits>

#include "datastore/CDBOper.h"
#include "fileexchange/CTxtDataIO.h"
#include "pages/logic/wave/WaveLoad.h"
#include "platform/MessageTargetRegistry.h"
#include "platform/WindowMessages.h"

namespace {

// The lowest byte is red and the third is blue, so 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(WaveColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace

CWavePlot::CWavePlot()
    : background_(kWidth, kHeight, QImage::Format_RGB32), work_(kWidth, kHeight, QImage::Format_RGB32)
{
    // A QImage created from a size has uninitialised pixels, so both are filled before a first
    // Paint can show them.
    background_.fill(Qt::black);
    work_.fill(Qt::black);
}

// The addresses are kept, so both records must outlive their use here. With either one null,
// Render leaves the bare background.
void CWavePlot::SetRecords(WaveChannels* channels, strWaveTiming* timing)
{
    channels_ = channels;
    timing_ = timing;
    changed_ = true;
}

void CWavePlot::SetStorage(CTxtDataIO* txtIO, CDBOper* dbOper)
{
    txtIO_ = txtIO;
    dbOper_ = dbOper;
}

void CWavePlot::SetBackground(const QImage& background)
{
    background_ = background.convertToFormat(QImage::Format_RGB32);
    // Render and DrawLoadedColumns copy the background by plot coordinates without scaling, so it
    // must have exactly the plot's size. A smaller image is padded with black at the right and
    // bottom, a larger one is cropped there.
    if (background_.size() != QSize(kWidth, kHeight)) {
        QImage sized(kWidth, kHeight, QImage::Format_RGB32);
        sized.fill(Qt::black);
        QPainter painter(&sized);
        painter.drawImage(0, 0, background_);
        background_ = sized;
    }
    changed_ = true;
}

void CWavePlot::ResetTimeAxis()
{
    if (timing_ != nullptr)
        store_.ResetTimeAxis(*timing_);
}

void CWavePlot::ClearData()
{
    store_.ClearData();
    changed_ = true;
}

// Storing a sample does not mark the drawing as changed; it becomes visible with the next request,
// such as ScrollRealTime.
void CWavePlot::AddSample(int delay, const std::array<std::int32_t, kWaveChannelCount>& raw)
{
    if (channels_ != nullptr)
        store_.AddSample(delay, raw, *channels_);
}

void CWavePlot::Request(Drawing drawing)
{
    drawing_ = drawing;
    changed_ = true;
}

void CWavePlot::ScrollRealTime()
{
    Request(Drawing::LiveEnabled);
    // The owner is told only when the store reports that the window advanced.
    if (timing_ != nullptr && store_.AdvanceLiveWindow(*timing_))
        platform::sendMessageTo(owner_, platform::WM_PLOT_SCROLLED, 0, 0);
}

void CWavePlot::RedrawAll() { Request(Drawing::Enabled); }

void CWavePlot::RedrawShown(const ChannelFlags& shown)
{
    shown_ = shown;
    Request(Drawing::Shown);
}

void CWavePlot::ResetWorkBitmap() { Request(Drawing::Background); }

// Starts with no columns shown, so the bare background appears until GrowLoaded raises the count.
void CWavePlot::DrawLoaded()
{
    Request(Drawing::Loaded);
    loadedShown_ = 0;
}

void CWavePlot::GrowLoaded(int columns)
{
    // The count never shrinks and stops at the loaded columns: with 40 shown of 100, asking for 30
    // keeps 40 and asking for 250 gives 100. In any other drawing mode the call does nothing.
    if (drawing_ == Drawing::Loaded)
        loadedShown_ = std::clamp(columns, loadedShown_, LoadedColumns());
}

int CWavePlot::LoadedColumns() const
{
    if (channels_ == nullptr)
        return 0;
    // One sample takes one column, so the longest enabled channel decides, capped at the plot
    // width.
    std::size_t columns = 0;
    for (int c = 0; c < kWaveChannelCount; ++c)
        if ((*channels_)[static_cast<std::size_t>(c)].bEnabled == 1)
            columns = std::max(columns, store_.Samples(c).size());
    return static_cast<int>(std::min<std::size_t>(columns, kWidth));
}

bool CWavePlot::SaveToTxt(int deviceKind, std::ostream& file)
{
    if (txtIO_ == nullptr || channels_ == nullptr || timing_ == nullptr)
        return false;
    return txtIO_->WriteWaveTxt(deviceKind, *channels_, *timing_, store_.Lists(), file);
}

namespace {

// The channels as a load starts from: all off, without a device value or decimals.
WaveChannels ChannelsBeforeLoad(const WaveChannels& channels, bool keepLimits)
{
    WaveChannels fresh = channels;
    for (strChannelRec& channel : fresh) {
        channel.bEnabled = 0;
        channel.Addr = 0;
        channel.MinUnit = 0;
        channel.WaveInfIndex = 0;
        // A text load starts with zeroed limits, while a database load keeps the present ones.
        // Fields not reset here carry over from the current channels in both cases.
        if (!keepLimits)
            channel.ShowMax = channel.ShowMin = channel.MaxV = channel.MinV = 0.0f;
    }
    return fresh;
}

} // namespace

// The reader fills copies, so a failed read leaves the caller's records and the stored samples as
// they were.
template <typename Read>
bool CWavePlot::LoadRecording(bool keepLimits, int& deviceKind, WaveChannels& channels, strWaveTiming& timing,
                              Read read)
{
    int kind = deviceKind;
    WaveChannels loaded = ChannelsBeforeLoad(channels, keepLimits);
    strWaveTiming loadedTiming = timing;
    WaveSampleLists lists;
    if (!read(kind, loaded, loadedTiming, lists))
        return false;
    deviceKind = kind;
    channels = loaded;
    timing = loadedTiming;
    // The caller's records are passed on, not the local copies, because TakeLoaded stores their
    // addresses.
    TakeLoaded(channels, timing, lists);
    return true;
}

bool CWavePlot::LoadFromTxt(bool connected, int& deviceKind, WaveChannels& channels, strWaveTiming& timing,
                            std::istream& file)
{
    if (txtIO_ == nullptr)
        return false;
    return LoadRecording(/*keepLimits=*/false, deviceKind, channels, timing,
                         [&](int& kind, WaveChannels& loaded, strWaveTiming& loadedTiming, WaveSampleLists& lists) {
                             return txtIO_->ReadWaveTxt(connected, kind, loaded, loadedTiming, lists, file);
                         });
}

bool CWavePlot::SaveToDb(int deviceKind, const std::string& name, const std::string& comment,
                         const std::string& saveTime)
{
    if (dbOper_ == nullptr || channels_ == nullptr || timing_ == nullptr)
        return false;
    return dbOper_->SaveWaveToDB(deviceKind, name, comment, saveTime, *timing_, *channels_, store_.Lists()) != 0;
}

bool CWavePlot::LoadFromDb(int& deviceKind, const std::string& tableName, WaveChannels& channels, strWaveTiming& timing)
{
    if (dbOper_ == nullptr)
        return false;
    return LoadRecording(/*keepLimits=*/true, deviceKind, channels, timing,
                         [&](int& kind, WaveChannels& loaded, strWaveTiming& loadedTiming, WaveSampleLists& lists) {
                             return dbOper_->ReadSavedWave(kind, tableName, loadedTiming, loaded, lists) != 0;
                         });
}

void CWavePlot::TakeLoaded(WaveChannels& channels, strWaveTiming& timing, WaveSampleLists& lists)
{
    wave::CompleteLoadedSamples(lists, channels);
    for (std::size_t c = 0; c < channels.size(); ++c)
        if (channels[c].bEnabled != 0)
            wave::EnsureDrawableRange(channels[c], lists[c]);
    // The records are set before ResetTimeAxis, which works through the stored timing pointer. The
    // message goes last, so its receiver finds the new samples and records in place.
    SetRecords(&channels, &timing);
    store_.ClearData();
    store_.Lists() = std::move(lists);
    ResetTimeAxis();
    Request(Drawing::Background);
    platform::sendMessageTo(owner_, platform::WM_WAVE_LOADED, 0, 0);
}

bool CWavePlot::OnCursorMove(int x, const ChannelFlags& shown)
{
    if (timing_ == nullptr || channels_ == nullptr)
        return false;
    // The position arrives in page coordinates and the store expects it relative to the plot's
    // left edge.
    const std::optional<wave::CursorReading> reading = store_.ReadCursor(x - kOriginX, *timing_, shown, *channels_);
    if (!reading)
        return false;
    cursor_ = *reading;
    // The message carries the address of a member, which stays valid after the call but is
    // overwritten by the next reading.
    platform::sendMessageTo(owner_, platform::WM_PLOT_CURSOR, 0, reinterpret_cast<platform::LParam>(&cursor_));
    return true;
}

void CWavePlot::RenderIfChanged()
{
    if (changed_) {
        Render();
        return;
    }
    // With 40 columns drawn and 55 shown, just columns 40 to 54 are added to the existing bitmap.
    if (drawing_ == Drawing::Loaded && loadedDrawn_ < loadedShown_ && channels_ != nullptr) {
        QPainter painter(&work_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawLoadedColumns(painter, loadedDrawn_, loadedShown_);
    }
}

void CWavePlot::Render()
{
    changed_ = false;
    // The bitmap is about to become bare again. Keeping an old count of 300 would make
    // RenderIfChanged skip the growth of a new recording until it passed column 300.
    loadedDrawn_ = 0;
    QPainter painter(&work_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, background_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (drawing_ == Drawing::Background || channels_ == nullptr || timing_ == nullptr)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (drawing_ == Drawing::Loaded) {
        DrawLoadedColumns(painter, 0, loadedShown_);
        return;
    }
    // Live, the window runs ahead of the planned end of the recording.
    const std::int64_t limit =
        drawing_ == Drawing::LiveEnabled ? std::numeric_limits<std::int64_t>::max() : timing_->EndTime;
    for (int c = 0; c < kWaveChannelCount; ++c) {
        // RedrawShown goes by the flags it was given, even for a channel that is not enabled; the
        // other modes go by the channel records.
        const bool drawn = drawing_ == Drawing::Shown ? shown_[static_cast<std::size_t>(c)]
                                                      : (*channels_)[static_cast<std::size_t>(c)].bEnabled == 1;
        if (drawn && store_.HasChannelData(c))
            DrawChannel(painter, c, limit);
    }
}

void CWavePlot::DrawChannel(QPainter& painter, int channel, std::int64_t timeLimit)
{
    const strChannelRec& record = (*channels_)[static_cast<std::size_t>(channel)];
    // The point buffer is shared by all channels, so each one must be drawn before the next fills
    // it.
    store_.WindowPoints(channel, record, *timing_, timeLimit, kHeight, points_);
    wave::CompressColumns(points_);
    DrawPoints(painter, record);
}

void CWavePlot::DrawLoadedColumns(QPainter& painter, int from, int to)
{
    // Raised before the early return and never lowered, so a finished slice is not drawn twice.
    loadedDrawn_ = std::max(loadedDrawn_, to);
    if (from >= to)
        return;
    // A one-pixel line may step into the column beside either of its ends. The lines that reach
    // into the slice are drawn whole (a line cut at a clip edge is stepped differently), and the
    // columns beside the slice that they reach are put back as they were: those before it as
    // the earlier slices left them, those after it to the bare grid.
    constexpr int kReach = 1;
    const int columns = LoadedColumns();
    // For a slice from 10 to 20 well inside the recording, samples 8 to 21 are drawn. Their lines
    // may touch columns 7 to 22, so columns 7 to 9 are saved here and put back afterwards, and
    // columns 20 to 22 are reset to the background.
    const int keptFrom = std::max(from - 1 - 2 * kReach, 0);
    const int clearedTo = std::min(to + 2 * kReach, kWidth - 1);
    // This must be a real copy taken before drawing, since the lines below overwrite the same
    // columns. A slice starting at 0 has nothing before it and leaves the image null.
    const QImage kept = keptFrom < from ? work_.copy(keptFrom, 0, from - keptFrom, kHeight) : QImage();
    const std::size_t first = static_cast<std::size_t>(std::max(from - 1 - kReach, 0));
    // The samples beyond the last column fall outside the plot, but the line from the last
    // column's sample to the next one is drawn: it reaches into the last column.
    const bool reachesTheEnd = to + kReach >= columns - 1;
    const std::size_t end = static_cast<std::size_t>(std::min(to + kReach, columns - 1)) + (reachesTheEnd ? 2 : 1);
    for (int c = 0; c < kWaveChannelCount; ++c) {
        const strChannelRec& record = (*channels_)[static_cast<std::size_t>(c)];
        if (record.bEnabled != 1 || !store_.HasChannelData(c))
            continue;
        store_.LoadedPoints(c, record, first, end, kHeight, points_);
        DrawPoints(painter, record);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!kept.isNull())
        painter.drawImage(keptFrom, 0, kept);
    // When the slice ends at the plot's right edge, no column follows and nothing is reset.
    if (to <= clearedTo)
        painter.drawImage(QPoint(to, 0), background_, QRect(to, 0, clearedTo - to + 1, kHeight));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void CWavePlot::DrawPoints(QPainter& painter, const strChannelRec& record)
{
    if (points_.empty())
        return;
    QPen pen(ToQColor(record.Color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    // A polyline needs two points, so a single sample is drawn as a dot.
    if (points_.size() == 1) {
        painter.drawPoint(points_.front().X, points_.front().Y);
        return;
    }
    polygon_.resize(static_cast<qsizetype>(points_.size()));
    for (std::size_t i = 0; i < points_.size(); ++i)
        polygon_[static_cast<qsizetype>(i)] = QPoint(points_[i].X, points_[i].Y);
    painter.drawPolyline(polygon_);
    // A flat line end leaves its last pixel out: the newest sample would never show.
    painter.drawPoint(polygon_.back());
}

void CWavePlot::Paint(QPainter& painter, std::optional<int> cursorX)
{
    RenderIfChanged();
    painter.drawImage(kOriginX, kOriginY, work_);
    // The cursor line goes onto the target and not into the bitmap, so moving it needs no new
    // rendering. Its position is in page coordinates, unlike the bitmap's columns.
    if (cursorX) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(*cursorX, kOriginY + kHeight, *cursorX, kOriginY);
    }
}
