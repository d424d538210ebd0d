#pragma once
// Pictures of the wave plot for the tests to compare: the curves of a loaded recording drawn at
// once, and where two pictures differ.
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/CWavePlot.h"
#include "pages/logic/ListColor.h"
#include "pages/logic/wave/WaveScaling.h"

namespace wavetest {

// The bare grid of a page without its grid painter.
inline QImage Grid()
{
    QImage image(CWavePlot::kWidth, CWavePlot::kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The curves drawn at once over the grid, channel after channel, one sample per column, each a
// one-pixel line through its points, the last one included: how the plot of a loaded recording
// looks once it has grown.
inline QImage CurvesAtOnce(const WaveChannels& channels, const wave::WaveSampleStore& store)
{
    QImage image = Grid();
    QPainter painter(&image);
    for (int c = 0; c < kWaveChannelCount; ++c) {
        const strChannelRec& channel = channels[static_cast<std::size_t>(c)];
        const WaveSampleList& samples = store.Samples(c);
        if (channel.bEnabled != 1 || samples.empty())
            continue;
        QPolygon line;
        // The samples beyond the last column fall outside the picture, but the line to the first
        // of them reaches into the last column; those after it add nothing inside.
        for (std::size_t i = 0; i < samples.size() && i <= CWavePlot::kWidth; ++i)
            line << QPoint(static_cast<int>(i), wave::RowOf(channel, samples[i].Value, CWavePlot::kHeight).value());
        QPen pen(QColor(RedOf(channel.Color), GreenOf(channel.Color), BlueOf(channel.Color)), 1, Qt::SolidLine,
                 Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolyline(line);
        painter.drawPoint(line.back()); // the flat line end leaves it out
    }
    return image;
}

inline QImage Columns(const QImage& image, int from, int to) { return image.copy(from, 0, to - from, image.height()); }

// Where two pictures differ: how many pixels and the first of them; empty when they are equal.
inline std::string Difference(const QImage& a, const QImage& b)
{
    if (a == b)
        return {};
    if (a.size() != b.size())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count == 0 ? std::string() : std::to_string(count) + " pixels, the first at " + first;
}

// How many columns of a picture hold a pixel in the colour of an enabled channel.
inline int ColumnsWithCurves(const QImage& image, const WaveChannels& channels)
{
    std::vector<QRgb> colours;
    for (const strChannelRec& channel : channels)
        if (channel.bEnabled == 1)
            colours.push_back(qRgb(RedOf(channel.Color), GreenOf(channel.Color), BlueOf(channel.Color)));
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool curve = false;
        for (int y = 0; y < image.height() && !curve; ++y)
            curve = std::find(colours.begin(), colours.end(), image.pixel(x, y) | 0xff000000u) != colours.end();
        columns += curve ? 1 : 0;
    }
    return columns;
}

// The columns the samples of channel 1 in the time window fill at its interval: one for each
// run of as many samples as a column stands for.
inline int ColumnsOfSamples(const wave::WaveSampleStore& store, const strWaveTiming& timing)
{
    const std::int64_t factor = timing.PixelTime / timing.TimeUnit;
    std::int64_t samples = 0;
    for (const strListInfor& sample : store.Samples(0))
        samples += sample.Time >= timing.ViewStart && sample.Time <= std::min(timing.ViewEnd, timing.EndTime) ? 1 : 0;
    return static_cast<int>((samples + factor - 1) / factor);
}

} // namespace wavetest
