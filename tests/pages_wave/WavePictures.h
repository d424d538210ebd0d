#pragma once
// Pictures of the wave plot for the tests to compare: the curves of a loaded recording drawn at
// once, and where two pictures differ.
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <string>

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

} // namespace wavetest
