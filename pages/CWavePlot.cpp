#include "pages/CWavePlot.h"

#include <QPainter>

#include <limits>

#include "platform/MessageTargetRegistry.h"
#include "platform/WindowMessages.h"

namespace {

QColor ToQColor(WaveColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace

CWavePlot::CWavePlot() : background_(kWidth, kHeight, QImage::Format_RGB32), work_(kWidth, kHeight, QImage::Format_RGB32)
{
    background_.fill(Qt::black);
    work_.fill(Qt::black);
}

void CWavePlot::SetRecords(WaveChannels* channels, strWaveTiming* timing)
{
    channels_ = channels;
    timing_ = timing;
    changed_ = true;
}

void CWavePlot::SetBackground(const QImage& background)
{
    background_ = background.convertToFormat(QImage::Format_RGB32);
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
    if (timing_ != nullptr && store_.AdvanceLiveWindow(*timing_))
        platform::sendMessageTo(owner_, platform::WM_PLOT_SCROLLED, 0, 0);
}

void CWavePlot::RedrawAll()
{
    Request(Drawing::Enabled);
}

void CWavePlot::RedrawShown(const ChannelFlags& shown)
{
    shown_ = shown;
    Request(Drawing::Shown);
}

void CWavePlot::ResetWorkBitmap()
{
    Request(Drawing::Background);
}

bool CWavePlot::OnCursorMove(int x, const ChannelFlags& shown)
{
    if (timing_ == nullptr || channels_ == nullptr)
        return false;
    const std::optional<wave::CursorReading> reading = store_.ReadCursor(x - kOriginX, *timing_, shown, *channels_);
    if (!reading)
        return false;
    cursor_ = *reading;
    platform::sendMessageTo(owner_, platform::WM_PLOT_CURSOR, 0, reinterpret_cast<platform::LParam>(&cursor_));
    return true;
}

void CWavePlot::RenderIfChanged()
{
    if (changed_)
        Render();
}

void CWavePlot::Render()
{
    changed_ = false;
    QPainter painter(&work_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, background_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (drawing_ == Drawing::Background || channels_ == nullptr || timing_ == nullptr)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Live, the window runs ahead of the planned end of the recording.
    const std::int64_t limit = drawing_ == Drawing::LiveEnabled ? std::numeric_limits<std::int64_t>::max()
                                                                 : timing_->EndTime;
    for (int c = 0; c < kWaveChannelCount; ++c) {
        const bool drawn = drawing_ == Drawing::Shown ? shown_[static_cast<std::size_t>(c)]
                                                      : (*channels_)[static_cast<std::size_t>(c)].bEnabled == 1;
        if (drawn && store_.HasChannelData(c))
            DrawChannel(painter, c, limit);
    }
}

void CWavePlot::DrawChannel(QPainter& painter, int channel, std::int64_t timeLimit)
{
    const strChannelRec& record = (*channels_)[static_cast<std::size_t>(channel)];
    store_.WindowPoints(channel, record, *timing_, timeLimit, kHeight, points_);
    wave::CompressColumns(points_);
    if (points_.empty())
        return;
    QPen pen(ToQColor(record.Color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    if (points_.size() == 1) {
        painter.drawPoint(points_.front().X, points_.front().Y);
        return;
    }
    polygon_.resize(static_cast<qsizetype>(points_.size()));
    for (std::size_t i = 0; i < points_.size(); ++i)
        polygon_[static_cast<qsizetype>(i)] = QPoint(points_[i].X, points_[i].Y);
    painter.drawPolyline(polygon_);
}

void CWavePlot::Paint(QPainter& painter, std::optional<int> cursorX)
{
    RenderIfChanged();
    painter.drawImage(kOriginX, kOriginY, work_);
    if (cursorX) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(*cursorX, kOriginY + kHeight, *cursorX, kOriginY);
    }
}
