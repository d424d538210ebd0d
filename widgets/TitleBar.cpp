/*
 * Paints a caption bar and frame, and maps points back to its parts. Drawing and hit testing share
 * the image rectangles and bandEnd(), so both need the same window size and metrics, and
 * withImages must match whether images were drawn.
 */
#include "TitleBar.h"

#include <QColor>
#include <QDir>
#include <QPainter>

#include <algorithm>

#include "widgets/DialogFonts.h"

namespace {

constexpr int kImageSize = 21;

} // namespace

// The image ends 5 pixels short of the right edge, the width of the default frame strip.
QRect TitleBarCloseRect(QSize window) { return {window.width() - 26, 5, kImageSize, kImageSize}; }

QRect TitleBarMinimiseRect(QSize window) { return {window.width() - 72, 5, kImageSize, kImageSize}; }

void DrawTitleBar(QPainter& painter, QSize window, const QString& title, const QRect& titleRect,
                  const TitleBarImages* images, const TitleBarMetrics& metrics)
{
    const int w = window.width();
    const int h = window.height();
    const int frame = metrics.frameHeight;
    const int bandEnd = metrics.bandEnd();

    painter.save();
    painter.setClipRect(QRect(0, 0, w, h));
    painter.fillRect(QRect(0, 0, w, 3), Qt::black);
    int grey = 200;
    // With the default metrics bandEnd is 26, so rows 3 to 25 are filled: 200, 185, down to 5 at
    // row 16, then 0. The clamp keeps the value valid for QColor.
    for (int y = 3; y < bandEnd; ++y) {
        painter.fillRect(QRect(0, y, w, 1), QColor(grey, grey, grey));
        grey = std::max(0, grey - 15);
    }
    // The side strips start at bandEnd but are h tall; the clip cuts off the excess.
    painter.fillRect(QRect(0, bandEnd, frame + 1, h), Qt::black);
    painter.fillRect(QRect(w - frame - 1, bandEnd, frame + 1, h), Qt::black);
    painter.fillRect(QRect(0, h - frame - 1, w, frame + 1), Qt::black);

    if (images != nullptr) {
        painter.drawImage(TitleBarCloseRect(window).topLeft(), images->close);
        painter.drawImage(TitleBarMinimiseRect(window).topLeft(), images->minimise);
    }

    if (!title.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(CaptionFont());
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop, title);
    }
    painter.restore();
}

TitleBarHit HitTestTitleBar(QPoint point, QSize window, bool withImages, const TitleBarMetrics& metrics)
{
    // The images lie inside the band, so they must be tested before it or they would count as
    // Drag.
    if (withImages) {
        if (TitleBarCloseRect(window).contains(point))
            return TitleBarHit::Close;
        if (TitleBarMinimiseRect(window).contains(point))
            return TitleBarHit::Minimise;
    }
    if (point.y() >= 0 && point.y() < metrics.bandEnd() && point.x() >= 0 && point.x() < window.width())
        return TitleBarHit::Drag;
    return TitleBarHit::None;
}

TitleBarImages LoadTitleBarImages(const QString& pictureFolder)
{
    const QDir dir(pictureFolder);
    TitleBarImages images;
    // A failed load leaves a null image, which draws as nothing, yet its rectangle still takes
    // hits.
    images.minimise.load(dir.filePath(QStringLiteral("Minimise.png")));
    images.close.load(dir.filePath(QStringLiteral("Close.png")));
    return images;
}
